// TCompoManVo: its stored list of texts and leaving its owner.
#include <gtest/gtest.h>

#include "common/CompoMansVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/streaming/ComponentStreaming.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// The manager is written once with an empty list and once with two lines, and the second text is
// then read into a fresh component, so both directions of the streaming are compared.
TEST(CompoMansVoTest, ListIsStoredWithTheOwnerAndReadBack)
{
    RegisterClass<TComponent>();
    TComponent form;
    form.SetName(QStringLiteral("Form1"));
    auto* manager = new TCompoManVo(&form);
    manager->SetName(QStringLiteral("CompoMan1"));
    // An empty list leaves no trace in the text: the property line appears only in the second
    // text, once the list has lines.
    EXPECT_EQ(ComponentToString(&form),
              QStringLiteral("object Form1: TComponent\n  object CompoMan1: TCompoManVo\n  end\nend\n"));
    manager->VisibleComponentListPos()->SetText(QStringLiteral("Grid1=0\nPanel2=1"));
    const QString text = ComponentToString(&form);
    EXPECT_EQ(text, QStringLiteral("object Form1: TComponent\n"
                                   "  object CompoMan1: TCompoManVo\n"
                                   "    VisibleComponentListPos = (\n"
                                   "      'Grid1=0'\n"
                                   "      'Panel2=1')\n"
                                   "  end\n"
                                   "end\n"));
    // The copy starts with no name and no children, so the manager found in it can only have come
    // from the text. The cast also shows that its class was restored, not just its name.
    TComponent copy;
    StringToComponent(text, &copy);
    auto* read = qobject_cast<TCompoManVo*>(copy.FindComponent(QStringLiteral("CompoMan1")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->VisibleComponentListPos()->ToStringList(), QStringList({"Grid1=0", "Panel2=1"}));
}

TEST(CompoMansVoTest, WrongValueKindIsRefusedAndKeepsTheList)
{
    TCompoManVo manager;
    manager.SetName(QStringLiteral("M"));
    manager.VisibleComponentListPos()->Add(QStringLiteral("kept"));
    // The value is a list whose first item, 'a', is a valid string and whose second is a number,
    // so reading fails partway. The check below shows that 'a' did not replace or join the line
    // already there.
    EXPECT_THROW(StringToComponent(QStringLiteral("object M: TCompoManVo\n  VisibleComponentListPos = ('a' 1)\nend\n"),
                                   &manager),
                 Exception);
    EXPECT_EQ(manager.VisibleComponentListPos()->ToStringList(), QStringList({"kept"}));
}

TEST(CompoMansVoTest, DestroyingRemovesItFromItsOwner)
{
    TComponent form;
    auto* manager = new TCompoManVo(&form);
    auto* other = new TComponent(&form);
    EXPECT_EQ(form.ComponentCount(), 2);
    // The manager is deleted directly while its owner lives on. The owner has to drop the entry
    // itself, after which the sibling created second is found at index 0.
    delete manager;
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.Components(0), other);
}

} // namespace
