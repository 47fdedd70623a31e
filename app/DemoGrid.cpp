/*
 * The showcase page of the grid core; see DemoGrid.h. Generation is a pure function of the
 * field and record numbers (a small integer hash), so a million rows cost nothing until they are
 * seen. Invariant: FPending, when set, is the text of the cell the editor holds; it becomes a
 * stored edit when the editor goes away, unless Esc threw it away first.
 */
#include "DemoGrid.h"

#include "grid/GridToolCtrlsVo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace vorlane::demo {
namespace {

// Word picks from these with a remainder of 12, so the count here and the number there have to
// change together.
const char* const Syllables[] = {"ka", "lo", "mi", "ra", "ven", "to", "sa", "ne", "dor", "li", "qu", "es"};
// Used both to generate the city cells, with a remainder of 8, and as the items of the pick list,
// so a generated city can be found in the list.
const QStringList Cities{"Arden", "Belmar", "Corvel", "Dunmore", "Elsby", "Farrow", "Glenn", "Harwick"};
// Indexed by the field's kind, as is KindWidths below; both must follow the order of the kinds.
const char* const KindNames[] = {"Name", "Amount", "City", "Date", "Count"};

constexpr int RowHeight = 22;
constexpr int RecordNumberWidth = 68;
constexpr int TotalWidth = 110;
constexpr int KindWidths[] = {150, 90, 90, 92, 64};

// The first argument is the field, the second the record. The same pair gives the same number each
// time, so a cell can be made up afresh whenever it is drawn. The products wrap at 32 bits.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Reads h as a number in base 12, lowest digit first, one syllable per digit. With h = 14 and two
// syllables, 14 % 12 = 2 gives "mi", then 14 / 12 = 1 gives "lo": "Milo". At least one syllable is
// required, because the first letter is accessed without a test.
QString Word(std::uint32_t h, int syllables)
{
    QString s;
    for (int i = 0; i < syllables; ++i) {
        s += QLatin1String(Syllables[h % 12]);
        h /= 12;
    }
    s[0] = s[0].toUpper();
    return s;
}

} // namespace

// --- The grid --------------------------------------------------------------------------------

TDemoGridVo::TDemoGridVo(QWidget* parent) : TCustomGridVo(parent), FColumnMap(FieldCount)
{
    // The map gives the field shown at each column, counted from 0 without the record-number
    // column. It starts with each field in its own place.
    std::iota(FColumnMap.begin(), FColumnMap.end(), 0);
    // Holds the layout work back until the counts, widths and heights below are all set.
    BeginUpdateBoundaries();
    SetDefaultColWidth(KindWidths[0]);
    SetDefaultRowHeight(RowHeight);
    // The extra column holds the record numbers and the extra row the titles. The contra column
    // and row come on top of these counts, so index ColCount() is the totals column and RowCount()
    // the footer.
    SetColCount(FieldCount + 1);
    SetRowCount(RecordCount + 1);
    SetContraColCount(1);
    SetContraRowCount(1);
    // The base made its first cells before these defaults: every cell gets its length here.
    std::vector<int> widths{RecordNumberWidth};
    // The list ends up with FieldCount + 2 widths: the record numbers, the fields by kind, and the
    // totals, for columns 0 to ColCount().
    for (int field = 0; field < FieldCount; ++field)
        widths.push_back(KindWidths[KindOf(field)]);
    widths.push_back(TotalWidth);
    HorzAxis()->SetCelLensRange(0, widths);
    SetRowHeights(0, RowHeight);
    // The rolling cells are counted from 0 apart from the title row, so the title above and the
    // footer below are sized by their own calls.
    VertAxis()->FillRolCelLens(0, RecordCount, RowHeight);
    SetRowHeights(RowCount(), RowHeight);
    TGridOptionsVo options = Options();
    options << goRangeSelectVo << goTabsVo << goThumbTrackingVo;
    SetOptions(options);
    EndUpdateBoundaries();

    OnDblClick = [this](TCustomGridVo*) {
        if (IsDataCell(Col(), Row()))
            ShowInplaceEditor();
    };
    FPickList = new TPopupListboxVo(this);
    FPickList->SetItems(Cities);
    // The list may close because the editor went away, so the choice is copied only if it was
    // accepted and the editor is still visible to receive it.
    FPickList->Controller()->OnCloseUp = [this](bool accept) {
        TInplaceEdit* editor = InplaceEditor();
        if (!accept || FPickList->ItemIndex() < 0 || !editor || !editor->Visible())
            return;
        editor->SetText(FPickList->Items().at(FPickList->ItemIndex()));
        editor->SelectAll();
    };
}

QString TDemoGridVo::FieldName(int field)
{
    // Name 1, Amount 1, City 1, Date 1, Count 1, Name 2, …
    return tr("%1 %2").arg(tr(KindNames[KindOf(field)])).arg(field / 5 + 1);
}

// The reverse of FColumnMap, found by a search through it. The 1 added is for the record-number
// column; a field that is not in the map gives -1.
int TDemoGridVo::ColOfField(int field) const
{
    const auto it = std::find(FColumnMap.begin(), FColumnMap.end(), field);
    return it == FColumnMap.end() ? -1 : int(it - FColumnMap.begin()) + 1;
}

QString TDemoGridVo::Generated(int field, int record) const
{
    const std::uint32_t h = Hash(std::uint32_t(field), std::uint32_t(record));
    switch (KindOf(field)) {
    // The second word is made from higher bits of the hash, so that it does not simply repeat the
    // first.
    case fkName: return Word(h, 2 + int(h % 2)) + QLatin1Char(' ') + Word(h >> 7, 3);
    // Written in the user's locale. RecordTotal reads the text back with the same locale, so the
    // two have to stay in step.
    case fkMoney: return QLocale().toString(double(h % 1000000) / 100.0, 'f', 2);
    case fkCity: return Cities[int(h % 8)];
    case fkDate:
        // Year, month and day use successive parts of the hash, hence the divisors 35 and 35 * 12
        // = 420. For h = 1000 they are 20, 4 and 2, giving 2010-05-03. Days stop at 28, so the
        // date exists in each month.
        return QStringLiteral("%1-%2-%3")
            .arg(1990 + int(h % 35))
            .arg(1 + int(h / 35 % 12), 2, 10, QLatin1Char('0'))
            .arg(1 + int(h / 420 % 28), 2, 10, QLatin1Char('0'));
    case fkCount: break;
    }
    // Reached by the count kind, which leaves the switch with a break; values run from 0 to 9999.
    return QString::number(h % 10000);
}

// A stored edit takes precedence over the generated text. Drawing, editing and the totals all read
// cells through here, so they agree on what a cell holds.
QString TDemoGridVo::FieldText(int field, int record) const
{
    const auto it = FEdited.find(Key(field, record));
    return it != FEdited.end() ? it->second : Generated(field, record);
}

// Leaves out the titles, the record numbers, the totals column and the footer. It is tested before
// a column or row is turned into a field or record, since those cells have neither.
bool TDemoGridVo::IsDataCell(int ACol, int ARow) const
{
    return ACol >= 1 && ACol < ColCount() && ARow >= 1 && ARow < RowCount();
}

// Adds up the amount fields, which lie five apart. It reads the current text, so an edited amount
// counts at once; text that is not a number in the user's locale counts as 0. The sum is worked
// out on each call and not kept.
double TDemoGridVo::RecordTotal(int record) const
{
    double total = 0;
    for (int field = fkMoney; field < FieldCount; field += 5)
        total += QLocale().toDouble(FieldText(field, record));
    return total;
}

QString TDemoGridVo::CellLabel(int ACol, int ARow)
{
    const bool contraCol = ACol >= ColCount();
    const bool footer = ARow >= RowCount();
    // The order of the tests matters: titles, footer, record numbers and totals are sorted out one
    // by one, so the last line is left with cells that have both a field and a record.
    if (ARow == 0)
        return ACol == 0 ? tr("Record") : contraCol ? tr("Total") : FieldName(FieldOfCol(ACol));
    if (footer)
        return ACol == 0 ? tr("Records") : ACol == 1 ? QLocale().toString(RecordCount) : QString();
    // Records count from 0 inside and from 1 on the screen. The number belongs to the record, so
    // it moves along when a row is dragged.
    if (ACol == 0)
        return QLocale().toString(RecordOfRow(ARow) + 1);
    if (contraCol)
        return QLocale().toString(RecordTotal(RecordOfRow(ARow)), 'f', 2);
    return FieldText(FieldOfCol(ACol), RecordOfRow(ARow));
}

Qt::Alignment TDemoGridVo::CellLabelAlignment(int ACol, int ARow)
{
    if (ARow == 0)
        return Qt::AlignCenter;
    // The tests on position come first and cut the expression short, so KindOf is not asked about
    // the record-number or totals column.
    const bool number = ACol == 0 || ACol >= ColCount() || ARow >= RowCount() || KindOf(FieldOfCol(ACol)) == fkMoney
                        || KindOf(FieldOfCol(ACol)) == fkCount;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// --- Editing ---------------------------------------------------------------------------------

QString TDemoGridVo::GetEditText(int ACol, int ARow)
{
    return IsDataCell(ACol, ARow) ? FieldText(FieldOfCol(ACol), RecordOfRow(ARow)) : QString();
}

// Notes the text without storing it; CommitPending does that once the editor is hidden. Text still
// waiting for another cell is committed first, as there is room for one pending edit.
void TDemoGridVo::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (!IsDataCell(ACol, ARow))
        return;
    const int field = FieldOfCol(ACol);
    const int record = RecordOfRow(ARow);
    if (FPending && (FPending->Field != field || FPending->Record != record))
        CommitPending();
    FPending = TPendingEdit{field, record, Value};
}

TInplaceEdit* TDemoGridVo::CreateInplaceEdit()
{
    auto* editor = new TInplaceEdit(this);
    // The grid watches the editor for its hide event, which is the point where a pending text is
    // stored.
    editor->installEventFilter(this);
    // Typing in a city offers the cities that begin with what was typed.
    if (auto* line = qobject_cast<QLineEdit*>(editor->EditCoreControl()->Widget()))
        connect(line, &QLineEdit::textEdited, this, [this](const QString& typed) {
            // Hangs on textEdited, which Qt sends for typing but not for text set by code. Putting
            // a chosen city into the editor therefore does not open the list again.
            if (IsDataCell(Col(), Row()) && KindOf(FieldOfCol(Col())) == fkCity)
                Guarded([&] { DropDownCities(typed); });
        });
    return editor;
}

bool TDemoGridVo::eventFilter(QObject* watched, QEvent* event)
{
    // However the editor goes (Enter, another cell, the focus elsewhere), its text is stored.
    if (watched == InplaceEditor() && event->type() == QEvent::Hide)
        Guarded([this] {
            // The list belongs to the editor's cell, so it is closed with it. The hide event
            // itself still goes on to the base.
            FPickList->Hide();
            CommitPending();
        });
    return TCustomGridVo::eventFilter(watched, event);
}

// Keeps FEdited down to the cells that differ from their generated text, so its size follows the
// number of changes and not the number of records.
void TDemoGridVo::CommitPending()
{
    if (!FPending)
        return;
    const TPendingEdit edit = *FPending;
    // Cleared before the handler below is called, so that a commit started from there finds
    // nothing left to store.
    FPending.reset();
    // Opening a cell and leaving it unchanged stores nothing and reports nothing.
    if (edit.Text == FieldText(edit.Field, edit.Record))
        return;
    // Typing the generated text back in removes the stored edit, and the cell's marker goes with
    // it. The handler is told in this case too.
    if (edit.Text == Generated(edit.Field, edit.Record))
        FEdited.erase(Key(edit.Field, edit.Record));
    else
        FEdited[Key(edit.Field, edit.Record)] = edit.Text;
    // Repaints the whole grid, since an amount also changes the total in its row.
    update();
    if (OnEditStored)
        OnEditStored(this, edit.Field, edit.Record, edit.Text);
}

// Hiding the editor normally stores its text, so the order counts: drop the typed text, put the
// stored text back in the editor, and then hide it. The commit on hiding then sees no difference.
// The last reset clears whatever the hiding may have left pending.
void TDemoGridVo::CancelEdit()
{
    FPending.reset();
    if (TInplaceEdit* editor = InplaceEditor())
        editor->Reset(); // the stored text again
    HideInplaceEditor(); // which hands that text back: nothing changes
    FPending.reset();
}

void TDemoGridVo::KeyDown(QKeyEvent* event)
{
    const bool cityCell = IsDataCell(Col(), Row()) && KindOf(FieldOfCol(Col())) == fkCity;
    // Escape is taken here while the editor is open, ahead of the base; in any other case it
    // passes through.
    if (event->key() == Qt::Key_Escape && EditorMode()) {
        CancelEdit();
        event->accept();
        return;
    }
    if (cityCell && event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        if (!EditorMode())
            ShowInplaceEditor();
        // An empty filter offers all cities, whatever the editor holds.
        DropDownCities(QString());
        event->accept();
        return;
    }
    TCustomGridVo::KeyDown(event);
}

void TDemoGridVo::DropDownCities(const QString& typed)
{
    TInplaceEdit* editor = InplaceEditor();
    if (!editor || !editor->Visible())
        return;
    // Matches the beginning of the name without regard to exact spelling of the rest: typing "d"
    // leaves Dunmore alone in the list.
    FPickList->ApplyFilter(typed, lsftBeginsWithVo, true);
    if (FPickList->VisibleCount() == 0) {
        FPickList->Hide();
        return;
    }
    // The city in the editor when it is offered, else the first one offered.
    const int current = Cities.indexOf(editor->Text());
    // Two kinds of index are in play: ItemIndex counts through all the cities, the visible index
    // through those the filter left. With "D" typed, Dunmore has item index 3 and visible index 0.
    // A city the filter hides has no visible index and cannot be selected here.
    if (FPickList->DataIndexToVisibleIndex(current) >= 0)
        FPickList->SetItemIndex(current);
    else if (FPickList->ItemIndex() < 0)
        FPickList->SetItemVisibleIndex(0);
    // As many rows as there are cities to offer.
    const int rows = FPickList->VisibleCount();
    // An open list is resized to the new number of matches and not shown a second time with each
    // key typed.
    if (FPickList->Controller()->IsShowing()) {
        FPickList->SetRowCount(rows);
        return;
    }
    FPickList->Controller()->SetMasterActionsControl(editor->EditCoreControl()->Widget());
    const QRect cell = CellRect(Col(), Row());
    // The list is placed by the cell's position on the screen. City columns start 90 pixels wide,
    // so the minimum of 120 applies until the user widens them.
    FPickList->Show(QRect(mapToGlobal(cell.topLeft()), cell.size()), std::max(cell.width(), 120), rows);
}

// --- Moving ----------------------------------------------------------------------------------

void TDemoGridVo::ColumnMoved(int FromIndex, int ToIndex)
{
    TCustomGridVo::ColumnMoved(FromIndex, ToIndex);
    // Grid columns count the record-number column, the map does not. A move that touches a column
    // outside the fields leaves the map as it is.
    const int from = FromIndex - 1;
    const int to = ToIndex - 1;
    if (from < 0 || to < 0 || from >= FieldCount || to >= FieldCount)
        return;
    // The target is the field's final position, so it is valid after the removal without
    // correction. Moving index 0 to 2 in 0 1 2 3 gives 1 2 3, then 1 2 0 3.
    const int field = FColumnMap[from];
    FColumnMap.erase(FColumnMap.begin() + from);
    FColumnMap.insert(FColumnMap.begin() + to, field);
}

void TDemoGridVo::RowMoved(int FromIndex, int ToIndex)
{
    TCustomGridVo::RowMoved(FromIndex, ToIndex);
    const int from = FromIndex - 1;
    const int to = ToIndex - 1;
    if (from < 0 || to < 0 || from >= RecordCount || to >= RecordCount)
        return;
    // The map has one entry per record, so it is made at the first move and a grid whose rows stay
    // put does without it.
    if (FRecordMap.empty()) {
        FRecordMap.resize(RecordCount);
        std::iota(FRecordMap.begin(), FRecordMap.end(), 0);
    }
    // Only the stretch between the two places shifts by one. In 0 1 2 3 4, moving index 1 to 3
    // gives 0 2 3 1 4, and moving index 3 to 1 gives 0 3 1 2 4.
    if (from < to)
        std::rotate(FRecordMap.begin() + from, FRecordMap.begin() + from + 1, FRecordMap.begin() + to + 1);
    else
        std::rotate(FRecordMap.begin() + to, FRecordMap.begin() + from, FRecordMap.begin() + from + 1);
}

// --- Drawing ---------------------------------------------------------------------------------

void TDemoGridVo::DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // The base paints first, otherwise it would cover the marker. The lookup goes by field and
    // record, so the marker stays with its value when columns or rows are moved.
    TCustomGridVo::DrawCellArea(p, ACol, ARow, ARect, AState);
    // Stored edits carry a small marker in their corner.
    if (IsDataCell(ACol, ARow) && FEdited.count(Key(FieldOfCol(ACol), RecordOfRow(ARow)))) {
        // The marker sits in the upper corner where the text line ends: right normally, left in a
        // right-to-left layout, with the triangle pointing inward either way.
        const QPoint corner = isRightToLeft() ? ARect.topLeft() : ARect.topRight();
        const int dx = isRightToLeft() ? 6 : -6;
        const QPoint tri[3] = {corner, corner + QPoint(dx, 0), corner + QPoint(0, 6)};
        p.setBrush(QColor(220, 60, 40));
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri, 3);
    }
}

// --- The page --------------------------------------------------------------------------------

namespace {

//! The side panel: the fields in a filtered list box, the stored edits in a sorted one.
QWidget* CreateSidePanel(TDemoGridVo* grid, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(new QLabel(TDemoGridVo::tr("Go to a field:"), panel));
    auto* filter = new QLineEdit(panel);
    filter->setPlaceholderText(TDemoGridVo::tr("Type part of its name"));
    filter->setClearButtonEnabled(true);
    layout->addWidget(filter);
    auto* fields = new TCustomListboxVo(panel);
    fields->setObjectName(QStringLiteral("FieldList"));
    // Fields are added in number order, so an item's index is its field number. goToField relies
    // on this, and the list must not be sorted.
    for (int field = 0; field < TDemoGridVo::FieldCount; ++field)
        fields->AddItem(TDemoGridVo::FieldName(field));
    layout->addWidget(fields, 3);
    QObject::connect(filter, &QLineEdit::textChanged, fields,
                     [fields](const QString& text) { fields->ApplyFilter(text, lsftContainsVo, true); });
    auto goToField = [grid, fields] {
        const int field = fields->ItemIndex();
        if (field < 0)
            return;
        // The column is looked up anew, since the user may have dragged the field elsewhere. The
        // current row is kept.
        grid->MoveCurrentCell(grid->ColOfField(field), grid->Row(), true, true);
        grid->setFocus();
    };
    fields->OnClick = [goToField](TCustomGridVo*) { goToField(); };
    QObject::connect(filter, &QLineEdit::returnPressed, fields, [fields, goToField] {
        // Enter in the filter box takes the first field still shown when none is selected, so
        // typing part of a name and pressing Enter is enough.
        if (fields->ItemIndex() < 0)
            fields->SetItemVisibleIndex(0);
        goToField();
    });

    layout->addWidget(new QLabel(TDemoGridVo::tr("Stored edits, sorted:"), panel));
    auto* edits = new TCustomListboxVo(panel);
    edits->setObjectName(QStringLiteral("EditList"));
    edits->SetSorted(true);
    layout->addWidget(edits, 2);
    // Each stored edit adds a line; editing the same cell twice leaves two lines in the list.
    grid->OnEditStored = [edits](TDemoGridVo*, int field, int record, const QString& text) {
        edits->AddItem(TDemoGridVo::tr("%1 = \"%2\" (record %3)")
                           .arg(TDemoGridVo::FieldName(field), text, QLocale().toString(record + 1)));
    };
    return panel;
}

} // namespace

QWidget* CreateGridDemo(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* grid = new TDemoGridVo(page);
    grid->setObjectName(QStringLiteral("DemoGrid"));

    auto* switches = new QHBoxLayout;
    auto* rtl = new QCheckBox(TDemoGridVo::tr("Right to left"), page);
    QObject::connect(rtl, &QCheckBox::toggled, grid,
                     [grid](bool on) { grid->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight); });
    auto* smooth = new QCheckBox(TDemoGridVo::tr("Scroll by pixel"), page);
    QObject::connect(smooth, &QCheckBox::toggled, grid, [grid](bool on) {
        grid->VertScrollBar()->SetSmoothStep(on);
        grid->HorzScrollBar()->SetSmoothStep(on);
    });
    auto* rowSelect = new QCheckBox(TDemoGridVo::tr("Whole rows"), page);
    QObject::connect(rowSelect, &QCheckBox::toggled, grid, [grid](bool on) {
        // Works on a copy of the grid's present options, so the range selection and tab settings
        // made in the constructor are kept.
        TGridOptionsVo options = grid->Options();
        if (on)
            options.Include(goRowSelectVo);
        else
            options.Exclude(goRowSelectVo);
        grid->SetOptions(options);
    });
    for (QCheckBox* box : {rtl, smooth, rowSelect})
        switches->addWidget(box);
    switches->addStretch();
    layout->addLayout(switches);

    auto* splitter = new QSplitter(page);
    splitter->addWidget(grid);
    splitter->addWidget(CreateSidePanel(grid, splitter));
    // Extra width goes to the grid when the window grows, while the side panel keeps its size.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({900, 220});
    layout->addWidget(splitter, 1);

    auto* status = new QLabel(page);
    status->setObjectName(QStringLiteral("GridStatus"));
    layout->addWidget(status);
    // Polling five times a second covers moves, selection and stored edits together, without a
    // handler for each.
    auto* timer = new QTimer(page);
    QObject::connect(timer, &QTimer::timeout, status, [grid, status] {
        // The edges of the selection are inclusive, hence the 1 added: columns 2 to 4 make 3. The
        // text gives columns first, then rows.
        const TGridRect s = grid->Selection();
        status->setText(TDemoGridVo::tr("Row %1, column %2 · selection %3 × %4 · stored edits: %5 · "
                                        "type, F2 or double-click to edit, Enter or another cell stores, Esc "
                                        "cancels · Alt+Down lists the cities · drag titles or record numbers "
                                        "to move them, their edges to size")
                            .arg(grid->Row())
                            .arg(grid->Col())
                            .arg(s.Right - s.Left + 1)
                            .arg(s.Bottom - s.Top + 1)
                            .arg(grid->EditedCount()));
    });
    timer->start(200);
    grid->setFocus();
    return page;
}

} // namespace vorlane::demo
