// TBlobStream: load on creation, store back once when modified.
#include "platform/db/BlobStream.h"

#include "platform/core/ExceptionGuard.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

// Checks run before any loading, so a refused stream never touches the field's content. The later
// uses of dataSet rely on the error call above them not returning.
TBlobStream::TBlobStream(TField* Field, TBlobStreamMode Mode) : FField(Field), FMode(Mode)
{
    TDataSet* dataSet = Field->DataSet();
    if (!dataSet)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SNoDataSet), nullptr, Field->DisplayName());
    if (Mode != bmRead) {
        if (Field->ReadOnly())
            DatabaseErrorFmt(QString::fromLatin1(DBConsts::SFieldReadOnly), nullptr, Field->DisplayName());
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert)
            DatabaseError(QString::fromLatin1(DBConsts::SNotEditing), dataSet);
    }
    // Starts empty but already modified, so opening in bmWrite and writing nothing still clears
    // the field on destruction.
    if (Mode == bmWrite) {
        FModified = true;
        return;
    }
    const QByteArray bytes = Field->AsBytes();
    // The qualified call bypasses the override, which would throw in bmRead and mark freshly
    // loaded content as modified.
    if (!bytes.isEmpty())
        TMemoryStream::Write(bytes.constData(), bytes.size());
    Seek(0, soBeginning);
}

TBlobStream::~TBlobStream()
{
    // An exception leaving a destructor would end the program, so a failed store is handled here.
    // A caller that must see the failure calls Commit itself first.
    if (FModified) {
        try {
            Commit();
        } catch (...) {
            HandleException();
        }
    }
}

qint64 TBlobStream::Write(const void* Buffer, qint64 Count)
{
    if (FMode == bmRead)
        throw EStreamError(QStringLiteral("Stream write error"));
    FModified = true;
    return TMemoryStream::Write(Buffer, Count);
}

void TBlobStream::SetSize(qint64 NewSize)
{
    if (FMode == bmRead)
        throw EStreamError(QStringLiteral("Stream write error"));
    FModified = true;
    TMemoryStream::SetSize(NewSize);
}

void TBlobStream::Truncate()
{
    // The cut is at the current position: at position 4 of 10 bytes, 4 is the new size.
    SetSize(Position());
}

void TBlobStream::Commit()
{
    // Reset before storing, so the destructor does not retry a Commit that threw.
    FModified = false;
    TField* field = FField.data();
    if (!field || !field->DataSet())
        return;
    const QByteArray bytes = ToBytes();
    // Text types are decoded as UTF-8, so the bytes C3 A9 become one character; other types keep
    // the raw bytes.
    if (bytes.isEmpty())
        field->Clear();
    else if (IsStringFieldType(field->DataType()))
        field->SetAsVariant(Variant(QString::fromUtf8(bytes)));
    else
        field->SetAsVariant(Variant(bytes));
    if (auto* blob = qobject_cast<TBlobField*>(field))
        blob->SetModified(true);
}

} // namespace vorlane
