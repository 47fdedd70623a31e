/*
 * The data grid page; see DemoDBGrid.h. The records come from a small integer hash of the
 * record number, so every run shows the same data; they are loaded once, with the table's
 * controls disabled, when the page is made.
 */
#include "DemoDBGrid.h"

#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

namespace vorlane::demo {
namespace {

// Record numbers run from 0 to 999,999 in the code, and the ID column shows them as 1 to
// 1,000,000.
constexpr int DemoRecordCount = 1'000'000;
const char* const Syllables[] = {"ar", "bel", "cor", "dan", "el", "fa",  "gor",  "hal", "is",  "jen",
                                 "ko", "lum", "mar", "nor", "ol", "pen", "quil", "ros", "sen", "tor"};

// A pure function of its arguments. The unsigned arithmetic wraps at 32 bits by design. Salt gives
// one record several unrelated numbers: RecordValues uses 2 to 5 and NameOf starts from 1, so the
// price says nothing about the day.
std::uint32_t Hash(std::uint32_t Value, std::uint32_t Salt)
{
    std::uint32_t h = Value * 0x9E3779B1u ^ (Salt * 0x85EBCA6Bu + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Takes its choices off the low end of one hash: the parity gives one or two words, the next
// remainder two to four syllables. The longest result is two words of four four-letter syllables
// and a space, 33 characters, which fits the 40 of the Name field.
QString NameOf(int Record)
{
    std::uint32_t h = Hash(std::uint32_t(Record), 1);
    QString name;
    const int words = 1 + int(h % 2);
    h /= 2;
    for (int w = 0; w < words; ++w) {
        QString word;
        const int syllables = 2 + int(h % 3);
        h /= 3;
        for (int s = 0; s < syllables; ++s) {
            word += QLatin1String(Syllables[h % 20]);
            // Hashing again gives the next syllable, and the next word's length, a fresh number
            // instead of the remains of the last one.
            h = Hash(h, std::uint32_t(s + 7));
        }
        word[0] = word[0].toUpper();
        name += (w ? QStringLiteral(" ") : QString()) + word;
    }
    return name;
}

//! One record of the page, Null here and there as real data has it.
QList<Variant> RecordValues(int Record)
{
    const std::uint32_t h = Hash(std::uint32_t(Record), 2);
    // A field is Null when the hash, shifted right by its column number, is divisible by 23, so
    // about one value in 23 is missing. ID does not pass through here and has a value in each
    // record.
    auto orNull = [h](int Column, Variant V) { return (h >> Column) % 23 == 0 ? Null() : V; };
    // Whole cents from 0 to 99,999, giving prices from 0.00 to 999.99.
    const double price = double(Hash(std::uint32_t(Record), 3) % 100'000) / 100.0;
    const int day = 32874 + int(Hash(std::uint32_t(Record), 4) % 12'000); // from 1990-01-01
    // The order must match the field definitions in MakeTable, because the values carry no names.
    // Code starts at a million million, beyond 32 bits, which is why its field is an ftLargeint.
    return {Variant(Record + 1),
            orNull(1, Variant(qint64(1'000'000'000'000LL + Hash(std::uint32_t(Record), 5)))),
            orNull(2, Variant(price)),
            orNull(3, Variant(NameOf(Record))),
            orNull(4, Variant::FromDateTime(day)),
            orNull(5, Variant(bool(h & 1)))};
}

TMemTableVo* MakeTable(QObject* Owner)
{
    auto* table = new TMemTableVo(Owner);
    TFieldDefs* defs = table->FieldDefs();
    defs->Add(QStringLiteral("ID"), ftInteger);
    defs->Add(QStringLiteral("Code"), ftLargeint);
    defs->Add(QStringLiteral("Price"), ftFloat);
    defs->Add(QStringLiteral("Name"), ftWideString, 40);
    defs->Add(QStringLiteral("Day"), ftDate);
    defs->Add(QStringLiteral("Flag"), ftBoolean);
    table->CreateDataSet();
    table->DisableControls();
    for (int r = 0; r < DemoRecordCount; ++r)
        table->AppendRecord(RecordValues(r));
    table->First();
    table->EnableControls();
    return table;
}

//! Two-level titles: what identifies a record, and what it holds.
void SetUpColumns(TDBGridVo* Grid)
{
    // Columns find their data by field name, so this order may differ from the table's. It matters
    // to the page, though: ID must stay first to be the frozen column and Flag last to be the
    // anchored one. The bar in a caption separates the two title levels.
    const struct
    {
        const char* Field;
        const char* Caption;
        int Weight;
    } columns[] = {
        {"ID", "Record|ID", 70},     {"Code", "Record|Code", 130}, {"Name", "Item|Name", 220},
        {"Price", "Item|Price", 90}, {"Day", "Item|Day", 100},     {"Flag", "Flag", 50},
    };
    TDBGridColumnsVo* cols = Grid->Columns();
    cols->BeginUpdate();
    for (const auto& c : columns) {
        TColumnVo* col = cols->Add();
        col->SetFieldName(QString::fromLatin1(c.Field));
        col->Title()->SetCaption(QString::fromLatin1(c.Caption));
        col->SetWidth(c.Weight);
        col->SetMinWidth(40);
    }
    cols->EndUpdate();
}

} // namespace

QWidget* CreateDBGridDemo(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* status = new QLabel(page);
    auto* grid = new TDBGridVo(page);
    TMemTableVo* table = MakeTable(page);
    auto* source = new TDataSource(page);
    source->SetDataSet(table);

    grid->SetUseMultiTitle(true);
    grid->SetOptionsVo(grid->OptionsVo() + TDBGridVoOptions{dghAutoSortMarking, dghMultiSortMarking});
    SetUpColumns(grid);
    grid->SetDataSource(source);
    grid->SetFrozenCols(1);
    grid->SetContraColCount(1);
    grid->SetAutoFitColWidths(true);
    grid->SetOddRowColor(RGBColor(246, 248, 252));

    // The lambda holds plain pointers to the label and the table. Both are children of the page,
    // as is the grid that keeps a copy of the lambda.
    auto showStatus = [status, table] {
        const QString order = table->SortOrder().isEmpty() ? QStringLiteral("record order") : table->SortOrder();
        status->setText(QStringLiteral("%1 records, sorted by %2. Click a title to sort, Ctrl+click to add a column.")
                            .arg(QLocale().toString(table->RecordCount()), order));
    };
    grid->OnTitleClick = [showStatus](TCustomDBGridVo*, TColumnVo*) { showStatus(); };
    showStatus();

    layout->addWidget(status);
    layout->addWidget(grid, 1);
    return page;
}

} // namespace vorlane::demo
