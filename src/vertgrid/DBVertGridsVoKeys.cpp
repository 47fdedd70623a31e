/*
 * TCustomDBVertGridVo: the keyboard. Keys the editor does not take come here (the editor
 * hands over Tab, Enter, the page and row keys, Ctrl+Delete, Insert and the search short cut);
 * what this table does not handle goes on to the axis grid and the core. Tab and Enter walk
 * the rows and, at the ends, the records: past the last record the grid stays where it is, so
 * a Tab never loops.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "platform/db/DataSet.h"

#include <QKeyEvent>

namespace vorlane {

namespace {

bool IsEnter(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// Only the first chord of the sequence is compared, and the keypad flag is dropped so that a key
// there matches as well.
bool Matches(const QKeySequence& Sequence, const QKeyEvent& Event)
{
    // An empty sequence has no first chord to read.
    if (Sequence.isEmpty())
        return false;
    const Qt::KeyboardModifiers mods = Event.modifiers() & ~Qt::KeypadModifier;
    return Sequence[0] == QKeyCombination(mods, Qt::Key(Event.key()));
}

} // namespace

// Answers whether the grid takes a key away from the open editor. Tab is claimed when it walks the
// rows or leaves the grid, but not together with Alt.
bool TCustomDBVertGridVo::IsEditorKeyForGrid(const QKeyEvent& Key, IInplaceEditCoreVo& Core)
{
    const int key = Key.key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !Key.modifiers().testFlag(Qt::AltModifier)
        && (FOptionsVo.Contains(dgvhTabToNextRowVo) || FOptionsVo.Contains(dgvhRowsIsTabControlsVo)))
        return true;
    if (FSearchPanel->Enabled() && Matches(FSearchPanel->ShortCut(), Key))
        return true;
    return TCustomDBAxisGridVo::IsEditorKeyForGrid(Key, Core);
}

// The order of the tests decides who gets a key. Category rows come before the record keys, so a
// plain Left folds the category there, and the edit actions come before the plain Insert, so
// Ctrl+Insert copies and Shift+Insert pastes.
void TCustomDBVertGridVo::KeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    const bool tabControls = FOptionsVo.Contains(dgvhRowsIsTabControlsVo);
    int key = event->key();
    // Only the local key is mirrored for right-to-left; the base class still receives the event as
    // it came.
    if (isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;

    if (FSearchPanel->Enabled() && Matches(FSearchPanel->ShortCut(), *event)) {
        FSearchPanel->SetActive(true);
        event->accept();
        return;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !alt) {
        // Qt reports Shift+Tab as Backtab; a Tab with Shift is treated the same. If TabKey
        // declines, the key goes on through the tests below.
        if (TabKey(key == Qt::Key_Backtab || shift)) {
            event->accept();
            return;
        }
    }
    if (CategoryKey(key, mods)) {
        event->accept();
        return;
    }
    if (EditActionKey(event))
        return;
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (shift && vertical
        && (FAllowedSelections.Contains(vgstRowsVo) || FAllowedSelections.Contains(vgstRectangleVo))) {
        ExtendSelectionByKey(key, mods);
        event->accept();
        return;
    }
    // The key is consumed even when no record can be inserted, so nothing further down reacts to
    // it.
    if (key == Qt::Key_Insert && !ctrl && !shift && !alt) {
        if (!tabControls && CanInsertRecord())
            DataSet()->Insert();
        event->accept();
        return;
    }
    // With the rows as tab controls the key is swallowed and the record stays. In right-to-left
    // the mirrored key counts, so Ctrl+Right goes to the first record.
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (!tabControls && DataSetActive())
            key == Qt::Key_Left ? DataSet()->First() : DataSet()->Last();
        event->accept();
        return;
    }
    // These keys stop here in this mode, so the base class does not move the cell or the record by
    // them.
    if (tabControls && (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Right)) {
        event->accept();
        return;
    }
    // The selection is dropped only if the base class really moved to another row; a key that
    // changes nothing leaves it alone.
    const int before = Row();
    TCustomDBAxisGridVo::KeyDown(event);
    if (Row() != before && FOptionsVo.Contains(dgvhClearSelectionVo))
        FSelection->Clear();
    CheckCurrentRowChanged();
}

// Enter goes to the next field row and Shift+Enter to the previous one. At either end the key is
// still consumed but nothing moves: unlike TabKey, this does not change the record.
bool TCustomDBVertGridVo::KeyPress(QKeyEvent* event)
{
    if (IsEnter(event->key()) && FOptionsVo.Contains(dgvhEnterToNextRowVo)) {
        const int next = NextFieldGridRow(Row(), event->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1);
        if (next >= 0)
            SelectGridRow(next);
        return true;
    }
    return TCustomDBAxisGridVo::KeyPress(event);
}

// Returns whether the key was used. Without the option to walk the rows it leaves the grid or
// steps a record, or returns false; with it, the next field row comes first and the record changes
// only when no row is left in that direction.
bool TCustomDBVertGridVo::TabKey(bool Backward)
{
    TDataSet* ds = DataSetActive() ? DataSet() : nullptr;
    if (!FOptionsVo.Contains(dgvhTabToNextRowVo)) {
        if (FOptionsVo.Contains(dgvhRowsIsTabControlsVo))
            return LeaveGridByTab(Backward);
        if (!FVHOptions.Contains(dgvhTabs) || !ds)
            return false;
        // One data column: across it is on to the next or the previous record.
        Backward ? ds->Prior() : ds->Next();
        return true;
    }
    const int next = NextFieldGridRow(Row(), Backward ? -1 : 1);
    if (next >= 0) {
        SelectGridRow(next);
        return true;
    }
    if (FOptionsVo.Contains(dgvhRowsIsTabControlsVo))
        return LeaveGridByTab(Backward);
    // With no open dataset there is no record to go to, yet the key stays consumed.
    if (!ds)
        return true;
    if (Backward) {
        ds->Prior();
        // Bof after Prior means that no earlier record was there, so the current row stays;
        // otherwise the walk goes on from the last row of the record before.
        if (!ds->Bof())
            SelectGridRow(LastCardRow());
    } else {
        // Past the last record there is nowhere to go: the grid stays on its last row.
        ds->Next();
        if (!ds->Eof())
            SelectGridRow(FirstCardRow());
    }
    return true;
}

bool TCustomDBVertGridVo::LeaveGridByTab(bool Backward)
{
    // The pending edit is handed over before the focus leaves the grid.
    UpdateData();
    QWidget::focusNextPrevChild(!Backward);
    return true;
}

// Handles keys for a category row and returns false on a field row. Key arrives already mirrored,
// so Left means collapse in both reading directions.
bool TCustomDBVertGridVo::CategoryKey(int Key, Qt::KeyboardModifiers Mods)
{
    TDBVertGridCategoryTreeNodeVo* node = CategoryNodeAt(Row());
    if (!node)
        return false;
    TDBVertGridCategoryTreeListVo* tree = FRowCategories->CategoriesTree();
    const bool ctrl = Mods.testFlag(Qt::ControlModifier);
    const bool keypad = Mods.testFlag(Qt::KeypadModifier);
    switch (Key) {
    case Qt::Key_Left:
        // With Ctrl the arrows are left to KeyDown, which goes to the first or last record.
        if (ctrl)
            return false;
        node->Collapse();
        return true;
    case Qt::Key_Right:
        if (ctrl)
            return false;
        node->Expand();
        return true;
    case Qt::Key_Asterisk:
        // The keypad flag tells this key from the same character on the main keys, which is left
        // alone; plus and minus follow the same rule.
        if (!keypad)
            return false;
        // With Ctrl the state of this one node decides for the whole tree: if it is open,
        // everything is closed.
        if (ctrl)
            node->Expanded() ? tree->CollapseAll() : tree->ExpandAll();
        else
            ToggleCategoryNode(node);
        return true;
    case Qt::Key_Plus:
        if (!keypad)
            return false;
        ctrl ? tree->ExpandAll() : node->Expand();
        return true;
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        ctrl ? tree->CollapseAll() : node->Collapse();
        return true;
    default: return false;
    }
}

bool TCustomDBVertGridVo::EditActionKey(QKeyEvent* event)
{
    // The keypad flag is masked out and the rest compared exactly, so Ctrl+Shift+C is not taken
    // for a copy.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    auto run = [&](TDBVertGridEditActionVo Action, bool Allowed, auto&& Do) {
        // A recognised short cut is consumed even when its action is switched off or not possible
        // now, so it does not reach the base class with another meaning.
        if (FEditActions.Contains(Action) && Allowed)
            Do();
        event->accept();
        return true;
    };
    if ((mods == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_Insert)))
        return run(vgeaCopyVo, CanCopySelection(), [this] { CopySelection(); });
    if ((mods == Qt::ControlModifier && key == Qt::Key_V) || (mods == Qt::ShiftModifier && key == Qt::Key_Insert))
        return run(vgeaPasteVo, CanPaste(), [this] { PasteToCurrentCell(); });
    if ((mods == Qt::ControlModifier && key == Qt::Key_X) || (mods == Qt::ShiftModifier && key == Qt::Key_Delete))
        return run(vgeaCutVo, CanCut(), [this] { CutCurrentCell(); });
    if (mods == Qt::ControlModifier && key == Qt::Key_A)
        return run(vgeaSelectAllVo, CanSelectAll(), [this] { SelectAllCells(); });
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        const bool allowed = !FOptionsVo.Contains(dgvhRowsIsTabControlsVo);
        return run(vgeaDeleteVo, allowed, [this] { DeleteCurrentRecord(); });
    }
    return false;
}

// Extends from a fixed anchor: from row 3, Shift+Down selects 3 to 4, and once more 3 to 5. The
// anchor is settled before the move, because Row() gives the new row afterwards.
void TCustomDBVertGridVo::ExtendSelectionByKey(int Key, Qt::KeyboardModifiers Mods)
{
    const int anchor = FSelection->SelectionType() == vgstRectangleVo ? FSelection->AnchorRowIndex()
                       : FRowSelectAnchor >= 0 && FSelection->SelectionType() == vgstRowsVo ? FRowSelectAnchor
                                                                                            : Row();
    // The move itself is the core's, without the shift that would make it a range of cells.
    QKeyEvent plain(QEvent::KeyPress, Key, Mods & ~Qt::ShiftModifier);
    TCustomDBAxisGridVo::KeyDown(&plain);
    // A selection of rows goes on as one; otherwise a rectangle is preferred where it is allowed.
    const bool rows = FSelection->SelectionType() == vgstRowsVo || !FAllowedSelections.Contains(vgstRectangleVo);
    if (rows) {
        FRowSelectAnchor = anchor;
        // The old range is dropped first, so that moving back towards the anchor shrinks the
        // selection.
        FSelection->Clear();
        FSelection->SelectGridRowRange(anchor, Row());
    } else {
        FSelection->SetRectangle(anchor, Row());
    }
    CheckCurrentRowChanged();
}

} // namespace vorlane
