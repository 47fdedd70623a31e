/*
 * The edit-mask engine; see MaskEditEngineVo.h.
 */
#include "editors/MaskEditEngineVo.h"

#include "platform/core/FormatSettings.h"

namespace vorlane {

// Turns a mask string into a row of places and edits text against that row. TEditMaskVo parses the
// mask once, then converts between the stored text and the shown edit text and validates the
// latter; it does not change while editing. TMaskEditStateVo holds one mask, the edit text and the
// selection, and each key operation asks the mask for the next place and whether a character fits.
// Positions count places from 0, and MaxChars as a position means the end, behind the last place.
TMaskSeparatorsVo TMaskSeparatorsVo::Current()
{
    const TFormatSettings& F = FormatSettings();
    return {F.DateSeparator, F.TimeSeparator};
}

// ---- TEditMaskVo: reading the mask -------------------------------------------------------------

TEditMaskVo::TEditMaskVo(const QString& EditMask, TMaskSeparatorsVo Separators) : FEditMask(EditMask)
{
    // The fields start at the first ';' that is not escaped.
    int FieldStart = -1;
    for (int I = 0; I < EditMask.size(); ++I) {
        // The escaped character is skipped along with its backslash, as Parse does, so "\;" is a
        // literal semicolon and does not end the positions.
        if (EditMask[I] == u'\\') {
            ++I;
            continue;
        }
        if (EditMask[I] == u';') {
            FieldStart = I;
            break;
        }
    }
    Parse(FieldStart < 0 ? EditMask : EditMask.left(FieldStart), Separators);
    if (FieldStart >= 0) {
        const QString Fields = EditMask.mid(FieldStart + 1);
        const int Second = Fields.indexOf(u';');
        const QString Save = Second < 0 ? Fields : Fields.left(Second);
        // Only a leading '0' turns literals off; an empty save field keeps them. For "99/00;0;*"
        // the fields are "0;*", so literals are not saved and the blank becomes '*'.
        FSaveLiterals = !Save.startsWith(u'0');
        if (Second >= 0 && Second + 1 < Fields.size())
            FBlank = Fields[Second + 1];
    }
    // Built last because it needs both the parsed places and the final blank character. "99/00"
    // gives "__/__" with the default blank and separator.
    FEmptyText.resize(MaxChars());
    for (int P = 0; P < MaxChars(); ++P)
        FEmptyText[P] = IsLiteral(P) ? LiteralAt(P) : FBlank;
}

void TEditMaskVo::Parse(const QString& Positions, TMaskSeparatorsVo Separators)
{
    // The running case setting is copied into each place as it is added, so a directive affects
    // only the places after it.
    TCase Case = TCase::None;
    auto Literal = [&](QChar C) { FPlaces.push_back({TKind::Literal, false, C, Case}); };
    auto Editable = [&](TKind Kind, bool Required) { FPlaces.push_back({Kind, Required, QChar(), Case}); };
    for (int I = 0; I < Positions.size(); ++I) {
        const QChar C = Positions[I];
        switch (C.unicode()) {
        case u'\\':
            if (I + 1 < Positions.size())
                Literal(Positions[++I]);
            break;
        case u'!': FReverse = true; break;
        case u'>': Case = TCase::Upper; break;
        case u'<':
            // Looking ahead is needed because '<' and '>' read singly would leave upper-casing on.
            // In ">L<>L" the first letter is upper-cased and the second is kept as typed.
            if (I + 1 < Positions.size() && Positions[I + 1] == u'>') {
                Case = TCase::None;
                ++I;
            } else {
                Case = TCase::Lower;
            }
            break;
        case u'0': Editable(TKind::Digit, true); break;
        case u'9': Editable(TKind::Digit, false); break;
        case u'#': Editable(TKind::DigitSign, false); break;
        case u'L': Editable(TKind::Letter, true); break;
        case u'l': Editable(TKind::Letter, false); break;
        case u'A': Editable(TKind::LetterOrDigit, true); break;
        case u'a': Editable(TKind::LetterOrDigit, false); break;
        case u'C': Editable(TKind::Any, true); break;
        case u'c': Editable(TKind::Any, false); break;
        // The separator is fixed in the place here; a later change of the format settings does not
        // reach a mask already built.
        case u'/': Literal(Separators.DateSeparator); break;
        case u':': Literal(Separators.TimeSeparator); break;
        case u'_': Literal(u' '); break;
        default: Literal(C); break;
        }
    }
}

// ---- TEditMaskVo: places -----------------------------------------------------------------------

namespace {

bool IsAsciiDigit(QChar C)
{
    // Accepts only '0' to '9', unlike QChar::isDigit, which also takes the digits of other
    // scripts. Letter places do take letters of any script.
    return C >= u'0' && C <= u'9';
}

} // namespace

bool TEditMaskVo::IsCharValid(int Pos, QChar C, QChar* Converted) const
{
    // This also guards the lookup below, since Place indexes the vector without a range check.
    if (!IsEditable(Pos))
        return false;
    bool Ok = false;
    switch (Place(Pos).Kind) {
    case TKind::Literal: break;
    case TKind::Digit: Ok = IsAsciiDigit(C); break;
    case TKind::DigitSign: Ok = IsAsciiDigit(C) || C == u'+' || C == u'-' || C == u' '; break;
    case TKind::Letter: Ok = C.isLetter(); break;
    case TKind::LetterOrDigit: Ok = C.isLetter() || IsAsciiDigit(C); break;
    case TKind::Any: Ok = C.isPrint() || C == u' '; break;
    }
    // Converted is written only on success; after a refusal the caller's variable is unchanged.
    if (Ok && Converted)
        *Converted = Placed(Pos, C);
    return Ok;
}

QChar TEditMaskVo::Placed(int Pos, QChar C) const
{
    switch (Place(Pos).Case) {
    case TCase::Upper: return C.toUpper();
    case TCase::Lower: return C.toLower();
    case TCase::None: break;
    }
    return C;
}

int TEditMaskVo::NextEditPos(int Pos) const
{
    // Pos itself counts, so an editable place is its own answer. With "00/00", 2 gives 3, and 5
    // gives 5, the end.
    for (Pos = std::max(Pos, 0); Pos < MaxChars(); ++Pos)
        if (!IsLiteral(Pos))
            return Pos;
    return MaxChars();
}

int TEditMaskVo::PriorEditPos(int Pos) const
{
    // Pos itself does not count: with "00/00", 3 gives 1, skipping the separator. Clamping to
    // MaxChars lets a caret at the end find the last place.
    for (Pos = std::min(Pos, MaxChars()) - 1; Pos >= 0; --Pos)
        if (!IsLiteral(Pos))
            return Pos;
    return -1;
}

int TEditMaskVo::FindLiteral(int Pos, QChar C) const
{
    for (int P = std::max(Pos + 1, 0); P < MaxChars(); ++P)
        if (IsLiteral(P) && LiteralAt(P) == C)
            return P;
    return -1;
}

// ---- TEditMaskVo: texts ------------------------------------------------------------------------

QString TEditMaskVo::FillPlaces(const QString& Raw, QChar Missing) const
{
    QString Result = FEmptyText;
    int Editables = 0;
    for (int P = 0; P < MaxChars(); ++P)
        Editables += !IsLiteral(P);
    // Reverse masks align the raw characters with the last places.
    int Next = FReverse ? int(Raw.size()) - Editables : 0;
    // Next may start below zero or above it. With five editable places in a reverse mask, "123"
    // starts at -2, giving two missing places and then 1, 2, 3, while "1234567" starts at 2 and
    // loses its first two characters. A forward mask drops surplus characters from the end
    // instead.
    for (int P = 0; P < MaxChars(); ++P) {
        if (IsLiteral(P))
            continue;
        const QChar C = Next >= 0 && Next < Raw.size() ? Raw[Next] : Missing;
        ++Next;
        // A space in Raw stands for an empty place. Other characters are put in without testing
        // whether they fit; Validate reports those.
        Result[P] = C == u' ' ? Missing : Placed(P, C);
    }
    return Result;
}

QString TEditMaskVo::EditTextToText(const QString& EditText) const
{
    if (!IsMasked())
        return EditText;
    const QString Edit = NormalizeEditText(EditText);
    QString Raw;
    for (int P = 0; P < MaxChars(); ++P)
        if (!IsLiteral(P))
            Raw += Edit[P];
    // Blanks are trimmed only on the side from which FillPlaces can restore them: in front for
    // reverse masks, at the end otherwise. Forward, "12/3_/__" gives "123".
    if (FReverse) {
        int Lead = 0;
        while (Lead < Raw.size() && Raw[Lead] == FBlank)
            ++Lead;
        Raw.remove(0, Lead);
    } else {
        int End = int(Raw.size());
        while (End > 0 && Raw[End - 1] == FBlank)
            --End;
        Raw.truncate(End);
    }
    // Blanks between characters stay as spaces, because removing them would shift the later
    // characters into wrong places when the text is loaded again.
    Raw.replace(FBlank, u' ');
    if (!FSaveLiterals)
        return Raw;
    QString Result = FillPlaces(Raw, u' ');
    Result.replace(FBlank, u' ');
    // The replacement above also hits literals equal to the blank character. With '-' as both,
    // "000-0000" would lose its dash without this loop.
    for (int P = 0; P < MaxChars(); ++P)
        if (IsLiteral(P))
            Result[P] = LiteralAt(P);
    return Result;
}

QString TEditMaskVo::TextToEditText(const QString& Text) const
{
    if (!IsMasked())
        return Text;
    if (!FSaveLiterals)
        return FillPlaces(Text, FBlank);
    // A text with literals: each literal of the text lines up with its place; a text given
    // without them still fills the editable places in order.
    QString Result = FEmptyText;
    // Next walks the text while P walks the places. A literal uses up a character only if it
    // matches, so "12312024" and "12/31/2024" both fill a "99/99/0000" mask alike.
    int Next = 0;
    for (int P = 0; P < MaxChars(); ++P) {
        if (IsLiteral(P)) {
            if (Next < Text.size() && Text[Next] == LiteralAt(P))
                ++Next;
            continue;
        }
        if (Next >= Text.size())
            continue;
        const QChar C = Text[Next++];
        // A shortened part ("1/3/2024") leaves its missing places blank.
        if (C != u' ' && !IsCharValid(P, C))
            if (const int Lit = FindLiteral(P, C); Lit >= 0) {
                // Next has already passed the separator, and the loop's increment moves P beyond
                // the literal. Thus "1/3/2024" becomes "1_/3_/2024".
                P = Lit;
                continue;
            }
        Result[P] = C == u' ' ? FBlank : Placed(P, C);
    }
    return Result;
}

QString TEditMaskVo::NormalizeEditText(const QString& EditText) const
{
    if (!IsMasked())
        return EditText;
    QString Result = FEmptyText;
    // Literals come from the mask whatever EditText holds there. A short text leaves the remaining
    // places blank and a long one is cut off; characters are not tested.
    for (int P = 0; P < MaxChars() && P < EditText.size(); ++P)
        if (!IsLiteral(P))
            Result[P] = EditText[P];
    return Result;
}

int TEditMaskVo::Validate(const QString& EditText) const
{
    if (!IsMasked())
        return -1;
    const QString Edit = NormalizeEditText(EditText);
    for (int P = 0; P < MaxChars(); ++P) {
        if (IsLiteral(P))
            continue;
        const QChar C = Edit[P];
        // A space counts as empty except in a place that takes any character, where it is real
        // input.
        const bool Empty = C == FBlank || (C == u' ' && Place(P).Kind != TKind::Any);
        // An empty place fails only if required, a filled one only if its character does not fit.
        // With "99/00", "__/12" is valid and "12/_4" fails at 3.
        if (Empty ? Place(P).Required : !IsCharValid(P, C))
            return P;
    }
    return -1;
}

void TEditMaskVo::CheckValid(const QString& EditText) const
{
    if (const int Pos = Validate(EditText); Pos >= 0)
        throw EDBEditError(Pos);
}

// ---- TMaskEditStateVo --------------------------------------------------------------------------

TMaskEditStateVo::TMaskEditStateVo(TEditMaskVo Mask) : FMask(std::move(Mask)), FEditText(FMask.EmptyText())
{
    SetCursor(FMask.NextEditPos(0));
}

void TMaskEditStateVo::SetMask(const TEditMaskVo& Mask)
{
    // Read before the mask is replaced, since Text interprets the edit text through the current
    // mask.
    const QString Keep = Text();
    FMask = Mask;
    FEditText = FMask.TextToEditText(Keep);
    SetCursor(FMask.NextEditPos(0));
}

void TMaskEditStateVo::SetEditText(const QString& Value)
{
    FEditText = FMask.NormalizeEditText(Value);
    // The selection collapses to a plain insertion point, pulled back if the new text is shorter.
    SetSel(std::min(FSelStart, int(FEditText.size())), 0);
}

void TMaskEditStateVo::SetText(const QString& Value)
{
    SetEditText(FMask.TextToEditText(Value));
}

void TMaskEditStateVo::SetSel(int Start, int Length)
{
    const int Size = int(FEditText.size());
    FSelStart = std::clamp(Start, 0, Size);
    // Uses the start just clamped, so the order matters. In an eight-character text, SetSel(8, 1)
    // ends as an empty selection at 8, which is how the caret rests at the end.
    FSelLength = std::clamp(Length, 0, Size - FSelStart);
}

void TMaskEditStateVo::SetCursor(int Pos)
{
    SetSel(Pos, 1);
}

void TMaskEditStateVo::BlankSelection()
{
    // Literals inside the selection are left alone. The selection itself is kept too, so callers
    // can still use FSelStart to place the caret afterwards.
    for (int P = FSelStart; P < FSelStart + FSelLength; ++P)
        if (FMask.IsEditable(P))
            FEditText[P] = FMask.Blank();
    FModified = true;
}

bool TMaskEditStateVo::TypeChar(QChar C)
{
    if (!FMask.IsMasked())
        return false;
    if (MultiSelection()) {
        BlankSelection();
        SetCursor(FMask.NextEditPos(FSelStart));
    }
    // The selection may start on a literal, so the target is the next editable place rather than
    // FSelStart itself.
    const int Pos = FMask.NextEditPos(FSelStart);
    if (Pos >= FMask.MaxChars())
        return false;
    QChar Converted;
    if (FMask.IsCharValid(Pos, C, &Converted)) {
        FEditText[Pos] = Converted;
        FModified = true;
        // Skips literals at once: after typing "12" into "00/00" the caret is at 3, past the
        // separator.
        SetCursor(FMask.NextEditPos(Pos + 1));
        return true;
    }
    // Only literals after the current place are searched. With "1_/__" and the caret at 1, '/'
    // moves it to 3 and changes no text; typed again there, it is refused.
    if (const int Lit = FMask.FindLiteral(Pos, C); Lit >= 0) {
        SetCursor(FMask.NextEditPos(Lit + 1));
        return true;
    }
    return false;
}

bool TMaskEditStateVo::Backspace()
{
    if (MultiSelection()) {
        BlankSelection();
        SetCursor(FMask.NextEditPos(FSelStart));
        return true;
    }
    // Looks strictly before the caret, so from 3 in "12/34" it blanks place 1, giving "1_/34" with
    // the caret on 1.
    const int Pos = FMask.PriorEditPos(FSelStart);
    if (Pos < 0)
        return false;
    FEditText[Pos] = FMask.Blank();
    FModified = true;
    SetCursor(Pos);
    return true;
}

bool TMaskEditStateVo::Delete()
{
    if (MultiSelection()) {
        BlankSelection();
        SetCursor(FMask.NextEditPos(FSelStart));
        return true;
    }
    const int Pos = FMask.NextEditPos(FSelStart);
    if (Pos >= FMask.MaxChars())
        return false;
    FEditText[Pos] = FMask.Blank();
    FModified = true;
    // The caret stays on the blanked place, as nothing moves up to fill it; repeating the key does
    // not eat the following places.
    SetCursor(Pos);
    return true;
}

bool TMaskEditStateVo::Paste(const QString& Value)
{
    if (!FMask.IsMasked() || Value.isEmpty())
        return false;
    if (MultiSelection())
        BlankSelection();
    int Pos = FMask.NextEditPos(FSelStart);
    // Each pass advances the place, the input or both, so the loop ends.
    for (int I = 0; Pos < FMask.MaxChars() && I < Value.size();) {
        const QChar C = Value[I];
        QChar Converted;
        if (FMask.IsLiteral(Pos)) {
            // A matching character is used up with the literal; any other stays for the next
            // place, so "1234" fills "00/00" as "12/34".
            I += C == FMask.LiteralAt(Pos);
            ++Pos;
        } else if (FMask.IsCharValid(Pos, C, &Converted)) {
            FEditText[Pos++] = Converted;
            ++I;
        } else {
            // A separator typed ahead of its place skips the places before it; anything else
            // that the place does not take is dropped.
            if (const int Lit = FMask.FindLiteral(Pos, C); Lit >= 0)
                Pos = Lit + 1;
            ++I;
        }
    }
    FModified = true;
    SetCursor(FMask.NextEditPos(Pos));
    return true;
}

QString TMaskEditStateVo::Cut()
{
    // Taken before blanking, and from the shown text, so it includes any literals and blank
    // characters in the selection.
    const QString Result = SelText();
    // A single selected character is enough here, whereas Backspace and Delete treat that as the
    // caret.
    if (FSelLength > 0) {
        BlankSelection();
        SetCursor(FMask.NextEditPos(FSelStart));
    }
    return Result;
}

void TMaskEditStateVo::MoveLeft()
{
    const int Pos = FMask.PriorEditPos(FSelStart);
    // With no editable place to the left, the caret goes to the first one instead of leaving the
    // places.
    SetCursor(Pos < 0 ? FMask.NextEditPos(0) : Pos);
}

void TMaskEditStateVo::MoveRight()
{
    // A longer selection is left at its far end: start 0 and length 3 continues from 3. At the end
    // the length is 0, and stepping by 1 still yields MaxChars.
    SetCursor(FMask.NextEditPos(FSelStart + (FSelLength > 0 ? FSelLength : 1)));
}

void TMaskEditStateVo::MoveHome()
{
    SetCursor(FMask.NextEditPos(0));
}

void TMaskEditStateVo::MoveEnd()
{
    // Past the last place nothing is selected; TypeChar and Delete refuse there, while Backspace
    // reaches the last editable place.
    SetCursor(FMask.MaxChars());
}

} // namespace vorlane
