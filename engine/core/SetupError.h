// The error a set-up fault raises (a missing child, component or pool): the engine catches it
// at the callback or routine boundary, logs one line naming the object and component, and goes on.
#pragma once

#include <stdexcept>

namespace eng {

class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws a SetupError with a printf-style message. The engine's line already names the object
// and the component whose callback stopped, so the message says only what is wrong and, where
// the fix is plain, what to do after a colon: FailSetup("no label on \"%s\": add a label child
// named \"%s\"", name, name). Another object it speaks of is named by its path.
[[noreturn]] void FailSetup(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What a pointer or Ref points at, or a set-up error when it is empty: Require(rb, "no rigid
// body") stops the callback with the line "Note/Money: OnStart stopped: no rigid body".
template <class Pointer>
decltype(auto) Require(const Pointer& pointer, const char* missing) {
    if (!pointer) throw SetupError(missing);
    return *pointer;
}

}  // namespace eng
