// TWriter: the binary form of components and values.
#include "platform/streaming/Writer.h"

#include <QtEndian>
#include <cstring>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/streaming/ValueEncoding_p.h"

namespace vorlane {

namespace {

using namespace valueform;

// A value of up to this many bytes is assembled on the stack and handed over in one write.
constexpr qsizetype SmallValueBytes = 512;

// Increments a depth counter for the lifetime of a scope; refuses runaway nesting (a cycle of
// owned sub-objects or lists).
class DepthGuard
{
public:
    // Counts the level before testing it, so exactly MaxStreamNesting guards can be alive at once
    // and the next one throws. Without the limit, a sub-object or list that contains itself would
    // recurse until the stack ran out.
    explicit DepthGuard(int& Depth) : FDepth(Depth)
    {
        if (++FDepth > MaxStreamNesting) {
            // The destructor does not run for an object whose constructor throws, so the increment
            // has to be undone here. Otherwise the writer's counter would stay one too high after
            // the error.
            --FDepth;
            throw EWriteError(QStringLiteral("Stream write error"));
        }
    }
    ~DepthGuard() { --FDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    // Refers to the writer's own counter, so components, nested objects, collections and variant
    // arrays all count toward the same limit.
    int& FDepth;
};

} // namespace

// A TComponent decides for itself which children to report, and Root is passed on to it. For
// another QObject the direct children are examined here, and an unnamed or unregistered plain
// object is passed over without an error.
void ForEachStreamedChild(QObject* Component, QObject* Root, const std::function<void(QObject*)>& Proc)
{
    if (auto* c = qobject_cast<TComponent*>(Component)) {
        c->GetChildren(Proc, Root);
        return;
    }
    // Iterates over a copy of the list, so a Proc that adds or removes children does not disturb
    // the loop.
    const QObjectList children = Component->children();
    for (QObject* child : children) {
        if (auto* c = qobject_cast<TComponent*>(child)) {
            // Sub-components are left out because WriteProperty writes them in place, under the
            // name of the property that holds them. Reporting them here as well would store them
            // twice.
            if (!c->ComponentStyle().Contains(csSubComponent))
                Proc(child);
        } else if (!child->objectName().isEmpty() && GetClass(ClassNameOf(child))) {
            Proc(child);
        }
    }
}

TWriter::TWriter(TStream* Stream) : TFiler(Stream) { }

TWriter::~TWriter() = default;

void TWriter::WriteBytes(const void* Data, qint64 Count)
{
    Stream()->WriteBuffer(Data, Count);
}

// ---- components ----

void TWriter::WriteDescendent(QObject* Root, QObject* /*Ancestor*/)
{
    // The signature is written once in front of the root. WriteRootComponent leaves it out, so a
    // caller that uses that method directly decides whether one is needed.
    WriteSignature();
    WriteRootComponent(Root);
}

void TWriter::WriteRootComponent(QObject* Root)
{
    // The root must be set before anything is written, because ReferencePath and WriteChildren
    // both measure from Root().
    SetRoot(Root);
    WriteComponent(Root);
}

void TWriter::WriteComponent(QObject* Component)
{
    DepthGuard depth(FDepth);
    auto* component = qobject_cast<TComponent*>(Component);
    // Remembers whether csWriting was already set, so that an inner write of the same component
    // does not clear the flag while an outer write is still running. For an object that is not a
    // TComponent there is no flag to keep.
    const bool wasWriting = component && component->ComponentState().Contains(csWriting);
    if (component)
        component->SetState(csWriting, true);
    try {
        const QString className = ClassNameOf(Component);
        if (className.size() > MaxClassNameLength) // would read back as the flags byte
            throw EWriteError::CreateFmt(QStringLiteral("Cannot write the name '%s'"), className);
        // Both names go through WriteStr, so a class or object name that is not ASCII or exceeds
        // 255 characters raises EWriteError. An empty object name is allowed and is stored as an
        // empty string.
        WriteStr(className);
        WriteStr(Component->objectName());
        WriteProperties(Component);
        // Ends the property list. The second end marker below ends the child list, so a component
        // with no properties and no children still writes both.
        WriteListEnd();
        WriteChildren(Component);
        WriteListEnd();
    } catch (...) {
        // The flag is cleared on failure too, then the exception continues. Bytes already handed
        // to the stream are not taken back.
        if (component && !wasWriting)
            component->SetState(csWriting, false);
        throw;
    }
    if (component && !wasWriting)
        component->SetState(csWriting, false);
}

void TWriter::WriteChildren(QObject* Component)
{
    // Each child goes back through WriteComponent, so the tree is written depth first: a child's
    // own children are complete before its next sibling starts.
    ForEachStreamedChild(Component, Root(), [this](QObject* child) { WriteComponent(child); });
}

// Shared by components, nested objects and collection items. It writes no end marker, which lets
// WriteNested mix a sub-object's properties into the surrounding list, while the other callers
// close the list themselves.
void TWriter::WriteProperties(QObject* Instance)
{
    for (const TPropertyInfo& info : PublishedProperties(Instance->metaObject()))
        WriteProperty(Instance, info);
    if (IStreamableVo* streamable = StreamableOf(Instance))
        streamable->DefineProperties(this);
}

// Writes a sub-object without a kind byte or end marker of its own. Its properties join the
// current list under longer names: with an empty path and Name "Font", the path becomes "Font."
// and a property "Size" is stored as "Font.Size". Deeper levels append further parts.
void TWriter::WriteNested(QObject* Instance, const QString& Name)
{
    DepthGuard depth(FDepth);
    const QString saved = FPropPath;
    FPropPath += Name + QLatin1Char('.');
    // Restores the path on a normal return and on an exception alike, so the owner's next property
    // does not get the sub-object's prefix.
    const auto Finish = MakeScopeExit([&] { FPropPath = saved; });
    WriteProperties(Instance);
}

void TWriter::WriteProperty(QObject* Instance, const TPropertyInfo& Info)
{
    // This test comes before any look at FWriteAll, so a property declared as not stored is left
    // out even when the whole state is captured.
    if (!Info.Meta.isStored() || Info.StoredText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return;
    switch (Info.Kind) {
    case pkObject: {
        // No stored test is made for the object as a whole; its own properties are each tested in
        // the nested call. A null object leaves no trace in the stream.
        if (QObject* sub = GetObjectProp(Instance, Info))
            WriteNested(sub, Info.Name);
        return;
    }
    case pkCollection: {
        auto* collection = qobject_cast<TCollection*>(GetObjectProp(Instance, Info));
        // A negative StoredMethod means there is no method to ask, and the collection counts as
        // stored. An empty collection is still skipped unless FWriteAll is on.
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
        // A sub-component counts as part of Instance only when Instance is its parent. It is then
        // written in place, before the IsWritable test below, so a read-only property can still
        // carry its sub-component's values. Any other target is stored as a name path.
        if (sub && sub->parent() == Instance && sub->ComponentStyle().Contains(csSubComponent)) {
            WriteNested(sub, Info.Name);
            return;
        }
        if (!Info.IsWritable() || !target || (!FWriteAll && !IsStoredProp(Instance, Info)))
            return;
        // The path is worked out before the property name is written, because a name without a
        // value after it would make the reader take the next bytes for the value.
        const QString path = ReferencePath(target);
        if (path.isEmpty())
            return; // an unnamed object cannot be referred to by name
        WritePropName(Info.Name);
        WriteIdent(path);
        return;
    }
    default: break;
    }
    // Reached by the kinds not handled in the switch. A read-only property is skipped here because
    // a reader could not assign the value back.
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
        // An integer with a registered identifier is stored by that name, and one without falls
        // back to the plain number, so both forms can appear for the same property.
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
        // An ordinal without a name stops the write, since the enumeration is stored by name and
        // there would be nothing to store.
        if (name.isEmpty())
            throw EWriteError::CreateFmt(QStringLiteral("Cannot write %s.%s: %s"), ClassNameOf(Instance), Info.Name,
                                         QStringLiteral("value out of range"));
        WriteIdent(name);
        return;
    }
    // Bit i of the mask stands for the name at position i: a mask of 5 (binary 101) writes the
    // names at positions 0 and 2. The limit of 64 keeps the shift within the width of quint64.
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
    // The strings follow each other without a count; the end marker tells a reader where to stop.
    // An empty list is the two markers alone.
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
        // Both directions are required: text that could be written but not converted back would be
        // lost on reading.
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

// Writes the collection kind, then for each item a list marker, its properties and an end marker,
// then one more end marker. Two items therefore give collection, list, properties, end, list,
// properties, end, end; an empty collection is just the first and the last.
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
        // The path has to be put back before the exception leaves, because the writer outlives
        // this call and later names are built from it.
        FPropPath = saved;
        throw;
    }
    FPropPath = saved;
    WriteListEnd();
}

// Climbs the parents from Target and puts each name in front of those already found. For Edit1
// inside Panel1 inside the root, the list goes from Edit1 to Panel1, Edit1 and gives
// "Panel1.Edit1". The root's name is not part of the path unless the root itself is the target.
QString TWriter::ReferencePath(const QObject* Target) const
{
    const QObject* root = Root();
    if (Target == root)
        return Target->objectName();
    QStringList names;
    const QObject* o = Target;
    // Ends at the root, or at null when Target lies outside the root's tree; the path then starts
    // at the topmost parent.
    for (; o && o != root; o = o->parent()) {
        // One unnamed object on the way makes the whole path unusable, and the empty result tells
        // WriteProperty to skip the property.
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
    char out[1 + MaxIntegerBytes];
    // The Put functions return the position after the last byte they wrote, so the difference is
    // the length to send. The integer, float, single and string writers below use the same
    // pattern, with buffers sized for the longest form.
    WriteBytes(out, PutPrefix(out, Flags, AChildPos) - out);
}

void TWriter::WriteInteger(qint64 Value)
{
    char out[MaxIntegerBytes];
    WriteBytes(out, PutInteger(out, Value) - out);
}

void TWriter::WriteFloat(long double Value)
{
    char out[ExtendedBytes];
    WriteBytes(out, PutExtended(out, Value) - out);
}

// Doubles, currency and dates differ only in the kind byte in front of their eight bytes, so the
// three share this method.
void TWriter::WriteKindAndBits(TValueType Kind, quint64 Bits)
{
    char out[Bits64Bytes];
    WriteBytes(out, PutBits64(out, Kind, Bits) - out);
}

void TWriter::WriteDouble(double Value)
{
    WriteKindAndBits(vaDouble, DoubleBits(Value));
}

void TWriter::WriteSingle(float Value)
{
    char out[SingleBytes];
    WriteBytes(out, PutSingle(out, Value) - out);
}

void TWriter::WriteCurrency(Currency Value)
{
    WriteKindAndBits(vaCurrency, quint64(Value.Raw()));
}

void TWriter::WriteDate(TDateTime Value)
{
    WriteKindAndBits(vaDate, DoubleBits(Value));
}

void TWriter::WriteString(QStringView Value)
{
    WriteStringAs(Value, IsAscii(Value));
}

void TWriter::WriteWideString(QStringView Value)
{
    // Forces the wide form even when the text is pure ASCII, where WriteString would choose the
    // narrower one.
    WriteStringAs(Value, false);
}

void TWriter::WriteStringAs(QStringView Value, bool Ascii)
{
    const qsizetype n = StringBytes(Value, Ascii);
    // A length of exactly 512 bytes, kind and length fields included, still fits the stack buffer;
    // 513 bytes go to the heap. Either way the stream receives a single write.
    if (n <= SmallValueBytes) {
        char out[SmallValueBytes];
        WriteBytes(out, PutString(out, Value, Ascii) - out);
        return;
    }
    // The array is left uninitialized because PutString fills it. This relies on StringBytes and
    // PutString agreeing on the length for the same Value and Ascii.
    QByteArray out(n, Qt::Uninitialized);
    PutString(out.data(), Value, Ascii);
    WriteBytes(out.constData(), n);
}

void TWriter::WriteUTF8Str(const QString& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    char head[5];
    // One kind byte is followed by a four-byte little-endian length. It counts UTF-8 bytes, not
    // characters: a single "é" is stored with length 2.
    PutLE(PutKind(head, vaUTF8String), qint32(utf8.size()));
    WriteBytes(head, 5);
    WriteBytes(utf8.constData(), utf8.size());
}

void TWriter::WriteIdent(const QString& Ident)
{
    const TValueType kind = IdentKind(Ident);
    WriteValue(kind);
    // The special words are complete with their kind byte; writing text after them would be read
    // as the next value.
    if (kind == vaIdent)
        WriteStr(Ident);
}

void TWriter::WriteIdent(QLatin1StringView Ident)
{
    const TValueType kind = IdentKind(Ident);
    WriteValue(kind);
    if (kind == vaIdent)
        WriteStr(Ident);
}

void TWriter::WriteSet(const QStringList& Names)
{
    WriteValue(vaSet);
    for (const QString& n : Names)
        WriteStr(n);
    // An empty name ends the set, as there is no count in front. An empty set is therefore the
    // kind byte and one empty string.
    WriteStr(QString());
}

void TWriter::WriteBinary(const QByteArray& Bytes)
{
    char head[BinaryHeadBytes];
    // The length goes out in front of the data, so the complete byte array must be known before
    // the first byte is written.
    PutBinaryHead(head, Bytes.size());
    WriteBytes(head, BinaryHeadBytes);
    WriteBytes(Bytes.constData(), Bytes.size());
}

void TWriter::WriteVariant(const Variant& Value)
{
    const TVarType type = Value.VarType();
    // A byte array is kept out of this branch so that it becomes one binary block below instead of
    // a list of integers.
    if (Value.IsArray() && type != varBytes) {
        // Elements can be arrays themselves, so each level of arrays takes one level of the shared
        // nesting limit.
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
        // The stream's integers are signed. A value such as 9223372036854775808, one above
        // INT64_MAX, would turn negative, so it leaves the switch and raises the error at the end.
        if (u > quint64(INT64_MAX))
            break;
        WriteInteger(qint64(u));
        return;
    }
    case varSingle: WriteSingle(float(Value.AsDouble())); return;
    // A double variant is widened to the extended form, not written with WriteDouble; widening
    // loses no digits.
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
    // This test must come before the copy: it keeps the loop within the 255-byte buffer and
    // ensures that each character fits in one byte.
    if (Value.size() > 255 || !IsAscii(QStringView(Value)))
        throw EWriteError::CreateFmt(QStringLiteral("Cannot write the name '%s'"), Value);
    char latin1[255];
    for (qsizetype i = 0; i < Value.size(); ++i)
        latin1[i] = char(Value.at(i).unicode());
    WriteStr(QLatin1StringView(latin1, Value.size()));
}

void TWriter::WriteStr(QLatin1StringView Value)
{
    // Callers can reach this overload directly with Latin-1 text, so the name is checked here
    // again before PutName fills the fixed buffer.
    CheckName(Value);
    char out[MaxNameBytes];
    WriteBytes(out, PutName(out, Value) - out);
}

// The prefix counts toward the 255-character limit in WriteStr, so deeply nested properties can be
// refused although each single name is short.
void TWriter::WritePropName(const QString& PropName)
{
    WriteStr(FPropPath + PropName);
}

void TWriter::DefineProperty(const QString& Name, const TReaderProc& /*ReadData*/, const TWriterProc& WriteData,
                             bool HasData)
{
    // WriteData is expected to write the value that belongs to the name just written. Without a
    // callback no name is written either, even when FWriteAll is on.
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
    // The callback fills a memory stream first, because the length has to precede the data. The
    // name follows only afterwards, so a callback that throws leaves no name without a value in
    // the output.
    WriteData(data);
    WritePropName(Name);
    WriteBinary(data.ToBytes());
}

namespace valueform {

void CheckName(QLatin1StringView Name)
{
    if (Name.size() > 255 || !IsAscii(Name))
        throw EWriteError::CreateFmt(QStringLiteral("Cannot write the name '%s'"), QString(Name));
}

} // namespace valueform

} // namespace vorlane
