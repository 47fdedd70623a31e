#pragma once
/*
 * The items of a filter cell's drop-down list: the command items first ("(Order by
 * ascending)", …, "(Empty)"), then the column's distinct values as check items. It holds texts
 * and check marks only — the list that shows it draws the rows in view — so a list of a hundred
 * thousand values costs one string each and no widget.
 *
 * Invariants: indexes run over the commands and then the values; only value items carry a check
 * mark; the expression of the checks lists the checked values in list order.
 */
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "dbgrid/DBGridVoFilterExprVo.h"

namespace vorlane {

//! What an item of the drop-down does.
enum TSTFilterListItemTypeVo : int {
    stfliSortAscendingVo,  //!< "(Order by ascending)": marks the column ascending and sorts
    stfliSortDescendingVo, //!< "(Order by descending)"
    stfliSeparatorVo,      //!< "-"
    stfliClearFilterVo,    //!< "(Clear filter)": clears every column's filter and applies
    stfliApplyFilterVo,    //!< "(Apply filter)": applies (only without instant apply)
    stfliCustomFilterVo,   //!< "(Custom...)": the two-condition dialog
    stfliAllVo,            //!< "(All)": clears this column's filter
    stfliNotEmptyVo,       //!< "(Not empty)": "<>Null"
    stfliEmptyVo,          //!< "(Empty)": "=Null"
    stfliValueVo           //!< a data value (a check item)
};

//! The standard command items: the two sort items and a separator when SortItems (automatic
//! sort marking and a title button on the column), then clear, apply (only without
//! InstantApply), custom, all, not empty, empty.
QList<TSTFilterListItemTypeVo> StandardSTFilterCommandItemsVo(bool SortItems, bool InstantApply);
//! The library text of a command item ("-" for the separator, empty for values).
QString STFilterListItemTextVo(TSTFilterListItemTypeVo Type);
//! The expression text "(All)", "(Empty)" and "(Not empty)" give a column; false for other items.
bool STFilterCommandExpressionVo(TSTFilterListItemTypeVo Type, QString& ExpressionText);

class TSTFilterListItemsVo
{
public:
    void SetCommands(const QList<TSTFilterListItemTypeVo>& Commands) { FCommands = Commands; }
    //! New values, none checked.
    void SetValues(const QStringList& Values);
    const QStringList& Values() const { return FValues; }
    void Clear();

    int Count() const { return int(FCommands.size() + FValues.size()); }
    int CommandCount() const { return int(FCommands.size()); }
    TSTFilterListItemTypeVo ItemType(int Index) const;
    QString Text(int Index) const;
    bool IsValue(int Index) const { return Index >= CommandCount() && Index < Count(); }
    //! The index of a value's item; -1 when it is not listed.
    int IndexOfValue(const QString& Value) const;

    // --- Check marks -----------------------------------------------------------------------------
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    //! A click: the value item's mark flips (command items have none).
    void Toggle(int Index);
    //! A drag from From to To (either order): every value item between takes Value.
    void SetRangeChecked(int From, int To, bool Value);
    int CheckedCount() const;
    QStringList CheckedValues() const;
    //! Checks the listed values an expression of one "=", in-list or wildcard-free like condition
    //! names, so a list opens showing the current filter.
    void CheckValuesOf(const TSTFilterExpressionVo& Expression);
    //! The column expression of the checks (see STFilterValuesExpressionTextVo); empty with none.
    QString CheckedExpressionText(TSTOperandTypeVo Type) const;

private:
    QList<TSTFilterListItemTypeVo> FCommands;
    QStringList FValues;
    std::vector<bool> FChecked; //!< one per value
};

} // namespace vorlane
