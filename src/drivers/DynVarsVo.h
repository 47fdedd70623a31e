#pragma once
// Dynamic variables: named variant values in an ordered collection. The SQL drivers keep their
// macros in a string-valued one; drop-down forms and page headers exchange values through them.
// Invariants: names are unique within a collection, compared without regard to case. A look-up
// of a missing name answers a placeholder for that name that is not an item; the first write to
// it makes it a real item. Each missing name has its own placeholder, so writing to one never
// creates a variable under another name that was looked up meanwhile.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "platform/core/Collection.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTimeType.h"
#include "platform/core/Variant.h"

namespace vorlane {

class TCustomDynVarsVo;

class TCustomDynVarVo : public TCollectionItem
{
    Q_OBJECT

public:
    explicit TCustomDynVarVo(TCollection* Collection = nullptr);

    QString Name() const { return FName; }
    //! "A Variable named '%s' already exists in the Collection" when another item has it.
    void SetName(const QString& Value);

    Variant Value() const { return FData; }
    //! Stores the value and notifies the collection.
    void SetValue(const Variant& Value);

    //! The value as text; Null and unassigned give "".
    QString AsString() const;
    //! Stores the text without notifying the collection.
    void SetAsString(const QString& Value);
    bool AsBoolean() const;
    void SetAsBoolean(bool Value) { SetValue(Variant(Value)); }
    qint32 AsInteger() const;
    void SetAsInteger(qint32 Value) { SetValue(Variant(Value)); }
    double AsFloat() const;
    void SetAsFloat(double Value) { SetValue(Variant(Value)); }
    Currency AsCurrency() const;
    void SetAsCurrency(Currency Value) { SetValue(Variant(Value)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime Value) { SetValue(Variant::FromDateTime(Value)); }
    //! A non-owning object reference; reads as none once the object is freed.
    QObject* AsRefObject() const { return FData.AsObject(); }
    void SetAsRefObject(QObject* Value) { SetValue(Variant::FromObject(Value)); }

    //! True when the value is unassigned, Null or an empty text.
    bool IsNull() const;
    //! The value becomes unassigned.
    void Clear();
    //! True for a placeholder that a look-up of a missing name handed out.
    bool IsDummy() const { return FIsDummy; }

    QString DisplayName() const override;
    void Assign(const TPersistent* Source) override;

protected:
    //! Makes a placeholder a real item before a write; raises when it is stale.
    void CheckDummy();

private:
    friend class TCustomDynVarsVo;
    QString FName;
    Variant FData;
    bool FIsDummy = false;
    TCustomDynVarsVo* FOwnerWhenDummy = nullptr;
};

//! A variable publishing its name and variant value.
class TDynVarVo : public TCustomDynVarVo
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(vorlane::Variant Value READ Value WRITE SetValue)

public:
    using TCustomDynVarVo::TCustomDynVarVo;
};

//! A variable whose value is kept as text.
class TStringVarVo : public TCustomDynVarVo
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Value READ AsString WRITE SetStringValue)

public:
    using TCustomDynVarVo::TCustomDynVarVo;
    //! Stores the text and notifies the collection.
    void SetStringValue(const QString& Value) { SetValue(Variant(Value)); }
};

class TCustomDynVarsVo : public TCollection
{
    Q_OBJECT

public:
    TCustomDynVarsVo(TCollectionItemClass ItemClass, QObject* Owner);
    ~TCustomDynVarsVo() override;

    int Count() const { return TCollection::Count(); }
    TCustomDynVarVo* Items(int Index) const { return ItemsAs<TCustomDynVarVo>(Index); }

    //! Appends a new variable; an existing name raises the duplicate message.
    TCustomDynVarVo* CreateDynVar(const QString& Name, const Variant& Value);
    TCustomDynVarVo* FindDynVar(const QString& Name) const;
    bool VarExists(const QString& Name) const { return FindDynVar(Name) != nullptr; }
    void DeleteDynVar(const QString& Name);
    //! The variable, or the placeholder for Name when there is none.
    TCustomDynVarVo* GetDynVar(const QString& Name);
    TCustomDynVarVo* operator[](const QString& Name) { return GetDynVar(Name); }
    //! Moves Var (from wherever it is) into this collection.
    void AddDynVar(TCustomDynVarVo* Var);
    //! Takes Var out of this collection; the caller then owns it.
    void RemoveDynVar(TCustomDynVarVo* Var);

    //! Every variable of Other whose name exists here gives its name and value to ours.
    void AssignValues(const TCustomDynVarsVo* Other);
    //! Same count and, position by position, same value type, value, name and null state.
    bool IsEqual(const TCustomDynVarsVo* Other) const;

    std::function<void(TCustomDynVarsVo* Sender)> OnChange;

    //! "A Variable named '%s' already exists in the Collection" when Name is taken by another item.
    void CheckUniqueName(const QString& Name, const TCustomDynVarVo* Except) const;

protected:
    void Update(TCollectionItem* Item) override;
    //! Appends a variable without the name check and without notifying.
    TCustomDynVarVo* AppendVar(const QString& Name, const Variant& Value);

private:
    friend class TCustomDynVarVo;
    //! Turns a placeholder into an item of this collection.
    void PromoteDummy(TCustomDynVarVo* Dummy);

    // Placeholders handed out for missing names, one per (case-folded) name.
    QHash<QString, TCustomDynVarVo*> FDummyVars;
};

class TDynVarsVo : public TCustomDynVarsVo
{
    Q_OBJECT

public:
    explicit TDynVarsVo(QObject* Owner = nullptr);
    TDynVarVo* Items(int Index) const { return ItemsAs<TDynVarVo>(Index); }
};

class TStringVarsVo : public TCustomDynVarsVo
{
    Q_OBJECT

public:
    explicit TStringVarsVo(QObject* Owner = nullptr);
    TStringVarVo* Items(int Index) const { return ItemsAs<TStringVarVo>(Index); }

    //! "A Variable named '%s' doesn't exist in the Collection '%s'" for a missing name.
    QString GetVarValue(const QString& Name) const;
    void SetVarValue(const QString& Name, const QString& Value);

    //! One "name=value" line per variable, in order.
    QString GetAsTextString() const;
    //! Replaces the variables by one per non-empty line (name before the first "=", value after).
    //! The whole text is checked first: a bad text leaves the collection as it was.
    void SetFromTextString(const QString& Text);
};

} // namespace vorlane
