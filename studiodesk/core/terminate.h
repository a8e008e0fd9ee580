#pragma once

#include <functional>

namespace sd {

// Ends the program at once with `code`, without closing windows or saving anything:
// at the points where the client gives up, everything is already in the database.
// Tests install a hook that records the call and throws, so control never returns.
[[noreturn]] void terminateProgram(int code = 0);

using TerminateHook = std::function<void(int)>;
// Replaces how terminateProgram ends; an empty hook restores the real exit.
void setTerminateHook(TerminateHook hook);

} // namespace sd
