// TReader: the binary form of components and values, with validation before reading and
// restoration of existing objects after a failed read.
#include "platform/streaming/Reader.h"

#include <QtEndian>
#include <cstring>
#include <exception>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/streaming/Extended.h"
#include "platform/streaming/ValueEncoding_p.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

// Holds the single lookup shared by SetFindGlobalComponent, which assigns through the returned
// reference, and ResolveReference, which tests it before calling. As a function-local static it is
// constructed on first use, so installing a lookup from another static initializer works.
TFindGlobalComponent& GlobalLookup()
{
    static TFindGlobalComponent proc;
    return proc;
}

[[noreturn]] void InvalidPropertyValue()
{
    throw EReadError(QStringLiteral("Invalid property value"));
}

[[noreturn]] void ReadError()
{
    throw EReadError(QStringLiteral("Stream read error"));
}

// Decodes what ReadStringUnits located. Count means bytes for the UTF-8 and Latin-1 forms but
// 16-bit units for vaWString, so the kind has to travel with the data.
QString StringOf(const TReader::TStringUnits& Units)
{
    switch (Units.Kind) {
    case vaUTF8String: return QString::fromUtf8(Units.Data, Units.Count);
    case vaWString: {
        QString s(Units.Count, Qt::Uninitialized);
        // Each unit is assembled from two little-endian bytes, which works on any host order and
        // at odd addresses in the buffer. Bytes 41 00 give 0x0041, the letter A.
        for (qint64 i = 0; i < Units.Count; ++i)
            s[i] = QChar(char16_t(qFromLittleEndian<quint16>(Units.Data + 2 * i)));
        return s;
    }
    default: return QString::fromLatin1(Units.Data, Units.Count);
    }
}

bool IsIntegerKind(TValueType Kind)
{
    return Kind == vaInt8 || Kind == vaInt16 || Kind == vaInt32 || Kind == vaInt64;
}

// Picks the label for error messages: the object name, else the name path of a persistent, else
// the class name, so unnamed objects can still be identified.
QString ContextName(const QObject* Instance)
{
    if (!Instance->objectName().isEmpty())
        return Instance->objectName();
    if (const auto* p = qobject_cast<const TPersistent*>(Instance))
        return p->GetNamePath();
    return ClassNameOf(Instance);
}

// Components go through their own SetName, which applies the component's rules. Other objects get
// the name check here, and an empty name is accepted for them.
void SetObjectNameChecked(QObject* Object, const QString& Name)
{
    if (auto* c = qobject_cast<TComponent*>(Object)) {
        c->SetName(Name);
        return;
    }
    if (!Name.isEmpty() && !IsValidComponentName(Name))
        throw EComponentError::CreateFmt(QStringLiteral("'%s' is not a valid component name"), Name);
    Object->setObjectName(Name);
}

QObject* FindNamedChild(const QObject* Parent, const QString& Name)
{
    // Without this test an empty name would match the first unnamed child in the loop below.
    if (Name.isEmpty())
        return nullptr;
    if (const auto* c = qobject_cast<const TComponent*>(Parent))
        return c->FindComponent(Name);
    for (QObject* child : Parent->children())
        if (child->objectName().compare(Name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

// An object property a path may walk into: an owned persistent or an owned subcomponent,
// never a component that lives elsewhere.
QObject* OwnedSubObject(QObject* Instance, const TPropertyInfo& Info)
{
    // A pkObject value counts as owned whatever it is. A pkReference value counts only if it is a
    // child of Instance with the csSubComponent style, so a path through a reference to a sibling
    // component ends as a missing property.
    if (Info.Kind != pkObject && Info.Kind != pkReference)
        return nullptr;
    QObject* sub = GetObjectProp(Instance, Info);
    if (!sub || Info.Kind == pkObject)
        return sub;
    auto* c = qobject_cast<TComponent*>(sub);
    return c && c->parent() == Instance && c->ComponentStyle().Contains(csSubComponent) ? sub : nullptr;
}

} // namespace

void SetFindGlobalComponent(TFindGlobalComponent Proc)
{
    GlobalLookup() = std::move(Proc);
}

// ---- recorded state of existing objects ----

struct TReader::Snapshot
{
    // Items are recorded by content, not by pointer, because reading a collection clears it and
    // the old items are gone when state is put back.
    struct CollectionState
    {
        QPointer<TCollection> Collection;
        std::vector<std::unique_ptr<Snapshot>> Items;
    };

    // Weak, since the read may delete the object; Restore then skips this snapshot together with
    // everything nested in it.
    QPointer<QObject> Object;
    QString Name;
    struct Value
    {
        // Points into the class's property table rather than copying it, so that table must
        // outlive the snapshot.
        const TPropertyInfo* Info;
        QVariant Data;
        bool WasStored; // for properties with a stored method: the assigned state
    };
    QList<Value> Values;
    std::vector<std::unique_ptr<Snapshot>> Nested;
    std::vector<CollectionState> Collections;
    QByteArray Custom; // the defined properties as a property list

    // Records name, published values, owned sub-objects, collections and custom properties,
    // recursing with Depth + 1. Nothing here changes the object; failures in single properties are
    // dropped so that the rest is still recorded.
    static std::unique_ptr<Snapshot> Capture(QObject* Object, int Depth)
    {
        auto snap = std::make_unique<Snapshot>();
        snap->Object = Object;
        snap->Name = Object->objectName();
        // Beyond the nesting limit only the name is kept, which bounds the recursion through
        // sub-objects and collection items.
        if (Depth > MaxStreamNesting)
            return snap;
        for (const TPropertyInfo& info : PublishedProperties(Object->metaObject())) {
            try {
                CaptureProperty(*snap, Object, info, Depth);
            } catch (const Exception&) {
                // a getter that fails cannot have been changed by the read either
            }
        }
        // Custom properties have no getter to call, so the object writes them itself through a
        // TWriter. The closing list end makes the bytes a complete property list, the form
        // ReadPropertiesInto consumes.
        if (IStreamableVo* streamable = StreamableOf(Object)) {
            try {
                TMemoryStream data;
                TWriter writer(&data);
                writer.SetWriteAll(true);
                streamable->DefineProperties(&writer);
                writer.WriteListEnd();
                snap->Custom = data.ToBytes();
            } catch (const Exception&) {
                // Drops half-written data; Restore treats an empty Custom as nothing to put back.
                snap->Custom.clear();
            }
        }
        return snap;
    }

    static void CaptureProperty(Snapshot& Snap, QObject* Object, const TPropertyInfo& Info, int Depth)
    {
        if (Info.Kind == pkCollection) {
            auto* collection = qobject_cast<TCollection*>(GetObjectProp(Object, Info));
            if (!collection)
                return;
            CollectionState state;
            state.Collection = collection;
            for (int i = 0; i < collection->Count(); ++i)
                state.Items.push_back(Capture(collection->Items(i), Depth + 1));
            Snap.Collections.push_back(std::move(state));
            return;
        }
        // An owned pkObject is fully described by its nested snapshot. A subcomponent reached by
        // reference falls through, so the reference value itself is recorded as well.
        if (QObject* sub = OwnedSubObject(Object, Info)) {
            Snap.Nested.push_back(Capture(sub, Depth + 1));
            if (Info.Kind == pkObject)
                return;
        }
        // WasStored is true when the class has no stored method; only with such a method can a
        // property count as unassigned. Read-only properties are left out because they could not
        // be written back.
        if (Info.IsWritable())
            Snap.Values.append({&Info, GetRawProp(Object, Info), Info.StoredMethod < 0 || IsStoredProp(Object, Info)});
    }

    //! A recorded value the object refused to take back yet (a name its sibling still holds).
    struct Refusal
    {
        QPointer<QObject> Object;
        // Points into the Values of a snapshot, so the snapshots must stay alive until
        // RetryRefused has finished.
        const Value* Recorded;
    };

    // Puts back name, values, sub-objects, collections and custom properties, in that order. A
    // value that throws is added to Refused instead of stopping the rest, and the caller passes
    // that list to RetryRefused after all snapshots have been restored.
    void Restore(std::vector<Refusal>& Refused) const
    {
        QObject* object = Object;
        if (!object)
            return;
        // Sets the name on QObject directly, without the checks in SetObjectNameChecked.
        object->setObjectName(Name);
        for (const Value& v : Values) {
            try {
                RestoreValue(object, v);
            } catch (const Exception&) {
                Refused.push_back({object, &v});
            }
        }
        for (const auto& nested : Nested)
            nested->Restore(Refused);
        for (const CollectionState& state : Collections)
            RestoreCollection(state, Refused);
        // Replays the recorded list through a second reader with its own position, root and
        // fixups, so the failed outer reader is not disturbed. An error here is swallowed to let
        // the other objects be restored.
        if (!Custom.isEmpty()) {
            try {
                TBytesStream data(Custom);
                TReader reader(&data);
                reader.ReadPropertiesInto(object);
            } catch (const Exception&) {
            }
        }
    }

    // Values refused because of the order siblings were put back in (two swapped names) are
    // accepted once the others are back: retry until a round changes nothing.
    static void RetryRefused(std::vector<Refusal> Refused)
    {
        // Each further round needs a shorter list, so the loop must end: three refusals may become
        // two, but two that stay two stop it. Entries whose object has died are dropped, which
        // also shortens the list.
        while (!Refused.empty()) {
            std::vector<Refusal> still;
            for (const Refusal& r : Refused) {
                if (!r.Object)
                    continue;
                try {
                    RestoreValue(r.Object, *r.Recorded);
                } catch (const Exception&) {
                    still.push_back(r);
                }
            }
            if (still.size() == Refused.size())
                return;
            Refused = std::move(still);
        }
    }

    // Writes back only what changed, so that unchanged properties keep their assigned state; a
    // property that was unassigned before is reset when the class can reset it.
    static void RestoreValue(QObject* Object, const Value& V)
    {
        const QMetaProperty& meta = V.Info->Meta;
        // Resets only when the property was unassigned before and is assigned now. Writing the old
        // value back instead would leave it marked as assigned.
        if (!V.WasStored && meta.isResettable() && IsStoredProp(Object, *V.Info)) {
            void* argv[] = {nullptr};
            // Invokes the reset function through the meta-object call, using the property's
            // absolute index; a reset takes no value, hence the null argument.
            Object->qt_metacall(QMetaObject::ResetProperty, meta.propertyIndex(), argv);
            return;
        }
        if (GetRawProp(Object, *V.Info) != V.Data)
            SetRawProp(Object, *V.Info, V.Data);
    }

    static void RestoreCollection(const CollectionState& State, std::vector<Refusal>& Refused)
    {
        TCollection* collection = State.Collection;
        if (!collection)
            return;
        // Brackets the rebuild as one update. Errors are caught before EndUpdate so that the begin
        // and end calls stay paired.
        collection->BeginUpdate();
        try {
            collection->Clear();
            for (const auto& item : State.Items) {
                // Retargets the item snapshot at the newly added item, because the one it was
                // captured from no longer exists. Restore then fills it like any other object.
                item->Object = collection->Add();
                item->Restore(Refused);
            }
        } catch (const Exception&) {
        }
        collection->EndUpdate();
    }
};

// ---- construction ----

TReader::TReader(TStream* Stream) : TFiler(Stream)
{
    // Positions inside the reader count from here: FPos 0 is the stream position at construction,
    // so data ahead of the component is left alone.
    FBase = Stream->Position();
    if (auto* memory = dynamic_cast<TCustomMemoryStream*>(Stream)) {
        // A memory stream is read in place, without a copy, so its buffer must stay put while the
        // reader is in use. With size 100 and position 40, FEnd becomes 60; a position at or past
        // the end gives null data and FEnd 0.
        const qint64 available = qMax<qint64>(0, memory->Size() - FBase);
        FData = available > 0 && FBase >= 0 ? memory->Memory() + FBase : nullptr;
        FEnd = FData ? available : 0;
    } else {
        // Other streams are loaded whole from the current position, then moved back. The stream's
        // own position follows the reader only when SyncStream runs.
        FOwnedData = Stream->ReadBytes(Stream->Remaining());
        FData = FOwnedData.constData();
        FEnd = FOwnedData.size();
        Stream->Seek(FBase, soBeginning);
    }
}

TReader::~TReader()
{
    // Seeking may throw, and an exception leaving a destructor would end the program.
    try {
        SyncStream();
    } catch (...) {
    }
}

// Moves the real stream to where the reader stands: base 40 and FPos 12 seek to 52.
void TReader::SyncStream()
{
    Stream()->Seek(FBase + FPos, soBeginning);
}

// ---- primitives ----

void TReader::RaiseReadError()
{
    ReadError();
}

void TReader::RaiseInvalidValue()
{
    InvalidPropertyValue();
}

// Bounds recursion on nested input. The increment is undone before throwing because the caller
// never reaches its matching Leave in that case.
void TReader::Enter()
{
    if (++FDepth > MaxStreamNesting) {
        --FDepth;
        throw EReadError(QStringLiteral("Invalid stream format"));
    }
}

void TReader::ReadSignature()
{
    char signature[4];
    // Tested separately so that a stream too short for the signature reports a format error, the
    // same as one with wrong bytes, instead of a general read error.
    if (FEnd - FPos < 4)
        throw EReadError(QStringLiteral("Invalid stream format"));
    Read(signature, 4);
    if (std::memcmp(signature, FilerSignature, 4) != 0)
        throw EReadError(QStringLiteral("Invalid stream format"));
}

// The prefix is optional and recognised by its high four bits. Byte 0xF2 is a prefix with flag
// mask 2; byte 0x07 is not, but the length of the class name that follows, so it is left unread
// and the defaults stand.
void TReader::ReadPrefix(TFilerFlags& Flags, int& AChildPos)
{
    Flags = TFilerFlags();
    AChildPos = 0;
    Need(1);
    const quint8 b = quint8(FData[FPos]);
    if ((b & 0xF0) != 0xF0)
        return;
    ++FPos;
    Flags = TFilerFlags::FromMask(b & 0x07);
    if (Flags.Contains(ffChildPos))
        AChildPos = ReadInteger();
}

QString TReader::ReadStr()
{
    const QByteArrayView bytes = ReadStrBytes();
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// Reads a length byte and that many characters, at most 255. The view points into the reader's
// buffer and is valid only as long as that buffer; ReadStr makes a copy.
QByteArrayView TReader::ReadStrBytes()
{
    const quint8 n = ReadByte();
    Need(n);
    const QByteArrayView bytes(FData + FPos, n);
    FPos += n;
    return bytes;
}

// Steps over one value of any kind without building it. Lists and collections recurse, and the
// moves go through bounds checks, so walking a value also proves that it is complete.
void TReader::SkipValue()
{
    const TValueType kind = ReadValue();
    auto skip = [this](qint64 n) {
        Need(n);
        FPos += n;
    };
    const valueform::TPayloadShapeVo shape = valueform::PayloadOf(quint8(kind));
    switch (shape.Form) {
    case valueform::TPayloadFormVo::None: return;
    case valueform::TPayloadFormVo::Fixed: skip(shape.Size); return;
    case valueform::TPayloadFormVo::ShortCounted: skip(ReadByte()); return;
    case valueform::TPayloadFormVo::Counted: {
        // Compares the count with what is left before using it. With 10 bytes left and 2-byte
        // elements, a count of 6 exceeds 5 and is refused, as is a negative one.
        const qint32 n = ReadLE<qint32>();
        if (n < 0 || n > (FEnd - FPos) / shape.Size)
            ReadError();
        skip(qint64(n) * shape.Size);
        return;
    }
    case valueform::TPayloadFormVo::Nested:
    case valueform::TPayloadFormVo::Unknown: break;
    }
    switch (kind) {
    case vaList:
        Enter();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        Leave();
        return;
    case vaSet:
        // A zero length byte ends the set. For any other value the byte is given back, because
        // ReadStr reads the length itself.
        while (ReadByte() != 0) {
            --FPos;
            ReadStr();
        }
        return;
    case vaCollection: ValidateCollection(); return;
    default: return;
    }
}

// Walks the items after the vaCollection byte, which the caller has already consumed. An item is
// an optional integer followed by a list of name and value pairs.
void TReader::ValidateCollection()
{
    Enter();
    while (!EndOfList()) {
        if (IsIntegerKind(NextValue()))
            SkipValue();
        ReadListBegin();
        while (!EndOfList()) {
            ReadStr();
            SkipValue();
        }
        ReadListEnd();
    }
    ReadListEnd();
    Leave();
}

// Accepts any integer kind and then checks the range, so a wide encoding of a small number is fine
// while 2147483648 is refused rather than truncated.
qint32 TReader::ReadInteger()
{
    const qint64 v = ReadInt64();
    if (v < INT32_MIN || v > INT32_MAX)
        InvalidPropertyValue();
    return qint32(v);
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case vaTrue: return true;
    case vaFalse: return false;
    default: InvalidPropertyValue();
    }
}

QChar TReader::ReadChar()
{
    // A character may be stored as its code or as a string of length one. A character outside the
    // 16-bit range takes two QChars in a string and is therefore refused.
    if (IsIntegerKind(NextValue())) {
        const qint64 code = ReadInt64();
        if (code < 0 || code > 0xFFFF)
            InvalidPropertyValue();
        return QChar(char16_t(code));
    }
    const QString s = ReadString();
    if (s.size() != 1)
        InvalidPropertyValue();
    return s.at(0);
}

long double TReader::ReadExtended()
{
    const TValueType kind = NextValue();
    // Integers are valid where a float is expected. The kind is only peeked at until here because
    // ReadInt64 consumes the kind byte itself.
    if (IsIntegerKind(kind))
        return static_cast<long double>(ReadInt64());
    ReadValue();
    switch (kind) {
    case vaExtended: {
        quint8 bytes[10];
        Read(bytes, 10);
        return ExtendedToLongDouble(bytes);
    }
    case vaDouble:
    case vaDate: {
        // The bits are read as an integer to settle byte order and then copied into the double;
        // vaDate has the same eight-byte layout.
        const quint64 bits = ReadLE<quint64>();
        double d = 0;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    case vaSingle: {
        const quint32 bits = ReadLE<quint32>();
        float f = 0;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case vaCurrency: return static_cast<long double>(ReadLE<qint64>()) / Currency::Scale;
    default: InvalidPropertyValue();
    }
}

Currency TReader::ReadCurrency()
{
    const TValueType kind = NextValue();
    // Raw currency and integers are taken without a detour through floating point, which could
    // round them. Only the remaining kinds go through double.
    if (kind == vaCurrency) {
        ReadValue();
        return Currency::FromRaw(ReadLE<qint64>());
    }
    if (IsIntegerKind(kind))
        return Currency::FromInt64(ReadInt64());
    return Currency::FromDouble(double(ReadExtended()));
}

QString TReader::ReadString()
{
    return StringOf(ReadStringUnits());
}

// Finds a string's characters without decoding or copying them. The result points into the
// reader's buffer; for a wide string of 3 units, Count is 3 while the position moves 6 bytes.
TReader::TStringUnits TReader::ReadStringUnits()
{
    const TValueType kind = ReadValue();
    qint64 n = 0;
    qint64 bytes = 0;
    switch (kind) {
    case vaString: n = bytes = ReadByte(); break;
    case vaLString:
    case vaUTF8String: n = bytes = ReadLE<qint32>(); break;
    case vaWString:
        n = ReadLE<qint32>();
        if (n < 0 || n > (FEnd - FPos) / 2)
            ReadError();
        bytes = n * 2;
        break;
    default: InvalidPropertyValue();
    }
    Need(bytes);
    const TStringUnits units{kind, FData + FPos, n};
    FPos += bytes;
    return units;
}

// True, False, nil and Null have kinds of their own and carry no text, so their names are supplied
// here. Callers can then look up an identifier whichever way it was stored.
QString TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return QStringLiteral("False");
    case vaTrue: return QStringLiteral("True");
    case vaNil: return QStringLiteral("nil");
    case vaNull: return QStringLiteral("Null");
    default: InvalidPropertyValue();
    }
}

QStringList TReader::ReadSet()
{
    CheckValue(vaSet);
    QStringList names;
    for (;;) {
        const QString name = ReadStr();
        // The empty name is the terminator, not an element.
        if (name.isEmpty())
            return names;
        names.append(name);
    }
}

QByteArray TReader::ReadBinary()
{
    return ReadBinaryBytes().toByteArray();
}

// Returns a view into the buffer, where ReadBinary returns an independent copy.
QByteArrayView TReader::ReadBinaryBytes()
{
    CheckValue(vaBinary);
    const qint32 n = ReadLE<qint32>();
    Need(n);
    const QByteArrayView bytes(FData + FPos, n);
    FPos += n;
    return bytes;
}

Variant TReader::ReadVariant()
{
    // Peeks only, since the typed readers called below consume the kind themselves. Cases that
    // call none of them must call ReadValue first, or the kind byte would be read again as the
    // next value.
    const TValueType kind = NextValue();
    switch (kind) {
    case vaNil: ReadValue(); return Variant();
    case vaNull: ReadValue(); return Variant::Null();
    // The cast selects the variant's own width, so the stored integer size survives; it loses
    // nothing because the kind already limits the value.
    case vaInt8: return Variant(static_cast<signed char>(ReadInt64()));
    case vaInt16: return Variant(static_cast<short>(ReadInt64()));
    case vaInt32: return Variant(static_cast<int>(ReadInt64()));
    case vaInt64: return Variant(static_cast<long long>(ReadInt64()));
    case vaExtended:
    case vaDouble: return Variant(double(ReadExtended()));
    case vaSingle: return Variant(float(ReadExtended()));
    case vaCurrency: return Variant(ReadCurrency());
    case vaDate: return Variant::FromDateTime(double(ReadExtended()));
    case vaString:
    case vaLString: return Variant::FromString(ReadString(), varString);
    case vaWString: return Variant::FromString(ReadString(), varOleStr);
    case vaUTF8String: return Variant::FromString(ReadString(), varUString);
    case vaFalse:
    case vaTrue: return Variant(ReadBoolean());
    case vaBinary: return Variant(ReadBinary());
    case vaList: {
        ReadValue();
        Enter();
        QList<Variant> items;
        while (!EndOfList()) {
            if (NextValue() == vaNil) { // see TWriter::WriteVariant
                ReadValue();
                items.append(Variant::Null());
            } else {
                items.append(ReadVariant());
            }
        }
        ReadListEnd();
        Leave();
        return VarArrayOf(items);
    }
    default: ReadValue(); InvalidPropertyValue();
    }
}

// ---- custom properties ----

void TReader::DefineProperty(const QString& Name, const TReaderProc& ReadData, const TWriterProc& /*WriteData*/,
                             bool /*HasData*/)
{
    // DefineProperties offers its custom properties one by one; only the one named in FPropName
    // acts, and after the first match the others do nothing.
    if (FCustomFound || Name.compare(FPropName, Qt::CaseInsensitive) != 0)
        return;
    FCustomFound = true;
    // Skips the value first to learn where it ends, then rewinds and lets the procedure read it.
    // Without a read procedure the value stays skipped.
    const qint64 start = FPos;
    SkipValue();
    const qint64 end = FPos;
    if (!ReadData)
        return;
    FPos = start;
    ReadData(*this);
    if (FPos != end) // the procedure must take exactly the one value
        InvalidPropertyValue();
}

void TReader::DefineBinaryProperty(const QString& Name, const TStreamProc& ReadData, const TStreamProc& /*WriteData*/,
                                   bool /*HasData*/)
{
    if (FCustomFound || Name.compare(FPropName, Qt::CaseInsensitive) != 0)
        return;
    FCustomFound = true;
    // The procedure gets the bytes as a separate stream, so how much of them it reads has no
    // effect on this reader's position.
    TBytesStream data(ReadBinary());
    if (ReadData)
        ReadData(data);
}

bool TReader::ReadCustom(QObject* Instance, const QString& Name)
{
    IStreamableVo* streamable = StreamableOf(Instance);
    if (!streamable)
        return false;
    // FPropName and FCustomFound carry the request and the answer: DefineProperties calls back
    // into DefineProperty or DefineBinaryProperty, which compare the name and set the flag. If
    // nothing matches, the value is still unread and the caller reports the missing property.
    FPropName = Name;
    FCustomFound = false;
    streamable->DefineProperties(this);
    const bool found = FCustomFound;
    FCustomFound = false;
    return found;
}

// ---- components ----

void TReader::ValidateObject()
{
    Enter();
    TFilerFlags flags;
    int childPos = 0;
    ReadPrefix(flags, childPos);
    // An object is laid out as prefix, class name, object name, property list, then child objects
    // up to a list end. Only this structure is checked; class and property names are not looked up
    // until the real read.
    ReadStr();
    ReadStr();
    SkipProperties();
    while (!EndOfList())
        ValidateObject();
    ReadListEnd();
    Leave();
}

// Works in two passes: the first walks the whole component and touches no object, the second reads
// it. A malformed stream thus fails before anything changes, while later errors such as an unknown
// property go through Rollback. Either way the position returns to the start.
QObject* TReader::ReadRootComponent(QObject* Root)
{
    const qint64 start = FPos;
    // An exception skips the pending Leave calls, so a depth left by an earlier failed read has to
    // be cleared.
    FDepth = 0;
    try {
        ReadSignature();
        ValidateObject();
    } catch (...) {
        FPos = start;
        SyncStream();
        throw;
    }
    // Returns to just behind the four signature bytes, which the second pass does not read again.
    FPos = start + 4;
    FDepth = 0;
    FCreated.clear();
    FSnapshots.clear();
    FLoaded.clear();
    FFixups.clear();
    QObject* result = nullptr;
    try {
        result = ReadObject(nullptr, Root);
        // Stays inside the try block so that an unresolved reference undoes the whole read too.
        ResolveFixups();
    } catch (...) {
        Rollback();
        FPos = start;
        SyncStream();
        throw;
    }
    // From here on the read stands: without these lists nothing can be undone, even if
    // FinishLoading throws.
    FCreated.clear();
    FSnapshots.clear();
    SyncStream();
    FinishLoading();
    return result;
}

// Reads one object with its properties and then its children, recursively. With a Parent it binds
// or creates a child, with only a Target it fills that object, and with neither it creates a new
// root.
QObject* TReader::ReadObject(QObject* Parent, QObject* Target)
{
    Enter();
    TFilerFlags flags;
    int childPos = 0;
    ReadPrefix(flags, childPos);
    const QString className = ReadStr();
    const QString name = ReadStr();
    QObject* object = nullptr;
    if (Parent) {
        object = BindOrCreateChild(Parent, className, name);
    } else if (Target) {
        if (!InheritsClassName(Target->metaObject(), className))
            throw EReadError::CreateFmt(QStringLiteral("Cannot read a %s into a %s"), className, ClassNameOf(Target));
        // State must be recorded before the renaming below, or Rollback would bring back the new
        // name.
        Remember(Target);
        RememberBoundChildren(Target);
        object = Target;
        if (!name.isEmpty() && name != Target->objectName())
            SetObjectNameChecked(Target, name);
        SetRoot(Target);
    } else {
        object = FindClass(className).Create(FOwner);
        // Registered before it is named, so Rollback also deletes an object whose name is refused.
        FCreated.append(object);
        SetObjectNameChecked(object, name);
        SetRoot(object);
    }
    auto* component = qobject_cast<TComponent*>(object);
    if (component) {
        // csReading ends with this object's own data, while csLoading stays set until
        // FinishLoading, after references have been resolved.
        component->SetState(csLoading, true);
        component->SetState(csReading, true);
    }
    // Appended before the children are read, so a parent is notified before its children. An
    // object bound twice is listed once.
    if ((component || StreamableOf(object)) && !FLoaded.contains(object))
        FLoaded.append(object);
    while (!EndOfList())
        ReadProperty(object);
    ReadListEnd();
    while (!EndOfList())
        ReadObject(object, nullptr);
    ReadListEnd();
    if (component)
        component->SetState(csReading, false);
    Leave();
    return object;
}

QObject* TReader::FindBoundChild(QObject* Parent, const QString& ClassName, const QString& Name)
{
    // A component decides by class and name which child to reuse; other objects match by name
    // alone. RememberChildrenOf and BindOrCreateChild both ask here, so the recording pass looks
    // children up the same way as the reading pass.
    if (auto* c = qobject_cast<TComponent*>(Parent))
        return c->FindChildForReading(ClassName, Name);
    return FindNamedChild(Parent, Name);
}

// Reading one child may change another bound one (a structure reshapes the records read
// after it), so state taken when the reader reaches a child could already be changed: every
// existing child the stream binds, at any depth, is recorded before anything is read. The
// stream was validated, and the position is put back afterwards.
void TReader::RememberBoundChildren(QObject* Parent)
{
    // Called with the position at the target's property list. Position and depth are put back so
    // ReadObject can then read the same data for real.
    const qint64 start = FPos;
    const int depth = FDepth;
    SkipProperties();
    RememberChildrenOf(Parent);
    FPos = start;
    FDepth = depth;
}

void TReader::SkipProperties()
{
    while (!EndOfList()) {
        ReadStr();
        SkipValue();
    }
    ReadListEnd();
}

//! Walks the child objects up to the list end; Parent is null below a child that will be
//! created, whose children are only skipped.
void TReader::RememberChildrenOf(QObject* Parent)
{
    while (!EndOfList()) {
        Enter();
        TFilerFlags flags;
        int childPos = 0;
        ReadPrefix(flags, childPos);
        const QString className = ReadStr();
        const QString name = ReadStr();
        // A child of the wrong class is treated as absent and its subtree only skipped;
        // BindOrCreateChild raises the error when the read reaches it.
        QObject* existing = Parent ? FindBoundChild(Parent, className, name) : nullptr;
        if (existing && InheritsClassName(existing->metaObject(), className))
            Remember(existing);
        else
            existing = nullptr;
        SkipProperties();
        RememberChildrenOf(existing);
        Leave();
    }
    ReadListEnd();
}

QObject* TReader::BindOrCreateChild(QObject* Parent, const QString& ClassName, const QString& Name)
{
    if (QObject* existing = FindBoundChild(Parent, ClassName, Name)) {
        if (!InheritsClassName(existing->metaObject(), ClassName))
            throw EComponentError::CreateFmt(QStringLiteral("A component named %s already exists"), Name);
        // Does nothing if the earlier pass recorded the child, but still covers one that became
        // bindable only through what was read since.
        Remember(existing);
        // Lookup by name ignores case, so a child called button1 takes the spelling Button1 from
        // the stream.
        if (!Name.isEmpty() && existing->objectName() != Name)
            SetObjectNameChecked(existing, Name);
        return existing;
    }
    const TPersistentClass& cls = FindClass(ClassName);
    auto* parentComponent = qobject_cast<TComponent*>(Parent);
    // A component parent names the owner for its children, which need not be itself; any other
    // parent owns them directly.
    QObject* owner = parentComponent ? parentComponent->GetChildOwner() : Parent;
    QObject* object = cls.Create(owner);
    FCreated.append(object);
    SetObjectNameChecked(object, Name);
    return object;
}

void TReader::ReadProperty(QObject* Instance)
{
    const QString path = ReadStr();
    try {
        ReadPropertyValue(Instance, path);
    } catch (const Exception& e) {
        // Reading nests through collection items, so an error may already carry its context. It is
        // passed on unchanged, which keeps the innermost object and path in the message.
        if (e.Message().startsWith(QLatin1String("Error reading ")))
            throw;
        throw EReadError::CreateFmt(QStringLiteral("Error reading %s.%s: %s"), ContextName(Instance), path,
                                    e.Message());
    }
}

// Reads a bare property list, without signature, validation pass or rollback, and resolves its
// references at the end. Snapshot::Restore uses it for custom properties. An existing root is
// kept.
void TReader::ReadPropertiesInto(QObject* Instance)
{
    if (!Root())
        SetRoot(Instance);
    while (!EndOfList())
        ReadProperty(Instance);
    ReadListEnd();
    ResolveFixups();
}

void TReader::ReadPropertyValue(QObject* Instance, const QString& Path)
{
    QObject* target = Instance;
    const QStringList parts = Path.split(QLatin1Char('.'));
    // Walks all parts but the last. For Font.Size the loop runs once, moving the target to the
    // Font object, and Size is then read on it.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropertyInfo* info = FindPublishedProperty(target->metaObject(), parts.at(i));
        QObject* sub = info ? OwnedSubObject(target, *info) : nullptr;
        if (!sub)
            throw EPropertyError::CreateFmt(QStringLiteral("Property %s does not exist"), Path);
        target = sub;
    }
    const QString& last = parts.last();
    // Published properties take precedence; custom ones are tried only when no published property
    // has the name.
    if (const TPropertyInfo* info = FindPublishedProperty(target->metaObject(), last)) {
        FPropName = last;
        ReadPublished(target, *info);
        return;
    }
    if (ReadCustom(target, last))
        return;
    throw EPropertyError::CreateFmt(QStringLiteral("Property %s does not exist"), last);
}

void TReader::ReadPublished(QObject* Instance, const TPropertyInfo& Info)
{
    switch (Info.Kind) {
    case pkInteger:
        // Some integer properties accept named constants. Without such a table, or when a plain
        // number is stored, the value is read as an integer.
        if (NextValue() == vaIdent && Info.Idents) {
            int value = 0;
            if (!Info.Idents->IdentToInt(ReadIdent(), value))
                InvalidPropertyValue();
            SetOrdProp(Instance, Info, value);
        } else {
            SetOrdProp(Instance, Info, ReadInt64());
        }
        return;
    case pkInt64: SetOrdProp(Instance, Info, ReadInt64()); return;
    case pkBoolean: SetOrdProp(Instance, Info, ReadBoolean() ? 1 : 0); return;
    case pkChar: SetOrdProp(Instance, Info, ReadChar().unicode()); return;
    case pkEnumeration: {
        const QString name = ReadIdent();
        // The name is checked first so that GetEnumValue is only asked about names the enumeration
        // has.
        if (!Info.Enum || Info.Enum->IndexOfName(name) < 0)
            InvalidPropertyValue();
        SetOrdProp(Instance, Info, GetEnumValue(Info, name));
        return;
    }
    case pkSet: {
        quint64 mask = 0;
        for (const QString& name : ReadSet()) {
            const int i = Info.Enum ? Info.Enum->IndexOfName(name) : -1;
            // The set is built as a 64-bit mask, so an element needs an index from 0 to 63.
            // Elements 0 and 3 give 1 + 8 = 9.
            if (i < 0 || i >= 64)
                InvalidPropertyValue();
            mask |= quint64(1) << i;
        }
        SetOrdProp(Instance, Info, qint64(mask));
        return;
    }
    case pkFloat:
    case pkDate: SetFloatProp(Instance, Info, ReadFloat()); return;
    case pkSingle: SetFloatProp(Instance, Info, ReadSingle()); return;
    case pkCurrency: SetCurrencyProp(Instance, Info, ReadCurrency()); return;
    case pkString: SetStrProp(Instance, Info, ReadString()); return;
    case pkBytes: SetRawProp(Instance, Info, ReadBinary()); return;
    case pkStringList: {
        Enter();
        ReadListBegin();
        QStringList list;
        while (!EndOfList())
            list.append(ReadString());
        ReadListEnd();
        Leave();
        SetRawProp(Instance, Info, list);
        return;
    }
    case pkVariant: SetVariantProp(Instance, Info, ReadVariant()); return;
    case pkReference:
        if (NextValue() == vaNil) {
            ReadValue();
            SetObjectProp(Instance, Info, nullptr);
            return;
        }
        if (NextValue() != vaIdent || !Info.IsWritable())
            InvalidPropertyValue();
        // The target may come later in the stream, so only its name is noted; ResolveFixups
        // assigns it once the objects exist. The context is taken now for use in a later error
        // message.
        FFixups.append({Instance, &Info, ReadIdent(), ContextName(Instance)});
        return;
    case pkObject:
        // Only nil can be stored for the object itself; its contents arrive as separate properties
        // with dotted paths.
        if (NextValue() != vaNil)
            InvalidPropertyValue();
        ReadValue();
        SetObjectProp(Instance, Info, nullptr);
        return;
    case pkCollection: {
        auto* collection = qobject_cast<TCollection*>(GetObjectProp(Instance, Info));
        if (!collection)
            InvalidPropertyValue();
        if (NextValue() == vaNil) {
            ReadValue();
            collection->Clear();
            return;
        }
        ReadCollectionInto(collection);
        return;
    }
    case pkUnsupported: {
        const QMetaType type = Info.Meta.metaType();
        // Kinds without a reader of their own are stored as text, provided Qt can convert a string
        // to the property's type.
        if (!QMetaType::canConvert(QMetaType::fromType<QString>(), type))
            InvalidPropertyValue();
        SetRawProp(Instance, Info, ReadString());
        return;
    }
    }
}

// Replaces the existing items instead of merging with them. Item properties go through
// ReadProperty, so references inside items are deferred like any others.
void TReader::ReadCollectionInto(TCollection* Collection)
{
    CheckValue(vaCollection);
    Enter();
    Collection->BeginUpdate();
    try {
        Collection->Clear();
        while (!EndOfList()) {
            if (IsIntegerKind(NextValue()))
                ReadInteger(); // the item's position in an ancestor; items keep stream order
            TCollectionItem* item = Collection->Add();
            ReadListBegin();
            while (!EndOfList())
                ReadProperty(item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // Ends the update before passing the error on; otherwise the collection would stay in its
        // updating state.
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
    Leave();
}

QObject* TReader::ResolveReference(const QString& Path) const
{
    const QStringList parts = Path.split(QLatin1Char('.'));
    QObject* root = Root();
    // The first part is sought among the root's children, then compared with the root's own name,
    // then given to the global lookup. A child therefore wins over a root of the same name.
    QObject* current = root ? FindNamedChild(root, parts.first()) : nullptr;
    if (!current && root && root->objectName().compare(parts.first(), Qt::CaseInsensitive) == 0)
        current = root;
    if (!current && GlobalLookup())
        current = GlobalLookup()(parts.first());
    // The other parts descend by child name; a part that is not found leaves null, which
    // ResolveFixups reports as unresolved.
    for (qsizetype i = 1; current && i < parts.size(); ++i)
        current = FindNamedChild(current, parts.at(i));
    return current;
}

void TReader::ResolveFixups()
{
    // Takes the list over first, so the member is empty even if an assignment below throws.
    const QList<Fixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const Fixup& f : fixups) {
        if (!f.Instance)
            continue;
        QObject* target = ResolveReference(f.Name);
        if (!target)
            throw EReadError::CreateFmt(QStringLiteral("Error reading %s.%s: %s"), f.Context, f.Info->Name,
                                        Format(QStringLiteral("Unresolved reference to %s"), f.Name));
        try {
            SetObjectProp(f.Instance, *f.Info, target);
        } catch (const Exception& e) {
            throw EReadError::CreateFmt(QStringLiteral("Error reading %s.%s: %s"), f.Context, f.Info->Name,
                                        e.Message());
        }
    }
}

void TReader::Remember(QObject* Object)
{
    // The first snapshot wins: a second one taken later could hold values the read has already
    // changed.
    for (const auto& s : FSnapshots)
        if (s->Object == Object)
            return;
    FSnapshots.push_back(Snapshot::Capture(Object, 0));
}

void TReader::Rollback()
{
    // Putting state back is not reading: objects react to it as to any other change.
    for (const QPointer<QObject>& o : FLoaded)
        if (auto* c = qobject_cast<TComponent*>(o.data())) {
            c->SetState(csLoading, false);
            c->SetState(csReading, false);
        }
    FLoaded.clear();
    // Deletes in reverse order of creation, before old state is put back, so new objects no longer
    // hold names that the restored ones need.
    for (qsizetype i = FCreated.size() - 1; i >= 0; --i)
        delete FCreated.at(i).data(); // null when its owner went first
    FCreated.clear();
    std::vector<Snapshot::Refusal> refused;
    for (const auto& s : FSnapshots)
        s->Restore(refused);
    // Must come before FSnapshots is cleared, since the refusals point into those snapshots.
    Snapshot::RetryRefused(std::move(refused));
    FSnapshots.clear();
    FFixups.clear();
}

// Notifies every object read, even if one of them throws; the first exception is kept and raised
// after the loop, and later ones are dropped.
void TReader::FinishLoading()
{
    const QList<QPointer<QObject>> loaded = std::move(FLoaded);
    FLoaded.clear();
    std::exception_ptr first;
    for (const QPointer<QObject>& o : loaded) {
        // An earlier notification may have deleted this object.
        if (!o)
            continue;
        auto* c = qobject_cast<TComponent*>(o.data());
        try {
            if (c)
                c->Loaded();
            else if (IStreamableVo* streamable = StreamableOf(o.data()))
                streamable->StreamLoaded();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        // Cleared after Loaded, so the component still sees csLoading during the call, and cleared
        // even when Loaded threw.
        if (c)
            c->SetState(csLoading, false);
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace vorlane
