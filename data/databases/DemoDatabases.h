#pragma once
/*
 * The demo databases, one builder each. Every builder writes one SQLite file with the tables
 * and columns the showcase's frames name, from its own fixed seed.
 */
#include <QString>
#include <vector>

namespace vorlane::demodata {

struct TDemoCountry;

//! vendors, parts, customer, orders and items.
void BuildDBTest(const QString& Path, const std::vector<TDemoCountry>& Countries);
//! The fish facts table "biolife" with a drawn picture per fish.
void BuildBioLife(const QString& Path);
//! The mail box's letters.
void BuildLetters(const QString& Path);
//! The small and the big cities table.
void BuildCities(const QString& Path, const std::vector<TDemoCountry>& Countries);

} // namespace vorlane::demodata
