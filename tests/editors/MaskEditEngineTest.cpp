/*
 * The edit-mask engine, as tables: how masks read (places, fields, directives, malformed
 * masks), Text versus EditText both ways, validation, and editing key by key (typing over
 * literals, separators typed ahead, Backspace, Delete, selections, paste).
 */
#include "editors/MaskEditEngineVo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Drives the edit-mask engine through tables of cases. The first tests use TEditMaskVo alone:
// reading a mask, converting between the shown EditText and the Text it stands for, and
// validating. The editing tests put a mask into TMaskEditStateVo, which adds a caret and a
// selection, mostly through the Keys helper that replays a string of keys. Positions count
// characters of EditText, literals included.
const TMaskSeparatorsVo Slash{u'/', u':'};
// Differs from the separators written in the masks, which shows that / and : are replaced by the
// ones given.
const TMaskSeparatorsVo Dots{u'.', u'-'};

TEditMaskVo Mask(const QString& M, TMaskSeparatorsVo S = Slash)
{
    return TEditMaskVo(M, S);
}

TEST(EditMask, ReadsPlacesFieldsAndDirectives)
{
    struct Case
    {
        QString Mask;
        TMaskSeparatorsVo Seps;
        QString Empty;
        bool Save;
        QChar Blank;
    };
    // A mask reads as places;save;blank. A 0 turns saving off, and an empty or absent part falls
    // back to saving and to _. An underscore among the places shows as a space, and the case marks
    // take no place, so >LL<>ll has four.
    const Case Cases[] = {
        {"!99/99/0000;1;_", Slash, "__/__/____", true, u'_'},
        {"99/99/0000;0;_", Dots, "__.__.____", false, u'_'},
        {"00:00", Dots, "__-__", true, u'_'},
        {"(999) 000-0000;1; ", Slash, "(   )    -    ", true, u' '},
        {"000;0;*", Slash, "***", false, u'*'},
        {"000;0", Slash, "___", false, u'_'},
        {"000;;", Slash, "___", true, u'_'},
        {"00_00", Slash, "__ __", true, u'_'},
        {"\\0\\\\0", Slash, "0\\_", true, u'_'}, // escaped '0' and '\'
        {"0\\;0", Slash, "_;_", true, u'_'},     // an escaped ';' is no field separator
        {">LL<>ll", Slash, "____", true, u'_'},
        {"0\\", Slash, "_", true, u'_'},   // a trailing '\' is ignored
        {"xyz", Slash, "xyz", true, u'_'}, // all literal
    };
    for (const Case& C : Cases) {
        const TEditMaskVo M = Mask(C.Mask, C.Seps);
        EXPECT_TRUE(M.IsMasked()) << C.Mask.toStdString();
        EXPECT_EQ(M.EmptyText(), C.Empty) << C.Mask.toStdString();
        EXPECT_EQ(M.SaveLiterals(), C.Save) << C.Mask.toStdString();
        EXPECT_EQ(M.Blank(), C.Blank) << C.Mask.toStdString();
    }
    EXPECT_FALSE(Mask("").IsMasked());
    EXPECT_FALSE(Mask(";1;_").IsMasked());
    EXPECT_TRUE(Mask("!999").ReverseDirection());
    EXPECT_FALSE(Mask("999").ReverseDirection());
}

TEST(EditMask, RequiredAndOptionalPlacesTakeTheirCharacters)
{
    const TEditMaskVo M = Mask("09#LlAaCc");
    struct Case
    {
        int Pos;
        QChar C;
        bool Ok;
    };
    const Case Cases[] = {
        {0, u'5', true}, {0, u'x', false}, {0, u' ', false}, {1, u'7', true},  {1, u'-', false}, {2, u'-', true},
        {2, u'+', true}, {2, u' ', true},  {2, u'a', false}, {3, u'q', true},  {3, u'1', false}, {4, u'Z', true},
        {5, u'1', true}, {5, u'b', true},  {5, u'%', false}, {6, u'%', false}, {7, u'%', true},  {8, u' ', true},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(M.IsCharValid(C.Pos, C.C), C.Ok) << C.Pos << " '" << char(C.C.unicode()) << "'";
    EXPECT_TRUE(M.IsRequired(0));
    EXPECT_FALSE(M.IsRequired(1));
    EXPECT_TRUE(M.IsRequired(7));
}

TEST(EditMask, TextAndEditTextConvertBothWays)
{
    struct Case
    {
        QString Mask;
        QString EditText;
        QString Text;
    };
    // With literals saved, a blank place becomes a space, so 12/__/____ keeps its full length.
    // Without them, trailing blanks are dropped and inner ones become spaces: 1_2 gives 1 2. The !
    // mask fills from the right instead, so 12 lands as _12. Each row must hold in both
    // directions.
    const Case Cases[] = {
        {"!99/99/0000;1;_", "12/03/2024", "12/03/2024"},
        {"!99/99/0000;1;_", "12/__/____", "12/  /    "},
        {"99/99/0000;0;_", "12/03/2024", "12032024"},
        {"99/99/0000;0;_", "12/__/____", "12"},
        {"(999) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567"},
        {"(999) 000-0000;0;_", "(555) 123-4567", "5551234567"},
        {"(999) 000-0000;0;_", "(555) 123-4___", "5551234"},
        {"000;0; ", "1  ", "1"},
        {"000;1;*", "12*", "12 "},
        {"!999;0;_", "_12", "12"},
        {"999;0;_", "1_2", "1 2"},
        {"00_00;1;_", "12 34", "12 34"},
    };
    for (const Case& C : Cases) {
        const TEditMaskVo M = Mask(C.Mask);
        EXPECT_EQ(M.EditTextToText(C.EditText), C.Text) << C.Mask.toStdString() << " " << C.EditText.toStdString();
        EXPECT_EQ(M.TextToEditText(C.Text), C.EditText) << C.Mask.toStdString() << " " << C.Text.toStdString();
    }
}

TEST(EditMask, TextsFromOutsideLineUpWithTheLiterals)
{
    struct Case
    {
        QString Mask;
        QString Text;
        QString EditText;
    };
    // Checked one way only. In 1/3/2024 the 1 fills the first place, the / jumps past the literal
    // and leaves the second place blank, and the 3 does the same in its group. Surplus characters
    // are cut, and without a mask the text passes unchanged.
    const Case Cases[] = {
        {"(999) 000-0000;1;_", "5551234567", "(555) 123-4567"}, // saved mask, text without literals
        {"99/99/0000;1;_", "1/3/2024", "1_/3_/2024"},
        {">LL<ll;0;_", "abCD", "ABcd"},
        {"000;0;_", "12345", "123"},
        {"", "free text", "free text"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Mask(C.Mask).TextToEditText(C.Text), C.EditText)
            << C.Mask.toStdString() << " " << C.Text.toStdString();
}

TEST(EditMask, ValidationNamesTheFirstPlaceThatDoesNotFit)
{
    struct Case
    {
        QString Mask;
        QString EditText;
        int Pos;
    };
    // -1 means the text fits. In 12/03/20__ the year starts at 6, so its first blank is at 8. A
    // blank fails only where the place is required, so 12/__/2024 stops at 3 under 00 but would
    // pass under 99.
    const Case Cases[] = {
        {"99/99/0000", "12/03/2024", -1},
        {"99/99/0000", "__/__/2024", -1}, // optional places may stay blank
        {"99/99/0000", "12/03/20__", 8},
        {"00/00/0000", "12/__/2024", 3},
        {"00/00/0000", "1a/03/2024", 1}, // a character the place does not take
        {"(999) 000-0000", "(   ) 123-4567", -1},
        {"(999) 000-0000", "(555) 1 3-4567", 7},
        {"CC", "a ", -1}, // a space is a character for 'C'
        {"LL", "a ", 1},
        {"", "anything", -1},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Mask(C.Mask).Validate(C.EditText), C.Pos) << C.Mask.toStdString() << " " << C.EditText.toStdString();

    try {
        Mask("00/00/0000").CheckValid("12/__/2024");
        ADD_FAILURE() << "no error";
    } catch (const EDBEditError& E) {
        EXPECT_EQ(E.Position(), 3);
        EXPECT_EQ(E.Message(), QString::fromLatin1(SMaskEditErr));
    }
}

//! Runs keys on a fresh state: digits and letters are typed, '<' is Backspace, '>' Delete,
//! '{' Home, '}' End, '[' Left, ']' Right; '|' ends the keys and the rest is pasted.
struct Typed
{
    QString EditText;
    int Caret;
};
// Paste takes the rest of the string and returns at once, so no key can follow it. The characters
// used as commands can't be typed as text through this helper.
Typed Keys(const QString& M, const QString& Input, const QString& Start = QString())
{
    TMaskEditStateVo S(Mask(M));
    if (!Start.isEmpty())
        S.SetEditText(Start);
    for (int I = 0; I < Input.size(); ++I) {
        switch (Input[I].unicode()) {
        case u'<': S.Backspace(); break;
        case u'>': S.Delete(); break;
        case u'{': S.MoveHome(); break;
        case u'}': S.MoveEnd(); break;
        case u'[': S.MoveLeft(); break;
        case u']': S.MoveRight(); break;
        case u'|': S.Paste(Input.mid(I + 1)); return {S.EditText(), S.SelStart()};
        default: S.TypeChar(Input[I]); break;
        }
    }
    return {S.EditText(), S.SelStart()};
}

TEST(MaskEditing, TypingOverwritesAndSkipsLiterals)
{
    struct Case
    {
        QString Mask;
        QString Keys;
        QString Start;
        QString EditText;
        int Caret;
    };
    // The caret moves over a literal as soon as the place before it is filled, so after 12 it
    // stands at 3. From the end at 5, Backspace steps back and blanks: 4, then 3, then over the
    // literal to 1. Characters are overwritten or blanked where they stand, so later ones don't
    // shift.
    const Case Cases[] = {
        {"99/99/0000", "12032024", "", "12/03/2024", 10},
        {"99/99/0000", "12x", "", "12/__/____", 3},       // a refused key changes nothing
        {"99/99/0000", "1/3/2024", "", "1_/3_/2024", 10}, // the separator jumps ahead
        {"00:00", "1:3", "", "1_:3_", 4},
        {"(999) 000-0000", "5551234567", "", "(555) 123-4567", 14},
        {"(999) 000-0000", "5551234567999", "", "(555) 123-4567", 14}, // nothing beyond the end
        {">LL<ll", "abCD", "", "ABcd", 4},
        {">L<>l", "ab", "", "Ab", 2},
        {"00/00", "{9", "12/34", "92/34", 1}, // overwrite, not insert
        {"00/00", "}<<", "12/34", "12/__", 3},
        {"00/00", "}<<<", "12/34", "1_/__", 1}, // Backspace skips the literal
        {"00/00", "{>", "12/34", "_2/34", 0},   // Delete blanks, caret stays
        {"00/00", "{]]>", "12/34", "12/_4", 3}, // Right skips the literal too
        {"00/00", "}[[", "12/34", "12/34", 3},
        {"xyz", "1", "", "xyz", 3}, // no editable place at all
    };
    for (const Case& C : Cases) {
        const Typed T = Keys(C.Mask, C.Keys, C.Start);
        EXPECT_EQ(T.EditText, C.EditText) << C.Mask.toStdString() << " keys " << C.Keys.toStdString();
        EXPECT_EQ(T.Caret, C.Caret) << C.Mask.toStdString() << " keys " << C.Keys.toStdString();
    }
}

TEST(MaskEditing, PasteFillsPlacesAndDropsWhatDoesNotFit)
{
    struct Case
    {
        QString Mask;
        QString Keys;
        QString EditText;
        int Caret;
    };
    // In 555-1234 the dash jumps to the last group and leaves the middle one blank. In 55|9x9 the
    // caret is at 3: the 9 completes the group, x is dropped without stopping the paste, and the
    // last 9 goes to 6, leaving the caret at 7.
    const Case Cases[] = {
        {"(999) 000-0000", "|(555) 123-4567", "(555) 123-4567", 14},
        {"(999) 000-0000", "|5551234567", "(555) 123-4567", 14},
        {"(999) 000-0000", "|55512345678901234", "(555) 123-4567", 14}, // a longer text is cut
        {"(999) 000-0000", "|555-1234", "(555) ___-1234", 14},
        {"(999) 000-0000", "55|9x9", "(559) 9__-____", 7},
        {"99/99/0000", "|1/3/2024", "1_/3_/2024", 10},
    };
    for (const Case& C : Cases) {
        const Typed T = Keys(C.Mask, C.Keys);
        EXPECT_EQ(T.EditText, C.EditText) << C.Mask.toStdString() << " keys " << C.Keys.toStdString();
        EXPECT_EQ(T.Caret, C.Caret) << C.Mask.toStdString() << " keys " << C.Keys.toStdString();
    }
}

TEST(MaskEditing, SelectionsAreBlankedAsAWholeAndCaretSelectsOneCharacter)
{
    TMaskEditStateVo S(Mask("(999) 000-0000;0;_"));
    // Position 0 is the literal bracket, so the caret starts on 1 with that one character
    // selected.
    EXPECT_EQ(S.SelStart(), 1);
    EXPECT_EQ(S.SelLength(), 1);
    S.SetText("5551234567");
    EXPECT_EQ(S.EditText(), "(555) 123-4567");
    EXPECT_FALSE(S.IsEmpty());
    // Start and length, so characters 3 to 8. The cut text includes the literals, but only the
    // places are blanked, and the caret goes to the start.
    S.SetSel(3, 6); // "5) 123"
    EXPECT_EQ(S.Cut(), "5) 123");
    EXPECT_EQ(S.EditText(), "(55_) ___-4567");
    EXPECT_EQ(S.SelStart(), 3);
    S.SetSel(0, 14);
    // Typing blanks the whole selection first, then lands in the first place after its start, 1
    // rather than 0.
    EXPECT_TRUE(S.TypeChar(u'7'));
    EXPECT_EQ(S.EditText(), "(7__) ___-____");
    EXPECT_EQ(S.Text(), "7");
    S.SelectAll();
    EXPECT_TRUE(S.Delete());
    EXPECT_TRUE(S.IsEmpty());
    S.MoveEnd();
    EXPECT_EQ(S.SelLength(), 0);
    EXPECT_FALSE(S.TypeChar(u'1'));
}

TEST(MaskEditing, ANewMaskKeepsTheText)
{
    TMaskEditStateVo S(Mask("000-000;0;_"));
    S.SetText("123456");
    // The digits are laid out again around the new literal. This mask saves literals, so the dot
    // now shows in Text as well, where the old mask gave 123456.
    S.SetMask(Mask("000.000;1;_"));
    EXPECT_EQ(S.EditText(), "123.456");
    EXPECT_EQ(S.Text(), "123.456");
}

} // namespace
