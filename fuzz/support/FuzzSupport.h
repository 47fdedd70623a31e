/*
 * Declares objects whose state is reachable by property name through Qt's meta-object system, plus
 * the helpers that register, build and check them. A TFuzzComponent creates its own TFuzzFont,
 * string list and collection of TFuzzItem, and may refer to another component through Buddy.
 * Q_CLASSINFO entries, keyed by property name, state default values, and the field initialisers
 * repeat them, so the two must be changed together. MakeSampleTree fills such components with
 * values that vary with its argument. HandleSeedOption does not return when its option is present,
 * so whatever follows the call runs only in a normal start.
 */
#pragma once
// Shared by the fuzz targets: a component class with every kind of published property to read
// streams into, and the seed writing behind each target's --make-seeds=DIR option.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/StringList.h"
#include "platform/core/TSet.h"
#include "platform/core/Variant.h"

namespace vorlane::fuzz {

// The values run from 0 to 2 without a gap. RegisterFuzzClasses lists the names in this order and
// MakeSampleTree casts Shape % 3 to the type, so a new value needs a change in both.
enum TFuzzKind : int { fkOne, fkTwo, fkThree };
using TFuzzKinds = TSet<TFuzzKind>;

// Width states a default and Caption does not, so one item covers both kinds of property.
class TFuzzItem : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "default 64")

public:
    explicit TFuzzItem(TCollection* Collection = nullptr) : TCollectionItem(Collection) { }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }

private:
    QString FCaption;
    // Must equal the "default 64" in the class info above.
    int FWidth = 64;
};

// A nested object published by TFuzzComponent without a setter: its own properties are changed in
// place, and the object itself is not replaced.
class TFuzzFont : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(vorlane::fuzz::TFuzzKinds Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Style", "default []")

public:
    using TPersistent::TPersistent;
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    TFuzzKinds Style() const { return FStyle; }
    void SetStyle(TFuzzKinds v) { FStyle = v; }

private:
    QString FName;
    // Starts without members, in line with "default []".
    TFuzzKinds FStyle;
};

// Font, Items and Lines are published without WRITE, so a reader has to fill the existing objects.
// Buddy does have WRITE, because it is a reference to a component living elsewhere in the tree.
// Ratio, Scale, Caption, Blob and Value state no default.
class TFuzzComponent : public TComponent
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
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QByteArray Blob READ Blob WRITE SetBlob)
    Q_PROPERTY(vorlane::fuzz::TFuzzKind Kind READ Kind WRITE SetKind)
    Q_CLASSINFO("Kind", "default fkOne")
    Q_PROPERTY(vorlane::fuzz::TFuzzKinds Kinds READ Kinds WRITE SetKinds)
    Q_CLASSINFO("Kinds", "default []")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clWindow")
    Q_PROPERTY(vorlane::fuzz::TFuzzComponent* Buddy READ Buddy WRITE SetBuddy)
    Q_PROPERTY(vorlane::fuzz::TFuzzFont* Font READ Font)
    Q_PROPERTY(vorlane::TCollection* Items READ Items)
    Q_PROPERTY(vorlane::TStrings* Lines READ Lines)
    Q_PROPERTY(vorlane::Variant Value READ Value WRITE SetValue)

public:
    explicit TFuzzComponent(QObject* AOwner = nullptr);

    int Count() const { return FCount; }
    void SetCount(int v) { FCount = v; }
    qint64 Big() const { return FBig; }
    void SetBig(qint64 v) { FBig = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    float Scale() const { return FScale; }
    void SetScale(float v) { FScale = v; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    QByteArray Blob() const { return FBlob; }
    void SetBlob(const QByteArray& v) { FBlob = v; }
    TFuzzKind Kind() const { return FKind; }
    void SetKind(TFuzzKind v) { FKind = v; }
    TFuzzKinds Kinds() const { return FKinds; }
    void SetKinds(TFuzzKinds v) { FKinds = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    TFuzzComponent* Buddy() const { return FBuddy; }
    // Not a plain store like the other setters: it also moves the free notification from the old
    // buddy to the new one. Code that wrote FBuddy directly would leave the two out of step.
    void SetBuddy(TFuzzComponent* v);
    TFuzzFont* Font() const { return FFont; }
    TCollection* Items() const { return FItems; }
    TStrings* Lines() const { return FLines; }
    Variant Value() const { return FValue; }
    void SetValue(const Variant& v) { FValue = v; }

    // It has no Q_PROPERTY, so the meta-object does not know it; DefineProperties supplies its
    // reading and writing code.
    QList<int> Numbers; //!< streamed by code as "Numbers"
    void DefineProperties(TFiler* Filer) override;

protected:
    // Keeps FBuddy from outliving its target; it relies on the request made in SetBuddy.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    int FCount = 0;
    qint64 FBig = 0;
    // True matches the stated default, so the odd shapes of MakeSampleTree, which set false, give
    // a non-default value.
    bool FEnabled = true;
    double FRatio = 0;
    float FScale = 0;
    QString FCaption;
    QByteArray FBlob;
    TFuzzKind FKind = fkOne;
    TFuzzKinds FKinds;
    TColor FColor = clWindow;
    // Not owned; null means no buddy. Two components may point at each other or at their owner.
    TFuzzComponent* FBuddy = nullptr;
    // This pointer and the next two have no initialiser here, so every constructor has to set
    // them.
    TFuzzFont* FFont;
    TCollection* FItems;
    // Published through the base type TStrings, while the object is a TStringList.
    TStringList* FLines;
    Variant FValue;
};

//! Registers the classes above (once).
void RegisterFuzzClasses();
//! A small tree using every property kind, for seeds.
std::unique_ptr<TFuzzComponent> MakeSampleTree(int Shape);
//! Stops the process when an invariant of the code under test does not hold.
void Check(bool Condition, const char* What);

//! Handles "--make-seeds=DIR" among the arguments: writes the seeds Make returns (named by
//! content hash) and exits. Call from LLVMFuzzerInitialize.
void HandleSeedOption(int* Argc, char*** Argv, const std::function<QList<QByteArray>()>& Make);

} // namespace vorlane::fuzz
