#pragma once
// Private to the text form of component streams (ObjectText*.cpp): the converters' entry
// points, the character classes both directions share and the output block both build their
// result in. Names are checked as code units, so the same rules apply to the bytes of the
// binary form and to decoded text.
#include <QByteArray>
#include <QByteArrayView>
#include <cstring>
#include <type_traits>

namespace vorlane {

class TReader;

namespace textform {

template <typename Unit>
constexpr bool IsIdentStart(Unit C)
{
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(C));
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

template <typename Unit>
constexpr bool IsIdentChar(Unit C)
{
    const auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(C));
    return IsIdentStart(C) || (u >= '0' && u <= '9');
}

//! The decimal digits of Value at Out, which has room for MaxDecimalDigits bytes (some past
//! the digits may be overwritten); answers the end of the digits.
constexpr int MaxDecimalDigits = 24;
inline char* PutDecimal(char* Out, quint64 Value)
{
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char digits[40];
    char* p = digits + 20; // the digits end here
    while (Value >= 100) {
        const quint64 q = Value / 100;
        p -= 2;
        std::memcpy(p, Pairs + 2 * (Value - q * 100), 2);
        Value = q;
    }
    if (Value >= 10) {
        p -= 2;
        std::memcpy(p, Pairs + 2 * Value, 2);
    } else {
        *--p = char('0' + Value);
    }
    const qsizetype count = digits + 20 - p;
    std::memcpy(Out, p, 20); // fixed size: a few moves instead of a call
    return Out + count;
}

inline char* PutDecimal(char* Out, qint64 Value)
{
    if (Value >= 0)
        return PutDecimal(Out, quint64(Value));
    *Out++ = '-';
    return PutDecimal(Out, 0 - quint64(Value));
}

//! A name as the text form can carry it: identifiers joined by dots.
template <typename Unit>
bool IsDottedIdent(const Unit* Text, qsizetype Count)
{
    if (Count == 0)
        return false;
    bool start = true;
    for (qsizetype i = 0; i < Count; ++i) {
        const Unit c = Text[i];
        if (start) {
            if (!IsIdentStart(c))
                return false;
            start = false;
        } else if (c == Unit('.')) {
            start = true;
        } else if (!IsIdentChar(c)) {
            return false;
        }
    }
    return !start;
}

//! The output of a conversion: one block that grows by half again when a write needs more
//! room, handed over as a QByteArray without a copy.
class TByteBlock
{
public:
    explicit TByteBlock(qsizetype Reserve)
    {
        FBytes.resize(qMax<qsizetype>(Reserve, 256));
        FCur = FBytes.data();
        FEnd = FCur + FBytes.size();
    }

    //! Room for Count more bytes at the returned position; Commit tells where writing ended.
    char* Room(qsizetype Count)
    {
        if (FEnd - FCur < Count)
            Grow(Count);
        return FCur;
    }
    void Commit(char* End) { FCur = End; }

    void Put(char C)
    {
        *Room(1) = C;
        ++FCur;
    }
    void Put(const char* Data, qsizetype Count)
    {
        if (Count <= 0)
            return;
        std::memcpy(Room(Count), Data, size_t(Count));
        FCur += Count;
    }
    template <qsizetype N>
    void Put(const char (&Literal)[N])
    {
        Put(Literal, N - 1);
    }
    void Put(QByteArrayView Bytes) { Put(Bytes.data(), Bytes.size()); }
    void Spaces(qsizetype Count)
    {
        char* at = Room(qMax<qsizetype>(Count, 16));
        if (Count <= 16) { // indentation: two word stores, whatever lies past Count is overwritten later
            constexpr quint64 Blanks = 0x2020202020202020ULL;
            std::memcpy(at, &Blanks, 8);
            std::memcpy(at + 8, &Blanks, 8);
        } else {
            std::memset(at, ' ', size_t(Count));
        }
        FCur = at + Count;
    }
    void Integer(qint64 Value) { FCur = PutDecimal(Room(1 + MaxDecimalDigits), Value); }
    //! Drops the last byte written.
    void Chop() { --FCur; }
    qsizetype Size() const { return FCur - FBytes.constData(); }

    QByteArray Take()
    {
        const qsizetype used = Size();
        FBytes.resize(used);
        if (FBytes.capacity() - used > used / 8)
            FBytes.squeeze();
        FCur = FEnd = nullptr;
        return std::move(FBytes);
    }

private:
    void Grow(qsizetype Count)
    {
        const qsizetype used = Size();
        FBytes.resize(qMax(used + Count, FBytes.size() + FBytes.size() / 2));
        FCur = FBytes.data() + used;
        FEnd = FBytes.data() + FBytes.size();
    }

    QByteArray FBytes;
    char* FCur = nullptr;
    char* FEnd = nullptr;
};

//! The text of the object the reader is at (after the signature); Reserve is a guess of its
//! size. Raises EReadError for a corrupt input.
QByteArray BinaryToText(TReader& Reader, qsizetype Reserve);

//! The binary form (with signature) of the object in Text. Raises EParserError.
QByteArray TextToBinary(QByteArrayView Text);

} // namespace textform
} // namespace vorlane
