/*
 * The data grid's menus: the indicator title menu (visible columns and the edit actions), the
 * choice of a cell's context menu, the copy of it into the shared global menu when menus are
 * built on popup, and the context-popup request (mouse point, or the current cell's centre for
 * the keyboard).
 *
 * Invariants: the grid owns its two shared menus (Qt children) and rebuilds them on each use;
 * the visible-columns items never hide the last visible column; a copied item triggers the
 * original action, so handlers stay where the application put them.
 */
#include "dbgrid/DBGridVo.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "settings/VorlaneLangConsts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

namespace vorlane {

// --- Indicator title menu ------------------------------------------------------------------------

QMenu* TCustomDBGridVo::IndicatorTitleMenu()
{
    // Created on first use and kept as the grid's Qt child. Later calls empty and refill the same
    // object, so the menu pointer stays the same while the actions of the previous build go away
    // with clear().
    if (!FIndicatorTitleMenu) {
        FIndicatorTitleMenu = new QMenu(this);
        FIndicatorTitleMenu->setObjectName(QStringLiteral("DBGridVoIndicatorTitlePopupMenu"));
    }
    FIndicatorTitleMenu->clear();
    // An assigned handler replaces the default items instead of adding to them; it gets the menu
    // already emptied.
    if (OnBuildIndicatorTitleMenu)
        OnBuildIndicatorTitleMenu(this, FIndicatorTitleMenu);
    else
        DefaultBuildIndicatorTitleMenu(FIndicatorTitleMenu);
    return FIndicatorTitleMenu;
}

QString TCustomDBGridVo::ColumnMenuCaption(TColumnVo* Column)
{
    // The bar marks the levels of a multi-title, which a menu line cannot show: "Address|City"
    // becomes "Address - City".
    return Column->Title()->Caption().replace(QLatin1Char('|'), QStringLiteral(" - "));
}

void TCustomDBGridVo::ToggleColumnVisible(TColumnVo* Column)
{
    // The last visible column stays: a grid without columns could not be given any back.
    if (Column->Visible() && VisibleColumns().Count() <= 1)
        return;
    // Read before the visibility changes, because it decides afterwards whether the editor is
    // shown again.
    const bool editing = InplaceEditorVisible();
    Column->SetVisible(!Column->Visible());
    if (editing)
        ShowInplaceEditor();
}

// Builds up to three blocks: the visible-columns submenu, the edit actions, and a copy of the
// title's own drop-down menu. UseGlobalMenu switches off the first two only; the drop-down items
// are added either way.
void TCustomDBGridVo::DefaultBuildIndicatorTitleMenu(QMenu* Menu)
{
    const TDBGridVoIndicatorTitleMenusVo items = Center()->IndicatorTitleMenus;
    const bool global = FIndicatorTitle->UseGlobalMenu();
    TVorlaneLanguageConsts* texts = LibraryTexts();
    if (global && items.Contains(itmVisibleColumnsVo)) {
        QMenu* sub = Menu->addMenu(texts->VisibleColumns());
        // Runs over all columns, not just the visible ones, since a hidden column can be brought
        // back here only if it has an item.
        for (int i = 0; i < Columns()->Count(); ++i) {
            TColumnVo* column = Columns()->Items(i);
            QAction* action = sub->addAction(ColumnMenuCaption(column));
            action->setCheckable(true);
            action->setChecked(column->Visible());
            // The menu stays filled until its next rebuild and a column may be deleted before
            // then, so the action holds a guarded pointer and does nothing once the column is
            // gone.
            QPointer<TColumnVo> guard(column);
            connect(action, &QAction::triggered, this, [this, guard] {
                if (guard)
                    Guarded([&] { ToggleColumnVisible(guard); });
            });
        }
    }
    struct TEditItem
    {
        TDBGridVoIndicatorTitleMenuVo Item;
        TGridEditActionVo Action;
        QString Caption;
        QKeySequence Keys;
    };
    const TEditItem editItems[] = {
        {itmCut, geaCutVo, texts->Cut(), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {itmCopy, geaCopyVo, texts->Copy(), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {itmPaste, geaPasteVo, texts->Paste(), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {itmDelete, geaDeleteVo, texts->Delete(), QKeySequence(Qt::CTRL | Qt::Key_D)},
        {itmSelectAll, geaSelectAllVo, texts->SelectAll(), QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    // True means no separator is due. An empty menu starts that way and so gets no leading line.
    // After the columns submenu, with only Copy and Paste enabled in the set, one separator goes
    // in front of Copy and none in front of Paste.
    bool separated = Menu->isEmpty();
    for (const TEditItem& e : editItems) {
        if (!global || !items.Contains(e.Item))
            continue;
        if (!separated) {
            Menu->addSeparator();
            separated = true;
        }
        QAction* action = Menu->addAction(e.Caption);
        action->setShortcut(e.Keys);
        // The state is that of the moment of building. ExecuteEditAction asks CanExecuteEditAction
        // again when the item is triggered, as the dataset may have changed by then.
        action->setEnabled(CanExecuteEditAction(e.Action));
        // Copied out of the loop because the lambda runs after editItems, a local array, has gone.
        const TGridEditActionVo what = e.Action;
        connect(action, &QAction::triggered, this, [this, what] { Guarded([&] { ExecuteEditAction(what); }); });
    }
    if (QMenu* own = FIndicatorTitle->DropdownMenu(); own && !own->isEmpty()) {
        if (!Menu->isEmpty())
            Menu->addSeparator();
        CopyMenuItems(own, Menu);
    }
}

void TCustomDBGridVo::DefaultIndicatorTitleMouseDown(TGridCoord Cell)
{
    if (!FIndicatorTitle->TitleButton())
        return;
    QMenu* menu = IndicatorTitleMenu();
    if (menu->isEmpty())
        return;
    // Keeps the title drawn as pressed while the menu is open. popup() returns at once, so the
    // flag cannot be reset after the call and is reset when the menu hides.
    FIndicatorTitleDown = true;
    update();
    // The same menu object serves each press, so the connection is single-shot; otherwise another
    // handler would pile up with every opening. It is made before the menu is shown.
    connect(
        menu, &QMenu::aboutToHide, this,
        [this] {
            FIndicatorTitleDown = false;
            update();
        },
        Qt::SingleShotConnection);
    ShowCellPopupMenu(menu, CellRect(Cell.X, Cell.Y).bottomLeft());
}

// --- Edit actions --------------------------------------------------------------------------------

bool TCustomDBGridVo::CanExecuteEditAction(TGridEditActionVo Action) const
{
    // Two conditions come before the case of each action: the action is among those the grid
    // allows, and the dataset is active. The cases below may therefore use DataSet().
    if (!FEditActions.Contains(Action) || !DataSetActive())
        return false;
    TColumnVo* column = SelectedColumn();
    switch (Action) {
    case geaCopyVo: return column && column->Field();
    case geaCutVo:
    case geaPasteVo: return column && column->Field() && !ReadOnly() && column->CanModify(false);
    // Delete needs a record to work on: Bof and Eof both true means the dataset is empty.
    case geaDeleteVo:
        return !ReadOnly() && DataSet()->CanModify() && AllowedOperations().Contains(alopDeleteVo)
               && !(DataSet()->Bof() && DataSet()->Eof());
    case geaSelectAllVo: return FOptions.Contains(dgMultiSelect);
    }
    return false;
}

void TCustomDBGridVo::ExecuteEditAction(TGridEditActionVo Action)
{
    // Beyond refusing the action, this check is what makes column non-null for copy, cut and
    // paste. Delete and select all may pass with no column and do not touch it.
    if (!CanExecuteEditAction(Action))
        return;
    TColumnVo* column = SelectedColumn();
    switch (Action) {
    case geaCopyVo: QApplication::clipboard()->setText(column->DisplayText()); break;
    // The text goes to the clipboard before the value is cleared; the other way round the emptied
    // cell would be copied.
    case geaCutVo:
        QApplication::clipboard()->setText(column->DisplayText());
        column->SetValueAsVariant(Null());
        break;
    case geaPasteVo: column->SetValueAsText(QApplication::clipboard()->text()); break;
    case geaDeleteVo: DataSet()->Delete(); break;
    case geaSelectAllVo: SelectAllByMenu(); break;
    }
}

// --- Cell context menu ---------------------------------------------------------------------------

QMenu* TCustomDBGridVo::InternalGetCellPopupMenu(TGridCoord Cell)
{
    // Finds the menu from the most specific owner to the most general: the column title, the
    // shared title parameters, the column, the grid, and last the indicator menu. A title cell
    // without a title menu thus still gets its column's menu.
    int areaRow = 0, areaCol = 0;
    const TCellAreaTypeVo area = GetCellAreaType(Cell.X, Cell.Y, areaRow, areaCol);
    QMenu* menu = nullptr;
    if (TColumnVo* column = area.HorzType == hctDataVo ? ColumnOfGridCol(Cell.X) : nullptr) {
        if (area.VertType == vctTitleVo) {
            menu = column->Title()->PopupMenu();
            if (!menu)
                menu = FTitleParams->PopupMenu();
        }
        if (!menu)
            menu = column->PopupMenu();
    }
    if (!menu)
        menu = FPopupMenu;
    // Used only when menus are not built on popup. When they are, BuildCellPopupMenu appends the
    // indicator items itself and they would appear twice.
    if (!menu && !FPopupMenuParams->BuildMenuOnPopup() && FPopupMenuParams->UseIndicatorMenu())
        menu = IndicatorTitleMenu();
    return menu;
}

QMenu* TCustomDBGridVo::GetCellPopupMenu(TGridCoord Cell)
{
    QMenu* chosen = InternalGetCellPopupMenu(Cell);
    if (!FPopupMenuParams->BuildMenuOnPopup())
        return chosen;
    if (!FGlobalPopupMenu) {
        FGlobalPopupMenu = new QMenu(this);
        FGlobalPopupMenu->setObjectName(QStringLiteral("DBGridVoGlobalPopupMenu"));
    }
    // The chosen menu is copied into the grid's own one so that the indicator items can be added
    // without changing a menu that belongs to the application.
    FGlobalPopupMenu->clear();
    if (chosen)
        CopyMenuItems(chosen, FGlobalPopupMenu);
    BuildCellPopupMenu(Cell, FGlobalPopupMenu);
    // Null tells contextMenuEvent that there is nothing to open.
    return FGlobalPopupMenu->isEmpty() ? nullptr : FGlobalPopupMenu.data();
}

void TCustomDBGridVo::BuildCellPopupMenu(TGridCoord, QMenu* Menu)
{
    if (!FPopupMenuParams->UseIndicatorMenu())
        return;
    QMenu* indicator = IndicatorTitleMenu();
    if (indicator->isEmpty())
        return;
    if (!Menu->isEmpty())
        Menu->addSeparator();
    // The copies forward to the actions of the indicator menu, so that menu must not be rebuilt
    // between this copy and the user's choice.
    CopyMenuItems(indicator, Menu);
}

void TCustomDBGridVo::CopyMenuItems(QMenu* From, QMenu* To)
{
    for (QAction* source : From->actions()) {
        if (source->isSeparator()) {
            To->addSeparator();
            continue;
        }
        // Submenus are copied recursively. Their visible and enabled states belong to the action
        // that opens them, hence menuAction().
        if (QMenu* sub = source->menu()) {
            QMenu* copy = To->addMenu(source->icon(), source->text());
            CopyMenuItems(sub, copy);
            copy->menuAction()->setVisible(source->isVisible());
            copy->menuAction()->setEnabled(source->isEnabled());
            continue;
        }
        QAction* copy = To->addAction(source->icon(), source->text());
        copy->setCheckable(source->isCheckable());
        copy->setChecked(source->isChecked());
        copy->setShortcut(source->shortcut());
        copy->setVisible(source->isVisible());
        copy->setEnabled(source->isEnabled());
        // The original menu may be rebuilt or destroyed while the copy exists; the copy then does
        // nothing.
        QPointer<QAction> original(source);
        connect(copy, &QAction::triggered, this, [original] {
            if (original)
                original->trigger();
        });
    }
}

void TCustomDBGridVo::contextMenuEvent(QContextMenuEvent* event)
{
    Guarded([&] {
        // A keyboard request has no useful mouse position, so the current cell stands in for it.
        const QPoint point = event->reason() == QContextMenuEvent::Keyboard ? CellRect(Col(), Row()).center()
                                                                            : event->pos();
        const TGridCoord cell = MouseCoord(point);
        // A negative coordinate means the point lies on no cell.
        if (cell.X < 0 || cell.Y < 0)
            return;
        if (QMenu* menu = GetCellPopupMenu(cell)) {
            ShowCellPopupMenu(menu, point);
            event->accept();
        }
    });
}

void TCustomDBGridVo::ShowCellPopupMenu(QMenu* Menu, QPoint Pos)
{
    // Pos is in the grid's coordinates while popup() wants screen ones. The call does not wait for
    // the menu to close, so Menu must outlive it.
    Menu->popup(mapToGlobal(Pos));
}

} // namespace vorlane
