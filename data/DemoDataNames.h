#pragma once
/*
 * The names of the showcase's demo data: the SQLite files the demo-data builder writes, their
 * tables, and the stored memory tables in the component text form. The builder and the showcase
 * both read them from here, so a renamed file cannot leave the showcase looking for the old one.
 */

namespace vorlane::demodata {

//! The folder the files are built into (below the build tree) and looked for beside the program.
inline constexpr const char* FolderName = "Data";

//! Parts, vendors, orders, items and customers.
inline constexpr const char* DBTestFile = "DBTest.sqlite";
//! The fish facts table "biolife", with a picture per fish.
inline constexpr const char* BioLifeFile = "BioLife.sqlite";
//! The mail box: one table of letters.
inline constexpr const char* LettersFile = "Letters.sqlite";
inline constexpr const char* LettersTable = "Letters";
//! Cities for the huge-data demonstration: a small and a big table of the same columns.
inline constexpr const char* CitiesFile = "cities10000.sqlite";
inline constexpr const char* SmallCitiesTable = "Cities1000Small";
inline constexpr const char* BigCitiesTable = "Cities1000";
inline constexpr int SmallCitiesCount = 10'000;
inline constexpr int BigCitiesCount = 1'000'000;

//! Memory tables in the component text form.
inline constexpr const char* CountryTableFile = "country.dfm";
inline constexpr const char* PlannerDataFile = "mtPlannerData.dfm";

} // namespace vorlane::demodata
