#include "studiodesk/core/terminate.h"

#include <cstdio>
#include <cstdlib>

namespace sd {

namespace {

TerminateHook &hook()
{
    static TerminateHook h;
    return h;
}

} // namespace

void terminateProgram(int code)
{
    if (hook())
        hook()(code);
    std::fflush(nullptr);
    std::_Exit(code);
}

void setTerminateHook(TerminateHook h)
{
    hook() = std::move(h);
}

} // namespace sd
