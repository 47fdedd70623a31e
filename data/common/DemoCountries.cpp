// Reading the ISO country list and the time-zone table into the demo data's countries.
#include "DemoCountries.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>

namespace vorlane::demodata {

namespace {

// Builds a sorted list of countries by joining a JSON country list with a tab-separated time-zone
// table on the two-letter code. LoadDemoCountries drives it: ReadZoneTab parses the table into
// lines, and ReadCountries groups them by country and keeps the countries that have at least one
// zone. The first zone listed for a country gives its coordinates and continent. The readers
// report trouble only by returning an empty list, and an empty result makes LoadDemoCountries
// switch to the built-in entries.
struct TZoneLine
{
    QString Alpha2;
    QString Zone;
    double Latitude;
    double Longitude;
};

//! One coordinate of the table: sign, degrees (DegreeDigits of them), minutes, maybe seconds.
bool ParseCoordinate(const QString& Text, int DegreeDigits, double& Value)
{
    // Only two lengths are possible: sign, degrees and minutes, or the same with seconds. That is
    // 5 or 7 characters for a latitude and 6 or 8 for a longitude.
    if (Text.size() != 1 + DegreeDigits + 2 && Text.size() != 1 + DegreeDigits + 4)
        return false;
    const QChar sign = Text[0];
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    // ok3 starts as true because the seconds are optional and may never be parsed.
    bool ok1 = false, ok2 = false, ok3 = true;
    const int degrees = Text.mid(1, DegreeDigits).toInt(&ok1);
    const int minutes = Text.mid(1 + DegreeDigits, 2).toInt(&ok2);
    const int seconds = Text.size() > 1 + DegreeDigits + 2 ? Text.mid(1 + DegreeDigits + 2, 2).toInt(&ok3) : 0;
    if (!ok1 || !ok2 || !ok3 || minutes > 59 || seconds > 59)
        return false;
    // The sign is applied to the whole sum, not to the degrees, so that minutes count in the same
    // direction and a zero degree part keeps its sign: -0030 gives -0.5.
    Value = (degrees + minutes / 60.0 + seconds / 3600.0) * (sign == QLatin1Char('-') ? -1 : 1);
    return true;
}

std::vector<TZoneLine> ReadZoneTab(const QString& Path)
{
    std::vector<TZoneLine> lines;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        TZoneLine zone;
        // The size test must come first, as it guards the access to the parts. ParseIsoCoordinates
        // also fills in the two coordinates, which have no initial value, so a line it rejects
        // must not be stored.
        if (parts.size() < 3 || parts[0].size() != 2 || !ParseIsoCoordinates(parts[1], zone.Latitude, zone.Longitude))
            continue;
        zone.Alpha2 = parts[0];
        zone.Zone = parts[2];
        lines.push_back(zone);
    }
    return lines;
}

//! The city of a zone name: its last part, with blanks for the underscores.
QString CityOfZone(const QString& Zone)
{
    // Taking the last part also works for names of three parts: America/Argentina/Buenos_Aires
    // gives Buenos Aires.
    return Zone.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

std::vector<TDemoCountry> ReadCountries(const QString& IsoCodesJson, const std::vector<TZoneLine>& Zones)
{
    std::vector<TDemoCountry> countries;
    QFile file(IsoCodesJson);
    if (!file.open(QIODevice::ReadOnly))
        return countries;
    // Malformed JSON or a missing key ends in an empty array here, with the same outcome as a file
    // that cannot be opened.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("3166-1")).toArray();
    // Holds pointers into Zones, which must stay unchanged while this function runs. Each list
    // keeps the order of the table, so its first element is the country's first line there.
    QHash<QString, std::vector<const TZoneLine*>> zonesOf;
    for (const TZoneLine& zone : Zones)
        zonesOf[zone.Alpha2].push_back(&zone);
    QSet<QString> seen;
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        TDemoCountry country;
        country.Alpha2 = entry.value(QLatin1String("alpha_2")).toString();
        country.Alpha3 = entry.value(QLatin1String("alpha_3")).toString();
        // The common name is preferred, and the formal name is used when the entry has none.
        country.Name =
            entry.value(QLatin1String("common_name")).toString(entry.value(QLatin1String("name")).toString());
        const auto found = zonesOf.constFind(country.Alpha2);
        // Skips entries without a name, with an odd code, without a zone, or with a code already
        // taken. A country without a zone would have neither coordinates nor a city.
        if (country.Name.isEmpty() || country.Alpha2.size() != 2 || found == zonesOf.constEnd()
            || seen.contains(country.Alpha2))
            continue;
        seen.insert(country.Alpha2);
        // A code gets into the hash only together with a zone, so the list found is never empty.
        const TZoneLine* main = found->front();
        country.Latitude = main->Latitude;
        country.Longitude = main->Longitude;
        country.Continent = ContinentOfZone(main->Zone, country.Alpha2, main->Latitude, main->Longitude);
        // Both lists grow together, so a city and its time zone share the same index.
        for (const TZoneLine* zone : *found) {
            country.TimeZones << zone->Zone;
            country.Cities << CityOfZone(zone->Zone);
        }
        countries.push_back(country);
    }
    return countries;
}

std::vector<TDemoCountry> BuiltInCountries()
{
    struct TEntry
    {
        const char *Name, *Alpha2, *Alpha3, *Zone;
        double Latitude, Longitude;
    };
    static const TEntry entries[] = {
        {"Argentina", "AR", "ARG", "America/Argentina/Buenos_Aires", -34.6, -58.45},
        {"Australia", "AU", "AUS", "Australia/Sydney", -33.87, 151.22},
        {"Brazil", "BR", "BRA", "America/Sao_Paulo", -23.53, -46.62},
        {"Canada", "CA", "CAN", "America/Toronto", 43.65, -79.38},
        {"Egypt", "EG", "EGY", "Africa/Cairo", 30.05, 31.25},
        {"France", "FR", "FRA", "Europe/Paris", 48.87, 2.33},
        {"Germany", "DE", "DEU", "Europe/Berlin", 52.5, 13.37},
        {"India", "IN", "IND", "Asia/Kolkata", 22.53, 88.37},
        {"Japan", "JP", "JPN", "Asia/Tokyo", 35.65, 139.74},
        {"Kenya", "KE", "KEN", "Africa/Nairobi", -1.28, 36.82},
        {"Mexico", "MX", "MEX", "America/Mexico_City", 19.4, -99.15},
        {"Norway", "NO", "NOR", "Europe/Oslo", 59.92, 10.75},
        {"Spain", "ES", "ESP", "Europe/Madrid", 40.4, -3.68},
        {"United States", "US", "USA", "America/New_York", 40.71, -74.0},
    };
    std::vector<TDemoCountry> countries;
    for (const TEntry& entry : entries) {
        TDemoCountry country;
        country.Name = QString::fromLatin1(entry.Name);
        country.Alpha2 = QString::fromLatin1(entry.Alpha2);
        country.Alpha3 = QString::fromLatin1(entry.Alpha3);
        country.Latitude = entry.Latitude;
        country.Longitude = entry.Longitude;
        country.TimeZones << QString::fromLatin1(entry.Zone);
        country.Cities << CityOfZone(country.TimeZones.front());
        // The continent comes from the same function as for countries read from the files, so both
        // sources follow the same rules.
        country.Continent = ContinentOfZone(country.TimeZones.front(), country.Alpha2, entry.Latitude, entry.Longitude);
        countries.push_back(country);
    }
    return countries;
}

} // namespace

bool ParseIsoCoordinates(const QString& Text, double& Latitude, double& Longitude)
{
    // The longitude starts at the second sign.
    qsizetype split = -1;
    // The search starts at 1 to pass over the latitude's own sign. In +4230+00131 it stops at 5,
    // giving +4230 and +00131.
    for (qsizetype i = 1; i < Text.size(); ++i)
        if (Text[i] == QLatin1Char('+') || Text[i] == QLatin1Char('-')) {
            split = i;
            break;
        }
    // Without a second sign split stays -1 and the text is rejected. When only the longitude is
    // malformed, Latitude has already been written, so callers must go by the result.
    return split > 0 && ParseCoordinate(Text.left(split), 2, Latitude)
           && ParseCoordinate(Text.mid(split), 3, Longitude);
}

QString ContinentOfZone(const QString& Zone, const QString& Alpha2, double Latitude, double Longitude)
{
    // Zones in the America area do not tell north from south, so the country code decides: a code
    // in this set is South America, and others count as North America.
    static const QSet<QString> southAmerica = {"AR", "BO", "BR", "CL", "CO", "EC", "FK", "GF",
                                               "GY", "PE", "PY", "SR", "UY", "VE", "GS"};
    const QString area = Zone.section(QLatin1Char('/'), 0, 0);
    if (area == QLatin1String("America"))
        return southAmerica.contains(Alpha2) ? QStringLiteral("South America") : QStringLiteral("North America");
    if (area == QLatin1String("Australia") || area == QLatin1String("Pacific"))
        return QStringLiteral("Oceania");
    if (area == QLatin1String("Indian"))
        return Longitude > 70 ? QStringLiteral("Asia") : QStringLiteral("Africa");
    // The order of the tests matters, since latitude is checked before longitude. 64 north is
    // Europe whatever its longitude; 32 north, 65 west is North America; 52 south, 58 west is
    // South America; 15 north, 23 west is Africa.
    if (area == QLatin1String("Atlantic")) {
        if (Latitude > 35)
            return QStringLiteral("Europe");
        if (Longitude < -30)
            return Latitude > 0 ? QStringLiteral("North America") : QStringLiteral("South America");
        return QStringLiteral("Africa");
    }
    if (area == QLatin1String("Arctic"))
        return QStringLiteral("Europe");
    // For the remaining areas, such as Europe or Asia, the area is itself the name of the
    // continent.
    return area;
}

std::vector<TDemoCountry> LoadDemoCountries(const QString& IsoCodesJson, const QString& ZoneTab, bool* UsedFallback)
{
    // The temporary zone list lives until this statement ends, long enough for the pointers
    // ReadCountries keeps. Without zones no country is accepted, so the one test for an empty list
    // covers trouble with either file.
    std::vector<TDemoCountry> countries = ReadCountries(IsoCodesJson, ReadZoneTab(ZoneTab));
    const bool fallback = countries.empty();
    if (fallback)
        countries = BuiltInCountries();
    std::sort(countries.begin(), countries.end(),
              [](const TDemoCountry& a, const TDemoCountry& b) { return a.Name < b.Name; });
    if (UsedFallback)
        *UsedFallback = fallback;
    return countries;
}

} // namespace vorlane::demodata
