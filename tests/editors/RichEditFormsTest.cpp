/*
 * The rich-text editor window: RTF in and out keeping its formatting, an untouched document
 * returned as it came, text that is not well-formed RTF kept read-only, the tool bar's
 * formatting commands, read-only commands, the ruler's indents, files, and the field routine
 * (RTF into blobs, plain text elsewhere).
 */
#include "EditorsTestSupport.h"

#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "editors/RichEditFormsVo.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// A fixed area keeps the placement of the window independent of the screen the tests run on.
const QRect WorkArea(0, 0, 1024, 768);

// Returns a cursor that selects the first match. A miss is recorded as a failure but does not stop
// the test, so the caller goes on with a null cursor.
QTextCursor Find(const QTextDocument& Doc, const QString& Word)
{
    QTextCursor C = Doc.find(Word);
    EXPECT_FALSE(C.isNull()) << Word.toStdString();
    return C;
}

//! The format inside Word (the cursor after its first character).
QTextCharFormat FormatOf(const QTextDocument& Doc, const QString& Word)
{
    QTextCursor C = Find(Doc, Word);
    // charFormat() describes the character before the cursor, so at the start of the word it would
    // report the preceding character's format.
    C.setPosition(C.selectionStart() + 1);
    return C.charFormat();
}

//! A document with one of each format the window must keep, as RTF.
QString SampleRtf()
{
    QTextDocument Doc;
    QTextCursor C(&Doc);
    auto Run = [&](const QString& Text, auto Apply) {
        QTextCharFormat F;
        Apply(F);
        C.insertText(Text, F);
        // The unformatted space ends each run, so a format that leaks past its own word can be
        // noticed.
        C.insertText(QStringLiteral(" "), QTextCharFormat());
    };
    Run("bold", [](QTextCharFormat& F) { F.setFontWeight(QFont::Bold); });
    Run("italic", [](QTextCharFormat& F) { F.setFontItalic(true); });
    Run("under", [](QTextCharFormat& F) { F.setFontUnderline(true); });
    Run("big", [](QTextCharFormat& F) { F.setFontPointSize(16); });
    QTextBlockFormat Centred;
    Centred.setAlignment(Qt::AlignHCenter);
    C.insertBlock(Centred);
    C.insertText(QStringLiteral("centred"));
    QTextBlockFormat Indented;
    Indented.setLeftMargin(48);
    C.insertBlock(Indented);
    C.insertText(QStringLiteral("indented"));
    // Starts a new paragraph without the 48 margin. createList turns the current paragraph into a
    // list item, so without this step "indented" itself would become the bullet.
    C.insertBlock(QTextBlockFormat());
    QTextListFormat Bullets;
    Bullets.setStyle(QTextListFormat::ListDisc);
    C.createList(Bullets);
    C.insertText(QStringLiteral("item"));
    return WriteRtfTextVo(Doc);
}

//! Every format of SampleRtf is in Doc.
void ExpectSampleFormats(const QTextDocument& Doc)
{
    EXPECT_EQ(FormatOf(Doc, "bold").fontWeight(), QFont::Bold);
    // Bold was set one word earlier, so this checks that it ended with its own run.
    EXPECT_FALSE(FormatOf(Doc, "italic").fontWeight() == QFont::Bold);
    EXPECT_TRUE(FormatOf(Doc, "italic").fontItalic());
    EXPECT_TRUE(FormatOf(Doc, "under").fontUnderline());
    EXPECT_EQ(FormatOf(Doc, "big").fontPointSize(), 16);
    // A mask rather than equality, because the alignment value can carry other flags as well.
    EXPECT_TRUE(Find(Doc, "centred").block().blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_EQ(Find(Doc, "indented").block().blockFormat().leftMargin(), 48);
    EXPECT_NE(Find(Doc, "item").block().textList(), nullptr);
}

// Opens the window on a single variable, "Notes", and records how it was closed. Opening does not
// block, so a test drives the window directly and reads the result from Vars afterwards.
struct RichFixture : ::testing::Test
{
    TRichEditWinVo Win;
    TDynVarsVo Vars;
    TDropDownFormSysParamsVo Sys;
    // One entry for each time the window reports closing: true for OK, false for Cancel.
    QList<bool> Calls;

    void SetUp() override { Win.SetWorkArea(WorkArea); }
    void TearDown() override { Win.Close(); }

    void Open(const QString& Text)
    {
        // Tests open the window repeatedly; clearing first keeps the text at index 0, where they
        // read it back.
        Vars.Clear();
        Vars.CreateDynVar(QStringLiteral("Notes"), Variant(Text));
        // Returns while the window is still open, so the outcome arrives through the callback and
        // not as a return value.
        Win.ExecuteNomodal(
            QRect(10, 10, 100, 20), nullptr, [this](IDropDownFormVo*, bool Accept, auto*, auto*) { Calls << Accept; },
            &Sys, &Vars, daLeft);
    }
    void TypeAtEnd(const QString& Keys)
    {
        // Opening or selecting may leave the cursor elsewhere, and the keys go in at the cursor.
        Win.RichEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Win.RichEdit(), Keys);
    }
    void Select(const QString& Word) { Win.RichEdit()->setTextCursor(Find(*Win.RichEdit()->document(), Word)); }
};

TEST_F(RichFixture, RtfLoadedAndSavedAgainKeepsItsFormatting)
{
    Open(SampleRtf());
    ExpectSampleFormats(*Win.RichEdit()->document());
    // The edit matters: an untouched document is handed back as the original string, and the RTF
    // writer would not be tested.
    TypeAtEnd(QStringLiteral(" more"));
    QTest::mouseClick(Win.OKButton(), Qt::LeftButton);
    // Stops here if OK did not close the window exactly once, since the variable would then not
    // hold the result.
    ASSERT_EQ(Calls, QList<bool>({true}));
    const QString Result = Vars.Items(0)->AsString();
    ASSERT_TRUE(IsRtfTextVo(QStringView(Result)));
    QTextDocument Back;
    ReadRtfVo(Back, Result);
    ExpectSampleFormats(Back);
    EXPECT_TRUE(Back.toPlainText().endsWith("item more"));
}

TEST_F(RichFixture, UntouchedDocumentGoesBackAsItCameAndCancelReturnsNothing)
{
    // Short hand-written RTF that a writer would hardly reproduce character for character, so
    // equality shows that the source string itself came back.
    const QString Original = QStringLiteral("{\\rtf1 {\\b kept}\\par}");
    for (const bool Ok : {true, false}) {
        Open(Original);
        // Only the Cancel pass types something, so it shows a real change being dropped, while the
        // OK pass shows that no change means no rewriting.
        if (!Ok)
            TypeAtEnd(QStringLiteral("x"));
        QTest::mouseClick(Ok ? Win.OKButton() : Win.CancelButton(), Qt::LeftButton);
        EXPECT_EQ(Vars.Items(0)->AsString(), Original);
    }
    EXPECT_EQ(Calls, QList<bool>({true, false}));
}

TEST_F(RichFixture, TextThatIsNotWellFormedRtfIsReportedAndKeptReadOnly)
{
    // Collects the errors reported while it exists, so the failure in Open can be counted.
    TReportedErrorsVo Errors;
    // Two groups are opened and neither is closed.
    const QString Broken = QStringLiteral("{\\rtf1 {\\b never closed");
    Open(Broken);
    EXPECT_EQ(Errors.Messages.size(), 1);
    EXPECT_EQ(Win.RichEdit()->toPlainText(), Broken);
    EXPECT_TRUE(Win.RichEdit()->isReadOnly());
    EXPECT_FALSE(Win.OKButton()->isEnabled());
    // OK is disabled, so the accepting close is called directly; even then the broken text must
    // reach the variable unchanged.
    Win.CloseUp(true);
    EXPECT_EQ(Vars.Items(0)->AsString(), Broken);
    Open(QStringLiteral("plain words"));
    EXPECT_EQ(Win.RichEdit()->toPlainText(), "plain words");
    EXPECT_FALSE(Win.RichEdit()->isReadOnly()) << "the next document is editable again";
}

TEST_F(RichFixture, ToolBarCommandsFormatTheSelection)
{
    struct Case
    {
        TRichEditActionVo Action;
        // Takes a cursor rather than a character format, because alignment and lists belong to the
        // paragraph.
        std::function<bool(const QTextCursor&)> Applied;
    };
    const Case Cases[] = {
        {reaBoldVo, [](const QTextCursor& C) { return C.charFormat().fontWeight() == QFont::Bold; }},
        {reaItalicVo, [](const QTextCursor& C) { return C.charFormat().fontItalic(); }},
        {reaUnderlineVo, [](const QTextCursor& C) { return C.charFormat().fontUnderline(); }},
        {reaAlignCenterVo, [](const QTextCursor& C) { return bool(C.blockFormat().alignment() & Qt::AlignHCenter); }},
        {reaAlignRightVo, [](const QTextCursor& C) { return bool(C.blockFormat().alignment() & Qt::AlignRight); }},
        {reaBulletsVo, [](const QTextCursor& C) { return C.currentList() != nullptr; }},
    };
    for (const Case& C : Cases) {
        Open(QStringLiteral("alpha beta"));
        Select(QStringLiteral("beta"));
        Win.Action(C.Action)->trigger();
        QTextCursor Beta = Find(*Win.RichEdit()->document(), "beta");
        // Moves inside the word for the same reason as in FormatOf, and drops the selection.
        Beta.setPosition(Beta.selectionStart() + 1);
        EXPECT_TRUE(C.Applied(Beta)) << Win.Action(C.Action)->text().toStdString();
        // The button must also show the state at the cursor, not only apply the format.
        EXPECT_TRUE(Win.Action(C.Action)->isChecked());
        Win.Close();
    }
    Open(QStringLiteral("alpha beta"));
    Select(QStringLiteral("beta"));
    Win.Action(reaBulletsVo)->trigger();
    // The second trigger has to take the paragraph out of the list again; the selection is still
    // "beta".
    Win.Action(reaBulletsVo)->trigger();
    EXPECT_EQ(Win.RichEdit()->textCursor().currentList(), nullptr) << "bullets toggle off again";
    Win.FontSizeBox()->setEditText(QStringLiteral("20"));
    // setEditText only changes the shown text. textActivated stands for the user's choice and has
    // to be emitted by hand for the size to be applied.
    emit Win.FontSizeBox()->textActivated(QStringLiteral("20"));
    EXPECT_EQ(FormatOf(*Win.RichEdit()->document(), "beta").fontPointSize(), 20);
}

TEST_F(RichFixture, ReadOnlyLeavesOnlyCommandsThatChangeNothing)
{
    Win.SetReadOnly(true);
    Open(QStringLiteral("alpha beta"));
    Select(QStringLiteral("beta"));
    for (int Id = 0; Id < reaCountVo; ++Id) {
        // Copying, saving and printing leave the document as it is; every other command must be
        // disabled. The loop runs over all ids, so a newly added command is expected to be
        // disabled until it is listed here.
        const bool Harmless = Id == reaCopyVo || Id == reaSaveVo || Id == reaSaveAsVo || Id == reaPrintVo;
        EXPECT_EQ(Win.Action(TRichEditActionVo(Id))->isEnabled(), Harmless)
            << Win.Action(TRichEditActionVo(Id))->text().toStdString();
    }
    EXPECT_FALSE(Win.OKButton()->isEnabled());
    EXPECT_TRUE(Win.RichEdit()->isReadOnly());
    Win.SetReadOnly(false);
}

TEST(RichEditRuler, MarkersMoveWithinTheText)
{
    // The values are the first line's indent, the left indent and the right indent, the last one
    // measured from the right edge.
    const TParagraphIndentsVo Start{20, 10, 5};
    struct Case
    {
        TRulerMarkerVo Marker;
        qreal X;
        TParagraphIndentsVo Expected;
    };
    // The text is 200 wide. Dragging the left marker to 500 stops at 200 - 5 - 20 = 175. The right
    // marker at 150 gives 200 - 150 = 50, and past the edge it gives 0. At 0 it stops 20 beyond
    // the larger of the other two indents: 200 - (20 + 20) = 160.
    const Case Cases[] = {
        {rmLeftIndentVo, 40, {20, 40, 5}}, // the first line stays
        {rmFirstIndentVo, 0, {0, 10, 5}},     {rmFirstIndentVo, -30, {0, 10, 5}},
        {rmLeftIndentVo, 500, {20, 175, 5}}, // keeps 20 px of line before the right indent
        {rmRightIndentVo, 150, {20, 10, 50}}, {rmRightIndentVo, 250, {20, 10, 0}},
        {rmRightIndentVo, 0, {20, 10, 160}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MoveRulerMarkerVo(Start, C.Marker, C.X, 200), C.Expected) << C.Marker << " to " << C.X;
}

TEST_F(RichFixture, DraggingTheLeftMarkerIndentsTheParagraph)
{
    Open(QStringLiteral("a paragraph"));
    TRichEditRulerVo* Ruler = Win.Ruler();
    const QPoint From = Ruler->MarkerRect(rmLeftIndentVo).center();
    // ToRuler turns a position in the text into a ruler coordinate, so the target is an indent of
    // 38 wherever the ruler's text area begins.
    const QPoint To(Ruler->ToRuler(38), From.y());
    PressAt(Ruler, From);
    SendMouseTo(Ruler, QEvent::MouseMove, To, Qt::LeftButton);
    ReleaseAt(Ruler, To);
    const QTextBlockFormat F = Win.RichEdit()->document()->firstBlock().blockFormat();
    // One pixel of tolerance, as the mouse works in whole pixels.
    EXPECT_NEAR(F.leftMargin(), 38, 1);
    // textIndent is relative to the left margin, so the first line starts at their sum: a margin
    // of about 38 needs an indent of about -38.
    EXPECT_NEAR(F.leftMargin() + F.textIndent(), 0, 1) << "the first line stays where it was";
}

TEST_F(RichFixture, FilesRoundTripAndBadFilesChangeNothing)
{
    QTemporaryDir Dir;
    const QString Rtf = Dir.filePath("doc.rtf"), Txt = Dir.filePath("doc.txt"), Bad = Dir.filePath("bad.rtf");
    Open(SampleRtf());
    Win.SaveToFile(Rtf);
    // The same document under another extension: .txt gets plain UTF-8 text, .rtf keeps the
    // formatting.
    Win.SaveToFile(Txt);
    Win.Close();

    // A second window, so what it shows can only have come from the file.
    TRichEditWinVo Other;
    Other.LoadFromFile(Rtf);
    ExpectSampleFormats(*Other.RichEdit()->document());
    QFile Plain(Txt);
    ASSERT_TRUE(Plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(Plain.readAll()), Other.RichEdit()->toPlainText());

    QFile Broken(Bad);
    ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
    Broken.write("{\\rtf1 {\\b open");
    // Closing flushes the bytes, so the load below meets the broken RTF and not an empty file.
    Broken.close();
    const QString Before = Other.RichEdit()->toPlainText();
    EXPECT_THROW(Other.LoadFromFile(Bad), ERtfErrorVo);
    EXPECT_NE(
        ErrorMessageOf<Exception>([&] { Other.LoadFromFile(Dir.filePath("missing.rtf")); }).indexOf("Cannot open file"),
        -1);
    EXPECT_NE(ErrorMessageOf<Exception>([&] {
                  Other.SaveToFile(Dir.filePath("no/such/dir/x.rtf"));
              }).indexOf("Cannot create file"),
              -1);
    // Neither the failed loads nor the failed save may touch the text or the file name, so a later
    // save still goes to the last good file.
    EXPECT_EQ(Other.RichEdit()->toPlainText(), Before);
    EXPECT_EQ(Other.FileName(), Rtf);
}

TEST(RichEditField, BlobFieldsGetRtfOtherFieldsPlainText)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 40);
    Table->FieldDefs()->Add(QStringLiteral("Notes"), ftWideMemo);
    Table->CreateDataSet();
    Table->AppendRecord({Variant(QStringLiteral("n")), Variant(QStringLiteral("{\\rtf1 {\\b b}\\par}"))});
    TRichEditWinVo* Win = TRichEditWinVo::GetGlobalRef();
    Win->SetWorkArea(WorkArea);
    for (const QString& Name : {QStringLiteral("Name"), QStringLiteral("Notes")}) {
        TField* Field = Table->FieldByName(Name);
        // Queued before the blocking call below, which returns only after CloseUp. It works on the
        // shared window, the one the field routine uses.
        QTimer::singleShot(0, Win, [Win] {
            Win->RichEdit()->moveCursor(QTextCursor::End);
            QTest::keyClicks(Win->RichEdit(), QStringLiteral("x"));
            Win->CloseUp(true);
        });
        EXPECT_TRUE(ShowRichEditorForFieldVo(Field, nullptr, QRect(10, 10, 100, 20)));
        // Name is no blob and must hold plain text, Notes is one and must hold RTF, so the two
        // sides agree for both fields.
        EXPECT_EQ(IsRtfTextVo(QStringView(Field->AsString())), Field->IsBlob()) << Name.toStdString();
    }
    QTextDocument Notes;
    ReadRtfVo(Notes, Table->FieldByName(QStringLiteral("Notes"))->AsString());
    // The typed "x" joins the bold "b" in the same paragraph, and the closing \par adds no empty
    // line.
    EXPECT_EQ(Notes.toPlainText(), "bx");
    EXPECT_EQ(FormatOf(Notes, "b").fontWeight(), QFont::Bold);
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Name"))->AsString(), "nx");
    // The window is shared, so plain-text mode must not remain on for its next user.
    EXPECT_FALSE(Win->ReturnPlainText());
}

} // namespace
