// TWriter: the binary form of components and values.
#include "platform/streaming/Writer.h"

#include <QtEndian>
#include <cstring>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/streaming/Extended.h"

namespace vorlane {

namespace {

bool IsAscii(const QString& S)
{
    for (QChar c : S)
        if (c.unicode() > 127)
            return false;
    return true;
}

template <typename T>
void AppendLE(QByteArray& Out, T Value)
{
    const T le = qToLittleEndian(Value);
    Out.append(reinterpret_cast<const char*>(&le), sizeof(T));
}

// Increments a depth counter for the lifetime of a scope; refuses runaway nesting (a cycle of
// owned sub-objects or lists).
class DepthGuard
{
public:
    explicit DepthGuard(int& Depth) : FDepth(Depth)
    {
        if (++FDepth > MaxStreamNesting) {
            --FDepth;
            throw EWriteError(QStringLiteral("Stream write error"));
        }
    }
    ~DepthGuard() { --FDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& FDepth;
};

} // namespace

void ForEachStreamedChild(QObject* Component, QObject* Root, const std::function<void(QObject*)>& Proc)
{
    if (auto* c = qobject_cast<TComponent*>(Component)) {
        c->GetChildren(Proc, Root);
        return;
    }
    const QObjectList children = Component->children();
    for (QObject* child : children) {
        if (auto* c = qobject_cast<TComponent*>(child)) {
            if (!c->ComponentStyle().Contains(csSubComponent))
                Proc(child);
        } else if (!child->objectName().isEmpty() && GetClass(ClassNameOf(child))) {
            Proc(child);
        }
    }
}

TWriter::TWriter(TStream* Stream) : TFiler(Stream) {}

TWriter::~TWriter() = default;

void TWriter::WriteBytes(const void* Data, qint64 Count)
{
    Stream()->WriteBuffer(Data, Count);
}

// ---- components ----

void TWriter::WriteDescendent(QObject* Root, QObject* /*Ancestor*/)
{
    WriteSignature();
    WriteRootComponent(Root);
}

void TWriter::WriteRootComponent(QObject* Root)
{
    SetRoot(Root);
    WriteComponent(Root);
}

void TWriter::WriteComponent(QObject* Component)
{
    DepthGuard depth(FDepth);
    auto* component = qobject_cast<TComponent*>(Component);
    const bool wasWriting = component && component->ComponentState().Contains(csWriting);
    if (component)
        component->SetState(csWriting, true);
    try {
        WriteStr(ClassNameOf(Component));
        WriteStr(Component->objectName());
        WriteProperties(Component);
        WriteListEnd();
        WriteChildren(Component);
        WriteListEnd();
    } catch (...) {
        if (component && !wasWriting)
            component->SetState(csWriting, false);
        throw;
    }
    if (component && !wasWriting)
        component->SetState(csWriting, false);
}

void TWriter::WriteChildren(QObject* Component)
{
    ForEachStreamedChild(Component, Root(), [this](QObject* child) { WriteComponent(child); });
}

void TWriter::WriteProperties(QObject* Instance)
{
    for (const TPropertyInfo& info : PublishedProperties(Instance->metaObject()))
        WriteProperty(Instance, info);
    if (IStreamableVo* streamable = StreamableOf(Instance))
        streamable->DefineProperties(this);
}

void TWriter::WriteNested(QObject* Instance, const QString& Name)
{
    DepthGuard depth(FDepth);
    const QString saved = FPropPath;
    FPropPath += Name + QLatin1Char('.');
    try {
        WriteProperties(Instance);
    } catch (...) {
        FPropPath = saved;
        throw;
    }
    FPropPath = saved;
}

void TWriter::WriteProperty(QObject* Instance, const TPropertyInfo& Info)
{
    if (!Info.Meta.isStored()
        || Info.StoredText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return;
    switch (Info.Kind) {
    case pkObject: {
        if (QObject* sub = GetObjectProp(Instance, Info))
            WriteNested(sub, Info.Name);
        return;
    }
    case pkCollection: {
        auto* collection = qobject_cast<TCollection*>(GetObjectProp(Instance, Info));
        const bool stored = FWriteAll || Info.StoredMethod < 0 || IsStoredProp(Instance, Info);
        if (collection && stored && (collection->Count() > 0 || FWriteAll)) {
            WritePropName(Info.Name);
            WriteCollection(collection);
        }
        return;
    }
    case pkReference: {
        QObject* target = GetObjectProp(Instance, Info);
        auto* sub = qobject_cast<TComponent*>(target);
        if (sub && sub->parent() == Instance && sub->ComponentStyle().Contains(csSubComponent)) {
            WriteNested(sub, Info.Name);
            return;
        }
        if (!Info.IsWritable() || !target || (!FWriteAll && !IsStoredProp(Instance, Info)))
            return;
        const QString path = ReferencePath(target);
        if (path.isEmpty())
            return; // an unnamed object cannot be referred to by name
        WritePropName(Info.Name);
        WriteIdent(path);
        return;
    }
    default: break;
    }
    if (!Info.IsWritable() || (!FWriteAll && !IsStoredProp(Instance, Info)))
        return;
    WritePropName(Info.Name);
    WritePropertyValue(Instance, Info);
}

void TWriter::WritePropertyValue(QObject* Instance, const TPropertyInfo& Info)
{
    switch (Info.Kind) {
    case pkInteger: {
        const qint64 v = GetOrdProp(Instance, Info);
        QString ident;
        if (Info.Idents && Info.Idents->IntToIdent(int(v), ident))
            WriteIdent(ident);
        else
            WriteInteger(v);
        return;
    }
    case pkInt64: WriteInteger(GetOrdProp(Instance, Info)); return;
    case pkBoolean: WriteBoolean(GetOrdProp(Instance, Info) != 0); return;
    case pkChar: WriteString(GetStrProp(Instance, Info)); return;
    case pkEnumeration: {
        const QString name = GetEnumName(Info, GetOrdProp(Instance, Info));
        if (name.isEmpty())
            throw EWriteError::CreateFmt(QStringLiteral("Cannot write %s.%s: %s"), ClassNameOf(Instance), Info.Name,
                                         QStringLiteral("value out of range"));
        WriteIdent(name);
        return;
    }
    case pkSet: {
        const quint64 mask = quint64(GetOrdProp(Instance, Info));
        QStringList names;
        if (Info.Enum)
            for (int i = 0; i < Info.Enum->Names.size() && i < 64; ++i)
                if (mask & (quint64(1) << i))
                    names.append(Info.Enum->Names.at(i));
        WriteSet(names);
        return;
    }
    case pkFloat: WriteFloat(GetFloatProp(Instance, Info)); return;
    case pkSingle: WriteSingle(float(GetFloatProp(Instance, Info))); return;
    case pkDate: WriteDate(GetFloatProp(Instance, Info)); return;
    case pkCurrency: WriteCurrency(GetCurrencyProp(Instance, Info)); return;
    case pkString: WriteString(GetStrProp(Instance, Info)); return;
    case pkBytes: WriteBinary(GetRawProp(Instance, Info).toByteArray()); return;
    case pkStringList: {
        WriteListBegin();
        for (const QString& s : GetRawProp(Instance, Info).toStringList())
            WriteString(s);
        WriteListEnd();
        return;
    }
    case pkVariant: WriteVariant(GetVariantProp(Instance, Info)); return;
    case pkUnsupported: {
        // A Qt value type that converts to text and back (QUrl, QDate, …) is kept as its text.
        const QVariant raw = GetRawProp(Instance, Info);
        const QMetaType type = Info.Meta.metaType();
        if (QMetaType::canConvert(type, QMetaType::fromType<QString>())
            && QMetaType::canConvert(QMetaType::fromType<QString>(), type)) {
            WriteString(raw.toString());
            return;
        }
        throw EWriteError::CreateFmt(QStringLiteral("Cannot write %s.%s: %s"), ClassNameOf(Instance), Info.Name,
                                     QStringLiteral("unsupported property type ") + Info.TypeName);
    }
    default: return;
    }
}

void TWriter::WriteCollection(TCollection* Collection)
{
    DepthGuard depth(FDepth);
    WriteValue(vaCollection);
    const QString saved = FPropPath;
    FPropPath.clear(); // item properties are named from the item
    try {
        for (int i = 0; i < Collection->Count(); ++i) {
            WriteListBegin();
            WriteProperties(Collection->Items(i));
            WriteListEnd();
        }
    } catch (...) {
        FPropPath = saved;
        throw;
    }
    FPropPath = saved;
    WriteListEnd();
}

QString TWriter::ReferencePath(const QObject* Target) const
{
    const QObject* root = Root();
    if (Target == root)
        return Target->objectName();
    QStringList names;
    const QObject* o = Target;
    for (; o && o != root; o = o->parent()) {
        if (o->objectName().isEmpty())
            return QString();
        names.prepend(o->objectName());
    }
    return names.join(QLatin1Char('.'));
}

// ---- values ----

void TWriter::WriteSignature()
{
    WriteBytes(FilerSignature, 4);
}

void TWriter::WriteValue(TValueType Value)
{
    const quint8 b = quint8(Value);
    WriteBytes(&b, 1);
}

void TWriter::WritePrefix(TFilerFlags Flags, int AChildPos)
{
    if (Flags.IsEmpty())
        return;
    const quint8 prefix = quint8(0xF0 | (Flags.ToMask() & 0x0F));
    WriteBytes(&prefix, 1);
    if (Flags.Contains(ffChildPos))
        WriteInteger(AChildPos);
}

void TWriter::WriteInteger(qint64 Value)
{
    QByteArray out;
    if (Value >= -128 && Value <= 127) {
        out.append(char(vaInt8));
        out.append(char(qint8(Value)));
    } else if (Value >= -32768 && Value <= 32767) {
        out.append(char(vaInt16));
        AppendLE(out, qint16(Value));
    } else if (Value >= qint64(INT32_MIN) && Value <= qint64(INT32_MAX)) {
        out.append(char(vaInt32));
        AppendLE(out, qint32(Value));
    } else {
        out.append(char(vaInt64));
        AppendLE(out, qint64(Value));
    }
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteFloat(long double Value)
{
    quint8 bytes[11];
    bytes[0] = vaExtended;
    quint8 ext[10];
    LongDoubleToExtended(Value, ext);
    std::memcpy(bytes + 1, ext, 10);
    WriteBytes(bytes, 11);
}

void TWriter::WriteDouble(double Value)
{
    QByteArray out;
    out.append(char(vaDouble));
    quint64 bits = 0;
    std::memcpy(&bits, &Value, 8);
    AppendLE(out, bits);
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteSingle(float Value)
{
    QByteArray out;
    out.append(char(vaSingle));
    quint32 bits = 0;
    std::memcpy(&bits, &Value, 4);
    AppendLE(out, bits);
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteCurrency(Currency Value)
{
    QByteArray out;
    out.append(char(vaCurrency));
    AppendLE(out, Value.Raw());
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteDate(TDateTime Value)
{
    QByteArray out;
    out.append(char(vaDate));
    quint64 bits = 0;
    std::memcpy(&bits, &Value, 8);
    AppendLE(out, bits);
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteString(const QString& Value)
{
    if (!IsAscii(Value)) {
        WriteWideString(Value);
        return;
    }
    const QByteArray bytes = Value.toLatin1();
    QByteArray out;
    if (bytes.size() <= 255) {
        out.append(char(vaString));
        out.append(char(quint8(bytes.size())));
    } else {
        out.append(char(vaLString));
        AppendLE(out, qint32(bytes.size()));
    }
    out.append(bytes);
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteWideString(const QString& Value)
{
    QByteArray out;
    out.append(char(vaWString));
    AppendLE(out, qint32(Value.size()));
    for (QChar c : Value)
        AppendLE(out, quint16(c.unicode()));
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteUTF8Str(const QString& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    QByteArray out;
    out.append(char(vaUTF8String));
    AppendLE(out, qint32(utf8.size()));
    out.append(utf8);
    WriteBytes(out.constData(), out.size());
}

void TWriter::WriteIdent(const QString& Ident)
{
    if (Ident.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        WriteValue(vaFalse);
    else if (Ident.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        WriteValue(vaTrue);
    else if (Ident.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNull);
    else if (Ident.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0)
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteSet(const QStringList& Names)
{
    WriteValue(vaSet);
    for (const QString& n : Names)
        WriteStr(n);
    WriteStr(QString());
}

void TWriter::WriteBinary(const QByteArray& Bytes)
{
    QByteArray out;
    out.append(char(vaBinary));
    AppendLE(out, qint32(Bytes.size()));
    WriteBytes(out.constData(), out.size());
    WriteBytes(Bytes.constData(), Bytes.size());
}

void TWriter::WriteVariant(const Variant& Value)
{
    const TVarType type = Value.VarType();
    if (Value.IsArray() && type != varBytes) {
        DepthGuard depth(FDepth);
        WriteListBegin();
        for (int i = Value.ArrayLowBound(); i <= Value.ArrayHighBound(); ++i) {
            const Variant element = Value.ArrayElement(i);
            // Null's own kind ends a list, so inside one Null and Empty are both nil (read
            // back as Null).
            if (element.IsNullOrEmpty())
                WriteValue(vaNil);
            else
                WriteVariant(element);
        }
        WriteListEnd();
        return;
    }
    switch (type) {
    case varEmpty: WriteValue(vaNil); return;
    case varNull: WriteValue(vaNull); return;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64: WriteInteger(Value.AsInt64()); return;
    case varUInt64: {
        const quint64 u = Value.AsUInt64();
        if (u > quint64(INT64_MAX))
            break;
        WriteInteger(qint64(u));
        return;
    }
    case varSingle: WriteSingle(float(Value.AsDouble())); return;
    case varDouble: WriteFloat(Value.AsDouble()); return;
    case varCurrency: WriteCurrency(Value.AsCurrency()); return;
    case varDate: WriteDate(Value.AsDateTime()); return;
    case varBoolean: WriteBoolean(Value.AsBoolean()); return;
    case varString:
    case varUString:
    case varOleStr: WriteString(Value.AsString()); return;
    case varBytes: WriteBinary(Value.AsBytes()); return;
    default: break;
    }
    throw EWriteError::CreateFmt(QStringLiteral("Cannot write a variant of type %s"), VarTypeAsText(type));
}

void TWriter::WriteStr(const QString& Value)
{
    if (Value.size() > 255 || !IsAscii(Value))
        throw EWriteError::CreateFmt(QStringLiteral("Cannot write the name '%s'"), Value);
    const QByteArray bytes = Value.toLatin1();
    const quint8 n = quint8(bytes.size());
    WriteBytes(&n, 1);
    WriteBytes(bytes.constData(), bytes.size());
}

void TWriter::WritePropName(const QString& PropName)
{
    WriteStr(FPropPath + PropName);
}

void TWriter::DefineProperty(const QString& Name, const TReaderProc& /*ReadData*/, const TWriterProc& WriteData,
                             bool HasData)
{
    if ((HasData || FWriteAll) && WriteData) {
        WritePropName(Name);
        WriteData(*this);
    }
}

void TWriter::DefineBinaryProperty(const QString& Name, const TStreamProc& /*ReadData*/, const TStreamProc& WriteData,
                                   bool HasData)
{
    if (!(HasData || FWriteAll) || !WriteData)
        return;
    TMemoryStream data;
    WriteData(data);
    WritePropName(Name);
    WriteBinary(data.ToBytes());
}

} // namespace vorlane
