#pragma once
/*
 * The stored memory tables of the showcase, written in the component text form.
 */
#include <QString>
#include <vector>

namespace vorlane::demodata {

struct TDemoCountry;

//! Name, Code, Continent (wide strings) and Latitude, Longitude (floats of precision 15).
void WriteCountryTable(const QString& Path, const std::vector<TDemoCountry>& Countries);
//! Id, StartTime, EndTime, Title, Body, AllDay, ResourceID, InPlanner: four resources' items
//! in the weeks around 14 January 2015.
void WritePlannerData(const QString& Path);

} // namespace vorlane::demodata
