#pragma once
/*
 * List boxes drawn on the grid core: a one-column grid with one row per visible item.
 *
 * TCustomListboxVo keeps the items (texts with optional item objects that draw themselves and
 * react to input), the visible items that pass the filter (each with its data index), the
 * selection, and the drawing. TPopupListboxVo is the list as a non-activating pop-up window;
 * TPopupListboxGridVo is the same list as the child of a TPopupListboxFormVo. Both pop-up lists
 * select the item under the pointer as it moves and close on a release over an item (unless a
 * pop-up item object asks to stay open), and both remember a size set with their grip.
 * TMRUListboxVo is the pop-up form of recently used texts under an edit control.
 *
 * Invariants: outside virtual mode the grid has max(1, visible count) rows, all ItemHeight high;
 * ItemIndex is a data index (-1 for none) and always names a visible item.
 */
#include "grid/GridsVo.h"
#include "grid/PopupWindowVo.h"

#include <QPixmap>
#include <QStringList>
#include <vector>

namespace vorlane {

class TCustomListboxVo;

enum TLSAutoFilterTypeVo : int { lsftBeginsWithVo, lsftContainsVo };

//! An item object: takes over drawing, text and input of its row.
class TCustomListboxItemVo
{
public:
    virtual ~TCustomListboxItemVo() = default;
    virtual void DrawItem(TCustomListboxVo* Sender, QPainter& p, int ItemIndex, const QRect& ARect,
                          TGridDrawState AState);
    virtual QString GetDisplayText(TCustomListboxVo* Sender, int ItemIndex);
    virtual bool IsDataItem(TCustomListboxVo*, int) { return true; }
    virtual void KeyPress(TCustomListboxVo*, int, QChar&) { }
    virtual void MouseDown(TCustomListboxVo*, int, QPoint, Qt::MouseButton, Qt::KeyboardModifiers) { }
    virtual void MouseMove(TCustomListboxVo*, int, QPoint, Qt::KeyboardModifiers) { }
    virtual void MouseUp(TCustomListboxVo*, int, QPoint, Qt::MouseButton, Qt::KeyboardModifiers) { }
    virtual void Execute(TCustomListboxVo*, int, QPoint, Qt::KeyboardModifiers) { }
};

//! An item object of pop-up lists; it decides whether executing it closes the list.
class TPopupListboxItemVo : public TCustomListboxItemVo
{
public:
    virtual bool CloseOnExecute(TCustomListboxVo*, int) { return true; }
    //! The shared instance created at first use.
    static TPopupListboxItemVo* Shared();
};

class TCustomListboxVo : public TCustomGridVo
{
    Q_OBJECT
    // The list's own settings; the grid's cells follow the items, so their counts and lengths
    // are not stored.
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_CLASSINFO("Sorted", "default False")
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_CLASSINFO("ItemHeight", "stored IsItemHeightStored")
    Q_CLASSINFO("Options", "default [goDrawFocusSelectedVo]")
    Q_CLASSINFO("SizeGripAlwaysShow", "default True")
    Q_CLASSINFO("ColCount", "stored False")
    Q_CLASSINFO("RowCount", "stored False")
    Q_CLASSINFO("FixedColCount", "stored False")
    Q_CLASSINFO("FixedRowCount", "stored False")
    Q_CLASSINFO("DefaultColWidth", "stored False")
    Q_CLASSINFO("DefaultRowHeight", "stored False")

public:
    explicit TCustomListboxVo(QWidget* parent = nullptr);

    // --- Items -----------------------------------------------------------------------------------
    const QStringList& Items() const { return FItems; }
    void SetItems(const QStringList& items);
    void AddItem(const QString& text, TCustomListboxItemVo* object = nullptr);
    void ClearItems();
    //! The item object of a data index, or null (objects are not owned).
    TCustomListboxItemVo* ItemObject(int dataIndex) const;
    //! Virtual mode: the list shows Count rows whose texts come from ItemText.
    bool VirtualItems() const { return FVirtualItems; }
    void SetVirtualItems(bool value);
    int Count() const;
    void SetCount(int value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    bool UseItemObjects() const { return FUseItemObjects; }
    void SetUseItemObjects(bool value)
    {
        FUseItemObjects = value;
        update();
    }
    //! Text shown for a data index.
    virtual QString ItemText(int dataIndex) const;
    int DataCount() const;

    // --- Selection -------------------------------------------------------------------------------
    int ItemIndex() const;
    void SetItemIndex(int dataIndex);
    int ItemVisibleIndex() const { return FRowSeleced ? Row() : -1; }
    void SetItemVisibleIndex(int visibleIndex);

    // --- Geometry --------------------------------------------------------------------------------
    //! Follows the font (TextHeight) until it is set.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    Q_INVOKABLE bool IsItemHeightStored() const { return FItemHeightAssigned; }
    //! Font height plus its leading.
    int TextHeight() const;
    //! The visible item under a widget point; with Existing false a point outside the items
    //! gives the nearest item (top or bottom).
    int VisibleItemAtPos(QPoint pos, bool Existing);
    int ItemAtPos(QPoint pos, bool Existing) { return VisibleIndexToDataIndex(VisibleItemAtPos(pos, Existing)); }
    //! The visible item (data item) whose row holds the widget point (X, Y) itself; -1 for a
    //! point on no item, even inside the list (past the last item, on the border or a bar).
    int StrictVisibleIndexToClient(int X, int Y);
    int StrictIndexToClient(int X, int Y) { return VisibleIndexToDataIndex(StrictVisibleIndexToClient(X, Y)); }
    QRect VisibleItemRect(int visibleIndex) { return CellRect(0, visibleIndex); }
    void InvalidateIndex(int visibleIndex);
    //! Up, Down, Page Up and Page Down move the selection (the first of them selects the first
    //! item when none is selected); false for any other key.
    bool MoveSelectionByKey(int key);
    Qt::Alignment ItemAlignment() const { return FItemAlignment; }
    void SetItemAlignment(Qt::Alignment value)
    {
        FItemAlignment = value;
        update();
    }

    // --- Filter ----------------------------------------------------------------------------------
    void ApplyFilter(const QString& FilterStr, TLSAutoFilterTypeVo FilterType, bool CaseInsensitive);
    void ClearFilter() { ApplyFilter(QString(), FFilterType, FFilterCaseInsensitive); }
    bool ValueIsHitFilter(const QString& Value) const;
    void ResetVisibleIterms();
    int VisibleCount() const;
    int VisibleIndexToDataIndex(int visibleIndex) const;
    int DataIndexToVisibleIndex(int dataIndex) const;
    const QString& FilterStr() const { return FFilterStr; }

    // --- Images ----------------------------------------------------------------------------------
    void SetImageList(const std::vector<QPixmap>& images)
    {
        FImageList = images;
        update();
    }
    std::function<void(TCustomListboxVo* Owner, int DataIndex, int& ImageIndex)> OnGetImageIndex;

    virtual void DefaultDrawItem(QPainter& p, int VisibleIndex, const QRect& ARect, TGridDrawState AState);
    //! The mark under the part of a text that matches the filter, and the text over it.
    static QColor FilterMatchBackColor() { return QColor(255, 230, 120); }
    static QColor FilterMatchTextColor() { return QColor(Qt::black); }

protected:
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void DrawCellLines(QPainter&, int, int, const QRect&, TGridDrawState) override { }
    void KeyDown(QKeyEvent* event) override;
    bool KeyPress(QKeyEvent* event) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    //! The item height changed (set, or following the font).
    virtual void ItemHeightChanged() { }
    void RowChangedByGrid();
    //! The item object under a logical point, with the visible index and the in-item point.
    TCustomListboxItemVo* ObjectAt(QPoint logical, int& visibleIndex, QPoint& inItem);

    // Pop-up mouse behaviour (TPopupListboxVo and TPopupListboxGridVo turn it on).
    bool FPopupMouse = false;
    QPoint FMousePos{-1, -1};
    int FMouseIndex = -1;
    bool FIsMouseUpCloseListbox = false;
    //! A release over an item in a pop-up list: true when the list should close.
    virtual bool PopupItemReleased(int visibleIndex, QPoint inItem, Qt::KeyboardModifiers Shift);
    //! Closes the pop-up that shows this list, accepting the choice.
    virtual void PopupCloseUp() { }

public:
    //! Fired on a release in a pop-up list, before it closes.
    std::function<void(TCustomListboxVo* Sender, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseUp;

private:
    //! The order of a sorted list: locale-aware, ignoring case.
    static bool ItemsInOrder(const QString& a, const QString& b);
    void ApplyItemHeight(int value);
    void UpdateRows();

    QStringList FItems;
    std::vector<TCustomListboxItemVo*> FItemObjects;
    std::vector<int> FVisibleIterms; // data indices of the visible items
    bool FVirtualItems = false;
    int FVirtualRowCount = 0;
    int FItemHeight = 0;
    bool FItemHeightAssigned = false;
    bool FRowSeleced = false;
    Qt::Alignment FItemAlignment = Qt::AlignLeft;
    std::vector<QPixmap> FImageList;
    bool FUseItemObjects = false;
    bool FSorted = false;
    QString FFilterStr;
    TLSAutoFilterTypeVo FFilterType = lsftBeginsWithVo;
    bool FFilterCaseInsensitive = true;
    int FFilterHiddenIndex = -1; // selected data index a filter hid, restored when it shows again
};

//! The list itself as a non-activating pop-up window.
class TPopupListboxVo : public TCustomListboxVo
{
    Q_OBJECT

public:
    explicit TPopupListboxVo(QWidget* owner = nullptr);

    TPopupWindowControllerVo* Controller() const { return FController; }
    //! An external list shown instead of Items; assigning one switches virtual mode on.
    const QStringList* ExtItems() const { return FExtItems; }
    void SetExtItems(const QStringList* items);
    QString ItemText(int dataIndex) const override;

    //! Height of rows items plus the border (at least one row).
    void SetRowCount(int rows);
    //! A height snapped down to whole items plus the border (at least one item).
    int SnappedHeight(int height) const;
    bool SizeGripResized() const { return FSizeGripResized; }
    int ResizedRowCount() const { return FResizedRowCount; }
    int ResizedWidth() const { return FResizedWidth; }
    TSizeGripPosition SizeGripPosition() const { return SizeGripPostion(); }
    //! Moves the grip to the named side, keeping its other coordinate.
    void ChangeSizeGripPosition(TSizeGripChangePosition change);

    //! Shows the list below anchor (global coordinates), rows items high, never activating it.
    void Show(const QRect& anchor, int width, int rows);
    void Hide() { FController->CloseUp(false); }
    //! Keys from the editor that opened the list: moves the selection, Enter chooses.
    bool HandleMasterKey(QKeyEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void PopupCloseUp() override { FController->CloseUp(true); }
    void ItemHeightChanged() override;
    void BorderWidthChanged() override { ItemHeightChanged(); }
    void PaintBorder(QPainter& p) override;

private:
    TPopupWindowControllerVo* FController; // Qt child
    const QStringList* FExtItems = nullptr;
    int FResizedRowCount = 0;
    int FResizedWidth = 0;
    bool FSizeGripResized = false;
    bool FInternalResizing = false;
};

//! The list as the client-filling child of a TPopupListboxFormVo.
class TPopupListboxGridVo : public TCustomListboxVo
{
    Q_OBJECT

public:
    explicit TPopupListboxGridVo(QWidget* parent = nullptr);
    //! Set by the hosting form: a release chose an item.
    std::function<void()> OnChosen;

protected:
    void PopupCloseUp() override
    {
        if (OnChosen)
            OnChosen();
    }
};

//! A pop-up form hosting a TPopupListboxGridVo; its height snaps to whole items.
class TPopupListboxFormVo : public TPopupInactiveFormVo
{
    Q_OBJECT

public:
    explicit TPopupListboxFormVo(QWidget* owner = nullptr);

    TPopupListboxGridVo* Grid() const { return FGrid; }

    // --- The list's properties -------------------------------------------------------------------
    void SetItems(const QStringList& items) { FGrid->SetItems(items); }
    const QStringList& Items() const { return FGrid->Items(); }
    void AddItem(const QString& text, TCustomListboxItemVo* object = nullptr) { FGrid->AddItem(text, object); }
    void ClearItems() { FGrid->ClearItems(); }
    int ItemIndex() const { return FGrid->ItemIndex(); }
    void SetItemIndex(int v) { FGrid->SetItemIndex(v); }
    int ItemHeight() const { return FGrid->ItemHeight(); }
    void SetItemHeight(int v) { FGrid->SetItemHeight(v); }
    bool Sorted() const { return FGrid->Sorted(); }
    void SetSorted(bool v) { FGrid->SetSorted(v); }
    bool UseItemObjects() const { return FGrid->UseItemObjects(); }
    void SetUseItemObjects(bool v) { FGrid->SetUseItemObjects(v); }
    void ApplyFilter(const QString& FilterStr, TLSAutoFilterTypeVo FilterType, bool CaseInsensitive)
    {
        FGrid->ApplyFilter(FilterStr, FilterType, CaseInsensitive);
    }
    int VisibleCount() const { return FGrid->VisibleCount(); }

    // --- Size ------------------------------------------------------------------------------------
    //! Height of rows items plus the border (at least one row).
    void SetRowCount(int rows);
    //! A height snapped down to whole items plus the border (at least one item).
    int SnappedHeight(int height) const;
    bool SizeGripResized() const { return FSizeGripResized; }
    int ResizedRowCount() const { return FResizedRowCount; }
    int ResizedWidth() const { return FResizedWidth; }

    //! Shows the form below anchor (global coordinates), rows items high, or as large as the
    //! user last made it with the grip; never activates it.
    void Show(const QRect& anchor, int width, int rows);
    void Hide() { Controller()->CloseUp(false); }

    std::function<void(TPopupListboxFormVo* Sender, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMouseUp;
    //! The user resized the form with its grip.
    std::function<void(TPopupListboxFormVo* Sender, int RowCount, int Width)> OnSizeGripResized;

protected:
    void resizeEvent(QResizeEvent* event) override;
    //! Shows the form at exactly that size.
    void ShowSized(const QRect& anchor, const QSize& size);
    //! Keys of the master control: move the selection; Enter chooses.
    bool HandleMasterKey(QKeyEvent* event);

private:
    TPopupListboxGridVo* FGrid; // Qt child
    int FResizedRowCount = 0;
    int FResizedWidth = 0;
    bool FSizeGripResized = false;
    bool FInternalResizing = false;
};

//! The drop-down of recently used texts under an edit control: a sorted, flat list, hidden
//! until dropped down. The owner fills it with the texts that match what was typed, stores a
//! grip resize back into its own settings (OnSizeGripResized) and takes the chosen text.
class TMRUListboxVo : public TPopupListboxFormVo
{
    Q_OBJECT

public:
    explicit TMRUListboxVo(QWidget* owner = nullptr);

    //! Shows Texts under anchor (the editor's text area, global coordinates): min(count, Rows)
    //! items high and at least Width wide. An empty Texts closes the list instead; returns
    //! whether it is showing.
    bool DropDown(const QRect& anchor, const QStringList& Texts, int Rows, int Width);
    void CloseUp(bool accept) { Controller()->CloseUp(accept); }
    //! The selected text, empty when nothing is selected.
    QString SelectedText() const;

    //! The list closed on a choice (Enter in the editor or a release over an item). Reported
    //! from the controller's OnCloseUp, which this class keeps for itself.
    std::function<void(TMRUListboxVo* Sender, const QString& Text)> OnAccept;
};

} // namespace vorlane
