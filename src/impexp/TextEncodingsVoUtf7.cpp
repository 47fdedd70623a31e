// UTF-7: Unicode text in 7-bit bytes. Letters, digits, blanks, line breaks and ' ( ) , - . / : ?
// are written as themselves, "+" as "+-", every other run of characters as "+", the modified
// base64 of its UTF-16 big-endian units and a closing "-". The decoder takes any 7-bit
// character directly, as decoders should, and refuses base64 runs whose leftover bits are not
// zero padding, which only a damaged text has.
#include "impexp/TextEncodingsVo.h"

namespace vorlane {

namespace {

// The index of a character is its 6-bit value, so this order and the ranges in Base64Value must
// stay in step.
constexpr char Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of Base64Chars; -1 marks a byte that ends a base64 run, '-' among them.
int Base64Value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// '+' is left out because it opens a run and Encode gives it a branch of its own.
bool IsDirect(char16_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '\'':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '?':
    case ' ':
    case '\t':
    case '\r':
    case '\n': return true;
    default: return false;
    }
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A run may span several Encode or Decode calls, so its state lives in the fields. Both directions
// use the same fields, so one object must not encode and decode by turns.
class TUtf7EncodingVo : public TTextEncodingVo
{
public:
    QString Name() const override { return QStringLiteral("UTF-7"); }

    void Encode(QStringView Text, QByteArray& Out) override
    {
        const qsizetype n = Text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = Text[i].unicode();
            // Both halves of a pair must lie in the same Text, since only its neighbours are
            // looked at; a high half in last place raises.
            if (IsHighSurrogate(c) ? !(i + 1 < n && IsLowSurrogate(Text[i + 1].unicode()))
                                   : IsLowSurrogate(c) && !(i > 0 && IsHighSurrogate(Text[i - 1].unicode())))
                RaiseUnencodable(c);
            if (IsDirect(c)) {
                EndRun(Out);
                Out.append(char(c));
            } else if (c == '+') {
                EndRun(Out);
                Out.append("+-", 2);
            } else {
                if (!FInRun) {
                    Out.append('+');
                    FInRun = true;
                }
                // At most 4 bits wait here from the unit before, so 16 more fit easily; older bits
                // shifted out at the top were already written. U+00E9 gives the digits 0 and 14,
                // "AO", and leaves the 4 bits 1001.
                FBits = (FBits << 16) | c;
                FBitCount += 16;
                while (FBitCount >= 6) {
                    FBitCount -= 6;
                    Out.append(Base64Chars[(FBits >> FBitCount) & 0x3F]);
                }
            }
        }
    }

    void FinishEncode(QByteArray& Out) override { EndRun(Out); }

    bool Decode(QByteArrayView Bytes, QString& Out, bool Last, qsizetype& ErrorAt) override
    {
        const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
        const qsizetype n = Bytes.size();
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char b = p[i];
            if (b >= 0x80) {
                ErrorAt = i;
                return false;
            }
            if (FInRun) {
                const int v = Base64Value(b);
                if (v >= 0) {
                    FJustShifted = false;
                    FBits = (FBits << 6) | quint32(v);
                    FBitCount += 6;
                    // "AOk" brings 18 bits: the upper 16 are U+00E9, and the 2 left over are
                    // padding or the start of the next unit.
                    if (FBitCount >= 16) {
                        FBitCount -= 16;
                        if (!PutUnit(char16_t((FBits >> FBitCount) & 0xFFFF), Out)) {
                            ErrorAt = i;
                            return false;
                        }
                    }
                    continue;
                }
                if (FJustShifted) {
                    // "+-" is a plus sign; "+" before anything else is no base64 run at all.
                    if (b != '-') {
                        ErrorAt = i;
                        return false;
                    }
                    Out.append(QChar(u'+'));
                    FInRun = false;
                    FJustShifted = false;
                    continue;
                }
                // The run ends at the first byte that is no base64 digit. Unless it is '-', that
                // byte is text itself and goes on to the code below.
                if (!EndDecodeRun()) {
                    ErrorAt = i;
                    return false;
                }
                if (b == '-')
                    continue; // the run's terminator belongs to it
            }
            if (b == '+') {
                FInRun = true;
                FJustShifted = true;
                FBits = 0;
                FBitCount = 0;
            } else {
                Out.append(QChar(char16_t(b)));
            }
        }
        // The text may end inside a run without '-', but not right after its '+' or with bad
        // leftover bits. With an empty last block, ErrorAt is -1, the last byte of the block
        // before.
        if (Last && FInRun && (FJustShifted || !EndDecodeRun())) {
            ErrorAt = n - 1;
            return false;
        }
        return true;
    }

private:
    void EndRun(QByteArray& Out)
    {
        if (!FInRun)
            return;
        // Pads the last digit with zero bits on the right: 1001 becomes 100100, which is 36 or
        // 'k', so U+00E9 is written "+AOk-".
        if (FBitCount > 0)
            Out.append(Base64Chars[(FBits << (6 - FBitCount)) & 0x3F]);
        // Written even where the next character would end the run, because the decoder swallows
        // one '-': a real hyphen after the run then survives as the second of "--".
        Out.append('-');
        FInRun = false;
        FBits = 0;
        FBitCount = 0;
    }

    //! Leftover bits must be fewer than a base64 digit and zero; no surrogate may wait.
    bool EndDecodeRun()
    {
        // "+AOk-" leaves the bits 00 and passes; "+AOl-" leaves 01 and fails.
        const bool ok = FBitCount < 6 && (FBits & ((1u << FBitCount) - 1)) == 0 && FHigh == 0;
        FInRun = false;
        FBits = 0;
        FBitCount = 0;
        return ok;
    }

    // Holds a high surrogate back until its low half comes, so Out never receives half a pair;
    // false for a half without its partner.
    bool PutUnit(char16_t Unit, QString& Out)
    {
        if (FHigh != 0) {
            if (!IsLowSurrogate(Unit))
                return false;
            Out.append(QChar(FHigh));
            Out.append(QChar(Unit));
            FHigh = 0;
        } else if (IsHighSurrogate(Unit)) {
            FHigh = Unit;
        } else if (IsLowSurrogate(Unit)) {
            return false;
        } else {
            Out.append(QChar(Unit));
        }
        return true;
    }

    bool FInRun = false;
    bool FJustShifted = false;
    quint32 FBits = 0;
    int FBitCount = 0;
    // 0 means that none waits, which is unambiguous as 0 is no surrogate.
    char16_t FHigh = 0;
};

} // namespace

std::unique_ptr<TTextEncodingVo> CreateUtf7Encoding()
{
    return std::make_unique<TUtf7EncodingVo>();
}

} // namespace vorlane
