#pragma once
/*
 * The edit-mask engine: the platform's mask syntax and the overwrite editing of a masked edit,
 * with no widget (the edit controls, the date-time edit, the grids' in-place editor and the
 * filter row all drive it).
 *
 * A mask is "<positions>[;<save>[;<blank>]]". Each position is a literal or an editable place:
 *   0 digit (required)   9 digit (optional)     # digit, '+', '-' or space (optional)
 *   L letter (required)  l letter (optional)    A letter or digit (required)  a (optional)
 *   C any character (required)                  c any character (optional)
 *   /  the date separator   :  the time separator   _  a space   \x  x itself
 *   any other character is itself.
 * Directives take no place: '!' keeps optional places as leading blanks in Text (trailing
 * otherwise), '>' upper-cases and '<' lower-cases what follows, '<>' ends case conversion.
 * <save> '0' keeps the literals out of Text; <blank> is the character shown in an empty place
 * ('_' when not given). A mask is read as written: an unknown character is a literal, a
 * trailing '\' is ignored, an empty position part means no mask.
 *
 * EditText is what the control shows (every place, blanks and literals included); Text is what
 * a field stores (blanks as spaces and trimmed from the optional end, literals kept only when
 * saved). The caret is a one-character selection on an editable place (empty at the end); typing
 * overwrites and skips literals, typing a literal's character jumps past it, Backspace and
 * Delete blank places without shifting the others.
 *
 * Invariants of TMaskEditStateVo: EditText always has exactly MaxChars characters with every
 * literal in its place; the selection lies within it.
 */
#include "platform/core/Exceptions.h"

#include <QChar>
#include <QString>
#include <vector>

namespace vorlane {

//! The message of a text that does not fit its mask.
inline constexpr const char* SMaskEditErr = "Invalid input value.  Use escape key to abandon changes";

//! The platform's error of a masked edit; Position is the first place that does not fit.
class EDBEditError : public Exception
{
public:
    explicit EDBEditError(int Position, QString Message = QString::fromLatin1(SMaskEditErr))
        : Exception(std::move(Message)), FPosition(Position)
    {
    }
    int Position() const { return FPosition; }
    const char* ClassName() const noexcept override { return "EDBEditError"; }

private:
    int FPosition;
};

struct TMaskSeparatorsVo
{
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    //! The separators of the current format settings.
    static TMaskSeparatorsVo Current();
};

class TEditMaskVo
{
public:
    TEditMaskVo() = default;
    explicit TEditMaskVo(const QString& EditMask, TMaskSeparatorsVo Separators = TMaskSeparatorsVo::Current());

    const QString& EditMask() const { return FEditMask; }
    bool IsMasked() const { return !FPlaces.empty(); }
    bool SaveLiterals() const { return FSaveLiterals; }
    QChar Blank() const { return FBlank; }
    bool ReverseDirection() const { return FReverse; }
    //! Places in the edit text.
    int MaxChars() const { return int(FPlaces.size()); }

    bool IsLiteral(int Pos) const { return Place(Pos).Kind == TKind::Literal; }
    bool IsEditable(int Pos) const { return Pos >= 0 && Pos < MaxChars() && !IsLiteral(Pos); }
    bool IsRequired(int Pos) const { return IsEditable(Pos) && Place(Pos).Required; }
    QChar LiteralAt(int Pos) const { return Place(Pos).Literal; }
    //! The edit text of an empty control: literals in place, blanks elsewhere.
    const QString& EmptyText() const { return FEmptyText; }

    //! Whether C may go into place Pos; Converted receives it after case conversion.
    bool IsCharValid(int Pos, QChar C, QChar* Converted = nullptr) const;
    //! The first editable place at or after Pos, or MaxChars.
    int NextEditPos(int Pos) const;
    //! The last editable place before Pos, or -1.
    int PriorEditPos(int Pos) const;
    //! The first literal place after Pos showing C, or -1.
    int FindLiteral(int Pos, QChar C) const;

    //! Text from an edit text.
    QString EditTextToText(const QString& EditText) const;
    //! The edit text that shows Text (as a field stores it, with or without literals).
    QString TextToEditText(const QString& Text) const;
    //! Any string made into a well-formed edit text (length, literals in place).
    QString NormalizeEditText(const QString& EditText) const;
    //! The first place that does not fit (a required place left blank, a character the place
    //! does not take), or -1 when the edit text is valid.
    int Validate(const QString& EditText) const;
    //! Raises EDBEditError at the first place that does not fit.
    void CheckValid(const QString& EditText) const;

private:
    enum class TKind { Literal, Digit, DigitSign, Letter, LetterOrDigit, Any };
    enum class TCase { None, Upper, Lower };
    struct TPlace
    {
        TKind Kind = TKind::Literal;
        bool Required = false;
        QChar Literal;
        TCase Case = TCase::None;
    };
    void Parse(const QString& Positions, TMaskSeparatorsVo Separators);
    const TPlace& Place(int Pos) const { return FPlaces[size_t(Pos)]; }
    //! Fills the editable places from Raw, aligned left or (reverse) right.
    QString FillPlaces(const QString& Raw, QChar Missing) const;
    QChar Placed(int Pos, QChar C) const;

    QString FEditMask;
    std::vector<TPlace> FPlaces;
    QString FEmptyText;
    bool FSaveLiterals = true;
    bool FReverse = false;
    QChar FBlank = u'_';
};

//! The editing state of a masked edit: its edit text and selection, changed key by key.
class TMaskEditStateVo
{
public:
    TMaskEditStateVo() = default;
    explicit TMaskEditStateVo(TEditMaskVo Mask);

    const TEditMaskVo& Mask() const { return FMask; }
    //! A new mask keeps the current Text.
    void SetMask(const TEditMaskVo& Mask);

    const QString& EditText() const { return FEditText; }
    void SetEditText(const QString& Value);
    QString Text() const { return FMask.EditTextToText(FEditText); }
    void SetText(const QString& Value);
    //! True when nothing was entered (the edit text is the empty one).
    bool IsEmpty() const { return FEditText == FMask.EmptyText(); }
    void Clear() { SetEditText(FMask.EmptyText()); }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // --- Selection -------------------------------------------------------------------------------
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    void SetSel(int Start, int Length);
    QString SelText() const { return FEditText.mid(FSelStart, FSelLength); }
    //! Puts the caret on place Pos: that character selected (nothing at the end).
    void SetCursor(int Pos);
    void SelectAll() { SetSel(0, FMask.MaxChars()); }

    // --- Editing (each returns false when the key was refused) ------------------------------
    bool TypeChar(QChar C);
    bool Backspace();
    bool Delete();
    //! Puts Value in from the caret on, place by place; what does not fit is dropped.
    bool Paste(const QString& Value);
    //! The selected text, blanked out of the edit text.
    QString Cut();

    // --- Caret moves ------------------------------------------------------------------------
    void MoveLeft();
    void MoveRight();
    void MoveHome();
    void MoveEnd();

private:
    //! Blanks the editable places of the selection.
    void BlankSelection();
    bool MultiSelection() const { return FSelLength > 1; }

    TEditMaskVo FMask;
    QString FEditText;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FModified = false;
};

} // namespace vorlane
