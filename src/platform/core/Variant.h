#pragma once
// Variant: the platform's variant value, a 16-byte value type with a 16-bit type code.
// Invariants:
//  - Empty (unassigned) and Null are distinct kinds; a default-constructed Variant is Empty.
//  - Numbers, Booleans, dates, currency, error codes, SQL time stamps and FMT BCD values of up to
//    18 digits live inline; strings and byte arrays hold one reference on Qt's implicitly shared
//    data (no extra allocation, copies only count); longer FMT BCD values and variant arrays live
//    in a shared, reference-counted box that is copied before it is written to (value semantics:
//    a copied array is independent).
//  - A byte array is varArray|varByte and keeps its bytes as a QByteArray.
//  - Interfaces (varUnknown, varDispatch) hold one reference on an IInterfaceVo. An object
//    reference is an interface wrapping a QPointer, so a freed object reads as none.
//  - Conversions follow the platform: failures raise EVariantError with
//    "Could not convert variant of type (%s) into type (%s)"; Empty converts to 0, "" and False;
//    Null converts to nothing but Null (VarToStr gives "").
#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <type_traits>
#include <utility>

#include "platform/core/Currency.h"
#include "platform/core/DateTimeType.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/SqlTimeStamp.h"

class QObject;
class QArrayData;
class QDebug;

namespace vorlane {

using TVarType = quint16;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varUInt64 = 0x0015;
constexpr TVarType varString = 0x0100;
constexpr TVarType varUString = 0x0102;
// Our codes for the kinds the platform registers at run time.
constexpr TVarType varSQLTimeStamp = 0x0110;
constexpr TVarType varSQLTimeStampOffset = 0x0111;
constexpr TVarType varFMTBcd = 0x0112;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;
//! A byte array: the platform's variant array of bytes.
constexpr TVarType varBytes = varArray | varByte;

enum TVariantRelationship : int { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// ---------------------------------------------------------------------------------------------
// Interfaces held by varUnknown / varDispatch variants

//! Base of reference-counted objects a variant can hold as an interface. The count starts at 0;
//! the object deletes itself when the last IntfPtr lets go of it.
class IInterfaceVo
{
public:
    virtual ~IInterfaceVo() = default;
    void _AddRef() const noexcept { FRefCount.fetch_add(1, std::memory_order_relaxed); }
    void _Release() const noexcept
    {
        if (FRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int RefCount() const noexcept { return FRefCount.load(std::memory_order_relaxed); }

protected:
    IInterfaceVo() = default;
    IInterfaceVo(const IInterfaceVo&) noexcept { }
    IInterfaceVo& operator=(const IInterfaceVo&) noexcept { return *this; }

private:
    mutable std::atomic<int> FRefCount{0};
};

//! The object-reference interface: lets a (non-owned) object travel inside a variant.
class IObjectReferenceVo : public virtual IInterfaceVo
{
public:
    //! The object, or nullptr once it has been destroyed.
    virtual QObject* RefObject() const = 0;
};

//! An owning, intrusive smart pointer to an IInterfaceVo (or a class derived from it).
template <typename T>
class IntfPtr
{
public:
    IntfPtr() noexcept = default;
    IntfPtr(std::nullptr_t) noexcept { }
    IntfPtr(T* p) noexcept : FPtr(p)
    {
        if (FPtr)
            FPtr->_AddRef();
    }
    IntfPtr(const IntfPtr& o) noexcept : IntfPtr(o.FPtr) { }
    IntfPtr(IntfPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) { }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    IntfPtr(const IntfPtr<U>& o) noexcept : IntfPtr(o.get())
    {
    }
    ~IntfPtr()
    {
        if (FPtr)
            FPtr->_Release();
    }
    IntfPtr& operator=(IntfPtr o) noexcept
    {
        std::swap(FPtr, o.FPtr);
        return *this;
    }

    T* get() const noexcept { return FPtr; }
    T* operator->() const noexcept { return FPtr; }
    T& operator*() const noexcept { return *FPtr; }
    explicit operator bool() const noexcept { return FPtr != nullptr; }
    bool operator==(const IntfPtr& o) const noexcept { return FPtr == o.FPtr; }

private:
    T* FPtr = nullptr;
};

template <typename T, typename... Args>
IntfPtr<T> MakeIntf(Args&&... args)
{
    return IntfPtr<T>(new T(std::forward<Args>(args)...));
}

class VariantBox;

// ---------------------------------------------------------------------------------------------

class Variant
{
public:
    // --- Construction ---
    Variant() noexcept : FType(varEmpty), FAux16(0), FAux32(0) { FV.I = 0; }
    Variant(bool v) noexcept : Variant(KindTag{}, varBoolean) { FV.B = v; }
    Variant(signed char v) noexcept : Variant(KindTag{}, varShortInt) { FV.I = v; }
    Variant(unsigned char v) noexcept : Variant(KindTag{}, varByte) { FV.I = v; }
    Variant(short v) noexcept : Variant(KindTag{}, varSmallint) { FV.I = v; }
    Variant(unsigned short v) noexcept : Variant(KindTag{}, varWord) { FV.I = v; }
    Variant(int v) noexcept : Variant(KindTag{}, varInteger) { FV.I = v; }
    Variant(unsigned v) noexcept : Variant(KindTag{}, varLongWord) { FV.I = v; }
    Variant(long v) noexcept : Variant(KindTag{}, varInt64) { FV.I = v; }
    Variant(long long v) noexcept : Variant(KindTag{}, varInt64) { FV.I = v; }
    Variant(unsigned long v) noexcept : Variant(KindTag{}, varUInt64) { FV.U = v; }
    Variant(unsigned long long v) noexcept : Variant(KindTag{}, varUInt64) { FV.U = v; }
    Variant(float v) noexcept : Variant(KindTag{}, varSingle) { FV.F = v; }
    Variant(double v) noexcept : Variant(KindTag{}, varDouble) { FV.D = v; }
    Variant(Currency v) noexcept : Variant(KindTag{}, varCurrency) { FV.I = v.Raw(); }
    //! A Unicode string (varUString).
    Variant(const QString& v);
    Variant(QString&& v);
    Variant(const char* utf8);
    Variant(QChar v);
    //! A byte array (varArray|varByte).
    Variant(const QByteArray& v);
    Variant(const TBcd& v);
    //! Raises EConvertError ("Invalid SQL date/time values") for fields no calendar has (a month,
    //! day, hour, minute or second above 255, an offset hour beyond ±127); other invalid stamps
    //! are kept as they are.
    Variant(const TSQLTimeStamp& v);
    Variant(const TSQLTimeStampOffset& v);
    //! No implicit pointer-to-bool conversion: use FromObject or FromInterface.
    template <typename T>
    Variant(T*) = delete;

    static Variant Null() noexcept { return Variant(KindTag{}, varNull); }
    static Variant Unassigned() noexcept { return Variant(); }
    static Variant FromDateTime(TDateTime v) noexcept
    {
        Variant r(KindTag{}, varDate);
        r.FV.D = v;
        return r;
    }
    //! A string of the given string kind (varUString, varString or varOleStr).
    static Variant FromString(const QString& v, TVarType stringType = varUString);
    static Variant FromBytes(const QByteArray& v) { return Variant(v); }
    static Variant FromError(qint32 code) noexcept
    {
        Variant r(KindTag{}, varError);
        r.FV.I = code;
        return r;
    }
    //! varUnknown or varDispatch; a null pointer gives an interface variant holding nothing.
    static Variant FromInterface(const IntfPtr<IInterfaceVo>& intf, TVarType type = varUnknown);
    //! A non-owning object reference, wrapped as an IObjectReferenceVo interface (varUnknown).
    static Variant FromObject(QObject* object);
    //! Qt values: an invalid QVariant gives Empty, a null one Null; QDate/QTime/QDateTime give
    //! varDate; QVariantList gives a variant array.
    static Variant FromQVariant(const QVariant& v);

    // Copies of the inline kinds are plain 16-byte copies; only kinds holding a reference
    // (see MayHoldReference) touch a count, and only those other than Unicode strings call out.
    Variant(const Variant& o) noexcept : FType(o.FType), FAux16(o.FAux16), FAux32(o.FAux32), FV(o.FV) { AddRef(); }
    Variant(Variant&& o) noexcept : FType(o.FType), FAux16(o.FAux16), FAux32(o.FAux32), FV(o.FV) { o.FType = varEmpty; }
    Variant& operator=(const Variant& o) noexcept
    {
        if (this != &o) {
            o.AddRef(); // first: o may live inside what Release frees
            Release();
            CopyBits(o);
        }
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept
    {
        if (this != &o) {
            Release();
            CopyBits(o);
            o.FType = varEmpty;
        }
        return *this;
    }
    ~Variant() { Release(); }
    void swap(Variant& o) noexcept
    {
        std::swap(FType, o.FType);
        std::swap(FAux16, o.FAux16);
        std::swap(FAux32, o.FAux32);
        std::swap(FV, o.FV);
    }
    //! Back to Empty.
    void Clear() noexcept
    {
        Release();
        FType = varEmpty;
        FAux16 = 0;
        FAux32 = 0;
        FV.I = 0;
    }

    // --- Kind ---
    TVarType VarType() const noexcept { return FType; }
    TVarType BaseType() const noexcept { return FType & varTypeMask; }
    bool IsEmpty() const noexcept { return FType == varEmpty; }
    bool IsNull() const noexcept { return FType == varNull; }
    bool IsNullOrEmpty() const noexcept { return FType <= varNull; }
    bool IsArray() const noexcept { return (FType & varArray) != 0; }
    bool IsBytes() const noexcept { return FType == varBytes; }
    bool IsStr() const noexcept { return FType == varUString || FType == varString || FType == varOleStr; }
    //! Integer kinds and Boolean, as the platform counts them.
    bool IsOrdinal() const noexcept
    {
        // Smallint, Integer, Boolean, ShortInt, Byte, Word, LongWord, Int64 and UInt64.
        constexpr quint32 OrdinalKinds = (1u << varSmallint) | (1u << varInteger) | (1u << varBoolean)
                                         | (1u << varShortInt) | (1u << varByte) | (1u << varWord) | (1u << varLongWord)
                                         | (1u << varInt64) | (1u << varUInt64);
        return FType < 32 && ((OrdinalKinds >> FType) & 1u) != 0;
    }
    bool IsFloat() const noexcept { return FType == varDouble || FType == varSingle || FType == varCurrency; }
    //! Ordinal kinds, floats, currency and FMT BCD.
    bool IsNumeric() const noexcept { return IsOrdinal() || IsFloat() || FType == varFMTBcd; }
    bool IsBoolean() const noexcept { return FType == varBoolean; }
    bool IsDate() const noexcept { return FType == varDate; }
    bool IsBcd() const noexcept { return FType == varFMTBcd; }
    bool IsSQLTimeStamp() const noexcept { return FType == varSQLTimeStamp; }
    bool IsSQLTimeStampOffset() const noexcept { return FType == varSQLTimeStampOffset; }
    bool IsInterface() const noexcept { return FType == varUnknown || FType == varDispatch; }
    //! An interface holding an object reference (the object may since have been freed).
    bool IsObject() const noexcept;

    // --- Conversions (raise EVariantError when the value does not convert) ---
    //! Doubles as FloatToStr writes them (15 significant digits, singles 7), currency as
    //! CurrToStr, dates as DateTimeToStr, FMT BCD with the locale's decimal separator, Booleans
    //! "True"/"False", Empty "". Null, arrays, interfaces and error codes raise.
    QString AsString() const;
    //! Text "True"/"False" (any case) or a number; numbers are True when not 0.
    bool AsBoolean() const { return FType == varBoolean ? FV.B : ConvertedBoolean(); }
    //! Floats and text are rounded with ties to even; out of range raises
    //! "Overflow while converting variant of type (%s) into type (%s)". Boolean True gives -1.
    qint32 AsInteger() const { return FType == varInteger ? qint32(FV.I) : ConvertedInteger(); }
    qint64 AsInt64() const { return FType == varInt64 || FType == varInteger ? FV.I : ConvertedInt64(); }
    quint64 AsUInt64() const;
    double AsDouble() const { return FType == varDouble || FType == varDate ? FV.D : ConvertedDouble(); }
    double AsFloat() const { return AsDouble(); }
    Currency AsCurrency() const;
    //! Numbers are days since 1899-12-30; text goes through StrToDateTime.
    TDateTime AsDateTime() const { return FType == varDate || FType == varDouble ? FV.D : ConvertedDateTime(); }
    TBcd AsBcd() const;
    TSQLTimeStamp AsSQLTimeStamp() const;
    TSQLTimeStampOffset AsSQLTimeStampOffset() const;
    //! Byte arrays as they are; variant arrays of numbers byte by byte; Empty gives no bytes.
    QByteArray AsBytes() const;
    //! The interface of varUnknown / varDispatch (Empty gives none).
    IntfPtr<IInterfaceVo> AsInterface() const;
    //! The referenced object, or nullptr when there is none or it has been freed.
    QObject* AsObject() const;
    qint32 AsError() const;
    //! The platform's VarAsType: this value as the given type code.
    Variant ConvertTo(TVarType type) const;
    QVariant ToQVariant() const;

    //! The characters of a string kind without a copy; empty for other kinds.
    QStringView StringView() const noexcept
    {
        if (!IsStr() || !FV.Data)
            return QStringView();
        using Block = QTypedArrayData<char16_t>;
        return QStringView(Block::dataStart(FV.Data, alignof(Block::AlignmentDummy)) + FAux16, qsizetype(FAux32));
    }

    // --- Variant arrays (one dimension; byte arrays included) ---
    //! "Variant is not an array" (EVariantError) when this is not an array.
    int ArrayDimCount() const;
    int ArrayLowBound(int dim = 1) const;
    int ArrayHighBound(int dim = 1) const;
    int ArrayCount() const;
    //! The element type: varVariant for VarArrayOf, varByte for byte arrays.
    TVarType ArrayElementType() const;
    //! "Variant or safe array index out of bounds" outside [low, high].
    Variant ArrayElement(int index) const;
    //! The value is converted to the element type.
    void SetArrayElement(int index, const Variant& value);
    //! New high bound; new elements are Empty (or 0 for typed arrays).
    void ArrayRedim(int highBound);

    // --- Comparison ---
    //! Same kind family and equal value: numbers across numeric kinds, strings ordinal across
    //! string kinds, dates and SQL time stamps by instant; Empty equals only Empty, Null only Null.
    //! Agrees with qHash. For the platform's relational comparison use VarCompareValue.
    bool operator==(const Variant& o) const;

private:
    friend class VariantAccess;
    struct KindTag
    {
    };
    Variant(KindTag, TVarType type) noexcept : FType(type), FAux16(0), FAux32(0) { FV.I = 0; }

    //! Whether a value of the type may hold a reference: strings, byte arrays, interfaces,
    //! variant arrays and FMT BCD values (boxed when long). Every other kind lives wholly in
    //! the 16 bytes. Below 0x20 only OleStr (8), Dispatch (9) and Unknown (13) hold one.
    static constexpr bool MayHoldReference(TVarType t) noexcept
    {
        return t < 0x20 ? ((0x2300u >> t) & 1u) != 0 : (t != varSQLTimeStamp && t != varSQLTimeStampOffset);
    }
    void AddRef() const noexcept
    {
        if (!MayHoldReference(FType))
            return;
        if (FType != varUString)
            AddRefShared();
        else if (FV.Data)
            FV.Data->ref();
    }
    void Release() noexcept
    {
        if (!MayHoldReference(FType))
            return;
        if (FType != varUString)
            ReleaseShared();
        else if (FV.Data && !FV.Data->deref())
            FreeTextBlock();
    }
    // The typed reads of the kinds that need a conversion (the one stored kind is read inline).
    bool ConvertedBoolean() const;
    qint32 ConvertedInteger() const;
    qint64 ConvertedInt64() const;
    double ConvertedDouble() const;
    TDateTime ConvertedDateTime() const;

    void AddRefShared() const noexcept;
    void ReleaseShared() noexcept;
    void FreeTextBlock() noexcept;
    void CopyBits(const Variant& o) noexcept
    {
        FType = o.FType;
        FAux16 = o.FAux16;
        FAux32 = o.FAux32;
        FV = o.FV;
    }

    TVarType FType;
    quint16 FAux16; // strings and byte arrays: offset of the first element in the shared block
    quint32 FAux32; // strings and byte arrays: length (other uses in Variant.cpp)
    union Payload
    {
        qint64 I;
        quint64 U;
        double D;
        float F;
        bool B;
        QArrayData* Data;
        VariantBox* Box;
        IInterfaceVo* Intf;
    } FV;
};

static_assert(sizeof(Variant) <= 16, "Variant must stay within 16 bytes");

std::size_t qHash(const Variant& v, std::size_t seed = 0) noexcept;
inline void swap(Variant& a, Variant& b) noexcept
{
    a.swap(b);
}

// ---------------------------------------------------------------------------------------------
// The platform's free functions

inline Variant Null() noexcept
{
    return Variant::Null();
}
inline Variant Unassigned() noexcept
{
    return Variant();
}
inline TVarType VarType(const Variant& v) noexcept
{
    return v.VarType();
}
inline bool VarIsNull(const Variant& v) noexcept
{
    return v.IsNull();
}
inline bool VarIsEmpty(const Variant& v) noexcept
{
    return v.IsEmpty();
}
inline bool VarIsClear(const Variant& v) noexcept
{
    return v.IsEmpty();
}
inline bool VarIsArray(const Variant& v) noexcept
{
    return v.IsArray();
}
inline bool VarIsStr(const Variant& v) noexcept
{
    return v.IsStr();
}
inline bool VarIsNumeric(const Variant& v) noexcept
{
    return v.IsNumeric();
}
inline bool VarIsOrdinal(const Variant& v) noexcept
{
    return v.IsOrdinal();
}
inline bool VarIsFloat(const Variant& v) noexcept
{
    return v.IsFloat();
}
inline bool VarIsType(const Variant& v, TVarType t) noexcept
{
    return v.VarType() == t;
}
inline bool VarIsFMTBcd(const Variant& v) noexcept
{
    return v.IsBcd();
}
inline bool VarIsSQLTimeStamp(const Variant& v) noexcept
{
    return v.IsSQLTimeStamp();
}
inline bool VarIsSQLTimeStampOffset(const Variant& v) noexcept
{
    return v.IsSQLTimeStampOffset();
}

//! The platform's type names: "Empty", "Null", "Smallint", … "UnicodeString", "SQLTimeStamp",
//! "SQLTimeStampOffset", "FMTBcd"; arrays "Array " + element name ("Array Byte").
QString VarTypeAsText(TVarType type);
//! Like AsString, but Null gives "".
QString VarToStr(const Variant& v);
//! Null and Empty give def.
QString VarToStrDef(const Variant& v, const QString& def);
TDateTime VarToDateTime(const Variant& v);
inline Variant VarAsType(const Variant& v, TVarType type)
{
    return v.ConvertTo(type);
}
inline Variant VarFromDateTime(TDateTime v) noexcept
{
    return Variant::FromDateTime(v);
}

//! The platform's comparison: vrNotEqual means "not comparable" (Null against a value, kinds
//! that do not convert to each other). Null equals Null, Empty equals Empty, Empty against a
//! value compares as 0 or "". Numbers compare across kinds, strings ordinal (locale-aware
//! comparison lives elsewhere), dates and SQL time stamps by instant, text against a number or a
//! date after converting the text (not comparable when it does not convert), arrays element by
//! element (a shorter prefix first), interfaces by identity (equal or not comparable).
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
inline bool VarSameValue(const Variant& a, const Variant& b)
{
    return VarCompareValue(a, b) == vrEqual;
}

// Variant arrays.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const QList<Variant>& values);
//! A one-dimensional array [lowBound, highBound] of elementType (varVariant, a number, string,
//! date or Boolean kind; varByte makes a byte array). Elements start as Empty or 0.
Variant VarArrayCreate(int lowBound, int highBound, TVarType elementType);
inline int VarArrayDimCount(const Variant& v)
{
    return v.IsArray() ? v.ArrayDimCount() : 0;
}
inline int VarArrayLowBound(const Variant& v, int dim)
{
    return v.ArrayLowBound(dim);
}
inline int VarArrayHighBound(const Variant& v, int dim)
{
    return v.ArrayHighBound(dim);
}
inline void VarArrayRedim(Variant& v, int highBound)
{
    v.ArrayRedim(highBound);
}

// FMT BCD and SQL time stamp variants.
inline Variant VarFMTBcdCreate(const TBcd& v)
{
    return Variant(v);
}
Variant VarFMTBcdCreate(const QString& text, int precision, int scale);
Variant VarFMTBcdCreate(double value, int precision = 18, int scale = 4);
inline TBcd VarToBcd(const Variant& v)
{
    return v.AsBcd();
}
inline Variant VarSQLTimeStampCreate(const TSQLTimeStamp& v)
{
    return Variant(v);
}
Variant VarSQLTimeStampCreate(TDateTime v);
Variant VarSQLTimeStampCreate(const QString& text);
inline Variant VarSQLTimeStampOffsetCreate(const TSQLTimeStampOffset& v)
{
    return Variant(v);
}
inline TSQLTimeStamp VarToSQLTimeStamp(const Variant& v)
{
    return v.AsSQLTimeStamp();
}
inline TSQLTimeStampOffset VarToSQLTimeStampOffset(const Variant& v)
{
    return v.AsSQLTimeStampOffset();
}

// Arithmetic for expression evaluation. Null in, Null out; Empty acts as 0 (or "" beside a
// string). Integers stay 32-bit while they fit, widen to Int64 and then to double; any float
// makes a double; currency stays currency and FMT BCD stays BCD beside integers; a date plus or
// minus a number is a date, a date minus a date a double. "+" of two strings joins them; text
// beside a number is converted to a number. "/" divides as floating point (currency and BCD keep
// their kind); a zero divisor raises EZeroDivide ("Floating point division by zero").
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);

//! For GoogleTest messages and qDebug: "Integer(5)", "UnicodeString(\"a\")", "Null".
QString VarDebugText(const Variant& v);
void PrintTo(const Variant& v, std::ostream* os);
QDebug operator<<(QDebug debug, const Variant& v);

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::Variant)
