// Macro substitution of SQL command texts and the special filter / sort-order macros.
#include "drivers/MacroVarsVo.h"

namespace vorlane {

// Replaces each case-sensitive occurrence of Name in one pass from left to right. With Name "%T"
// and Value "Orders", the text "%T, %T%" becomes "Orders, %T". The search runs on Text, not on
// Result, so an inserted value is not scanned again within the call.
QString ReplaceMacroText(const QString& Text, const QString& Name, const QString& Value)
{
    // An empty Name would match at every position without advancing, and the loop would never end.
    if (Name.isEmpty() || !Text.contains(Name))
        return Text;
    QString Result;
    Result.reserve(Text.size() + Value.size());
    qsizetype From = 0;
    while (true) {
        const qsizetype At = Text.indexOf(Name, From, Qt::CaseSensitive);
        if (At < 0)
            break;
        Result += QStringView(Text).mid(From, At - From);
        const qsizetype After = At + Name.size();
        if (After < Text.size() && Text.at(After) == QLatin1Char('%')) {
            Result += Name; // escaped: kept as written, the extra "%" dropped
            From = After + 1;
        } else {
            Result += Value;
            From = After;
        }
    }
    // Copies what follows the last match.
    Result += QStringView(Text).mid(From);
    return Result;
}

// --- TSpecMacrosVo ------------------------------------------------------------------------------

TSpecMacrosVo::TSpecMacrosVo(QObject* Parent)
    : TPersistent(Parent), FFilterMacroName(DefaultFilterMacroName()), FSortOrderMacroName(DefaultSortOrderMacroName())
{
}

void TSpecMacrosVo::Changed()
{
    if (OnChange)
        OnChange();
}

void TSpecMacrosVo::SetFilterMacroName(const QString& Value)
{
    // Setting an equal value is not a change and notifies nobody; the other setters follow the
    // same rule.
    if (FFilterMacroName == Value)
        return;
    FFilterMacroName = Value;
    Changed();
}

void TSpecMacrosVo::SetSortOrderMacroName(const QString& Value)
{
    if (FSortOrderMacroName == Value)
        return;
    FSortOrderMacroName = Value;
    Changed();
}

void TSpecMacrosVo::SetFilterValue(const QString& Value)
{
    if (FFilterValue == Value)
        return;
    FFilterValue = Value;
    Changed();
}

void TSpecMacrosVo::SetSortOrderValue(const QString& Value)
{
    if (FSortOrderValue == Value)
        return;
    FSortOrderValue = Value;
    Changed();
}

void TSpecMacrosVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TSpecMacrosVo*>(Source)) {
        // Fields are written directly so that the whole copy causes one notification instead of
        // one per changed setting.
        FFilterMacroName = Other->FFilterMacroName;
        FSortOrderMacroName = Other->FSortOrderMacroName;
        FFilterValue = Other->FFilterValue;
        FSortOrderValue = Other->FSortOrderValue;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// --- TMacroVarsVo -------------------------------------------------------------------------------

TMacroVarsVo::TMacroVarsVo(QObject* Parent)
    : TPersistent(Parent),
      FMacros(std::make_unique<TStringVarsVo>(this)),
      FSpecMacros(std::make_unique<TSpecMacrosVo>(this))
{
    // Both parts report to the same Changed, so a listener hears of macro and filter or sort-order
    // edits through one OnChange.
    FMacros->OnChange = [this](TCustomDynVarsVo*) { Changed(); };
    FSpecMacros->OnChange = [this] { Changed(); };
}

TMacroVarsVo::~TMacroVarsVo()
{
    // The handlers capture this, and the two members are destroyed after this body; a notification
    // from them at that stage would reach an object already being torn down.
    FMacros->OnChange = nullptr;
    FSpecMacros->OnChange = nullptr;
}

void TMacroVarsVo::Changed()
{
    if (OnChange)
        OnChange();
}

void TMacroVarsVo::SetSpecMacrosUsages(TSpecMacrosUsagesVo Value)
{
    if (FSpecMacrosUsages == Value)
        return;
    FSpecMacrosUsages = Value;
    Changed();
}

// Each replacement works on the result of the one before, so order matters: filter, sort order,
// then the macros in collection order. A filter value "Y = %Y" is therefore completed by a macro
// %Y, but a filter macro name brought in by a macro's value is not replaced.
QString TMacroVarsVo::ApplyMacros(const QString& Text) const
{
    QString Result = Text;
    if (FSpecMacrosUsages.Contains(smuUseFilterMacroVo))
        Result = ReplaceMacroText(Result, FSpecMacros->FilterMacroName(), FSpecMacros->FilterValue());
    if (FSpecMacrosUsages.Contains(smuUseSortOrderMacroVo))
        Result = ReplaceMacroText(Result, FSpecMacros->SortOrderMacroName(), FSpecMacros->SortOrderValue());
    for (int i = 0; i < FMacros->Count(); ++i) {
        const TCustomDynVarVo* Var = FMacros->Items(i);
        Result = ReplaceMacroText(Result, Var->Name(), Var->AsString());
    }
    return Result;
}

void TMacroVarsVo::ApplyFilterText(const QString& Text)
{
    QString Value;
    // An empty filter stores an empty value, so the macro vanishes from the statement without
    // leaving a lone WHERE or AND.
    if (!Text.isEmpty()) {
        // The WHERE form wins when both flags are set.
        if (FSpecMacrosUsages.Contains(smuFilterAsWhereClauseVo))
            Value = QStringLiteral("WHERE ") + Text;
        else if (FSpecMacrosUsages.Contains(smuFilterWithANDPrecedingVo))
            Value = QStringLiteral("AND (") + Text + QLatin1Char(')');
        else
            Value = Text;
    }
    FSpecMacros->SetFilterValue(Value);
}

// Works like ApplyFilterText. The comma form extends a sort list already in the statement: "Name
// DESC" becomes ", Name DESC". The ORDER BY form wins when both flags are set.
void TMacroVarsVo::ApplyOrderByText(const QString& Text)
{
    QString Value;
    if (!Text.isEmpty()) {
        if (FSpecMacrosUsages.Contains(smuSortOrderAsOrderByClauseVo))
            Value = QStringLiteral("ORDER BY ") + Text;
        else if (FSpecMacrosUsages.Contains(smuSortOrderWithCommaPrecedingVo))
            Value = QStringLiteral(", ") + Text;
        else
            Value = Text;
    }
    FSpecMacros->SetSortOrderValue(Value);
}

void TMacroVarsVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TMacroVarsVo*>(Source)) {
        FMacros->Assign(Other->FMacros.get());
        // This already notifies through the handler set in the constructor, while the usages are
        // still the old ones.
        FSpecMacros->Assign(Other->FSpecMacros.get());
        FSpecMacrosUsages = Other->FSpecMacrosUsages;
        // Announces the finished copy; a listener may thus be called more than once for one
        // Assign, and the last call sees the complete state.
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

} // namespace vorlane
