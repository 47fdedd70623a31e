/*
 * Registration helpers; see BenchRegistry.h.
 */
#include "BenchRegistry.h"

#include "BenchData.h"

#include <exception>

namespace vorlane::bench {

// Wraps a step that returns its own duration as a manually timed benchmark, so only the seconds it
// reports count. The step is copied into the registered function, as it runs long after this call.
// An exception ends that benchmark alone.
benchmark::internal::Benchmark* AddTimed(const std::string& Name, TTimedStepVo Step, int Iterations)
{
    return benchmark::RegisterBenchmark(Name.c_str(),
                                        [Step](benchmark::State& State) {
                                            for (auto _ : State) {
                                                // A side that fails is reported with its message,
                                                // and the other cases still run.
                                                try {
                                                    State.SetIterationTime(Step(State));
                                                } catch (const std::exception& E) {
                                                    State.SkipWithError(E.what());
                                                    break;
                                                }
                                            }
                                        })
        ->UseManualTime()
        ->Iterations(Iterations)
        ->Unit(benchmark::kMillisecond);
}

int HeavyIterations()
{
    // The count is read at registration, so it must be set earlier: 500,000 records give one
    // iteration, 499,999 give three.
    return RecordCount() >= 500'000 ? 1 : 3;
}

} // namespace vorlane::bench
