// The cities database of the huge-data demonstration: "Cities1000Small" and "Cities1000", with
// the columns of a public gazetteer. Countries, their time zones and coordinates are real; the
// places are generated near them, each name from syllables with an accented and a plain
// spelling ("asciiname"). Rows are written straight from UTF-8 buffers: the big table has a
// million of them and must build in seconds.
#include <QByteArray>
#include <QDate>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "DemoDataNames.h"
#include "DemoDatabases.h"
#include "DemoSqlite.h"
#include "common/DemoCountries.h"
#include "common/DemoRandom.h"

namespace vorlane::demodata {

namespace {

struct TSyllable
{
    const char* Spelled;
    const char* Ascii;
};

// The order of this table matters: the first 36 entries read the same in both columns, and the 12
// from "é" on, indexes 36 to 47, differ.
const TSyllable Syllables[] = {
    {"ka", "ka"},     {"lo", "lo"},   {"mar", "mar"}, {"ven", "ven"}, {"sa", "sa"},   {"tor", "tor"}, {"bel", "bel"},
    {"ri", "ri"},     {"no", "no"},   {"dal", "dal"}, {"es", "es"},   {"fa", "fa"},   {"gor", "gor"}, {"hu", "hu"},
    {"il", "il"},     {"jo", "jo"},   {"ke", "ke"},   {"lin", "lin"}, {"mo", "mo"},   {"na", "na"},   {"os", "os"},
    {"pe", "pe"},     {"qua", "qua"}, {"ra", "ra"},   {"sel", "sel"}, {"ta", "ta"},   {"ur", "ur"},   {"vi", "vi"},
    {"wa", "wa"},     {"zan", "zan"}, {"bur", "bur"}, {"chi", "chi"}, {"dor", "dor"}, {"gan", "gan"}, {"ham", "ham"},
    {"stad", "stad"}, {"é", "e"},     {"ö", "o"},     {"ña", "na"},   {"ç", "c"},     {"ü", "u"},     {"à", "a"},
    {"ø", "o"},       {"ł", "l"},     {"ş", "s"},     {"ã", "a"},     {"ří", "ri"},   {"ő", "o"},
};
// Has to equal the number of entries before "é". If it were too small, an accented syllable could
// start a name, and PlaceName could no longer capitalise its first byte.
constexpr int PlainSyllables = 36; // the first ones carry no accent

// PPL fills four of the nine entries, so a pick lands on it more often than on any other code.
const char* const FeatureCodes[] = {"PPL", "PPL", "PPL", "PPL", "PPLA", "PPLA2", "PPLA3", "PPLX", "PPLL"};

//! The utf-8 and plain spelling of a generated place name.
void PlaceName(TDemoRandom& Random, std::string& Name, std::string& Ascii)
{
    // The caller passes the same two strings for each row and the syllables are appended, so the
    // last name has to go first.
    Name.clear();
    Ascii.clear();
    const int parts = Random.Range(2, 4);
    for (int i = 0; i < parts; ++i) {
        // The first syllable stays plain, which guarantees that byte 0 of the name is an ASCII
        // letter.
        const bool accented = i > 0 && Random.Chance(12);
        const TSyllable& s = accented ? Syllables[Random.Range(PlainSyllables, int(std::size(Syllables)) - 1)]
                                      : Syllables[Random.Range(0, PlainSyllables - 1)];
        Name += s.Spelled;
        Ascii += s.Ascii;
    }
    // Upper-cases a single byte, which works only because the first syllable is ASCII. The cast is
    // needed since toupper is undefined for negative char values. "mar" and "ö" give "Marö" in
    // five bytes and "Maro" in four.
    Name[0] = char(std::toupper(static_cast<unsigned char>(Name[0])));
    Ascii[0] = char(std::toupper(static_cast<unsigned char>(Ascii[0])));
}

// The parts of a country that rows need, converted to UTF-8 once per country instead of once per
// row.
struct TCountryText
{
    QByteArray Alpha2;
    std::vector<QByteArray> Zones;
    double Latitude;
    double Longitude;
};

// Expects at least one country, and at least one time zone in each, since both are picked for
// every row.
void WriteTable(TSqliteFile& File, const char* Table, int Count, const std::vector<TCountryText>& Countries)
{
    File.Exec(std::string("CREATE TABLE ") + Table
              + " (geonameid INTEGER PRIMARY KEY, name VARCHAR(200), asciiname VARCHAR(200), latitude FLOAT, "
                "longitude FLOAT, feature_code VARCHAR(10), country_code VARCHAR(2), admin1_code VARCHAR(20), "
                "population INTEGER, elevation INTEGER, timezone VARCHAR(40), modification_date DATE)");
    TSqliteInsert insert(File.Db(), std::string("INSERT INTO ") + Table + " VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    // Each call starts from the same seed, so the two tables begin with identical rows and differ
    // only in how far they go.
    TDemoRandom random(1000);
    // These buffers live outside the loop because BindText keeps only a pointer: the text must
    // stay unchanged until Step has run.
    std::string name, ascii;
    char admin[8], date[16];
    const QDate firstChange(2012, 1, 1);
    for (int i = 0; i < Count; ++i) {
        const TCountryText& country = random.Pick(Countries);
        const QByteArray& zone = random.Pick(country.Zones);
        PlaceName(random, name, ascii);
        // A country near a pole could be pushed past it: 88 plus 4 gives 92, which is cut to 89.9.
        const double latitude = std::clamp(country.Latitude + random.Real(-4, 4), -89.9, 89.9);
        // Wraps across the date line into -180 to 180: 178 plus 5 gives 183, which becomes -177.
        const double longitude = std::remainder(country.Longitude + random.Real(-6, 6), 360.0);
        // Most places are villages, a few are cities.
        const int population = int(std::pow(10.0, random.Real(3.0, random.Chance(2) ? 7.0 : 5.0)));
        std::snprintf(admin, sizeof admin, "%02d", random.Range(1, 24));
        const QDate changed = firstChange.addDays(random.Range(0, 12 * 365));
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", changed.year(), changed.month(), changed.day());
        // Ids rise in steps of three (100000, 100003, ...), so they are unique, and SQLite can
        // append each row at the end of the table.
        insert.Bind(1, 100000 + i * 3)
            .BindText(2, name.data(), int(name.size()))
            .BindText(3, ascii.data(), int(ascii.size()))
            .Bind(4, std::round(latitude * 1e5) / 1e5)
            .Bind(5, std::round(longitude * 1e5) / 1e5)
            .BindText(6, random.Pick(FeatureCodes), -1)
            .BindText(7, country.Alpha2.constData(), int(country.Alpha2.size()))
            .BindText(8, admin, -1)
            .Bind(9, population)
            .Bind(10, random.Range(-5, 2400))
            .BindText(11, zone.constData(), int(zone.size()))
            .BindText(12, date, -1);
        insert.Step();
    }
}

} // namespace

void BuildCities(const QString& Path, const std::vector<TDemoCountry>& Countries)
{
    std::vector<TCountryText> countries;
    for (const TDemoCountry& c : Countries) {
        // The row loop binds pointers into these byte arrays, so the vector has to outlive both
        // WriteTable calls.
        TCountryText text{c.Alpha2.toUtf8(), {}, c.Latitude, c.Longitude};
        for (const QString& zone : c.TimeZones)
            text.Zones.push_back(zone.toUtf8());
        countries.push_back(std::move(text));
    }
    TSqliteFile file(Path);
    WriteTable(file, SmallCitiesTable, SmallCitiesCount, countries);
    WriteTable(file, BigCitiesTable, BigCitiesCount, countries);
    // Until this call the data exists only under the temporary name, so an exception in either
    // table leaves a file already at Path untouched.
    file.Commit();
}

} // namespace vorlane::demodata
