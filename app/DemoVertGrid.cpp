/*
 * The vertical-grid page of the showcase; see DemoVertGrid.h. The fish pictures are drawn
 * here, so the page needs no data files.
 */
#include "DemoVertGrid.h"

#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "settings/VorlaneLangConsts.h"
#include "vertgrid/DBVertGridsVo.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorlane::demo {

namespace {

// One source record for the table. The length is kept in centimetres alone; BuildTable works out
// the inches. An empty note is stored as null, so that it counts as a missing value and not as a
// text.
struct TFishVo
{
    int SpeciesNo;
    const char* Category;
    const char* CommonName;
    const char* SpeciesName;
    double LengthCm;
    const char* Notes;
    QColor Colour;
};

// The order here is the order of the records, and so of the navigator's steps.
const TFishVo Fish[] = {
    {90020, "Triggerfish", "Clown Triggerfish", "Ballistoides conspicillum", 50,
     "Bold spots on a dark body; guards its patch of reef against much larger visitors.", QColor(30, 60, 120)},
    {90030, "Snapper", "Red Emperor", "Lutjanus sebae", 60, "Banded when young, deep red when grown.",
     QColor(190, 50, 40)},
    {90050, "Wrasse", "Giant Maori Wrasse", "Cheilinus undulatus", 229, "", QColor(60, 140, 110)},
    {90070, "Angelfish", "Blue Angelfish", "Pomacanthus nauarchus", 30,
     "Grazes on sponges and algae; shy, and quick to hide in the coral.", QColor(40, 110, 200)},
    {90080, "Cod", "Lunartail Rockcod", "Variola louti", 80, "", QColor(200, 120, 40)},
};

//! A small drawn fish in the given colour, as PNG bytes.
QByteArray FishPicture(const QColor& Colour)
{
    QImage image(120, 60, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the whole area is filled before anything is drawn.
    image.fill(QColor(225, 240, 250));
    {
        // The painter has its own block so that it is finished with the image before the image is
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(18, 12, 70, 36));
        QPainterPath tail;
        // The body ends at x = 88 (18 + 70), so a tail tip at 86 overlaps it by two pixels and
        // leaves no gap.
        tail.moveTo(86, 30);
        tail.lineTo(110, 14);
        tail.lineTo(110, 46);
        tail.closeSubpath();
        p.drawPath(tail);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(28, 24, 8, 8));
    }
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and therefore outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

//! The page: it owns the table and the data source.
class TVertGridDemoVo : public QWidget
{
public:
    // The order matters. The table is filled before the grid sees it, and the rows are set up once
    // the grid has its source. ToolBar and Navigator create the buttons and the label that
    // UpdateMoveButtons uses, so OnRowEnter is hooked up after them and Regroup, which reads the
    // buttons, comes last.
    explicit TVertGridDemoVo(QWidget* Parent) : QWidget(Parent)
    {
        BuildTable();
        FSource.SetDataSet(&FTable);
        FGrid = new TDBVertGridVo(this);
        FGrid->SetDataSource(&FSource);
        SetUpRows();
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(ToolBar());
        layout->addWidget(FGrid, 1);
        layout->addLayout(Navigator());
        FGrid->OnRowEnter = [this](TCustomDBVertGridVo*) { UpdateMoveButtons(); };
        Regroup();
    }

    // Members are destroyed before the QWidget base deletes its children, so FSource and FTable go
    // while the grid still exists. Without the detaching it would be left pointing at a destroyed
    // source.
    ~TVertGridDemoVo() override
    {
        // The grid lets go of the source before it and the table go.
        FGrid->SetDataSource(nullptr);
        FTable.Close();
    }

private:
    // The fields must be defined before CreateDataSet, and the values of AppendRecord follow the
    // order of the definitions. The names given here are also the keys by which SetUpRows finds
    // the rows.
    void BuildTable()
    {
        TFieldDefs* defs = FTable.FieldDefs();
        defs->Add(QStringLiteral("Species No"), ftInteger);
        defs->Add(QStringLiteral("Category"), ftWideString, 15);
        defs->Add(QStringLiteral("Common_Name"), ftWideString, 30);
        defs->Add(QStringLiteral("Species Name"), ftWideString, 40);
        defs->Add(QStringLiteral("Length (cm)"), ftFloat);
        defs->Add(QStringLiteral("Length_In"), ftFloat);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("Graphic"), ftGraphic);
        FTable.CreateDataSet();
        // Inches are stored, not calculated on display: 50 cm becomes 50 / 2.54 = 19.685, which
        // the row's format shows as 19.7.
        for (const TFishVo& f : Fish)
            FTable.AppendRecord({Variant(f.SpeciesNo), Variant(f.Category), Variant(f.CommonName),
                                 Variant(f.SpeciesName), Variant(f.LengthCm), Variant(f.LengthCm / 2.54),
                                 QString::fromUtf8(f.Notes).isEmpty() ? Null() : Variant(f.Notes),
                                 Variant(FishPicture(f.Colour))});
        // Appending leaves the table on the last fish; the page is to open on the first.
        FTable.First();
    }

    void SetUpRows()
    {
        // Creates the rows that the lookups below rely on, so it has to come first.
        FGrid->Rows()->AddAllRows(true);
        FGrid->SetLabelColWidth(124);
        const struct
        {
            const char* Field;
            const char* Caption;
            const char* Category;
        } rows[] = {{"Species No", "Species No", "Identification"},
                    {"Category", "Category", "Identification"},
                    {"Common_Name", "Common name", "Identification"},
                    {"Species Name", "Species name", "Identification"},
                    {"Length (cm)", "Length (cm)", "Size"},
                    {"Length_In", "Length (in)", "Size"},
                    {"Notes", "Notes", "Description"},
                    {"Graphic", "Picture", "Description"}};
        // Each Field must match a name defined in BuildTable, because the row found is used at
        // once. The categories must be spelled as in the list further down, which sets their order
        // and opens them.
        for (const auto& r : rows) {
            auto* row = static_cast<TFieldRowVo*>(FGrid->FindFieldColumn(QString::fromLatin1(r.Field)));
            row->RowLabel()->SetCaption(QString::fromLatin1(r.Caption));
            row->SetCategoryName(QString::fromLatin1(r.Category));
        }
        auto* graphic = static_cast<TFieldRowVo*>(FGrid->FindFieldColumn(QStringLiteral("Graphic")));
        graphic->SetFitRowHeightToData(true);
        static_cast<TFieldRowVo*>(FGrid->FindFieldColumn(QStringLiteral("Length_In")))
            ->SetDisplayFormat(QStringLiteral("0.0"));
        auto* notes = static_cast<TFieldRowVo*>(FGrid->FindFieldColumn(QStringLiteral("Notes")));
        notes->SetFitRowHeightToData(true);
        FGrid->DataColParams()->SetMaxRowLines(4);
        // The categories by name open on their properties; their order is the properties' order.
        for (const char* name : {"Identification", "Size", "Description"}) {
            TDBVertGridCategoryPropVo* prop = FGrid->RowCategories()->CategoryProps()->Add();
            prop->SetName(QString::fromLatin1(name));
            prop->SetDefaultExpanded(true);
        }
        FGrid->SearchPanel()->SetEnabled(true);
    }

    // The button is a child of the page; the caller puts it into a layout and may change its
    // style, as the arrow buttons do.
    QToolButton* ToolButton(const QString& Text)
    {
        auto* button = new QToolButton(this);
        button->setText(Text);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return button;
    }

    // Returns a layout without a parent; the constructor's addLayout takes it over.
    QHBoxLayout* ToolBar()
    {
        auto* bar = new QHBoxLayout;
        FGroupButtons = new QButtonGroup(this);
        // An exclusive group would not let the user release the pressed button, and releasing it
        // is how grouping is switched off. The handler below keeps to one pressed button instead.
        FGroupButtons->setExclusive(false);
        // The position becomes the button's id, which Regroup casts to TCategoryGroupingTypeVo, so
        // the captions must keep that enum's order.
        const char* captions[] = {"Group by Category", "Group by Empty Not Empty Value", "Group by Data Type"};
        for (int i = 0; i < 3; ++i) {
            QToolButton* button = ToolButton(QString::fromLatin1(captions[i]));
            button->setCheckable(true);
            FGroupButtons->addButton(button, i);
            bar->addWidget(button);
        }
        // Done before the connection below, since Regroup would otherwise run while FSortButton is
        // still null.
        FGroupButtons->button(0)->setChecked(true);
        // Going from button 0 to button 2 enters this handler twice: unchecking 0 calls it again
        // with On false, which skips the loop, so the nesting ends there. Both Regroup calls
        // already see 2 as the checked id.
        connect(FGroupButtons, &QButtonGroup::idToggled, this, [this](int Id, bool On) {
            // One grouping at a time; pressing the pressed one again ungroups.
            if (On)
                for (QAbstractButton* other : FGroupButtons->buttons())
                    if (FGroupButtons->id(other) != Id)
                        other->setChecked(false);
            Regroup();
        });
        // Kept out of the group, so sorting can be combined with any grouping or with none.
        FSortButton = ToolButton(QStringLiteral("Sort Alphabetically"));
        FSortButton->setCheckable(true);
        connect(FSortButton, &QToolButton::toggled, this, [this] { Regroup(); });
        bar->addWidget(FSortButton);
        bar->addSpacing(12);
        FUpButton = ToolButton(QStringLiteral("Category up"));
        FDownButton = ToolButton(QStringLiteral("Category down"));
        FUpButton->setArrowType(Qt::UpArrow);
        FDownButton->setArrowType(Qt::DownArrow);
        // ToolButton sets text only, which would hide the arrow; the text lives on as the tool
        // tip.
        FUpButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        FDownButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        FUpButton->setToolTip(FUpButton->text());
        FDownButton->setToolTip(FDownButton->text());
        connect(FUpButton, &QToolButton::clicked, this, [this] { MoveCategory(-1); });
        connect(FDownButton, &QToolButton::clicked, this, [this] { MoveCategory(1); });
        bar->addWidget(FUpButton);
        bar->addWidget(FDownButton);
        bar->addStretch();
        return bar;
    }

    QHBoxLayout* Navigator()
    {
        auto* bar = new QHBoxLayout;
        TVorlaneLanguageConsts* texts = LibraryTexts();
        // The moves are member function pointers, so one handler serves the four buttons.
        const struct
        {
            const char* Text;
            QString Hint;
            void (TDataSet::*Move)();
        } moves[] = {{"|<", texts->FirstRecordVo(), &TDataSet::First},
                     {"<", texts->PriorRecordVo(), &TDataSet::Prior},
                     {">", texts->NextRecordVo(), &TDataSet::Next},
                     {">|", texts->LastRecordVo(), &TDataSet::Last}};
        for (const auto& m : moves) {
            QToolButton* button = ToolButton(QString::fromLatin1(m.Text));
            button->setToolTip(m.Hint);
            // The pointer is copied into the lambda because the array is gone once Navigator
            // returns.
            connect(button, &QToolButton::clicked, this, [this, move = m.Move] {
                (FTable.*move)();
                UpdateMoveButtons();
            });
            bar->addWidget(button);
        }
        FRecordLabel = new QLabel(this);
        bar->addWidget(FRecordLabel);
        bar->addStretch();
        return bar;
    }

    // Reads the whole state from the buttons instead of tracking changes, so it can be called
    // after any toggle and more than once in a row.
    void Regroup()
    {
        const int grouping = FGroupButtons->checkedId();
        TDBVertGridRowCategoriesVo* categories = FGrid->RowCategories();
        // checkedId is -1 when no button is pressed. That value must not be cast to the enum, so
        // the grouping type stays as it was and the categories are just switched off.
        if (grouping >= 0)
            categories->SetCategoryGroupingType(TCategoryGroupingTypeVo(grouping));
        categories->SetActive(grouping >= 0);
        FGrid->SetRowsSortOrder(FSortButton->isChecked() ? vgsoByFieldRowCaptionAscVo : vgsoByFieldRowIndexVo);
        UpdateMoveButtons();
    }

    // Delta is -1 for up and 1 for down. It is reached from the two arrow buttons, which
    // UpdateMoveButtons disables when the grid refuses that move.
    void MoveCategory(int Delta)
    {
        TDBVertGridCategoryTreeNodeVo* node = FGrid->CurrentCategoryNode();
        FGrid->MoveCategoryNode(node, Delta);
        // The move changes the node's row number, so the row is looked up again from the node;
        // this keeps the moved category selected and a second click moves it further.
        FGrid->SelectGridRow(FGrid->GridRowOfNode(node));
        UpdateMoveButtons();
    }

    // Must follow whatever changes the current row, the record or the grouping, since the arrows
    // and the record label are not refreshed elsewhere.
    void UpdateMoveButtons()
    {
        TDBVertGridCategoryTreeNodeVo* node = FGrid->CurrentCategoryNode();
        FUpButton->setEnabled(FGrid->CanMoveCategoryNode(node, -1));
        FDownButton->setEnabled(FGrid->CanMoveCategoryNode(node, 1));
        FRecordLabel->setText(QStringLiteral("%1 / %2").arg(FTable.RecNo()).arg(FTable.RecordCount()));
    }

    // Declared before FSource, so it is destroyed after the source that refers to it.
    TMemTableVo FTable;
    TDataSource FSource;
    TDBVertGridVo* FGrid = nullptr;
    QButtonGroup* FGroupButtons = nullptr;
    QToolButton* FSortButton = nullptr;
    QToolButton* FUpButton = nullptr;
    QToolButton* FDownButton = nullptr;
    QLabel* FRecordLabel = nullptr;
};

} // namespace

QWidget* CreateVertGridDemo(QWidget* parent)
{
    return new TVertGridDemoVo(parent);
}

} // namespace vorlane::demo
