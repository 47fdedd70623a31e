// The failure path of VORLANE_ASSERT.
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace vorlane {

void AssertionFailedVo(const char* Condition, const char* File, int Line) noexcept
{
    std::fprintf(stderr, "%s:%d: Vorlane assertion failed: %s\n", File, Line, Condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace vorlane
