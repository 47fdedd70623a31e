#pragma once
// Private to the text form of component streams (ObjectText*.cpp): the converters' entry
// points and the character classes both directions share. Names are checked as code units,
// so the same rules apply to the bytes of the binary form and to decoded text.
#include <QByteArray>
#include <QByteArrayView>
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

//! The text of the object the reader is at (after the signature); Reserve is a guess of its
//! size. Raises EReadError for a corrupt input.
QByteArray BinaryToText(TReader& Reader, qsizetype Reserve);

//! The binary form (with signature) of the object in Text. Raises EParserError.
QByteArray TextToBinary(QByteArrayView Text);

} // namespace textform
} // namespace vorlane
