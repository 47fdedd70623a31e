#pragma once
// TMTDataStructVo: the ordered column list of a record store. It owns its data fields, builds
// itself from dataset field definitions or live fields, produces field definitions again, and
// restructures a store that already holds records (columns matched by GUID, values converted).
// Invariants:
//  - DataFields(i)->Index() == i for every field; field names are unique (case-insensitive).
//  - Every change is signalled once: to the owning table data when attached, else by setting
//    StructChanged; OnStructChanged fires after either. Inside BeginUpdate/EndUpdate nothing is
//    signalled until the outermost EndUpdate(true).
//  - Every record of the owning store has one value per column: adding a field (InsertField,
//    a field made with this structure as owner, a stream read) gives each record a Null value
//    for it, removing one takes its value out, moving one (SetIndex) moves its values with it;
//    Assign converts the records to the new columns.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

#include "memtable/MTDataFieldVo.h"
#include "platform/core/Component.h"

namespace vorlane {

class TMemTableDataVo;
class TField;
class TFields;
class TFieldDef;
class TFieldDefs;
class TMTDataStructVo;

using TMTDataStructNotifyEventVo = std::function<void(TMTDataStructVo* Sender)>;

class TMTDataStructVo : public TComponent
{
    Q_OBJECT

    friend class TMTDataFieldVo;
    friend class TMemTableDataVo;

public:
    //! Owned by a table data it reports its changes to that table data; any other owner (or
    //! none) makes a free-standing structure.
    explicit TMTDataStructVo(QObject* AOwner = nullptr);
    ~TMTDataStructVo() override;

    // --- Fields ------------------------------------------------------------------------------
    int Count() const { return int(FList.size()); }
    TMTDataFieldVo* DataFields(int Index) const;
    //! DataFields without the range check, for the per-value paths that checked Index already.
    TMTDataFieldVo* DataFieldAt(std::size_t Index) const noexcept { return FList[Index]; }
    TMemTableDataVo* MemTableData() const { return FMemTableData; }
    //! Constructs a field of the class, appends it and stamps its FieldId.
    TMTDataFieldVo* CreateField(TMTDataFieldClassVo FieldClass);
    template <typename T>
    T* CreateField()
    {
        return static_cast<T*>(CreateField(&MTDataFieldClass<T>));
    }
    //! Appends Field (taking ownership). A field constructed with this structure as its owner
    //! is appended by its constructor.
    void InsertField(TMTDataFieldVo* Field);
    //! Takes Field out (when it is ours); the caller then owns it.
    void RemoveField(TMTDataFieldVo* Field);
    //! Frees every field, last to first.
    void Clear();

    // --- Lookup ------------------------------------------------------------------------------
    //! Case-insensitive, locale-aware; nullptr when absent.
    TMTDataFieldVo* FindField(const QString& FieldName) const;
    //! Raises "Field '%s' not found".
    TMTDataFieldVo* FieldByName(const QString& FieldName) const;
    TMTDataFieldVo* FindFieldByGIUD(const QString& GUID) const;
    //! Case-insensitive ordinal comparison; -1 when absent.
    int FieldIndex(const QString& FieldName) const;
    //! A ';'-list: every name must exist ("Field '%s' not found"); a single name gives one
    //! index, or none when unknown.
    std::vector<int> FieldsIndex(const QString& FieldNames) const;
    void GetFieldList(std::vector<TMTDataFieldVo*>& List, const QString& FieldNames) const;
    //! Raises "Field name missing" for an empty name, "Duplicate field name '%s'" for a taken one.
    void CheckFieldName(const QString& FieldName) const;

    // --- Changing the structure ----------------------------------------------------------------
    //! Replaces the field by one of another class at the same index, keeping its properties and
    //! GUID.
    TMTDataFieldVo* ChangeFieldType(const QString& FieldName, TMTDataFieldClassVo FieldClass);
    //! Takes Source's columns; the records of the owning store are converted column by column.
    void Assign(const TMTDataStructVo* Source);
    void Assign(const TPersistent* Source) override;
    //! A free-standing copy: same classes, GUIDs and properties.
    std::unique_ptr<TMTDataStructVo> GetCopy() const;
    std::unique_ptr<TMTDataStructVo> BeginRestructure() const { return GetCopy(); }
    //! Assigns Copy when Apply is true; the copy is freed either way.
    void EndRestructure(std::unique_ptr<TMTDataStructVo> Copy, bool Apply);

    void BeginUpdate();
    void EndUpdate(bool StructChanged);
    //! Signals one change (see the invariants above).
    void StructChanged();
    bool IsStructChanged() const { return FStructChanged; }
    void ClearStructChanged() { FStructChanged = false; }

    TMTDataStructNotifyEventVo OnStructChanged;

    // --- Building from and to the dataset layer -----------------------------------------------
    void BuildStructFromFieldDefs(TFieldDefs* FieldDefs);
    TMTDataFieldVo* BuildDataFieldForFieldDef(TFieldDef* FieldDef);
    TMTDataFieldVo* BuildDataFieldForDef(const QString& Name, TFieldType DataType, int Precision, int Size);
    //! The data field for a live field: the registered builder of its dataset's class when
    //! there is one, else BuildAndCopyDataFieldForField.
    TMTDataFieldVo* BuildDataFieldForField(TField* Field);
    TMTDataFieldVo* BuildAndCopyDataFieldForField(TField* Field);
    void BuildStructFromFields(TFields* Fields);
    void BuildFieldDefsFromStruct(TFieldDefs* FieldDefs) const;

    //! Builds the data field for a live field of a dataset class with registered features, or
    //! answers nullptr to fall back to the default. Installed by the dataset-features layer.
    using TDataFieldForFieldBuilderVo = std::function<TMTDataFieldVo*(TMTDataStructVo* DataStruct, TField* Field)>;
    static void SetDataFieldForFieldBuilder(TDataFieldForFieldBuilderVo Builder);

protected:
    void GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root) override;

private:
    //! Raises for a type with no data field class, before anything is created.
    static TMTDataFieldClassVo CheckedFieldClass(TFieldType DataType, const QString& FieldName);
    //! The component name a field gets for its field name (unique in this structure).
    QString UniqueComponentName(const TMTDataFieldVo* Field, const QString& FieldName) const;
    void ConvertRecordsTo(const TMTDataStructVo* Source);
    //! Appends a field under construction, without signalling (its type is not known yet).
    void AttachNewField(TMTDataFieldVo* Field);
    void DestroyOwnerTable();
    //! Inserts a Null value at Index into (or erases Index from) every record value list of
    //! the owning store that has one value per current column (and, for the old and pending
    //! values, is not empty).
    void AlignRecords(std::size_t Index, bool Insert);
    //! Moves the value at From to To in every such value list (a field changed its Index).
    void MoveRecordValues(std::size_t From, std::size_t To);
    void ForEachRecordValues(const std::function<void(TRecDataValues& Values)>& Action);
    //! Takes Field into the list and signals; the records are the caller's concern.
    void AppendField(TMTDataFieldVo* Field);

    std::vector<TMTDataFieldVo*> FList;
    TMemTableDataVo* FMemTableData;
    qint64 FNextFieldId = 1;
    bool FStructChanged = false;
    int FUpdateCount = 0;
};

} // namespace vorlane
