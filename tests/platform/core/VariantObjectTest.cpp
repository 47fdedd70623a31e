/*
 * Checks how a Variant carries object references and counted interfaces. The two helper classes
 * feed the tests: one raises a caller's counter from its destructor, so a lifetime shows up as a
 * number, and the other hands out a plain QObject pointer through its own reference type. An
 * object put into a variant is watched and not owned, while an interface stays alive as long as a
 * variant still refers to it.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "support/TestSupport.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace {

//! Counts its own destruction, so a test sees when the last reference goes.
class TCountedIntf : public IInterfaceVo
{
public:
    // The counter belongs to the caller and has to outlive the last reference, so the test
    // declares it outside the block that holds the references.
    explicit TCountedIntf(int* destroyed) : FDestroyed(destroyed) { }
    ~TCountedIntf() override { ++*FDestroyed; }

private:
    int* FDestroyed;
};

//! A wrapper of the kind object fields use: an object reference with its own interface type.
class TOwnReference : public IObjectReferenceVo
{
public:
    explicit TOwnReference(QObject* object) : FObject(object) { }
    QObject* RefObject() const override { return FObject; }

private:
    QObject* FObject;
};

} // namespace

TEST(VariantObject, ReadsAsNoneOnceTheObjectIsFreed)
{
    auto object = std::make_unique<QObject>();
    const Variant v = Variant::FromObject(object.get());
    const Variant copy = v;
    EXPECT_EQ(v.VarType(), varUnknown);
    EXPECT_TRUE(v.IsObject());
    EXPECT_EQ(v.AsObject(), object.get());
    // Both variants must notice the deletion, including the copy made earlier. IsObject stays true
    // afterwards, so only AsObject tells whether the object still exists.
    object.reset();
    EXPECT_EQ(v.AsObject(), nullptr);
    EXPECT_EQ(copy.AsObject(), nullptr);
    EXPECT_TRUE(copy.IsObject());

    EXPECT_FALSE(Variant::FromObject(nullptr).IsObject());
    EXPECT_EQ(Variant::FromObject(nullptr).AsObject(), nullptr);
    EXPECT_EQ(Variant(5).AsObject(), nullptr);
}

TEST(VariantObject, InterfacesAreReferenceCounted)
{
    int destroyed = 0;
    {
        IntfPtr<IInterfaceVo> intf = MakeIntf<TCountedIntf>(&destroyed);
        Variant v = Variant::FromInterface(intf);
        Variant dispatch = v.ConvertTo(varDispatch);
        EXPECT_EQ(dispatch.VarType(), varDispatch);
        // The three holders are intf, v and dispatch: ConvertTo shares the interface under another
        // kind.
        EXPECT_EQ(intf->RefCount(), 3);
        intf = nullptr;
        v.Clear();
        EXPECT_EQ(destroyed, 0);
        EXPECT_FALSE(dispatch.IsObject());
        EXPECT_NE(dispatch.AsInterface().get(), nullptr);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_THROW(Variant(5).AsInterface(), EVariantError);
    EXPECT_FALSE(Variant().AsInterface());
}

TEST(VariantObject, ForeignReferenceWrappersUnwrap)
{
    QObject object;
    const Variant v = Variant::FromInterface(MakeIntf<TOwnReference>(&object));
    EXPECT_TRUE(v.IsObject());
    EXPECT_EQ(v.AsObject(), &object);
    EXPECT_TRUE(v == Variant::FromObject(&object));
    // Values that compare equal must hash alike, or a hash lookup with one form would miss the
    // other.
    EXPECT_EQ(qHash(v), qHash(Variant::FromObject(&object)));
}
