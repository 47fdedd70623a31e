// The stored memory tables, built in a memory table and saved in the text form.
#include "DemoTables.h"

#include <cmath>

#include "common/DemoCountries.h"
#include "common/DemoRandom.h"
#include "common/DemoWords.h"
#include "memtable/MemTableVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/db/FieldDefs.h"

namespace vorlane::demodata {

namespace {

//! Coordinates to four decimals (about ten metres): the table file stays readable.
double Rounded(double Degrees)
{
    // For example, 12.345678 becomes 123456.78, then 123457, then 12.3457.
    return std::round(Degrees * 1e4) / 1e4;
}

} // namespace

void WriteCountryTable(const QString& Path, const std::vector<TDemoCountry>& Countries)
{
    TMemTableVo table;
    // Names up to 44 characters ("South Georgia and the South Sandwich Islands") stay whole.
    table.FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 48);
    // Filled with the Alpha3 code of the country, not with Alpha2.
    table.FieldDefs()->Add(QStringLiteral("Code"), ftWideString, 24);
    table.FieldDefs()->Add(QStringLiteral("Continent"), ftWideString, 24);
    table.FieldDefs()->Add(QStringLiteral("Latitude"), ftFloat)->SetPrecision(15);
    table.FieldDefs()->Add(QStringLiteral("Longitude"), ftFloat)->SetPrecision(15);
    // The fields have to be defined before this call and records can be added only after it.
    // AppendRecord takes its values in the order of the definitions above.
    table.CreateDataSet();
    for (const TDemoCountry& c : Countries)
        table.AppendRecord({Variant(c.Name), Variant(c.Alpha3), Variant(c.Continent), Variant(Rounded(c.Latitude)),
                            Variant(Rounded(c.Longitude))});
    table.SaveToFile(Path, dfmTextVo);
}

void WritePlannerData(const QString& Path)
{
    TMemTableVo table;
    table.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    table.FieldDefs()->Add(QStringLiteral("StartTime"), ftDateTime);
    table.FieldDefs()->Add(QStringLiteral("EndTime"), ftDateTime);
    table.FieldDefs()->Add(QStringLiteral("Title"), ftWideString, 100);
    table.FieldDefs()->Add(QStringLiteral("Body"), ftWideMemo);
    table.FieldDefs()->Add(QStringLiteral("AllDay"), ftBoolean);
    table.FieldDefs()->Add(QStringLiteral("ResourceID"), ftInteger);
    table.FieldDefs()->Add(QStringLiteral("InPlanner"), ftBoolean);
    table.CreateDataSet();
    static const char* const titles[] = {"Team meeting", "Customer call", "Design review",  "Lunch with suppliers",
                                         "Dive course",  "Boat check",    "Order planning", "Training",
                                         "Stock count",  "Budget review", "Trade fair",     "Workshop"};
    // The fixed seed gives the same 60 items at each build; an extra draw in the loop would change
    // all items after it.
    TDemoRandom random(2015);
    // A Monday. With 0 to 20 days added, items start between 5 and 25 January, three full weeks.
    const TDateTime firstDay = EncodeDate(2015, 1, 5);
    for (int id = 1; id <= 60; ++id) {
        const int day = random.Range(0, 20);
        const bool allDay = random.Chance(12);
        // A TDateTime counts days, so 1/48 is half an hour. Timed items start on a half hour from
        // 8:00 to 17:00: a draw of 19 gives 9:30. All-day items start at midnight.
        const double start = allDay ? 0.0 : (random.Range(8 * 2, 17 * 2) / 48.0);
        // All-day items last one to three whole days, timed ones half an hour to three hours. A
        // timed item therefore ends by 20:00 and never runs past midnight.
        const double length = allDay ? double(random.Range(1, 3)) : random.Range(1, 6) / 48.0;
        // Day and time simply add up: day 2 with a start of 19/48 is 7 January at 9:30.
        const TDateTime from = firstDay + day + start;
        // Values in a braced list are evaluated from left to right, so the draws for title, body,
        // resource and planner flag keep a fixed order. Reordering the fields would also change
        // the data.
        table.AppendRecord({Variant(id), Variant::FromDateTime(from), Variant::FromDateTime(from + length),
                            Variant(QString::fromLatin1(random.Pick(titles))), Variant(Sentence(random, 5, 12)),
                            Variant(allDay), Variant(random.Range(1, 4)), Variant(random.Chance(92))});
    }
    table.SaveToFile(Path, dfmTextVo);
}

} // namespace vorlane::demodata
