/*
 * The vertical grid's search panel and its strip; see DBVertGridSearchPanelVo.h.
 */
#include "vertgrid/DBVertGridSearchPanelVo.h"

#include "settings/VorlaneLangConsts.h"
#include "vertgrid/DBVertGridsVo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace vorlane {

// --- Text hits ------------------------------------------------------------------------------------

bool IsSearchWordDelimiterVo(QChar C)
{
    // Only characters in this list end a word. The underscore and the digits are not in it, so
    // "row" is no whole word in "row_id" or "row2", but it is one in "row-id".
    static const QString delimiters = QStringLiteral(" \t.;,:(){}\"'/\\<>!?[]-+*=");
    return delimiters.contains(C);
}

int WholeWordPosVo(const QString& Sub, const QString& S, int From, bool IgnoreCase, bool WholeWord)
{
    // QString::indexOf finds an empty string at any position, so an empty Sub is turned away
    // before the loop.
    if (Sub.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // A negative From would make indexOf count from the end of S, hence the max. The search
    // resumes one character after a rejected hit, not behind it, so overlapping hits are tried
    // too: for "a-a" in "xa-a-a" the hit at 1 fails because of the "x" before it, and the hit at 3
    // is returned.
    for (int pos = S.indexOf(Sub, std::max(0, From), cs); pos >= 0; pos = S.indexOf(Sub, pos + 1, cs)) {
        if (!WholeWord)
            return pos;
        const int end = pos + int(Sub.size());
        // The tests for the ends of S come first in both conditions, which keeps S.at() within the
        // string.
        const bool before = pos == 0 || IsSearchWordDelimiterVo(S.at(pos - 1));
        const bool after = end >= int(S.size()) || IsSearchWordDelimiterVo(S.at(end));
        if (before && after)
            return pos;
    }
    return -1;
}

bool SearchTextHitsVo(const QString& CellText, const QString& SearchText, const TSearchTextMatchOptionsVo& Options)
{
    // This test must precede the one for an empty cell, because an empty search text also hits an
    // empty cell.
    if (SearchText.isEmpty())
        return true;
    if (CellText.isEmpty())
        return false;
    const int pos = WholeWordPosVo(SearchText, CellText, 0, !Options.CaseSensitive, Options.WholeWords);
    // With both options set, pos is the first whole-word hit. "cat" in "category cat" gives 9 and
    // fails BeginsWith, while "cat category" gives 0 and passes.
    return Options.BeginsWith ? pos == 0 : pos >= 0;
}

// --- Settings and search --------------------------------------------------------------------------

TDBVertGridSearchPanelVo::TDBVertGridSearchPanelVo(TCustomDBVertGridVo* AGrid) : TComponent(AGrid), FGrid(AGrid)
{
    setObjectName(QStringLiteral("SearchPanel"));
    SetSubComponent(true);
    // The strip's constructor already reads FilterEnabled and OptionsPopupMenuItems from this
    // panel. That works because the member defaults are set before this body runs. The grid is the
    // strip's Qt parent and so deletes it.
    FControl = new TDBVertGridSearchPanelControlVo(this, AGrid);
    FControl->hide();
}

TDBVertGridSearchPanelVo::~TDBVertGridSearchPanelVo() = default;

// Common last step of the setters. The geometry comes first, because RefreshButtons lays out the
// editor and buttons within the strip's current size.
void TDBVertGridSearchPanelVo::Changed()
{
    UpdateControlGeometry();
    if (FControl)
        FControl->RefreshButtons();
    FGrid->update();
}

void TDBVertGridSearchPanelVo::SetCaseSensitive(bool Value)
{
    FCaseSensitive = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetCellBeginsWithMode(bool Value)
{
    FCellBeginsWithMode = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    // Search mode cannot outlive Enabled, so enabling the panel again does not bring it back.
    if (!FEnabled)
        FActive = false;
    Changed();
}

void TDBVertGridSearchPanelVo::SetFilterEnabled(bool Value)
{
    FFilterEnabled = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetOptionsPopupMenuItems(TDBVertGridSearchPanelMenuItemsVo Value)
{
    FOptionsPopupMenuItems = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetPersistentShowing(bool Value)
{
    FPersistentShowing = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetSearchScopes(TDBVertGridSearchScopesVo Value)
{
    if (FSearchScopes == Value)
        return;
    FSearchScopes = Value;
    // Which rows pass depends on the scopes, so a filter in force is applied again. It uses the
    // stored filter text, which may differ from the text now in the editor.
    if (!FFilterText.isEmpty())
        ApplySearchFilter(FFilterText);
    Changed();
}

void TDBVertGridSearchPanelVo::SetWholeWords(bool Value)
{
    FWholeWords = Value;
    Changed();
}

void TDBVertGridSearchPanelVo::SetActive(bool Value)
{
    // Only switching on needs an enabled panel; switching off is accepted at any time.
    if (Value && !FEnabled)
        return;
    // FActive is set before the focus moves. Focusing the editor sends FocusIn through the strip's
    // eventFilter, which calls SetActive again only while the panel is not active.
    FActive = Value;
    UpdateControlGeometry();
    // UpdateControlGeometry has just shown the strip, but it is still not visible while the grid
    // itself is hidden; the focus is then left alone.
    if (Value && FControl->isVisible()) {
        FControl->FindEditor()->setFocus(Qt::ShortcutFocusReason);
        FControl->FindEditor()->selectAll();
    }
    FGrid->update();
}

void TDBVertGridSearchPanelVo::SetSearchingText(const QString& Value)
{
    if (FSearchingText == Value)
        return;
    FSearchingText = Value;
    // Typing also arrives here through EditorTextChanged. The editor then holds Value already and
    // SetEditorText returns at once, so the two do not call each other in a loop.
    FControl->SetEditorText(Value);
    Changed();
}

bool TDBVertGridSearchPanelVo::Showing() const
{
    return FEnabled && (FPersistentShowing || FActive || !FSearchingText.isEmpty());
}

int TDBVertGridSearchPanelVo::InGridVertCaptureSize() const
{
    return Showing() && FControl ? FControl->CalcAutoHeight() : 0;
}

void TDBVertGridSearchPanelVo::UpdateControlGeometry()
{
    if (!FControl)
        return;
    const int height = InGridVertCaptureSize();
    // The indent is set even when the height is 0, otherwise the rows would keep the gap of a
    // strip that has just been hidden.
    FGrid->OutBoundaryData()->SetTopIndent(height);
    if (height <= 0) {
        FControl->hide();
        return;
    }
    const QRect client = FGrid->ClientRect();
    FControl->setGeometry(client.left(), client.top(), client.width(), height);
    FControl->show();
}

bool TDBVertGridSearchPanelVo::CellHits(int ACol, int ARow, const QString& Text) const
{
    // A grid row without a field row never hits, so Find passes over it although it counts such
    // rows in its round.
    if (!FGrid->FieldRowAt(ARow))
        return false;
    const bool inScope = (ACol == FGrid->DataCol() && FSearchScopes.Contains(vgssDataColumnVo))
                         || (ACol == FGrid->LabelCol() && FSearchScopes.Contains(vgssLabelColumnVo));
    return inScope && SearchTextHitsVo(FGrid->CellText(ACol, ARow), Text, MatchOptions());
}

bool TDBVertGridSearchPanelVo::Find(bool Forward, bool FromCurrent)
{
    if (FSearchingText.isEmpty() || !FGrid->DataSetActive())
        return false;
    // The searched columns in visiting order, label before data. A negative LabelCol adds no
    // entry.
    std::vector<int> cols;
    if (FGrid->LabelCol() >= 0 && FSearchScopes.Contains(vgssLabelColumnVo))
        cols.push_back(FGrid->LabelCol());
    if (FSearchScopes.Contains(vgssDataColumnVo))
        cols.push_back(FGrid->DataCol());
    const int firstRow = FGrid->FirstDataRow();
    const int rows = FGrid->RowCount() - firstRow;
    const int total = rows * int(cols.size());
    if (total <= 0)
        return false;
    // Start from the last hit while the grid is still on its row, else from the current cell.
    const bool onFound = FFoundRow == FGrid->Row();
    const int startRow = onFound ? FFoundRow : FGrid->Row();
    // A column that is no longer in scope, or never was, falls back to the first searched column
    // of the start row.
    const auto colIt = std::find(cols.begin(), cols.end(), onFound ? FFoundCol : FGrid->DataCol());
    const int startCol = colIt == cols.end() ? 0 : int(colIt - cols.begin());
    // Cells are numbered row by row. With 3 rows and 2 columns, the second column of the second
    // row is 1 * 2 + 1 = 3. A forward find then visits 4, 5, 0, 1, 2, 3, a backward one 2, 1, 0,
    // 5, 4, 3, and one from the current cell 3, 4, 5, 0, 1, 2.
    const int start = (startRow - firstRow) * int(cols.size()) + startCol;
    // Every cell once at most: the start cell comes last, so a lone hit is found again.
    for (int step = FromCurrent ? 0 : 1; step <= total - (FromCurrent ? 1 : 0); ++step) {
        // The remainder of a negative number is negative in C++, so total is added before the
        // second remainder. With total 6, start 0 and one step back, -1 becomes 5, the last cell.
        const int index = ((start + (Forward ? step : -step)) % total + total) % total;
        const int row = firstRow + index / int(cols.size());
        const int col = cols[std::size_t(index % int(cols.size()))];
        if (CellHits(col, row, FSearchingText)) {
            // Both parts of the hit are kept, because the grid only selects the row. After a hit
            // in the label column the next find goes on to the data cell of the same row.
            FFoundRow = row;
            FFoundCol = col;
            FGrid->SelectGridRow(row);
            FGrid->update();
            return true;
        }
    }
    return false;
}

bool TDBVertGridSearchPanelVo::FindNext()
{
    return Find(true, false);
}

bool TDBVertGridSearchPanelVo::FindPrev()
{
    return Find(false, false);
}

bool TDBVertGridSearchPanelVo::RestartFind()
{
    // Without a last hit, Find starts at the data column of the current row. When both columns are
    // in scope, the label cell of that row is therefore tried last.
    FFoundRow = FFoundCol = -1;
    return Find(true, true);
}

void TDBVertGridSearchPanelVo::ApplySearchFilter()
{
    ApplySearchFilter(FSearchingText);
}

void TDBVertGridSearchPanelVo::ApplySearchFilter(const QString& Text)
{
    FFilterText = Text;
    // Grid row numbers change with the filter, so the last hit no longer names a cell. The flat
    // list is invalidated before the layout runs, as the set of accepted rows may be a different
    // one.
    FFoundRow = FFoundCol = -1;
    FGrid->RowCategories()->CategoriesTree()->InvalidateFlatList();
    FGrid->LayoutChanged();
}

void TDBVertGridSearchPanelVo::CancelSearchFilter()
{
    // Without a filter this returns early, which spares the new layout and keeps the last found
    // cell.
    if (FFilterText.isEmpty())
        return;
    ApplySearchFilter(QString());
}

bool TDBVertGridSearchPanelVo::RowPassesFilter(TFieldRowVo* Row) const
{
    // A null Row passes as well, so the filter never rejects a row that has no field row.
    if (FFilterText.isEmpty() || !Row)
        return true;
    const TSearchTextMatchOptionsVo options = MatchOptions();
    return (FSearchScopes.Contains(vgssLabelColumnVo)
            && SearchTextHitsVo(Row->RowLabel()->Caption(), FFilterText, options))
           || (FSearchScopes.Contains(vgssDataColumnVo) && SearchTextHitsVo(Row->DisplayText(), FFilterText, options));
}

void TDBVertGridSearchPanelVo::CancelSearchPanelMode()
{
    FActive = false;
    // The row count may have shrunk since the hit, so the row is checked against both ends before
    // it is selected.
    if (FFoundRow >= 0 && FFoundRow < FGrid->RowCount())
        FGrid->SelectGridRow(FFoundRow);
    if (FGrid->CanFocus())
        FGrid->setFocus(Qt::OtherFocusReason);
    Changed();
}

// --- The strip ------------------------------------------------------------------------------------

TDBVertGridSearchPanelControlVo::TDBVertGridSearchPanelControlVo(TDBVertGridSearchPanelVo* APanel, QWidget* Parent)
    : QWidget(Parent),
      FPanel(APanel),
      FEditor(new QLineEdit(this)),
      FFilterButton(new QToolButton(this)),
      FNextButton(new QToolButton(this)),
      FPrevButton(new QToolButton(this)),
      FOptionsButton(new QToolButton(this))
{
    setAutoFillBackground(false);
    FEditor->setClearButtonEnabled(false);
    // The filter lets EditorKeyPress see each key before the line edit does.
    FEditor->installEventFilter(this);
    for (QToolButton* button : {FFilterButton, FNextButton, FPrevButton, FOptionsButton}) {
        button->setAutoRaise(true);
        // A click on a button leaves the focus in the editor, so typing can go on.
        button->setFocusPolicy(Qt::NoFocus);
    }
    FNextButton->setArrowType(Qt::DownArrow);
    FPrevButton->setArrowType(Qt::UpArrow);
    FOptionsButton->setText(QStringLiteral("..."));
    FOptionsButton->setPopupMode(QToolButton::InstantPopup);
    connect(FEditor, &QLineEdit::textChanged, this, [this](const QString& Text) { EditorTextChanged(Text); });
    connect(FFilterButton, &QToolButton::clicked, this, [this] { FilterButtonClicked(); });
    connect(FNextButton, &QToolButton::clicked, this, [this] { FPanel->FindNext(); });
    connect(FPrevButton, &QToolButton::clicked, this, [this] { FPanel->FindPrev(); });
    // popup() returns at once, so the menu outlives this handler and deletes itself when it
    // closes.
    connect(FOptionsButton, &QToolButton::pressed, this, [this] {
        QMenu* menu = BuildOptionsMenu();
        menu->popup(FOptionsButton->mapToGlobal(QPoint(0, FOptionsButton->height())));
    });
    UpdateLanguageVars();
    RefreshButtons();
}

int TDBVertGridSearchPanelControlVo::CalcAutoHeight() const
{
    // RealignControls gives the editor this height less 7. A font height of 16 makes a strip of 28
    // and an editor of 21, which is the text plus 5.
    return FEditor->fontMetrics().height() + 5 + 7;
}

void TDBVertGridSearchPanelControlVo::UpdateLanguageVars()
{
    TVorlaneLanguageConsts* texts = LibraryTexts();
    FEditor->setPlaceholderText(texts->SearchPanelEditorPromptText());
    FNextButton->setToolTip(texts->SearchPanelFindNextVo());
    FPrevButton->setToolTip(texts->SearchPanelFindPrevVo());
    FOptionsButton->setToolTip(texts->SearchPanelOptionsVo());
    RefreshButtons();
}

// The filter button serves both to apply and to cancel, and FTextAppliedAsFilter picks its icon
// and hint. Callers must set that flag first. The layout runs last, because a button shown or
// hidden here changes the room left for the editor.
void TDBVertGridSearchPanelControlVo::RefreshButtons()
{
    TVorlaneLanguageConsts* texts = LibraryTexts();
    const bool hasText = !FEditor->text().isEmpty();
    FFilterButton->setVisible(FPanel->FilterEnabled());
    FFilterButton->setIcon(style()->standardIcon(FTextAppliedAsFilter ? QStyle::SP_DialogCancelButton
                                                                      : QStyle::SP_FileDialogContentsView));
    FFilterButton->setToolTip(FTextAppliedAsFilter ? texts->SearchPanelCancelFilterVo()
                                                   : texts->SearchPanelApplyFilterVo());
    FNextButton->setEnabled(hasText);
    FPrevButton->setEnabled(hasText);
    FOptionsButton->setVisible(!FPanel->OptionsPopupMenuItems().IsEmpty());
    RealignControls();
}

void TDBVertGridSearchPanelControlVo::SetEditorText(const QString& Text)
{
    if (FEditor->text() == Text)
        return;
    // setText emits textChanged before it returns, so the flag covers the whole handler.
    // EditorTextChanged then skips its own refresh, which is why RefreshButtons is called below.
    FInternalChanging = true;
    FEditor->setText(Text);
    FInternalChanging = false;
    RefreshButtons();
}

void TDBVertGridSearchPanelControlVo::EditorTextChanged(const QString& Text)
{
    if (FInternalChanging)
        return;
    // The text must be stored before RestartFind, which searches for the stored text and not for
    // an argument.
    FPanel->SetSearchingText(Text);
    if (FPanel->FilterOnTyping()) {
        FPanel->ApplySearchFilter(Text);
        FTextAppliedAsFilter = !Text.isEmpty();
    } else {
        // The flag tells whether the editor's text is the one filtered by. After an edit it is
        // not, so the button offers to apply again; a filter set earlier stays in force until it
        // is replaced or cancelled.
        FTextAppliedAsFilter = false;
        FPanel->RestartFind();
    }
    RefreshButtons();
}

void TDBVertGridSearchPanelControlVo::ApplyFilter()
{
    FPanel->ApplySearchFilter(FEditor->text());
    FTextAppliedAsFilter = true;
    RefreshButtons();
}

// Clears the text, the filter and search mode, in that order. The searching text has to be empty
// before CancelSearchPanelMode places the strip, since a remaining text would keep it showing even
// without PersistentShowing. Cancelling a filter also forgets the last hit, so the grid moves to
// the found row only if no filter was set.
void TDBVertGridSearchPanelControlVo::CancelSearchEditorMode()
{
    SetEditorText(QString());
    FPanel->SetSearchingText(QString());
    FPanel->CancelSearchFilter();
    FTextAppliedAsFilter = false;
    FPanel->CancelSearchPanelMode();
    RefreshButtons();
}

void TDBVertGridSearchPanelControlVo::FilterButtonClicked()
{
    if (FTextAppliedAsFilter)
        CancelSearchEditorMode();
    else
        ApplyFilter();
}

QMenu* TDBVertGridSearchPanelControlVo::BuildOptionsMenu()
{
    auto* menu = new QMenu(this);
    // The menu deletes itself on closing, so a caller must not keep the pointer after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    TVorlaneLanguageConsts* texts = LibraryTexts();
    const TDBVertGridSearchPanelMenuItemsVo items = FPanel->OptionsPopupMenuItems();
    auto check = [menu](const QString& Caption, bool Checked, std::function<void(bool)> Apply) {
        QAction* action = menu->addAction(Caption);
        action->setCheckable(true);
        // The tick is set before toggled is connected, so building the menu does not run Apply.
        action->setChecked(Checked);
        QObject::connect(action, &QAction::toggled, menu, [Apply = std::move(Apply)](bool On) { Apply(On); });
        return action;
    };
    if (items.Contains(vgsmuSearchScopesVo)) {
        QMenu* scopes = menu->addMenu(texts->SearchScopeVo());
        auto scope = [this, scopes](const QString& Caption, TDBVertGridSearchScopeVo Scope) {
            QAction* action = scopes->addAction(Caption);
            action->setCheckable(true);
            action->setChecked(FPanel->SearchScopes().Contains(Scope));
            QObject::connect(action, &QAction::toggled, scopes, [this, Scope](bool On) {
                // The change is made on a copy. Unticking the only scope leaves the copy empty, it
                // is not stored, and the search keeps that scope; the next menu shows it ticked
                // again.
                TDBVertGridSearchScopesVo value = FPanel->SearchScopes();
                On ? value.Include(Scope) : value.Exclude(Scope);
                if (!value.IsEmpty()) // one scope at least
                    FPanel->SetSearchScopes(value);
            });
        };
        scope(texts->LabelColumnVo(), vgssLabelColumnVo);
        scope(texts->DataColumnVo(), vgssDataColumnVo);
    }
    if (items.Contains(vgsmuCaseSensitiveVo))
        check(texts->CaseSensitiveVo(), FPanel->CaseSensitive(), [this](bool On) { FPanel->SetCaseSensitive(On); });
    if (items.Contains(vgsmuWholeWordsVo))
        check(texts->WholeWordsVo(), FPanel->WholeWords(), [this](bool On) { FPanel->SetWholeWords(On); });
    if (items.Contains(vgsmuBeginsWithVo))
        check(texts->BeginsWithVo(), FPanel->CellBeginsWithMode(),
              [this](bool On) { FPanel->SetCellBeginsWithMode(On); });
    if (!items.IsEmpty()) {
        menu->addSeparator();
        menu->addAction(texts->CloseInBracketsVo(), menu, &QMenu::close);
    }
    return menu;
}

// Returns true for a key that is used up here and false for one the line edit should handle, such
// as Down or Up with a modifier.
bool TDBVertGridSearchPanelControlVo::EditorKeyPress(QKeyEvent* Event)
{
    // Arrow keys may carry the keypad modifier, which must not make them count as modified.
    const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
    switch (Event->key()) {
    case Qt::Key_Down:
        if (mods != Qt::NoModifier)
            return false;
        FPanel->FindNext();
        return true;
    case Qt::Key_Up:
        if (mods != Qt::NoModifier)
            return false;
        FPanel->FindPrev();
        return true;
    case Qt::Key_Tab:
    // Tab leaves search mode but keeps the text and the filter, whereas Escape drops both.
    case Qt::Key_Backtab: FPanel->CancelSearchPanelMode(); return true;
    case Qt::Key_Escape: CancelSearchEditorMode(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The order of the tests decides what Enter does: an empty editor ends the search, and
        // with FilterEnabled the text is applied as a filter whether or not Shift is held. Only
        // without FilterEnabled do Enter and Shift+Enter find the next and the previous hit.
        if (FEditor->text().isEmpty())
            CancelSearchEditorMode();
        else if (FPanel->FilterEnabled())
            ApplyFilter();
        else if (mods.testFlag(Qt::ShiftModifier))
            FPanel->FindPrev();
        else
            FPanel->FindNext();
        return true;
    default: return false;
    }
}

bool TDBVertGridSearchPanelControlVo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FEditor) {
        if (Event->type() == QEvent::KeyPress && EditorKeyPress(static_cast<QKeyEvent*>(Event)))
            return true;
        // Covers focus that arrives without SetActive, such as a click into the editor. The event
        // is not used up, so the editor still handles its own focus change.
        if (Event->type() == QEvent::FocusIn && FPanel->Enabled() && !FPanel->Active())
            FPanel->SetActive(true);
    }
    return QWidget::eventFilter(Watched, Event);
}

void TDBVertGridSearchPanelControlVo::RealignControls()
{
    const int h = height();
    // The lower bounds of 10 here and below keep the sizes positive while the strip is still tiny
    // or has no height. One pixel is left under the buttons for the line that paintEvent draws.
    const int side = std::max(10, h - 1);
    int right = width() - 3;
    // Buttons are placed from the right edge inwards, and a hidden one takes no room. With all
    // four shown in a strip of 300 by 28, side is 27 and the buttons start at 270, 243, 216 and
    // 189.
    for (QToolButton* button : {FOptionsButton, FPrevButton, FNextButton, FFilterButton}) {
        if (button->isHidden())
            continue;
        right -= side;
        button->setGeometry(right, 0, side, side);
    }
    // In the same strip the editor starts at 3 and is 189 - 7 = 182 wide, which ends it 4 pixels
    // before the filter button.
    FEditor->setGeometry(3, 3, std::max(10, right - 4 - 3), std::max(10, h - 7));
}

void TDBVertGridSearchPanelControlVo::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    RealignControls();
}

void TDBVertGridSearchPanelControlVo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TCustomDBVertGridVo* grid = FPanel->Grid();
    // The strip does not fill its own background, so the whole rectangle is painted here in the
    // grid's fixed colour, with the dark grid line along the bottom edge.
    p.fillRect(rect(), ColorToQColor(grid->FixedColor(), palette()));
    p.setPen(ColorToQColor(grid->GridLineColors()->DarkColor(), palette()));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

} // namespace vorlane
