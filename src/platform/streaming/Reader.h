#pragma once
// TReader: reads components and values of the binary form.
//
// Safety: every length is checked against the bytes that remain before anything is allocated
// or read ("Stream read error"); objects, lists and collections nest at most MaxStreamNesting
// deep; a value of an unknown kind or of the wrong kind for a property is "Invalid property
// value"; an unknown class is "Class %s not found"; an unknown property "Property %s does not
// exist"; errors while reading a property say "Error reading %s.%s: %s".
// Objects are created only through the class registry. Before a tree is read its whole
// structure is walked once, so a truncated or malformed stream is refused before any object is
// touched. Reading into an existing root first records its state and that of every existing
// child the stream binds (by name through FindChildForReading, which must not change anything),
// before anything is read; when the read fails, the objects it created are freed and the
// recorded state is put back (values refused for the order they came back in are retried),
// so the target is left as it was.
// On success every component read gets Loaded() once, after references were resolved, and every
// other object read that has IStreamableVo gets StreamLoaded() the same way.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <memory>

#include "platform/core/Currency.h"
#include "platform/core/DateTimeType.h"
#include "platform/streaming/Filer.h"

namespace vorlane {

class TCollection;
class TPropertyInfo;
class Variant;

//! Looks up a top-level component by name for references that leave the root's tree.
using TFindGlobalComponent = std::function<QObject*(const QString& Name)>;
void SetFindGlobalComponent(TFindGlobalComponent Proc);

class TReader : public TFiler
{
public:
    //! Reads from the stream's position; the stream is left after what was consumed.
    explicit TReader(TStream* Stream);
    ~TReader() override;

    // ---- components ----
    //! Reads the signature and one object into Root, or into a new object of the stored class
    //! owned by Owner() when Root is null. Returns the object read.
    QObject* ReadRootComponent(QObject* Root);
    //! Owner of a root the reader creates.
    QObject* Owner() const { return FOwner; }
    void SetOwner(QObject* Value) { FOwner = Value; }

    // ---- values ----
    void ReadSignature();
    TValueType ReadValue()
    {
        const quint8 b = ReadByte();
        if (b > vaLast)
            RaiseInvalidValue();
        return TValueType(b);
    }
    TValueType NextValue() const
    {
        Need(1);
        return TValueType(quint8(FData[FPos]));
    }
    //! Reads a value kind and raises "Invalid property value" when it is not Value.
    void CheckValue(TValueType Value)
    {
        if (ReadValue() != Value)
            RaiseInvalidValue();
    }
    bool EndOfList() const { return NextValue() == vaNull; }
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }
    void ReadPrefix(TFilerFlags& Flags, int& AChildPos);
    void SkipValue();
    //! 8/16/32-bit integers (and 64-bit ones that fit).
    qint32 ReadInteger();
    qint64 ReadInt64()
    {
        switch (ReadValue()) {
        case vaInt8: return qint8(ReadByte());
        case vaInt16: return ReadLE<qint16>();
        case vaInt32: return ReadLE<qint32>();
        case vaInt64: return ReadLE<qint64>();
        default: RaiseInvalidValue();
        }
    }
    bool ReadBoolean();
    QChar ReadChar();
    //! Extended, double, single, currency, date and integer values.
    long double ReadExtended();
    double ReadFloat() { return double(ReadExtended()); }
    double ReadDouble() { return double(ReadExtended()); }
    float ReadSingle() { return float(ReadExtended()); }
    Currency ReadCurrency();
    TDateTime ReadDate() { return double(ReadExtended()); }
    //! Short, long, wide and UTF-8 strings.
    QString ReadString();
    //! Identifiers, and True/False/nil/Null as their names.
    QString ReadIdent();
    QStringList ReadSet();
    QByteArray ReadBinary();
    //! nil → Empty, Null → Null, lists → variant arrays, the rest by kind.
    Variant ReadVariant();
    //! A short string (class, component or property name).
    QString ReadStr();

    // ---- values as stored (views into the bytes being read; valid while the reader lives) ----
    //! The units of a string value as the binary form keeps them, for a caller that
    //! re-encodes them without building a QString.
    struct TStringUnits
    {
        //! vaString/vaLString: Latin-1 bytes; vaWString: UTF-16 little-endian units;
        //! vaUTF8String: UTF-8 bytes.
        TValueType Kind;
        const char* Data;
        //! Bytes, or UTF-16 units for vaWString.
        qint64 Count;
    };
    //! Short, long, wide and UTF-8 strings, checked as ReadString checks them.
    TStringUnits ReadStringUnits();
    //! The bytes from the position on, for a caller that decodes values in place where they
    //! are all there (and reads through the checked calls otherwise); Skip moves past what it
    //! decoded (at most Available()).
    qint64 Available() const { return FEnd - FPos; }
    const char* Current() const { return FData + FPos; }
    void Skip(qint64 Count) { FPos += Count; }
    //! A short string's Latin-1 bytes.
    QByteArrayView ReadStrBytes();
    QByteArrayView ReadBinaryBytes();

    //! The name of the property being read (the last part of a dotted name).
    const QString& PropName() const { return FPropName; }

    void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    //! Reads the properties of one object up to (not including) the end marker into Instance;
    //! used to put back recorded state.
    void ReadPropertiesInto(QObject* Instance);

private:
    struct Snapshot;
    struct Fixup
    {
        QPointer<QObject> Instance;
        const TPropertyInfo* Info;
        QString Name;
        QString Context;
    };

    void Read(void* Buffer, qint64 Count)
    {
        Need(Count);
        if (Count > 0)
            std::memcpy(Buffer, FData + FPos, size_t(Count));
        FPos += Count;
    }
    void Need(qint64 Count) const
    {
        if (Count < 0 || Count > FEnd - FPos)
            RaiseReadError();
    }
    quint8 ReadByte()
    {
        Need(1);
        return quint8(FData[FPos++]);
    }
    //! "Stream read error" / "Invalid property value" (EReadError).
    [[noreturn]] static void RaiseReadError();
    [[noreturn]] static void RaiseInvalidValue();
    template <typename T>
    T ReadLE()
    {
        T value;
        Read(&value, sizeof(T));
        return qFromLittleEndian(value);
    }
    void Enter();
    void Leave() { --FDepth; }
    void SyncStream();

    void ValidateObject();
    void ValidateCollection();
    QObject* ReadObject(QObject* Parent, QObject* Target);
    QObject* FindBoundChild(QObject* Parent, const QString& ClassName, const QString& Name);
    QObject* BindOrCreateChild(QObject* Parent, const QString& ClassName, const QString& Name);
    void RememberBoundChildren(QObject* Parent);
    void RememberChildrenOf(QObject* Parent);
    void SkipProperties();
    void ReadProperty(QObject* Instance);
    void ReadPropertyValue(QObject* Instance, const QString& Path);
    void ReadPublished(QObject* Instance, const TPropertyInfo& Info);
    void ReadCollectionInto(TCollection* Collection);
    bool ReadCustom(QObject* Instance, const QString& Name);
    void ResolveFixups();
    QObject* ResolveReference(const QString& Path) const;
    void Remember(QObject* Object);
    void Rollback();
    void FinishLoading();

    QByteArray FOwnedData;
    const char* FData = nullptr;
    qint64 FBase = 0; // stream position of FData[0]
    qint64 FPos = 0;
    qint64 FEnd = 0;
    int FDepth = 0;
    QObject* FOwner = nullptr;
    QString FPropName;
    bool FCustomFound = false;

    // The read in progress: created objects, recorded state, objects to be told they loaded,
    // references to resolve.
    QList<QPointer<QObject>> FCreated;
    std::vector<std::unique_ptr<Snapshot>> FSnapshots;
    QList<QPointer<QObject>> FLoaded;
    QList<Fixup> FFixups;
};

} // namespace vorlane
