// Variant storage: construction, copying and release of every kind, variant arrays, interfaces
// and object references, type names and the errors of the variant support.
// Strings and byte arrays keep Qt's shared block pointer, the element offset into the block and
// the length; together they rebuild the QString/QByteArray without copying characters. Text
// without a block of its own (literals, raw data) is copied once into a block.
#include "platform/core/Variant.h"

#include <QDebug>
#include <QObject>
#include <cstring>
#include <limits>
#include <ostream>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant_p.h"

namespace vorlane {

namespace {

// Stores each kind of variant value as a type tag, one payload word and two small extra fields,
// and keeps the reference counts of what the payload points to. Text and bytes pass through
// ShareBlock or TakeBlock on the way in and RebuildContainer on the way out; arrays and long BCD
// values live in counted boxes, and time stamps are packed into the payload. AddRefShared and
// ReleaseShared choose by storage class and must agree on who owns a reference. Array writes
// detach through MutableArray first, so variants that share a box keep their own contents.
template <typename T>
T* BlockStart(QArrayData* d) noexcept
{
    return QTypedArrayData<T>::dataStart(d, alignof(typename QTypedArrayData<T>::AlignmentDummy));
}

//! Whether the variant can point into the container's block as it is: the container has a
//! block of its own (raw data has none) and its characters start close enough to the block.
template <typename Container, typename T>
const typename Container::DataPointer& DataOf(const Container& source) noexcept
{
    // QByteArray has no const data_ptr(); reading through it changes nothing.
    return const_cast<Container&>(source).data_ptr();
}

// The offset is kept in 16 bits, so the first character may lie at most 65535 elements behind the
// start of the block. A string cut far from the front of a large block fails this test and is
// copied.
template <typename Container, typename T>
bool CanShareBlock(const Container& source) noexcept
{
    const auto& dp = DataOf<Container, T>(source);
    return dp.d && dp.ptr - BlockStart<T>(dp.d) <= std::numeric_limits<quint16>::max();
}

//! Takes one reference on the container's shared block; a container without one is copied first.
template <typename Container, typename T>
void ShareBlock(const Container& source, QArrayData*& block, quint16& offset, quint32& size)
{
    // Cleared before anything can throw. The constructors call this after their delegated
    // constructor has finished, so an exception runs the variant's destructor, which must then
    // find a null block.
    block = nullptr;
    offset = 0;
    size = 0;
    // Empty text owns no block. It comes back from RebuildContainer as a null container, so the
    // difference between null and empty is not kept.
    if (source.isEmpty())
        return;
    if (quint64(source.size()) > std::numeric_limits<quint32>::max())
        throw EOutOfMemory(QStringLiteral("Out of memory"));
    if (!CanShareBlock<Container, T>(source)) {
        // The copy has a block of its own and starts near its beginning, so the nested call goes
        // straight on to sharing. When fresh is destroyed, the reference taken for the variant
        // keeps the block alive.
        const Container fresh(source.constData(), source.size());
        ShareBlock<Container, T>(fresh, block, offset, size);
        return;
    }
    const auto& dp = DataOf<Container, T>(source);
    block = dp.d;
    offset = quint16(dp.ptr - BlockStart<T>(block));
    size = quint32(dp.size);
    block->ref();
}

//! ShareBlock that takes over the container's own reference, leaving it null.
template <typename Container, typename T>
void TakeBlock(Container& source, QArrayData*& block, quint16& offset, quint32& size)
{
    if (source.isEmpty() || quint64(source.size()) > std::numeric_limits<quint32>::max()
        || !CanShareBlock<Container, T>(source)) {
        const Container moved = std::move(source);
        ShareBlock<Container, T>(moved, block, offset, size);
        return;
    }
    auto& dp = source.data_ptr();
    block = dp.d;
    offset = quint16(dp.ptr - BlockStart<T>(block));
    size = quint32(dp.size);
    dp.d = nullptr;
    dp.ptr = nullptr;
    dp.size = 0;
}

// T must be the element type the block was allocated with, because deallocation depends on it.
// deref() returns false when the last reference is gone; a null block is accepted.
template <typename T>
void ReleaseBlock(QArrayData* block) noexcept
{
    if (block && !block->deref())
        QTypedArrayData<T>::deallocate(block);
}

template <typename Container, typename T>
Container RebuildContainer(QArrayData* block, quint16 offset, quint32 size)
{
    if (!block)
        return Container();
    // Qt's data pointer takes over a reference and does not add one, so the container's share is
    // counted here. Without it, the variant and the container would both release the same
    // reference.
    block->ref();
    using Pointer = typename Container::DataPointer;
    return Container(Pointer(static_cast<QTypedArrayData<T>*>(block), BlockStart<T>(block) + offset, size));
}

bool IsArrayElementType(TVarType t) noexcept
{
    switch (t) {
    case varVariant:
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varOleStr:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varString:
    case varUString:
    case varUnknown:
    case varDispatch:
    case varError:
    case varFMTBcd:
    case varSQLTimeStamp:
    case varSQLTimeStampOffset: return true;
    default: return false;
    }
}

//! The starting value of a typed array's elements.
Variant InitialElement(TVarType elementType)
{
    // Elements of type varVariant start as Empty; the other types start with what Empty converts
    // to, so each new element already has the array's element type.
    return elementType == varVariant ? Variant() : Variant().ConvertTo(elementType);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors

[[noreturn]] void RaiseVarCastError(TVarType from, TVarType to)
{
    throw EVariantError::CreateFmt(QStringLiteral("Could not convert variant of type (%s) into type (%s)"),
                                   VarTypeAsText(from), VarTypeAsText(to));
}

[[noreturn]] void RaiseVarOverflowError(TVarType from, TVarType to)
{
    throw EVariantError::CreateFmt(QStringLiteral("Overflow while converting variant of type (%s) into type (%s)"),
                                   VarTypeAsText(from), VarTypeAsText(to));
}

[[noreturn]] void RaiseVarInvalidOp()
{
    throw EVariantError(QStringLiteral("Invalid variant operation"));
}
[[noreturn]] void RaiseVarNotArray()
{
    throw EVariantError(QStringLiteral("Variant is not an array"));
}
[[noreturn]] void RaiseVarArrayBounds()
{
    throw EVariantError(QStringLiteral("Variant or safe array index out of bounds"));
}
[[noreturn]] void RaiseVarArrayCreate()
{
    throw EVariantError(QStringLiteral("Error creating variant or safe array"));
}

// ---------------------------------------------------------------------------------------------
// Kind helpers

bool IsIntegerType(TVarType t) noexcept
{
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
    }
}

void IntegerTypeRange(TVarType t, qint64& low, qint64& high) noexcept
{
    switch (t) {
    case varSmallint:
        low = -32768;
        high = 32767;
        break;
    case varInteger:
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
        break;
    case varShortInt:
        low = -128;
        high = 127;
        break;
    case varByte:
        low = 0;
        high = 255;
        break;
    case varWord:
        low = 0;
        high = 65535;
        break;
    case varLongWord:
        low = 0;
        high = std::numeric_limits<quint32>::max();
        break;
    case varUInt64:
        low = 0;
        high = std::numeric_limits<qint64>::max();
        break;
    default:
        low = std::numeric_limits<qint64>::min();
        high = std::numeric_limits<qint64>::max();
        break;
    }
}

bool OrdinalValue(const Variant& v, qint64& value) noexcept
{
    const TVarType t = v.VarType();
    if (t == varBoolean) {
        // True counts as -1, all bits set, as is usual for OLE booleans; code that expects 1 would
        // compare wrongly.
        value = VariantAccess::Bool(v) ? -1 : 0;
        return true;
    }
    if (t == varUInt64) {
        // An unsigned value above the qint64 range would turn negative in the cast, so it is
        // reported as not ordinal and value is left alone.
        if (VariantAccess::UInt(v) > quint64(std::numeric_limits<qint64>::max()))
            return false;
        value = qint64(VariantAccess::UInt(v));
        return true;
    }
    if (!IsIntegerType(t))
        return false;
    value = VariantAccess::Int(v);
    return true;
}

VarFamily FamilyOf(TVarType t) noexcept
{
    switch (t) {
    case varEmpty: return VarFamily::Empty;
    case varNull: return VarFamily::Null;
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varFMTBcd: return VarFamily::Number;
    case varBoolean: return VarFamily::Boolean;
    case varDate:
    case varSQLTimeStamp: return VarFamily::Date;
    case varSQLTimeStampOffset: return VarFamily::StampOffset;
    case varOleStr:
    case varString:
    case varUString: return VarFamily::Text;
    case varBytes: return VarFamily::Bytes;
    case varUnknown:
    case varDispatch: return VarFamily::Intf;
    case varError: return VarFamily::Error;
    default: return (t & varArray) ? VarFamily::Array : VarFamily::Other;
    }
}

bool Variant::IsObject() const noexcept
{
    // A null interface is not an object, so a variant made by FromObject(nullptr) answers false
    // here.
    return IsInterface() && FV.Intf && dynamic_cast<const IObjectReferenceVo*>(FV.Intf) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Construction and lifetime

Variant::Variant(const QString& v) : Variant(KindTag{}, varUString)
{
    ShareBlock<QString, char16_t>(v, FV.Data, FAux16, FAux32);
}

// Takes the string's block over without changing its counter; v is empty afterwards.
Variant::Variant(QString&& v) : Variant(KindTag{}, varUString)
{
    TakeBlock<QString, char16_t>(v, FV.Data, FAux16, FAux32);
}

Variant::Variant(const char* utf8) : Variant(QString::fromUtf8(utf8)) { }

Variant::Variant(QChar v) : Variant(QString(v)) { }

Variant::Variant(const QByteArray& v) : Variant(KindTag{}, varBytes)
{
    ShareBlock<QByteArray, char>(v, FV.Data, FAux16, FAux32);
}

// An FMT BCD of up to 18 digits lives inline: the digits as an unsigned 64-bit number in the
// payload, Precision and SignSpecialPlaces in FAux16, FAux32 = 0. Longer values are boxed
// (FAux32 = 1).
Variant::Variant(const TBcd& v) : Variant(KindTag{}, varFMTBcd)
{
    quint64 magnitude = 0;
    // Eighteen decimal digits stay below 10^18 and fit the 64-bit payload. A nibble above 9 also
    // sends the value to a box, because the decimal number could not give it back unchanged.
    bool inlineDigits = v.Precision <= 18;
    for (int i = 0; inlineDigits && i < v.Precision; ++i) {
        const int digit = v.Digit(i);
        inlineDigits = digit <= 9;
        magnitude = magnitude * 10 + quint64(digit);
    }
    if (inlineDigits) {
        FV.U = magnitude;
        // Precision 5 with SignSpecialPlaces 2 gives 5 + 2 * 256 = 517, which Bcd() splits again.
        // Keeping Precision also preserves leading zeros, which the magnitude alone would lose.
        FAux16 = quint16(v.Precision | (v.SignSpecialPlaces << 8));
    } else {
        FV.Box = new ValueBox<TBcd>(v);
        // Set only after the allocation: if new throws, the variant still counts as inline and its
        // payload is not released as a box.
        FAux32 = 1;
    }
}

TBcd VariantAccess::Bcd(const Variant& v) noexcept
{
    if (v.FAux32 != 0)
        return static_cast<const ValueBox<TBcd>*>(v.FV.Box)->Value;
    TBcd r;
    r.Precision = quint8(v.FAux16 & 0xFF);
    r.SignSpecialPlaces = quint8(v.FAux16 >> 8);
    quint64 magnitude = v.FV.U;
    for (int i = r.Precision - 1; i >= 0; --i, magnitude /= 10) {
        const auto digit = quint8(magnitude % 10);
        // Two digits share a byte, with the even index in the high half. Magnitude 123 with
        // Precision 3 is filled from the end: 3 gives 0x30 in byte 1, then 2 and 1 give 0x12 in
        // byte 0. The |= needs Fraction to start at zero.
        r.Fraction[i >> 1] |= (i & 1) ? digit : quint8(digit << 4);
    }
    return r;
}

// SQL time stamps live inline: Year, Month, Day, Hour, Minute, Second and the offset hour as
// bytes of the payload (Year two), Fractions in FAux32, the offset minute in FAux16.
namespace {

struct PackedStamp
{
    qint16 Year;
    quint8 Month, Day, Hour, Minute, Second;
    qint8 TimeZoneHour;
};
// The stamp is copied over the 64-bit payload with memcpy, so any other size would cut it off or
// write past the payload.
static_assert(sizeof(PackedStamp) == 8);

template <typename Stamp>
PackedStamp Pack(const Stamp& ts, int timeZoneHour)
{
    if (ts.Month > 255 || ts.Day > 255 || ts.Hour > 255 || ts.Minute > 255 || ts.Second > 255 || timeZoneHour < -128
        || timeZoneHour > 127)
        throw EConvertError(QStringLiteral("Invalid SQL date/time values"));
    return PackedStamp{ts.Year,           quint8(ts.Month),  quint8(ts.Day),     quint8(ts.Hour),
                       quint8(ts.Minute), quint8(ts.Second), qint8(timeZoneHour)};
}

} // namespace

Variant::Variant(const TSQLTimeStamp& v) : Variant(KindTag{}, varSQLTimeStamp)
{
    const PackedStamp packed = Pack(v, 0);
    std::memcpy(&FV.U, &packed, sizeof(packed));
    FAux32 = v.Fractions;
}

// Differs from the plain stamp only in the offset: the hour goes into the packed bytes and the
// minute into FAux16.
Variant::Variant(const TSQLTimeStampOffset& v) : Variant(KindTag{}, varSQLTimeStampOffset)
{
    const PackedStamp packed = Pack(v, v.TimeZoneHour);
    std::memcpy(&FV.U, &packed, sizeof(packed));
    FAux32 = v.Fractions;
    FAux16 = quint16(v.TimeZoneMinute);
}

TSQLTimeStamp VariantAccess::Stamp(const Variant& v) noexcept
{
    PackedStamp p;
    std::memcpy(&p, &v.FV.U, sizeof(p));
    return TSQLTimeStamp{p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second, v.FAux32};
}

TSQLTimeStampOffset VariantAccess::StampOffset(const Variant& v) noexcept
{
    PackedStamp p;
    std::memcpy(&p, &v.FV.U, sizeof(p));
    return TSQLTimeStampOffset{p.Year,   p.Month,  p.Day,          p.Hour,          p.Minute,
                               p.Second, v.FAux32, p.TimeZoneHour, qint16(v.FAux16)};
}

Variant Variant::FromString(const QString& v, TVarType stringType)
{
    Variant r(v);
    // The string kinds share one storage form, so only the tag changes and the characters stay
    // UTF-16. Any other stringType is ignored and the result remains varUString.
    if (stringType == varString || stringType == varOleStr)
        r.FType = stringType;
    return r;
}

// A type other than varDispatch becomes varUnknown. The variant takes its own reference and leaves
// the caller's alone; a null interface is stored as it is.
Variant VariantAccess::MakeIntf(TVarType type, IInterfaceVo* intf) noexcept
{
    Variant r(Variant::KindTag{}, type == varDispatch ? varDispatch : varUnknown);
    r.FV.Intf = intf;
    if (intf)
        intf->_AddRef();
    return r;
}

Variant Variant::FromInterface(const IntfPtr<IInterfaceVo>& intf, TVarType type)
{
    return VariantAccess::MakeIntf(type, intf.get());
}

Variant Variant::FromObject(QObject* object)
{
    if (!object)
        return VariantAccess::MakeIntf(varUnknown, nullptr);
    // The QObject is wrapped in an interface object, and the reference taken by MakeIntf is the
    // one that holds the wrapper.
    return VariantAccess::MakeIntf(varUnknown, new VariantObjectReference(object));
}

void Variant::AddRefShared() const noexcept
{
    switch (StorageOf(FType)) {
    case VarStorage::Text:
    case VarStorage::Bytes:
        if (FV.Data)
            FV.Data->ref();
        break;
    case VarStorage::Box:
        if (FType != varFMTBcd || FAux32 != 0)
            FV.Box->Ref.fetch_add(1, std::memory_order_relaxed);
        break;
    case VarStorage::Intf:
        if (FV.Intf)
            FV.Intf->_AddRef();
        break;
    case VarStorage::Inline: break;
    }
}

void Variant::ReleaseShared() noexcept
{
    switch (StorageOf(FType)) {
    case VarStorage::Text: ReleaseBlock<char16_t>(FV.Data); break;
    case VarStorage::Bytes: ReleaseBlock<char>(FV.Data); break;
    case VarStorage::Box:
        if ((FType != varFMTBcd || FAux32 != 0) && FV.Box->Ref.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete FV.Box;
        break;
    case VarStorage::Intf:
        if (FV.Intf)
            FV.Intf->_Release();
        break;
    case VarStorage::Inline: break;
    }
}

// Frees the block without looking at its counter, so it may be called only for text whose last
// reference has already been given up.
void Variant::FreeTextBlock() noexcept
{
    QTypedArrayData<char16_t>::deallocate(FV.Data);
}

// ---------------------------------------------------------------------------------------------
// Raw access

QStringView VariantAccess::Text(const Variant& v) noexcept
{
    // The view points into the shared block and is valid only while some owner keeps that block.
    // The kind of v is not checked here, so it must hold text.
    if (!v.FV.Data)
        return QStringView();
    return QStringView(BlockStart<char16_t>(v.FV.Data) + v.FAux16, qsizetype(v.FAux32));
}

const char* VariantAccess::BytesData(const Variant& v) noexcept
{
    // Bytes without a block give a valid pointer too, so callers need no null test; the length has
    // to come from FAux32.
    return v.FV.Data ? BlockStart<char>(v.FV.Data) + v.FAux16 : "";
}

// Copies the box before a write if another variant shares it. Use the reference at once: if the
// variant is copied afterwards, a write through it would change both.
ArrayBox& VariantAccess::MutableArray(Variant& v)
{
    if (v.FV.Box->Ref.load(std::memory_order_acquire) != 1) {
        // Cloned before the old box is released, so an exception during the copy leaves v as it
        // was.
        VariantBox* copy = v.FV.Box->Clone();
        v.Release();
        v.FV.Box = copy;
    }
    return *static_cast<ArrayBox*>(v.FV.Box);
}

QString VariantAccess::TextCopy(const Variant& v)
{
    // The result shares the variant's block and holds a reference of its own; Qt copies the
    // characters only when one side is modified.
    return RebuildContainer<QString, char16_t>(v.FV.Data, v.FAux16, v.FAux32);
}

QByteArray VariantAccess::BytesCopy(const Variant& v)
{
    return RebuildContainer<QByteArray, char>(v.FV.Data, v.FAux16, v.FAux32);
}

// ---------------------------------------------------------------------------------------------
// Arrays

Variant VarArrayOf(std::initializer_list<Variant> values)
{
    // The array starts at index 0 and each element keeps the type of its value, so the elements
    // may be of different types.
    auto* box = new ArrayBox(varVariant, 0);
    box->Items.assign(values.begin(), values.end());
    return VariantAccess::MakeBox(varArray | varVariant, box);
}

Variant VarArrayOf(const QList<Variant>& values)
{
    auto* box = new ArrayBox(varVariant, 0);
    box->Items.assign(values.begin(), values.end());
    return VariantAccess::MakeBox(varArray | varVariant, box);
}

Variant VarArrayCreate(int lowBound, int highBound, TVarType elementType)
{
    if (!IsArrayElementType(elementType) || qint64(highBound) < qint64(lowBound) - 1)
        RaiseVarArrayCreate();
    const qsizetype count = qsizetype(qint64(highBound) - lowBound + 1);
    if (elementType == varByte) {
        if (lowBound != 0)
            RaiseVarArrayCreate(); // byte arrays are zero-based
        return Variant(QByteArray(count, '\0'));
    }
    auto* box = new ArrayBox(elementType, lowBound);
    box->Items.assign(size_t(count), InitialElement(elementType));
    return VariantAccess::MakeBox(varArray | elementType, box);
}

int Variant::ArrayDimCount() const
{
    if (!IsArray())
        RaiseVarNotArray();
    // Arrays have a single dimension, so ArrayLowBound accepts only dimension 1.
    return 1;
}

int Variant::ArrayLowBound(int dim) const
{
    if (!IsArray())
        RaiseVarNotArray();
    if (dim != 1)
        RaiseVarArrayBounds();
    return IsBytes() ? 0 : VariantAccess::Array(*this).LowBound;
}

int Variant::ArrayHighBound(int dim) const
{
    // An empty array gives low bound minus one, so a loop from the low to the high bound does not
    // run.
    return ArrayLowBound(dim) + ArrayCount() - 1;
}

int Variant::ArrayCount() const
{
    if (!IsArray())
        RaiseVarNotArray();
    return IsBytes() ? int(FAux32) : int(VariantAccess::Array(*this).Items.size());
}

TVarType Variant::ArrayElementType() const
{
    if (!IsArray())
        RaiseVarNotArray();
    return FType & varTypeMask;
}

Variant Variant::ArrayElement(int index) const
{
    const int low = ArrayLowBound();
    // The difference is taken in 64 bits, because a large index minus a negative low bound can
    // overflow an int. With low bound 5 and three elements, 5 to 7 pass and 7 reads slot 2.
    if (index < low || qint64(index) - low >= ArrayCount())
        RaiseVarArrayBounds();
    // Bytes start at index 0, so index is used directly. The cast to unsigned keeps a byte of 200
    // from turning into -56.
    if (IsBytes())
        return Variant(static_cast<unsigned char>(VariantAccess::BytesData(*this)[index]));
    return VariantAccess::Array(*this).Items[size_t(index - low)];
}

void Variant::SetArrayElement(int index, const Variant& value)
{
    const int low = ArrayLowBound();
    if (index < low || qint64(index) - low >= ArrayCount())
        RaiseVarArrayBounds();
    const TVarType elementType = ArrayElementType();
    Variant converted = elementType == varVariant ? value : value.ConvertTo(elementType);
    if (IsBytes()) {
        QByteArray bytes = VariantAccess::BytesCopy(*this);
        Clear(); // leaves `bytes` the only owner, so the write below does not copy
        bytes[index] = char(quint8(converted.AsInteger()));
        *this = Variant(bytes);
        return;
    }
    VariantAccess::MutableArray(*this).Items[size_t(index - low)] = std::move(converted);
}

// Moves only the upper bound. Elements that remain keep their index and value, and a high bound
// one below the low bound empties the array.
void Variant::ArrayRedim(int highBound)
{
    const int low = ArrayLowBound();
    if (qint64(highBound) < qint64(low) - 1)
        RaiseVarArrayBounds();
    const qsizetype count = qsizetype(qint64(highBound) - low + 1);
    if (IsBytes()) {
        QByteArray bytes = VariantAccess::BytesCopy(*this);
        // Drops the variant's reference, so the resize need not copy on its account.
        Clear();
        bytes.resize(count, '\0');
        *this = Variant(bytes);
        return;
    }
    ArrayBox& box = VariantAccess::MutableArray(*this);
    // Growing appends elements in the starting state of the element type, as VarArrayCreate does;
    // shrinking drops them from the end.
    box.Items.resize(size_t(count), InitialElement(box.ElementType));
}

// ---------------------------------------------------------------------------------------------
// Interfaces and objects

IntfPtr<IInterfaceVo> Variant::AsInterface() const
{
    if (IsInterface())
        return IntfPtr<IInterfaceVo>(FV.Intf);
    // Empty is read as a null interface, while Null and the other kinds raise a cast error.
    if (FType == varEmpty)
        return {};
    RaiseVarCastError(FType, varUnknown);
}

QObject* Variant::AsObject() const
{
    // A wrong kind or a null interface gives nullptr here, where AsInterface may raise. An
    // interface that is no object reference gives nullptr too.
    if (!IsInterface() || !FV.Intf)
        return nullptr;
    const auto* ref = dynamic_cast<const IObjectReferenceVo*>(FV.Intf);
    return ref ? ref->RefObject() : nullptr;
}

qint32 Variant::AsError() const
{
    if (FType != varError)
        RaiseVarCastError(FType, varError);
    return qint32(FV.I);
}

// ---------------------------------------------------------------------------------------------
// Type names and debug text

QString VarTypeAsText(TVarType type)
{
    if (type & varArray)
        return QStringLiteral("Array ") + VarTypeAsText(type & varTypeMask);
    switch (type & varTypeMask) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Smallint");
    case varInteger: return QStringLiteral("Integer");
    case varSingle: return QStringLiteral("Single");
    case varDouble: return QStringLiteral("Double");
    case varCurrency: return QStringLiteral("Currency");
    case varDate: return QStringLiteral("Date");
    case varOleStr: return QStringLiteral("OleStr");
    case varDispatch: return QStringLiteral("Dispatch");
    case varError: return QStringLiteral("Error");
    case varBoolean: return QStringLiteral("Boolean");
    case varVariant: return QStringLiteral("Variant");
    case varUnknown: return QStringLiteral("Unknown");
    case varShortInt: return QStringLiteral("ShortInt");
    case varByte: return QStringLiteral("Byte");
    case varWord: return QStringLiteral("Word");
    case varLongWord: return QStringLiteral("LongWord");
    case varInt64: return QStringLiteral("Int64");
    case varUInt64: return QStringLiteral("UInt64");
    case varString: return QStringLiteral("String");
    case varUString: return QStringLiteral("UnicodeString");
    case varSQLTimeStamp: return QStringLiteral("SQLTimeStamp");
    case varSQLTimeStampOffset: return QStringLiteral("SQLTimeStampOffset");
    case varFMTBcd: return QStringLiteral("FMTBcd");
    default: return QStringLiteral("$%1").arg(type & varTypeMask, 4, 16, QLatin1Char('0')).toUpper();
    }
}

QString VarDebugText(const Variant& v)
{
    const QString name = VarTypeAsText(v.VarType());
    if (v.IsNullOrEmpty())
        return name;
    QString value;
    if (v.IsArray()) {
        QStringList items;
        // Each element is described with its own type, and nested arrays are followed: an array of
        // 1 and Null reads "Array Variant([Integer(1), Null])".
        for (int i = v.ArrayLowBound(); i <= v.ArrayHighBound(); ++i)
            items << VarDebugText(v.ArrayElement(i));
        value = QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else if (v.IsInterface()) {
        value = v.IsObject() ? QStringLiteral("object %1").arg(quintptr(v.AsObject()), 0, 16)
                             : QStringLiteral("%1").arg(quintptr(v.AsInterface().get()), 0, 16);
    } else if (v.IsStr()) {
        value = QLatin1Char('"') + v.StringView().toString() + QLatin1Char('"');
    } else if (v.VarType() == varError) {
        value = QString::number(v.AsError());
    } else {
        try {
            value = v.AsString();
        } catch (const Exception&) {
            // A value that cannot be turned into text shows as a question mark, so a conversion
            // error does not escape while debug output is written.
            value = QStringLiteral("?");
        }
    }
    return name + QLatin1Char('(') + value + QLatin1Char(')');
}

void PrintTo(const Variant& v, std::ostream* os)
{
    *os << VarDebugText(v).toStdString();
}

QDebug operator<<(QDebug debug, const Variant& v)
{
    // Restores the caller's stream settings on return; otherwise noquote() would stay in force for
    // whatever is written next.
    QDebugStateSaver saver(debug);
    debug.noquote() << VarDebugText(v);
    return debug;
}

} // namespace vorlane
