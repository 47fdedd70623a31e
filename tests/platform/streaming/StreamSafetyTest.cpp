// The reader's safety rules: truncated, corrupt and over-deep streams are refused without a
// crash and without leaving a half-read tree behind.
#include <gtest/gtest.h>

#include "StreamTestClasses.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "support/TestSupport.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Each test starts with Binary, a valid stream of a root widget that owns one child. The source
// widgets are destroyed when SetUp returns, so a test works on bytes alone and on targets it
// builds itself.
class StreamSafetyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first so that the classes can be found by the names a stream carries. SetUp runs
        // before each test, so this relies on registration being idempotent.
        RegisterStreamTestClasses();
        TTestWidget source;
        source.SetName(QStringLiteral("Root"));
        source.SetCount(12);
        source.SetCaption(QStringLiteral("caption \u00e9"));
        source.SetBlob(QByteArray(40, 'z'));
        source.SetStyles({stItalicT});
        source.SetRatio(3.25);
        // TTestItems declares no typed Add of its own, so Caption is set through its property
        // name.
        source.Items()->Add()->setProperty("Caption", QStringLiteral("i"));
        source.Lines()->Add(QStringLiteral("line"));
        source.Numbers = {1, 2};
        auto* child = new TTestWidget(&source);
        child->SetName(QStringLiteral("Child"));
        // Points from the child back to its owner, so the stream holds a reference between
        // components as well as a nested object.
        child->SetBuddy(&source);
        Binary = ComponentToBytes(&source);
    }

    // A target with state of its own, to see that a refused read leaves it alone.
    static std::unique_ptr<TTestWidget> MakeTarget()
    {
        // Count 5 against 12, one number against two and no child components: each differs from
        // the source, so a read that applied only some of the stream would show in the comparison.
        auto t = std::make_unique<TTestWidget>();
        t->SetName(QStringLiteral("Target"));
        t->SetCount(5);
        t->Items()->Add();
        t->Numbers = {7};
        return t;
    }

    QByteArray Binary;
};

TEST_F(StreamSafetyTest, EveryTruncationIsRefusedAndLeavesTheTarget)
{
    auto target = MakeTarget();
    const QString before = ComponentToString(target.get());
    // Runs from the empty stream up to one byte short of the whole, which is valid and would not
    // throw. The same target serves every cut, so the ASSERTs stop at the first cut that changes
    // it.
    for (qsizetype n = 0; n < Binary.size(); ++n) {
        EXPECT_THROW(BytesToComponent(Binary.left(n), target.get()), Exception) << n;
        ASSERT_EQ(ComponentToString(target.get()), before) << n;
        ASSERT_EQ(target->ComponentCount(), 0) << n;
    }
}

TEST_F(StreamSafetyTest, CorruptBytesAreReadOrRefusedCleanly)
{
    // Starts at 4 to keep the "TPF0" signature intact, so that the damage lands in the content
    // behind it.
    for (qsizetype i = 4; i < Binary.size(); ++i) {
        // A replacement may equal the byte already there, and some changed bytes still form a
        // valid stream. That is why success is accepted here and only a refusal is checked for
        // side effects.
        for (char value : {char(0x00), char(0xFF), char(Binary.at(i) + 1), char(0x7F)}) {
            QByteArray corrupt = Binary;
            corrupt[i] = value;
            // Made afresh for each change, because a corrupt stream that is still readable may
            // rightly alter its target.
            auto target = MakeTarget();
            const QString before = ComponentToString(target.get());
            try {
                BytesToComponent(corrupt, target.get());
            } catch (const Exception&) {
                ASSERT_EQ(ComponentToString(target.get()), before) << i;
            }
            try { // the converter must hold up as well
                ObjectBinaryToText(corrupt);
            } catch (const Exception&) {
            }
        }
    }
}

TEST_F(StreamSafetyTest, LengthsBeyondTheDataAreRefusedBeforeAllocating)
{
    // A wide string claiming two billion characters, a binary claiming 2 GB, a negative length.
    for (const QByteArray& value : {QByteArray("\x12\xFF\xFF\xFF\x7F", 5), QByteArray("\x0A\x00\x00\x00\x7F", 5),
                                    QByteArray("\x0C\xFF\xFF\xFF\xFF", 5)}) {
        // The literal is split after \x01 and \x07 because the letters A and C that follow are hex
        // digits and would join the escape. The length 26 is 4 signature bytes, 1+11 for the class
        // name, 1+1 for the object name and 1+7 for the property name; it must follow any change
        // of these names.
        const QByteArray stream = QByteArray("TPF0\x0BTTestWidget\x01"
                                             "A\x07"
                                             "Caption",
                                             26)
                                  + value + QByteArray("\x00\x00", 2);
        // Catching EReadError by type and checking its message tells a refused length from a
        // failed allocation, which would escape this handler and fail the test.
        try {
            BytesToComponent(stream, nullptr);
            ADD_FAILURE();
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Stream read error"));
        }
    }
}

TEST_F(StreamSafetyTest, NestingDepthIsCapped)
{
    QByteArray text = "object A: TTestWidget\n  Value = ";
    // The brackets balance, so depth is the only reason to refuse the text.
    text += QByteArray(MaxStreamNesting + 5, '(') + "1" + QByteArray(MaxStreamNesting + 5, ')') + "\nend\n";
    EXPECT_THROW(ObjectTextToBinary(text), EParserError);

    QByteArray binary("TPF0\x0BTTestWidget\x01"
                      "A\x05"
                      "Value",
                      24);
    // The text converter refuses this depth, so the nested lists are put together by hand: one
    // opening byte per level, as many closing bytes, then the two zeros that end the property list
    // and the object.
    binary += QByteArray(MaxStreamNesting + 5, '\x01') + QByteArray(MaxStreamNesting + 5, '\x00')
              + QByteArray("\x00\x00", 2);
    EXPECT_THROW(BytesToComponent(binary, nullptr), EReadError);
    EXPECT_THROW(ObjectBinaryToText(binary), EReadError);

    QByteArray objects;
    // Child objects nest too: every object is opened before the first "end", so the last one lies
    // MaxStreamNesting + 5 deep.
    for (int i = 0; i < MaxStreamNesting + 5; ++i)
        objects += "object A" + QByteArray::number(i) + ": TTestWidget\n";
    for (int i = 0; i < MaxStreamNesting + 5; ++i)
        objects += "end\n";
    EXPECT_THROW(ObjectTextToBinary(objects), EParserError);
}

TEST_F(StreamSafetyTest, ClassNamesStayBelowTheFlagsByte)
{
    // An object opens with its flags byte (0xF0 and up) or its class name's length: a class
    // name of 240 characters or more would read back as flags, so the text is refused.
    const auto text = [](qsizetype length) { return "object " + QByteArray(length, 'T') + "\nend\n"; };
    // 239 is 0xEF, the last length below the flags range, and must survive the round trip
    // unchanged.
    const QByteArray longest = text(239);
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(longest)), longest);
    // 240 is 0xF0, the first length that collides with flags; 255 is the largest that one byte
    // holds, and 256 no longer fits.
    for (qsizetype length : {240, 255, 256}) {
        try {
            ObjectTextToBinary(text(length));
            ADD_FAILURE() << length;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Identifier expected on line 2")) << length;
        }
    }
}

TEST_F(StreamSafetyTest, FormatDetection)
{
    // Leading white space and letter case do not matter, but the keyword must be a whole word
    // ("objects" is unknown) and the signature complete ("TPF" is unknown).
    const struct
    {
        QByteArray Bytes;
        TStreamOriginalFormat Format;
    } cases[] = {
        {"TPF0\x0B", sofBinary},
        {"object A: T", sofText},
        {"  \r\n\tInherited A: T", sofText},
        {"inline A: T", sofText},
        {"\xEF\xBB\xBF"
         "object A: T",
         sofUTF8Text},
        {"objects", sofUnknown},
        {"TPF", sofUnknown},
        {"", sofUnknown},
        {"<xml/>", sofUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestStreamFormat(c.Bytes), c.Format) << c.Bytes.toStdString();
    TBytesStream stream(QByteArray("xxobject A: T"));
    // Detection looks from the current position, past the "xx", and must put the position back so
    // that the caller can go on to read the same bytes.
    stream.SetPosition(2);
    EXPECT_EQ(TestStreamFormat(&stream), sofText);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_THROW(BytesToComponent("garbage", nullptr), EReadError);
}

} // namespace
