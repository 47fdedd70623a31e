// Published-property metadata and access by name.
#include <gtest/gtest.h>

#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/TSet.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace vorlane::proptest {

// Plain enums carry no names that the meta-object could supply, so their identifiers have to be
// registered at run time; SetUp does this for TAlignT and TOptionT.
enum TAlignT : int { taLeftT, taCenterT, taRightT };
enum TOptionT : int { toOneT, toTwoT, toThreeT };
using TOptionsT = TSet<TOptionT>;
// SetUp must not register this one: LateEnumRegistrationCompletesKnownClasses first needs to see
// it as an unsupported type.
enum TLateT : int { ltFirstT, ltSecondT };

// One component with a property for each kind the metadata has to tell apart. Q_CLASSINFO entries
// under a property's name add what Q_PROPERTY cannot express: a default, a type name or a stored
// flag. The order of the declarations matters, because a test compares the complete list of
// published names.
class TOptionHolder : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::proptest::TAlignT Align READ Align WRITE SetAlign)
    Q_CLASSINFO("Align", "default taCenterT")
    Q_PROPERTY(vorlane::proptest::TOptionsT Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [toOneT, toThreeT]")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clBtnFace")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_CLASSINFO("Caption", "default 'It''s'")
    Q_PROPERTY(double Ratio READ Ratio WRITE SetRatio)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool Flag READ Flag WRITE SetFlag)
    Q_CLASSINFO("Flag", "stored False")
    Q_PROPERTY(int ReadOnly READ ReadOnly)
    Q_PROPERTY(Mode Kind READ Kind WRITE SetKind)
    Q_PROPERTY(vorlane::proptest::TLateT Late READ Late WRITE SetLate)
    Q_PROPERTY(int Broken READ Broken WRITE SetBroken)
    Q_PROPERTY(vorlane::TComponent* Link READ Link WRITE SetLink)

public:
    // Q_ENUM puts these names into the meta-object, so Kind works as an enumeration without a
    // RegisterEnumType call.
    enum Mode { Plain, Fancy };
    Q_ENUM(Mode)

    using TComponent::TComponent;
    TAlignT Align() const { return FAlign; }
    void SetAlign(TAlignT v) { FAlign = v; }
    TOptionsT Options() const { return FOptions; }
    void SetOptions(TOptionsT v) { FOptions = v; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool v) { FFlag = v; }
    int ReadOnly() const { return 7; }
    Mode Kind() const { return FKind; }
    void SetKind(Mode v) { FKind = v; }
    TLateT Late() const { return FLate; }
    void SetLate(TLateT v) { FLate = v; }
    // Both accessors of Broken throw, which lets the tests check that an accessor's own exception
    // reaches the caller instead of being replaced by a property error.
    int Broken() const { throw EInvalidOperation(QStringLiteral("getter failed")); }
    void SetBroken(int) { throw EInvalidOperation(QStringLiteral("setter failed")); }
    TComponent* Link() const { return FLink; }
    void SetLink(TComponent* v) { FLink = v; }

private:
    // The initial values of Align, Options, Color and Caption have to equal the defaults declared
    // above, or a fresh holder would report them as stored.
    TAlignT FAlign = taCenterT;
    TOptionsT FOptions{toOneT, toThreeT};
    TColor FColor = clBtnFace;
    QString FCaption = QStringLiteral("It's");
    double FRatio = 0;
    int FWidth = 0;
    bool FFlag = false;
    Mode FKind = Plain;
    TLateT FLate = ltFirstT;
    TComponent* FLink = nullptr;
};

} // namespace vorlane::proptest

using namespace vorlane::proptest;

namespace {

class PropertyInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the static initializer runs once per process, so the
        // registrations are not repeated.
        static const bool registered = [] {
            // The names are listed in ordinal order, since a name's place gives its value: taLeftT
            // is 0 and taRightT is 2.
            RegisterEnumType<TAlignT>(QStringLiteral("TAlignT"), {"taLeftT", "taCenterT", "taRightT"});
            RegisterEnumType<TOptionT>(QStringLiteral("TOptionT"), {"toOneT", "toTwoT", "toThreeT"});
            return true;
        }();
        (void)registered;
    }
    // Looks the property up anew on each call, which matters where a test changes the metadata
    // between two calls. An unknown name is reported as a test failure.
    const TPropertyInfo& Info(const char* name) const
    {
        const TPropertyInfo* info = FindPublishedProperty(&TOptionHolder::staticMetaObject, QString::fromLatin1(name));
        EXPECT_NE(info, nullptr) << name;
        return *info;
    }
    TOptionHolder Holder;
};

TEST_F(PropertyInfoTest, PublishedPropertiesAndKinds)
{
    QStringList names;
    for (const TPropertyInfo& p : PublishedProperties(&TOptionHolder::staticMetaObject))
        names.append(p.Name);
    // Inherited properties come before the class's own, which keep their declaration order.
    // QObject's objectName is left out, as the last check of this test confirms.
    EXPECT_EQ(names, QStringList({"Name", "Tag", "Align", "Options", "Color", "Caption", "Ratio", "Width", "Flag",
                                  "ReadOnly", "Kind", "Late", "Broken", "Link"}));
    EXPECT_EQ(Info("align").Kind, pkEnumeration);
    EXPECT_EQ(Info("Options").Kind, pkSet);
    // The type name is built from the registered element name, not from the alias TOptionsT or the
    // namespaced C++ type.
    EXPECT_EQ(Info("Options").TypeName, QStringLiteral("TSet<TOptionT>"));
    EXPECT_EQ(Info("Color").Kind, pkInteger);
    // A color is an integer that also has identifiers, which is why names such as clLime can be
    // assigned to it and read back as text.
    EXPECT_NE(Info("Color").Idents, nullptr);
    EXPECT_EQ(Info("Kind").Kind, pkEnumeration); // Q_ENUM
    EXPECT_EQ(Info("Link").Kind, pkReference);
    EXPECT_EQ(FindPublishedProperty(&TOptionHolder::staticMetaObject, QStringLiteral("objectName")), nullptr);
}

TEST_F(PropertyInfoTest, DefaultsDecideWhatIsStored)
{
    // A value equal to its declared default is not stored. Without a declared default, Ratio at 0
    // and a null Link are still skipped, while Width at 0 and Kind at Plain are stored.
    const struct
    {
        const char* Name;
        bool Stored;
    } fresh[] = {{"Tag", false},   {"Align", false}, {"Options", false}, {"Color", false}, {"Caption", false},
                 {"Ratio", false}, {"Width", true},  {"Flag", false},    {"Kind", true},   {"Link", false}};
    for (const auto& c : fresh)
        EXPECT_EQ(IsStoredProp(&Holder, Info(c.Name)), c.Stored) << c.Name;
    Holder.SetAlign(taLeftT);
    Holder.SetOptions({toTwoT});
    Holder.SetColor(clRed);
    // An empty string has to be stored here, because leaving it out would bring back the default
    // "It's" on loading.
    Holder.SetCaption(QString());
    Holder.SetRatio(0.5);
    Holder.SetFlag(true);
    for (const char* name : {"Align", "Options", "Color", "Caption", "Ratio"})
        EXPECT_TRUE(IsStoredProp(&Holder, Info(name))) << name;
    // "stored False" outweighs the value: Flag is now true and still isn't stored.
    EXPECT_FALSE(IsStoredProp(&Holder, Info("Flag")));
}

TEST_F(PropertyInfoTest, SetPropertyByNameConvertsWhatFits)
{
    TComponent other;
    SetPropertyByName(&Holder, QStringLiteral("Align"), QStringLiteral("taRightT"));
    EXPECT_EQ(Holder.Align(), taRightT);
    // An ordinal works as well as an identifier, and the property name is matched without regard
    // to case.
    SetPropertyByName(&Holder, QStringLiteral("align"), 0);
    EXPECT_EQ(Holder.Align(), taLeftT);
    SetPropertyByName(&Holder, QStringLiteral("Options"), QStringLiteral("[toTwoT, toThreeT]"));
    EXPECT_TRUE(Holder.Options() == TOptionsT({toTwoT, toThreeT}));
    SetPropertyByName(&Holder, QStringLiteral("Options"), QVariant::fromValue(TOptionsT({toOneT})));
    EXPECT_TRUE(Holder.Options() == TOptionsT({toOneT}));
    SetPropertyByName(&Holder, QStringLiteral("Color"), QStringLiteral("clLime"));
    EXPECT_EQ(Holder.Color(), clLime);
    // A double is accepted for an integer property when it has no fractional part; the next test
    // shows 1.5 being refused.
    SetPropertyByName(&Holder, QStringLiteral("Width"), 12.0);
    EXPECT_EQ(Holder.Width(), 12);
    SetPropertyByName(&Holder, QStringLiteral("Ratio"), 3);
    EXPECT_EQ(Holder.Ratio(), 3.0);
    SetPropertyByName(&Holder, QStringLiteral("Kind"), QStringLiteral("Fancy"));
    EXPECT_EQ(Holder.Kind(), TOptionHolder::Fancy);
    // The variant holds a plain QObject pointer, so acceptance depends on the object's actual
    // class being a TComponent.
    SetPropertyByName(&Holder, QStringLiteral("Link"), QVariant::fromValue<QObject*>(&other));
    EXPECT_EQ(Holder.Link(), &other);
    EXPECT_EQ(GetPropertyByName(&Holder, QStringLiteral("Width")).toInt(), 12);
}

TEST_F(PropertyInfoTest, SetPropertyByNameRefusesClearly)
{
    QObject notAComponent;
    // Messages are compared in full. The long form names the expected and given types. The short
    // form appears for ordinals or masks out of range and for an unknown set member: Align ends at
    // 2, so 7 is refused, and Options has bits 1, 2 and 4, so 8 is refused. The value 1 shifted
    // left by 40 doesn't fit a 32-bit int.
    const struct
    {
        const char* Name;
        QVariant Value;
        const char* Message;
    } cases[] = {
        {"Nope", 1, "Property Nope does not exist"},
        {"Font.Size", 1, "Property Font.Size does not exist"},
        {"Width", QStringLiteral("12"), "Invalid property value for TOptionHolder.Width (int expected, QString given)"},
        {"Width", 1.5, "Invalid property value for TOptionHolder.Width (int expected, double given)"},
        {"Width", Q_INT64_C(1) << 40, "Invalid property value"},
        {"Flag", 1, "Invalid property value for TOptionHolder.Flag (bool expected, int given)"},
        {"Align", QStringLiteral("taMiddle"),
         "Invalid property value for TOptionHolder.Align (TAlignT expected, QString given)"},
        {"Align", 7, "Invalid property value"},
        {"Options", QStringLiteral("[toFour]"), "Invalid property value"},
        {"Options", 8, "Invalid property value"},
        {"Color", QStringLiteral("clNoSuch"),
         "Invalid property value for TOptionHolder.Color (TColor expected, QString given)"},
        {"Caption", 5, "Invalid property value for TOptionHolder.Caption (QString expected, int given)"},
        {"ReadOnly", 1, "Property is read-only"},
        {"Link", QVariant::fromValue<QObject*>(&notAComponent),
         "Invalid property value for TOptionHolder.Link (TComponent expected, QObject* given)"},
        {"Broken", 1, "setter failed"},
    };
    for (const auto& c : cases) {
        try {
            SetPropertyByName(&Holder, QString::fromLatin1(c.Name), c.Value);
            // Reached only when the assignment was accepted. It records a failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.Name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message)) << c.Name;
        }
    }
    EXPECT_THROW(GetPropertyByName(&Holder, QStringLiteral("Broken")), EInvalidOperation);
}

TEST_F(PropertyInfoTest, PropertyTexts)
{
    // Set texts are written without spaces after the commas, although assignment also accepts them
    // with spaces.
    Holder.SetOptions({toOneT, toTwoT});
    Holder.SetRatio(2.5);
    const struct
    {
        const char* Name;
        const char* Text;
    } cases[] = {{"Align", "taCenterT"}, {"Options", "[toOneT,toTwoT]"},
                 {"Color", "clBtnFace"}, {"Ratio", "2.5"},
                 {"Flag", "False"},      {"Kind", "Plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPropertyText(&Holder, QString::fromLatin1(c.Name)), QString::fromLatin1(c.Text)) << c.Name;
    // The hexadecimal form has blue in its highest byte, so $FF0000 is clBlue and not red.
    SetPropertyText(&Holder, QStringLiteral("Color"), QStringLiteral("$FF0000"));
    EXPECT_EQ(Holder.Color(), clBlue);
    SetPropertyText(&Holder, QStringLiteral("Options"), QStringLiteral("[]"));
    EXPECT_TRUE(Holder.Options().IsEmpty());
    // Boolean text is read in lower case too, although it is written with a capital, as in
    // "False".
    SetPropertyText(&Holder, QStringLiteral("Flag"), QStringLiteral("true"));
    EXPECT_TRUE(Holder.Flag());
    // Unlike SetPropertyByName, which refuses a string for Width outright, SetPropertyText parses
    // it, so a bad number ends in a conversion error.
    try {
        SetPropertyText(&Holder, QStringLiteral("Width"), QStringLiteral("wide"));
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'wide' is not a valid integer value"));
    }
    EXPECT_THROW(SetPropertyText(&Holder, QStringLiteral("Ratio"), QStringLiteral("x")), EConvertError);
}

TEST_F(PropertyInfoTest, LateEnumRegistrationCompletesKnownClasses)
{
    // This lookup has to come before the registration: it makes the class's metadata known while
    // TLateT still has no names. The second lookup then proves that registering a type also
    // updates classes already examined.
    EXPECT_EQ(Info("Late").Kind, pkUnsupported);
    RegisterEnumType<TLateT>(QStringLiteral("TLateT"), {"ltFirstT", "ltSecondT"});
    EXPECT_EQ(Info("Late").Kind, pkEnumeration);
    SetPropertyByName(&Holder, QStringLiteral("Late"), QStringLiteral("ltSecondT"));
    EXPECT_EQ(Holder.Late(), ltSecondT);
}

} // namespace

#include "PropertyInfoTest.moc"
