#pragma once
// Internals shared by the Variant implementation files (not installed): the boxes that hold the
// heap-kept kinds (variant arrays, FMT BCD values of more than 18 digits), the object-reference
// wrapper, and raw access to a Variant's payload.
// A box starts with one reference, owned by the Variant that created it; a Variant that wants to
// change a box it shares first replaces it with its own copy.
#include <QByteArray>
#include <QPointer>
#include <atomic>
#include <vector>

#include "platform/core/Variant.h"

namespace vorlane {

class VariantBox
{
public:
    virtual ~VariantBox() = default;
    virtual VariantBox* Clone() const = 0;
    mutable std::atomic<int> Ref{1};
};

template <typename T>
class ValueBox final : public VariantBox
{
public:
    explicit ValueBox(const T& value) : Value(value) { }
    VariantBox* Clone() const override { return new ValueBox(Value); }
    T Value;
};

//! A variant array other than a byte array.
class ArrayBox final : public VariantBox
{
public:
    ArrayBox(TVarType elementType, int lowBound) : ElementType(elementType), LowBound(lowBound) { }
    VariantBox* Clone() const override { return new ArrayBox(*this); }
    TVarType ElementType;
    int LowBound;
    std::vector<Variant> Items;

private:
    ArrayBox(const ArrayBox& o) : VariantBox(), ElementType(o.ElementType), LowBound(o.LowBound), Items(o.Items) { }
};

//! The object reference Variant::FromObject wraps; it does not own the object.
class VariantObjectReference final : public IObjectReferenceVo
{
public:
    explicit VariantObjectReference(QObject* object) : FObject(object) { }
    QObject* RefObject() const override { return FObject.data(); }

private:
    QPointer<QObject> FObject;
};

enum class VarStorage { Inline, Text, Bytes, Box, Intf };

//! Where a value of the type keeps its data; FMT BCD values are inline or boxed (see Variant.cpp).
inline VarStorage StorageOf(TVarType t) noexcept
{
    switch (t) {
    case varOleStr:
    case varString:
    case varUString: return VarStorage::Text;
    case varBytes: return VarStorage::Bytes;
    case varUnknown:
    case varDispatch: return VarStorage::Intf;
    case varFMTBcd: return VarStorage::Box;
    default: return (t & varArray) ? VarStorage::Box : VarStorage::Inline;
    }
}

//! The kinds of value that compare with each other without conversion.
enum class VarFamily { Empty, Null, Number, Boolean, Date, StampOffset, Text, Bytes, Array, Intf, Error, Other };
VarFamily FamilyOf(TVarType t) noexcept;

class VariantAccess
{
public:
    static qint64 Int(const Variant& v) noexcept { return v.FV.I; }
    static quint64 UInt(const Variant& v) noexcept { return v.FV.U; }
    static double Dbl(const Variant& v) noexcept { return v.FV.D; }
    static float Sgl(const Variant& v) noexcept { return v.FV.F; }
    static bool Bool(const Variant& v) noexcept { return v.FV.B; }
    static Currency Curr(const Variant& v) noexcept { return Currency::FromRaw(v.FV.I); }
    static IInterfaceVo* Intf(const Variant& v) noexcept { return v.FV.Intf; }

    static TBcd Bcd(const Variant& v) noexcept;
    static TSQLTimeStamp Stamp(const Variant& v) noexcept;
    static TSQLTimeStampOffset StampOffset(const Variant& v) noexcept;
    static const ArrayBox& Array(const Variant& v) noexcept { return *static_cast<const ArrayBox*>(v.FV.Box); }
    //! The array box, copied first when it is shared.
    static ArrayBox& MutableArray(Variant& v);

    static QStringView Text(const Variant& v) noexcept;
    static const char* BytesData(const Variant& v) noexcept;
    static qsizetype BytesSize(const Variant& v) noexcept { return v.FAux32; }
    //! The QString / QByteArray sharing the variant's block (string kinds / byte arrays only).
    static QString TextCopy(const Variant& v);
    static QByteArray BytesCopy(const Variant& v);

    //! Takes over a new box (reference count 1).
    static Variant MakeBox(TVarType type, VariantBox* box) noexcept
    {
        Variant r(Variant::KindTag{}, type);
        r.FV.Box = box;
        return r;
    }
    //! Any integer kind from its value (range already checked).
    static Variant MakeOrdinal(TVarType type, qint64 value) noexcept
    {
        Variant r(Variant::KindTag{}, type);
        if (type == varBoolean)
            r.FV.B = value != 0;
        else
            r.FV.I = value;
        return r;
    }
    static Variant MakeUInt64(quint64 value) noexcept { return Variant(static_cast<unsigned long long>(value)); }
    static Variant MakeSingle(float value) noexcept { return Variant(value); }
    static Variant MakeIntf(TVarType type, IInterfaceVo* intf) noexcept;
};

// Errors of the platform's variant support.
[[noreturn]] void RaiseVarCastError(TVarType from, TVarType to);
[[noreturn]] void RaiseVarOverflowError(TVarType from, TVarType to);
[[noreturn]] void RaiseVarInvalidOp();
[[noreturn]] void RaiseVarNotArray();
[[noreturn]] void RaiseVarArrayBounds();
[[noreturn]] void RaiseVarArrayCreate();

//! The integer value of an ordinal kind (Boolean True is -1); false for other kinds and for
//! UInt64 values above the Int64 range.
bool OrdinalValue(const Variant& v, qint64& value) noexcept;
//! Whether the type is one of the integer kinds (Boolean excluded).
bool IsIntegerType(TVarType t) noexcept;
//! Range of an integer kind.
void IntegerTypeRange(TVarType t, qint64& low, qint64& high) noexcept;

} // namespace vorlane
