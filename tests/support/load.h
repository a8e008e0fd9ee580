#pragma once

#ifndef SD_LOAD_DIVISOR
#define SD_LOAD_DIVISOR 1
#endif

namespace sd::test {

// A load test's count of operations for this build: the sanitizer build divides it, since
// every statement runs many times slower there; what the test asserts stays the same.
constexpr int scaledLoad(int count)
{
    return count / SD_LOAD_DIVISOR > 0 ? count / SD_LOAD_DIVISOR : 1;
}

} // namespace sd::test
