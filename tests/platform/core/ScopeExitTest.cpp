// TScopeExitVo: the action runs once however the scope ends, never after Release, and the error
// already leaving the scope wins over one raised by the action.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/ScopeExit.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

TEST(ScopeExit, RunsOnReturnAndOnErrorButNotAfterRelease)
{
    int Runs = 0;
    {
        const auto Finish = MakeScopeExit([&] { ++Runs; });
    }
    EXPECT_EQ(Runs, 1);
    EXPECT_EQ(ErrorMessageOf([&] {
                  const auto Finish = MakeScopeExit([&] { ++Runs; });
                  throw Exception(QStringLiteral("body"));
              }),
              "body");
    EXPECT_EQ(Runs, 2);
    {
        auto Finish = MakeScopeExit([&] { ++Runs; });
        Finish.Release();
    }
    EXPECT_EQ(Runs, 2);
}

TEST(ScopeExit, TheErrorOfTheBodyWinsAndTheActionsOwnErrorReachesACleanExit)
{
    const auto Failing = [] { throw Exception(QStringLiteral("action")); };
    EXPECT_EQ(ErrorMessageOf([&] {
                  const auto Finish = MakeScopeExit(Failing);
                  throw Exception(QStringLiteral("body"));
              }),
              "body");
    EXPECT_EQ(ErrorMessageOf([&] { const auto Finish = MakeScopeExit(Failing); }), "action");
}

} // namespace
} // namespace vorlane
