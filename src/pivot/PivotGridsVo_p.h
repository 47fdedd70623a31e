#pragma once
// The pivot build's working state and helpers, private to the pivot library.
// TPivotBuildStateVo describes the base table in compact form: for every actual axis field the
// position of each base record's key in the field's key states (its code), so the builds order,
// compare and filter records by integers instead of values. Base position i is record i of the
// base table's store, which is filled in (row keys, column keys) order and never re-sorted.
// TPivotBuildInputGuardVo holds user input back while a build pumps the event loop.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "pivot/PivotGridsVo.h"

namespace vorlane {

struct TPivotBuildStateVo
{
    //! Row keys (R of them) come first, then column keys (C).
    int RowKeyCount = 0;
    int ColKeyCount = 0;
    //! Per key: code of each base record (all 0 for a placeholder axis).
    std::vector<std::vector<quint32>> KeyCodes;
    //! Per key: the field's key states, nullptr for a placeholder.
    std::vector<TPivotKeyValueStatesVo*> KeyStates;
    //! Per key: the key states' generation the codes were made for.
    std::vector<quint64> KeyGenerations;
    //! Per key: the number of different codes.
    std::vector<quint32> KeyRanges;
    //! Source table row of each base record.
    std::vector<quint32> BaseSrcRow;
    //! Per base record: passes the key filters.
    std::vector<quint8> Visible;
    //! Base table columns of the actual value fields, in their order.
    std::vector<int> ValueColumns;
    std::vector<TPivotValueTypeVo> ValueFunctions;
    //! The base table and these codes belong together.
    bool Valid = false;

    int KeyCount() const { return RowKeyCount + ColKeyCount; }
    int BaseCount() const { return int(BaseSrcRow.size()); }
    //! The value of key K's code (0 for a placeholder).
    Variant KeyValue(int K, quint32 Code) const;
    //! The codes are still those of the fields' key states.
    bool Current() const;
    //! Base positions that pass the filters, ascending.
    std::vector<quint32> VisiblePositions() const;
};

//! Stable counting sort of Positions by Codes[position], each code below Range.
void SortPositionsByCodeVo(std::vector<quint32>& Positions, const std::vector<quint32>& Codes, quint32 Range);

//! While it lives, user input to the application (mouse buttons, wheel, keys, close requests,
//! drops) is swallowed; an Escape key press is noted. Pump lets the queued events through it.
class TPivotBuildInputGuardVo : public QObject
{
public:
    TPivotBuildInputGuardVo();
    ~TPivotBuildInputGuardVo() override;
    //! Processes the pending events (repaints and timers run, input is held back).
    void Pump();
    bool EscapePressed() const { return FEscapePressed; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool FEscapePressed = false;
};

//! The message of a nested build.
QString PivotBuildRunningMessage();

} // namespace vorlane
