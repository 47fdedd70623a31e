/*
 * TPlannerDataItemVo: the values of a planner item, its edit brackets and its write-back through
 * the data source; see PlannerDataVo.h.
 */
#include "planner/PlannerDataVo.h"
#include "planner/PlannerDataVo_p.h"

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "settings/VorlaneLangConsts.h"

namespace vorlane {

// The value is split into calendar fields and encoded again, so a time reached by arithmetic
// becomes the same number as one encoded from its fields, and the setters can compare with ==. If
// the fields can't be encoded, the plain conversion is returned.
TDateTime PlannerTimeFromMsVo(qint64 Milliseconds)
{
    int Y = 0, M = 0, D = 0, H = 0, N = 0, S = 0, Ms = 0;
    DecodeDateTime(MillisecondsToDateTime(Milliseconds), Y, M, D, H, N, S, Ms);
    TDateTime Result = 0;
    return TryEncodeDateTime(Y, M, D, H, N, S, Ms, Result) ? Result : MillisecondsToDateTime(Milliseconds);
}

TDateTime NormalizedPlannerTimeVo(TDateTime Value)
{
    return PlannerTimeFromMsVo(DateTimeToMilliseconds(Value));
}

TPlannerDataItemVo::TPlannerDataItemVo()
{
    FFrameColor = GetFrameColor();
}

TPlannerDataItemVo::~TPlannerDataItemVo()
{
    // A source that deletes an item itself clears FSource first, so this call runs only when the
    // item is deleted from elsewhere and is still known to its source.
    if (FSource)
        FSource->ItemDestroying(this);
}

// --- Values -----------------------------------------------------------------------------------

void TPlannerDataItemVo::SetTitle(const QString& Value)
{
    SetValue(FTitle, Value);
}

void TPlannerDataItemVo::SetBody(const QString& Value)
{
    SetValue(FBody, Value);
}

void TPlannerDataItemVo::SetStartTime(TDateTime Value)
{
    Value = NormalizedPlannerTimeVo(Value);
    if (Value == FStartTime)
        return;
    // The index finds an item's entry by the start it was filed under, so the old start must be
    // kept until ItemTimesChanged has run.
    const TDateTime OldStart = FStartTime;
    FStartTime = Value;
    // A start moved past the end pulls the end along: 9:00-10:00 with start 11:00 becomes
    // 11:00-11:00, while start 9:30 leaves the end at 10:00.
    if (FStartTime > FEndTime)
        FEndTime = FStartTime;
    // The index is updated before Changed(), because that may notify consumers who query the index
    // at once.
    if (FSource && FListed)
        FSource->ItemTimesChanged(this, OldStart);
    Changed();
}

void TPlannerDataItemVo::SetEndTime(TDateTime Value)
{
    Value = NormalizedPlannerTimeVo(Value);
    // An end equal to the start is accepted; only an earlier one raises, and then nothing has been
    // changed yet.
    if (Value < FStartTime)
        throw Exception(LibraryTexts()->PlannerEndTimeBeforeStartTimeVo());
    if (Value == FEndTime)
        return;
    FEndTime = Value;
    if (FSource && FListed)
        FSource->ItemTimesChanged(this, FStartTime);
    Changed();
}

void TPlannerDataItemVo::SetAllDay(bool Value)
{
    SetValue(FAllDay, Value);
}

void TPlannerDataItemVo::SetResourceID(const Variant& Value)
{
    // The same value of the same kind: an unassigned ID is not the same as 0 or Null.
    if (FResourceID == Value)
        return;
    FResourceID = Value;
    // Resolved before Changed(), so that the storage handler and the consumers see an ID and a
    // resource that belong together.
    ResolveResource();
    Changed();
}

void TPlannerDataItemVo::SetResource(TPlannerResourceVo* Value)
{
    if (FResource == Value)
        return;
    FResource = Value;
    // Clearing the resource stores Null as the ID, which ResourceByResourceID resolves to no
    // resource again.
    FResourceID = Value ? Value->ResourceID() : Variant::Null();
    Changed();
}

void TPlannerDataItemVo::SetItemID(const Variant& Value)
{
    SetValue(FItemID, Value);
}

void TPlannerDataItemVo::SetFillColor(TColor Value)
{
    if (FFillColor == Value)
        return;
    FFillColor = Value;
    FFrameColor = GetFrameColor();
    Changed();
}

void TPlannerDataItemVo::SetReadOnly(bool Value)
{
    SetValue(FReadOnly, Value);
}

TColor TPlannerDataItemVo::GetFrameColor() const
{
    // ColorToRGB comes first because WithHslLightnessVo reads the colour's components directly.
    // The hue and saturation stay and the lightness becomes about 0.39; for the default fill it
    // falls from about 0.80.
    const TColor Fill = FFillColor == clDefault ? RGBColor(166, 202, 240) : ColorToRGB(FFillColor);
    return WithHslLightnessVo(Fill, KeepSaturationVo, 100.0 / 256.0);
}

void TPlannerDataItemVo::ResolveResource()
{
    FResource = FSource ? FSource->Resources()->ResourceByResourceID(FResourceID) : nullptr;
}

bool TPlannerDataItemVo::InsideDay() const
{
    // An end at the next midnight still belongs to the start's day: Monday 22:00 to Tuesday 0:00
    // is inside Monday, whether or not the item is all-day.
    if (FEndTime == DateOf(FStartTime) + 1)
        return true;
    if (FAllDay)
        return false;
    return DateOf(FStartTime) == DateOf(FEndTime);
}

bool TPlannerDataItemVo::InsideDayRange() const
{
    // Unlike InsideDay, this ignores the all-day flag: an all-day item that starts and ends on
    // Monday at 9:00 is inside here but not there.
    return DateOf(FStartTime) == DateOf(FEndTime) || FEndTime == DateOf(FStartTime) + 1;
}

// --- Edit brackets and write-back -------------------------------------------------------------

void TPlannerDataItemVo::Changed()
{
    // Setters called by the storage handler during a write end here; otherwise each would start
    // another write from inside the first.
    if (FChangesApplying)
        return;
    // Only an unmodified item becomes modified, so a pending insert or delete keeps its status.
    if (FUpdateStatus == usUnmodified)
        FUpdateStatus = usModified;
    // Inside a bracket only the status is recorded; the outermost EndEdit does the writing and the
    // notification.
    if (FUpdateCount > 0)
        return;
    // A temporary or free item only records that it changed: nothing of it is stored.
    if (FDummy || !FSource || !FListed)
        return;
    ApplyChanges();
    MergeUpdates();
    FSource->ItemChanged(this);
}

void TPlannerDataItemVo::StartApplyChanges()
{
    // The mark is a flag and not a count, so a write started within a write raises instead of
    // nesting.
    if (FChangesApplying)
        throw Exception(QStringLiteral("TTimePlanItemVo.StartApplyChanges: ApplyChanges already started."));
    FChangesApplying = true;
}

void TPlannerDataItemVo::FinishApplyChanges()
{
    if (!FChangesApplying)
        throw Exception(QStringLiteral("TTimePlanItemVo.FinishApplyChanges: ApplyChanges has not yet started."));
    FChangesApplying = false;
}

void TPlannerDataItemVo::ApplyChanges()
{
    StartApplyChanges();
    try {
        if (FSource)
            FSource->ApplyUpdateToDataStorage(this, FUpdateStatus);
    } catch (...) {
        // Without this reset, Changed() would ignore every later change of the item after one
        // failed write.
        FinishApplyChanges();
        throw;
    }
    FinishApplyChanges();
}

void TPlannerDataItemVo::ApplyUpdates()
{
    if (FUpdateStatus == usInserted || FUpdateStatus == usDeleted)
        ApplyChanges();
    MergeUpdates();
}

void TPlannerDataItemVo::BeginInsert()
{
    if (FUpdateCount > 0)
        throw Exception(QStringLiteral("In the TTimePlanItemVo.BeginInsert method FUpdateCount can't be > 0"));
    if (FEditingStatus != esInsertVo)
        throw Exception(
            QStringLiteral("In the TTimePlanItemVo.BeginInsert method FEditingStatus must be in esInsertVo Status"));
    // The count of 1 is the bracket of a new item: its setters write nothing until AddItem,
    // FetchTimePlanItem or EndEdit closes it.
    FUpdateCount = 1;
}

void TPlannerDataItemVo::BeginEdit()
{
    // A new item stays in insert state and only its count grows, so Assign on an item fresh from
    // NewItem goes from 1 to 2 and back to 1 without adding it.
    if (FUpdateCount == 0 && FEditingStatus == esBrowseVo)
        FEditingStatus = esEditVo;
    ++FUpdateCount;
}

void TPlannerDataItemVo::EndEdit(bool PostChanges)
{
    if (FEditingStatus == esBrowseVo)
        throw Exception(QStringLiteral("The Time Plan Item is not in the Edit or Insert mode"));
    // An inner EndEdit only lowers the count and its PostChanges is ignored; the outermost call
    // decides.
    if (FUpdateCount > 1) {
        --FUpdateCount;
        return;
    }
    if (FDummy || !FSource) {
        FUpdateCount = 0;
        if (FEditingStatus == esEditVo)
            FEditingStatus = esBrowseVo;
        return;
    }
    if (FEditingStatus == esInsertVo) {
        if (PostChanges)
            FSource->AddItem(this); // on failure the item stays new, with its count
        else
            delete this;
        return;
    }
    // Edited: a failed write-back leaves the bracket open for the caller to retry or leave.
    if (PostChanges && FUpdateStatus != usUnmodified)
        ApplyChanges();
    // The bracket is closed before ItemChanged, so a consumer that reads or edits the item finds
    // it in browse state.
    FUpdateCount = 0;
    FEditingStatus = esBrowseVo;
    if (PostChanges && FUpdateStatus != usUnmodified) {
        MergeUpdates();
        FSource->ItemChanged(this);
    }
}

// --- Copying ----------------------------------------------------------------------------------

void TPlannerDataItemVo::AssignProperties(const TPlannerDataItemVo* Source)
{
    if (!FListed)
        FSource = Source->FSource;
    SetTitle(Source->FTitle);
    // The end first and raw, so that the start's rule does not move it.
    if (FEndTime != Source->FEndTime) {
        // SetEndTime would raise here when the copied end lies before the present start: copying
        // 9:00-10:00 onto 14:00-15:00 sets the end to 10:00 first, and SetStartTime then restores
        // the order.
        FEndTime = Source->FEndTime;
        if (FSource && FListed)
            FSource->ItemTimesChanged(this, FStartTime);
        Changed();
    }
    SetStartTime(Source->FStartTime);
    SetAllDay(Source->FAllDay);
    SetBody(Source->FBody);
    SetResourceID(Source->FResourceID);
    SetItemID(Source->FItemID);
    // When the ID has already resolved to the same resource, or to none as in Source, this returns
    // at once, and an ID without a matching resource is kept.
    SetResource(Source->FResource);
    SetFillColor(Source->FFillColor);
}

void TPlannerDataItemVo::Assign(const TPersistent* Source)
{
    const auto* Item = qobject_cast<const TPlannerDataItemVo*>(Source);
    if (!Item) {
        TPersistent::Assign(Source);
        return;
    }
    // The bracket joins all the setters below into one write and one notification. Within a
    // bracket of the caller, even those wait for the caller's own EndEdit.
    BeginEdit();
    try {
        AssignProperties(Item);
    } catch (...) {
        EndEdit(false);
        throw;
    }
    EndEdit(true);
}

} // namespace vorlane
