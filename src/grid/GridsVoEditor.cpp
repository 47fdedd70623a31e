/*
 * TCustomGridVo and its in-place editor: when the editor may show, loading the current cell's
 * text, placing it on the cell, storing text back, key routing decisions and focus handling.
 * Invariant: FInplaceCol/FInplaceRow name the cell whose text the editor holds, or are -1; the
 * editor's text is stored back before they change.
 */
#include "grid/GridsVo.h"
#include "platform/core/ScopeExit.h"

#include <QApplication>
#include <QKeyEvent>

namespace vorlane {

// Base answer for an editor without a mask; UpdateInplaceEditor asks for it each time it loads a
// cell.
QString TCustomGridVo::GetEditMask(int, int)
{
    return QString();
}

QString TCustomGridVo::GetEditText(int, int)
{
    return QString();
}

// The base grid keeps no cell text, so whatever HideEditorWindow hands over here is dropped.
void TCustomGridVo::SetEditText(int, int, const QString&) { }

TInplaceEdit* TCustomGridVo::CreateInplaceEdit()
{
    return new TInplaceEdit(this);
}

// Needs goEditingVo without goRowSelectVo, editor mode on, and either goAlwaysShowEditorVo or
// focus. FEditorMode can thus stay true while the editor may not show, for example with focus
// elsewhere.
bool TCustomGridVo::CanShowInplaceEditor()
{
    if (!FOptions.Contains(goEditingVo) || FOptions.Contains(goRowSelectVo) || !FEditorMode || FInDestructor)
        return false;
    return FOptions.Contains(goAlwaysShowEditorVo) || Focused();
}

// Returns true when the grid should take the key and false when the editor keeps it. Home, End,
// Left and Right go to the grid only under goAlwaysShowEditorVo, and then with Ctrl or when the
// caret is at that end of the text with nothing selected: in "abc", Right leaves the cell at caret
// 3 but not at 2.
bool TCustomGridVo::IsEditorKeyForGrid(const QKeyEvent& Key, IInplaceEditCoreVo& Core)
{
    const Qt::KeyboardModifiers mods = Key.modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool noMods = (mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool always = FOptions.Contains(goAlwaysShowEditorVo);
    const bool noSelection = Core.SelLength() == 0;
    switch (Key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return !mods.testFlag(Qt::AltModifier) && FOptions.Contains(goTabsVo);
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    case Qt::Key_Up: return !Core.IsMultiLine() || Core.CaretOnFirstLine();
    case Qt::Key_Down: return !Core.IsMultiLine() || Core.CaretOnLastLine();
    case Qt::Key_Insert: return noMods;
    case Qt::Key_Delete: return ctrl;
    case Qt::Key_Home:
    case Qt::Key_Left: return always && (ctrl || (Core.CaretPos() == 0 && noSelection));
    case Qt::Key_End:
    case Qt::Key_Right: return always && (ctrl || (Core.CaretPos() == int(Core.Text().size()) && noSelection));
    default: return false;
    }
}

void TCustomGridVo::SetEditorMode(bool value)
{
    if (value)
        ShowInplaceEditor();
    else
        HideInplaceEditor();
}

void TCustomGridVo::ShowInplaceEditor()
{
    FEditorMode = true;
    UpdateInplaceEditor();
}

void TCustomGridVo::HideInplaceEditor()
{
    if (!FEditorMode)
        return;
    // Cleared before the text is stored, so CanShowInplaceEditor already answers false to anything
    // SetEditText sets off.
    FEditorMode = false;
    // Must be read before the hide, because Qt takes the focus away from a widget that is hidden.
    const bool hadFocus = FInplaceEdit && FInplaceEdit->Focused();
    HideEditorWindow();
    if (hadFocus && CanFocus()) {
        // The flag keeps focusInEvent from updating the editor while focus returns to the grid.
        FInternalFocusResetting = true;
        setFocus(Qt::OtherFocusReason);
        FInternalFocusResetting = false;
    }
}

void TCustomGridVo::HideEditorWindow()
{
    if (!FInplaceEdit)
        return;
    const int col = FInplaceCol;
    const int row = FInplaceRow;
    // The editor is released and hidden even when storing the text fails.
    auto release = [this] {
        FInplaceCol = -1;
        FInplaceRow = -1;
        FInplaceEdit->Hide();
    };
    // Runs on every way out, exceptions included, and after SetEditText, so FInplaceCol and
    // FInplaceRow still name the cell while its text is stored.
    const auto Finish = MakeScopeExit([&] { release(); });
    if (col != -1 && row != -1)
        SetEditText(col, row, FInplaceEdit->Text());
}

void TCustomGridVo::UpdateInplaceEditor()
{
    if (!CanShowInplaceEditor()) {
        HideEditorWindow();
        return;
    }
    bool reload = false;
    if (!FInplaceEdit) {
        FInplaceEdit = CreateInplaceEdit();
        FInplaceEdit->setParent(this);
        FInplaceEdit->SetAutoSelect(false);
        reload = true;
    }
    // With the cell unchanged only the Move below runs, so scrolling or resizing keeps text the
    // user has typed but not yet stored.
    if (reload || FCurCell.X != FInplaceCol || FCurCell.Y != FInplaceRow) {
        // Stores the old cell's text; it has to come before FInplaceCol and FInplaceRow take the
        // new cell.
        HideEditorWindow();
        FInplaceCol = FCurCell.X;
        FInplaceRow = FCurCell.Y;
        const int limit = GetEditLimit();
        // A limit of -1 bars modification, a positive limit caps the length, and any other value
        // passes 0 as the maximum length.
        FCanEditModify = limit != -1;
        FInplaceEdit->FLoading = true;
        FInplaceEdit->SetEditMask(GetEditMask(FInplaceCol, FInplaceRow));
        FInplaceEdit->SetText(GetEditText(FInplaceCol, FInplaceRow));
        FInplaceEdit->SetMaxLength(limit > 0 ? limit : 0);
        FInplaceEdit->SetReadOnly(!CanEditModify());
        FInplaceEdit->SetModified(false);
        FInplaceEdit->FLoading = false;
        FInplaceEdit->SelectAll();
    }
    // Asked again because storing the old text and loading the new one ran in between.
    if (CanShowInplaceEditor())
        FInplaceEdit->Move(EditorRect());
}

QRect TCustomGridVo::EditorRect()
{
    const int col = FCurCell.X;
    const int row = FCurCell.Y;
    // CellRect is in widget coordinates; mirroring it once more gives logical ones, where the
    // vertical line is on the right in both layout directions.
    QRect r = MirrorRect(CellRect(col, row)); // logical
    if (r.isEmpty())
        return QRect();
    // A column cut off on the right has its line outside the visible part, so no width is taken
    // off for it.
    const bool rightFullyVisible = FHorzAxis->CelStop(col, true) == FHorzAxis->CelStop(col, false);
    if (CellHasVertLine(col, row) && rightFullyVisible)
        r.setRight(r.right() - FGridLineWidth);
    if (CellHasHorzLine(col, row))
        r.setBottom(r.bottom() - FGridLineWidth);
    return r.isEmpty() ? QRect() : MirrorRect(r);
}

void TCustomGridVo::FocusExited()
{
    if (!FOptions.Contains(goAlwaysShowEditorVo))
        HideInplaceEditor();
    update();
}

void TCustomGridVo::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    Guarded([this] {
        update();
        if (!FInternalFocusResetting && FEditorMode && CanShowInplaceEditor())
            UpdateInplaceEditor();
    });
}

void TCustomGridVo::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    Guarded([this] {
        // Null when no widget of the application has focus; that counts as leaving the grid.
        QWidget* now = QApplication::focusWidget();
        if (now && (now == this || isAncestorOf(now)))
            return; // focus went into the editor
        FocusExited();
    });
}

} // namespace vorlane
