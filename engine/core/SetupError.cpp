// Formatting of set-up errors.
#include "engine/core/SetupError.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

// Formats into a fixed buffer, so a message longer than 399 characters is cut short, then throws
// it.
void FailSetup(const char* format, ...) {
    char message[400];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    throw SetupError(message);
}

}  // namespace eng
