// Component streaming: round trips through both forms, stored-value rules, references,
// custom properties and reading into existing components.
#include <gtest/gtest.h>

#include "StreamTestClasses.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Streams test components to binary and text, reads them back and compares the results, and feeds
// the reader hand-written text, both valid and faulty. ComponentToBytes and ComponentToString
// write the two forms, and BytesToComponent accepts either. It creates a new root when given null
// and otherwise fills the root it is handed. MakeTree supplies the widest sample for the round
// trips, while the other tests build small components aimed at one rule. The last tests work on
// streams and check where the position stands after each object.
class ComponentStreamTest : public ::testing::Test
{
protected:
    // Reading finds classes by the name in the stream, so they have to be registered first. This
    // runs before each test, so registering again has to be harmless.
    void SetUp() override { RegisterStreamTestClasses(); }

    // A tree with every property kind: nested children, a collection, a set, an enumeration,
    // colours, references (to a sibling and to a grandchild), binary data and custom properties.
    static std::unique_ptr<TTestWidget> MakeTree()
    {
        auto root = std::make_unique<TTestWidget>();
        root->SetName(QStringLiteral("Root"));
        // The three integers differ in width: 300 does not fit a byte, 5000000000 does not fit 32
        // bits, and 70000 in Numbers below does not fit 16.
        root->SetCount(-0 + 300);
        root->SetBig(Q_INT64_C(5000000000));
        root->SetEnabled(false);
        // 0.1 has no exact binary form, so the text has to carry enough digits to give back the
        // identical double.
        root->SetRatio(0.1);
        root->SetScale(2.5f);
        root->SetWhen(45000.25);
        // Raw values count ten-thousandths, so this is 12.3456 and uses all four decimals.
        root->SetPrice(Currency::FromRaw(123456));
        // Mixes both kinds of quote, characters inside and outside Latin-1 and a line break, which
        // the text form cannot all hold as plain quoted text.
        root->SetCaption(QStringLiteral("It's a \"test\" \u00e9\u4e2d\r\nline two"));
        // The length is given because the data starts with a zero byte, which would otherwise end
        // the string at once. Repeated, it makes 80 bytes.
        root->SetBlob(QByteArray("\x00\x01\xFE\xFF", 4).repeated(20));
        root->SetKind(skTriangleT);
        root->SetStyles({stBoldT, stUnderlineT});
        root->SetColor(clRed);
        root->Font()->SetSize(12);
        root->Font()->SetStyle({stItalicT});
        root->Lines()->SetText(QStringLiteral("alpha\nbeta\n"));
        root->SetValue(Variant(42));
        // An empty title that was assigned is not the same as one never set: it has to be stored
        // and come back as assigned.
        root->SetTitle(QString());
        // These two are plain members that go through custom property procedures, not through the
        // declared properties.
        root->Numbers = {1, -2, 70000};
        root->Payload = QByteArray("payload");
        auto* a = static_cast<TTestItem*>(root->Items()->Add());
        a->SetCaption(QStringLiteral("first"));
        a->SetColor(RGBColor(1, 2, 3));
        auto* b = static_cast<TTestItem*>(root->Items()->Add());
        b->SetWidth(10);

        // The parent passed to the constructor owns the new component, so the raw pointers here
        // need no delete.
        auto* child = new TTestPanel(root.get());
        child->SetName(QStringLiteral("Child"));
        child->SetColumns(3);
        // Longer than the 64 characters that fit one quoted piece, so the text form has to split
        // it.
        child->SetCaption(QString(150, QLatin1Char('x')));
        auto* grand = new TTestWidget(child);
        grand->SetName(QStringLiteral("Grand"));
        grand->SetColor(clBtnFace);
        auto* sibling = new TTestWidget(root.get());
        sibling->SetName(QStringLiteral("Sibling"));
        sibling->SetBuddy(grand); // a reference into another branch, read before it exists
        // A component's own properties are stored ahead of its children, so this reference too
        // names something not yet created when it is read.
        root->SetBuddy(sibling);
        return root;
    }
};

TEST_F(ComponentStreamTest, TreeRoundTripsThroughBinaryAndText)
{
    auto root = MakeTree();
    // Serves as the reference for both passes and, as UTF-8, as the input of the second.
    const QString text = ComponentToString(root.get());
    for (const QByteArray& stored : {ComponentToBytes(root.get()), text.toUtf8()}) {
        std::unique_ptr<QObject> copy(BytesToComponent(stored, nullptr));
        auto* w = qobject_cast<TTestWidget*>(copy.get());
        ASSERT_NE(w, nullptr);
        // Writing the copy again also catches differences in properties that have no expectation
        // of their own below.
        EXPECT_EQ(ComponentToString(w), text);
        EXPECT_EQ(w->Name(), QStringLiteral("Root"));
        EXPECT_EQ(w->Big(), Q_INT64_C(5000000000));
        EXPECT_FALSE(w->Enabled());
        EXPECT_EQ(w->Ratio(), 0.1);
        EXPECT_EQ(w->Scale(), 2.5f);
        EXPECT_EQ(w->When(), 45000.25);
        EXPECT_EQ(w->Price().Raw(), 123456);
        EXPECT_EQ(w->Caption(), root->Caption());
        EXPECT_EQ(w->Blob(), root->Blob());
        EXPECT_EQ(w->Kind(), skTriangleT);
        EXPECT_TRUE(w->Styles() == TStylesT({stBoldT, stUnderlineT}));
        EXPECT_EQ(w->Color(), clRed);
        EXPECT_EQ(w->Font()->Size(), 12);
        EXPECT_EQ(w->Lines()->ToStringList(), QStringList({"alpha", "beta"}));
        EXPECT_EQ(w->Value().AsInteger(), 42);
        // Checked apart from the value, since an unset title could not be told from a lost one by
        // its text.
        EXPECT_TRUE(w->IsTitleStored());
        EXPECT_EQ(w->Title(), QString());
        EXPECT_EQ(w->Numbers, QList<int>({1, -2, 70000}));
        EXPECT_EQ(w->Payload, QByteArray("payload"));
        ASSERT_EQ(w->Items()->Count(), 2);
        EXPECT_EQ(w->Items()->ItemsAs<TTestItem>(0)->Color(), RGBColor(1, 2, 3));
        EXPECT_EQ(w->Items()->ItemsAs<TTestItem>(1)->Width(), 10);
        auto* child = qobject_cast<TTestPanel*>(w->FindComponent(QStringLiteral("Child")));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Columns(), 3);
        // Looked up through Child, its owner; Sibling below is looked up through the root.
        auto* grand = qobject_cast<TTestWidget*>(child->FindComponent(QStringLiteral("Grand")));
        ASSERT_NE(grand, nullptr);
        auto* sibling = qobject_cast<TTestWidget*>(w->FindComponent(QStringLiteral("Sibling")));
        ASSERT_NE(sibling, nullptr);
        EXPECT_EQ(w->Buddy(), sibling);
        EXPECT_EQ(sibling->Buddy(), grand);
        // Loaded has to run once per component, nested ones included, and the loading state has to
        // be gone by the time the root is returned.
        EXPECT_EQ(w->LoadedCalls, 1);
        EXPECT_EQ(grand->LoadedCalls, 1);
        EXPECT_FALSE(w->ComponentState().Contains(csLoading));
    }
}

TEST_F(ComponentStreamTest, TextToBinaryToTextIsByteForByte)
{
    auto root = MakeTree();
    // Latin-1 loses nothing here: characters beyond ASCII are written as numbers, so U+4E2D in the
    // caption stands as #20013.
    const QByteArray text = ComponentToString(root.get()).toLatin1();
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
}

TEST_F(ComponentStreamTest, WritesExactlyTheTextForm)
{
    TTestWidget root;
    root.SetName(QStringLiteral("Form1"));
    root.SetCount(7);
    root.SetRatio(1.5);
    root.SetCaption(QStringLiteral("it's"));
    root.SetStyles({stBoldT, stItalicT});
    root.SetColor(clBtnFace);
    root.Font()->SetName(QStringLiteral("Mono"));
    root.Lines()->SetText(QStringLiteral("a\nb"));
    // Add returns the base item type, so the caption is set by property name. The second item
    // keeps its defaults and is written as a bare item and end.
    root.Items()->Add()->setProperty("Caption", QStringLiteral("c1"));
    root.Items()->Add();
    root.SetBlob(QByteArray::fromHex("0A0B"));
    root.Numbers = {5};
    auto* child = new TTestWidget(&root);
    child->SetName(QStringLiteral("Edit1"));
    child->SetBuddy(&root);
    // The order is not that of the calls above: Blob is set after Items yet written before it.
    // Custom properties follow the declared ones and children come last. Quotes inside strings are
    // doubled, and the last element of a list shares its line with the closing bracket.
    const QString expected = QStringLiteral("object Form1: TTestWidget\n"
                                            "  Count = 7\n"
                                            "  Ratio = 1.500000000000000000\n"
                                            "  Caption = 'it''s'\n"
                                            "  Blob = {0A0B}\n"
                                            "  Styles = [stBoldT, stItalicT]\n"
                                            "  Color = clBtnFace\n"
                                            "  Font.Name = 'Mono'\n"
                                            "  Items = <\n"
                                            "    item\n"
                                            "      Caption = 'c1'\n"
                                            "    end\n"
                                            "    item\n"
                                            "    end>\n"
                                            "  Lines.Strings = (\n"
                                            "    'a'\n"
                                            "    'b')\n"
                                            "  Numbers = (\n"
                                            "    5)\n"
                                            "  object Edit1: TTestWidget\n"
                                            "    Buddy = Form1\n"
                                            "  end\n"
                                            "end\n");
    EXPECT_EQ(ComponentToString(&root), expected);
}

TEST_F(ComponentStreamTest, FreshComponentWritesOnlyItsHeader)
{
    TTestWidget w;
    w.SetName(QStringLiteral("W"));
    w.SetCount(0);        // equal to the declared default
    w.SetEnabled(true);   // idem
    w.SetColor(clWindow); // idem, through a colour identifier default
    // Font is written property by property, so a default inside it is left out just like one of
    // the widget itself.
    w.Font()->SetSize(8); // nested default
    EXPECT_EQ(ComponentToString(&w), QStringLiteral("object W: TTestWidget\nend\n"));
    w.SetTitle(QStringLiteral("W")); // an assigned value is written even when it looks the same
    EXPECT_EQ(ComponentToString(&w), QStringLiteral("object W: TTestWidget\n  Title = 'W'\nend\n"));
}

TEST_F(ComponentStreamTest, ReadsHandWrittenText)
{
    // Uses liberties the writer does not take: a byte order mark, indentation before the first
    // object, mixed line ends, hexadecimal numbers, type suffixes, an enumeration name in
    // capitals, and lists and binary data laid out differently.
    const QByteArray text = "\xEF\xBB\xBF  object Main: TTestWidget\r\n"
                            "  Caption = \r\n"
                            "    'abc' +\r\n"
                            "    'def'#13#10'ghi' + #$41\n"
                            "  Count = $10\n"
                            "  Ratio = -2.5E3\n"
                            "  Scale = 0.5s\n"
                            "  Price = 12.34c\n"
                            "  When = 3.5d\n"
                            "  Kind = SKSQUARET\n"
                            "  Styles = []\n"
                            "  Color = $0000FF\n"
                            "  Value = 'v'\n"
                            "  Items = <\n"
                            "    item\n"
                            "      Caption = '\xC3\xA9'\n" // UTF-8 in the file
                            "    end>\n"
                            "  Lines.Strings = ('x' 'y')\n"
                            "  Blob = {\n"
                            "    0001\n"
                            "    02}\n"
                            "end\n";
    std::unique_ptr<QObject> o(BytesToComponent(text, nullptr));
    auto* w = qobject_cast<TTestWidget*>(o.get());
    ASSERT_NE(w, nullptr);
    // A plus sign joins pieces across lines, while codes and quoted text join by standing side by
    // side: #13#10 gives the line break and #$41 the final A.
    EXPECT_EQ(w->Caption(), QStringLiteral("abcdef\r\nghiA"));
    EXPECT_EQ(w->Count(), 16);
    EXPECT_EQ(w->Ratio(), -2500.0);
    EXPECT_EQ(w->Scale(), 0.5f);
    // The suffix c marks a currency: 12.34 times 10000 is 123400. Likewise s marks a single and d
    // a date.
    EXPECT_EQ(w->Price().Raw(), 123400);
    EXPECT_EQ(w->When(), 3.5);
    EXPECT_EQ(w->Kind(), skSquareT);
    // Red sits in the lowest byte of a colour, so $0000FF is red and not blue.
    EXPECT_EQ(w->Color(), clRed);
    EXPECT_EQ(w->Value().AsString(), QStringLiteral("v"));
    EXPECT_EQ(w->Items()->ItemsAs<TTestItem>(0)->Caption(), QStringLiteral("\u00e9"));
    EXPECT_EQ(w->Lines()->ToStringList(), QStringList({"x", "y"}));
    EXPECT_EQ(w->Blob(), QByteArray::fromHex("000102"));
}

TEST_F(ComponentStreamTest, LongStringsSplitAtTheLineLength)
{
    TTestWidget w;
    w.SetName(QStringLiteral("W"));
    // 70 letters, then U+263A, which is 9786 in decimal, then one more letter.
    w.SetCaption(QString(70, QLatin1Char('a')) + QChar(0x263A) + QStringLiteral("b"));
    // A value that needs splitting starts on a line of its own. The first piece takes 64 letters,
    // leaving 70 - 64 = 6 for the second, where the code and the last letter follow without a plus
    // sign.
    EXPECT_EQ(ComponentToString(&w), QStringLiteral("object W: TTestWidget\n  Caption = \n    '")
                                         + QString(64, QLatin1Char('a'))
                                         + QStringLiteral("' +\n    'aaaaaa'#9786'b'\nend\n"));
}

TEST_F(ComponentStreamTest, LoadsIntoExistingRootBindingNamedChildren)
{
    TTestForm source;
    source.SetName(QStringLiteral("Form"));
    source.Header->SetCaption(QStringLiteral("stored"));
    auto* extra = new TTestWidget(&source);
    extra->SetName(QStringLiteral("Extra"));
    extra->SetCount(3);
    const QByteArray stored = ComponentToBytes(&source);

    TTestForm target;
    // Kept to prove later that reading filled the existing child and did not put a new one in its
    // place.
    TTestWidget* header = target.Header;
    // Returns the root it was given, so nothing new is owned here and the result must not be
    // deleted.
    EXPECT_EQ(BytesToComponent(stored, &target), &target);
    EXPECT_EQ(target.Name(), QStringLiteral("Form"));
    EXPECT_EQ(target.Header, header);
    EXPECT_EQ(target.ComponentCount(), 2); // Header bound, Extra created
    EXPECT_EQ(header->Caption(), QStringLiteral("stored"));
    auto* read = qobject_cast<TTestWidget*>(target.FindComponent(QStringLiteral("Extra")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Count(), 3);
    // Setters run while the component is still marked as loading, so they can tell stored values
    // from later assignments.
    EXPECT_TRUE(read->LoadingSeenInSetter);
    EXPECT_EQ(target.LoadedCalls, 1);
    // A child that existed beforehand is told of the end of loading just like one the reader
    // created.
    EXPECT_EQ(header->LoadedCalls, 1);
}

TEST_F(ComponentStreamTest, RefusesUnknownClassesPropertiesAndValues)
{
    struct Case
    {
        const char* Text;
        const char* Message;
    };
    // Errors in a property name its path from the root, with collection items by index, as in
    // A.Items[0].Width. Errors in the syntax give a line instead. An exception from a setter, such
    // as the one for a negative Count, keeps its own message behind the path. 99999999999 is
    // refused because it exceeds the property's integer range, and one unknown name is enough to
    // refuse a whole set.
    const Case cases[] = {
        {"object A: TNoSuchClass\nend\n", "Class TNoSuchClass not found"},
        {"object A: TTestWidget\n  object B: TNoSuchClass\n  end\nend\n", "Class TNoSuchClass not found"},
        {"object A: TTestWidget\n  Nope = 1\nend\n", "Error reading A.Nope: Property Nope does not exist"},
        {"object A: TTestWidget\n  Count = 'x'\nend\n", "Error reading A.Count: Invalid property value"},
        {"object A: TTestWidget\n  Kind = skHexagon\nend\n", "Error reading A.Kind: Invalid property value"},
        {"object A: TTestWidget\n  Styles = [stBoldT, stNone]\nend\n",
         "Error reading A.Styles: Invalid property value"},
        {"object A: TTestWidget\n  Count = 99999999999\nend\n", "Error reading A.Count: Invalid property value"},
        {"object A: TTestWidget\n  Count = -1\nend\n", "Error reading A.Count: Count must not be negative"},
        {"object A: TTestWidget\n  Buddy = Nobody\nend\n", "Error reading A.Buddy: Unresolved reference to Nobody"},
        {"object A: TTestWidget\n  Numbers = 5\nend\n", "Error reading A.Numbers: Invalid property value"},
        {"object A: TTestWidget\n  Items = <\n    item\n      Width = 'w'\n    end>\nend\n",
         "Error reading A.Items[0].Width: Invalid property value"},
        {"object A: TTestWidget\n  Font.Nope = 1\nend\n", "Error reading A.Font.Nope: Property Nope does not exist"},
        {"object A: TTestWidget\n  Buddy.Count = 1\nend\n",
         "Error reading A.Buddy.Count: Property Buddy.Count does not exist"},
        {"object 1A: TTestWidget\nend\n", "Number expected on line 1"},
        {"object A: TTestWidget\n  Count = \n  = 1\nend\n", "Invalid property value on line 3"},
        {"object A: TTestWidget\n  Caption = 'open\nend\n", "Invalid string constant on line 2"},
        {"object A: TTestWidget\n  Blob = {0A0}\nend\n", "Invalid binary value on line 2"},
        {"object A: TTestWidget\n  Count = 1\n", "Identifier expected on line 3"},
    };
    for (const Case& c : cases) {
        try {
            // Owns the result in case a faulty text is accepted, so the failure is reported
            // without a leak and the loop goes on to the next case.
            std::unique_ptr<QObject> o(BytesToComponent(QByteArray(c.Text), nullptr));
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const Exception& e) {
            // The complete message is compared, so a case that fails for a different reason does
            // not pass.
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message)) << c.Text;
        }
    }
}

TEST_F(ComponentStreamTest, FailedReadLeavesTargetAsItWas)
{
    TTestForm target;
    target.SetName(QStringLiteral("Form"));
    target.SetCaption(QStringLiteral("before"));
    target.Items()->Add()->setProperty("Caption", QStringLiteral("kept"));
    target.Numbers = {9};
    target.Header->SetCount(4);
    // The state to return to, covering the name, the caption, the items, the custom numbers and
    // the child's count, each of which the text below changes.
    const QString before = ComponentToString(&target);
    // Everything is read into place until the last property of the last child fails.
    const QByteArray text = "object Renamed: TTestForm\n"
                            "  Caption = 'after'\n"
                            "  Items = <\n    item\n      Caption = 'new'\n    end\n    item\n    end>\n"
                            "  Numbers = (1 2 3)\n"
                            "  object Header: TTestWidget\n    Count = 8\n  end\n"
                            "  object Added: TTestWidget\n    Count = -5\n  end\n"
                            "end\n";
    // The setter refuses -5 for Added after Header already holds 8 and the root has its new name,
    // so undoing has to reach back through the whole tree.
    EXPECT_THROW(BytesToComponent(text, &target), EReadError);
    EXPECT_EQ(ComponentToString(&target), before);
    // Header alone is left: the half-read Added has been removed again.
    EXPECT_EQ(target.ComponentCount(), 1);
    EXPECT_FALSE(target.ComponentState().Contains(csLoading));
    // Loaded reports a completed read, so a failed one must not call it.
    EXPECT_EQ(target.LoadedCalls, 0);
}

TEST_F(ComponentStreamTest, CustomPropertyMustReadExactlyItsValue)
{
    // "Numbers" holds a string list here: the reader procedure fails on the first string.
    const QByteArray text = "object A: TTestWidget\n  Numbers = (1 'x')\nend\n";
    // The 1 is a valid number and is read first; the error comes from the second element, and no
    // component is returned.
    EXPECT_THROW(BytesToComponent(text, nullptr), EReadError);
}

TEST_F(ComponentStreamTest, ReferencesOutsideTheRootUseTheGlobalLookup)
{
    TTestWidget other;
    other.SetName(QStringLiteral("Other"));
    // Owned by Other and not by W, so a bare name would not find it when W is read.
    auto* target = new TTestWidget(&other);
    target->SetName(QStringLiteral("Target"));
    TTestWidget w;
    w.SetName(QStringLiteral("W"));
    w.SetBuddy(target);
    const QString text = ComponentToString(&w);
    // The name of the outer root goes in front, which tells the reader to look beyond the tree
    // being read.
    EXPECT_TRUE(text.contains(QStringLiteral("Buddy = Other.Target"))) << text.toStdString();
    // Asked for the first part of the path; Target is then found among the components of the
    // object returned.
    SetFindGlobalComponent(
        [&](const QString& name) -> QObject* { return name == QLatin1String("Other") ? &other : nullptr; });
    std::unique_ptr<QObject> copy(StringToComponent(text, nullptr));
    // The lookup is global and the lambda refers to a local of this test, so it has to be removed
    // before the test ends.
    SetFindGlobalComponent(nullptr);
    // The copy points to the very same object; what a reference names is not copied.
    EXPECT_EQ(qobject_cast<TTestWidget*>(copy.get())->Buddy(), target);
}

TEST_F(ComponentStreamTest, StreamPositionFollowsTheObject)
{
    TTestWidget a;
    a.SetName(QStringLiteral("A"));
    TTestWidget b;
    b.SetName(QStringLiteral("B"));
    TMemoryStream stream;
    WriteComponent(&stream, &a);
    // The end of A and the start of B, with nothing in between.
    const qint64 first = stream.Position();
    WriteComponent(&stream, &b);
    stream.SetPosition(0);
    std::unique_ptr<QObject> ra(ReadComponent(&stream, nullptr));
    // The reader must not take bytes beyond its object, or the next read would start in the middle
    // of B.
    EXPECT_EQ(stream.Position(), first);
    std::unique_ptr<QObject> rb(ReadComponent(&stream, nullptr));
    EXPECT_EQ(rb->objectName(), QStringLiteral("B"));
    EXPECT_EQ(stream.Position(), stream.Size());
}

// Objects in text form one after another convert in turn; the input stops after each object's
// last line, whatever the line ends and the characters in it.
TEST_F(ComponentStreamTest, TextObjectsOneAfterAnotherConvertInTurn)
{
    // The three differ in their ends: a line feed, then spaces with a carriage return and line
    // feed, then no line end at all. The second also holds a character of two bytes, where
    // counting characters would go wrong.
    const QByteArray Texts[] = {"object A: TTestWidget\n  Caption = 'a'\nend\n",
                                "object B: TTestWidget\r\n  Caption = 'Zo\xc3\xab'\r\nend  \r\n",
                                "object C: TTestWidget\nend"};
    TBytesStream Input(Texts[0] + Texts[1] + Texts[2]);
    qint64 Expected = 0;
    for (const QByteArray& Text : Texts) {
        TBytesStream Binary;
        ObjectTextToBinary(&Input, &Binary);
        // Sizes are in bytes: the texts take 42, 50 and 25, so the input has to stand at 42, 92
        // and 117. Stopping right after the word end would leave the second at 88.
        Expected += Text.size();
        EXPECT_EQ(Input.Position(), Expected) << Text.constData();
        // What follows in the input must not affect the result, so it has to equal the conversion
        // of the same text alone.
        EXPECT_EQ(Binary.Bytes(), ObjectTextToBinary(Text)) << Text.constData();
    }
}

} // namespace
