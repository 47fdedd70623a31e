#pragma once
// Measuring fixed-layout text files. Positions and sizes in such a file count characters (code
// points), as every other reader of the file counts them: a character outside the Basic
// Multilingual Plane is one character, though a QString holds it as two UTF-16 units.
// Invariant: an offset these helpers answer never falls between the two halves of a pair.
#include <QStringView>

namespace vorlane::impexp_detail {

//! The number of characters in Text (a surrogate pair counts once).
inline qsizetype CharacterCount(QStringView Text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < Text.size(); ++i, ++count)
        if (Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            ++i;
    return count;
}

//! The UTF-16 offset Count characters after offset From (at most the end of Text).
inline qsizetype AdvanceCharacters(QStringView Text, qsizetype From, qsizetype Count)
{
    qsizetype at = From;
    for (; at < Text.size() && Count > 0; ++at, --Count)
        if (Text[at].isHighSurrogate() && at + 1 < Text.size() && Text[at + 1].isLowSurrogate())
            ++at;
    return at;
}

} // namespace vorlane::impexp_detail
