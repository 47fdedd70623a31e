// TMemBlobStreamVo: load on creation, store back on Commit (or, as a fallback, on destruction).
#include "memtable/MemBlobStreamVo.h"

#include "platform/core/ExceptionGuard.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

bool IsAnsiTextBlob(TFieldType Type)
{
    return Type == ftMemo || Type == ftFmtMemo || Type == ftFixedChar || Type == ftOraClob;
}

bool IsWideTextBlob(TFieldType Type)
{
    return Type == ftFixedWideChar || Type == ftWideMemo;
}

} // namespace

QByteArray TMemBlobStreamVo::ValueToBytes(const Variant& Value, TFieldType FieldType)
{
    if (Value.IsNullOrEmpty())
        return QByteArray();
    if (Value.IsBytes())
        return Value.AsBytes();
    if (Value.IsStr()) {
        const QString text = Value.AsString();
        // QString::size() counts 16-bit units, hence the doubling: "abc" becomes 6 bytes here and
        // 3 as UTF-8 below. The QByteArray copies the data, so it outlives the local text.
        if (IsWideTextBlob(FieldType) || Value.VarType() == varOleStr)
            return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return text.toUtf8();
    }
    return Value.AsBytes();
}

Variant TMemBlobStreamVo::BytesToValue(const QByteArray& Bytes, TFieldType FieldType)
{
    if (IsAnsiTextBlob(FieldType))
        return Variant::FromString(QString::fromUtf8(Bytes), varString);
    if (IsWideTextBlob(FieldType)) {
        // An odd last byte cannot be half a character: it is dropped rather than misread.
        return Variant::FromString(
            QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2), varOleStr);
    }
    return Variant(Bytes);
}

TMemBlobStreamVo::TMemBlobStreamVo(TField* Field, TBlobStreamMode Mode)
    : FField(Field), FDataSet(Field->DataSet()), FMode(Mode)
{
    TDataSet* dataSet = Field->DataSet();
    if (!dataSet)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SNoDataSet), nullptr, Field->DisplayName());
    // These checks run before anything is loaded. A refused writer leaves by exception from the
    // constructor, so the destructor never runs and nothing is stored.
    if (Mode != bmRead) {
        if (Field->ReadOnly())
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldReadOnly), dataSet, Field->DisplayName());
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert)
            DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), dataSet);
    }
    // A write stream counts as modified from the start: committing it untouched stores empty
    // content, which is how a blob is cleared.
    if (Mode == bmWrite) {
        FModified = true;
        return;
    }
    FFieldData = dataSet->GetFieldValue(Field);
    const QByteArray bytes = ValueToBytes(FFieldData, Field->DataType());
    // The inherited Write is called by name because this class's own would raise in bmRead and
    // would set FModified, so that merely reading a blob would store it back.
    if (!bytes.isEmpty())
        TMemoryStream::Write(bytes.constData(), bytes.size());
    // Loading leaves the position at the end; without the rewind the first read would return
    // nothing.
    Seek(0, soBeginning);
}

TMemBlobStreamVo::~TMemBlobStreamVo()
{
    if (!FModified)
        return;
    // An exception leaving a destructor ends the program, so a failing store is handed to the
    // handler instead.
    try {
        Commit();
    } catch (...) {
        HandleException();
    }
}

qint64 TMemBlobStreamVo::Write(const void* Buffer, qint64 Count)
{
    if (FMode == bmRead)
        throw EStreamError(QStringLiteral("Stream write error"));
    FModified = true;
    return TMemoryStream::Write(Buffer, Count);
}

void TMemBlobStreamVo::SetSize(qint64 NewSize)
{
    if (FMode == bmRead)
        throw EStreamError(QStringLiteral("Stream write error"));
    // A change of size alone counts as a modification, so shrinking without any Write is stored
    // too.
    FModified = true;
    TMemoryStream::SetSize(NewSize);
}

void TMemBlobStreamVo::Truncate()
{
    // Going through SetSize brings the read-only check and the modified mark along. At position 3
    // of a 10-byte stream the first 3 bytes remain.
    SetSize(Position());
}

void TMemBlobStreamVo::Commit()
{
    if (!FModified)
        return;
    // Cleared first: a failing store is reported once, not again by the destructor.
    FModified = false;
    TField* field = FField.data();
    TDataSet* dataSet = FDataSet.data();
    // Both are QPointers, which turn null when their object is destroyed. With either gone there
    // is nowhere to store, and the content is dropped without an error.
    if (!field || !dataSet)
        return;
    const QByteArray bytes = ToBytes();
    dataSet->SetFieldData(field, BytesToValue(bytes, field->DataType()));
    // Reached only when SetFieldData succeeded, so a failed store does not mark the field. A field
    // that is not a TBlobField gets the value alone.
    if (auto* blob = qobject_cast<TBlobField*>(field))
        blob->SetModified(true);
}

} // namespace vorlane
