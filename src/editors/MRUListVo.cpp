/*
 * The list of recently used texts; see MRUListVo.h.
 */
#include "editors/MRUListVo.h"

#include "platform/core/PropertyInfo.h"

namespace vorlane {

namespace {

// Keeps used texts with the latest added last and filters them by prefix for a drop-down. Add
// appends a text and TrimToLimit deletes from the front. ActiveItems picks either this stored list
// or the one PrepareActiveItems has the owner fill, so with the field-value source that call must
// precede FilterItemsTo. Showing and hiding the drop-down is left to the owner through optional
// hooks.
const bool EnumsRegistered = [] {
    RegisterEnumType<TMRUListSourceKindVo>(QStringLiteral("TMRUListSourceKindVo"),
                                           {"lskMRUListItemsVo", "lskDataSetFieldValuesVo"});
    return true;
}();

// How often filtering asks whether a key press is waiting.
constexpr int KeyCheckInterval = 100;

} // namespace

TMRUListVo::TMRUListVo(QObject* Parent)
    : TPersistent(Parent), FItems(std::make_unique<TStringList>()), FAutogenItems(std::make_unique<TStringList>())
{
    Q_UNUSED(EnumsRegistered);
}

TMRUListVo::~TMRUListVo() = default;

void TMRUListVo::SetItems(TStrings* Value)
{
    if (Value != FItems.get())
        FItems->Assign(Value);
}

void TMRUListVo::SetLimit(int Value)
{
    FLimit = std::max(0, Value);
    TrimToLimit();
}

int TMRUListVo::IndexOfText(const QString& S) const
{
    const Qt::CaseSensitivity Cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int I = 0; I < FItems->Count(); ++I)
        if (FItems->Strings(I).compare(S, Cs) == 0)
            return I;
    return -1;
}

void TMRUListVo::TrimToLimit()
{
    if (FItems->Count() <= FLimit)
        return;
    FItems->BeginUpdate();
    while (FItems->Count() > FLimit)
        FItems->Delete(0);
    FItems->EndUpdate();
}

void TMRUListVo::Add(const QString& S)
{
    // Trimming serves this test alone: S is stored with its spaces, so "a" and "a " are two
    // entries.
    if (S.trimmed().isEmpty())
        return;
    FItems->BeginUpdate();
    // Deleting the equal entry first turns the append into a move. With case ignored, adding "ABC"
    // to "abc", "x" leaves "x", "ABC", in the new spelling.
    if (const int I = IndexOfText(S); I >= 0)
        FItems->Delete(I);
    FItems->Add(S);
    // With a limit of 0 this removes even the text just added.
    TrimToLimit();
    FItems->EndUpdate();
}

void TMRUListVo::DropDown()
{
    if (OnSetDropDown)
        OnSetDropDown(this);
}

void TMRUListVo::CloseUp(bool Accept)
{
    if (OnSetCloseUp)
        OnSetCloseUp(this, Accept);
}

void TMRUListVo::PrepareActiveItems()
{
    if (FListSourceKind != lskDataSetFieldValuesVo)
        return;
    // Cleared before the hook runs, so entries of an earlier call do not linger when no hook is
    // set.
    FAutogenItems->Clear();
    if (OnFillAutogenItems)
        OnFillAutogenItems(this, FAutogenItems.get());
}

const TStrings* TMRUListVo::ActiveItems() const
{
    return FListSourceKind == lskDataSetFieldValuesVo ? FAutogenItems.get() : FItems.get();
}

bool TMRUListVo::FilterItemsTo(QStringList& FilteredItems, const QString& MaskText) const
{
    FilteredItems.clear();
    const TStrings* Source = ActiveItems();
    const Qt::CaseSensitivity Cs = FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int I = 0; I < Source->Count(); ++I) {
        // First asked at index 100, then at 200, so a list of up to 100 entries is never cut
        // short.
        if (I > 0 && I % KeyCheckInterval == 0 && FCancelIfKeyInQueue && KeyInQueue && KeyInQueue())
            return false;
        const QString Item = Source->Strings(I);
        // The prefix test is only a proposal; the hook may reject a match or admit a text without
        // the prefix.
        bool Accept = Item.startsWith(MaskText, Cs);
        if (OnFilterItem)
            OnFilterItem(this, Item, Accept);
        if (Accept)
            FilteredItems.append(Item);
    }
    return true;
}

void TMRUListVo::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TMRUListVo*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    FActive = S->FActive;
    FAutoAdd = S->FAutoAdd;
    FCaseSensitive = S->FCaseSensitive;
    FItems->Assign(S->FItems.get());
    FListSourceKind = S->FListSourceKind;
    FRows = S->FRows;
    // The limit comes last so that it trims the items just copied rather than those they replaced.
    SetLimit(S->FLimit);
}

} // namespace vorlane
