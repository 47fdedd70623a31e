#pragma once
// Published-property metadata: what Q_PROPERTY says plus what streaming, the object inspector
// and the settings filer need and Qt lacks.
//
// A class publishes the Q_PROPERTYs it declares; those Qt's own classes declare (QObject's
// objectName, QWidget's geometry, …) are not published: the name of a component is streamed
// on its own and widget geometry belongs to the layout. A Q_CLASSINFO keyed by the property
// name adds the platform's attributes, space separated, e.g.
//     Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
//     Q_CLASSINFO("Color", "type TColor default clWindow")
//     Q_CLASSINFO("Caption", "stored IsCaptionStored")
//   - "default <literal>": the value that is not written (a number, True/False, 'text', an
//     enumeration or colour identifier, a set such as [a, b]);
//   - "nodefault": always written;
//   - "stored <Method>|True|False": a Q_INVOKABLE bool method (or a constant) that alone
//     decides whether the value is written — the assigned-values flag of option objects, whose
//     Q_PROPERTY should also name a RESET function that clears the flag (a reader that has to
//     put a failed read back uses it);
//   - "type <Name>": the integer type's name when Qt only sees an int or double (TColor,
//     TDateTime), which selects identifiers registered with RegisterIntegerConsts or the date
//     value kind.
// Without an attribute the platform's rules hold: strings, byte arrays, lists, floats and
// variants are written when not empty/zero; ordinal values (integers, Booleans, enumerations,
// sets) are always written; object references when assigned.
//
// Enumerations declared as plain enums (not Q_ENUM) name their members through
// RegisterEnumType, which also registers TSet<E> for sets of them.
// Invariant: the metadata of a class is built once and never moves; a later RegisterEnumType
// completes properties of that type in place.
#include <QList>
#include <QMetaProperty>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

#include "platform/core/TSet.h"

namespace vorlane {

class Currency;
class Variant;

enum TPropertyKind : int {
    pkUnsupported,
    pkInteger,
    pkInt64,
    pkBoolean,
    pkChar,
    pkFloat,
    pkSingle,
    pkDate,
    pkCurrency,
    pkString,
    pkBytes,
    pkStringList,
    pkEnumeration,
    pkSet,
    pkVariant,
    pkReference, //!< a pointer to a component that lives elsewhere (or a subcomponent)
    pkObject,    //!< an owned persistent whose properties are streamed as Prop.Sub
    pkCollection
};

//! Members of an enumeration type, in ordinal order.
struct TEnumTypeInfo
{
    QString TypeName;
    QStringList Names;
    QList<int> Values;
    //! -1 for an unknown name (ignoring case).
    int IndexOfName(const QString& Name) const;
    //! Empty for a value without a member.
    QString NameOf(qint64 Value) const;
};

//! A set type: its element enumeration and the conversion of values to and from a bit mask.
struct TSetTypeInfo
{
    const TEnumTypeInfo* Element = nullptr;
    std::function<quint64(const QVariant&)> ToMask;
    std::function<QVariant(quint64)> FromMask;
};

//! Identifiers for values of an integer type (colour names for TColor).
struct TIntegerIdents
{
    std::function<bool(int Value, QString& Ident)> IntToIdent;
    std::function<bool(const QString& Ident, int& Value)> IdentToInt;
    std::function<void(const std::function<void(const QString&)>& Proc)> GetValues;
};

class TPropertyInfo
{
public:
    QMetaProperty Meta;
    QString Name;
    //! The declared type: "TColor" from a type attribute, the enumeration or class name, or
    //! Qt's type name.
    QString TypeName;
    TPropertyKind Kind = pkUnsupported;
    bool IsQVariant = false;                //!< pkVariant holding a QVariant (not a Variant)
    const TEnumTypeInfo* Enum = nullptr;    //!< pkEnumeration, and the element of pkSet
    const TSetTypeInfo* Set = nullptr;      //!< pkSet of a registered TSet
    const TIntegerIdents* Idents = nullptr; //!< pkInteger with identifiers
    const QMetaObject* ClassType = nullptr; //!< pkReference, pkObject, pkCollection
    QString DefaultText;                    //!< the literal of a default attribute
    bool HasDefault = false;
    bool NoDefault = false;
    QString StoredText;    //!< "", "True", "False" or a method name
    int StoredMethod = -1; //!< method index for a method StoredText

    bool IsWritable() const { return Meta.isWritable(); }
    bool IsOrdinal() const;

    // The parsed default, filled on first use (the literal may name an enumeration member
    // that is registered after the metadata was built).
    mutable bool FDefaultParsed = false;
    mutable QVariant FDefaultValue;
};

// ---- metadata ----

//! The published properties of a class in declaration order, base classes first.
const QList<TPropertyInfo>& PublishedProperties(const QMetaObject* MetaObject);
//! The published property of that name (ignoring case), or null.
const TPropertyInfo* FindPublishedProperty(const QMetaObject* MetaObject, const QString& Name);
//! True for the meta object of one of Qt's own classes, whose properties are not published.
bool IsQtOwnClass(const QMetaObject* MetaObject);

//! Registers the member names of a plain enumeration (ordinals 0, 1, …) and sets of it.
void RegisterEnumTypeInfo(QMetaType EnumType, const QString& TypeName, const QStringList& Names,
                          QMetaType SetType = QMetaType(), TSetTypeInfo SetInfo = TSetTypeInfo());
template <typename E>
void RegisterEnumType(const QString& TypeName, std::initializer_list<const char*> Names)
{
    QStringList names;
    for (const char* n : Names)
        names.append(QString::fromLatin1(n));
    TSetTypeInfo set;
    set.ToMask = [](const QVariant& v) { return quint64(v.value<TSet<E>>().ToMask()); };
    set.FromMask = [](quint64 mask) { return QVariant::fromValue(TSet<E>::FromMask(mask)); };
    RegisterEnumTypeInfo(QMetaType::fromType<E>(), TypeName, names, QMetaType::fromType<TSet<E>>(), set);
}
//! The registered (or Q_ENUM) members of an enumeration type, or null.
const TEnumTypeInfo* FindEnumTypeInfo(QMetaType EnumType);
//! Registers identifiers for an integer type name used in "type" attributes. TColor is
//! registered from the start with the colour identifiers.
void RegisterIntegerConsts(const QString& TypeName, TIntegerIdents Idents);
const TIntegerIdents* FindIntegerIdents(const QString& TypeName);

// ---- stored / default ----

//! Whether a writer stores the property: the stored attribute, else not equal to its default.
bool IsStoredProp(const QObject* Instance, const TPropertyInfo& Info);
//! True when the value equals the declared default (or the natural one: empty, 0, nil).
//! Ordinal properties without a declared default have none and give false.
bool IsDefaultPropValue(const QObject* Instance, const TPropertyInfo& Info);

// ---- typed access (raise EPropertyError "Invalid property value" for a value the property
// cannot take; errors of getters and setters propagate) ----

QVariant GetRawProp(const QObject* Instance, const TPropertyInfo& Info);
void SetRawProp(QObject* Instance, const TPropertyInfo& Info, QVariant Value);
//! Integers, Booleans (0/1), characters (code), enumerations (ordinal), sets (mask).
qint64 GetOrdProp(const QObject* Instance, const TPropertyInfo& Info);
void SetOrdProp(QObject* Instance, const TPropertyInfo& Info, qint64 Value);
double GetFloatProp(const QObject* Instance, const TPropertyInfo& Info);
void SetFloatProp(QObject* Instance, const TPropertyInfo& Info, double Value);
Currency GetCurrencyProp(const QObject* Instance, const TPropertyInfo& Info);
void SetCurrencyProp(QObject* Instance, const TPropertyInfo& Info, Currency Value);
QString GetStrProp(const QObject* Instance, const TPropertyInfo& Info);
void SetStrProp(QObject* Instance, const TPropertyInfo& Info, const QString& Value);
QObject* GetObjectProp(const QObject* Instance, const TPropertyInfo& Info);
//! Raises EPropertyError "Invalid property value" when Value is not of the property's class.
void SetObjectProp(QObject* Instance, const TPropertyInfo& Info, QObject* Value);
Variant GetVariantProp(const QObject* Instance, const TPropertyInfo& Info);
void SetVariantProp(QObject* Instance, const TPropertyInfo& Info, const Variant& Value);

//! The enumeration member name of an ordinal; empty when it has none.
QString GetEnumName(const TPropertyInfo& Info, qint64 Value);
//! -1 for an unknown name.
int GetEnumValue(const TPropertyInfo& Info, const QString& Name);
//! "[a,b]" (Separator "," as the inspector shows it, ", " as streams do).
QString SetToString(const TPropertyInfo& Info, quint64 Mask, const QString& Separator = QStringLiteral(","));
//! Parses "[a, b]" or "a,b"; raises EPropertyError "Invalid property value" for a bad name.
quint64 StringToSet(const TPropertyInfo& Info, const QString& Text);

// ---- by name ----

//! Path "Font.Name" walks object-valued properties. Raises EPropertyError
//! "Property %s does not exist" for an unknown name.
const TPropertyInfo& PropertyByPath(const QObject* Instance, const QString& Path, QObject** Owner);
QVariant GetPropertyByName(const QObject* Instance, const QString& Path);
//! Raises EPropertyError for an unknown name, "Property is read-only", or
//! "Invalid property value for %s.%s (%s expected, %s given)" for a value of the wrong type.
//! Enumerations take their ordinal or member name, sets a TSet, a mask, a name list or
//! "[a, b]", integer types with identifiers the identifier.
void SetPropertyByName(QObject* Instance, const QString& Path, const QVariant& Value);
//! The value as the inspector shows it: identifiers for enumerations and colours, "[a,b]" for
//! sets, the class name in parentheses for objects.
QString GetPropertyText(const QObject* Instance, const QString& Path);
//! Parses Text for the property's kind; raises EConvertError for a text that does not parse.
void SetPropertyText(QObject* Instance, const QString& Path, const QString& Text);

} // namespace vorlane
