#pragma once
/*
 * The planner's store: TPlannerDataSourceVo holds planner items (appointments, events) and the
 * resources (people, rooms) they belong to; planner controls register with it, read the items of
 * the period they show and change items through it, and every change is handed to the
 * application (OnApplyUpdateToDataStorage) to be written to its own storage. Items are filled by
 * code, from a dataset through a map of item properties to fields, or per period through loader
 * events.
 *
 * Item life cycle: NewItem gives an item in insert mode (update count 1). FetchTimePlanItem takes
 * an item that came from storage into the list without writing anything; EndEdit(True) adds a
 * new item (written back as inserted); EndEdit(False) frees it. Later changes are written back
 * as modified, inside BeginEdit/EndEdit or at once outside it; DeleteItem writes back a delete
 * and frees the item. Every successful write-back leaves the item unmodified; a failed one
 * propagates and leaves the item and the list as they were before the call.
 *
 * Invariants: the list owns its items, in insertion order; an item is listed at most once and
 * never a temporary (dummy) one; the period index holds exactly the listed items with their
 * current start and end, so a query for a period looks only at items that can overlap it;
 * consumers are told after every change of the item set, once per outermost update bracket.
 */
#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/DateTimeType.h"
#include "platform/core/Variant.h"
#include "platform/core/WeakRef.h"
#include "platform/db/DB.h"
#include "platform/db/DataSet.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace vorlane {

class TField;
class TPlannerDataItemVo;
class TPlannerDataSourceVo;
class TPlannerItemIndexVo;
class TPlannerItemSourceParamsVo;
class TPlannerResourceVo;
class TPlannerResourcesVo;
class TItemSourceFieldsMapVo;
class TItemSourceFieldsMapItemVo;
class TPropertyInfo;

enum TEditingStatusVo : int { esBrowseVo, esEditVo, esInsertVo };

//! A time to the whole millisecond as its calendar parts encode it again: the form items store,
//! so equal times compare equal however they were computed.
TDateTime NormalizedPlannerTimeVo(TDateTime Value);
//! The same for a count of milliseconds since 1899-12-30.
TDateTime PlannerTimeFromMsVo(qint64 Milliseconds);

//! The class of new items: its meta object (for the fields map) and how to make one.
struct TPlannerDataItemClassVo
{
    const QMetaObject* MetaObject = nullptr;
    TPlannerDataItemVo* (*Create)() = nullptr;

    template <typename T>
    static TPlannerDataItemClassVo Of()
    {
        return {&T::staticMetaObject, []() -> TPlannerDataItemVo* { return new T(); }};
    }
    bool IsAssigned() const { return MetaObject && Create; }
};

//! Told synchronously after every change of a data source's item set.
class ISimpleChangeNotificationVo
{
public:
    virtual ~ISimpleChangeNotificationVo() = default;
    virtual void Change(QObject* Sender) = 0;
};

// --- Events ------------------------------------------------------------------------------------

using TApplyUpdateToDataStorageVoEvent = std::function<void(TPlannerDataSourceVo* PlannerDataSource,
                                                            TPlannerDataItemVo* PlanItem, TUpdateStatus UpdateStatus)>;
using TCheckLoadTimePlanRecordVoEvent =
    std::function<void(TPlannerDataSourceVo* PlannerDataSource, TDataSet* DataSet, bool& IsLoadRecord)>;
using TPrepareItemsReaderVoEvent = std::function<void(
    TPlannerDataSourceVo* PlannerDataSource, TDateTime RequriedStartDate, TDateTime RequriedFinishDate,
    TDateTime LoadedBorderDate, TDateTime& PreparedReadyStartDate, TDateTime& PreparedFinishDate)>;
using TReadItemVoEvent =
    std::function<void(TPlannerDataSourceVo* PlannerDataSource, TPlannerDataItemVo* PlanItem, bool& Eof)>;
using TPlannerLoadDataForPeriodVoEvent =
    std::function<void(TPlannerDataSourceVo* PlannerDataSource, TDateTime StartDate, TDateTime FinishDate,
                       TDateTime LoadedBorderDate, TDateTime& LoadedStartDate, TDateTime& LoadedFinishDate)>;
using TItemSourceReadValueEventVo =
    std::function<void(TPlannerDataSourceVo* DataSource, TItemSourceFieldsMapItemVo* MapItem,
                       TPlannerDataItemVo* DataItem, bool& Processed)>;

// --- Items -------------------------------------------------------------------------------------

class TPlannerDataItemVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString Body READ Body WRITE SetBody)
    Q_PROPERTY(double StartTime READ StartTime WRITE SetStartTime)
    Q_CLASSINFO("StartTime", "type TDateTime")
    Q_PROPERTY(double EndTime READ EndTime WRITE SetEndTime)
    Q_CLASSINFO("EndTime", "type TDateTime")
    Q_PROPERTY(bool AllDay READ AllDay WRITE SetAllDay)
    Q_CLASSINFO("AllDay", "default False")
    Q_PROPERTY(vorlane::Variant ResourceID READ ResourceID WRITE SetResourceID)
    Q_PROPERTY(vorlane::Variant ItemID READ ItemID WRITE SetItemID)
    Q_PROPERTY(vorlane::TColor FillColor READ FillColor WRITE SetFillColor)
    Q_CLASSINFO("FillColor", "type TColor default clDefault")
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ReadOnly", "default False")

public:
    //! A free item in insert mode; items of a source come from its NewItem.
    TPlannerDataItemVo();
    //! Leaves the source's list (telling its consumers) when listed.
    ~TPlannerDataItemVo() override;

    // --- Published values ---
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value);
    const QString& Body() const { return FBody; }
    void SetBody(const QString& Value);
    TDateTime StartTime() const { return FStartTime; }
    //! Stored to the millisecond; a start after EndTime moves EndTime to it.
    void SetStartTime(TDateTime Value);
    TDateTime EndTime() const { return FEndTime; }
    //! Raises "The EndTime is before the StartTime" for a value before StartTime.
    void SetEndTime(TDateTime Value);
    bool AllDay() const { return FAllDay; }
    void SetAllDay(bool Value);
    const Variant& ResourceID() const { return FResourceID; }
    //! Resolves Resource from the source's resources.
    void SetResourceID(const Variant& Value);
    const Variant& ItemID() const { return FItemID; }
    void SetItemID(const Variant& Value);
    TColor FillColor() const { return FFillColor; }
    //! Also derives the frame colour.
    void SetFillColor(TColor Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // --- State ---
    //! A temporary item: it never enters the list and is never written back.
    bool IsDummy() const { return FDummy; }
    //! EndTime - StartTime, in days.
    double Duration() const { return FEndTime - FStartTime; }
    TPlannerDataSourceVo* Source() const { return FSource; }
    TPlannerResourceVo* Resource() const { return FResource; }
    //! Stores the resource and takes its ResourceID (Null for none).
    void SetResource(TPlannerResourceVo* Value);
    int UpdateCount() const { return FUpdateCount; }
    TUpdateStatus UpdateStatus() const { return FUpdateStatus; }
    TEditingStatusVo EditingStatus() const { return FEditingStatus; }
    //! In the source's list.
    bool Listed() const { return FListed; }
    TColor FrameColor() const { return GetFrameColor(); }

    // --- Life cycle ---
    //! Raises "In the TTimePlanItemVo.BeginInsert method FUpdateCount can't be > 0" or
    //! "In the TTimePlanItemVo.BeginInsert method FEditingStatus must be in esInsertVo Status".
    virtual void BeginInsert();
    virtual void Changed();
    virtual void FinishApplyChanges();
    virtual void ApplyChanges();
    virtual void StartApplyChanges();
    virtual void ResolveResource();
    virtual void BeginEdit();
    //! Raises "The Time Plan Item is not in the Edit or Insert mode" in browse mode. At the
    //! outermost level of an item with a source that is no dummy: a new item is added (True) or
    //! freed (False); an edited one is written back when it changed (True) or left as it is.
    virtual void EndEdit(bool PostChanges);
    virtual TColor GetFrameColor() const;
    //! Copies the item values (EndTime first, raw) and, for an item not listed, the source.
    virtual void AssignProperties(const TPlannerDataItemVo* Source);
    //! AssignProperties inside BeginEdit/EndEdit(True), for planner items only.
    void Assign(const TPersistent* Source) override;
    //! Writes back an insert or delete, then merges the status.
    void ApplyUpdates();
    //! Back to unmodified.
    void MergeUpdates() { FUpdateStatus = usUnmodified; }
    //! True when the item ends exactly at the midnight after its start date; otherwise False
    //! for an all-day item; otherwise whether start and end are on one date.
    bool InsideDay() const;
    //! Start and end on one date, or the end at the midnight after the start date.
    bool InsideDayRange() const;

protected:
    //! Sets a value, calling Changed when it differs.
    template <typename T>
    void SetValue(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }

private:
    friend class TPlannerDataSourceVo;
    friend class TPlannerResourcesVo;

    // Fields of the original design, in its order.
    QString FTitle;
    TDateTime FEndTime = 0;
    TDateTime FStartTime = 0;
    TPlannerDataSourceVo* FSource = nullptr;
    bool FAllDay = false;
    Variant FResourceID;
    TUpdateStatus FUpdateStatus = usUnmodified;
    Variant FItemID;
    TPlannerResourceVo* FResource = nullptr;
    TColor FFillColor = clDefault;
    QString FBody;
    TColor FFrameColor = clDefault;
    bool FChangesApplying = false;
    TEditingStatusVo FEditingStatus = esInsertVo;
    bool FReadOnly = false;
    int FUpdateCount = 0;
    bool FDummy = false;
    // Ours: membership of the list.
    bool FListed = false;
};

// --- Resources ---------------------------------------------------------------------------------

class TPlannerResourceVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("ImageIndex", "default -1")
    Q_PROPERTY(vorlane::Variant ResourceID READ ResourceID WRITE SetResourceID)

public:
    explicit TPlannerResourceVo(TCollection* Collection = nullptr);

    TColor Color() const { return FColor; }
    //! Derives the face and line colours: the colour's hue with saturation 0.3 and lightness
    //! 0.85, 0.75 and 0.9; the default colour resets them.
    void SetColor(TColor Value);
    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    const Variant& ResourceID() const { return FResourceID; }
    void SetResourceID(const Variant& Value);

    //! Color while no face colour is derived.
    TColor FaceColor() const { return FFaceColor == clDefault ? FColor : FFaceColor; }
    TColor DarkLineColor() const { return FDarkLineColor; }
    TColor BrightLineColor() const { return FBrightLineColor; }
    //! Name, or the collection item's default when empty.
    QString DisplayName() const override;

private:
    TColor FColor = clDefault;
    QString FName;
    int FImageIndex = -1;
    Variant FResourceID;
    TColor FFaceColor = clDefault;
    TColor FDarkLineColor = clDefault;
    TColor FBrightLineColor = clDefault;
};

class TPlannerResourcesVo : public TCollection
{
    Q_OBJECT

public:
    explicit TPlannerResourcesVo(TPlannerDataSourceVo* AOwner);

    TPlannerResourceVo* Add() { return static_cast<TPlannerResourceVo*>(TCollection::Add()); }
    TPlannerResourceVo* Items(int Index) const { return ItemsAs<TPlannerResourceVo>(Index); }
    //! The first resource whose ResourceID is the same value; null when none (and for Null or
    //! unassigned IDs, which name no resource).
    TPlannerResourceVo* ResourceByResourceID(const Variant& ResourceID) const;

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    TPlannerDataSourceVo* FSource;
};

// --- Reading items from a dataset --------------------------------------------------------------

class TItemSourceFieldsMapItemVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString DataSetFieldName READ DataSetFieldName WRITE SetDataSetFieldName)
    Q_PROPERTY(QString PropertyName READ PropertyName WRITE SetPropertyName)

public:
    explicit TItemSourceFieldsMapItemVo(TCollection* Collection = nullptr);

    const QString& DataSetFieldName() const { return FDataSetFieldName; }
    void SetDataSetFieldName(const QString& Value) { FDataSetFieldName = Value; }
    const QString& PropertyName() const { return FPropertyName; }
    void SetPropertyName(const QString& Value) { FPropertyName = Value; }
    TItemSourceReadValueEventVo OnReadValue;

    //! Bound by the map's InitItems: the dataset field (null when missing) and the property.
    TField* Field() const { return FField; }
    const TPropertyInfo* PropInfo() const { return FPropInfo; }
    void Bind(TField* AField, const TPropertyInfo* APropInfo);
    QString DisplayName() const override;

    //! Sets the property from the field by its kind; nothing without a property, a field or a
    //! value. Class, method and interface properties raise
    //! "TItemSourceFieldsMapItemVo.ReadValue: tkClass is not supported" (tkMethod, tkInterface).
    virtual void DefaulReadValue(TPlannerDataItemVo* DataItem);
    //! OnReadValue, then DefaulReadValue unless the event processed the value.
    virtual void ReadValue(TPlannerDataItemVo* DataItem);

private:
    TPlannerDataSourceVo* DataSource() const;

    QString FDataSetFieldName;
    QString FPropertyName;
    TField* FField = nullptr;
    const TPropertyInfo* FPropInfo = nullptr;
};

class TItemSourceFieldsMapVo : public TCollection
{
    Q_OBJECT

public:
    explicit TItemSourceFieldsMapVo(TPlannerItemSourceParamsVo* AOwner);

    TItemSourceFieldsMapItemVo* Add() { return static_cast<TItemSourceFieldsMapItemVo*>(TCollection::Add()); }
    TItemSourceFieldsMapItemVo* Items(int Index) const { return ItemsAs<TItemSourceFieldsMapItemVo>(Index); }
    TPlannerItemSourceParamsVo* SourceParams() const { return FSourceParams; }

    //! Binds every entry to its dataset field and to the property of the source's item class.
    void InitItems();
    //! Appends one entry per published property of the class, with only PropertyName set.
    void BuildItems(const QMetaObject* DataItemClass);
    //! Every entry's ReadValue on the dataset's current record.
    void ReadDataRecordValues(TPlannerDataItemVo* DataItem);
    //! Appends the default entries "Title", "Body", "StartTime", "EndTime", "AllDay",
    //! "ResourceID", "ItemID", "FillColor", each with the dataset field of the same name when
    //! the dataset has one.
    void FillDefaultMapItems();

private:
    TPlannerItemSourceParamsVo* FSourceParams;
};

class TPlannerItemSourceParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(vorlane::TItemSourceFieldsMapVo* FieldsMap READ FieldsMap)

public:
    explicit TPlannerItemSourceParamsVo(TPlannerDataSourceVo* ASource);
    ~TPlannerItemSourceParamsVo() override;

    //! Reads as null once the dataset is gone.
    TDataSet* DataSet() const { return FDataSet.data(); }
    void SetDataSet(TDataSet* Value) { FDataSet = Value; }
    TItemSourceFieldsMapVo* FieldsMap() const { return FFieldsMap.get(); }
    TPlannerDataSourceVo* PlannerDataSource() const { return FSource; }
    QObject* GetOwner() const override;

private:
    TPlannerDataSourceVo* FSource;
    TWeakRefVo<TDataSet> FDataSet;
    std::unique_ptr<TItemSourceFieldsMapVo> FFieldsMap;
};

// --- The data source ---------------------------------------------------------------------------

class TPlannerDataSourceVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TPlannerItemSourceParamsVo* ItemSourceParams READ ItemSourceParams)

public:
    explicit TPlannerDataSourceVo(QObject* AOwner = nullptr);
    //! Frees the items first (telling nobody), then the rest.
    ~TPlannerDataSourceVo() override;

    // --- Items ---
    int Count() const { return int(FItems.size()); }
    //! Raises EListError "List index out of bounds (%d)".
    TPlannerDataItemVo* Items(int Index) const;
    TPlannerDataItemVo* GetItems(int Index) const { return Items(Index); }
    //! -1 when not listed.
    int IndexOf(const TPlannerDataItemVo* Item) const;
    TPlannerResourcesVo* Resources() const { return FResources; }
    TPlannerItemSourceParamsVo* ItemSourceParams() const { return FItemSourceParams.get(); }
    const TPlannerDataItemClassVo& TimePlanItemClass() const { return FTimePlanItemClass; }
    void SetTimePlanItemClass(const TPlannerDataItemClassVo& Value);

    // --- Period queries (through the period index) ---
    //! Calls Proc for every listed item with StartTime < AEndTime and EndTime > AStartTime, in
    //! start order; Proc must not change the item set.
    void ForEachItemInPeriod(TDateTime AStartTime, TDateTime AEndTime,
                             const std::function<void(TPlannerDataItemVo*)>& Proc) const;
    //! The listed item with the smallest start at or after ATime (the first listed of equals).
    TPlannerDataItemVo* FirstItemStartingAtOrAfter(TDateTime ATime) const;
    //! The listed item with the largest start before ATime (the last listed of equals).
    TPlannerDataItemVo* LastItemStartingBefore(TDateTime ATime) const;

    // --- Life cycle ---
    //! A new item of the class (TimePlanItemClass when null) in insert mode.
    TPlannerDataItemVo* NewItem(const TPlannerDataItemClassVo* ATimePlanItemClass = nullptr, bool IsDummy = false);
    virtual TPlannerDataItemVo* CreatePlannerItem();
    virtual TPlannerDataItemVo* CreateTmpPlannerItem();
    //! Adds a new item: written back as inserted, then listed. Raises
    //! "procedure TPlannerDataSourceVo.Add: TimePlanItem.Source is not belong to adding Source" or
    //! "procedure TPlannerDataSourceVo.Add: TimePlanItem is not in esInsertVo Editing Status".
    void AddItem(TPlannerDataItemVo* Item);
    //! Lists an item that came from storage; nothing is written back. Raises the texts of AddItem
    //! with "FetchTimePlanItem" in place of "Add".
    void FetchTimePlanItem(TPlannerDataItemVo* Item);
    //! Writes back a delete, then unlists and frees the item; a failed write-back leaves it listed
    //! with its previous status.
    void DeleteItem(TPlannerDataItemVo* Item);
    void DeleteItemAt(int Index);
    //! Unlists and frees the item without writing anything back.
    void DeleteItemNoApplyUpdates(TPlannerDataItemVo* Item);
    void ClearItems();

    // --- Notification ---
    void BeginUpdate();
    //! Notifies once, when the outermost bracket closes after a change.
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    //! Ignored when already registered.
    void RegisterChanges(ISimpleChangeNotificationVo* Consumer);
    void UnRegisterChanges(ISimpleChangeNotificationVo* Consumer);
    virtual void NotifyChanged();
    virtual void ItemChanged(TPlannerDataItemVo* Item);
    virtual void ResourcesChanged();
    virtual void ResolveItemResources();

    // --- Loading ---
    //! Reads every record of ItemSourceParams.DataSet through the fields map.
    void LoadTimeItems();
    //! Loads what the period needs and the source has not loaded yet; see the header block.
    virtual void EnsureDataForPeriod(TDateTime AStartDate, TDateTime AEndDate);
    //! Does nothing: items come through EnsureDataForPeriod.
    void RequestItems(TDateTime, TDateTime) { }
    void StopAutoLoad() { FAllItemsLoaded = true; }
    //! Clears the items and starts loading by period again.
    void ResetAutoLoadProcess();
    bool AllItemsLoaded() const { return FAllItemsLoaded; }
    //! 0 (1899-12-30, never a loaded border) while nothing is loaded by period.
    TDateTime LoadedStartDate() const { return FLoadedStartDate; }
    void SetLoadedStartDate(TDateTime Value);
    TDateTime LoadedFinishDate() const { return FLoadedFinishDate; }
    void SetLoadedFinishDate(TDateTime Value);

    // --- Events ---
    TApplyUpdateToDataStorageVoEvent OnApplyUpdateToDataStorage;
    TCheckLoadTimePlanRecordVoEvent OnCheckLoadTimePlanRecord;
    TPrepareItemsReaderVoEvent OnPrepareItemsReader;
    TPlannerLoadDataForPeriodVoEvent OnLoadDataForPeriod;
    TReadItemVoEvent OnReadItem;

    // --- Overridable steps ---
    virtual bool CheckLoadTimePlanRecord(TDataSet* DataSet);
    virtual void LoadDataForPeriod(TDateTime StartDate, TDateTime FinishDate, TDateTime LoadedBorderDate,
                                   TDateTime& LoadedStartDate, TDateTime& LoadedFinishDate);
    virtual void PrepareItemsReader(TDateTime RequriedStartDate, TDateTime RequriedFinishDate,
                                    TDateTime LoadedBorderDate, TDateTime& PreparedReadyStartDate,
                                    TDateTime& PreparedFinishDate);
    virtual void ReadItem(TPlannerDataItemVo* PlanItem, bool& Eof);
    virtual void ApplyUpdateToDataStorage(TPlannerDataItemVo* PlanItem, TUpdateStatus UpdateStatus);
    //! Moves the item dataset to its first record, disables its controls and binds the fields
    //! map; both prepared dates are 0.
    virtual void DefaultPrepareItemsReader(TDateTime RequriedStartDate, TDateTime RequriedFinishDate,
                                           TDateTime LoadedBorderDate, TDateTime& PreparedReadyStartDate,
                                           TDateTime& PreparedFinishDate);
    //! Fills the item from the current record through the fields map and moves on; Eof (with the
    //! controls enabled again) at the end or without a dataset.
    virtual void DefaultReadItem(TPlannerDataItemVo* PlanItem, bool& Eof);

private:
    friend class TPlannerDataItemVo;
    friend class TPlannerResourcesVo;

    //! An item's start or end changed: the index follows.
    void ItemTimesChanged(TPlannerDataItemVo* Item, TDateTime OldStart);
    //! Called by an item being destroyed.
    void ItemDestroying(TPlannerDataItemVo* Item);
    void CheckAdding(const TPlannerDataItemVo* Item, const char* Method) const;
    void ListItem(TPlannerDataItemVo* Item);
    void UnlistItem(TPlannerDataItemVo* Item);
    void EnableReaderControls();
    void ClearItemsUnnotified();

    // Fields of the original design, in its order.
    bool FAllItemsLoaded = true;
    bool FChanged = false;
    std::vector<TPlannerDataItemVo*> FItems; // owned
    std::unique_ptr<TPlannerItemSourceParamsVo> FItemSourceParams;
    TDateTime FLoadedFinishDate = 0;
    TDateTime FLoadedStartDate = 0;
    std::vector<ISimpleChangeNotificationVo*> FNotificationConsumers;
    TPlannerResourcesVo* FResources = nullptr; // Qt child
    TPlannerDataItemClassVo FTimePlanItemClass;
    int FUpdateCount = 0;
    // Ours.
    std::unique_ptr<TPlannerItemIndexVo> FIndex;
    //! Items made by NewItem that are not listed (new ones, temporary copies): they forget the
    //! source when it goes first.
    std::unordered_set<TPlannerDataItemVo*> FLooseItems;
    bool FDestroying = false;
    bool FReaderControlsDisabled = false;
};

//! Guards an update bracket of a data source.
class TPlannerDataSourceUpdateVo
{
public:
    explicit TPlannerDataSourceUpdateVo(TPlannerDataSourceVo* Source) : FSource(Source) { FSource->BeginUpdate(); }
    ~TPlannerDataSourceUpdateVo() { FSource->EndUpdate(); }
    TPlannerDataSourceUpdateVo(const TPlannerDataSourceUpdateVo&) = delete;
    TPlannerDataSourceUpdateVo& operator=(const TPlannerDataSourceUpdateVo&) = delete;

private:
    TPlannerDataSourceVo* FSource;
};

} // namespace vorlane
