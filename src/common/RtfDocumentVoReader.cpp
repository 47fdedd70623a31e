/*
 * The RTF reader: a tokenizer over the text, a check pass that finds every structural fault
 * before the document is touched, and a builder that keeps the RTF group state (character,
 * paragraph and destination properties, saved and restored with each group) and writes runs,
 * paragraphs, lists, tables and pictures through a QTextCursor.
 * Text is gathered into runs of equal character properties and inserted once per run; "\'hh"
 * bytes are gathered until the next token and decoded together, so double-byte code pages
 * decode their pairs.
 */
#include "common/RtfDocumentVo.h"
#include "common/RtfDocumentVo_p.h"

#include <QAbstractTextDocumentLayout>
#include <QAtomicInt>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <map>
#include <vector>

namespace vorlane {
namespace {

// Each open group holds a full copy of the character and paragraph state, so this limit also
// bounds the memory that nesting can take.
constexpr int MaxGroupDepth = 1000;
// Bounds the columns that "\cellx" and surplus "\cell" words can make; cells past it continue
// inside the last column.
constexpr int MaxTableColumns = 64;
// Small enough that a parameter and its negative both fit an int, whatever number of digits the
// text has.
constexpr int MaxParam = 1'000'000'000;

// ---- Tokens ---------------------------------------------------------------------------------

enum TRtfTokenKind { rtkGroupStart, rtkGroupEnd, rtkWord, rtkSymbol, rtkText, rtkByte, rtkBinary };

// One token object is reused for a whole pass. The tokenizer fills just the fields that belong to
// Kind, so the others may still hold values of an earlier token. Word is a view into the input,
// which must outlive the token.
struct TRtfToken
{
    TRtfTokenKind Kind = rtkText;
    QStringView Word; // control word, or the text of a text token
    bool HasParam = false;
    int Param = 0;
    char16_t Symbol = 0; // control symbol
    QByteArray Bytes;    // byte token (one byte) or binary data
};

//! Splits RTF text into tokens. Units above 0x7F are bytes of the code page when the text came
//! as bytes, characters otherwise.
class TRtfTokenizer
{
public:
    TRtfTokenizer(QStringView Input, bool FromBytes) : FIn(Input), FFromBytes(FromBytes) { }

    // Fills T with the next token and returns false at the end of the input. Every path that
    // returns true has moved FPos forward, so a loop over Next ends.
    bool Next(TRtfToken& T)
    {
        while (FPos < FIn.size()) {
            const char16_t c = FIn[FPos].unicode();
            // Line breaks in the RTF source are layout of the file and not text; a break in the
            // document comes as a control word or as an escaped line break.
            if (c == u'\r' || c == u'\n' || c == 0) {
                ++FPos;
                continue;
            }
            if (c == u'{' || c == u'}') {
                ++FPos;
                T.Kind = c == u'{' ? rtkGroupStart : rtkGroupEnd;
                return true;
            }
            if (c == u'\\')
                return ReadControl(T);
            // A raw high byte becomes the same kind of token as "\'hh". The builder can then join
            // both forms and decode a double-byte character whose halves are written differently.
            if (FFromBytes && c >= 0x80) {
                ++FPos;
                T.Kind = rtkByte;
                T.Bytes = QByteArray(1, char(c));
                return true;
            }
            // A text token runs up to the next unit with a meaning of its own, so ordinary text
            // arrives in long pieces and not unit by unit.
            const qsizetype start = FPos;
            while (FPos < FIn.size()) {
                const char16_t d = FIn[FPos].unicode();
                if (d == u'{' || d == u'}' || d == u'\\' || d == u'\r' || d == u'\n' || d == 0
                    || (FFromBytes && d >= 0x80))
                    break;
                ++FPos;
            }
            T.Kind = rtkText;
            T.Word = FIn.mid(start, FPos - start);
            return true;
        }
        return false;
    }

    qsizetype Offset() const { return FPos; }

private:
    static bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static int HexValue(char16_t c)
    {
        if (IsDigit(c))
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    // Reads a control symbol, an escaped byte, a control word or binary data. FPos stands on the
    // backslash when it is called.
    bool ReadControl(TRtfToken& T)
    {
        ++FPos; // the backslash
        if (FPos >= FIn.size())
            return false; // a lone backslash at the very end carries nothing
        const char16_t c = FIn[FPos].unicode();
        if (!IsLetter(c)) {
            ++FPos;
            if (c == u'\'') {
                // Up to two hex digits make the byte: "\'e9" gives 14 * 16 + 9 = 233. A unit that
                // is no hex digit ends the byte early and stays in the input for the next token.
                int value = 0;
                for (int i = 0; i < 2 && FPos < FIn.size(); ++i) {
                    const int h = HexValue(FIn[FPos].unicode());
                    if (h < 0)
                        break;
                    value = value * 16 + h;
                    ++FPos;
                }
                T.Kind = rtkByte;
                T.Bytes = QByteArray(1, char(value));
                return true;
            }
            T.Kind = rtkSymbol;
            T.Symbol = c;
            return true;
        }
        const qsizetype start = FPos;
        while (FPos < FIn.size() && IsLetter(FIn[FPos].unicode()))
            ++FPos;
        T.Kind = rtkWord;
        T.Word = FIn.mid(start, FPos - start);
        T.HasParam = false;
        T.Param = 0;
        // A hyphen or digit directly after the letters belongs to the word: "\li-360" is the word
        // "li" with -360. Without a number HasParam stays false, which lets "\b" mean on while
        // "\b0" means off.
        if (FPos < FIn.size() && (FIn[FPos] == u'-' || IsDigit(FIn[FPos].unicode()))) {
            const bool negative = FIn[FPos] == u'-';
            if (negative)
                ++FPos;
            qint64 value = 0;
            while (FPos < FIn.size() && IsDigit(FIn[FPos].unicode())) {
                // Capping after every digit keeps the product within 64 bits, however many digits
                // follow; the remaining digits are still consumed so that they do not turn up as
                // text.
                value = std::min<qint64>(value * 10 + (FIn[FPos].unicode() - u'0'), MaxParam);
                ++FPos;
            }
            T.HasParam = true;
            T.Param = int(negative ? -value : value);
        }
        // One space after a control word is its delimiter and is swallowed; a second space is
        // document text.
        if (FPos < FIn.size() && FIn[FPos] == u' ')
            ++FPos;
        if (T.Word == u"bin" && T.HasParam && T.Param > 0) {
            // The length is compared with what is left before anything is allocated or read. As
            // the check pass uses this same tokenizer, the error is raised while the document is
            // still untouched.
            if (T.Param > FIn.size() - FPos)
                throw ERtfErrorVo::CreateFmt(QStringLiteral("Invalid RTF: binary data runs past the end at offset %d"),
                                             int(FPos));
            T.Kind = rtkBinary;
            T.Bytes.resize(T.Param);
            // Each input unit gives one byte, its low eight bits. Braces and backslashes in the
            // data are passed over here, so they neither count as groups nor start control words.
            for (int i = 0; i < T.Param; ++i)
                T.Bytes[i] = char(FIn[FPos + i].unicode());
            FPos += T.Param;
        }
        return true;
    }

    QStringView FIn;
    bool FFromBytes;
    qsizetype FPos = 0;
};

//! Raises for every structural fault of the text; the builder then meets none.
void CheckStructure(QStringView Input, bool FromBytes)
{
    // Leading blanks are skipped exactly as Run does it, so that both passes tokenize from the
    // same unit. The skipped count is added back for the offset in the error message.
    qsizetype first = 0;
    while (first < Input.size() && Input[first].isSpace())
        ++first;
    if (!Input.mid(first).startsWith(u"{\\rtf"))
        throw ERtfErrorVo(QStringLiteral("Invalid RTF: the text does not start with \"{\\rtf\""));
    TRtfTokenizer tokens(Input.mid(first), FromBytes);
    TRtfToken t;
    // The header test guarantees that the first token opens a group, so the depth is at least 1
    // from then on and reaches 0 exactly at the brace that closes the document.
    int depth = 0;
    while (tokens.Next(t)) {
        if (t.Kind == rtkGroupStart) {
            if (++depth > MaxGroupDepth)
                throw ERtfErrorVo::CreateFmt(QStringLiteral("Invalid RTF: groups nested deeper than %d at offset %d"),
                                             MaxGroupDepth, int(first + tokens.Offset()));
        } else if (t.Kind == rtkGroupEnd) {
            if (--depth == 0)
                return; // whatever follows the outermost group is not part of the document
        }
    }
    // Reached when the tokens run out with a group still open, which includes a text cut off in
    // the middle.
    throw ERtfErrorVo(QStringLiteral("Invalid RTF: the text ends inside a group"));
}

// ---- Group state ----------------------------------------------------------------------------

enum TRtfDest {
    rdNormal,
    rdSkip,
    rdFontTable,
    rdColorTable,
    rdPict,
    rdPn,
    rdListTable,
    rdList,
    rdListLevel,
    rdListOverride
};

// The numeric value of a kind becomes part of the list key in ApplyList, where it has eight bits.
enum TRtfListKind { rlkNone, rlkBullet, rlkDecimal, rlkLowerAlpha, rlkUpperAlpha, rlkLowerRoman, rlkUpperRoman };

// The state that decides the look of a run. Text compares it with the pending run and starts a new
// run when a member differs, so each property that affects the format must be a member here.
struct TRtfCharProps
{
    // -1 matches no font, since the font table stores no negative numbers; the text then gets no
    // font family.
    int Font = -1;
    // Font size in half points: 24 is 12 pt.
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    // Index into the colour table. 0 and anything outside the table leave the colour unset, so the
    // document's own default shows.
    int Fg = 0;
    int Bg = 0;
    int VAlign = 0; // 1 superscript, 2 subscript
    bool operator==(const TRtfCharProps&) const = default;
};

// The state a paragraph mark applies to the paragraph it ends. "\pard" resets all of it, which
// also takes the next paragraph out of a table or list.
struct TRtfParaProps
{
    Qt::Alignment Align = Qt::AlignLeft;
    int Li = 0, Ri = 0, Fi = 0, Sb = 0, Sa = 0; // twips
    bool InTable = false;
    // Set from inside a "\pn" group but stored in the group around it, see PnWord.
    TRtfListKind PnKind = rlkNone;
    // Number used by "\ls" to pick a list override; 0 means the paragraph is in no such list.
    int Ls = 0;
    // Zero-based list level, kept within 0 to 8.
    int Ilvl = 0;
};

// One entry of the group stack. An opening brace copies the entry and a closing brace drops the
// copy, which is how formatting and destination fall back to those of the enclosing group.
struct TRtfGroup
{
    TRtfDest Dest = rdNormal;
    TRtfCharProps Char;
    TRtfParaProps Para;
    int Uc = 1;
};

struct TRtfFont
{
    QString Name;
    // 0 means the font names no code page, and its bytes are decoded in that of the document.
    int CodePage = 0;
};

struct TRtfPicture
{
    bool Readable = false; // PNG or JPEG
    // The goal sizes are twips and the scales are percent; a goal of 0 means none was given.
    int PicW = 0, PicH = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
    QByteArray Hex;
    QByteArray Binary;
};

// Maps the number format of a list level to a kind. 255 means no marker, so the paragraph is laid
// out as a plain one; numbers without a case of their own become bullets.
TRtfListKind ListKindOfNfc(int Nfc)
{
    switch (Nfc) {
    case 0: return rlkDecimal;
    case 1: return rlkUpperRoman;
    case 2: return rlkLowerRoman;
    case 3: return rlkUpperAlpha;
    case 4: return rlkLowerAlpha;
    case 255: return rlkNone;
    default: return rlkBullet;
    }
}

QTextListFormat::Style ListStyleOf(TRtfListKind Kind)
{
    switch (Kind) {
    case rlkDecimal: return QTextListFormat::ListDecimal;
    case rlkLowerAlpha: return QTextListFormat::ListLowerAlpha;
    case rlkUpperAlpha: return QTextListFormat::ListUpperAlpha;
    case rlkLowerRoman: return QTextListFormat::ListLowerRoman;
    case rlkUpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
    }
}

//! Destinations whose text is not document text (when they are not marked with "\*" too).
bool IsSkippedDestination(QStringView W)
{
    // "pntext" and "listtext" carry the marker written out as text. ApplyList makes real lists
    // that draw their own markers, so reading these too would show each marker twice. Likewise
    // "nonshppict" repeats a picture that "shppict" already holds.
    static const char16_t* const Names[] = {
        u"stylesheet",   u"info",       u"header",       u"headerl",   u"headerr",
        u"headerf",      u"footer",     u"footerl",      u"footerr",   u"footerf",
        u"footnote",     u"annotation", u"pntext",       u"listtext",  u"fldinst",
        u"object",       u"nonshppict", u"xe",           u"tc",        u"txe",
        u"rxe",          u"bkmkstart",  u"bkmkend",      u"themedata", u"colorschememapping",
        u"latentstyles", u"datastore",  u"xmlnstbl",     u"rsidtbl",   u"generator",
        u"author",       u"operator",   u"title",        u"subject",   u"doccomm",
        u"keywords",     u"comment",    u"company",      u"category",  u"revtbl",
        u"filetbl",      u"pgdsctbl",   u"userprops",    u"template",  u"pntxta",
        u"pntxtb",       u"leveltext",  u"levelnumbers", u"listname",  u"falt",
        u"panose",       u"objdata",    u"blipuid",      u"atnid",     u"atnauthor",
        u"ftnsep",       u"ftnsepc",    u"ftncn",        u"aftnsep",   u"aftnsepc",
        u"aftncn"};
    for (const char16_t* n : Names)
        if (W == QStringView(n))
            return true;
    return false;
}

// Shared by all readers in the process, so every picture gets a new resource name and pasting into
// a document never replaces the image behind an earlier one. It is atomic because documents may be
// read on several threads.
QAtomicInt ImageSerial;

// ---- Builder --------------------------------------------------------------------------------

class TRtfBuilder
{
public:
    // Keeps a reference to the caller's cursor and works directly on it, so the cursor must
    // outlive the builder and ends up where reading stopped.
    TRtfBuilder(QTextCursor& Cursor, bool FromBytes) : FCursor(Cursor), FFromBytes(FromBytes)
    {
        FGroups.reserve(32);
        // A base entry below the document's own group. It makes the current group valid before the
        // first brace, and GroupEnd counts on it to recognise the last one.
        FGroups.push_back(TRtfGroup());
    }

    // Expects a text that CheckStructure has accepted with the same FromBytes value.
    void Run(QStringView Input)
    {
        qsizetype first = 0;
        while (first < Input.size() && Input[first].isSpace())
            ++first;
        TRtfTokenizer tokens(Input.mid(first), FFromBytes);
        TRtfToken t;
        while (tokens.Next(t)) {
            // Gathered bytes are decoded before any other token acts, while the font and
            // destination they were written under still hold. A group or font change in between
            // would pick the wrong code page.
            if (t.Kind != rtkByte)
                FlushBytes();
            if (!Token(t))
                break;
        }
        Finish();
    }

private:
    TRtfGroup& Cur() { return FGroups.back(); }
    TRtfDest Dest() const { return FGroups.back().Dest; }

    //! False once the outermost group is closed.
    bool Token(TRtfToken& T)
    {
        if (FSkipFallback > 0) {
            if (T.Kind == rtkGroupStart || T.Kind == rtkGroupEnd) {
                FSkipFallback = 0;
            } else if (T.Kind == rtkText) {
                const qsizetype skipped = std::min<qsizetype>(FSkipFallback, T.Word.size());
                FSkipFallback -= int(skipped);
                T.Word = T.Word.mid(skipped);
                if (T.Word.isEmpty())
                    return true;
            } else {
                --FSkipFallback;
                return true;
            }
        }
        switch (T.Kind) {
        case rtkGroupStart:
            FlushRun();
            // The new group starts as a copy of the enclosing one, destination included, so a
            // nested group in a skipped destination is skipped without further checks.
            FGroups.push_back(FGroups.back());
            FStar = false;
            return true;
        case rtkGroupEnd: return GroupEnd();
        case rtkWord: Word(T.Word, T.HasParam, T.Param); return true;
        case rtkSymbol: Symbol(T.Symbol); return true;
        case rtkText: Text(T.Word); return true;
        // Bytes are just gathered here; FlushBytes decodes them at the next token of another kind.
        case rtkByte: FBytes += T.Bytes; return true;
        case rtkBinary:
            // Binary data outside a picture is dropped.
            if (Dest() == rdPict)
                FPicture.Binary += T.Bytes;
            return true;
        }
        return true;
    }

    // Closes the current group and, where the brace ends a header table entry or a picture, hands
    // the collected data on. Returns false for the group that holds the document.
    bool GroupEnd()
    {
        FlushRun();
        FStar = false;
        // With the base entry at index 0 and the document group at index 1, a size of 2 means that
        // the document group itself is closing.
        if (FGroups.size() <= 2) {
            // The document group ends: its state is the state of the last paragraph.
            FFinalGroup = FGroups.back();
            return false;
        }
        // A copy, because the entry is destroyed by the pop. Nested groups inherit the
        // destination, so comparing closed and outer finds the brace that really leaves it. Font
        // groups are the exception: each one may hold an entry, and finishing when no font number
        // is pending stores nothing.
        const TRtfGroup closed = FGroups.back();
        FGroups.pop_back();
        const TRtfDest outer = Dest();
        if (closed.Dest == rdPict && outer != rdPict)
            FinishPicture();
        else if (closed.Dest == rdFontTable)
            FinishFontEntry();
        else if (closed.Dest == rdList && outer != rdList)
            FinishListDefinition();
        else if (closed.Dest == rdListOverride && outer != rdListOverride)
            FinishListOverride();
        return true;
    }

    // ---- control words ----

    void Word(QStringView W, bool HasParam, int Param)
    {
        // The mark from "\*" applies to the word directly after it, so it is taken and cleared
        // before anything else looks at the word.
        const bool star = FStar;
        FStar = false;
        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool on = !HasParam || Param != 0;
        TRtfGroup& g = Cur();
        // Words are read by destination first, because the same word differs between them: "\f1"
        // selects a font in text but begins an entry in the font table.
        switch (g.Dest) {
        case rdSkip: return;
        case rdFontTable: FontTableWord(W, Param); return;
        case rdColorTable: ColorTableWord(W, Param); return;
        case rdPict: PictWord(W, Param, star); return;
        case rdPn: PnWord(W, Param); return;
        case rdListTable:
        case rdList:
        case rdListLevel: ListTableWord(W, Param, star); return;
        case rdListOverride: ListOverrideWord(W, Param, star); return;
        case rdNormal: break;
        }
        // Destinations.
        if (W == u"fonttbl") {
            g.Dest = rdFontTable;
            return;
        }
        if (W == u"colortbl") {
            g.Dest = rdColorTable;
            FColorParts = false;
            return;
        }
        if (W == u"pict") {
            g.Dest = rdPict;
            FPicture = TRtfPicture();
            return;
        }
        if (W == u"pn") {
            g.Dest = rdPn;
            // Index of the group around this one. In "{\rtf1{\pn" the stack holds base, document
            // and "\pn" group, so 3 - 2 = 1 is the document group.
            FPnOwner = int(FGroups.size()) - 2;
            return;
        }
        if (W == u"listtable") {
            g.Dest = rdListTable;
            return;
        }
        if (W == u"listoverridetable") {
            g.Dest = rdListOverride;
            return;
        }
        // Must come before the star test at the end: "{\*\shppict" is marked as ignorable, yet it
        // holds the picture to read.
        if (W == u"shppict" || W == u"fldrslt" || W == u"field")
            return; // their contents are read as document text
        if (IsSkippedDestination(W)) {
            g.Dest = rdSkip;
            return;
        }
        // A known word is applied even after "\*"; the mark matters for words this reader does not
        // know.
        if (NormalWord(W, HasParam, Param, on))
            return;
        if (star)
            g.Dest = rdSkip; // an ignorable destination we do not know
    }

    //! Character, paragraph, table and special-character words; false for an unknown word.
    bool NormalWord(QStringView W, bool HasParam, int Param, bool On)
    {
        TRtfGroup& g = Cur();
        TRtfCharProps& c = g.Char;
        TRtfParaProps& p = g.Para;
        if (W == u"par" || W == u"sect") {
            EndParagraph();
            return true;
        }
        if (W == u"line") {
            // U+2028 is Qt's line separator: it breaks the line and stays in the same text block,
            // so the paragraph is not split.
            Text(u"\u2028");
            return true;
        }
        if (W == u"tab") {
            Text(u"\t");
            return true;
        }
        if (W == u"cell") {
            EndCell();
            return true;
        }
        if (W == u"row") {
            EndRow();
            return true;
        }
        if (W == u"nestcell") {
            // Nested tables are flattened into the outer cell, with a tab after each inner cell
            // and a line break after each inner row.
            Text(u"\t");
            return true;
        }
        if (W == u"nestrow") {
            Text(u"\u2028");
            return true;
        }
        if (W == u"u") {
            // The parameter is a signed 16-bit number, so units from 0x8000 up come as negatives:
            // -10179 + 65536 = 55357, or 0xD83D. A character beyond 16 bits arrives as two such
            // words, whose halves meet again in the pending run.
            Text(QString(QChar(char16_t(Param < 0 ? Param + 65536 : Param))));
            FSkipFallback = g.Uc;
            return true;
        }
        if (W == u"uc") {
            g.Uc = std::clamp(Param, 0, 10);
            return true;
        }
        // Character properties.
        if (W == u"plain") {
            // Back to the defaults, but with the font that "\deff" named and not with none at all.
            c = TRtfCharProps();
            c.Font = FDefaultFont;
            return true;
        }
        if (W == u"b") {
            c.Bold = On;
            return true;
        }
        if (W == u"i") {
            c.Italic = On;
            return true;
        }
        // Has to be tested before the general "ul" prefix below, which would read this word as
        // switching underline on.
        if (W == u"ulnone") {
            c.Underline = false;
            return true;
        }
        if (W.startsWith(u"ul") && W != u"ulc") {
            c.Underline = On;
            return true;
        }
        if (W == u"strike" || W == u"striked") {
            c.Strike = On;
            return true;
        }
        if (W == u"v") {
            c.Hidden = On;
            return true;
        }
        if (W == u"fs") {
            // "\fs20" is 10 pt. A missing, zero or negative size gives the default of 24, so that
            // no format ever gets an unusable point size.
            c.HalfPoints = HasParam && Param > 0 ? std::min(Param, 3276) : 24;
            return true;
        }
        if (W == u"f") {
            c.Font = Param;
            return true;
        }
        if (W == u"cf") {
            c.Fg = Param;
            return true;
        }
        if (W == u"cb" || W == u"highlight" || W == u"chcbpat") {
            c.Bg = Param;
            return true;
        }
        if (W == u"super" || W == u"up") {
            c.VAlign = On ? 1 : 0;
            return true;
        }
        if (W == u"sub" || W == u"dn") {
            c.VAlign = On ? 2 : 0;
            return true;
        }
        if (W == u"nosupersub") {
            c.VAlign = 0;
            return true;
        }
        // Paragraph properties.
        if (W == u"pard") {
            // This also clears the table flag and both kinds of list membership, so they last from
            // paragraph to paragraph until this word comes.
            p = TRtfParaProps();
            return true;
        }
        if (W == u"ql") {
            p.Align = Qt::AlignLeft;
            return true;
        }
        if (W == u"qc") {
            p.Align = Qt::AlignHCenter;
            return true;
        }
        if (W == u"qr") {
            p.Align = Qt::AlignRight;
            return true;
        }
        if (W == u"qj" || W == u"qd") {
            p.Align = Qt::AlignJustify;
            return true;
        }
        if (W == u"li" || W == u"lin") {
            p.Li = Param;
            return true;
        }
        if (W == u"ri" || W == u"rin") {
            p.Ri = Param;
            return true;
        }
        if (W == u"fi") {
            p.Fi = Param;
            return true;
        }
        if (W == u"sb") {
            p.Sb = Param;
            return true;
        }
        if (W == u"sa") {
            p.Sa = Param;
            return true;
        }
        if (W == u"intbl") {
            p.InTable = true;
            return true;
        }
        if (W == u"itap") {
            // A nesting depth of 0 means outside any table; deeper levels all count as the one
            // outer table.
            p.InTable = Param > 0;
            return true;
        }
        if (W == u"ls") {
            p.Ls = Param;
            return true;
        }
        if (W == u"ilvl") {
            p.Ilvl = std::clamp(Param, 0, 8);
            return true;
        }
        // Rows.
        if (W == u"trowd") {
            FRowCellX.clear();
            FRowLeft = 0;
            return true;
        }
        if (W == u"trleft") {
            FRowLeft = Param;
            return true;
        }
        if (W == u"cellx") {
            // The right edge of the next cell in twips, measured from the same origin as
            // "\trleft"; ColumnWidths turns the edges into widths.
            FRowCellX.push_back(Param);
            return true;
        }
        if (W == u"trgaph") {
            FRowGap = std::max(0, Param);
            return true;
        }
        if (W.startsWith(u"clbrdr") || W.startsWith(u"trbrdr")) {
            FRowBorders = true;
            return true;
        }
        // Document.
        if (W == u"ansi") {
            FDocCodePage = 1252;
            return true;
        }
        if (W == u"mac") {
            FDocCodePage = 10000;
            return true;
        }
        if (W == u"pc") {
            FDocCodePage = 437;
            return true;
        }
        if (W == u"pca") {
            FDocCodePage = 850;
            return true;
        }
        if (W == u"ansicpg") {
            // Replaces the page set by "\ansi" and its like, which come earlier in the header.
            FDocCodePage = Param;
            return true;
        }
        if (W == u"deff") {
            FDefaultFont = Param;
            // The current group gets the font as well, so text before any "\f" or "\plain" already
            // uses the default font.
            c.Font = Param;
            return true;
        }
        // Special characters.
        if (W == u"emdash") {
            Text(u"\u2014");
            return true;
        }
        if (W == u"endash") {
            Text(u"\u2013");
            return true;
        }
        if (W == u"bullet") {
            Text(u"\u2022");
            return true;
        }
        if (W == u"lquote") {
            Text(u"\u2018");
            return true;
        }
        if (W == u"rquote") {
            Text(u"\u2019");
            return true;
        }
        if (W == u"ldblquote") {
            Text(u"\u201C");
            return true;
        }
        if (W == u"rdblquote") {
            Text(u"\u201D");
            return true;
        }
        if (W == u"emspace") {
            Text(u"\u2003");
            return true;
        }
        if (W == u"enspace") {
            Text(u"\u2002");
            return true;
        }
        if (W == u"qmspace") {
            Text(u"\u2005");
            return true;
        }
        if (W == u"zwj") {
            Text(u"\u200D");
            return true;
        }
        if (W == u"zwnj") {
            Text(u"\u200C");
            return true;
        }
        if (W == u"ltrmark") {
            Text(u"\u200E");
            return true;
        }
        if (W == u"rtlmark") {
            Text(u"\u200F");
            return true;
        }
        return false;
    }

    void Symbol(char16_t S)
    {
        switch (S) {
        case u'*': FStar = true; return;
        case u'\\': Text(u"\\"); return;
        case u'{': Text(u"{"); return;
        case u'}': Text(u"}"); return;
        case u'~': Text(u"\u00A0"); return;
        case u'-': Text(u"\u00AD"); return;
        case u'_': Text(u"\u2011"); return;
        case u'\t': Text(u"\t"); return;
        // A backslash before a line break is another spelling of "\par".
        case u'\r':
        case u'\n':
            if (Dest() == rdNormal)
                EndParagraph();
            return;
        default:
            // A character above 0x7F after a backslash in a Unicode text is the character itself.
            if (!FFromBytes && S >= 0x80)
                Text(QString(QChar(S)));
            return;
        }
    }

    // ---- text ----

    //! Control characters other than the tab, and object marks, are not document text.
    static bool IsTextChar(char16_t C) { return (C >= 0x20 || C == u'\t') && C != 0xFFFC; }

    // Receives text for whatever destination is current: document text joins the pending run,
    // header text feeds its table and the rest is dropped.
    void Text(QStringView S)
    {
        // The filtered copy goes through this method again and passes the test, so the recursion
        // is one level deep. Text that needs no filtering is not copied.
        if (std::any_of(S.begin(), S.end(), [](QChar c) { return !IsTextChar(c.unicode()); })) {
            QString kept;
            for (const QChar c : S)
                if (IsTextChar(c.unicode()))
                    kept += c;
            if (kept.size() < S.size()) {
                if (!kept.isEmpty())
                    Text(kept);
                return;
            }
        }
        if (S.isEmpty())
            return;
        switch (Dest()) {
        case rdNormal: break;
        case rdFontTable:
            // A name may arrive in pieces, split by escaped bytes or source line breaks, and is
            // therefore collected until its ";".
            FFontName += S;
            CompleteFontNames();
            return;
        case rdColorTable:
            // The components come as control words, so ";" is all that counts in the text. In
            // "{\colortbl;\red255\green0\blue0;}" the first ";" makes entry 0 without a colour and
            // the second makes entry 1, red.
            for (const QChar ch : S)
                if (ch == u';')
                    CompleteColor();
            return;
        case rdPict:
            // Leaves out the blanks between hex digits; the digits are decoded together once the
            // picture's group closes.
            for (const QChar ch : S)
                if (ch.isLetterOrNumber())
                    FPicture.Hex += char(ch.unicode());
            return;
        default: return;
        }
        const TRtfGroup& g = Cur();
        if (g.Char.Hidden)
            return;
        // The old run is inserted with the properties it was gathered under, before the new text
        // is added.
        if (!FRun.isEmpty() && !(FRunProps == g.Char))
            FlushRun();
        // Moving to another cell or out of a table is done just while no run is pending; otherwise
        // waiting text would be inserted at the new place.
        if (FRun.isEmpty()) {
            EnsureTableContext(g.Para.InTable);
            FRunProps = g.Char;
        }
        FRun += S;
        FLastWasPar = false;
    }

    // Decodes the gathered bytes in one go. The page comes from the font if it names one,
    // otherwise from the document. With a font of "\fcharset204", which is page 1251, the bytes CF
    // F0 become two Cyrillic letters.
    void FlushBytes()
    {
        if (FBytes.isEmpty())
            return;
        // The buffer is emptied before the text is handed on, so the same bytes cannot be decoded
        // twice.
        const QByteArray bytes = std::exchange(FBytes, QByteArray());
        int codePage = FDocCodePage;
        if (Dest() == rdFontTable) {
            // Inside the font table the bytes spell a font name, so the character set of the entry
            // being read applies and not that of the current text.
            if (FFontCodePage > 0)
                codePage = FFontCodePage;
        } else if (const TRtfFont* f = FindFont(Cur().Char.Font); f && f->CodePage > 0) {
            codePage = f->CodePage;
        }
        Text(rtf::DecodeBytes(bytes, codePage));
    }

    void FlushRun()
    {
        if (FRun.isEmpty())
            return;
        FCursor.insertText(FRun, CharFormatOf(FRunProps));
        FRun.clear();
    }

    QTextCharFormat CharFormatOf(const TRtfCharProps& P) const
    {
        QTextCharFormat f;
        if (const TRtfFont* font = FindFont(P.Font); font && !font->Name.isEmpty())
            f.setFontFamilies(QStringList{font->Name});
        f.setFontPointSize(P.HalfPoints / 2.0);
        f.setFontWeight(P.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(P.Italic);
        f.setFontUnderline(P.Underline);
        f.setFontStrikeOut(P.Strike);
        // An entry made by a bare ";" is an invalid colour and is treated like index 0, so the
        // text keeps the default colour.
        if (P.Fg > 0 && P.Fg < int(FColors.size()) && FColors[std::size_t(P.Fg)].isValid())
            f.setForeground(FColors[std::size_t(P.Fg)]);
        if (P.Bg > 0 && P.Bg < int(FColors.size()) && FColors[std::size_t(P.Bg)].isValid())
            f.setBackground(FColors[std::size_t(P.Bg)]);
        if (P.VAlign == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (P.VAlign == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return f;
    }

    // Null when the number is not in the font table. The pointer stays usable while more fonts are
    // added, since a std::map does not move its entries.
    const TRtfFont* FindFont(int Index) const
    {
        const auto it = FFonts.find(Index);
        return it == FFonts.end() ? nullptr : &it->second;
    }

    // ---- paragraphs and lists ----

    void EndParagraph()
    {
        if (Dest() != rdNormal)
            return;
        // The text has to be in its block before the block is formatted and the next one is
        // opened.
        FlushRun();
        const TRtfGroup& g = Cur();
        // An empty paragraph never passes through Text, so the pending move to its cell or out of
        // the table is made here.
        EnsureTableContext(g.Para.InTable);
        FinishBlock(g);
        FCursor.insertBlock();
        // The block just opened is provisional: if a table or the end of the text follows
        // directly, StartTable or Finish may take it back.
        FLastWasPar = true;
    }

    //! Gives the block under the cursor the paragraph's properties.
    void FinishBlock(const TRtfGroup& G)
    {
        const TRtfParaProps& p = G.Para;
        const TRtfListKind kind = ListKindOf(p);
        // A new block inherits the format of the one before, so each property the reader handles
        // is written again, zero values included, to stop it from leaking into the next paragraph.
        QTextBlockFormat bf = FCursor.blockFormat();
        bf.setAlignment(p.Align);
        bf.setRightMargin(p.Ri / rtf::TwipsPerPixel);
        bf.setTopMargin(p.Sb / rtf::TwipsPerPixel);
        bf.setBottomMargin(p.Sa / rtf::TwipsPerPixel);
        // At 15 twips per pixel "\li720" is a margin of 48 pixels. List items get 0 for margin and
        // text indent, because the list format already indents them and both would add up.
        bf.setLeftMargin(kind == rlkNone ? p.Li / rtf::TwipsPerPixel : 0.0);
        bf.setTextIndent(kind == rlkNone ? p.Fi / rtf::TwipsPerPixel : 0.0);
        bf.setIndent(0);
        FCursor.setBlockFormat(bf);
        // A block's length counts its end mark, so 1 is an empty block. It has no text to carry a
        // font, and the block's own character format then sets its height.
        if (FCursor.block().length() <= 1)
            FCursor.setBlockCharFormat(CharFormatOf(G.Char));
        ApplyList(p, kind);
    }

    TRtfListKind ListKindOf(const TRtfParaProps& P) const
    {
        // The old "\pn" form wins over the list tables when a paragraph has both.
        if (P.PnKind != rlkNone)
            return P.PnKind;
        if (P.Ls > 0) {
            // Two lookups lead to the number format. If "\ls1" maps to list 7 and that list has
            // the level formats 0 and 4, then "\ilvl0" is decimal and "\ilvl1" is lower-case
            // letters. When either lookup fails the paragraph becomes a bullet item.
            const auto o = FListOverrides.find(P.Ls);
            const int id = o == FListOverrides.end() ? 0 : o->second;
            const auto d = FListDefs.find(id);
            if (d != FListDefs.end() && P.Ilvl < int(d->second.size()))
                return ListKindOfNfc(d->second[std::size_t(P.Ilvl)]);
            return rlkBullet;
        }
        return rlkNone;
    }

    // Puts the current block into the list with the same key, or starts a new list with it, so
    // that consecutive items are numbered as one list.
    void ApplyList(const TRtfParaProps& P, TRtfListKind Kind)
    {
        if (Kind == rlkNone) {
            // A paragraph opened from a list item inherits the list; a plain one leaves it.
            if (QTextList* list = FCursor.currentList())
                list->remove(FCursor.block());
            FPnLists.clear(); // old-style numbering restarts after a plain paragraph
            return;
        }
        const bool pn = P.PnKind != rlkNone;
        // The old form has no level, so it is taken from the left indent at 720 twips per level:
        // 1080 / 720 = 1.5 rounds to level 2, and indents below 1080 are level 1. The newer form
        // counts from 0, Qt from 1.
        const int level = pn ? std::clamp(int(std::lround(P.Li / 720.0)), 1, 9) : P.Ilvl + 1;
        // Number, kind and level packed into one integer. For "\ls3", decimal (2) and level 1 it
        // is 3 * 65536 + 2 * 256 + 1 = 197121. Kind and level stay below 256, so the parts cannot
        // overlap.
        const qint64 key = (qint64(pn ? 0 : P.Ls) << 16) | (qint64(Kind) << 8) | level;
        auto& lists = pn ? FPnLists : FLsLists;
        const auto it = lists.find(key);
        if (it != lists.end() && it->second) {
            it->second->add(FCursor.block());
            return;
        }
        QTextListFormat lf;
        lf.setStyle(ListStyleOf(Kind));
        lf.setIndent(level);
        lists[key] = FCursor.createList(lf);
    }

    // ---- tables ----

    void EnsureTableContext(bool InTable)
    {
        // Rows and cells are made when their first content arrives, not when the previous one
        // ends. After "a\cell b\cell\row" the column stands at 2 with a move pending, but "\row"
        // cancels it, so the last "\cell" adds no column and the last "\row" no empty row.
        if (!InTable) {
            if (FTable)
                EndTable();
            return;
        }
        if (!FTable) {
            StartTable();
        } else if (FRowEnded) {
            FTable->appendRows(1);
            FTableRow = FTable->rows() - 1;
            FTableCol = 0;
            FRowEnded = false;
            FNeedCellMove = false;
            WidenColumns();
            MoveToCell();
        } else if (FNeedCellMove) {
            FNeedCellMove = false;
            if (FTableCol >= FTable->columns()) {
                if (FTable->columns() >= MaxTableColumns) {
                    // Cells past the limit go on as paragraphs of the last cell.
                    FTableCol = FTable->columns() - 1;
                    MoveToCell();
                    FCursor.insertBlock();
                    return;
                }
                // A row with more cells than the rows before it widens the whole table by one
                // column.
                FTable->appendColumns(1);
                WidenColumns();
            }
            MoveToCell();
        }
    }

    void StartTable()
    {
        // A table follows the paragraph before it: the paragraph mark that ended that paragraph
        // opened no paragraph of its own (the document keeps a block before every table).
        if (FLastWasPar && FCursor.block().length() <= 1 && FCursor.block().previous().isValid()
            && !QTextCursor(FCursor.block().previous()).currentTable())
            FCursor.deletePreviousChar();
        else if (FCursor.block().length() > 1)
            FCursor.insertBlock();
        // A table needs at least one column even if the row gave no "\cellx".
        const int cols = std::clamp(int(FRowCellX.size()), 1, MaxTableColumns);
        QTextTableFormat tf;
        tf.setBorder(FRowBorders ? 1 : 0);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        tf.setCellPadding(FRowGap / rtf::TwipsPerPixel);
        tf.setColumnWidthConstraints(ColumnWidths(cols));
        // Qt leaves the cursor at the start of the first cell, so no move is needed before the
        // text goes in.
        FTable = FCursor.insertTable(1, cols, tf);
        FTableRow = 0;
        FTableCol = 0;
        FRowEnded = false;
        FNeedCellMove = false;
    }

    // Turns right edges into widths. With the left edge at 0 and "\cellx1500\cellx4500" the
    // columns are 1500 / 15 = 100 and 3000 / 15 = 200 pixels. A missing edge, or one not right of
    // the edge before it, gives a column of variable width and leaves the reference edge as it is.
    QList<QTextLength> ColumnWidths(int Cols) const
    {
        QList<QTextLength> widths;
        int left = FRowLeft;
        for (int i = 0; i < Cols; ++i) {
            if (i < int(FRowCellX.size()) && FRowCellX[std::size_t(i)] > left) {
                widths.append(
                    QTextLength(QTextLength::FixedLength, (FRowCellX[std::size_t(i)] - left) / rtf::TwipsPerPixel));
                left = FRowCellX[std::size_t(i)];
            } else {
                widths.append(QTextLength());
            }
        }
        return widths;
    }

    //! Columns added after the first row take their widths from the row that made them.
    void WidenColumns()
    {
        QTextTableFormat tf = FTable->format();
        QList<QTextLength> widths = tf.columnWidthConstraints();
        const QList<QTextLength> row = ColumnWidths(FTable->columns());
        if (widths.size() >= FTable->columns())
            return;
        // Widths already set stay as they are; just the columns without one are filled in.
        for (qsizetype i = widths.size(); i < FTable->columns(); ++i)
            widths.append(row.value(i));
        tf.setColumnWidthConstraints(widths);
        FTable->setFormat(tf);
    }

    // Goes behind whatever the cell already holds, so content for a cell in use is appended.
    void MoveToCell() { FCursor = FTable->cellAt(FTableRow, FTableCol).lastCursorPosition(); }

    void EndTable()
    {
        FCursor = FTable->lastCursorPosition();
        // Qt keeps a text block after every table, so there is always a next block for the text
        // that follows.
        FCursor.movePosition(QTextCursor::NextBlock);
        FTable = nullptr;
        FRowEnded = false;
        FNeedCellMove = false;
    }

    void EndCell()
    {
        if (Dest() != rdNormal)
            return;
        FlushRun();
        // "\cell" counts as table content even without "\intbl". This call also carries out the
        // move left pending by the previous "\cell", so empty cells keep their place in the row.
        EnsureTableContext(true);
        // The last paragraph of a cell has no "\par" of its own, so it gets its format here.
        FinishBlock(Cur());
        ++FTableCol;
        FNeedCellMove = true;
        FLastWasPar = false;
    }

    void EndRow()
    {
        if (Dest() != rdNormal || !FTable)
            return;
        FlushRun();
        // The new row is appended later, by EnsureTableContext, once more table content comes. A
        // table that ends here stays without an empty last row.
        FRowEnded = true;
        FNeedCellMove = false;
        FLastWasPar = false;
    }

    // ---- tables of the header ----

    void FontTableWord(QStringView W, int Param)
    {
        if (W == u"f") {
            // A new number also ends an entry whose name had no closing ";".
            FinishFontEntry();
            FFontNumber = Param;
        } else if (W == u"fcharset") {
            FFontCodePage = rtf::CodePageOfCharset(Param);
        } else if (W == u"cpg") {
            FFontCodePage = Param;
        } else if (IsSkippedDestination(W)) {
            // Makes the nested group a skipped one. Closing it then does not finish the font
            // entry, so a name written after such a group still belongs to its number.
            Cur().Dest = rdSkip;
        }
    }

    //! A font name ends at ";" (several entries may share a group).
    void CompleteFontNames()
    {
        qsizetype semi;
        while ((semi = FFontName.indexOf(u';')) >= 0) {
            // Finishing an entry clears the collected name, so the part after the ";" is set aside
            // first and put back afterwards.
            const QString rest = FFontName.mid(semi + 1);
            FFontName.truncate(semi);
            FinishFontEntry();
            FFontName = rest;
        }
    }

    void FinishFontEntry()
    {
        if (FFontNumber >= 0) {
            const QString name = FFontName.trimmed();
            // An entry without a name does not overwrite a known font, but it is stored for a new
            // number so that its code page takes effect.
            if (!name.isEmpty() || !FFonts.count(FFontNumber))
                FFonts[FFontNumber] = TRtfFont{name, FFontCodePage};
        }
        FFontNumber = -1;
        FFontCodePage = 0;
        FFontName.clear();
    }

    void ColorTableWord(QStringView W, int Param)
    {
        // QColor takes components from 0 to 255; other values are pulled to the nearer end.
        const int v = std::clamp(Param, 0, 255);
        if (W == u"red") {
            FColor.setRed(v);
            FColorParts = true;
        } else if (W == u"green") {
            FColor.setGreen(v);
            FColorParts = true;
        } else if (W == u"blue") {
            FColor.setBlue(v);
            FColorParts = true;
        }
    }

    void CompleteColor()
    {
        // The flag tells "no colour given" from black: "\red0\green0\blue0;" is a valid black, a
        // bare ";" an invalid colour.
        FColors.push_back(FColorParts ? FColor : QColor());
        FColor = QColor(0, 0, 0);
        FColorParts = false;
    }

    // ---- numbering ----

    void PnWord(QStringView W, int Param)
    {
        if (FPnOwner < 0 || FPnOwner >= int(FGroups.size()))
            return;
        // The numbering is written to the group around the "\pn" group, as the "\pn" group's own
        // state is gone at its closing brace, before the paragraph mark comes.
        TRtfParaProps& p = FGroups[std::size_t(FPnOwner)].Para;
        // The words build on each other: "\pnlvlbody" sets decimal if no kind is set yet, and a
        // following "\pnucrm" changes that to upper-case Roman numerals.
        if (W == u"pnlvlblt")
            p.PnKind = rlkBullet;
        else if (W == u"pnlvlbody" || (W == u"pnlvl" && Param > 0))
            p.PnKind = p.PnKind == rlkNone ? rlkDecimal : p.PnKind;
        else if (W == u"pnlvlcont")
            p.PnKind = rlkNone;
        else if (W == u"pndec")
            p.PnKind = rlkDecimal;
        else if (W == u"pnlcltr")
            p.PnKind = rlkLowerAlpha;
        else if (W == u"pnucltr")
            p.PnKind = rlkUpperAlpha;
        else if (W == u"pnlcrm")
            p.PnKind = rlkLowerRoman;
        else if (W == u"pnucrm")
            p.PnKind = rlkUpperRoman;
        else if (IsSkippedDestination(W))
            Cur().Dest = rdSkip;
    }

    void ListTableWord(QStringView W, int Param, bool Star)
    {
        TRtfGroup& g = Cur();
        if (W == u"list") {
            g.Dest = rdList;
            FListLevels.clear();
            FListId = 0;
        } else if (W == u"listlevel") {
            g.Dest = rdListLevel;
            // A new level starts as a bullet, since ListKindOfNfc has no case for this number;
            // "\levelnfc" then replaces it. The position in the vector is the level that "\ilvl"
            // names.
            FListLevels.push_back(23);
        } else if ((W == u"levelnfc" || W == u"levelnfcn") && g.Dest == rdListLevel && !FListLevels.empty()) {
            FListLevels.back() = Param;
        } else if (W == u"listid" && g.Dest == rdList) {
            // Accepted at the level of the list itself, not inside one of its level groups.
            FListId = Param;
        } else if (Star || IsSkippedDestination(W)) {
            g.Dest = rdSkip;
        }
    }

    // Runs when the group of the list closes. It cannot run earlier, because the id may come after
    // the levels.
    void FinishListDefinition() { FListDefs[FListId] = FListLevels; }

    void ListOverrideWord(QStringView W, int Param, bool Star)
    {
        if (W == u"listid")
            FOverrideId = Param;
        else if (W == u"ls")
            FOverrideLs = Param;
        else if (Star || IsSkippedDestination(W))
            Cur().Dest = rdSkip;
        if (FOverrideLs > 0)
            FListOverrides[FOverrideLs] = FOverrideId;
    }

    void FinishListOverride()
    {
        FOverrideId = 0;
        FOverrideLs = 0;
    }

    // ---- pictures ----

    void PictWord(QStringView W, int Param, bool Star)
    {
        // Other picture formats leave the flag unset, and their data is dropped when the group
        // closes.
        if (W == u"pngblip" || W == u"jpegblip")
            FPicture.Readable = true;
        else if (W == u"picw")
            FPicture.PicW = Param;
        else if (W == u"pich")
            FPicture.PicH = Param;
        else if (W == u"picwgoal")
            FPicture.GoalW = Param;
        else if (W == u"pichgoal")
            FPicture.GoalH = Param;
        else if (W == u"picscalex")
            FPicture.ScaleX = Param;
        else if (W == u"picscaley")
            FPicture.ScaleY = Param;
        else if (Star || IsSkippedDestination(W))
            Cur().Dest = rdSkip;
    }

    void FinishPicture()
    {
        // Takes the collected data and resets the member, so nothing carries over to the next
        // picture.
        const TRtfPicture pict = std::exchange(FPicture, TRtfPicture());
        if (!pict.Readable)
            return;
        // Binary data wins over hex digits if a picture has both.
        const QByteArray data = pict.Binary.isEmpty() ? QByteArray::fromHex(pict.Hex) : pict.Binary;
        QImage image;
        if (!image.loadFromData(data))
            return;
        QTextDocument* doc = FCursor.document();
        // The counter returns its old value, so the first picture is named "rtfimage:1".
        const QString name = QStringLiteral("rtfimage:%1").arg(ImageSerial.fetchAndAddRelaxed(1) + 1);
        doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        // "\picwgoal1500" is 100 pixels, and "\picscalex50" then halves it to 50. Without a goal
        // the image's own pixel width is the base.
        const double w = pict.GoalW > 0 ? pict.GoalW / rtf::TwipsPerPixel : image.width();
        const double h = pict.GoalH > 0 ? pict.GoalH / rtf::TwipsPerPixel : image.height();
        // The scale is held between 1 and 1000 percent, so a zero or negative value cannot make
        // the picture vanish.
        f.setWidth(w * std::clamp(pict.ScaleX, 1, 1000) / 100.0);
        f.setHeight(h * std::clamp(pict.ScaleY, 1, 1000) / 100.0);
        // Pending text belongs before the picture, so it is inserted before the cursor may move to
        // another cell. The picture's group is already closed here, so the table flag is that of
        // the text around it.
        FlushRun();
        EnsureTableContext(Cur().Para.InTable);
        FCursor.insertImage(f);
        FLastWasPar = false;
    }

    // ---- end ----

    void Finish()
    {
        FlushBytes();
        FlushRun();
        // Takes the cursor behind the table, so that a caller who goes on inserting does not write
        // into the last cell.
        if (FTable)
            EndTable();
        if (FLastWasPar) {
            // The paragraph mark that closes the last paragraph opens no new one.
            QTextBlock last = FCursor.block();
            // The block after a table has to stay, so the empty last block is removed just when it
            // follows ordinary text and is not itself in a table.
            const QTextBlock previous = last.previous();
            const bool afterTable = previous.isValid() && QTextCursor(previous).currentTable()
                                    && !QTextCursor(last).currentTable();
            if (last.length() <= 1 && previous.isValid() && !afterTable && !FCursor.currentTable()) {
                FCursor.deletePreviousChar();
                return;
            }
        } else if (FCursor.block().length() > 1) {
            // Text after the last "\par" has no mark to format it, so it takes the paragraph state
            // the document group had at its closing brace.
            FinishBlock(FFinalGroup);
        }
    }

    QTextCursor& FCursor;
    bool FFromBytes;
    std::vector<TRtfGroup> FGroups;
    TRtfGroup FFinalGroup;
    bool FStar = false;
    int FSkipFallback = 0;
    QByteArray FBytes;
    QString FRun;
    TRtfCharProps FRunProps;
    // True just after a paragraph mark, while the current block is still the provisional one.
    // Text, cells, rows and pictures reset it.
    bool FLastWasPar = false;
    int FDocCodePage = rtf::DefaultCodePage;
    int FDefaultFont = 0;

    std::map<int, TRtfFont> FFonts;
    int FFontNumber = -1;
    int FFontCodePage = 0;
    QString FFontName;

    // The position in the vector is the number "\cf" and "\highlight" use.
    std::vector<QColor> FColors;
    QColor FColor{0, 0, 0};
    bool FColorParts = false;

    // Kept as an index and not as a pointer, because the group stack may move its entries when it
    // grows.
    int FPnOwner = -1;
    // Cleared by each plain paragraph, while FLsLists below keeps its lists for the whole read, so
    // a "\ls" list continues its numbers after plain text in between.
    std::map<qint64, QTextList*> FPnLists;
    std::map<qint64, QTextList*> FLsLists;
    std::map<int, std::vector<int>> FListDefs; // list id -> nfc per level
    std::vector<int> FListLevels;
    int FListId = 0;
    std::map<int, int> FListOverrides; // ls -> list id
    int FOverrideId = 0;
    int FOverrideLs = 0;

    TRtfPicture FPicture;

    // Null outside a table; the document owns the table.
    QTextTable* FTable = nullptr;
    int FTableRow = 0;
    int FTableCol = 0;
    // With FNeedCellMove this is the pending step that EnsureTableContext carries out; an ended
    // row takes precedence.
    bool FRowEnded = false;
    bool FNeedCellMove = false;
    std::vector<int> FRowCellX;
    int FRowLeft = 0;
    int FRowGap = 0;
    bool FRowBorders = false;
};

// Latin-1 maps each byte to the unit of the same value. The tokenizer can so treat bytes and
// characters alike, and its offsets are byte offsets.
QString AsUnits(const QByteArray& Bytes)
{
    return QString::fromLatin1(Bytes);
}

void ReadInto(QTextCursor& Cursor, QStringView Input, bool FromBytes)
{
    TRtfBuilder(Cursor, FromBytes).Run(Input);
}

} // namespace

bool IsRtfTextVo(QByteArrayView Text)
{
    qsizetype i = 0;
    // The cast to an unsigned byte keeps high bytes from turning into huge code points. The blanks
    // skipped are those the reader itself skips for the same bytes.
    while (i < Text.size() && QChar::isSpace(uchar(Text[i])))
        ++i;
    return Text.sliced(i).startsWith("{\\rtf");
}

bool IsRtfTextVo(QStringView Text)
{
    return Text.trimmed().startsWith(u"{\\rtf");
}

void ReadRtfVo(QTextDocument& Document, const QByteArray& Rtf)
{
    const QString units = AsUnits(Rtf);
    // Has to come before the document is cleared: this call is what raises for a malformed text.
    CheckStructure(units, true);
    Document.clear();
    QTextCursor cursor(&Document);
    ReadInto(cursor, units, true);
}

void ReadRtfVo(QTextDocument& Document, const QString& Rtf)
{
    CheckStructure(Rtf, false);
    Document.clear();
    QTextCursor cursor(&Document);
    ReadInto(cursor, Rtf, false);
}

void InsertRtfVo(QTextCursor& Cursor, const QByteArray& Rtf)
{
    const QString units = AsUnits(Rtf);
    // Checked before the edit block is opened, so a malformed text leaves neither a change nor an
    // open block.
    CheckStructure(units, true);
    // Edit blocks are counted by the document and not by the cursor object, so the calls still
    // pair up although the builder reassigns this cursor in tables.
    Cursor.beginEditBlock();
    try {
        ReadInto(Cursor, units, true);
    } catch (...) {
        // Without this an exception would leave the document in an edit block that never ends,
        // with its updates held back.
        Cursor.endEditBlock();
        throw;
    }
    Cursor.endEditBlock();
}

void SetDocumentTextVo(QTextDocument& Document, const QString& Text)
{
    // A text that has the header but is malformed raises ERtfErrorVo; it is not shown as plain
    // text instead.
    if (IsRtfTextVo(Text))
        ReadRtfVo(Document, Text);
    else
        Document.setPlainText(Text);
}

int ReplaceDocumentTextVo(QTextDocument& Document, const QString& Find, const QString& Replace,
                          Qt::CaseSensitivity Sensitivity)
{
    if (Find.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = Sensitivity == Qt::CaseSensitive ? QTextDocument::FindCaseSensitively
                                                                            : QTextDocument::FindFlags();
    int count = 0;
    int from = 0;
    for (;;) {
        QTextCursor hit = Document.find(Find, from, flags);
        if (hit.isNull())
            return count;
        // The replacement takes the format of the first replaced character.
        QTextCursor first(&Document);
        // A cursor reports the format of the character before it, so it has to stand one position
        // behind the start of the hit.
        first.setPosition(hit.selectionStart() + 1);
        hit.insertText(Replace, first.charFormat());
        // Going on behind the inserted text is what ends the loop when the replacement contains
        // the search text, as with "a" replaced by "aa".
        from = hit.position();
        ++count;
    }
}

void SetDocumentAlignmentVo(QTextDocument& Document, Qt::Alignment Alignment)
{
    QTextCursor all(&Document);
    all.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(Alignment);
    // Merging changes just the property set in the format, so margins, indents and list membership
    // of each paragraph stay.
    all.mergeBlockFormat(bf);
}

} // namespace vorlane
