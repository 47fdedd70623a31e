// Stream family implementation. Memory streams grow geometrically so appending n bytes costs
// O(n) overall; bytes between the old end and a position written past it are zeroed.
#include "platform/core/Streams.h"

#include <QFile>
#include <QSaveFile>
#include <cstdlib>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

// Moves bytes between memory, files and Qt devices through Read, Write and Seek. TStream builds
// its checked and bulk operations on those three, so they work for every derived stream. Memory
// streams share a block pointer, a size and a position; growth runs from Write or SetSize through
// SetCapacity to the virtual Realloc, which decides who owns the block. File and device streams
// keep no position of their own but use the device's.
constexpr qint64 MemoryDelta = 0x2000; // memory streams allocate in blocks of this many bytes
constexpr qint64 CopyBufferSize = 0xF000;

qint64 RoundToDelta(qint64 n)
{
    return (n + (MemoryDelta - 1)) & ~(MemoryDelta - 1);
}

// Nothing is clamped, so the result can be negative or past the end; each Seek decides what to do
// with that.
qint64 SeekTarget(qint64 Offset, TSeekOrigin Origin, qint64 Current, qint64 End)
{
    switch (Origin) {
    case soBeginning: return Offset;
    case soCurrent: return Current + Offset;
    case soEnd: return End + Offset;
    }
    return Current;
}

} // namespace

// ---- TStream ----

TStream::~TStream() = default;

qint64 TStream::Position() const
{
    return const_cast<TStream*>(this)->Seek(0, soCurrent);
}

// Measures by seeking to the end, then puts the position back, so callers see no move. Streams
// that know their size override it.
qint64 TStream::Size() const
{
    auto* self = const_cast<TStream*>(this);
    const qint64 pos = self->Seek(0, soCurrent);
    const qint64 size = self->Seek(0, soEnd);
    self->Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(qint64 /*NewSize*/) { }

// Makes one Read call and does not retry, so a short read raises at once, with the position
// already moved by what was read. A count of 0 never touches Buffer, which may then be null.
void TStream::ReadBuffer(void* Buffer, qint64 Count)
{
    if (Count != 0 && (Count < 0 || Read(Buffer, Count) != Count))
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* Buffer, qint64 Count)
{
    if (Count != 0 && (Count < 0 || Write(Buffer, Count) != Count))
        throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray TStream::ReadBytes(qint64 Count)
{
    // Checked against what remains before allocating, so a corrupt length cannot exhaust memory.
    if (Count < 0 || Count > Remaining())
        throw EReadError(QStringLiteral("Stream read error"));
    QByteArray result(Count, Qt::Uninitialized);
    ReadBuffer(result.data(), Count);
    return result;
}

qint64 TStream::CopyFrom(TStream* Source, qint64 Count)
{
    // An empty source leaves Count at 0, so the loop below does not run and the result is 0.
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->Size();
    }
    const qint64 result = Count;
    // Large copies go in pieces: 100000 bytes move as 61440 and then 38560. If a piece fails, the
    // earlier ones stay written.
    QByteArray buffer(qMin(Count, CopyBufferSize), Qt::Uninitialized);
    while (Count > 0) {
        const qint64 n = qMin<qint64>(Count, buffer.size());
        Source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.constData(), n);
        Count -= n;
    }
    return result;
}

// ---- TCustomMemoryStream ----

qint64 TCustomMemoryStream::Read(void* Buffer, qint64 Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    // After a seek past the end this difference is negative, and the read returns 0.
    const qint64 n = qMin(FSize - FPosition, Count);
    if (n <= 0)
        return 0;
    std::memcpy(Buffer, FMemory + FPosition, size_t(n));
    FPosition += n;
    return n;
}

// Any position is accepted, even a negative one. Read and Write return 0 for a negative position,
// and Write fills the gap when it starts beyond the end.
qint64 TCustomMemoryStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    FPosition = SeekTarget(Offset, Origin, FPosition, FSize);
    return FPosition;
}

// The position is left alone, so a caller that shrinks the content must adjust it.
void TCustomMemoryStream::SetPointer(char* Ptr, qint64 Size)
{
    FMemory = Ptr;
    FSize = Size;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) const
{
    Stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const QString& FileName) const
{
    SaveToFileSafely(FileName, [this](TStream& file) { SaveToStream(&file); });
}

// ---- TMemoryStream ----

TMemoryStream::~TMemoryStream()
{
    // For a TBytesStream the derived destructor has already cleared the block, so this call finds
    // capacity 0 and frees nothing twice.
    Clear();
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::SetCapacity(qint64 NewCapacity)
{
    if (NewCapacity < 0)
        NewCapacity = 0;
    // A capacity below the size cuts the content to fit.
    const qint64 size = qMin(FSize, NewCapacity);
    // Realloc may round NewCapacity up through the reference, so FCapacity is stored afterwards.
    // If it throws, the stream's fields are unchanged.
    SetPointer(Realloc(NewCapacity), size);
    FCapacity = NewCapacity;
}

void TMemoryStream::SetSize(qint64 NewSize)
{
    if (NewSize < 0)
        NewSize = 0;
    const qint64 oldPosition = FPosition;
    const qint64 oldSize = FSize;
    if (NewSize > FCapacity)
        SetCapacity(NewSize);
    // Zeroes fresh memory and also stale bytes left by an earlier shrink, since shrinking keeps
    // the block.
    if (NewSize > oldSize)
        std::memset(FMemory + oldSize, 0, size_t(NewSize - oldSize));
    FSize = NewSize;
    if (oldPosition > NewSize)
        Seek(0, soEnd);
}

qint64 TMemoryStream::Write(const void* Buffer, qint64 Count)
{
    if (FPosition < 0 || Count <= 0)
        return 0;
    const qint64 end = FPosition + Count;
    if (end > FSize) {
        // Growing by at least half keeps repeated small writes cheap: with capacity 16384 and an
        // end of 16385, the new capacity is 24576.
        if (end > FCapacity)
            SetCapacity(qMax(end, FCapacity + FCapacity / 2));
        // Must run after the block has grown and before FSize changes, because the old size marks
        // where the gap starts.
        if (FPosition > FSize)
            std::memset(FMemory + FSize, 0, size_t(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory + FPosition, Buffer, size_t(Count));
    FPosition = end;
    return Count;
}

void TMemoryStream::LoadFromStream(TStream* Stream)
{
    Stream->SetPosition(0);
    const qint64 count = Stream->Size();
    // The old content is given up before reading, so a failed read leaves the new size with
    // incomplete data.
    SetSize(count);
    if (count != 0)
        Stream->ReadBuffer(FMemory, count);
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

char* TMemoryStream::Realloc(qint64& NewCapacity)
{
    // A request equal to the current size is not rounded, so SetCapacity(Size()) trims the block
    // exactly.
    if (NewCapacity > 0 && NewCapacity != FSize)
        NewCapacity = RoundToDelta(NewCapacity);
    if (NewCapacity == FCapacity)
        return FMemory;
    if (NewCapacity == 0) {
        std::free(FMemory);
        return nullptr;
    }
    // The result is kept apart from FMemory because a failed realloc leaves the old block
    // allocated, and the stream must still own it.
    auto* result = static_cast<char*>(std::realloc(FMemory, size_t(NewCapacity)));
    if (!result)
        throw EOutOfMemory(QStringLiteral("Out of memory while expanding memory stream"));
    return result;
}

// ---- TBytesStream ----

TBytesStream::TBytesStream(const QByteArray& Bytes)
{
    // The write reaches this class's Realloc because its own constructor body is running.
    if (!Bytes.isEmpty())
        WriteBytes(Bytes);
    FPosition = 0;
}

TBytesStream::~TBytesStream()
{
    // Releases the block while this class's Realloc can still be called; the base version would
    // pass QByteArray memory to free.
    Clear();
}

char* TBytesStream::Realloc(qint64& NewCapacity)
{
    if (NewCapacity > 0 && NewCapacity != FSize)
        NewCapacity = RoundToDelta(NewCapacity);
    if (NewCapacity == 0) {
        FBytes = QByteArray();
        return nullptr;
    }
    // The array's length is the capacity, not the content size, which stays in FSize. Resizing may
    // move the data, so the new pointer is returned.
    FBytes.resize(NewCapacity);
    return FBytes.data();
}

// ---- TStringStream ----

TStringStream::TStringStream(const QString& Text) : TBytesStream(Text.toUtf8()) { }

// Count is in bytes, so a character can be split: reading 1 byte of a two-byte "é" yields a
// replacement character.
QString TStringStream::ReadString(qint64 Count)
{
    const qint64 n = qMax<qint64>(0, qMin(Count, FSize - FPosition));
    const QString result = QString::fromUtf8(FMemory + FPosition, n);
    FPosition += n;
    return result;
}

// ---- TFileStream ----

TFileStream::TFileStream(const QString& FileName, quint16 Mode)
    : FFileName(FileName), FFile(std::make_unique<QFile>(FileName))
{
    if ((Mode & fmCreate) == fmCreate) {
        if (!FFile->open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError::CreateFmt(QStringLiteral("Cannot create file \"%s\". %s"), FileName,
                                           FFile->errorString());
        return;
    }
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    switch (Mode & 0x3) {
    // Qt truncates a write-only open and makes Append write at the end whatever the position, so
    // writing into an existing file opens it read-write.
    case fmOpenWrite:
    case fmOpenReadWrite: mode = QIODevice::ReadWrite | QIODevice::ExistingOnly; break;
    default: break;
    }
    if (!FFile->open(mode))
        throw EFOpenError::CreateFmt(QStringLiteral("Cannot open file \"%s\". %s"), FileName, FFile->errorString());
}

TFileStream::~TFileStream() = default;

qint64 TFileStream::Read(void* Buffer, qint64 Count)
{
    if (Count <= 0)
        return 0;
    // The device reports errors as -1; turning that into 0 lets ReadBuffer raise on it as a short
    // read.
    return qMax<qint64>(0, FFile->read(static_cast<char*>(Buffer), Count));
}

qint64 TFileStream::Write(const void* Buffer, qint64 Count)
{
    if (Count <= 0)
        return 0;
    return qMax<qint64>(0, FFile->write(static_cast<const char*>(Buffer), Count));
}

qint64 TFileStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    const qint64 target = SeekTarget(Offset, Origin, FFile->pos(), FFile->size());
    // A negative target is ignored and the position stays, unlike in memory streams.
    if (target >= 0)
        FFile->seek(target);
    return FFile->pos();
}

qint64 TFileStream::Position() const
{
    return FFile->pos();
}

qint64 TFileStream::Size() const
{
    return FFile->size();
}

void TFileStream::SetSize(qint64 NewSize)
{
    if (!FFile->resize(qMax<qint64>(0, NewSize)))
        throw EWriteError(FFile->errorString());
    // Keeps the position inside a shortened file, as the memory stream does.
    if (FFile->pos() > FFile->size())
        FFile->seek(FFile->size());
}

void SaveToFileSafely(const QString& FileName, const std::function<void(TStream&)>& Writer)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError::CreateFmt(QStringLiteral("Cannot create file \"%s\". %s"), FileName, file.errorString());
    TIODeviceStream stream(&file);
    try {
        Writer(stream);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // A short write (a full disk, a size limit) may only show when the buffer is flushed; the
    // old file must then stay as it was.
    if (!file.flush() || file.error() != QFileDevice::NoError || file.size() != file.pos()) {
        file.cancelWriting();
        throw EWriteError(QStringLiteral("Stream write error"));
    }
    if (!file.commit())
        throw EFCreateError::CreateFmt(QStringLiteral("Cannot create file \"%s\". %s"), FileName, file.errorString());
}

QByteArray ReadFileBytes(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError::CreateFmt(QStringLiteral("Cannot open file \"%s\". %s"), FileName, file.errorString());
    QByteArray result = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Stream read error"));
    return result;
}

// ---- TIODeviceStream ----

qint64 TIODeviceStream::Read(void* Buffer, qint64 Count)
{
    if (Count <= 0)
        return 0;
    return qMax<qint64>(0, FDevice->read(static_cast<char*>(Buffer), Count));
}

qint64 TIODeviceStream::Write(const void* Buffer, qint64 Count)
{
    if (Count <= 0)
        return 0;
    return qMax<qint64>(0, FDevice->write(static_cast<const char*>(Buffer), Count));
}

qint64 TIODeviceStream::Seek(qint64 Offset, TSeekOrigin Origin)
{
    // A plain position query skips the size lookup and the device seek.
    if (Origin == soCurrent && Offset == 0)
        return FDevice->pos();
    const qint64 target = SeekTarget(Offset, Origin, FDevice->pos(), FDevice->size());
    if (target >= 0)
        FDevice->seek(target);
    return FDevice->pos();
}

qint64 TIODeviceStream::Position() const
{
    return FDevice->pos();
}

qint64 TIODeviceStream::Size() const
{
    return FDevice->size();
}

// ---- TStreamIODevice ----

TStreamIODevice::TStreamIODevice(TStream* Stream, QObject* Parent) : QIODevice(Parent), FStream(Stream) { }

bool TStreamIODevice::open(OpenMode Mode)
{
    // Buffering would let Qt read ahead and move the stream further than the device position
    // shows.
    if (!QIODevice::open(Mode | QIODevice::Unbuffered))
        return false;
    // The base seek sets only the device's position, leaving the stream where it is. It needs an
    // open device, so it follows open.
    return QIODevice::seek(FStream->Position());
}

qint64 TStreamIODevice::size() const
{
    return FStream->Size();
}

bool TStreamIODevice::seek(qint64 Pos)
{
    if (!QIODevice::seek(Pos))
        return false;
    FStream->Seek(Pos, soBeginning);
    return true;
}

qint64 TStreamIODevice::readData(char* Data, qint64 MaxSize)
{
    try {
        // Other code may have moved the stream since the last call, so it is put back to the
        // device position before each transfer.
        FStream->Seek(pos(), soBeginning);
        return FStream->Read(Data, MaxSize);
    } catch (const Exception& e) {
        setErrorString(e.Message());
        return -1;
    }
}

qint64 TStreamIODevice::writeData(const char* Data, qint64 MaxSize)
{
    try {
        FStream->Seek(pos(), soBeginning);
        return FStream->Write(Data, MaxSize);
    } catch (const Exception& e) {
        // Qt expects failures as -1 with an error string, so the platform's exceptions stop here
        // rather than pass through Qt code.
        setErrorString(e.Message());
        return -1;
    }
}

} // namespace vorlane
