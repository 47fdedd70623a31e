// Published-property metadata and typed property access.
// Properties are read and written through the class's own qt_metacall, so an exception raised
// by a getter or setter travels only through our frames, never through Qt's.
#include "platform/core/PropertyInfo.h"

#include <QHash>
#include <QMetaEnum>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <limits>
#include <memory>

#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/core/Variant.h"

namespace vorlane {

namespace {

// Describes the published properties of a class once, caches the result, and then reads, writes,
// compares and prints them. ClassPropsOf builds the list for a QMetaObject on first request under
// the registry's lock; BuildInfo parses the attributes before ResolveKind picks the kind that the
// accessors switch on. The by-name functions walk a dotted path with PropertyByPath and pass the
// owner found there to the typed accessors, which end in ReadRaw and WriteRaw. Registering an
// enumeration later updates cached entries in place, so pointers to them stay valid.
struct ClassProps
{
    QList<TPropertyInfo> List;
    QHash<QString, int> ByName; // lower-case name → index in List
};

// Lock guards all the maps. The values sit behind shared_ptr so that the raw pointers kept in
// TPropertyInfo do not move when a hash grows.
struct Registry
{
    QRecursiveMutex Lock;
    QHash<int, std::shared_ptr<TEnumTypeInfo>> Enums; // by QMetaType id
    QHash<int, std::shared_ptr<TSetTypeInfo>> Sets;
    QHash<QString, std::shared_ptr<TIntegerIdents>> Idents; // lower-case type name
    QHash<const QMetaObject*, std::shared_ptr<ClassProps>> Classes;

    // Colour names are known from the start: an integer property with the attribute "type TColor"
    // is matched to this entry by its lower-case type name and then reads and prints identifiers.
    Registry()
    {
        auto colors = std::make_shared<TIntegerIdents>();
        colors->IntToIdent = [](int value, QString& ident) { return ColorToIdent(TColor(value), ident); };
        colors->IdentToInt = [](const QString& ident, int& value) {
            TColor c = 0;
            if (!IdentToColor(ident, c))
                return false;
            value = c;
            return true;
        };
        colors->GetValues = [](const std::function<void(const QString&)>& proc) { GetColorValues(proc); };
        Idents.insert(QStringLiteral("tcolor"), colors);
    }
};

// Created on first use, so registrations that run during static initialisation find it ready.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

[[noreturn]] void InvalidValue()
{
    throw EPropertyError(QStringLiteral("Invalid property value"));
}

// ---- attribute parsing ----

// Reads one literal of a default attribute: 'text' (with '' inside), [a, b], or a word.
QString ReadLiteral(const QString& Text, qsizetype& Pos)
{
    // The literal is returned with its quotes or brackets, because UnquoteLiteral and StringToSet
    // take them off later. At the end of the text the result is empty, and an unclosed quote or
    // bracket takes everything that is left.
    const qsizetype start = Pos;
    if (Pos < Text.size() && Text.at(Pos) == QLatin1Char('\'')) {
        ++Pos;
        while (Pos < Text.size()) {
            if (Text.at(Pos) == QLatin1Char('\'')) {
                if (Pos + 1 < Text.size() && Text.at(Pos + 1) == QLatin1Char('\'')) {
                    Pos += 2;
                    continue;
                }
                ++Pos;
                break;
            }
            ++Pos;
        }
    } else if (Pos < Text.size() && Text.at(Pos) == QLatin1Char('[')) {
        // Reading up to the bracket lets a set default contain blanks: "[a, b] stored False" gives
        // "[a, b]" and leaves the rest.
        while (Pos < Text.size() && Text.at(Pos) != QLatin1Char(']'))
            ++Pos;
        if (Pos < Text.size())
            ++Pos;
    } else {
        while (Pos < Text.size() && !Text.at(Pos).isSpace())
            ++Pos;
    }
    return Text.mid(start, Pos - start);
}

// Fills Info from text such as "default 5 stored IsWidthStored type TColor". Keywords match in any
// case and unknown words are skipped. Operands keep their case, which matters for a stored method,
// as it is looked up by exact signature.
void ParseAttributes(TPropertyInfo& Info, const QString& Text)
{
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < Text.size() && Text.at(pos).isSpace())
            ++pos;
    };
    // Each round ends because ReadLiteral takes at least one character when it starts on a
    // non-blank.
    for (;;) {
        skipBlanks();
        if (pos >= Text.size())
            break;
        const QString word = ReadLiteral(Text, pos).toLower();
        skipBlanks();
        if (word == QLatin1String("default")) {
            Info.DefaultText = ReadLiteral(Text, pos);
            // "default" with nothing after it counts as no default.
            Info.HasDefault = !Info.DefaultText.isEmpty();
        } else if (word == QLatin1String("nodefault")) {
            Info.NoDefault = true;
        } else if (word == QLatin1String("stored")) {
            Info.StoredText = ReadLiteral(Text, pos);
        } else if (word == QLatin1String("type")) {
            Info.TypeName = ReadLiteral(Text, pos);
        }
    }
}

// ---- kinds ----

std::shared_ptr<TEnumTypeInfo> EnumInfoFromMeta(const QMetaEnum& Enum)
{
    // Names and Values are parallel lists: the same index gives a key and its value, and the
    // values need not be contiguous.
    auto info = std::make_shared<TEnumTypeInfo>();
    info->TypeName = QString::fromLatin1(Enum.enumName());
    for (int i = 0; i < Enum.keyCount(); ++i) {
        info->Names.append(QString::fromLatin1(Enum.key(i)));
        info->Values.append(Enum.value(i));
    }
    return info;
}

// Turns a name like "vorlane::TItem*" into "TItem" for messages and type display.
QString StrippedTypeName(QMetaType Type)
{
    static const QRegularExpression qualifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*::"));
    QString name = QString::fromLatin1(Type.name());
    name.remove(QLatin1Char('*'));
    name.remove(qualifier);
    return name;
}

// Works in two steps: built-in types by their id, then the platform's own types, which have ids
// known only at run time. On entry a non-empty TypeName is a hint from the attribute and is kept;
// otherwise a name is derived at the end.
void ResolveKind(TPropertyInfo& Info, Registry& R)
{
    const QMetaType type = Info.Meta.metaType();
    const int id = type.id();
    const QString hint = Info.TypeName;
    Info.Kind = pkUnsupported;
    if (Info.Meta.isEnumType() && !Info.Meta.isFlagType()) {
        // A description already registered for this type wins over the one Qt's meta-object
        // offers, and properties of the same type share it.
        auto it = R.Enums.find(id);
        if (it == R.Enums.end())
            it = R.Enums.insert(id, EnumInfoFromMeta(Info.Meta.enumerator()));
        Info.Kind = pkEnumeration;
        Info.Enum = it->get();
    } else {
        switch (id) {
        case QMetaType::Bool: Info.Kind = pkBoolean; break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::Long:
        case QMetaType::ULong: Info.Kind = pkInteger; break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: Info.Kind = pkInt64; break;
        case QMetaType::Double:
            // A date is a plain double to Qt, so only the type attribute tells it from a number.
            Info.Kind = hint.compare(QLatin1String("TDateTime"), Qt::CaseInsensitive) == 0 ? pkDate : pkFloat;
            break;
        case QMetaType::Float: Info.Kind = pkSingle; break;
        case QMetaType::QChar: Info.Kind = pkChar; break;
        case QMetaType::QString: Info.Kind = pkString; break;
        case QMetaType::QByteArray: Info.Kind = pkBytes; break;
        case QMetaType::QStringList: Info.Kind = pkStringList; break;
        case QMetaType::QVariant:
            Info.Kind = pkVariant;
            // Remembered because a property of this type is read as a QVariant inside a QVariant
            // and has to be unwrapped.
            Info.IsQVariant = true;
            break;
        default: break;
        }
    }
    if (Info.Kind == pkUnsupported) {
        if (type == QMetaType::fromType<Currency>()) {
            Info.Kind = pkCurrency;
        } else if (type == QMetaType::fromType<Variant>()) {
            Info.Kind = pkVariant;
        } else if (auto e = R.Enums.find(id); e != R.Enums.end() && (type.flags() & QMetaType::IsEnumeration)) {
            // An enumeration that Qt's meta-object does not describe is found only after
            // RegisterEnumTypeInfo. Until then the property stays pkUnsupported.
            Info.Kind = pkEnumeration;
            Info.Enum = e->get();
        } else if (auto s = R.Sets.find(id); s != R.Sets.end()) {
            Info.Kind = pkSet;
            Info.Set = s->get();
            Info.Enum = Info.Set->Element;
        } else if (type.flags() & QMetaType::PointerToQObject) {
            Info.ClassType = type.metaObject();
            // Collections are tested first. A component, a plain QObject or a pointer whose class
            // is unknown becomes a reference, which counts as default when null; other classes
            // become pkObject, which never counts as default.
            if (Info.ClassType && Info.ClassType->inherits(&TCollection::staticMetaObject))
                Info.Kind = pkCollection;
            else if (!Info.ClassType || Info.ClassType == &QObject::staticMetaObject
                     || Info.ClassType->inherits(&TComponent::staticMetaObject))
                Info.Kind = pkReference;
            else
                Info.Kind = pkObject;
        }
    }
    if (Info.Kind == pkInteger && !hint.isEmpty()) {
        // The hint names a table of identifiers. Without a match the property is still a normal
        // integer, printed as a number.
        auto it = R.Idents.find(hint.toLower());
        Info.Idents = it == R.Idents.end() ? nullptr : it->get();
    }
    if (!hint.isEmpty())
        return;
    if (Info.Kind == pkEnumeration && Info.Enum)
        Info.TypeName = Info.Enum->TypeName;
    else if (Info.Kind == pkSet && Info.Enum)
        Info.TypeName = QStringLiteral("TSet<%1>").arg(Info.Enum->TypeName);
    else
        Info.TypeName = StrippedTypeName(type);
}

TPropertyInfo BuildInfo(const QMetaObject* Class, const QMetaProperty& Meta, Registry& R)
{
    TPropertyInfo info;
    info.Meta = Meta;
    info.Name = QString::fromLatin1(Meta.name());
    // The attributes are a class info entry with the property's name. The search starts at Class
    // and goes up, so a derived class can give an inherited property a new default by declaring
    // its own entry.
    const int ci = Class->indexOfClassInfo(Meta.name());
    if (ci >= 0)
        ParseAttributes(info, QString::fromUtf8(Class->classInfo(ci).value()));
    ResolveKind(info, R);
    const QString stored = info.StoredText;
    // "True" and "False" are constants; any other word names a method without parameters. If no
    // such method exists the index is negative, and IsStoredProp compares with the default
    // instead.
    if (!stored.isEmpty() && stored.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0
        && stored.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
        info.StoredMethod = Class->indexOfMethod((stored + QLatin1String("()")).toLatin1().constData());
    return info;
}

// Lists properties base class first. Every description is built against Class, not against the
// ancestor that declares the property, so that attributes overridden further down are seen.
std::shared_ptr<ClassProps> BuildClass(const QMetaObject* Class, Registry& R)
{
    auto props = std::make_shared<ClassProps>();
    QList<const QMetaObject*> chain;
    for (const QMetaObject* m = Class; m; m = m->superClass())
        chain.prepend(m);
    for (const QMetaObject* m : chain) {
        // Leaves out what Qt's own classes declare, objectName for instance.
        if (IsQtOwnClass(m))
            continue;
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            TPropertyInfo info = BuildInfo(Class, Class->property(i), R);
            const QString key = info.Name.toLower();
            auto existing = props->ByName.find(key);
            if (existing != props->ByName.end()) {
                // With [Align, Color] in the base, a subclass that redeclares Color and adds Text
                // gives [Align, Color, Text], where Color is the new description. ByName needs no
                // change, since the index is the same.
                props->List[*existing] = std::move(info); // a redeclaration keeps its place
            } else {
                props->ByName.insert(key, int(props->List.size()));
                props->List.append(std::move(info));
            }
        }
    }
    return props;
}

// Returns a reference that outlives the lock. This works because class entries are never removed
// or replaced, and their lists do not grow after they are built.
const ClassProps& ClassPropsOf(const QMetaObject* Class)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto it = r.Classes.find(Class);
    if (it == r.Classes.end())
        it = r.Classes.insert(Class, BuildClass(Class, r));
    return **it;
}

// ---- raw access through qt_metacall ----

QVariant ReadRaw(const QObject* Instance, const QMetaProperty& Meta)
{
    // The variant is created with the property's exact type first, so that data() points to a live
    // object the generated code can assign the getter's result to.
    QVariant value{Meta.metaType()};
    int status = -1;
    int flags = 0;
    void* argv[] = {value.data(), nullptr, &status, &flags};
    // The index is absolute, counted over all base classes, as qt_metacall expects. The cast is
    // needed because qt_metacall is not const even for reading.
    const_cast<QObject*>(Instance)->qt_metacall(QMetaObject::ReadProperty, Meta.propertyIndex(), argv);
    return value;
}

// Value must already hold exactly the property's type: the setter's argument is taken from its raw
// storage with no conversion. That is why each caller builds or converts the variant first.
void WriteRaw(QObject* Instance, const QMetaProperty& Meta, QVariant& Value)
{
    if (!Meta.isWritable())
        throw EPropertyError(QStringLiteral("Property is read-only"));
    int status = -1;
    int flags = 0;
    void* argv[] = {Value.data(), &Value, &status, &flags};
    Instance->qt_metacall(QMetaObject::WriteProperty, Meta.propertyIndex(), argv);
}

// Reads the bytes of an enumeration directly, since one without Qt's converters cannot be turned
// into a number by QVariant. The value is sign-extended, so a one-byte 0xFF comes back as -1.
qint64 RawInteger(const QVariant& V)
{
    const void* p = V.constData();
    switch (V.metaType().sizeOf()) {
    case 1: return *static_cast<const qint8*>(p);
    case 2: return *static_cast<const qint16*>(p);
    case 4: return *static_cast<const qint32*>(p);
    case 8: return *static_cast<const qint64*>(p);
    default: InvalidValue();
    }
}

// Packs Value into a variant of exactly Type, as WriteRaw requires, and raises instead of
// truncating when it does not fit.
QVariant IntegerOfType(QMetaType Type, qint64 Value)
{
    auto make = [&](auto typed) -> QVariant {
        using T = decltype(typed);
        if constexpr (std::is_same_v<T, bool>) {
            return QVariant(Type, &typed);
        } else {
            // The upper bound is compared unsigned, and only for positive values, so the maximum
            // of an unsigned 64-bit type does not turn negative in the comparison. For an unsigned
            // char 300 fails the upper test and -1 the lower one.
            if (Value < qint64(std::numeric_limits<T>::min())
                || (Value > 0 && quint64(Value) > quint64(std::numeric_limits<T>::max())))
                InvalidValue();
            T v = T(Value);
            return QVariant(Type, &v);
        }
    };
    switch (Type.id()) {
    case QMetaType::Int: return make(int());
    case QMetaType::UInt: return make(uint());
    case QMetaType::Short: return make(short());
    case QMetaType::UShort: return make(ushort());
    case QMetaType::SChar: return make((signed char)0);
    case QMetaType::UChar: return make((unsigned char)0);
    case QMetaType::Char: return make(char());
    case QMetaType::Long: return make(long());
    case QMetaType::ULong: return make((unsigned long)0);
    case QMetaType::LongLong: return make(qlonglong());
    case QMetaType::ULongLong: {
        // Takes the bits unchanged, so -1 stands for the largest unsigned value. GetOrdProp makes
        // the reverse cast, and a value read and written back is the same.
        qulonglong v = qulonglong(Value);
        return QVariant(Type, &v);
    }
    default: break;
    }
    // An enumeration without Qt's converters: the ordinal in the enum's own storage size.
    switch (Type.sizeOf()) {
    case 1: return make(qint8());
    case 2: return make(qint16());
    case 4: return make(qint32());
    case 8: return make(qint64());
    default: InvalidValue();
    }
}

// Gives a message such as "Invalid property value for TItem.Width (int expected, QString given)".
// Owner is the object at the end of the path, not the one the path started from.
[[noreturn]] void WrongValueType(const QObject* Owner, const TPropertyInfo& Info, const QVariant& Value)
{
    throw EPropertyError::CreateFmt(QStringLiteral("Invalid property value for %s.%s (%s expected, %s given)"),
                                    ClassNameOf(Owner), Info.Name, Info.TypeName,
                                    QString::fromLatin1(Value.isValid() ? Value.typeName() : "nothing"));
}

// ---- literal values (defaults and inspector texts) ----

bool ParseInteger(const QString& Text, qint64& Value)
{
    // Accepts an optional sign, then decimal digits, "$" hex or "0x" hex: "-$10" gives -16.
    QString t = Text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    // Stays false when no branch applies, as for an empty text or a second sign in "--5".
    bool ok = false;
    qulonglong magnitude = 0;
    if (t.startsWith(QLatin1Char('$')))
        magnitude = t.mid(1).toULongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        magnitude = t.mid(2).toULongLong(&ok, 16);
    else if (!t.isEmpty() && t.at(0).isDigit())
        magnitude = t.toULongLong(&ok, 10);
    if (!ok)
        return false;
    if (negative) {
        // A negative magnitude may be one larger than the positive maximum, so the smallest qint64
        // is accepted. The subtraction below is unsigned and wraps to the right bit pattern.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return false;
        Value = qint64(0 - magnitude);
    } else {
        Value = qint64(magnitude); // hex masks up to 64 bits keep their bits
    }
    return true;
}

QString UnquoteLiteral(const QString& Text, bool& Ok)
{
    // Needs two characters at least, so a single quote is not read as both the opening and the
    // closing one. '' gives an empty string with Ok set, and 'it''s' gives it's.
    Ok = Text.size() >= 2 && Text.startsWith(QLatin1Char('\'')) && Text.endsWith(QLatin1Char('\''));
    if (!Ok)
        return QString();
    QString s = Text.mid(1, Text.size() - 2);
    s.replace(QLatin1String("''"), QLatin1String("'"));
    return s;
}

// Parses ordinal text for both attribute defaults and SetPropertyText, so the two accept the same
// spellings. Callers must look at Ok, because 0 is also a valid result.
qint64 OrdinalFromText(const TPropertyInfo& Info, const QString& Text, bool& Ok)
{
    Ok = true;
    qint64 value = 0;
    const QString t = Text.trimmed();
    switch (Info.Kind) {
    case pkBoolean:
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        break;
    case pkEnumeration: {
        const int v = GetEnumValue(Info, t);
        // -1 from GetEnumValue can mean an unknown name or a member whose value is -1; the second
        // lookup by name tells them apart.
        if (v >= 0 || (Info.Enum && Info.Enum->IndexOfName(t) >= 0))
            return v;
        break;
    }
    // StringToSet raises on unknown names; here that becomes Ok = false, so the caller decides how
    // to report it.
    case pkSet: try { return qint64(StringToSet(Info, t));
        } catch (const Exception&) {
            break;
        }
    // Takes a quoted character or a code: 'A' and #65 both give 65. The range is not checked here
    // but in SetOrdProp.
    case pkChar: {
        bool quoted = false;
        const QString s = UnquoteLiteral(t, quoted);
        if (quoted && s.size() == 1)
            return s.at(0).unicode();
        if (t.startsWith(QLatin1Char('#')) && ParseInteger(t.mid(1), value))
            return value;
        break;
    }
    case pkInteger:
    case pkInt64:
        if (ParseInteger(t, value))
            return value;
        // Identifiers are tried after numbers, so "5" does not reach the table.
        if (Info.Idents) {
            int v = 0;
            if (Info.Idents->IdentToInt(t, v))
                return v;
        }
        break;
    default: break;
    }
    Ok = false;
    return 0;
}

// The default in a comparable form: qint64 for ordinals and currency (raw), double for
// floats, QString for strings; an invalid QVariant when there is none.
QVariant DefaultOf(const TPropertyInfo& Info)
{
    // The parsed default is kept in Info, so the text is read once per property.
    // RegisterEnumTypeInfo clears the flag when a property changes its kind.
    if (Info.FDefaultParsed)
        return Info.FDefaultValue;
    QVariant result;
    bool ok = true;
    if (Info.HasDefault) {
        const QString& t = Info.DefaultText;
        if (Info.IsOrdinal()) {
            const qint64 v = OrdinalFromText(Info, t, ok);
            if (ok)
                result = v;
        } else if (Info.Kind == pkFloat || Info.Kind == pkSingle || Info.Kind == pkDate) {
            // Parsed with "." as decimal point in every locale, because the text comes from source
            // code.
            const double d = t.toDouble(&ok);
            if (ok)
                result = d;
        } else if (Info.Kind == pkCurrency) {
            Currency c;
            ok = Currency::TryFromString(t, c);
            // The raw integer allows an exact comparison in IsDefaultPropValue.
            if (ok)
                result = c.Raw();
        } else if (Info.Kind == pkString) {
            const QString s = UnquoteLiteral(t, ok);
            if (ok)
                result = s;
        }
    } else if (!Info.NoDefault) {
        // Without an attribute, zero and the empty string are implied defaults. Ordinals get none,
        // so an integer that happens to be 0 is still stored.
        switch (Info.Kind) {
        case pkFloat:
        case pkSingle:
        case pkDate: result = 0.0; break;
        case pkCurrency: result = qint64(0); break;
        case pkString: result = QString(); break;
        default: break;
        }
    }
    // An enumeration member that is not registered yet is tried again next time.
    if (ok) {
        Info.FDefaultParsed = true;
        Info.FDefaultValue = result;
    }
    return result;
}

// Bool and QChar are left out on purpose of strictness: SetPropertyByName does not take true for
// 1.
bool IsNumericType(int Id)
{
    switch (Id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool IsIntegralValue(const QVariant& V, qint64& Out)
{
    const int id = V.metaType().id();
    if (!IsNumericType(id))
        return false;
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = V.toDouble();
        // 2.0 is accepted as 2, while 2.5 is refused rather than rounded.
        if (d != double(qint64(d)))
            return false;
        Out = qint64(d);
        return true;
    }
    // Unsigned 64-bit values keep their bits and may come out negative, in step with
    // IntegerOfType.
    Out = id == QMetaType::ULongLong ? qint64(V.toULongLong()) : V.toLongLong();
    return true;
}

} // namespace

// ---- TEnumTypeInfo ----

int TEnumTypeInfo::IndexOfName(const QString& Name) const
{
    // Ignores case; if two names differ only in case, the first one wins.
    for (int i = 0; i < Names.size(); ++i)
        if (Names.at(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TEnumTypeInfo::NameOf(qint64 Value) const
{
    const qsizetype i = Values.indexOf(int(Value));
    // The search uses the value cut to int, so it is compared again in full: 4294967297 becomes 1
    // when cut and must not get the name of member 1. An unknown value gives a null string.
    return i >= 0 && qint64(Values.at(i)) == Value ? Names.at(i) : QString();
}

bool TPropertyInfo::IsOrdinal() const
{
    // These are the kinds that GetOrdProp and SetOrdProp carry as a qint64. Strings, floats and
    // objects have their own accessors.
    switch (Kind) {
    case pkInteger:
    case pkInt64:
    case pkBoolean:
    case pkChar:
    case pkEnumeration:
    case pkSet: return true;
    default: return false;
    }
}

// ---- metadata ----

bool IsQtOwnClass(const QMetaObject* MetaObject)
{
    const char* name = MetaObject->className();
    // Matches a "Q" followed by a capital and no namespace: "QWidget" yes, "Queue" and
    // "vorlane::QItem" no.
    return name[0] == 'Q' && name[1] >= 'A' && name[1] <= 'Z' && !std::strstr(name, "::");
}

const QList<TPropertyInfo>& PublishedProperties(const QMetaObject* MetaObject)
{
    return ClassPropsOf(MetaObject).List;
}

const TPropertyInfo* FindPublishedProperty(const QMetaObject* MetaObject, const QString& Name)
{
    const ClassProps& props = ClassPropsOf(MetaObject);
    // Keys are lower case, so names are found in any case. The pointer refers to the cached entry
    // and must not be deleted.
    auto it = props.ByName.constFind(Name.toLower());
    return it == props.ByName.constEnd() ? nullptr : &props.List.at(*it);
}

// Describes an enumeration, and optionally its set type, for types Qt's meta-object knows nothing
// about. It may run before or after a class using them is described.
void RegisterEnumTypeInfo(QMetaType EnumType, const QString& TypeName, const QStringList& Names, QMetaType SetType,
                          TSetTypeInfo SetInfo)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto info = std::make_shared<TEnumTypeInfo>();
    info->TypeName = TypeName;
    info->Names = Names;
    // Member i has the value i, so Names must be in declaration order, from 0 without gaps.
    for (int i = 0; i < Names.size(); ++i)
        info->Values.append(i);
    r.Enums.insert(EnumType.id(), info);
    if (SetType.isValid()) {
        // Element is a raw pointer to the description just stored in Enums, so the enumeration
        // must be inserted before the set.
        SetInfo.Element = info.get();
        r.Sets.insert(SetType.id(), std::make_shared<TSetTypeInfo>(std::move(SetInfo)));
    }
    // Complete the properties of classes described before this registration.
    for (auto& cls : r.Classes)
        for (TPropertyInfo& p : cls->List)
            if (p.Meta.metaType() == EnumType || (SetType.isValid() && p.Meta.metaType() == SetType)) {
                // ResolveKind would take the old derived name for an attribute hint and keep it.
                p.TypeName.clear();
                ResolveKind(p, r);
                // A default text naming a member could not be parsed before the names were known,
                // so it is parsed again on next use.
                p.FDefaultParsed = false;
            }
}

const TEnumTypeInfo* FindEnumTypeInfo(QMetaType EnumType)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto it = r.Enums.constFind(EnumType.id());
    return it == r.Enums.constEnd() ? nullptr : it->get();
}

// Register before a class that uses the type name is first described: ResolveKind looks the table
// up at that moment and keeps the result in the cached property.
void RegisterIntegerConsts(const QString& TypeName, TIntegerIdents Idents)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    r.Idents.insert(TypeName.toLower(), std::make_shared<TIntegerIdents>(std::move(Idents)));
}

const TIntegerIdents* FindIntegerIdents(const QString& TypeName)
{
    Registry& r = TheRegistry();
    QMutexLocker lock(&r.Lock);
    auto it = r.Idents.constFind(TypeName.toLower());
    return it == r.Idents.constEnd() ? nullptr : it->get();
}

// ---- stored / default ----

bool IsStoredProp(const QObject* Instance, const TPropertyInfo& Info)
{
    // The tests run from fixed to dynamic: Qt's own STORED flag, the attribute "stored False",
    // then the stored method, and last the comparison with the default. "stored True" does not
    // force storing; it ends in that comparison like no attribute at all.
    if (!Info.Meta.isStored())
        return false;
    if (Info.StoredText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (Info.StoredMethod >= 0) {
        // The first slot of argv receives the return value, so the stored method must return bool.
        bool stored = true;
        void* argv[] = {&stored};
        const_cast<QObject*>(Instance)->qt_metacall(QMetaObject::InvokeMetaMethod, Info.StoredMethod, argv);
        return stored;
    }
    return !IsDefaultPropValue(Instance, Info);
}

bool IsDefaultPropValue(const QObject* Instance, const TPropertyInfo& Info)
{
    // "nodefault" makes every value count as changed, so it is stored even when it is zero or
    // empty.
    if (Info.NoDefault)
        return false;
    switch (Info.Kind) {
    case pkBytes: return GetRawProp(Instance, Info).toByteArray().isEmpty();
    case pkStringList: return GetRawProp(Instance, Info).toStringList().isEmpty();
    case pkVariant: return GetVariantProp(Instance, Info).IsEmpty();
    case pkReference: return GetObjectProp(Instance, Info) == nullptr;
    // An owned object is never called default here, whatever its own properties hold.
    case pkObject:
    case pkCollection:
    case pkUnsupported: return false;
    default: break;
    }
    // An invalid variant means there is nothing to compare with, or a default text that cannot be
    // read yet; both count as not default.
    const QVariant def = DefaultOf(Info);
    if (!def.isValid())
        return false;
    // Sets and enumerations compare as numbers, so the order of names in a set's default text does
    // not matter.
    if (Info.IsOrdinal())
        return GetOrdProp(Instance, Info) == def.toLongLong();
    switch (Info.Kind) {
    case pkFloat:
    case pkSingle:
    case pkDate: return GetFloatProp(Instance, Info) == def.toDouble();
    case pkCurrency: return GetCurrencyProp(Instance, Info).Raw() == def.toLongLong();
    case pkString: return GetStrProp(Instance, Info) == def.toString();
    default: return false;
    }
}

// ---- typed access ----

QVariant GetRawProp(const QObject* Instance, const TPropertyInfo& Info)
{
    return ReadRaw(Instance, Info.Meta);
}

// The generic way in for kinds without a typed setter. Value is a private copy, so converting it
// leaves the caller's variant alone; a failed conversion raises before the setter runs.
void SetRawProp(QObject* Instance, const TPropertyInfo& Info, QVariant Value)
{
    const QMetaType type = Info.Meta.metaType();
    if (Value.metaType() != type && !Value.convert(type))
        InvalidValue();
    WriteRaw(Instance, Info.Meta, Value);
}

qint64 GetOrdProp(const QObject* Instance, const TPropertyInfo& Info)
{
    const QVariant v = ReadRaw(Instance, Info.Meta);
    switch (Info.Kind) {
    case pkBoolean: return v.toBool() ? 1 : 0;
    case pkChar: return v.value<QChar>().unicode();
    case pkSet: return Info.Set ? qint64(Info.Set->ToMask(v)) : 0;
    // The variant may have no number conversion for this type, hence the read by storage size.
    case pkEnumeration: return RawInteger(v);
    case pkInteger:
    case pkInt64: return v.metaType().id() == QMetaType::ULongLong ? qint64(v.toULongLong()) : v.toLongLong();
    default: InvalidValue();
    }
}

void SetOrdProp(QObject* Instance, const TPropertyInfo& Info, qint64 Value)
{
    const QMetaType type = Info.Meta.metaType();
    QVariant v;
    switch (Info.Kind) {
    case pkBoolean: v = QVariant(Value != 0); break;
    case pkChar:
        // A QChar is one UTF-16 unit, so codes above 0xFFFF do not fit.
        if (Value < 0 || Value > 0xFFFF)
            InvalidValue();
        v = QVariant::fromValue(QChar(char16_t(Value)));
        break;
    case pkEnumeration:
        // Only declared members are accepted. The last comparison refuses a value that matches a
        // member only after being cut to int.
        if (!Info.Enum || !Info.Enum->Values.contains(int(Value)) || Value != qint64(int(Value)))
            InvalidValue();
        v = IntegerOfType(type, Value);
        break;
    case pkSet: {
        const int members = Info.Enum ? int(Info.Enum->Names.size()) : 0;
        // Bits beyond the last member are refused: with 3 members 7 is the largest mask, and 8 >>
        // 3 leaves 1. The test for 64 avoids a shift by the full width, which C++ leaves
        // undefined.
        if (!Info.Set || (members < 64 && (quint64(Value) >> members) != 0))
            InvalidValue();
        v = Info.Set->FromMask(quint64(Value));
        break;
    }
    case pkInteger:
    case pkInt64: v = IntegerOfType(type, Value); break;
    default: InvalidValue();
    }
    WriteRaw(Instance, Info.Meta, v);
}

double GetFloatProp(const QObject* Instance, const TPropertyInfo& Info)
{
    if (Info.Kind != pkFloat && Info.Kind != pkSingle && Info.Kind != pkDate)
        InvalidValue();
    return ReadRaw(Instance, Info.Meta).toDouble();
}

void SetFloatProp(QObject* Instance, const TPropertyInfo& Info, double Value)
{
    QVariant v;
    // The setter reads the variant's storage as a float, so a double must not be passed on here.
    if (Info.Kind == pkSingle)
        v = QVariant(float(Value));
    else if (Info.Kind == pkFloat || Info.Kind == pkDate)
        v = QVariant(Value);
    else
        InvalidValue();
    WriteRaw(Instance, Info.Meta, v);
}

Currency GetCurrencyProp(const QObject* Instance, const TPropertyInfo& Info)
{
    if (Info.Kind != pkCurrency)
        InvalidValue();
    return ReadRaw(Instance, Info.Meta).value<Currency>();
}

void SetCurrencyProp(QObject* Instance, const TPropertyInfo& Info, Currency Value)
{
    if (Info.Kind != pkCurrency)
        InvalidValue();
    QVariant v = QVariant::fromValue(Value);
    WriteRaw(Instance, Info.Meta, v);
}

QString GetStrProp(const QObject* Instance, const TPropertyInfo& Info)
{
    // A character property also reads as a string of length one, and SetStrProp takes exactly that
    // length back.
    if (Info.Kind == pkChar)
        return QString(ReadRaw(Instance, Info.Meta).value<QChar>());
    if (Info.Kind != pkString)
        InvalidValue();
    return ReadRaw(Instance, Info.Meta).toString();
}

void SetStrProp(QObject* Instance, const TPropertyInfo& Info, const QString& Value)
{
    QVariant v;
    if (Info.Kind == pkChar) {
        if (Value.size() != 1)
            InvalidValue();
        v = QVariant::fromValue(Value.at(0));
    } else if (Info.Kind == pkString) {
        v = QVariant(Value);
    } else {
        InvalidValue();
    }
    WriteRaw(Instance, Info.Meta, v);
}

QObject* GetObjectProp(const QObject* Instance, const TPropertyInfo& Info)
{
    // Tests the type and not the kind, so references, owned objects and collections all pass
    // through here.
    if (!(Info.Meta.metaType().flags() & QMetaType::PointerToQObject))
        InvalidValue();
    return ReadRaw(Instance, Info.Meta).value<QObject*>();
}

void SetObjectProp(QObject* Instance, const TPropertyInfo& Info, QObject* Value)
{
    const QMetaType type = Info.Meta.metaType();
    if (!(type.flags() & QMetaType::PointerToQObject))
        InvalidValue();
    // A null Value is allowed and clears the pointer. Without a known ClassType there is no class
    // to check against.
    if (Value && Info.ClassType && !Value->metaObject()->inherits(Info.ClassType))
        InvalidValue();
    // moc requires QObject to be the first base, so the pointer value is the same for T*.
    QVariant v(type, &Value);
    WriteRaw(Instance, Info.Meta, v);
}

Variant GetVariantProp(const QObject* Instance, const TPropertyInfo& Info)
{
    if (Info.Kind != pkVariant)
        InvalidValue();
    const QVariant v = ReadRaw(Instance, Info.Meta);
    if (Info.IsQVariant) {
        // ReadRaw created a variant whose content is itself a QVariant, so constData() points to
        // the inner one that the getter returned.
        const QVariant inner = *static_cast<const QVariant*>(v.constData());
        return inner.isValid() ? Variant::FromQVariant(inner) : Variant();
    }
    return v.value<Variant>();
}

void SetVariantProp(QObject* Instance, const TPropertyInfo& Info, const Variant& Value)
{
    if (Info.Kind != pkVariant)
        InvalidValue();
    QVariant v;
    if (Info.IsQVariant) {
        const QVariant inner = Value.IsEmpty() ? QVariant() : Value.ToQVariant();
        // Built from the type and a pointer because QVariant::fromValue would return inner itself
        // and not a variant containing it, and the setter would then read the wrong storage.
        v = QVariant(Info.Meta.metaType(), &inner);
    } else {
        v = QVariant::fromValue(Value);
    }
    WriteRaw(Instance, Info.Meta, v);
}

QString GetEnumName(const TPropertyInfo& Info, qint64 Value)
{
    return Info.Enum ? Info.Enum->NameOf(Value) : QString();
}

int GetEnumValue(const TPropertyInfo& Info, const QString& Name)
{
    if (!Info.Enum)
        return -1;
    const int i = Info.Enum->IndexOfName(Name);
    // -1 is ambiguous if a member has that value; callers that care also ask IndexOfName.
    return i >= 0 ? Info.Enum->Values.at(i) : -1;
}

// Bit i stands for the name at index i: with names a, b, c and "," as separator, mask 5 gives
// "[a,c]". Bits without a name are left out.
QString SetToString(const TPropertyInfo& Info, quint64 Mask, const QString& Separator)
{
    QStringList names;
    if (Info.Enum)
        for (int i = 0; i < Info.Enum->Names.size() && i < 64; ++i)
            if (Mask & (quint64(1) << i))
                names.append(Info.Enum->Names.at(i));
    return QLatin1Char('[') + names.join(Separator) + QLatin1Char(']');
}

quint64 StringToSet(const TPropertyInfo& Info, const QString& Text)
{
    QString t = Text.trimmed();
    // Brackets are optional but must come in pairs: "[a,b]" and "a,b" are equal, "[a,b" raises.
    if (t.startsWith(QLatin1Char('[')) != t.endsWith(QLatin1Char(']')))
        InvalidValue();
    if (t.startsWith(QLatin1Char('[')))
        t = t.mid(1, t.size() - 2);
    quint64 mask = 0;
    for (const QString& part : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int i = Info.Enum ? Info.Enum->IndexOfName(part.trimmed()) : -1;
        if (i < 0 || i >= 64)
            InvalidValue();
        // Combining with "or" makes a repeated name harmless. An empty list gives mask 0.
        mask |= quint64(1) << i;
    }
    return mask;
}

// ---- by name ----

const TPropertyInfo& PropertyByPath(const QObject* Instance, const QString& Path, QObject** Owner)
{
    // Follows one object per dot. For "Font.Color" the first round moves current to the Font
    // object and the second finds Color there. A null object on the way is reported like a missing
    // property.
    QObject* current = const_cast<QObject*>(Instance);
    const QStringList parts = Path.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const TPropertyInfo* info = current ? FindPublishedProperty(current->metaObject(), parts.at(i)) : nullptr;
        if (!info)
            throw EPropertyError::CreateFmt(QStringLiteral("Property %s does not exist"), Path);
        if (i + 1 == parts.size()) {
            // Owner is the object that holds the last property. Reads and writes must use it,
            // because the returned info does not fit the object the path started from.
            if (Owner)
                *Owner = current;
            return *info;
        }
        // Only an object pointer can have further parts behind it.
        if (!(info->Meta.metaType().flags() & QMetaType::PointerToQObject))
            throw EPropertyError::CreateFmt(QStringLiteral("Property %s does not exist"), Path);
        current = GetObjectProp(current, *info);
    }
    throw EPropertyError::CreateFmt(QStringLiteral("Property %s does not exist"), Path);
}

QVariant GetPropertyByName(const QObject* Instance, const QString& Path)
{
    QObject* owner = nullptr;
    const TPropertyInfo& info = PropertyByPath(Instance, Path, &owner);
    const QVariant v = ReadRaw(owner, info.Meta);
    // Unwraps the nested variant, so the caller sees the property's value and not a variant of
    // type QVariant.
    return info.Kind == pkVariant && info.IsQVariant ? *static_cast<const QVariant*>(v.constData()) : v;
}

void SetPropertyByName(QObject* Instance, const QString& Path, const QVariant& Value)
{
    QObject* owner = nullptr;
    const TPropertyInfo& info = PropertyByPath(Instance, Path, &owner);
    // Checked before the value, so a read-only property is reported as such even when the type is
    // wrong too.
    if (!info.Meta.isWritable())
        throw EPropertyError(QStringLiteral("Property is read-only"));
    // Used where more statements follow in the case. WrongValueType is called directly where a
    // case ends with it, since its noreturn mark tells the compiler that control does not fall
    // into the next case.
    auto wrongType = [&]() { WrongValueType(owner, info, Value); };
    const int id = Value.metaType().id();
    qint64 ordinal = 0;
    switch (info.Kind) {
    case pkInteger:
    case pkInt64:
        if (IsIntegralValue(Value, ordinal)) {
            SetOrdProp(owner, info, ordinal);
            return;
        }
        // A string is accepted only through the identifier table; parsing digits is the job of
        // SetPropertyText.
        if (id == QMetaType::QString && info.Idents) {
            int v = 0;
            if (info.Idents->IdentToInt(Value.toString(), v)) {
                SetOrdProp(owner, info, v);
                return;
            }
        }
        WrongValueType(owner, info, Value);
    case pkBoolean:
        if (id != QMetaType::Bool)
            wrongType();
        SetOrdProp(owner, info, Value.toBool() ? 1 : 0);
        return;
    case pkChar:
        if (id == QMetaType::QChar || (id == QMetaType::QString && Value.toString().size() == 1)) {
            SetStrProp(owner, info, Value.toString());
            return;
        }
        WrongValueType(owner, info, Value);
    case pkFloat:
    case pkSingle:
    case pkDate:
        if (!IsNumericType(id))
            wrongType();
        SetFloatProp(owner, info, Value.toDouble());
        return;
    case pkCurrency:
        // A Currency is passed on as it is. Other numbers take the way through double.
        if (Value.metaType() == QMetaType::fromType<Currency>())
            SetCurrencyProp(owner, info, Value.value<Currency>());
        else if (IsNumericType(id))
            SetCurrencyProp(owner, info, Currency::FromDouble(Value.toDouble()));
        else
            wrongType();
        return;
    case pkString:
        if (id != QMetaType::QString && id != QMetaType::QChar)
            wrongType();
        SetStrProp(owner, info, Value.toString());
        return;
    case pkBytes:
    case pkStringList:
        // No conversion: a string is not silently turned into bytes or into a list.
        if (Value.metaType() != info.Meta.metaType())
            wrongType();
        SetRawProp(owner, info, Value);
        return;
    case pkEnumeration:
        if (IsIntegralValue(Value, ordinal)) {
            SetOrdProp(owner, info, ordinal);
            return;
        }
        if (id == QMetaType::QString) {
            const int v = GetEnumValue(info, Value.toString());
            // Asks for the name and not for v >= 0, so a member with a negative value can be set
            // by name.
            if (info.Enum && info.Enum->IndexOfName(Value.toString()) >= 0) {
                SetOrdProp(owner, info, v);
                return;
            }
        }
        // A value of the enumeration's own type is not a numeric type to IsIntegralValue, so its
        // bytes are read directly.
        if (Value.metaType() == info.Meta.metaType()) {
            SetOrdProp(owner, info, RawInteger(Value));
            return;
        }
        WrongValueType(owner, info, Value);
    case pkSet:
        // Takes the set's own type, a whole-number mask, a text like "[a,b]" or a list of names.
        // SetOrdProp checks the resulting mask in each case.
        if (Value.metaType() == info.Meta.metaType() && info.Set)
            SetOrdProp(owner, info, qint64(info.Set->ToMask(Value)));
        else if (IsIntegralValue(Value, ordinal))
            SetOrdProp(owner, info, ordinal);
        else if (id == QMetaType::QString)
            SetOrdProp(owner, info, qint64(StringToSet(info, Value.toString())));
        else if (id == QMetaType::QStringList)
            SetOrdProp(owner, info, qint64(StringToSet(info, Value.toStringList().join(QLatin1Char(',')))));
        else
            wrongType();
        return;
    case pkVariant:
        SetVariantProp(owner, info,
                       Value.metaType() == QMetaType::fromType<Variant>() ? Value.value<Variant>()
                       : Value.isValid()                                  ? Variant::FromQVariant(Value)
                                                                          : Variant());
        return;
    case pkReference:
    case pkObject:
    case pkCollection:
        // An invalid variant sets the pointer to null.
        if (!Value.isValid() || (Value.metaType().flags() & QMetaType::PointerToQObject)) {
            QObject* object = Value.isValid() ? Value.value<QObject*>() : nullptr;
            // SetObjectProp would refuse this too, but here the message can name the property and
            // both types.
            if (object && info.ClassType && !object->metaObject()->inherits(info.ClassType))
                wrongType();
            SetObjectProp(owner, info, object);
            return;
        }
        WrongValueType(owner, info, Value);
    case pkUnsupported: SetRawProp(owner, info, Value); return;
    }
}

QString GetPropertyText(const QObject* Instance, const QString& Path)
{
    QObject* owner = nullptr;
    const TPropertyInfo& info = PropertyByPath(Instance, Path, &owner);
    switch (info.Kind) {
    case pkInteger: {
        const qint64 v = GetOrdProp(owner, info);
        QString ident;
        // Falls through to the plain number when the value has no identifier.
        if (info.Idents && info.Idents->IntToIdent(int(v), ident))
            return ident;
        return QString::number(v);
    }
    case pkInt64: return QString::number(GetOrdProp(owner, info));
    case pkBoolean: return GetOrdProp(owner, info) ? QStringLiteral("True") : QStringLiteral("False");
    case pkChar:
    case pkString: return GetStrProp(owner, info);
    case pkFloat:
    case pkSingle:
    // 7 and 15 significant digits are what float and double hold reliably, so a single 0.1 prints
    // as "0.1" and not as 0.100000001.
    case pkDate: return QString::number(GetFloatProp(owner, info), 'g', info.Kind == pkSingle ? 7 : 15);
    case pkCurrency: return GetCurrencyProp(owner, info).ToString();
    case pkEnumeration: return GetEnumName(info, GetOrdProp(owner, info));
    case pkSet: return SetToString(info, quint64(GetOrdProp(owner, info)));
    case pkVariant: {
        const Variant v = GetVariantProp(owner, info);
        return v.IsNullOrEmpty() ? QString() : v.AsString();
    }
    case pkReference: {
        const QObject* o = GetObjectProp(owner, info);
        return o ? o->objectName() : QString();
    }
    case pkObject:
    case pkCollection: {
        const QObject* o = GetObjectProp(owner, info);
        // Shows just the class, as in "(TFont)"; the parts of the object are reached by a longer
        // path.
        return o ? QLatin1Char('(') + ClassNameOf(o) + QLatin1Char(')') : QString();
    }
    case pkStringList: return GetRawProp(owner, info).toStringList().join(QLatin1Char(','));
    case pkBytes:
    case pkUnsupported: return GetRawProp(owner, info).toString();
    }
    return QString();
}

void SetPropertyText(QObject* Instance, const QString& Path, const QString& Text)
{
    QObject* owner = nullptr;
    const TPropertyInfo& info = PropertyByPath(Instance, Path, &owner);
    // Ordinals share the parser of attribute defaults, so "$10", "True", "#65" and "[a,b]" work
    // here too. A failed parse changes nothing, as the setter has not run yet.
    if (info.IsOrdinal()) {
        bool ok = false;
        const qint64 v = OrdinalFromText(info, Text, ok);
        if (!ok) {
            if (info.Kind == pkInteger || info.Kind == pkInt64)
                throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid integer value"), Text);
            InvalidValue();
        }
        SetOrdProp(owner, info, v);
        return;
    }
    switch (info.Kind) {
    case pkFloat:
    case pkSingle:
    case pkDate: {
        bool ok = false;
        // Uses "." in every locale, which matches the text GetPropertyText writes.
        const double d = Text.trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid floating point value"), Text);
        SetFloatProp(owner, info, d);
        return;
    }
    case pkCurrency: SetCurrencyProp(owner, info, Currency::FromString(Text)); return;
    case pkString: SetStrProp(owner, info, Text); return;
    case pkVariant: SetVariantProp(owner, info, Variant(Text)); return;
    case pkStringList: SetRawProp(owner, info, Text.split(QLatin1Char(','))); return;
    // Left for QVariant to convert from text; if it has no conversion to the property's type,
    // SetRawProp raises.
    default: SetRawProp(owner, info, Text); return;
    }
}

} // namespace vorlane
