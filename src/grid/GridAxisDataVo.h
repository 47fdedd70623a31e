#pragma once
/*
 * TGridAxisDataVo: one axis of a grid (the columns or the rows), free of any widget.
 *
 * The cells of an axis fall into three zones in index order: fixed (0 .. FixedCelCount-1, the
 * last FrozenCelCount of them frozen), rolling (FixedCelCount .. CelCount-1, the scrollable
 * middle) and contra (CelCount .. FullCelCount-1, anchored at the end of the client area). The
 * axis keeps the lengths, the client coordinates of the zone boundaries, the 64-bit scroll
 * position of the rolling zone and the rolling cells visible from it.
 *
 * Invariants: RolCelCount >= 1; FixedCelCount, FrozenCelCount, ContraCelCount >= 0; lengths are
 * never negative; rolling positions are 64-bit, client coordinates 32-bit; once
 * CheckUpdateRolCelPosArr has run, the visible cells match RolStartVisPos. The owning grid is
 * told about every change through IGridAxisHostVo; an axis without a host works on its own.
 */
#include "grid/GridCelLensVo.h"

#include <cstdint>
#include <vector>

namespace vorlane {

class TGridAxisDataVo;

enum TScrollStepTypeVo : int { sstByPixelVo, sstByCellVo };

//! The platform's scroll codes as a scroll bar reports them.
enum TGridScrollCodeVo : int {
    scLineUpVo,
    scLineDownVo,
    scPageUpVo,
    scPageDownVo,
    scPositionVo,
    scTrackVo,
    scTopVo,
    scBottomVo,
    scEndScrollVo
};

//! What an axis needs from the grid that owns it.
class IGridAxisHostVo
{
public:
    virtual ~IGridAxisHostVo() = default;
    //! A length changed; index is the full index, or -1 after a bulk change.
    virtual void CellLenChanged(TGridAxisDataVo& axis, int index, int oldLen) = 0;
    virtual void CellCountsChanged(TGridAxisDataVo& axis) = 0;
    //! Boundaries (fixed or contra lengths, counts, positions) must be recomputed.
    virtual void UpdateBoundaries() = 0;
    virtual void AxisStartPosChanged(TGridAxisDataVo& axis, std::int64_t oldPos) = 0;
    virtual void CelMoved(TGridAxisDataVo& axis, int fromIndex, int toIndex) = 0;
    //! Brings both axes up to date (CheckUpdateAxises).
    virtual void CheckUpdateAxises() = 0;
    //! True when the axis scrolls by whole cells (its scroll bar is not smooth).
    virtual bool AxisScrollsByCell(const TGridAxisDataVo& axis) const = 0;
};

//! Inputs of the boundary computation of one axis.
struct TGridAxisBoundsVo
{
    int WinStart = 0;        //!< start of the window client area
    int WinStop = 0;         //!< end of the window client area
    int LeadIndent = 0;      //!< out-boundary strip before the cells
    int TrailIndent = 0;     //!< out-boundary strip after the cells
    int ContraLineWidth = 0; //!< boundary line before the contra zone (added only with contra cells)
    int OtherBarSize = 0;    //!< the other axis's scroll bar, when showing
};

class TGridAxisDataVo
{
public:
    //! Starts with one rolling cell of ADefaultCelLen and no fixed or contra cells.
    explicit TGridAxisDataVo(IGridAxisHostVo* AGrid = nullptr, int ADefaultCelLen = 0);

    IGridAxisHostVo* Grid() const { return FGrid; }

    // --- Counts ------------------------------------------------------------------------------
    int FixedCelCount() const { return FFixedCelCount; }
    void SetFixedCelCount(int value);
    int FrozenCelCount() const { return FFrozenCelCount; }
    void SetFrozenCelCount(int value);
    int RolCelCount() const { return FRolCelLens.Count(); }
    void SetRolCelCount(int value);
    int ContraCelCount() const { return FContraCelCount; }
    void SetContraCelCount(int value);
    int CelCount() const { return FFixedCelCount + RolCelCount(); }
    int FullCelCount() const { return CelCount() + FContraCelCount; }
    //! Frozen cells actually in use (never more than the fixed cells).
    int ActualFrozenCelCount() const;
    //! The first cell that holds data: the first frozen cell, else the first rolling one.
    int FirstDataCel() const { return FFixedCelCount - ActualFrozenCelCount(); }
    //! Frozen or rolling.
    bool IsDataCel(int index) const { return index >= FirstDataCel() && index < CelCount(); }

    // --- Lengths -----------------------------------------------------------------------------
    int DefaultCelLen() const { return FDefaultCelLen; }
    void SetDefaultCelLen(int value) { FDefaultCelLen = value; }
    int FixedCelLens(int index) const;
    void SetFixedCelLens(int index, int value);
    int RolCelLens(int index) const { return FRolCelLens.Length(index); }
    void SetRolCelLens(int index, int value);
    int ContraCelLens(int index) const;
    void SetContraCelLens(int index, int value);
    //! Any zone, by full index.
    int CelLens(int index) const;
    void SetCelLens(int index, int value);
    //! Bulk path over full indices starting at index; one notification for the whole range.
    void SetCelLensRange(int index, const std::vector<int>& lens);
    //! Bulk path: count rolling cells from index get len.
    void FillRolCelLens(int index, int count, int len);
    std::vector<int> CelLensVector(int first, int count) const;

    // --- Positions ---------------------------------------------------------------------------
    std::int64_t RolLocCelPosArr(int index);
    std::int64_t RolLen();
    int GetFixedCelPos(int index) const;
    int GetContraCelPos(int index) const;
    //! One scroll line: a twentieth of the rolling area, at least 1.
    int GetScrollStep() const;
    //! Bisection: the cell shown at a rolling-zone position and how far into it the position lies.
    void RolCellAtPos(std::int64_t pos, int& ACel, int& ACelOffset) const;

    // --- Boundaries --------------------------------------------------------------------------
    void SetClientBounds(const TGridAxisBoundsVo& bounds);
    const TGridAxisBoundsVo& ClientBounds() const { return FBounds; }
    int WinClientBoundSta() const { return FWinClientBoundSta; }
    int WinClientBoundSto() const { return FWinClientBoundSto; }
    int GridClientStart();
    int GridClientStop();
    int GridClientLen() { return GridClientStop() - GridClientStart(); }
    int FixedBoundary() const { return FFixedBoundary; }
    int RolClientLen() const;
    int ContraStart() const { return FContraStart; }
    int ContraLen() const { return FContraLen; }
    int FrozenLen() const { return FFrozenLen; }

    // --- Scrolling ---------------------------------------------------------------------------
    std::int64_t RolStartVisPos() const { return FRolStartVisPos; }
    //! The primitive scroll: raises for a value outside 0 .. RolLen.
    void SetRolStartVisPos(std::int64_t value);
    std::int64_t RolStopVisPos() { return FRolStartVisPos + RolLen(); }
    int RolInClientBoundary();
    bool InEndOfRol();
    int RolStartVisCel();
    int RolStartVisCelOfst();
    int RolLastVisCel();
    int RolLastFullVisCel();
    int StartVisCel() { return FFixedCelCount + RolStartVisCel(); }

    //! Largest start position that still fills the rolling area: max(0, RolLen - RolClientLen).
    std::int64_t MaxRolStartVisPos() const;
    //! Clamps to 0 .. MaxRolStartVisPos (upper bound first, so a short axis gives 0).
    std::int64_t CheckRolStartVisPos(std::int64_t pos) const;
    void SafeSetRolStartVisCel(int NewStartCell, TScrollStepTypeVo ScrollStepType);
    int CalcMaxStartCellFor(int RolFinishCell) const;
    //! The clamp of the boundary update: the maximum start, raised to the next cell start when
    //! the axis scrolls by cells and the maximum falls inside a cell that is not the last.
    std::int64_t BoundaryMaxStartPos(bool byCell) const;
    //! Applies BoundaryMaxStartPos when the start position lies beyond it.
    void ClampStartPos(bool byCell);

    //! The first cell of a line up / page up / page down by cell, and the cell of a thumb
    //! position; all rolling indices.
    int LineUpCel();
    int PageUpCel();
    int PageDownCel();
    int ThumbCel(std::int64_t pos);
    //! Scrolls by a scroll-bar code; returns whether the start position changed.
    bool ScrollByCode(int code, std::int64_t pos, bool byPixel, bool tracking);

    void UpdateVisCells();
    void CheckUpdateRolCelPosArr();
    void CheckUpdateAxises();
    bool RolLocCelPosArrObsolete() const { return FRolLocCelPosArrObsolete; }

    // --- Cell spans and hit test -------------------------------------------------------------
    bool IsFixedCel(int index) const { return index >= 0 && index < FFixedCelCount; }
    bool IsRolCel(int index) const { return index >= FFixedCelCount && index < CelCount(); }
    bool IsContraCel(int index) const { return index >= CelCount() && index < FullCelCount(); }
    //! Client start and end of a cell (end exclusive), with the clipping rules of the grid's
    //! cell rectangle.
    int CelStart(int index, bool clip);
    int CelStop(int index, bool clip);
    //! The cell under a client coordinate: -1 before the cells, FullCelCount past them.
    //! contraOwnsStart: a coordinate exactly at ContraStart belongs to the contra zone.
    int CellAtClientPos(int p, bool contraOwnsStart);

    // --- Moving ------------------------------------------------------------------------------
    void MoveCel(int FromIndex, int ToIndex);

    // --- Right-to-left -----------------------------------------------------------------------
    int RightToLeftReflect(int APos) const { return (FWinClientBoundSto - FWinClientBoundSta) - APos; }
    void SwapRightToLeftPoses(int& Pos1, int& Pos2) const;

private:
    void RecalcBoundaries();
    void RolChanged();
    void FixedOrContraChanged();
    void CheckFullIndex(int index) const;
    static int SumOf(const std::vector<int>& lens, int first, int count);

    int FContraCelCount = 0;
    std::vector<int> FContraCelLens;
    int FContraLen = 0;
    int FContraStart = 0;
    int FDefaultCelLen = 0;
    int FFixedBoundary = 0;
    int FFixedCelCount = 0;
    std::vector<int> FFixedCelLens;
    int FFrozenCelCount = 0;
    int FFrozenLen = 0;
    IGridAxisHostVo* FGrid = nullptr;
    int FGridClientStart = 0;
    int FGridClientStop = 0;
    TGridCelLensVo FRolCelLens;
    int FRolLastFullVisCel = 0;
    int FRolLastVisCel = 0;
    bool FRolLocCelPosArrObsolete = true;
    int FRolStartVisCel = 0;
    int FRolStartVisCelOfst = 0;
    std::int64_t FRolStartVisPos = 0;
    int FWinClientBoundSta = 0;
    int FWinClientBoundSto = 0;
    TGridAxisBoundsVo FBounds;
};

} // namespace vorlane
