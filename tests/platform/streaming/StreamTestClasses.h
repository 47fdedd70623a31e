/*
 * Declares the sample object tree that the streaming tests write, read back and damage. Q_PROPERTY
 * makes the values visible through the meta-object, and the Q_CLASSINFO entry of the same name
 * adds a default, a type name or a stored condition as text. A widget holds a font, a collection
 * and a string list beside its plain values, while Numbers and Payload bypass the properties and
 * go through DefineProperties. RegisterStreamTestClasses has to run before a stream that names
 * these classes is read.
 */
#pragma once
// Components with every kind of published property, used by the streaming tests.
#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Currency.h"
#include "platform/core/StringList.h"
#include "platform/core/TSet.h"
#include "platform/core/Variant.h"

namespace vorlane::test {

enum TShapeKindT : int { skCircleT, skSquareT, skTriangleT };
// The element type of TStylesT, the set published by both the font and the widget.
enum TStyleT : int { stBoldT, stItalicT, stUnderlineT };
using TStylesT = TSet<TStyleT>;

//! Registers the enumerations and classes below (idempotent).
void RegisterStreamTestClasses();

// A collection element whose Caption and Width setters report to the base through Changed. The
// defaults in the class info repeat the field initializers (64 and clWindow); change both
// together, or a value left out as default would come back different.
class TTestItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "default 64")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clWindow")

public:
    explicit TTestItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) { }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v)
    {
        FCaption = v;
        // Called after the assignment, so whatever reacts to it sees the new caption. There is no
        // test for equality: setting the same caption again reports again.
        Changed(false);
    }
    int Width() const { return FWidth; }
    void SetWidth(int v)
    {
        FWidth = v;
        Changed(false);
    }
    TColor Color() const { return FColor; }
    // Stores without calling Changed, unlike the other two setters.
    void SetColor(TColor v) { FColor = v; }
    // An empty caption falls back to the base class's name, so an item has a display name before
    // it is given a caption.
    QString DisplayName() const override { return FCaption.isEmpty() ? TCollectionItem::DisplayName() : FCaption; }

private:
    QString FCaption;
    int FWidth = 64;
    TColor FColor = clWindow;
};

class TTestItems : public TCollection
{
    Q_OBJECT

public:
    // Hands the item class to the base, which is how Add knows to create a TTestItem.
    explicit TTestItems(QObject* Owner) : TCollection(TCollectionItemClass::Of<TTestItem>(), Owner) { }
    int UpdateCalls = 0;
    QList<TCollectionItem*> UpdatedItems;

protected:
    // Records each notification, so a test can check how many came and for which items. Calls and
    // list grow together, and a null Item is appended like any other. The pointers are not owned:
    // one may outlive its item, so compare it rather than follow it.
    void Update(TCollectionItem* Item) override
    {
        ++UpdateCalls;
        UpdatedItems.append(Item);
    }
};

// A nested object with properties of its own. The widget publishes it without a WRITE accessor, so
// reading has to fill the existing font instead of assigning a new one.
class TTestFont : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_CLASSINFO("Name", "default 'Sans'")
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "default 8")
    Q_PROPERTY(vorlane::test::TStylesT Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Style", "default []")

public:
    using TPersistent::TPersistent;
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TStylesT Style() const { return FStyle; }
    void SetStyle(TStylesT v) { FStyle = v; }

private:
    QString FName = QStringLiteral("Sans");
    int FSize = 8;
    TStylesT FStyle;
};

// Covers three kinds of property: values with a setter, the sub-objects Font, Items and Lines that
// can only be filled in place, and Buddy, a reference to another component. Ratio, Scale, When and
// Price declare no default, whereas Count, Enabled and others do, so both cases get exercised.
class TTestWidget : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count WRITE SetCount)
    Q_CLASSINFO("Count", "default 0")
    Q_PROPERTY(qint64 Big READ Big WRITE SetBig)
    Q_CLASSINFO("Big", "default 0")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Enabled", "default True")
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(float Scale READ Scale WRITE SetScale)
    Q_PROPERTY(double When READ When WRITE SetWhen)
    Q_CLASSINFO("When", "type TDateTime")
    Q_PROPERTY(vorlane::Currency Price READ Price WRITE SetPrice)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QByteArray Blob READ Blob WRITE SetBlob)
    Q_PROPERTY(vorlane::test::TShapeKindT Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Kind", "default skCircleT")
    Q_PROPERTY(vorlane::test::TStylesT Styles READ Styles WRITE SetStyles)
    Q_CLASSINFO("Styles", "default []")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clWindow")
    Q_PROPERTY(vorlane::test::TTestWidget* Buddy READ Buddy WRITE SetBuddy)
    Q_PROPERTY(vorlane::test::TTestFont* Font READ Font)
    Q_PROPERTY(vorlane::test::TTestItems* Items READ Items)
    Q_PROPERTY(vorlane::TStrings* Lines READ Lines)
    Q_PROPERTY(vorlane::Variant Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle RESET ResetTitle)
    Q_CLASSINFO("Title", "stored IsTitleStored")

public:
    explicit TTestWidget(QObject* AOwner = nullptr);
    ~TTestWidget() override;

    int Count() const { return FCount; }
    void SetCount(int v);
    qint64 Big() const { return FBig; }
    void SetBig(qint64 v) { FBig = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    float Scale() const { return FScale; }
    void SetScale(float v) { FScale = v; }
    double When() const { return FWhen; }
    void SetWhen(double v) { FWhen = v; }
    Currency Price() const { return FPrice; }
    void SetPrice(Currency v) { FPrice = v; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    QByteArray Blob() const { return FBlob; }
    void SetBlob(const QByteArray& v) { FBlob = v; }
    TShapeKindT Kind() const { return FKind; }
    void SetKind(TShapeKindT v) { FKind = v; }
    TStylesT Styles() const { return FStyles; }
    void SetStyles(TStylesT v) { FStyles = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TTestWidget* Buddy() const { return FBuddy; }
    void SetBuddy(TTestWidget* v);
    TTestFont* Font() const { return FFont; }
    TTestItems* Items() const { return FItems; }
    // Published as the base type TStrings although the field is a TStringList, so streaming code
    // sees only the abstract interface.
    TStrings* Lines() const { return FLines; }
    Variant Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }
    // Follows the component's name until a title is assigned: a widget named "Root" reports
    // "Root", and after SetTitle("") it reports an empty title. The flag decides, not whether the
    // text is empty.
    QString Title() const { return FTitleAssigned ? FTitle : Name(); }
    void SetTitle(const QString& v)
    {
        FTitle = v;
        // Set even for an empty title or one equal to the name, so IsTitleStored then answers
        // true.
        FTitleAssigned = true;
    }
    // The RESET accessor of Title: clears the flag as well as the text, so the title follows the
    // name again and is no longer marked as stored.
    void ResetTitle()
    {
        FTitle.clear();
        FTitleAssigned = false;
    }
    // Q_INVOKABLE lets the meta-object call it by name. The class info of Title refers to it only
    // as text, so renaming it means changing that string too; the compiler will not notice.
    Q_INVOKABLE bool IsTitleStored() const { return FTitleAssigned; }

    //! Streamed by code: a list of integers, and raw bytes as a binary property.
    QList<int> Numbers;
    QByteArray Payload;
    //! A setter that refuses negative counts, to make a read fail half-way.
    int LoadedCalls = 0;
    bool LoadingSeenInSetter = false;

    // Numbers and Payload have no Q_PROPERTY, so going through the properties would miss them;
    // this override is their way into and out of a stream.
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The initial values below must agree with the "default" entries above, for example true for
    // Enabled and skCircleT for Kind, so that a fresh widget already holds what a stream may omit.
    int FCount = 0;
    qint64 FBig = 0;
    bool FEnabled = true;
    double FRatio = 0;
    float FScale = 0;
    double FWhen = 0;
    Currency FPrice;
    QString FCaption;
    QByteArray FBlob;
    TShapeKindT FKind = skCircleT;
    TStylesT FStyles;
    TColor FColor = clWindow;
    // A plain reference, not ownership; it may even point to the widget's own owner.
    TTestWidget* FBuddy = nullptr;
    // This and the next two pointers have no initializer, so the constructor must set them:
    // callers use Items() and Lines() on a new widget without a null check.
    TTestFont* FFont;
    TTestItems* FItems;
    TStringList* FLines;
    Variant FValue;
    QString FTitle;
    bool FTitleAssigned = false;
};

//! A subclass, so that streams name more than one class.
class TTestPanel : public TTestWidget
{
    Q_OBJECT
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_CLASSINFO("Columns", "default 1")

public:
    using TTestWidget::TTestWidget;
    int Columns() const { return FColumns; }
    void SetColumns(int v) { FColumns = v; }

private:
    // Starts at 1 to match its "default 1" entry, so here a zero is a value that differs from the
    // default.
    int FColumns = 1;
};

//! A component that creates a named child in its constructor, as forms do: reading binds the
//! stored child to it instead of creating a second one.
class TTestForm : public TTestWidget
{
    Q_OBJECT

public:
    explicit TTestForm(QObject* AOwner = nullptr);
    // Has no initializer, so the constructor must set it. After a read it should still point to
    // the same child, now carrying the stored values.
    TTestWidget* Header;
};

} // namespace vorlane::test
