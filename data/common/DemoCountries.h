#pragma once
/*
 * The countries of the demo data: names and codes from the ISO 3166 list of the iso-codes
 * package, continent, coordinates, cities and time zones from the time-zone table of tzdata.
 * Both files are read only while the demo data is built; when either is missing the builder
 * falls back to a short built-in list, so the build never depends on them.
 * Invariants: every country has a continent, coordinates, at least one city and one time zone;
 * the list is sorted by name and holds each ISO code once.
 */
#include <QString>
#include <QStringList>
#include <vector>

namespace vorlane::demodata {

struct TDemoCountry
{
    QString Name;
    QString Alpha2;
    QString Alpha3;
    QString Continent;
    double Latitude = 0;
    double Longitude = 0;
    //! The time zones of the country (the first one is its main zone) and their cities.
    QStringList TimeZones;
    QStringList Cities;
};

//! The countries of IsoCodesJson (iso_3166-1.json) that ZoneTab (zone.tab) places; the built-in
//! list when a file is missing or unreadable. UsedFallback tells which.
std::vector<TDemoCountry> LoadDemoCountries(const QString& IsoCodesJson, const QString& ZoneTab, bool* UsedFallback);

//! The continent of a time zone ("Europe/Paris" → "Europe"); Americas are split into North and
//! South America, ocean zones placed by their coordinates.
QString ContinentOfZone(const QString& Zone, const QString& Alpha2, double Latitude, double Longitude);

//! "+4230+00131" (or with seconds) in degrees; false for a malformed text.
bool ParseIsoCoordinates(const QString& Text, double& Latitude, double& Longitude);

} // namespace vorlane::demodata
