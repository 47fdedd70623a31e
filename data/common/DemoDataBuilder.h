#pragma once
/*
 * The command line both demo-data programs share:
 *   <program> <folder> [--iso-codes <iso_3166-1.json>] [--zone-tab <zone.tab>]
 * RunDemoDataBuilder reads it, loads the countries (the built-in list when the files are not
 * given or not readable, said on stderr) and runs Build; any error is printed and answered
 * with exit code 1, a wrong command line with 2.
 */
#include <QDir>
#include <functional>
#include <vector>

namespace vorlane::demodata {

struct TDemoCountry;

using TDemoDataBuildVo = std::function<void(const QDir& Folder, const std::vector<TDemoCountry>& Countries)>;

//! Call from main after the application object exists.
int RunDemoDataBuilder(const char* ProgramName, const TDemoDataBuildVo& Build);

} // namespace vorlane::demodata
