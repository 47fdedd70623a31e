// TMTDataStructVo: the field list, lookups by name and GUID, change signalling, type changes
// and restructuring copies. Building from and to the dataset layer is in MTDataStructBuildVo.cpp.
#include "memtable/MTDataStructVo.h"

#include <QMetaObject>
#include <algorithm>

#include "memtable/MTDataFieldsVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"

namespace vorlane {

namespace {

bool SameName(const QString& A, const QString& B)
{
    return QString::compare(A, B, Qt::CaseInsensitive) == 0;
}

//! A new, unowned field of the same class as Source.
TMTDataFieldVo* CreateFieldLike(const TMTDataFieldVo* Source)
{
    // Qt can create the object only if the class has an invokable constructor taking a QObject
    // parent, otherwise it returns null and the exception below is raised. The null parent keeps
    // the new field out of any structure.
    QObject* Made = Source->metaObject()->newInstance(Q_ARG(QObject*, nullptr));
    auto* Field = qobject_cast<TMTDataFieldVo*>(Made);
    if (!Field) {
        delete Made;
        throw Exception(QStringLiteral("Can not create a data field of class %1").arg(Source->ClassName()));
    }
    return Field;
}

// Tells whether a value really holds text before StringView is taken from it.
bool IsStringString(const Variant& Value)
{
    return Value.VarType() == varString || Value.VarType() == varOleStr;
}

//! One value moved to a restructured column: cast to the new type (Null when it does not cast),
//! and cut to the new size when the column became a shorter string column.
Variant ConvertValueToColumn(const Variant& Value, const TMTDataFieldVo* OldField, const TMTDataFieldVo* NewField)
{
    // Null and empty values pass through as they are, without a cast.
    if (Value.IsNullOrEmpty())
        return Value;
    Variant Result;
    try {
        Result = CoerceToVarType(Value, NewField->VarDataType());
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        return Variant::Null();
    }
    const bool NewIsString = qobject_cast<const TMTStringDataFieldVo*>(NewField) != nullptr;
    const bool OldIsString = qobject_cast<const TMTStringDataFieldVo*>(OldField) != nullptr;
    // A string column that did not shrink is not cut. Going from size 10 to 4 turns "ABCDEF" into
    // "ABCD". A former non-string column is checked whatever its size, so 12345 moved to a string
    // column of size 3 becomes "123".
    if (NewIsString && (!OldIsString || OldField->Size() > NewField->Size()) && IsStringString(Result)) {
        const QStringView Text = Result.StringView();
        if (Text.size() > NewField->Size())
            Result = Variant::FromString(Text.left(NewField->Size()).toString(), Result.VarType());
    }
    return Result;
}

} // namespace

// With an owner that is not a TMemTableDataVo, or none, FMemTableData stays null. The structure is
// then detached: it has no records to align and notes changes in FStructChanged.
TMTDataStructVo::TMTDataStructVo(QObject* AOwner)
    : TComponent(AOwner), FMemTableData(qobject_cast<TMemTableDataVo*>(AOwner))
{
}

TMTDataStructVo::~TMTDataStructVo()
{
    // No change signal while going away: the owner is being destroyed too.
    FUpdateCount = 1;
    Clear();
}

// --- Fields ------------------------------------------------------------------------------------

TMTDataFieldVo* TMTDataStructVo::DataFields(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FList[std::size_t(Index)];
}

// AttachNewField sends no signal and InsertField returns at once for a field that has already
// joined, so the signal has to be sent here.
TMTDataFieldVo* TMTDataStructVo::CreateField(TMTDataFieldClassVo FieldClass)
{
    TMTDataFieldVo* Field = FieldClass(this);
    InsertField(Field); // fields of other owners; ours joined when constructed
    StructChanged();
    return Field;
}

void TMTDataStructVo::AttachNewField(TMTDataFieldVo* Field)
{
    // Must come before the push_back, since records are matched by the current column count. With
    // three columns, each three-value record gets a Null at index 3. After the push_back the count
    // would be four and those records would be skipped.
    AlignRecords(FList.size(), true);
    FList.push_back(Field);
    Field->FDataStruct = this;
    Field->FFieldId = FNextFieldId++;
}

// Moves a field here from wherever it was. Its former structure drops it first, along with that
// column's values in its records. A field already in this structure is left in place.
void TMTDataStructVo::InsertField(TMTDataFieldVo* Field)
{
    if (Field->FDataStruct == this)
        return;
    if (Field->FDataStruct)
        Field->FDataStruct->RemoveField(Field);
    AlignRecords(FList.size(), true);
    AppendField(Field);
}

// Leaves the stored records alone, so the caller must bring them in line: InsertField aligns them
// first, Assign converts them first.
void TMTDataStructVo::AppendField(TMTDataFieldVo* Field)
{
    if (Field->Owner() != this)
        InsertComponent(Field);
    FList.push_back(Field);
    Field->FDataStruct = this;
    StructChanged();
}

// The field is taken out but not deleted. If this structure owned it, that ownership ends here and
// passes to the caller.
void TMTDataStructVo::RemoveField(TMTDataFieldVo* Field)
{
    if (Field->FDataStruct != this)
        return;
    const auto Pos = std::find(FList.begin(), FList.end(), Field);
    // Done while the field is still in the list, so that its position and the column count still
    // fit the records.
    AlignRecords(std::size_t(Pos - FList.begin()), false);
    FList.erase(Pos);
    Field->FDataStruct = nullptr;
    if (Field->Owner() == this)
        RemoveComponent(Field);
    StructChanged();
}

// Deletes the fields but does not touch value lists in stored records. Each field is unlinked
// before its deletion, so it no longer points to this structure.
void TMTDataStructVo::Clear()
{
    while (!FList.empty()) {
        TMTDataFieldVo* Field = FList.back();
        FList.pop_back();
        Field->FDataStruct = nullptr;
        delete Field;
    }
    StructChanged();
}

void TMTDataStructVo::GetChildren(const std::function<void(QObject*)>& Proc, QObject*)
{
    for (TMTDataFieldVo* Field : FList)
        Proc(Field);
}

// --- Lookup ------------------------------------------------------------------------------------

TMTDataFieldVo* TMTDataStructVo::FindField(const QString& FieldName) const
{
    // Names are compared without regard to case, and the first match in column order wins.
    for (TMTDataFieldVo* Field : FList)
        if (SameName(Field->FieldName(), FieldName))
            return Field;
    return nullptr;
}

TMTDataFieldVo* TMTDataStructVo::FieldByName(const QString& FieldName) const
{
    TMTDataFieldVo* Field = FindField(FieldName);
    if (!Field)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldNotFound), nullptr, FieldName);
    return Field;
}

TMTDataFieldVo* TMTDataStructVo::FindFieldByGIUD(const QString& GUID) const
{
    // Unlike names, GUIDs are compared exactly, including case. ConvertRecordsTo pairs old and new
    // columns through this lookup.
    for (TMTDataFieldVo* Field : FList)
        if (Field->GUID() == GUID)
            return Field;
    return nullptr;
}

int TMTDataStructVo::FieldIndex(const QString& FieldName) const
{
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (SameName(FList[i]->FieldName(), FieldName))
            return int(i);
    return -1;
}

// An unknown name is treated in two ways. Alone, "Foo" gives an empty result, but in a list such
// as "Id;Foo" it raises an error. Blank parts are skipped, so "Id;;Name" gives two indexes, in the
// order written.
std::vector<int> TMTDataStructVo::FieldsIndex(const QString& FieldNames) const
{
    std::vector<int> Result;
    if (!FieldNames.contains(QLatin1Char(';'))) {
        const int Index = FieldIndex(FieldNames.trimmed());
        if (Index >= 0)
            Result.push_back(Index);
        return Result;
    }
    for (const QString& Part : FieldNames.split(QLatin1Char(';'))) {
        const QString Name = Part.trimmed();
        if (Name.isEmpty())
            continue;
        const int Index = FieldIndex(Name);
        if (Index < 0)
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldNotFound), nullptr, Name);
        Result.push_back(Index);
    }
    return Result;
}

// Appends to List without clearing it. On an unknown name FieldByName raises, and the fields found
// before it stay in List.
void TMTDataStructVo::GetFieldList(std::vector<TMTDataFieldVo*>& List, const QString& FieldNames) const
{
    for (const QString& Part : FieldNames.split(QLatin1Char(';'))) {
        const QString Name = Part.trimmed();
        if (!Name.isEmpty())
            List.push_back(FieldByName(Name));
    }
}

void TMTDataStructVo::CheckFieldName(const QString& FieldName) const
{
    if (FieldName.isEmpty())
        DatabaseError(QString::fromLatin1(DBConsts::SFieldNameMissing));
    // The lookup ignores case, so "id" is refused when "ID" exists.
    if (FindField(FieldName))
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SDuplicateFieldName), nullptr, FieldName);
}

// Field itself is left out of the comparison, so it can keep a name it already has. If others hold
// "Price" and "Price2", the result is "Price3".
QString TMTDataStructVo::UniqueComponentName(const TMTDataFieldVo* Field, const QString& Base) const
{
    auto Taken = [&](const QString& Candidate) {
        for (const TMTDataFieldVo* Other : FList)
            if (Other != Field && SameName(Other->Name(), Candidate))
                return true;
        return false;
    };
    QString Candidate = Base;
    for (int Suffix = 2; Taken(Candidate); ++Suffix)
        Candidate = Base + QString::number(Suffix);
    return Candidate;
}

// --- Change signalling -------------------------------------------------------------------------

void TMTDataStructVo::BeginUpdate()
{
    ++FUpdateCount;
}

// Calls nest, and only the one that brings the count to zero can signal. Its own Changed value
// decides: an inner EndUpdate(true) inside an outer EndUpdate(false) sends nothing. A call without
// a matching BeginUpdate is ignored.
void TMTDataStructVo::EndUpdate(bool Changed)
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && Changed)
        StructChanged();
}

void TMTDataStructVo::StructChanged()
{
    if (FUpdateCount > 0)
        return;
    // A table is told directly. Without one, the flag keeps the fact for later. The callback runs
    // in both cases.
    if (FMemTableData)
        FMemTableData->DataStructChanged();
    else
        FStructChanged = true;
    if (OnStructChanged)
        OnStructChanged(this);
}

void TMTDataStructVo::ForEachRecordValues(const std::function<void(TRecDataValues& Values)>& Action)
{
    // Only the structure the table currently uses may touch its records. A copy being edited must
    // not shift their values.
    if (!FMemTableData || FMemTableData->DataStruct() != this || !FMemTableData->RecordsList())
        return;
    // Only value lists that match the columns as they are now are touched; an empty old or
    // pending list means there is none.
    const std::size_t Columns = FList.size();
    // The Optional flag matters when there are no columns yet. Adding the first column gives an
    // empty FData one Null, while an empty OldData stays empty and still means "none".
    auto Visit = [&](TRecDataValues& Values, bool Optional) {
        if (Values.size() == Columns && !(Optional && Values.empty()))
            Action(Values);
    };
    TRecordsListVo* Records = FMemTableData->RecordsList();
    for (int i = 0; i < Records->Count(); ++i) {
        TMemoryRecordVo* Rec = Records->Rec(i);
        Visit(Rec->FData, false);
        if (Rec->FChanges) {
            Visit(Rec->FChanges->OldData, true);
            Visit(Rec->FChanges->TmpOldRecValue, true);
        }
    }
}

// Index refers to the columns before the change, so call this before FList is altered, for
// inserting and for removing alike.
void TMTDataStructVo::AlignRecords(std::size_t Index, bool Insert)
{
    ForEachRecordValues([&](TRecDataValues& Values) {
        if (Insert)
            Values.insert(Values.begin() + std::ptrdiff_t(Index), Variant::Null());
        else
            Values.erase(Values.begin() + std::ptrdiff_t(Index));
    });
}

// Both indexes must be below the column count. With values A B C D, moving 0 to 2 gives B C A D,
// and moving 2 to 0 gives C A B D. Equal indexes change nothing. FList is not reordered here.
void TMTDataStructVo::MoveRecordValues(std::size_t From, std::size_t To)
{
    ForEachRecordValues([&](TRecDataValues& Values) {
        Variant* First = Values.begin();
        if (From < To)
            std::rotate(First + From, First + From + 1, First + To + 1);
        else
            std::rotate(First + To, First + From, First + From + 1);
    });
}

// --- Type changes and restructuring --------------------------------------------------------------

TMTDataFieldVo* TMTDataStructVo::ChangeFieldType(const QString& FieldName, TMTDataFieldClassVo FieldClass)
{
    // The new field takes the old one's place, and the old one stays alive until the stored values
    // are converted, because the conversion reads the type and size of both. Index and name are
    // saved first, since the old field is deleted before the name is used again.
    TMTDataFieldVo* OldField = FieldByName(FieldName);
    const int Index = OldField->Index();
    const QString Name = OldField->FieldName();
    BeginUpdate();
    TMTDataFieldVo* NewField = nullptr;
    try {
        // Created without an owner so that it does not join the end of the list by itself, which
        // would add a value to every record.
        NewField = FieldClass(nullptr);
        InsertComponent(NewField);
        NewField->FDataStruct = this;
        // With columns A B C and a change of B, the list is now A, new B, old B, C. The records
        // still hold three values, and the one at Index belongs to the column being changed, so no
        // alignment is needed.
        FList.insert(FList.begin() + Index, NewField);
        NewField->FFieldId = FNextFieldId++;
        NewField->AssignField(OldField);
        // The GUID identifies the column across restructuring, so the replacement must carry it on
        // for its values to be found later.
        NewField->SetGUID(OldField->GUID());
        // An alignment copied from the old field is replaced when the two types differ in their
        // default one.
        if (NewField->DefaultAlignment() != OldField->DefaultAlignment())
            NewField->SetAlignment(NewField->DefaultAlignment());
    } catch (...) {
        if (NewField) {
            FList.erase(FList.begin() + Index);
            NewField->FDataStruct = nullptr;
            RemoveComponent(NewField);
            delete NewField;
        }
        // The update count is balanced without a signal, as the type change did not take place.
        EndUpdate(false);
        throw;
    }
    // Values already stored follow the column's new type.
    if (FMemTableData && FMemTableData->DataStruct() == this)
        for (int i = 0; i < FMemTableData->RecordsList()->Count(); ++i) {
            TMemoryRecordVo* Rec = FMemTableData->RecordsList()->Rec(i);
            auto Convert = [&](TRecDataValues& Values) {
                // The size check also passes over empty old or pending lists.
                if (std::size_t(Index) < Values.size())
                    Values[std::size_t(Index)] = ConvertValueToColumn(Values[std::size_t(Index)], OldField, NewField);
            };
            Convert(Rec->FData);
            if (Rec->FChanges) {
                Convert(Rec->FChanges->OldData);
                Convert(Rec->FChanges->TmpOldRecValue);
            }
        }
    // The old field was pushed one place on by the insertion above.
    FList.erase(FList.begin() + Index + 1);
    OldField->FDataStruct = nullptr;
    delete OldField;
    // The name is set only after the old field is gone, so no other column holds it at that
    // moment. Clearing it first makes the setter see a real change.
    NewField->FFieldName.clear();
    NewField->SetFieldName(Name);
    EndUpdate(true);
    return NewField;
}

// Needs a table with a record list, and must run while FList still holds the old fields. Columns
// are paired by GUID, so a renamed column keeps its values, a new one gets Null and a dropped one
// disappears. With old columns g1, g2 and new ones g2, g3, the record (1, "x") becomes ("x",
// Null).
void TMTDataStructVo::ConvertRecordsTo(const TMTDataStructVo* Source)
{
    TRecordsListVo* Records = FMemTableData->RecordsList();
    std::vector<TMTDataFieldVo*> Matched;
    Matched.reserve(std::size_t(Source->Count()));
    for (const TMTDataFieldVo* NewField : Source->FList)
        Matched.push_back(FindFieldByGIUD(NewField->GUID()));
    auto Convert = [&](const TRecDataValues& Old) {
        TRecDataValues New(Matched.size(), Variant::Null());
        for (std::size_t j = 0; j < Matched.size(); ++j)
            if (const TMTDataFieldVo* OldField = Matched[j]) {
                const std::size_t OldIndex = std::size_t(OldField->Index());
                // A value list shorter than the old column list leaves Null in the new column.
                if (OldIndex < Old.size())
                    New[j] = ConvertValueToColumn(Old[OldIndex], OldField, Source->FList[j]);
            }
        return New;
    };
    for (int i = 0; i < Records->Count(); ++i) {
        TMemoryRecordVo* Rec = Records->Rec(i);
        Rec->FData = Convert(Rec->FData);
        if (Rec->FChanges) {
            // An empty list means there are no old values. Converting it would produce a full row
            // of Nulls that looks like real data.
            if (!Rec->FChanges->OldData.empty())
                Rec->FChanges->OldData = Convert(Rec->FChanges->OldData);
            if (!Rec->FChanges->TmpOldRecValue.empty())
                Rec->FChanges->TmpOldRecValue = Convert(Rec->FChanges->TmpOldRecValue);
        }
    }
}

void TMTDataStructVo::Assign(const TMTDataStructVo* Source)
{
    // Copying onto itself would delete the fields before they could be read.
    if (Source == this)
        return;
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(true); });
    // Comes first because the conversion needs the old fields of this structure as well as the
    // fields of Source.
    if (FMemTableData && FMemTableData->DataStruct() == this && FMemTableData->RecordsList()->Count() > 0)
        ConvertRecordsTo(Source);
    while (!FList.empty()) {
        TMTDataFieldVo* Field = FList.back();
        FList.pop_back();
        Field->FDataStruct = nullptr;
        delete Field;
    }
    for (const TMTDataFieldVo* SourceField : Source->FList) {
        TMTDataFieldVo* Field = CreateFieldLike(SourceField);
        AppendField(Field); // the records were converted above
        // AppendField assigns no id, so the copy gets a fresh one from this structure's counter.
        Field->FFieldId = FNextFieldId++;
        Field->AssignField(SourceField);
        // Keeping the GUID lets an edited copy be matched with the original columns when it is
        // assigned back.
        Field->SetGUID(SourceField->GUID());
        Field->UpdateComponentName();
    }
}

void TMTDataStructVo::Assign(const TPersistent* Source)
{
    // The cast pointer selects the overload above. Other sources are left to the base class.
    if (const auto* Struct = qobject_cast<const TMTDataStructVo*>(Source)) {
        Assign(Struct);
        return;
    }
    TComponent::Assign(Source);
}

std::unique_ptr<TMTDataStructVo> TMTDataStructVo::GetCopy() const
{
    // The copy has no owner and so no table, which means Assign sets its FStructChanged. Clearing
    // the flag leaves it to show only edits made after copying.
    auto Copy = std::make_unique<TMTDataStructVo>();
    Copy->Assign(this);
    Copy->ClearStructChanged();
    return Copy;
}

// Takes over the copy, which is destroyed on return. Assign creates its own fields, so nothing
// here points into it afterwards. With Apply false or a null copy, the structure and its records
// stay as they are.
void TMTDataStructVo::EndRestructure(std::unique_ptr<TMTDataStructVo> Copy, bool Apply)
{
    if (Apply && Copy)
        Assign(Copy.get());
}

} // namespace vorlane
