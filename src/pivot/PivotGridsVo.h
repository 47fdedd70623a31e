#pragma once
// PivotGridsVo: the pivot data source. TPivotDataSourceVo copies the records of any dataset
// into an internal source table (one column per pivot field, date parts already cut), then
// builds from it the axis tables (rows, columns, column states) and the two aggregate tables
// that hold the value of every (row-key prefix, column-key prefix) pair: details, subtotals of
// every level of both axes and the grand total. Pivot grids register with its notification
// interface and display what it builds.
// Invariants:
//  - every pivot field keeps the sorted distinct values of its column (its key states); the
//    axis and aggregate tables list keys in that order, subtotal lines after their members and
//    the grand total last, so a consumer can merge them with the key states in one pass;
//  - the base table holds the source records in (row keys, column keys) order and is never
//    re-copied by a filter change: a filter is a predicate on the key states' Visible flags;
//  - "%RecType" keeps the meaning of each table; the aggregate tables also carry "%RowRecType"
//    and "%ColRecType" (the number of total keys on that axis), so a Null key is never
//    mistaken for a subtotal;
//  - a build never nests: while one runs, a second build or a structure change is refused or
//    deferred, and user input reaching the application is held back (an Escape key is noted).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "memtable/MemTableVo.h"
#include "platform/core/Collection.h"
#include "platform/core/StringList.h"
#include "platform/core/TSet.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TField;
class TMemoryRecordVo;
class TPivotDataSourceVo;
class TPivotFieldVo;
class TPivotFieldsVo;
struct TPivotBuildStateVo;
class TPivotBuildInputGuardVo;

// ---- Enumerations and events -------------------------------------------------------------------

enum TFieldDateTimeSliceLevelVo : int {
    dtslNonVo,
    dtslYearVo,
    dtslQuarterVo,
    dtslMonthVo,
    dtslWeekVo,
    dtslDayVo,
    dtslHourVo,
    dtslMinVo,
    dtslSecVo,
    dtslMSecVo
};
using TDateTimeSliceLevelsVo = TSet<TFieldDateTimeSliceLevelVo>;

enum TPivotValueTypeVo : int {
    svtSumVo,
    svtCountVo,
    svtAvgVo,
    svtMaxVo,
    svtMinVo,
    svtCountDistinctVo,
    svtProductVo,
    svtStDevVo,
    svtStDevpVo,
    svtVarVo,
    svtVarpVo,
    svtCustomVo
};
using TPivotValueTypesVo = TSet<TPivotValueTypeVo>;

//! The kind of a pivot grid cell.
enum TPivotCelTypeVo : int {
    sctEmptyVo,
    sctFieldNameForRowVo,
    sctFieldNameForColVo,
    sctAxisValueVo,
    sctDataVo,
    sctHorzAggregateData,
    sctVertAggregateData,
    sctValuesColCaptionVo
};

enum TPivotAxisDirectionVo : int { padVerticalVo, padHorizontalVo };

//! Supplies PivotField's value for the source record the dataset stands on.
using TPivotFieldFetchValueEventVo =
    std::function<void(TPivotDataSourceVo* DataSource, TPivotFieldVo* PivotField, Variant& Value, bool& Processed)>;
//! A timing report: MetricName took Duration milliseconds.
using TLogTimeMetricEventVo = std::function<void(QObject* Sender, const QString& MetricName, quint32 Duration)>;

// ---- Fixed names ---------------------------------------------------------------------------------

namespace PivotNames {
inline const QString PlaceholderRow = QStringLiteral("%Value-R");
inline const QString PlaceholderCol = QStringLiteral("%Value-C");
inline const QString CountAll = QStringLiteral("Count(*)");
inline const QString RecType = QStringLiteral("%RecType");
inline const QString Width = QStringLiteral("%Width");
inline const QString ForGridAggrLevel = QStringLiteral("ForGridAggrLevel");
inline const QString RowRecType = QStringLiteral("%RowRecType");
inline const QString ColRecType = QStringLiteral("%ColRecType");
} // namespace PivotNames

//! "Non", "Year", … "MSec": the part in a generated field name.
QString PivotSliceLevelName(TFieldDateTimeSliceLevelVo Level);
//! The localised part name of a generated display name.
QString PivotSliceLevelDisplayName(TFieldDateTimeSliceLevelVo Level);
//! The display format a generated field gets ("YYYY/MM" for months, …).
QString PivotSliceLevelDisplayFormat(TFieldDateTimeSliceLevelVo Level);
//! "Sum", "Count", "Avarge", …: the function in a base table column name.
QString PivotValueTypeFieldName(TPivotValueTypeVo Function);
//! The localised function name ("Avg" for svtAvgVo).
QString PivotValueTypeDisplayName(TPivotValueTypeVo Function);
//! The type of an aggregate column of Function over values of SourceType.
TFieldType PivotResultFieldType(TPivotValueTypeVo Function, TFieldType SourceType);
//! Raises when Function has no calculator (svtCustomVo).
void CheckPivotValueTypeVo(TPivotValueTypeVo Function);
//! The order of key values: Null and unassigned first and equal, texts locale-aware with the
//! ordinal order breaking ties, everything else by the variant relationship (vrNotEqual when
//! the two are not comparable).
TVariantRelationship ComparePivotKeyValuesVo(const Variant& A, const Variant& B);

// ---- Field type of a computed pivot field --------------------------------------------------------

class TPivotFieldDataTypeDefVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TFieldType DataType READ DataType WRITE SetDataType)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(int Size READ Size WRITE SetSize)

public:
    explicit TPivotFieldDataTypeDefVo(TPivotFieldVo* Field);

    TFieldType DataType() const { return FDataType; }
    void SetDataType(TFieldType Value);
    int Precision() const { return FPrecision; }
    void SetPrecision(int Value);
    int Size() const { return FSize; }
    void SetSize(int Value);
    void Assign(const TPersistent* Source) override;

private:
    void Changed();

    TPivotFieldVo* FField;
    TFieldType FDataType = ftUnknown;
    int FPrecision = 0;
    int FSize = 0;
};

// ---- Key states ----------------------------------------------------------------------------------

class TPivotKeyValueStatesVo;

//! One distinct value of a pivot field with its expanded and visible (filter) state. Kept small:
//! a field of a million distinct values has a million of them.
class TPivotKeyValueStateVo
{
public:
    explicit TPivotKeyValueStateVo(TPivotKeyValueStatesVo* Owner, Variant KeyValue = Variant())
        : FOwner(Owner), FKeyValue(std::move(KeyValue))
    {
    }

    const Variant& KeyValue() const { return FKeyValue; }
    bool Expanded() const { return FExpanded; }
    void SetExpanded(bool Value) { FExpanded = Value; }
    bool Visible() const { return FVisible; }
    //! Changes the field's filter (the data source applies it at its next SetDataFilter).
    void SetVisible(bool Value);
    TPivotKeyValueStatesVo* Owner() const { return FOwner; }

private:
    TPivotKeyValueStatesVo* FOwner;
    Variant FKeyValue;
    bool FExpanded = true;
    bool FVisible = true;
};

//! Expanded and visible flags of one key, as an axis list hands them back.
struct TPivotKeyStateDataVo
{
    Variant KeyValue;
    bool Expanded = true;
    bool Visible = true;
};

//! The distinct values of one pivot field in ascending key order (ComparePivotKeyValuesVo).
class TPivotKeyValueStatesVo
{
public:
    explicit TPivotKeyValueStatesVo(TPivotFieldVo* Field) : FField(Field) { }
    TPivotKeyValueStatesVo(const TPivotKeyValueStatesVo&) = delete;
    TPivotKeyValueStatesVo& operator=(const TPivotKeyValueStatesVo&) = delete;

    TPivotFieldVo* Field() const { return FField; }
    int Count() const { return int(FItems.size()); }
    //! Raises EListError outside 0..Count-1.
    TPivotKeyValueStateVo* GetItem(int Index) const;
    TPivotKeyValueStateVo* Items(int Index) const { return GetItem(Index); }
    //! The state of KeyValue, added at its place (visible, expanded) when new.
    TPivotKeyValueStateVo* Add(const Variant& KeyValue);
    //! Binary search; nullptr when absent. Raises "TPivotKeyValueStatesVo.BinarySearch() ..
    //! CompareResult = vrNotEqual" for a value that does not compare with the keys.
    TPivotKeyValueStateVo* GetItemByKeyValue(const Variant& KeyValue) const;
    //! Position of KeyValue, -1 when absent.
    int IndexOfKeyValue(const Variant& KeyValue) const;
    void Clear();
    bool HaveHiddenKeys() const { return FHiddenCount > 0; }
    //! Copies Expanded and Visible from List, sorted in key order, by a merge on the key value.
    void UpdateStateFromSortedList(const std::vector<TPivotKeyStateDataVo>& List);
    //! Makes every key visible.
    void ShowAll();
    //! Replaces the keys by the distinct values of Values (existing keys keep their flags, new
    //! ones are visible and expanded, vanished ones go) and answers, for each value, the position
    //! of its key. Raises "Compare error in TPivotKeyValueStatesVo.UpdateData" for values that do
    //! not compare.
    std::vector<quint32> UpdateData(const std::vector<const Variant*>& Values);
    //! Counts changes of the key list, so that codes made by UpdateData can be checked.
    quint64 Generation() const { return FGeneration; }

private:
    friend class TPivotKeyValueStateVo;
    void VisibleChanged(bool Visible);
    //! Position where KeyValue is or would go; Found tells which.
    int Search(const Variant& KeyValue, bool& Found) const;

    TPivotFieldVo* FField;
    std::vector<std::unique_ptr<TPivotKeyValueStateVo>> FItems;
    int FHiddenCount = 0;
    quint64 FGeneration = 1;
};

// ---- Pivot fields --------------------------------------------------------------------------------

class TPivotFieldVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_CLASSINFO("DisplayName", "stored IsDisplayNameStored")
    Q_PROPERTY(int DisplayWidth READ DisplayWidth WRITE SetDisplayWidth)
    Q_CLASSINFO("DisplayWidth", "default 0")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(vorlane::TFieldDateTimeSliceLevelVo SliceLevel READ SliceLevel WRITE SetSliceLevel)
    Q_CLASSINFO("SliceLevel", "default dtslNonVo")
    Q_PROPERTY(QString SourceFieldName READ SourceFieldName WRITE SetSourceFieldName)
    Q_PROPERTY(vorlane::TPivotValueTypeVo SumFunction READ SumFunction WRITE SetSumFunction)
    Q_CLASSINFO("SumFunction", "stored IsSumFunctionStored")
    Q_PROPERTY(bool SumFunctionStored READ SumFunctionStored WRITE SetSumFunctionStored)
    Q_CLASSINFO("SumFunctionStored", "default False")
    Q_PROPERTY(vorlane::TPivotFieldDataTypeDefVo* TypeDef READ TypeDef WRITE SetTypeDef)

public:
    explicit TPivotFieldVo(TCollection* Collection = nullptr);
    ~TPivotFieldVo() override;

    // --- Published ----------------------------------------------------------------------------
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    //! FieldName when none was set.
    QString DisplayName() const override { return FDisplayName.isEmpty() ? FFieldName : FDisplayName; }
    void SetDisplayName(const QString& Value) override;
    Q_INVOKABLE bool IsDisplayNameStored() const { return !FDisplayName.isEmpty() && FDisplayName != FFieldName; }
    int DisplayWidth() const { return FDisplayWidth; }
    void SetDisplayWidth(int Value);
    const QString& FieldName() const { return FFieldName; }
    //! Raises for a name holding "]" (it ends the name in filter texts).
    void SetFieldName(const QString& Value);
    TFieldDateTimeSliceLevelVo SliceLevel() const { return FSliceLevel; }
    void SetSliceLevel(TFieldDateTimeSliceLevelVo Value);
    const QString& SourceFieldName() const { return FSourceFieldName; }
    void SetSourceFieldName(const QString& Value);
    //! The stored function, or while none is stored the default for the field's type (Sum for
    //! numbers and Booleans, else Count).
    TPivotValueTypeVo SumFunction() const;
    //! Stores Value; svtCustomVo is refused (no calculator exists for it).
    void SetSumFunction(TPivotValueTypeVo Value);
    bool SumFunctionStored() const { return FSumFunctionStored; }
    Q_INVOKABLE bool IsSumFunctionStored() const { return FSumFunctionStored; }
    //! Either way the stored function goes back to the default.
    void SetSumFunctionStored(bool Value);
    TPivotFieldDataTypeDefVo* TypeDef() const { return FTypeDef.get(); }
    void SetTypeDef(const TPivotFieldDataTypeDefVo* Value) { FTypeDef->Assign(Value); }
    TPivotFieldFetchValueEventVo OnFetchValue;

    // --- Types and values ---------------------------------------------------------------------
    TPivotDataSourceVo* DataSource() const;
    TPivotValueTypeVo ProposedSumFunction() const { return SumFunction(); }
    //! TypeDef's type, else the source field's; raises "GetDataFieldType is not Defined".
    TFieldType GetDataFieldType() const;
    //! Empty text gives Null, else the text as a value of the field's type (locale formats).
    Variant StringToDataValue(const QString& Text) const;
    //! The same with locale-independent parsing.
    Variant SysStringToDataValue(const QString& Text) const;
    //! The source field's value for the record Field's dataset stands on, cut to SliceLevel.
    Variant GetValueForSource(TDataSet* SourceDataSet, TField* Field) const;
    //! Value cut to SliceLevel (Null stays Null).
    Variant SliceValue(const Variant& Value) const;
    //! The text an axis shows for a key value.
    QString ValueAsDispayText(const Variant& Value) const;

    // --- Sorting ------------------------------------------------------------------------------
    //! False ascending, True descending.
    bool SortOrder() const { return FSortOrder; }
    void SetNextSortOrder() { FSortOrder = !FSortOrder; }

    // --- Keys and filter ----------------------------------------------------------------------
    TPivotKeyValueStatesVo* KeyValueStates() const { return FKeyValueStates.get(); }
    //! Refreshes the key states from the data source's source table.
    void UpdateKeyValueStates();
    //! One item per key (its display text, the state as the item's object); resets the
    //! checking state to one False per item.
    void FillFilterValues(TStrings* Items);
    //! The checked entries become the visible keys (none checked: every key visible).
    void UpdateFilterFromValuesCheckingState(TStrings* Items, const std::vector<bool>& CheckStates);
    void UpdateKeyValueStatesFromFilterCheckedState(TStrings* Items, const std::vector<bool>& CheckStates);
    //! With hidden keys, each entry's check state becomes its key's visibility.
    void UpdateValuesCheckingStateFromFilter(TStrings* Items, std::vector<bool>& CheckStates) const;
    const std::vector<bool>& ListValuesCheckingState() const { return FListValuesCheckingState; }
    //! The filter in the in-memory filter language, for display; empty without hidden keys.
    QString GetFilterExpressionAsStr() const;
    //! Every key visible again.
    void ClearFilter();
    int PopupListboxDownIndex() const { return FPopupListboxDownIndex; }
    void SetPopupListboxDownIndex(int Value) { FPopupListboxDownIndex = Value; }

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    friend class TPivotDataSourceVo;
    friend class TPivotFieldDataTypeDefVo;
    void PropChanged() { Changed(false); }
    Variant ConvertText(const QString& Text, bool SystemFormat) const;
    const TField* SourceField() const;

    QString FDisplayFormat;
    QString FDisplayName;
    int FDisplayWidth = 0;
    QString FFieldName;
    TFieldDateTimeSliceLevelVo FSliceLevel = dtslNonVo;
    QString FSourceFieldName;
    TPivotValueTypeVo FSumFunction = svtCountVo;
    bool FSumFunctionStored = false;
    std::unique_ptr<TPivotFieldDataTypeDefVo> FTypeDef;
    bool FSortOrder = false;
    std::unique_ptr<TPivotKeyValueStatesVo> FKeyValueStates;
    std::vector<bool> FListValuesCheckingState;
    int FPopupListboxDownIndex = -1;
    //! Position of each source table record's key in the key states, made for FKeyCodesGeneration.
    std::vector<quint32> FSourceKeyCodes;
    quint64 FKeyCodesGeneration = 0;
};

class TPivotFieldsVo : public TCollection
{
    Q_OBJECT

public:
    explicit TPivotFieldsVo(TPivotDataSourceVo* DataSource);

    TPivotDataSourceVo* DataSource() const { return FDataSource; }
    TPivotFieldVo* Add() { return static_cast<TPivotFieldVo*>(TCollection::Add()); }
    TPivotFieldVo* Items(int Index) const { return ItemsAs<TPivotFieldVo>(Index); }
    //! Case-insensitive; nullptr when absent.
    TPivotFieldVo* FindFieldByName(const QString& FieldName) const;
    //! Case-insensitive; -1 when absent.
    int IndexOf(const QString& FieldName) const;
    using TCollection::IndexOf;
    //! One field per dataset field, and one per date part in DefaultDateTimeSliceLevels for each
    //! date or date-time field; clears first when DeleteExistend. Nothing without a dataset.
    void AddAllPivotFields(bool DeleteExistend);
    void RebuildPivotFields() { AddAllPivotFields(true); }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TPivotDataSourceVo* FDataSource;
};

// ---- Value fields --------------------------------------------------------------------------------

class TPivotFieldValueInfoVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString PivotFieldName READ PivotFieldName WRITE SetPivotFieldName)
    Q_PROPERTY(vorlane::TPivotValueTypeVo SumFunction READ SumFunction WRITE SetSumFunction)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TPivotFieldValueInfoVo(TCollection* Collection = nullptr);

    const QString& PivotFieldName() const { return FPivotFieldName; }
    void SetPivotFieldName(const QString& Value);
    TPivotValueTypeVo SumFunction() const { return FSumFunction; }
    //! svtCustomVo is refused (no calculator exists for it).
    void SetSumFunction(TPivotValueTypeVo Value);
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    //! The bound field (by name), or nullptr.
    TPivotFieldVo* PivotField() const { return FPivotField.data(); }
    void SetPivotField(TPivotFieldVo* Value) { FPivotField = Value; }
    //! "Name (Function)" when bound, else the bare name.
    QString DisplayDescription() const;
    QString DisplayName() const override { return DisplayDescription(); }
    void Assign(const TPersistent* Source) override;

private:
    QString FDisplayFormat;
    QPointer<TPivotFieldVo> FPivotField;
    QString FPivotFieldName;
    TPivotValueTypeVo FSumFunction = svtSumVo;
};

class TValueFieldsCollectionVo : public TCollection
{
    Q_OBJECT

public:
    explicit TValueFieldsCollectionVo(TPivotDataSourceVo* DataSource, QObject* Owner = nullptr);

    TPivotDataSourceVo* DataSource() const { return FDataSource; }
    TPivotFieldValueInfoVo* Add() { return static_cast<TPivotFieldValueInfoVo*>(TCollection::Add()); }
    TPivotFieldValueInfoVo* Items(int Index) const { return ItemsAs<TPivotFieldValueInfoVo>(Index); }
    //! An item for PivotField with its proposed function and display format, at Position
    //! (clamped; -1 for the end).
    TPivotFieldValueInfoVo* AddForPivotField(TPivotFieldVo* PivotField, int Position = -1);
    //! Case-sensitive; -1 when absent.
    int IndexByPivotFieldName(const QString& Name) const;
    using TCollection::IndexOf;
    void Move(int CurIndex, int NewIndex);
    //! Binds each item to the data source's pivot field of its name (nullptr when absent).
    void UpdatePivotFieldsFromPivotFieldNames();
    //! The number of value lines a data cell shows.
    int DataLines() const { return Count(); }
    //! Called after every add, delete and item change outside a begin/end update.
    std::function<void(TValueFieldsCollectionVo* Sender)> OnChange;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TPivotDataSourceVo* FDataSource;
};

// ---- Aggregate calculators ------------------------------------------------------------------------

//! Aggregates one value field over a group: ResetAggrHolder, then AggrValue for each record's
//! value, then FinalizeAggregation for the result (Null for a group without values).
class TPivotGridAggregateFunctionCalculatorVo : public TPersistent
{
    Q_OBJECT

public:
    TPivotGridAggregateFunctionCalculatorVo() = default;
    virtual QString DisplayName() const;
    virtual void ResetAggrHolder() { Value = Variant::Null(); }
    virtual void AggrValue(const Variant& AValue) = 0;
    virtual Variant FinalizeAggregation() = 0;

    //! The result of the last FinalizeAggregation.
    Variant Value = Variant::Null();
};

class TPivotGridSumFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;
    void ResetAggrHolder() override;
    //! Starts from the first non-Null value; integers and Booleans (True as 1) add up exactly as
    //! 64-bit integers (a double past their range), other numbers as doubles, currency and BCD in
    //! their own kind; texts must hold numbers.
    void AggrValue(const Variant& AValue) override;
    Variant FinalizeAggregation() override;

private:
    enum TModeVo : quint8 { smNoneVo, smIntVo, smDoubleVo, smVariantVo };
    TModeVo FMode = smNoneVo;
    qint64 FInt = 0;
    double FDouble = 0;
    Variant FVariant;
};

class TPivotGridCountFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;
    void ResetAggrHolder() override
    {
        FCount = 0;
        Value = Variant::Null();
    }
    void AggrValue(const Variant& AValue) override { FCount += AValue.IsNullOrEmpty() ? 0 : 1; }
    //! The number of non-Null values; Null when there were none.
    Variant FinalizeAggregation() override;

private:
    qint64 FCount = 0;
};

class TPivotGridAverageFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;
    void ResetAggrHolder() override;
    void AggrValue(const Variant& AValue) override;
    //! Sum / count of the non-Null values as a double; Null when there were none.
    Variant FinalizeAggregation() override;

private:
    double FSum = 0;
    qint64 FCount = 0;
};

//! Max and Min: the first non-Null value, replaced by any greater (less) one.
class TPivotGridMaxFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;
    void ResetAggrHolder() override { Value = Variant::Null(); }
    void AggrValue(const Variant& AValue) override;
    Variant FinalizeAggregation() override { return Value; }

protected:
    //! The relationship a new value must have to the current one to replace it.
    virtual TVariantRelationship Replaces() const { return vrGreaterThan; }
};

class TPivotGridMinFunctionCalculatorVo : public TPivotGridMaxFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;

protected:
    TVariantRelationship Replaces() const override { return vrLessThan; }
};

class TPivotGridCountDistinctFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    TPivotGridCountDistinctFunctionCalculatorVo();
    ~TPivotGridCountDistinctFunctionCalculatorVo() override;
    QString DisplayName() const override;
    void ResetAggrHolder() override;
    //! Keeps the value's text (case matters); Null and the empty text are not counted.
    void AggrValue(const Variant& AValue) override;
    //! The number of different texts, as an integer.
    Variant FinalizeAggregation() override;

private:
    struct TTextsVo;
    std::unique_ptr<TTextsVo> FTexts;
};

class TPivotGridProductFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    QString DisplayName() const override;
    void ResetAggrHolder() override
    {
        FHasValue = false;
        FProduct = 1;
        Value = Variant::Null();
    }
    //! Starts from the first non-Null value, as a double.
    void AggrValue(const Variant& AValue) override;
    Variant FinalizeAggregation() override;

private:
    bool FHasValue = false;
    double FProduct = 1;
};

//! The variance family over the non-Null values (Welford's running form): the squared
//! deviations divided by n - Deduction, square-rooted when DoSqrt; Null unless n > Deduction
//! (so the sample forms of a single value are Null).
class TPivotGridStDevFunctionCalculatorVo : public TPivotGridAggregateFunctionCalculatorVo
{
    Q_OBJECT

public:
    TPivotGridStDevFunctionCalculatorVo() = default;
    QString DisplayName() const override;
    void ResetAggrHolder() override;
    void AggrValue(const Variant& AValue) override;
    Variant FinalizeAggregation() override;

    int Deduction = 1;
    bool DoSqrt = true;

protected:
    TPivotGridStDevFunctionCalculatorVo(int ADeduction, bool ADoSqrt) : Deduction(ADeduction), DoSqrt(ADoSqrt) { }

private:
    qint64 FCount = 0;
    double FMean = 0;
    double FM2 = 0;
};

class TPivotGridStDevpFunctionCalculatorVo : public TPivotGridStDevFunctionCalculatorVo
{
    Q_OBJECT

public:
    TPivotGridStDevpFunctionCalculatorVo() : TPivotGridStDevFunctionCalculatorVo(0, true) { }
    QString DisplayName() const override;
};

class TPivotGridVarFunctionCalculatorVo : public TPivotGridStDevFunctionCalculatorVo
{
    Q_OBJECT

public:
    TPivotGridVarFunctionCalculatorVo() : TPivotGridStDevFunctionCalculatorVo(1, false) { }
    QString DisplayName() const override;
};

class TPivotGridVarpFunctionCalculatorVo : public TPivotGridStDevFunctionCalculatorVo
{
    Q_OBJECT

public:
    TPivotGridVarpFunctionCalculatorVo() : TPivotGridStDevFunctionCalculatorVo(0, false) { }
    QString DisplayName() const override;
};

//! The calculator class of Function (raises for svtCustomVo).
std::unique_ptr<TPivotGridAggregateFunctionCalculatorVo> CreatePivotCalculatorVo(TPivotValueTypeVo Function);

// ---- Internal tables -----------------------------------------------------------------------------

//! One column of an internal table.
struct TPivotColumnDefVo
{
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    //! The field's display label (none: the name).
    QString Label;
};

//! A memory table the pivot fills through its record store and filters by a key predicate.
class TPivotMemTableVo : public TMemTableVo
{
    Q_OBJECT

public:
    explicit TPivotMemTableVo(QObject* AOwner = nullptr);

    //! Only records Predicate accepts are shown (besides the table's own filters); an empty
    //! predicate shows all. Rebuilds the view when open.
    void SetKeyFilter(std::function<bool(const TMemoryRecordVo* Rec)> Predicate);
    bool HasKeyFilter() const { return bool(FKeyFilter); }

    //! Closes and replaces the structure by Columns, then opens empty.
    void Recreate(const std::vector<TPivotColumnDefVo>& Columns);
    //! The definition of column Name, labelled Label.
    TPivotColumnDefVo ColumnDef(const QString& Name, const QString& Label) const;
    //! Bulk appending: records go straight to the store, one notification at EndFill.
    void BeginFill();
    void EndFill();
    //! A new record with Values (one per column, Null for the rest), appended as fetched data.
    TMemoryRecordVo* AppendValues(const Variant* Values, int Count);
    //! Empties the table, keeping its structure (nothing when closed).
    void ClearRecords();

protected:
    bool HasRecordFilter() const override;
    bool RecordFilter(TMemoryRecordVo* MemRec, int Index) override;
    bool PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts) override;

private:
    std::function<bool(const TMemoryRecordVo* Rec)> FKeyFilter;
    int FFillCount = 0;
};

// ---- Notification interface -----------------------------------------------------------------------

//! What a consumer of pivot data implements (a pivot grid). Consumers unregister before they go.
class IPivotDataSourceNotificationVo
{
public:
    virtual ~IPivotDataSourceNotificationVo() = default;
    //! During a build, at most every 300 ms (and at 100 %): True asks to cancel.
    virtual bool PivotProgress(TPivotDataSourceVo* Sender, qint64 ElapsedMs, int Percent) = 0;
    virtual void PivotStructChanged(TPivotDataSourceVo* Sender) = 0;
    virtual void PivotDefinitionChanged(TPivotDataSourceVo* Sender) = 0;
    virtual void PivotDataChanged(TPivotDataSourceVo* Sender) = 0;
    virtual void PivotDataStartChanging(TPivotDataSourceVo* Sender) = 0;
    virtual void PivotDataCleared(TPivotDataSourceVo* Sender) = 0;
    virtual void PivotDataFinishChanging(TPivotDataSourceVo* Sender) = 0;
};

// ---- The data source -----------------------------------------------------------------------------

class TPivotDataSourceVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(vorlane::TPivotFieldsVo* PivotFields READ PivotFields WRITE SetPivotFields)
    Q_PROPERTY(vorlane::TDateTimeSliceLevelsVo DefaultDateTimeSliceLevels READ DefaultDateTimeSliceLevels WRITE
                   SetDefaultDateTimeSliceLevels)
    Q_CLASSINFO("DefaultDateTimeSliceLevels", "default [dtslYearVo, dtslMonthVo, dtslDayVo]")
    Q_PROPERTY(vorlane::TStringList* ColumnFields READ ColumnFields WRITE SetColumnFields)
    Q_PROPERTY(vorlane::TStringList* RowFields READ RowFields WRITE SetRowFields)
    Q_PROPERTY(vorlane::TValueFieldsCollectionVo* ValueFieldDefs READ ValueFieldDefs WRITE SetValueFieldDefs)

public:
    explicit TPivotDataSourceVo(QObject* AOwner = nullptr);
    ~TPivotDataSourceVo() override;

    // --- Definition ---------------------------------------------------------------------------
    TDataSet* DataSet() const { return FDataSet.data(); }
    void SetDataSet(TDataSet* Value);
    TPivotFieldsVo* PivotFields() const { return FPivotFields; }
    void SetPivotFields(const TPivotFieldsVo* Value);
    TDateTimeSliceLevelsVo DefaultDateTimeSliceLevels() const { return FDefaultDateTimeSliceLevels; }
    void SetDefaultDateTimeSliceLevels(TDateTimeSliceLevelsVo Value) { FDefaultDateTimeSliceLevels = Value; }
    //! Pivot field names on the column axis, outermost first (objects: the bound fields).
    TStringList* ColumnFields() const { return FColumnFields; }
    void SetColumnFields(const TStrings* Value);
    TStringList* RowFields() const { return FRowFields; }
    void SetRowFields(const TStrings* Value);
    TValueFieldsCollectionVo* ValueFieldDefs() const { return FValueFieldDefs; }
    void SetValueFieldDefs(const TValueFieldsCollectionVo* Value);
    //! Nesting counter: the definition change is handled once when it returns to zero.
    void PivotDataStructBeginUpdate();
    void PivotDataStructEndUpdate();

    // --- Building -----------------------------------------------------------------------------
    //! Copies the dataset into SourceTable and refreshes every field's key states.
    void CreateAndFillSourceTable();
    //! Builds the axis and aggregate tables from SourceTable.
    void BuildPivotData();
    void LoadAndBuildPivotData();
    //! The build after fields moved between the axes: without any row, column or value field it
    //! only announces the (empty) data.
    void BuildGridData();
    //! Applies the key filters again and rebuilds the axis and aggregate tables from the base
    //! table as it is.
    void SetDataFilter();
    //! A build is running.
    bool Building() const { return FBuilding; }
    //! An Escape key press reached the application during the running build (the answer a
    //! consumer gives in PivotProgress).
    bool EscapeKeyPending() const;
    bool DataIsEmpty() const;
    bool StructureIsConsistent() const { return true; }

    // --- Consumers ----------------------------------------------------------------------------
    //! Ignored when Consumer is registered already.
    void RegisterChanges(IPivotDataSourceNotificationVo* Consumer);
    void UnRegisterChanges(IPivotDataSourceNotificationVo* Consumer);

    // --- Tables -------------------------------------------------------------------------------
    TPivotMemTableVo* SourceTable() const { return FSourceTable; }
    TPivotMemTableVo* BaseTable() const { return FBaseTable; }
    //! BaseTable's records without its filter.
    TPivotMemTableVo* FullBaseTable() const { return FFullBaseTable; }
    TPivotMemTableVo* ColsTable() const { return FColsTable; }
    TPivotMemTableVo* RowsTable() const { return FRowsTable; }
    //! Column lines of all records with their expanded state ("%Width", -1 expanded).
    TPivotMemTableVo* BaseColsTable() const { return FBaseColsTable; }
    TPivotMemTableVo* OldBaseColsTable() const { return FOldBaseColsTable; }
    TPivotMemTableVo* ResultAggrTable() const { return FResultAggrTable; }
    TPivotMemTableVo* TransResultAggrTable() const { return FTransResultAggrTable; }
    //! The axes of the last build (placeholders included), objects the pivot fields.
    const TStringList* ActualRowFields() const { return FActualRowFlds; }
    const TStringList* ActualColFields() const { return FActualColFlds; }
    //! The value fields of the last build ("Count(*)" when none was defined).
    TValueFieldsCollectionVo* ActualValueFields() const { return FActualValueFields; }
    const QString& RowsFieldNames() const { return FRowsFieldNames; }
    const QString& ColsFieldNames() const { return FColsFieldNames; }
    //! The key filters of all fields joined for display (each field's part in parentheses).
    QString DataFilterText() const;

    TLogTimeMetricEventVo OnLogTimeMetric;

    //! Internal tables are not streamed with the data source.
    void GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TPivotFieldsVo;
    friend class TPivotFieldVo;
    friend class TValueFieldsCollectionVo;
    class TBuildScopeVo;

    // PivotGridsVoSource.cpp: definition, consumers, source table.
    void PivotFieldsChanged();
    void DefinitionChanged();
    void BindNames();
    void BindAxisNames(TStringList* Names);
    template <typename F>
    void NotifyConsumers(F&& Call);
    void LogTimeMetric(const QString& MetricName, qint64 StartTick);
    //! Runs Step and reports its time under MetricName.
    void TimedStep(const QString& MetricName, const std::function<void()>& Step);
    void CreateSourceTableStruct();
    void FillSourceTable();
    bool FillSourceTableFromMemTable();
    void UpdateKeyValueStates();
    //! The key codes of Field's source records, made again when the key states changed.
    const std::vector<quint32>& SourceKeyCodes(TPivotFieldVo* Field);

    // PivotGridsVoBuild.cpp: the build, the base table, filters, progress.
    void RunBuild(const QString& MetricName, bool Filtering);
    void RunBuildSteps(bool Filtering);
    void ApplyPendingChanges();
    void CheckNotBuilding() const;
    void CreateAndFillBaseTable();
    void SetupActualFields();
    void CreateBaseTableStruct();
    void FillBaseTable();
    void ApplyFilters();
    void EmptyBuiltTables();
    void SetControlsDisabled(bool Disabled);
    //! Stores Percent and polls the consumers when 300 ms have passed since the last poll (or at
    //! 100 %); a consumer's True aborts the build (EAbort).
    void ReportProgress(int Percent);
    //! The same with the last stored percent, called from long loops.
    void ProgressTick();

    // PivotGridsVoAxes.cpp: axis tables and aggregate passes.
    void MakeColsRowsTables();
    void MakeBaseColsTable();
    void MakeResultAggrTable();
    void MakeTransResultAggrTable();

    QPointer<TDataSet> FDataSet;
    TPivotFieldsVo* FPivotFields;
    TDateTimeSliceLevelsVo FDefaultDateTimeSliceLevels{dtslYearVo, dtslMonthVo, dtslDayVo};
    TStringList* FColumnFields;
    TStringList* FRowFields;
    TValueFieldsCollectionVo* FValueFieldDefs;

    bool FInternalDefinitionUpdating = false;
    std::vector<IPivotDataSourceNotificationVo*> FNotificationConsumers;
    int FUpdateCount = 0;
    bool FDefinitionChangedPending = false;
    bool FStructChangedPending = false;

    TPivotMemTableVo* FBaseColsTable;
    TPivotMemTableVo* FBaseTable;
    TPivotMemTableVo* FColsTable;
    TPivotMemTableVo* FFullBaseTable;
    TPivotMemTableVo* FOldBaseColsTable;
    TPivotMemTableVo* FResultAggrTable;
    TPivotMemTableVo* FRowsTable;
    TPivotMemTableVo* FSourceTable;
    TPivotMemTableVo* FTransResultAggrTable;

    TStringList* FActualColFlds;
    TStringList* FActualRowFlds;
    TValueFieldsCollectionVo* FActualValueFields;
    QString FColsFieldNames;
    QString FRowsFieldNames;

    qint64 FBuildDataProgressTicks = 0;
    qint64 FCheckCancelRequestTime = 0;
    int FPercent = 0;
    bool FBuilding = false;
    bool FDestroying = false;
    //! Key codes and orders of the base table (see PivotGridsVo_p.h).
    std::unique_ptr<TPivotBuildStateVo> FState;
    std::unique_ptr<TPivotBuildInputGuardVo> FInputGuard;
};

template <typename F>
inline void TPivotDataSourceVo::NotifyConsumers(F&& Call)
{
    // A consumer may unregister (itself or another) while it is told.
    const std::vector<IPivotDataSourceNotificationVo*> Consumers = FNotificationConsumers;
    for (IPivotDataSourceNotificationVo* Consumer : Consumers)
        if (std::find(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer)
            != FNotificationConsumers.end())
            Call(Consumer);
}

} // namespace vorlane
