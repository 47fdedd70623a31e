/*
 * The field rows, their labels and their collection; see FieldRowsVo.h.
 */
#include "vertgrid/FieldRowsVo.h"

#include "common/VorlaneVCL.h"
#include "vertgrid/DBVertGridsVo.h"

#include <algorithm>

namespace vorlane {

// --- Row label ------------------------------------------------------------------------------------

TRowLabelVo::TRowLabelVo(TFieldRowVo* ARow) : TPersistent(ARow), FRow(ARow) { }

TAxisBarTitleVo* TRowLabelVo::Title() const
{
    return FRow->Title();
}

// Goes through the row because FRow is the bar the grid knows; the label has no link to the grid
// of its own.
void TRowLabelVo::Changed()
{
    FRow->BarChanged(true);
}

TAlignment TRowLabelVo::Alignment() const
{
    return Title()->Alignment();
}
void TRowLabelVo::SetAlignment(TAlignment Value)
{
    Title()->SetAlignment(Value);
}
void TRowLabelVo::ResetAlignment()
{
    Title()->ResetAlignment();
}
bool TRowLabelVo::IsAlignmentStored() const
{
    return Title()->IsAlignmentStored();
}

QString TRowLabelVo::Caption() const
{
    return Title()->Caption();
}

// The title is updated first, so whatever BarChanged() sets off already reads the new caption.
// There is no equality test here, so writing the same caption again still reports a change.
void TRowLabelVo::SetCaption(const QString& Value)
{
    Title()->SetCaption(Value);
    Changed();
}

void TRowLabelVo::ResetCaption()
{
    Title()->ResetCaption();
    Changed();
}

bool TRowLabelVo::IsCaptionStored() const
{
    return Title()->IsCaptionStored();
}

// Without an assigned title colour, the title's own Color() is not consulted: the label takes the
// label column's actual colour, or clBtnFace while the row belongs to no vertical grid.
TColor TRowLabelVo::Color() const
{
    if (FRow->IsAssigned(cvTitleColor))
        return Title()->Color();
    TCustomDBVertGridVo* grid = FRow->VertGrid();
    return grid ? grid->LabelColParams()->ActualColor() : clBtnFace;
}

void TRowLabelVo::SetColor(TColor Value)
{
    Title()->SetColor(Value);
}
void TRowLabelVo::ResetColor()
{
    Title()->ResetColor();
}

// An assigned colour that equals the label column's actual colour also counts as not stored, so
// only a real difference is streamed. Without a vertical grid there is nothing to compare with,
// and an assigned colour is always stored.
bool TRowLabelVo::IsColorStored() const
{
    if (!FRow->IsAssigned(cvTitleColor))
        return false;
    TCustomDBVertGridVo* grid = FRow->VertGrid();
    return !grid || Title()->Color() != grid->LabelColParams()->ActualColor();
}

bool TRowLabelVo::EndEllipsis() const
{
    return Title()->EndEllipsis();
}
void TRowLabelVo::SetEndEllipsis(bool Value)
{
    Title()->SetEndEllipsis(Value);
}
void TRowLabelVo::ResetEndEllipsis()
{
    Title()->ResetEndEllipsis();
}
bool TRowLabelVo::IsEndEllipsisStored() const
{
    return Title()->IsEndEllipsisStored();
}

bool TRowLabelVo::FitHeightToData() const
{
    if (FFitHeightToDataStored)
        return FFitHeightToData;
    TCustomDBVertGridVo* grid = FRow->VertGrid();
    return grid && grid->RowsDefValues()->RowLabel()->FitHeightToData();
}

// Both the flag and the value must match for an early return. If the label inherits true from the
// grid, FFitHeightToData may still hold its initial false; SetFitHeightToData(false) must then go
// through, or the label would keep following the default.
void TRowLabelVo::SetFitHeightToData(bool Value)
{
    if (FFitHeightToDataStored && FFitHeightToData == Value)
        return;
    FFitHeightToData = Value;
    FFitHeightToDataStored = true;
    Changed();
}

// Only the flag is cleared. The old value stays in FFitHeightToData, but the getter does not read
// it until the flag is set again.
void TRowLabelVo::ResetFitHeightToData()
{
    if (!FFitHeightToDataStored)
        return;
    FFitHeightToDataStored = false;
    Changed();
}

QFont TRowLabelVo::Font() const
{
    return Title()->Font();
}

void TRowLabelVo::SetFont(const QFont& Value)
{
    Title()->SetFont(Value);
    Changed();
}

void TRowLabelVo::ResetFont()
{
    Title()->ResetFont();
    Changed();
}

bool TRowLabelVo::IsFontStored() const
{
    return Title()->IsFontStored();
}
QString TRowLabelVo::Hint() const
{
    return Title()->Hint();
}
void TRowLabelVo::SetHint(const QString& Value)
{
    Title()->SetHint(Value);
}
int TRowLabelVo::ImageIndex() const
{
    return Title()->ImageIndex();
}
void TRowLabelVo::SetImageIndex(int Value)
{
    Title()->SetImageIndex(Value);
}
bool TRowLabelVo::ToolTips() const
{
    return Title()->ToolTips();
}
void TRowLabelVo::SetToolTips(bool Value)
{
    Title()->SetToolTips(Value);
}
void TRowLabelVo::ResetToolTips()
{
    Title()->ResetToolTips();
}
bool TRowLabelVo::IsToolTipsStored() const
{
    return Title()->IsToolTipsStored();
}

// The height rule is copied field by field, not through SetFitHeightToData(), which would mark the
// value as stored even when the source merely inherits it. A null source or one of another class
// goes to the base class.
void TRowLabelVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TRowLabelVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    Title()->Assign(src->Title());
    FFitHeightToData = src->FFitHeightToData;
    FFitHeightToDataStored = src->FFitHeightToDataStored;
    Changed();
}

// --- Field row ------------------------------------------------------------------------------------

TFieldRowVo::TFieldRowVo(TCollection* Collection) : TAxisBarVo(Collection), FRowLabel(new TRowLabelVo(this))
{
    DBVertGridEnumNamesRegistered();
}

TFieldRowVo::~TFieldRowVo() = default;

// Null when the row has no grid or sits in another kind of axis grid, so callers test the result
// before use.
TCustomDBVertGridVo* TFieldRowVo::VertGrid() const
{
    return qobject_cast<TCustomDBVertGridVo*>(Grid());
}

TDBVertGridRowsVo* TFieldRowVo::Rows() const
{
    return qobject_cast<TDBVertGridRowsVo*>(Collection());
}

// Shared by the setters whose fields have no stored flag. An unchanged value returns before
// BarChanged(), which spares the grid a needless layout.
template <typename T>
void TFieldRowVo::SetLayoutValue(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    BarChanged(true);
}

// The tree is told after the new name is in place and receives just the row, not the old name.
// Without a grid the name is simply kept.
void TFieldRowVo::SetCategoryName(const QString& Value)
{
    if (FCategoryName == Value)
        return;
    FCategoryName = Value;
    if (TCustomDBVertGridVo* grid = VertGrid())
        grid->RowCategories()->CategoriesTree()->CategoryNameChanged(this);
}

// Clamping comes before the comparison: -5 on a row whose height is 0 becomes 0 and changes
// nothing.
void TFieldRowVo::SetRowHeight(int Value)
{
    SetLayoutValue(FRowHeight, std::max(0, Value));
}
void TFieldRowVo::SetRowLines(int Value)
{
    SetLayoutValue(FRowLines, std::max(0, Value));
}
void TFieldRowVo::SetFitRowHeightToTextLines(bool Value)
{
    SetLayoutValue(FFitRowHeightToTextLines, Value);
}

bool TFieldRowVo::FitRowHeightToData() const
{
    if (FFitRowHeightToDataStored)
        return FFitRowHeightToData;
    TCustomDBVertGridVo* grid = VertGrid();
    return grid && grid->RowsDefValues()->FitRowHeightToData();
}

// Setting the value the row already inherits still counts as a change: it pins the value, so a
// later change of the grid's default no longer reaches this row.
void TFieldRowVo::SetFitRowHeightToData(bool Value)
{
    if (FFitRowHeightToDataStored && FFitRowHeightToData == Value)
        return;
    FFitRowHeightToData = Value;
    FFitRowHeightToDataStored = true;
    BarChanged(true);
}

void TFieldRowVo::ResetFitRowHeightToData()
{
    if (!FFitRowHeightToDataStored)
        return;
    FFitRowHeightToDataStored = false;
    BarChanged(true);
}

// FSrcItemIndex is left out on purpose of order: the target keeps its own place in the natural
// order, whatever row it is copied from.
void TFieldRowVo::Assign(const TPersistent* Source)
{
    TAxisBarVo::Assign(Source);
    auto* src = qobject_cast<const TFieldRowVo*>(Source);
    if (!src)
        return;
    FRowHeight = src->FRowHeight;
    FRowLines = src->FRowLines;
    FFitRowHeightToData = src->FFitRowHeightToData;
    FFitRowHeightToDataStored = src->FFitRowHeightToDataStored;
    FFitRowHeightToTextLines = src->FFitRowHeightToTextLines;
    // Just the label's two own fields are copied here, value and flag together, so an inherited
    // rule stays inherited. Its other properties live in the bar's title.
    FRowLabel->FFitHeightToData = src->FRowLabel->FFitHeightToData;
    FRowLabel->FFitHeightToDataStored = src->FRowLabel->FFitHeightToDataStored;
    OnAdvDrawDataCell = src->OnAdvDrawDataCell;
    OnCheckDrawRequiredState = src->OnCheckDrawRequiredState;
    OnDataHintShow = src->OnDataHintShow;
    // This one goes through its setter so that the categories tree hears of a new name; the plain
    // fields above are covered by the single BarChanged() below.
    SetCategoryName(src->FCategoryName);
    BarChanged(true);
}

// --- Rows -----------------------------------------------------------------------------------------

TDBVertGridRowsVo::TDBVertGridRowsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner)
    : TGridAxisBarsVo(AGrid, ItemClass, Owner)
{
}

TCustomDBVertGridVo* TDBVertGridRowsVo::VertGrid() const
{
    return qobject_cast<TCustomDBVertGridVo*>(Grid());
}

void TDBVertGridRowsVo::AddAllRows(bool DeleteExisting)
{
    AddAllBars(DeleteExisting);
}

TDBVertGridRowsSortOrderVo TDBVertGridRowsVo::SortOrder() const
{
    TCustomDBVertGridVo* grid = VertGrid();
    return grid ? grid->RowsSortOrder() : vgsoByFieldRowIndexVo;
}

void TDBVertGridRowsVo::CheckAxisBarsToFieldsNoOrders()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->BindField();
}

// Both rules are read through their getters, so a default inherited from the grid counts as much
// as a row's own setting. Hidden rows are ignored, and an empty collection answers false.
bool TDBVertGridRowsVo::HaveDynamicRowHeight() const
{
    for (int i = 0; i < Count(); ++i) {
        TFieldRowVo* row = Items(i);
        if (row->Visible() && (row->FitRowHeightToData() || row->RowLabel()->FitHeightToData()))
            return true;
    }
    return false;
}

bool TDBVertGridRowsVo::SortRows(TDBVertGridRowsSortOrderVo Order)
{
    // Rows that joined since the last layout come last in the natural order.
    int next = 0;
    // Finds the first free index, 0 if no row has one yet. With indexes 2, -1, 0, -1 next becomes
    // 3, and the loop below gives the two new rows 3 and 4.
    for (int i = 0; i < Count(); ++i)
        next = std::max(next, Items(i)->SrcItemIndex() + 1);
    // Sorting works on a separate list of pointers, since SetIndex() further down rearranges the
    // collection itself.
    std::vector<TFieldRowVo*> rows;
    rows.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i) {
        TFieldRowVo* row = Items(i);
        if (row->SrcItemIndex() < 0)
            row->SetSrcItemIndex(next++);
        rows.push_back(row);
    }
    if (Order == vgsoByFieldRowIndexVo) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](TFieldRowVo* A, TFieldRowVo* B) { return A->SrcItemIndex() < B->SrcItemIndex(); });
    } else {
        // Descending order flips the comparison instead of reversing the sorted list, so equal
        // captions keep their present order in both directions. Both comparisons are strict, as
        // std::stable_sort requires.
        const bool descending = Order == vgsoByFieldRowCaptionDescVo;
        std::stable_sort(rows.begin(), rows.end(), [descending](TFieldRowVo* A, TFieldRowVo* B) {
            const int c = AnsiCompareTextVo(A->RowLabel()->Caption(), B->RowLabel()->Caption());
            return descending ? c > 0 : c < 0;
        });
    }
    bool moved = false;
    // Places are filled from the front and Index() is read afresh each time, because an earlier
    // move shifts other rows. Going from A B C to C A B takes one SetIndex(0) on C; A and B then
    // already stand right.
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[std::size_t(i)]->Index() != i) {
            rows[std::size_t(i)]->SetIndex(i);
            moved = true;
        }
    return moved;
}

// Overwrites every natural index, so calling it while the rows stand sorted by caption would lose
// the order that sorting by index is meant to bring back.
void TDBVertGridRowsVo::RenumberSrcItemIndexes()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSrcItemIndex(i);
}

} // namespace vorlane
