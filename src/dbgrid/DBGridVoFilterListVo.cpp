/*
 * The drop-down items of a filter cell and their check marks; see DBGridVoFilterListVo.h.
 */
#include "dbgrid/DBGridVoFilterListVo.h"

#include "settings/VorlaneLangConsts.h"

#include <QHash>
#include <algorithm>

namespace vorlane {

// Ties together three views of a filter drop-down: list positions, command types and the column's
// value texts. The free functions build the command list and turn a command into its caption or
// its filter expression. TSTFilterListItemsVo holds the list, where an item index minus
// CommandCount() is the position in both FValues and FChecked. A current filter enters through
// CheckValuesOf, clicks and drags change the marks, and CheckedExpressionText turns them back into
// an expression. SetValues has to run before CheckValuesOf, because it drops the marks.
QList<TSTFilterListItemTypeVo> StandardSTFilterCommandItemsVo(bool SortItems, bool InstantApply)
{
    QList<TSTFilterListItemTypeVo> items;
    if (SortItems)
        items << stfliSortAscendingVo << stfliSortDescendingVo << stfliSeparatorVo;
    items << stfliClearFilterVo;
    if (!InstantApply)
        items << stfliApplyFilterVo;
    items << stfliCustomFilterVo << stfliAllVo << stfliNotEmptyVo << stfliEmptyVo;
    return items;
}

QString STFilterListItemTextVo(TSTFilterListItemTypeVo Type)
{
    const TVorlaneLanguageConsts* t = LibraryTexts();
    switch (Type) {
    case stfliSortAscendingVo: return t->STFilterListItem_SortingByAscend();
    case stfliSortDescendingVo: return t->STFilterListItem_SortingByDescend();
    case stfliSeparatorVo: return QStringLiteral("-");
    case stfliClearFilterVo: return t->STFilterListItem_ClearFilter();
    case stfliApplyFilterVo: return t->STFilterListItem_ApplyFilter();
    case stfliCustomFilterVo: return t->STFilterListItem_CustomFilter();
    case stfliAllVo: return t->STFilterListItem_All();
    case stfliNotEmptyVo: return t->STFilterListItem_NotEmpties();
    case stfliEmptyVo: return t->STFilterListItem_Empties();
    case stfliValueVo: break;
    }
    return QString();
}

// ExpressionText is written only when the result is true. "(All)" returns true with an empty text,
// so callers must test the result and not the text.
bool STFilterCommandExpressionVo(TSTFilterListItemTypeVo Type, QString& ExpressionText)
{
    switch (Type) {
    case stfliAllVo: ExpressionText.clear(); return true;
    case stfliNotEmptyVo: ExpressionText = QStringLiteral("<>Null"); return true;
    case stfliEmptyVo: ExpressionText = QStringLiteral("=Null"); return true;
    default: return false;
    }
}

void TSTFilterListItemsVo::SetValues(const QStringList& Values)
{
    FValues = Values;
    // FChecked is resized together with FValues because the other methods use one position for
    // both.
    FChecked.assign(size_t(Values.size()), false);
}

void TSTFilterListItemsVo::Clear()
{
    FCommands.clear();
    SetValues(QStringList());
}

TSTFilterListItemTypeVo TSTFilterListItemsVo::ItemType(int Index) const
{
    return Index < CommandCount() ? FCommands.at(Index) : stfliValueVo;
}

// Index must lie in 0..Count()-1. With 6 commands, index 8 reads FValues[2].
QString TSTFilterListItemsVo::Text(int Index) const
{
    return Index < CommandCount() ? STFilterListItemTextVo(FCommands.at(Index)) : FValues.at(Index - CommandCount());
}

int TSTFilterListItemsVo::IndexOfValue(const QString& Value) const
{
    const int i = int(FValues.indexOf(Value));
    // The "not found" result must not be shifted: with 6 commands, -1 would become 5, the index of
    // a command item.
    return i < 0 ? -1 : i + CommandCount();
}

bool TSTFilterListItemsVo::Checked(int Index) const
{
    // IsValue is tested first, so a command or out-of-range index gives false and never reaches
    // FChecked.
    return IsValue(Index) && FChecked[size_t(Index - CommandCount())];
}

void TSTFilterListItemsVo::SetChecked(int Index, bool Value)
{
    if (IsValue(Index))
        FChecked[size_t(Index - CommandCount())] = Value;
}

void TSTFilterListItemsVo::Toggle(int Index)
{
    SetChecked(Index, !Checked(Index));
}

void TSTFilterListItemsVo::SetRangeChecked(int From, int To, bool Value)
{
    // The range may cover command items or run past the ends, since SetChecked ignores every index
    // that is not a value.
    for (int i = std::min(From, To); i <= std::max(From, To); ++i)
        SetChecked(i, Value);
}

int TSTFilterListItemsVo::CheckedCount() const
{
    return int(std::count(FChecked.begin(), FChecked.end(), true));
}

QStringList TSTFilterListItemsVo::CheckedValues() const
{
    QStringList values;
    for (int i = 0; i < FValues.size(); ++i)
        if (FChecked[size_t(i)])
            values.append(FValues.at(i));
    return values;
}

void TSTFilterListItemsVo::CheckValuesOf(const TSTFilterExpressionVo& Expression)
{
    // Marks are cleared before the test below, so a filter that check marks can't express leaves
    // the list unchecked.
    std::fill(FChecked.begin(), FChecked.end(), false);
    // A like pattern without wildcards names one value as "=" does.
    const bool exactLike = Expression.Operator1 == foLike && !VarToStr(Expression.Operand1).contains(u'%')
                           && !VarToStr(Expression.Operand1).contains(u'_');
    if (Expression.Relation != foNon || (Expression.Operator1 != foEqual && Expression.Operator1 != foIn && !exactLike))
        return;
    // The hash replaces a scan of the list for each operand of a long in-list. If a text is listed
    // twice, the later position wins.
    QHash<QString, int> index;
    index.reserve(FValues.size());
    for (int i = 0; i < FValues.size(); ++i)
        index.insert(FValues.at(i), i);
    const auto check = [&](const Variant& v) {
        // A null or empty operand is looked up as the empty text, so it checks the blank entry if
        // there is one.
        const auto it = index.constFind(v.IsNullOrEmpty() ? QString() : v.AsString());
        if (it != index.constEnd())
            FChecked[size_t(*it)] = true;
    };
    const Variant& operand = Expression.Operand1;
    // An in-list arrives as an array; both bounds are inclusive and the lower one need not be 0.
    if (operand.IsArray())
        for (int i = operand.ArrayLowBound(); i <= operand.ArrayHighBound(); ++i)
            check(operand.ArrayElement(i));
    else
        check(operand);
}

QString TSTFilterListItemsVo::CheckedExpressionText(TSTOperandTypeVo Type) const
{
    return STFilterValuesExpressionTextVo(CheckedValues(), Type);
}

} // namespace vorlane
