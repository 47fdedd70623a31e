#pragma once
// The platform's stream family: an abstract byte stream with a position, memory streams over a
// growable block, byte/string streams, file streams, and adapters to and from QIODevice for Qt
// code that reads devices. Reads past the end (or before the start) return fewer bytes;
// ReadBuffer/WriteBuffer raise when the full count cannot be moved. Saving to a file goes
// through a temporary file that is renamed into place, so a failed save leaves the old file.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QFile;

namespace vorlane {

enum TSeekOrigin : int { soBeginning, soCurrent, soEnd };

// The platform's older word-sized origins, same values as TSeekOrigin.
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

// File stream modes: one open mode or'ed with one share mode (shares are accepted for
// compatibility; the OS here does not enforce them).
constexpr quint16 fmCreate = 0xFF00;
constexpr quint16 fmOpenRead = 0x0000;
constexpr quint16 fmOpenWrite = 0x0001;
constexpr quint16 fmOpenReadWrite = 0x0002;
constexpr quint16 fmShareCompat = 0x0000;
constexpr quint16 fmShareExclusive = 0x0010;
constexpr quint16 fmShareDenyWrite = 0x0020;
constexpr quint16 fmShareDenyRead = 0x0030;
constexpr quint16 fmShareDenyNone = 0x0040;

class TStream
{
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream();

    //! Moves up to Count bytes into Buffer; returns how many were read (0 at the end).
    virtual qint64 Read(void* Buffer, qint64 Count) = 0;
    //! Moves up to Count bytes from Buffer; returns how many were written.
    virtual qint64 Write(const void* Buffer, qint64 Count) = 0;
    //! Returns the new position.
    virtual qint64 Seek(qint64 Offset, TSeekOrigin Origin) = 0;

    virtual qint64 Position() const;
    void SetPosition(qint64 Pos) { Seek(Pos, soBeginning); }
    virtual qint64 Size() const;
    virtual void SetSize(qint64 NewSize);
    //! Bytes between the position and the end.
    qint64 Remaining() const { return qMax<qint64>(0, Size() - Position()); }

    //! Raises EReadError "Stream read error" unless all Count bytes are read.
    void ReadBuffer(void* Buffer, qint64 Count);
    //! Raises EWriteError "Stream write error" unless all Count bytes are written.
    void WriteBuffer(const void* Buffer, qint64 Count);
    void WriteBytes(const QByteArray& Bytes) { WriteBuffer(Bytes.constData(), Bytes.size()); }
    //! Reads exactly Count bytes (EReadError otherwise).
    QByteArray ReadBytes(qint64 Count);
    //! Copies Count bytes from Source's position; Count 0 copies the whole of Source from its
    //! start. Returns the number of bytes copied.
    qint64 CopyFrom(TStream* Source, qint64 Count);
};

// ---- memory streams ----

class TCustomMemoryStream : public TStream
{
public:
    qint64 Read(void* Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Position() const override { return FPosition; }
    qint64 Size() const override { return FSize; }

    char* Memory() { return FMemory; }
    const char* Memory() const { return FMemory; }
    //! The content as a copy.
    QByteArray ToBytes() const { return QByteArray(FMemory, FSize); }

    void SaveToStream(TStream* Stream) const;
    //! Writes to a temporary file beside FileName and renames it into place.
    void SaveToFile(const QString& FileName) const;

protected:
    //! Points the stream at a block it does not own (or that a derived class manages).
    void SetPointer(char* Ptr, qint64 Size);

    char* FMemory = nullptr;
    qint64 FSize = 0;
    qint64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream
{
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    qint64 Write(const void* Buffer, qint64 Count) override;
    void SetSize(qint64 NewSize) override;

    qint64 Capacity() const { return FCapacity; }
    void SetCapacity(qint64 NewCapacity);
    void Clear();

    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);

protected:
    //! Returns a block of at least NewCapacity bytes holding the old content (NewCapacity may be
    //! rounded up; 0 frees the block and returns nullptr). Derived classes that manage memory
    //! another way override it and call Clear() in their own destructor, because the base
    //! destructor can no longer reach the override.
    virtual char* Realloc(qint64& NewCapacity);

private:
    qint64 FCapacity = 0;
};

//! A memory stream whose block is a QByteArray.
class TBytesStream : public TMemoryStream
{
public:
    explicit TBytesStream(const QByteArray& Bytes = QByteArray());
    ~TBytesStream() override;
    //! The content (Size bytes).
    QByteArray Bytes() const { return ToBytes(); }

protected:
    char* Realloc(qint64& NewCapacity) override;

private:
    QByteArray FBytes;
};

//! A byte stream holding UTF-8 text.
class TStringStream : public TBytesStream
{
public:
    explicit TStringStream(const QString& Text = QString());
    explicit TStringStream(const QByteArray& Utf8) : TBytesStream(Utf8) { }
    QString DataString() const { return QString::fromUtf8(Memory(), Size()); }
    //! Reads up to Count bytes as UTF-8.
    QString ReadString(qint64 Count);
    void WriteString(const QString& Text) { WriteBytes(Text.toUtf8()); }
};

// ---- files ----

class TFileStream : public TStream
{
public:
    //! Raises EFCreateError / EFOpenError with the file name and the OS reason.
    TFileStream(const QString& FileName, quint16 Mode);
    ~TFileStream() override;

    qint64 Read(void* Buffer, qint64 Count) override;
    qint64 Write(const void* Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Position() const override;
    qint64 Size() const override;
    void SetSize(qint64 NewSize) override;

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    std::unique_ptr<QFile> FFile;
};

//! Runs Writer on a stream over a temporary file and renames it to FileName when Writer returns;
//! when Writer throws or the file cannot be finished, FileName is untouched and the error is
//! raised (EFCreateError for a file that cannot be created or committed).
void SaveToFileSafely(const QString& FileName, const std::function<void(TStream&)>& Writer);
//! The whole file (EFOpenError when it cannot be opened).
QByteArray ReadFileBytes(const QString& FileName);

// ---- Qt devices ----

//! A TStream over a QIODevice that is open already; the device is not owned.
class TIODeviceStream : public TStream
{
public:
    explicit TIODeviceStream(QIODevice* Device) : FDevice(Device) { }

    qint64 Read(void* Buffer, qint64 Count) override;
    qint64 Write(const void* Buffer, qint64 Count) override;
    qint64 Seek(qint64 Offset, TSeekOrigin Origin) override;
    qint64 Position() const override;
    qint64 Size() const override;

    QIODevice* Device() const { return FDevice; }

private:
    QIODevice* FDevice;
};

//! A QIODevice over a TStream that is not owned. Device positions are the stream's positions;
//! opening starts at the stream's current position. Unbuffered, so the two never disagree.
class TStreamIODevice : public QIODevice
{
public:
    explicit TStreamIODevice(TStream* Stream, QObject* Parent = nullptr);

    bool open(OpenMode Mode) override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 Pos) override;

protected:
    qint64 readData(char* Data, qint64 MaxSize) override;
    qint64 writeData(const char* Data, qint64 MaxSize) override;

private:
    TStream* FStream;
};

} // namespace vorlane
