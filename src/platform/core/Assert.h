#pragma once
// VORLANE_ASSERT: checks a condition that holds unless the library itself is broken (an
// impossible state, not bad input). Debug and sanitizer builds check it and stop the program
// at once with the condition and its place, so the fault shows where it happens; release builds
// (NDEBUG, unless VORLANE_ASSERTIONS is defined) do not even evaluate it.
// Bad input, failing servers and the like are errors (exceptions), never assertions.

namespace vorlane {

//! Reports the failed condition on stderr and aborts.
[[noreturn]] void AssertionFailedVo(const char* Condition, const char* File, int Line) noexcept;

} // namespace vorlane

#if !defined(NDEBUG) || defined(VORLANE_ASSERTIONS)
#define VORLANE_ASSERTIONS_ON 1
#define VORLANE_ASSERT(Condition)                                                                                      \
    ((Condition) ? static_cast<void>(0) : ::vorlane::AssertionFailedVo(#Condition, __FILE__, __LINE__))
#else
#define VORLANE_ASSERTIONS_ON 0
#define VORLANE_ASSERT(Condition) static_cast<void>(0)
#endif
