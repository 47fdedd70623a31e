// The shared part of the dataset text frames.
#include "DataSetTextFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "FrameData.h"
#include "dbgrid/DBGridVo.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane::demo {

namespace {

// Builds the controls and the field map that the dataset text frames work with, and turns the
// user's choices into values for an exporter or importer. The constructor creates both memory
// tables before the grids that show them. Filling the data table is left to the derived frame,
// after which ResetFieldsMap can derive a map from the open table. On a run, the derived frame's
// RunClicked can collect the choices through SeparationStyle, Encoding and CopyFieldsMap.
struct TEncodingName
{
    const char* Name;
    TExportImportEncodingVo Encoding;
};

// The combo box is filled in the order of this table and its index is used to look the value up
// here. The combo's starting index 1 picks "UTF-8" and must follow if the rows before it change.
const TEncodingName Encodings[] = {{"Auto", eieAutoVo},       {"UTF-8", eieUTF8Vo},
                                   {"Unicode", eieUnicodeVo}, {"Big Endian Unicode", eieBigEndianUnicodeVo},
                                   {"UTF-7", eieUTF7Vo},      {"ANSI", eieANSIVo},
                                   {"ASCII", eieASCIIVo}};

const QString DataSetFieldName = QStringLiteral("DataSetFieldName");
const QString FileFieldName = QStringLiteral("FileFieldName");
const QString FileFieldPos = QStringLiteral("FileFieldPos");
const QString FileFieldLen = QStringLiteral("FileFieldLen");

} // namespace

TDataSetTextFrameVo::TDataSetTextFrameVo(TForm1* Form, const QString& Title, const QString& RunCaption, QWidget* Parent)
    : TDemoFrameVo(Form, Title, Parent)
{
    FMemTableVo1 = new TMemTableVo(this);
    FMemTableVo1->setObjectName(QStringLiteral("MemTableVo1"));
    CreateFieldsMapTable();

    QWidget* row = AddToolRow();
    FDelimited = new QRadioButton(QStringLiteral("Delimited"), row);
    FFixedSize = new QRadioButton(QStringLiteral("Fixed size"), row);
    FDelimited->setChecked(true);
    row->layout()->addWidget(FDelimited);
    row->layout()->addWidget(FFixedSize);
    row->layout()->addWidget(new QLabel(QStringLiteral("Encoding"), row));
    FEncoding = new QComboBox(row);
    FEncoding->addItems(EncodingNames());
    FEncoding->setCurrentIndex(1);
    row->layout()->addWidget(FEncoding);
    auto* reset = new QPushButton(QStringLiteral("Reset Fields Map"), row);
    connect(reset, &QPushButton::clicked, this, &TDataSetTextFrameVo::ResetFieldsMap);
    row->layout()->addWidget(reset);
    auto* clear = new QPushButton(QStringLiteral("Clear Fields Map"), row);
    connect(clear, &QPushButton::clicked, this, &TDataSetTextFrameVo::ClearFieldsMap);
    row->layout()->addWidget(clear);
    auto* run = new QPushButton(RunCaption, row);
    run->setObjectName(QStringLiteral("bRun"));
    // A click arrives once the derived frame is built, so the pure virtual RunClicked has its
    // override by then. Everything thrown is caught here because Qt does not support exceptions
    // leaving a slot.
    connect(run, &QPushButton::clicked, this, [this] {
        try {
            RunClicked();
        } catch (...) {
            HandleException();
        }
    });
    row->layout()->addWidget(run);
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);

    auto* splitter = new QSplitter(Qt::Vertical, ClientArea());
    TDBGridVo* mapGrid = NewDataGrid(splitter, FmtFieldsMap);
    mapGrid->setObjectName(QStringLiteral("gridFieldsMap"));
    TDBGridVo* dataGrid = NewDataGrid(splitter, FMemTableVo1);
    dataGrid->setObjectName(QStringLiteral("DBGridVo1"));
    splitter->addWidget(mapGrid);
    splitter->addWidget(dataGrid);
    splitter->setSizes({140, 400});
    ClientLayout()->addWidget(splitter, 1);
}

void TDataSetTextFrameVo::CreateFieldsMapTable()
{
    FmtFieldsMap = new TMemTableVo(this);
    FmtFieldsMap->setObjectName(QStringLiteral("mtFieldsMap"));
    FmtFieldsMap->FieldDefs()->Add(DataSetFieldName, ftWideString, 64);
    FmtFieldsMap->FieldDefs()->Add(FileFieldName, ftWideString, 64);
    FmtFieldsMap->FieldDefs()->Add(FileFieldPos, ftInteger);
    FmtFieldsMap->FieldDefs()->Add(FileFieldLen, ftInteger);
    FmtFieldsMap->CreateDataSet();
}

const QStringList& TDataSetTextFrameVo::EncodingNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TEncodingName& e : Encodings)
            list << QString::fromLatin1(e.Name);
        return list;
    }();
    return names;
}

// Positions count from 0, and each is the sum of the lengths before it. Display widths 2, 0 and 24
// give lengths 2, 1 and 24 and positions 0, 2 and 3. With the data table closed the map just stays
// empty.
void TDataSetTextFrameVo::ResetFieldsMap()
{
    ClearFieldsMap();
    if (!FMemTableVo1->Active())
        return;
    int position = 0;
    for (int i = 0; i < FMemTableVo1->FieldCount(); ++i) {
        TField* field = FMemTableVo1->Fields()->Fields(i);
        // The floor of 1 keeps a field of zero width from sharing its position with the next one.
        const int length = std::max(field->DisplayWidth(), 1);
        FmtFieldsMap->AppendRecord(
            {Variant(field->FieldName()), Variant(field->FieldName()), Variant(position), Variant(length)});
        position += length;
    }
    FmtFieldsMap->First();
}

void TDataSetTextFrameVo::ClearFieldsMap()
{
    FmtFieldsMap->EmptyTable();
}

TValueSeparationStyleVo TDataSetTextFrameVo::SeparationStyle() const
{
    return FFixedSize->isChecked() ? vssFixedPositionAndSizeVo : vssDelimiterSeparatedVo;
}

// The two buttons share one parent, so Qt unchecks the other when one is checked. Any value except
// vssFixedPositionAndSizeVo selects Delimited.
void TDataSetTextFrameVo::SetSeparationStyle(TValueSeparationStyleVo Value)
{
    (Value == vssFixedPositionAndSizeVo ? FFixedSize : FDelimited)->setChecked(true);
}

TExportImportEncodingVo TDataSetTextFrameVo::Encoding() const
{
    const int index = FEncoding->currentIndex();
    // currentIndex is -1 when nothing is selected; that, like an index past the table, gives
    // eieAutoVo.
    return index >= 0 && index < int(std::size(Encodings)) ? Encodings[index].Encoding : eieAutoVo;
}

// Replaces the whole content of Map, so an empty map table leaves Map empty too. The rows are read
// by moving the table's own cursor, the one the map grid shows.
void TDataSetTextFrameVo::CopyFieldsMap(TFieldsMapCollectionVo* Map) const
{
    Map->Clear();
    if (FmtFieldsMap->IsEmpty())
        return;
    const TBookmark current = FmtFieldsMap->GetBookmark();
    // Controls stay disabled until the bookmark is restored, so the grid does not follow the loop
    // and the user's current row is kept.
    FmtFieldsMap->DisableControls();
    for (FmtFieldsMap->First(); !FmtFieldsMap->Eof(); FmtFieldsMap->Next()) {
        TFieldsMapItemVo* item = Map->Add();
        item->SetDataSetFieldName(FmtFieldsMap->FieldByName(DataSetFieldName)->AsString());
        item->SetFileFieldName(FmtFieldsMap->FieldByName(FileFieldName)->AsString());
        item->SetFileFieldPos(FmtFieldsMap->FieldByName(FileFieldPos)->AsInteger());
        item->SetFileFieldLen(FmtFieldsMap->FieldByName(FileFieldLen)->AsInteger());
    }
    FmtFieldsMap->GotoBookmark(current);
    FmtFieldsMap->EnableControls();
}

} // namespace vorlane::demo
