/*
 * The lookup of a bar and its drop-down box. The lookup's list link exists only to empty the
 * cache: searches the lookup runs itself move the list dataset and make it notify its links,
 * which must not empty the cache they are filling, so those notifications are ignored.
 */
#include "dbaxisgrid/AxisBarLookupVo.h"

#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

// Watches whichever dataset currently supplies the list and drops the cached display values when
// its data, layout or active state changes.
class TAxisBarLookupDataVo::TListLink : public TDataLink
{
public:
    explicit TListLink(const TAxisBarLookupDataVo* AOwner) : FOwner(AOwner) { }
    // Raised through TMute around the lookup's own searches; while it is set, notifications are
    // dropped, not queued.
    bool Muted = false;

protected:
    void ActiveChanged() override { Changed(); }
    void DataSetChanged() override { Changed(); }
    // Moving to another record changes no key or display value, so the cache survives scrolling.
    void DataSetScrolled(int) override { }
    void LayoutChanged() override { Changed(); }
    void RecordChanged(TField*) override { Changed(); }

private:
    void Changed()
    {
        if (!Muted)
            FOwner->ClearCache();
    }
    const TAxisBarLookupDataVo* FOwner;
};

namespace {

//! Keeps a link deaf for a scope.
class TMute
{
public:
    // The old value is kept so that scopes can nest: an inner scope saves true and restores true,
    // and only the outermost one restores false. Being a destructor's work, the restore also
    // happens on early returns and exceptions.
    explicit TMute(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TMute() { FFlag = FOld; }

private:
    bool& FFlag;
    bool FOld;
};

} // namespace

TAxisBarLookupDataVo::TAxisBarLookupDataVo(TAxisBarVo* ABar)
    : TPersistent(ABar),
      FBar(ABar),
      FListSource(std::make_unique<TDataSource>()),
      FListLink(std::make_unique<TListLink>(this))
{
    // Connected only after both objects exist; from here on the link follows FListSource, and
    // RelinkList only has to swap the dataset behind it.
    FListLink->SetDataSource(FListSource.get());
}

TAxisBarLookupDataVo::~TAxisBarLookupDataVo()
{
    // Detached in the body, while the cache and the other members still exist, because a
    // notification caused by detaching calls back into ClearCache.
    FListLink->SetDataSource(nullptr);
}

void TAxisBarLookupDataVo::Changed()
{
    // The order matters: the bar is told last, so anything it reads in response finds an empty
    // cache and a link to the right list dataset.
    ClearCache();
    RelinkList();
    if (FBar)
        FBar->BarChanged(false);
}

void TAxisBarLookupDataVo::RefreshLookupState()
{
    // Does the work of Changed() without notifying the bar.
    ClearCache();
    RelinkList();
}

void TAxisBarLookupDataVo::RelinkList()
{
    // The list dataset can change without any setter here being called, for example when the bar's
    // field becomes a lookup field, so it is worked out afresh. An unchanged dataset is not set
    // again, which spares the link a needless round of notifications.
    TDataSet* list = ListDataSet();
    if (FListSource->DataSet() != list)
        FListSource->SetDataSet(list);
}

void TAxisBarLookupDataVo::SetKeyFieldNames(const QString& Value)
{
    if (FKeyFieldNames == Value)
        return;
    FKeyFieldNames = Value;
    Changed();
}

void TAxisBarLookupDataVo::SetLookupDataSet(TDataSet* Value)
{
    if (FLookupDataSet.data() == Value)
        return;
    FLookupDataSet = Value;
    Changed();
}

void TAxisBarLookupDataVo::SetLookupKeyFieldNames(const QString& Value)
{
    if (FLookupKeyFieldNames == Value)
        return;
    FLookupKeyFieldNames = Value;
    Changed();
}

void TAxisBarLookupDataVo::SetLookupDisplayFieldName(const QString& Value)
{
    if (FLookupDisplayFieldName == Value)
        return;
    FLookupDisplayFieldName = Value;
    Changed();
}

void TAxisBarLookupDataVo::SetLookupCache(bool Value)
{
    if (FLookupCache == Value)
        return;
    FLookupCache = Value;
    // Caching affects neither the list dataset nor the values shown, so no relinking and no
    // BarChanged are needed. Clearing also ensures that switching it on starts from nothing.
    ClearCache();
}

bool TAxisBarLookupDataVo::IsFieldLookup() const
{
    TField* field = FBar ? FBar->Field() : nullptr;
    // All parts must be present. A lookup field lacking its dataset or either key list counts as
    // no field lookup, and the bar's own lookup properties are used instead. Callers rely on a
    // true result to use FBar and Field() unchecked.
    return field && field->FieldKind() == fkLookup && field->LookupDataSet() && !field->KeyFields().isEmpty()
           && !field->LookupKeyFields().isEmpty();
}

TDataSet* TAxisBarLookupDataVo::ListDataSet() const
{
    if (IsFieldLookup())
        return FBar->Field()->LookupDataSet();
    return FLookupDataSet.data();
}

QString TAxisBarLookupDataVo::ListKeyFieldNames() const
{
    if (IsFieldLookup())
        return FBar->Field()->LookupKeyFields();
    // These names belong to the list dataset, while ActualKeyFieldNames() belongs to the bar's
    // dataset. When both sides share a name it need be given once: key "CustNo" with no lookup key
    // searches the list by "CustNo".
    return FLookupKeyFieldNames.isEmpty() ? FKeyFieldNames : FLookupKeyFieldNames;
}

QString TAxisBarLookupDataVo::ActualKeyFieldNames() const
{
    if (IsFieldLookup())
        return FBar->Field()->KeyFields();
    return FKeyFieldNames;
}

bool TAxisBarLookupDataVo::LookupActive() const
{
    if (IsFieldLookup())
        return true;
    // Tells whether a lookup is configured, not whether it can deliver: the list dataset may still
    // be closed, which LookupDisplayValue and LocateDisplayText check themselves.
    return FLookupDataSet.data() && !FKeyFieldNames.isEmpty() && FBar && FBar->DataSet();
}

QList<TField*> TAxisBarLookupDataVo::KeyFields() const
{
    QList<TField*> result;
    TDataSet* ds = FBar ? FBar->DataSet() : nullptr;
    if (!ds)
        return result;
    // Blanks and stray separators are tolerated, so "CustNo; OrderNo;" gives two fields. Their
    // order is kept because the values are matched by position with ListKeyFieldNames().
    for (const QString& name : ActualKeyFieldNames().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        TField* f = ds->FindField(name.trimmed());
        // All or nothing: a partial key could match the wrong list record, so one unknown name
        // makes the whole key empty and KeyValue() Null.
        if (!f)
            return {};
        result.append(f);
    }
    return result;
}

TField* TAxisBarLookupDataVo::ListDisplayField() const
{
    TDataSet* list = ListDataSet();
    if (!list)
        return nullptr;
    // The bar's own display fields come first if assigned; an assigned but empty text still falls
    // through to the lookup field's result field or FLookupDisplayFieldName. "Name;City" ends up
    // as the field Name.
    QString name = FBar && FBar->IsAssigned(cvLookupDisplayFields) ? FBar->LookupDisplayFields() : QString();
    if (name.isEmpty())
        name = IsFieldLookup() ? FBar->Field()->LookupResultField() : FLookupDisplayFieldName;
    // Several display fields show the first one in the cell.
    name = name.section(QLatin1Char(';'), 0, 0).trimmed();
    return name.isEmpty() ? nullptr : list->FindField(name);
}

Variant TAxisBarLookupDataVo::KeyValue() const
{
    const QList<TField*> keys = KeyFields();
    if (keys.isEmpty())
        return Null();
    // One key field gives its bare value and several give an array in field order, so CustNo 7
    // with OrderNo 12 becomes the array 7, 12. The key passed to Lookup must have the shape its
    // field names call for.
    if (keys.size() == 1)
        return keys.first()->Value();
    QList<Variant> values;
    for (TField* f : keys)
        values.append(f->Value());
    return VarArrayOf(values);
}

Variant TAxisBarLookupDataVo::LookupDisplayValue(const Variant& Key) const
{
    TDataSet* list = ListDataSet();
    TField* display = ListDisplayField();
    // Answered before the cache is touched, so a Null given because the list is closed is not
    // remembered as the result for that key.
    if (!list || !display || !list->Active() || Key.IsNullOrEmpty())
        return Null();
    if (FLookupCache) {
        const auto it = FCache.constFind(Key);
        if (it != FCache.constEnd())
            return *it;
    }
    Variant value;
    {
        // The inner block keeps the link deaf for the search alone; it hears changes again before
        // the result is stored.
        TMute mute(FListLink->Muted);
        value = list->Lookup(ListKeyFieldNames(), Key, display->FieldName());
    }
    // An empty result becomes Null, and it is cached too, so a key missing from the list is
    // searched for once and not on every call until the cache is cleared.
    if (value.IsEmpty())
        value = Null();
    if (FLookupCache)
        FCache.insert(Key, value);
    return value;
}

bool TAxisBarLookupDataVo::LocateDisplayText(const QString& Text, Variant& Key) const
{
    TDataSet* list = ListDataSet();
    TField* display = ListDisplayField();
    if (!list || !display || !list->Active())
        return false;
    TLocateOptions options;
    // Case is ignored unless a bar asks otherwise. No partial-match option is given, so a mere
    // beginning of the display text is not enough.
    if (!FBar || FBar->CaseInsensitiveTextSearch())
        options.Include(loCaseInsensitive);
    // Lasts to the end of the method. Unlike LookupDisplayValue, a successful call leaves the list
    // on the record found, and the key is read from there; on failure Key is left untouched.
    TMute mute(FListLink->Muted);
    if (!list->Locate(display->FieldName(), Variant(Text), options))
        return false;
    Key = list->FieldValues(ListKeyFieldNames());
    return true;
}

void TAxisBarLookupDataVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TAxisBarLookupDataVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are written directly and Changed() runs once at the end, so the bar and the link
    // never see a half-copied mix of old and new names. The cache and FBar are not copied, as they
    // belong to this object.
    FKeyFieldNames = src->FKeyFieldNames;
    FLookupDataSet = src->FLookupDataSet.data();
    FLookupKeyFieldNames = src->FLookupKeyFieldNames;
    FLookupDisplayFieldName = src->FLookupDisplayFieldName;
    FLookupCache = src->FLookupCache;
    Changed();
}

// --- TColumnDropDownBoxVo -------------------------------------------------------------------------

TColumnDropDownBoxVo::TColumnDropDownBoxVo(TAxisBarVo* ABar) : TPersistent(ABar), FBar(ABar) { }

void TColumnDropDownBoxVo::SetListSource(TDataSource* Value)
{
    if (FListSource.data() == Value)
        return;
    // Stored before the bar is notified, so the bar already reads the new source.
    FListSource = Value;
    if (FBar)
        FBar->BarChanged(false);
}

void TColumnDropDownBoxVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TColumnDropDownBoxVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Only settings are taken over; FBar stays, so the box remains with the bar it was made for.
    FAutoFitColWidths = src->FAutoFitColWidths;
    FListFieldNames = src->FListFieldNames;
    FListSource = src->FListSource.data();
    FListSourceAutoFilter = src->FListSourceAutoFilter;
    FListSourceAutoFilterType = src->FListSourceAutoFilterType;
    FListSourceAutoFilterAllColumns = src->FListSourceAutoFilterAllColumns;
    FOptions = src->FOptions;
    FSortLocal = src->FSortLocal;
    FUseMultiTitle = src->FUseMultiTitle;
}

} // namespace vorlane
