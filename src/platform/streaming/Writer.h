#pragma once
// TWriter: writes components and values in the binary form.
// A component is its class name, its name, its stored properties (published ones in
// declaration order, then those DefineProperties declares), an end marker, its children
// (GetChildren) and an end marker. Only stored values are written (IsStoredProp): assigned
// or non-default. Object-valued properties are written as their own properties under
// "Prop.Sub"; collections as collection values; references to other components as their name
// path relative to the root ("Table1", "DataStruct.Field1"), or from the top-level owner for
// components outside the root's tree. Integers take the smallest of 8/16/32/64 bits; ASCII
// strings are short or long strings, others wide strings; floats are 10-byte extended. A
// class name longer than 239 characters is refused (its length byte would read as flags).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/core/Currency.h"
#include "platform/core/DateTimeType.h"
#include "platform/streaming/Filer.h"

namespace vorlane {

class TCollection;
class TPropertyInfo;
class Variant;

class TWriter : public TFiler
{
public:
    explicit TWriter(TStream* Stream);
    ~TWriter() override;

    // ---- components ----
    //! The signature and the root with everything below it.
    void WriteDescendent(QObject* Root, QObject* Ancestor = nullptr);
    //! The root without signature (several roots may follow each other).
    void WriteRootComponent(QObject* Root);
    void WriteComponent(QObject* Component);
    //! The stored properties of Instance, without the end marker.
    void WriteProperties(QObject* Instance);
    void WriteCollection(TCollection* Collection);

    // ---- values ----
    void WriteSignature();
    void WriteValue(TValueType Value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    void WritePrefix(TFilerFlags Flags, int AChildPos);
    void WriteInteger(qint64 Value);
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    void WriteChar(QChar Value) { WriteString(QString(Value)); }
    //! A 10-byte extended value.
    void WriteFloat(long double Value);
    void WriteDouble(double Value);
    void WriteSingle(float Value);
    void WriteCurrency(Currency Value);
    void WriteDate(TDateTime Value);
    //! A short or long string when every character is ASCII, else a wide string.
    void WriteString(const QString& Value) { WriteString(QStringView(Value)); }
    void WriteString(QStringView Value);
    void WriteWideString(const QString& Value) { WriteWideString(QStringView(Value)); }
    void WriteWideString(QStringView Value);
    void WriteUTF8Str(const QString& Value);
    //! True/False/nil/Null become their own kinds; anything else an identifier.
    void WriteIdent(const QString& Ident);
    void WriteIdent(QLatin1StringView Ident);
    void WriteSet(const QStringList& Names);
    void WriteBinary(const QByteArray& Bytes);
    //! Empty → nil, Null → Null, numbers, strings, dates, currency, Booleans, byte arrays and
    //! arrays (as lists, where Null and Empty elements are nil, because Null's kind ends a list;
    //! they read back as Null); other kinds raise EWriteError.
    void WriteVariant(const Variant& Value);
    //! A short string (class, component and property names): ASCII, at most 255 characters;
    //! raises EWriteError otherwise.
    void WriteStr(const QString& Value);
    void WriteStr(QLatin1StringView Value);
    void WritePropName(const QString& PropName);

    void DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    //! When on, every writable property and every defined property is written whatever its
    //! stored state (used to capture an object's whole state).
    void SetWriteAll(bool Value) { FWriteAll = Value; }
    bool WriteAll() const { return FWriteAll; }

private:
    void WriteBytes(const void* Data, qint64 Count);
    //! The value kind and the bits of an 8-byte value, little-endian.
    void WriteKindAndBits(TValueType Kind, quint64 Bits);
    void WriteStringAs(QStringView Value, bool Ascii);
    void WriteProperty(QObject* Instance, const TPropertyInfo& Info);
    void WritePropertyValue(QObject* Instance, const TPropertyInfo& Info);
    void WriteNested(QObject* Instance, const QString& Name);
    QString ReferencePath(const QObject* Target) const;
    void WriteChildren(QObject* Component);

    QString FPropPath;
    bool FWriteAll = false;
    int FDepth = 0;
};

//! The children a writer stores inside Component: GetChildren for a TComponent; for another
//! object its child components and named children of registered classes.
void ForEachStreamedChild(QObject* Component, QObject* Root, const std::function<void(QObject*)>& Proc);

} // namespace vorlane
