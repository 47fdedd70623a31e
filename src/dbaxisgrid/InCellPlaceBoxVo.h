#pragma once
/*
 * In-cell place boxes: where the pieces of a cell sit (its cell buttons, a hosted control, the
 * text area). TInCellPlaceBoxVo is one rectangle holding a control or child boxes;
 * TCellPlaceBoxVisibleListVo keeps the boxes of the visible cells in an array indexed by
 * visible column and row, built on first use after it was invalidated (scrolling, resizing, a
 * layout), so hit tests while the mouse moves cost no layout work.
 * A box owns its children; the list owns its boxes; controls are only referred to.
 */
#include <QObject>
#include <QPointer>
#include <QRect>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

class TInCellPlaceBoxVo
{
public:
    explicit TInCellPlaceBoxVo(const QRect& AAreaRect = QRect(), QObject* AControl = nullptr)
        : FAreaRect(AAreaRect), FControl(AControl)
    {
    }
    TInCellPlaceBoxVo(const TInCellPlaceBoxVo&) = delete;
    TInCellPlaceBoxVo& operator=(const TInCellPlaceBoxVo&) = delete;

    //! The rectangle the box takes in the grid (client coordinates).
    const QRect& AreaRect() const { return FAreaRect; }
    void SetAreaRect(const QRect& Value) { FAreaRect = Value; }
    //! The area less a one-pixel frame: where a hosted control draws.
    QRect CtrlClientRect() const { return FAreaRect.adjusted(1, 1, -1, -1); }
    //! What the box holds (a cell button, a control), or nullptr.
    QObject* Control() const { return FControl.data(); }
    TInCellPlaceBoxVo* Parent() const { return FParent; }

    //! Adds a child box (owned by this one) and returns it.
    TInCellPlaceBoxVo* AddChild(const QRect& AAreaRect, QObject* AControl = nullptr);
    int ChildCount() const { return int(FChildren.size()); }
    TInCellPlaceBoxVo* Child(int Index) const { return FChildren[size_t(Index)].get(); }
    //! The innermost child box under a point, or nullptr when no child is.
    TInCellPlaceBoxVo* GetChildAtPos(const QPoint& Pos) const;
    //! The box (this one or any descendant) holding Control, or nullptr.
    TInCellPlaceBoxVo* FindChildBoxByControl(const QObject* AControl);
    void ClearChildren() { FChildren.clear(); }

private:
    QRect FAreaRect;
    QPointer<QObject> FControl;
    TInCellPlaceBoxVo* FParent = nullptr;
    std::vector<std::unique_ptr<TInCellPlaceBoxVo>> FChildren;
};

class TCellPlaceBoxVisibleListVo
{
public:
    //! Builds the box of one visible cell (visible column, visible row); may leave it empty.
    using TBuildBox = std::function<void(int VisCol, int VisRow, TInCellPlaceBoxVo& Box)>;

    explicit TCellPlaceBoxVisibleListVo(TBuildBox Build = {}) : FBuild(std::move(Build)) { }

    void SetBuilder(TBuildBox Build)
    {
        FBuild = std::move(Build);
        Invalidate();
    }
    //! Forgets every box; the next Box call rebuilds them for Cols x Rows visible cells.
    void Invalidate() { FValid = false; }
    bool Valid() const { return FValid; }
    void SetSize(int Cols, int Rows);
    int Cols() const { return FCols; }
    int Rows() const { return FRows; }
    //! The box of a visible cell (built on demand), or nullptr outside the visible cells.
    TInCellPlaceBoxVo* Box(int VisCol, int VisRow);

private:
    void Rebuild();

    TBuildBox FBuild;
    int FCols = 0;
    int FRows = 0;
    bool FValid = false;
    std::vector<std::unique_ptr<TInCellPlaceBoxVo>> FBoxes; // column-major: VisCol * FRows + VisRow
};

} // namespace vorlane
