#pragma once
/*
 * Registering a case: each side of a case is one Google Benchmark whose iterations time only
 * the work being compared (manual time), so set-up and tear-down between iterations are left
 * out. The Register… functions of each case file are called by main in case order.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace vorlane::bench {

//! One iteration of a side: does its set-up, times the work and answers the seconds it took.
using TTimedStepVo = std::function<double(benchmark::State&)>;

//! Registers Name (as "<case>/<side>") running Step Iterations times, reported in ms.
benchmark::internal::Benchmark* AddTimed(const std::string& Name, TTimedStepVo Step, int Iterations);

//! Iterations for a case that costs seconds at full size: one at a million records, three at a
//! quick size.
int HeavyIterations();

template <typename F>
double Seconds(F&& Work)
{
    const auto Start = std::chrono::steady_clock::now();
    Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void RegisterMemTableCases();
void RegisterMasterDetailCases();
void RegisterPersistenceCases();
void RegisterTextCases();
void RegisterDriverCases();
void RegisterGridCases();
void RegisterPivotCases();
void RegisterPrintCases();
void RegisterDBGridCases();
void RegisterPlannerCases();
void RegisterFilterCases();
void RegisterGridExportCases();
void RegisterSumListCases();
//! Frees the grid cases' widgets; call before the QApplication goes.
void ReleaseGridWidgets();

} // namespace vorlane::bench
