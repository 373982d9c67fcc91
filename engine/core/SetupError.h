// The error a set-up fault raises (a missing child, component or pool): the engine catches it
// at the callback or routine boundary, logs one line naming the object and component, and goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws a SetupError with a printf-style message.
[[noreturn]] void FailSetup(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
