// TMemTableDataVo in a component stream: the custom property "AutoIncCurValue" (stored when
// the counter has moved), and the children "DataStruct" and "RecordsList", written only when
// asked for and, when read, bound to the store's own structure and records list.
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

void TMemTableDataVo::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("AutoIncCurValue"), [this](TReader& Reader) { FAutoIncrement->SetCurValue(Reader.ReadInt64()); },
        [this](TWriter& Writer) { Writer.WriteInteger(FAutoIncrement->CurValue()); },
        FAutoIncrement->CurValue() != FAutoIncrement->InitValue());
}

void TMemTableDataVo::GetChildren(const std::function<void(QObject*)>& Proc, QObject*)
{
    if (FStoreStructInStream)
        Proc(DataStruct());
    if (FStoreRecordsInStream)
        Proc(RecordsList());
}

namespace {

//! The stored class is Base or derives from it.
bool IsStoredClassOf(const QString& ClassName, const QMetaObject* Base)
{
    const TPersistentClass* Class = GetClass(ClassName);
    return Class && Class->MetaObject && Class->MetaObject->inherits(Base);
}

} // namespace

QObject* TMemTableDataVo::FindChildForReading(const QString& ClassName, const QString& ChildName)
{
    auto Is = [](const QString& A, const char* B) { return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0; };
    if (Is(ChildName, "DataStruct") || IsStoredClassOf(ClassName, &TMTDataStructVo::staticMetaObject))
        return DataStruct();
    if (Is(ChildName, "RecordsList") || IsStoredClassOf(ClassName, &TRecordsListVo::staticMetaObject))
        return RecordsList();
    return TComponent::FindChildForReading(ClassName, ChildName);
}

} // namespace vorlane
