/*
 * Stores named variant values as collection items and creates a variable on the first write to a
 * missing name. FindDynVar scans the items; when it finds none, GetDynVar hands out a placeholder
 * held in FDummyVars, and the item's setters call CheckDummy, which has the collection turn it
 * into an item before new data is stored. SetName and SetValue then report through Changed, and
 * the Update override passes changes on to OnChange. SetName, CreateDynVar, AddDynVar and
 * promotion check that a name is free, while AppendVar leaves that to its caller.
 */
#include "drivers/DynVarsVo.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"

#include <QRegularExpression>
#include <QStringList>

namespace vorlane {
namespace {

const char* const SDuplicateVar = "A Variable named '%s' already exists in the Collection";
const char* const SMissingVar = "A Variable named '%s' doesn't exist in the Collection '%s'";
const char* const SStaleDummy = "DummyVar must be same as collection DummyVar";

QString NameKey(const QString& Name)
{
    return Name.toCaseFolded();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCustomDynVarVo

TCustomDynVarVo::TCustomDynVarVo(TCollection* Collection) : TCollectionItem(Collection) { }

void TCustomDynVarVo::SetName(const QString& Value)
{
    // Must come first: promotion gives a placeholder its collection, without which the cast below
    // would find none and the new name would go unchecked.
    CheckDummy();
    if (auto* vars = qobject_cast<TCustomDynVarsVo*>(Collection()))
        vars->CheckUniqueName(Value, this);
    FName = Value;
    Changed(false);
}

void TCustomDynVarVo::SetValue(const Variant& Value)
{
    CheckDummy();
    FData = Value;
    Changed(false);
}

QString TCustomDynVarVo::AsString() const
{
    return VarToStr(FData);
}

void TCustomDynVarVo::SetAsString(const QString& Value)
{
    CheckDummy();
    FData = Variant(Value);
}

bool TCustomDynVarVo::AsBoolean() const
{
    return FData.IsNullOrEmpty() ? false : FData.AsBoolean();
}
qint32 TCustomDynVarVo::AsInteger() const
{
    return FData.IsNullOrEmpty() ? 0 : FData.AsInteger();
}
double TCustomDynVarVo::AsFloat() const
{
    return FData.IsNullOrEmpty() ? 0.0 : FData.AsDouble();
}
Currency TCustomDynVarVo::AsCurrency() const
{
    return FData.IsNullOrEmpty() ? Currency() : FData.AsCurrency();
}
TDateTime TCustomDynVarVo::AsDateTime() const
{
    return FData.IsNullOrEmpty() ? 0.0 : FData.AsDateTime();
}

// Wider than the Null/unassigned test in the typed getters: a text of length zero counts as null
// here too.
bool TCustomDynVarVo::IsNull() const
{
    return FData.IsNullOrEmpty() || (FData.IsStr() && FData.StringView().isEmpty());
}

void TCustomDynVarVo::Clear()
{
    FData.Clear();
}

QString TCustomDynVarVo::DisplayName() const
{
    if (FName.isEmpty() && FData.IsEmpty())
        return TCollectionItem::DisplayName();
    QString valueText;
    if (FData.IsEmpty())
        valueText = QStringLiteral("(Empty)");
    else if (FData.IsNull())
        valueText = QStringLiteral("(Null)");
    else {
        // A value that has no text form must not make the display name fail, so a conversion error
        // shows as "Rate=?".
        try {
            valueText = FData.AsString();
        } catch (const Exception&) {
            valueText = QStringLiteral("?");
        }
    }
    return (FName.isEmpty() ? QStringLiteral("(EmptyName)") : FName) + u'=' + valueText;
}

void TCustomDynVarVo::Assign(const TPersistent* Source)
{
    if (auto* other = qobject_cast<const TCustomDynVarVo*>(Source)) {
        // Going through the setters promotes a placeholder and checks the name; a taken name
        // throws before the value is touched.
        SetName(other->FName);
        SetValue(other->FData);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TCustomDynVarVo::CheckDummy()
{
    if (!FIsDummy)
        return;
    TCustomDynVarsVo* owner = FOwnerWhenDummy;
    // The placeholder must still be the one registered under its own name. An absent key yields
    // null, which also differs from this and throws.
    if (!owner || owner->FDummyVars.value(NameKey(FName)) != this)
        throw EInvalidOperation(QString::fromLatin1(SStaleDummy));
    owner->PromoteDummy(this);
}

// ---------------------------------------------------------------------------------------------
// TCustomDynVarsVo

TCustomDynVarsVo::TCustomDynVarsVo(TCollectionItemClass ItemClass, QObject* Owner) : TCollection(ItemClass, Owner) { }

TCustomDynVarsVo::~TCustomDynVarsVo()
{
    // Placeholders are not items: they are ours to free.
    for (TCustomDynVarVo* dummy : std::as_const(FDummyVars))
        delete dummy;
    FDummyVars.clear();
}

void TCustomDynVarsVo::CheckUniqueName(const QString& Name, const TCustomDynVarVo* Except) const
{
    TCustomDynVarVo* found = FindDynVar(Name);
    if (found && found != Except)
        throw EInvalidOperation(Format(QString::fromLatin1(SDuplicateVar), Name));
}

TCustomDynVarVo* TCustomDynVarsVo::CreateDynVar(const QString& Name, const Variant& Value)
{
    // Checked before Add, so a duplicate name throws with the collection unchanged. AppendVar
    // fills in name and value before EndUpdate closes the bracket.
    CheckUniqueName(Name, nullptr);
    BeginUpdate();
    TCustomDynVarVo* var = AppendVar(Name, Value);
    EndUpdate();
    return var;
}

// The cast relies on the item class deriving from TCustomDynVarVo. Fields are written directly
// because the setters would check the name and notify.
TCustomDynVarVo* TCustomDynVarsVo::AppendVar(const QString& Name, const Variant& Value)
{
    auto* var = static_cast<TCustomDynVarVo*>(Add());
    var->FName = Name;
    var->FData = Value;
    return var;
}

// Linear scan over real items only; placeholders are not found, so VarExists stays false for a
// name that was merely looked up.
TCustomDynVarVo* TCustomDynVarsVo::FindDynVar(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        TCustomDynVarVo* var = Items(i);
        if (var->FName.compare(Name, Qt::CaseInsensitive) == 0)
            return var;
    }
    return nullptr;
}

void TCustomDynVarsVo::DeleteDynVar(const QString& Name)
{
    if (TCustomDynVarVo* var = FindDynVar(Name))
        delete var;
}

TCustomDynVarVo* TCustomDynVarsVo::GetDynVar(const QString& Name)
{
    if (TCustomDynVarVo* var = FindDynVar(Name))
        return var;
    // Looking up "Tax" and then "TAX" gives the same placeholder, which keeps the first spelling,
    // "Tax", as its name.
    const QString key = NameKey(Name);
    if (TCustomDynVarVo* dummy = FDummyVars.value(key))
        return dummy;
    auto* dummy = static_cast<TCustomDynVarVo*>(ItemClass().Create(nullptr));
    dummy->FName = Name;
    dummy->FIsDummy = true;
    dummy->FOwnerWhenDummy = this;
    FDummyVars.insert(key, dummy);
    return dummy;
}

void TCustomDynVarsVo::PromoteDummy(TCustomDynVarVo* Dummy)
{
    // The name may have been taken since the look-up: after GetDynVar("Tax") and
    // CreateDynVar("tax"), writing to the placeholder throws here. It then stays in FDummyVars and
    // is still freed by the destructor.
    CheckUniqueName(Dummy->FName, nullptr);
    // Leaves the table before becoming an item; otherwise the destructor would delete an object
    // that now belongs to the item list.
    FDummyVars.remove(NameKey(Dummy->FName));
    Dummy->FIsDummy = false;
    Dummy->FOwnerWhenDummy = nullptr;
    Dummy->SetCollection(this);
}

void TCustomDynVarsVo::AddDynVar(TCustomDynVarVo* Var)
{
    // A variable already in this collection has to return early, since the check below excepts
    // nobody and would report it as its own duplicate.
    if (!Var || Var->Collection() == this)
        return;
    CheckUniqueName(Var->FName, nullptr);
    Var->SetCollection(this);
}

void TCustomDynVarsVo::RemoveDynVar(TCustomDynVarVo* Var)
{
    if (Var && Var->Collection() == this)
        Var->SetCollection(nullptr);
}

void TCustomDynVarsVo::AssignValues(const TCustomDynVarsVo* Other)
{
    if (!Other)
        return;
    BeginUpdate();
    // Closes the update bracket even when SetValue throws.
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    for (int i = 0; i < Other->Count(); ++i) {
        const TCustomDynVarVo* source = Other->Items(i);
        if (TCustomDynVarVo* target = FindDynVar(source->FName)) {
            // Only the letter case can differ, so the names stay unique. With ours rate=1, x=2 and
            // theirs Rate=5, y=9, the result is Rate=5, x=2.
            target->FName = source->FName;
            target->SetValue(source->FData);
        }
    }
}

bool TCustomDynVarsVo::IsEqual(const TCustomDynVarsVo* Other) const
{
    if (!Other || Other->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TCustomDynVarVo* a = Items(i);
        const TCustomDynVarVo* b = Other->Items(i);
        // Stricter than a look-up: names must match in letter case, and an integer 1 differs from
        // the text "1" by type.
        if (a->FData.VarType() != b->FData.VarType() || a->FName != b->FName || a->IsNull() != b->IsNull())
            return false;
        if (!a->FData.IsEmpty() && !(a->FData == b->FData))
            return false;
    }
    return true;
}

void TCustomDynVarsVo::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------------------------

TDynVarsVo::TDynVarsVo(QObject* Owner) : TCustomDynVarsVo(TCollectionItemClass::Of<TDynVarVo>(), Owner) { }

TStringVarsVo::TStringVarsVo(QObject* Owner) : TCustomDynVarsVo(TCollectionItemClass::Of<TStringVarVo>(), Owner) { }

// Strict counterpart of GetDynVar: a missing name throws instead of yielding a placeholder, and
// SetVarValue likewise never creates a variable.
QString TStringVarsVo::GetVarValue(const QString& Name) const
{
    if (TCustomDynVarVo* var = FindDynVar(Name))
        return var->AsString();
    throw EInvalidOperation(Format(QString::fromLatin1(SMissingVar), Name, ClassName()));
}

void TStringVarsVo::SetVarValue(const QString& Name, const QString& Value)
{
    TCustomDynVarVo* var = FindDynVar(Name);
    if (!var)
        throw EInvalidOperation(Format(QString::fromLatin1(SMissingVar), Name, ClassName()));
    var->SetValue(Variant(Value));
}

QString TStringVarsVo::GetAsTextString() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        lines << Items(i)->Name() + u'=' + Items(i)->AsString();
    return lines.join(u'\n');
}

// Parses everything into a list before touching the items. "a=1", "b=x=y" and "c" on three lines
// give a with 1, b with "x=y" and c with an empty value.
void TStringVarsVo::SetFromTextString(const QString& Text)
{
    struct Line
    {
        QString name, value;
    };
    QList<Line> parsed;
    QHash<QString, bool> seen;
    const QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        Line l{eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1)};
        // Keys are case-folded, so "A=1" followed by "a=2" is rejected as a duplicate.
        if (seen.contains(NameKey(l.name)))
            throw EInvalidOperation(Format(QString::fromLatin1(SDuplicateVar), l.name));
        seen.insert(NameKey(l.name), true);
        parsed << l;
    }
    BeginUpdate();
    Clear();
    // AppendVar's missing name check is covered here: the collection was just cleared and the
    // parsed names are known to be distinct.
    for (const Line& l : std::as_const(parsed))
        AppendVar(l.name, Variant(l.value));
    EndUpdate();
}

} // namespace vorlane
