#pragma once
// TLikePatternVo: a LIKE pattern of the memory table's expressions, cut into its pieces once so
// that matching a value only compares characters.
// Rules (the same for constant patterns and for patterns built while evaluating):
//  - "%" stands for any run of characters, "_" for exactly one unless it was compiled as an
//    ordinary character; there is no escape character;
//  - runs of "%" (and, with the wildcard "_", a "_" beside a "%") count as one "%";
//  - a value equal to the pattern as written always matches;
//  - ignoring case compares the upper case of each UTF-16 unit of the value with the upper-cased
//    pattern, unit by unit, so no upper-cased copy of the value is ever made;
//  - the pieces between two "%" are found leftmost first.
#include <QString>
#include <QStringView>
#include <vector>

namespace vorlane {

//! The upper case of one UTF-16 unit, as QChar::toUpper gives it (a table for ASCII).
char16_t ExprUpperUnit(char16_t Unit) noexcept;

class TLikePatternVo
{
public:
    TLikePatternVo() = default;
    TLikePatternVo(const QString& Pattern, bool UnderscoreWild);

    bool Matches(QStringView Value, bool IgnoreCase) const;

    const QString& Pattern() const { return FOriginal; }
    bool UnderscoreWild() const { return FWild; }
    //! What a match tests, for diagnostics: "any", "exact", "prefix", "suffix", "infix" or
    //! "pattern" (several pieces, or wildcards inside the pieces).
    QString Shape() const;

private:
    //! The normalised pattern in one case, cut at its "%".
    struct TForm
    {
        QString Whole;
        bool AnyText = false; //!< the pattern is "%"
        bool HasPercent = false;
        bool HasWild = false;        //!< a wildcard "_" somewhere
        QString Head;                //!< before the first "%"
        std::vector<QString> Middle; //!< non-empty pieces between the first and the last "%"
        QString Tail;                //!< after the last "%"

        void Cut(const QString& Normal, bool UnderscoreWild);
    };

    bool MatchForm(QStringView Value, const TForm& Form, bool IgnoreCase) const;
    bool SegmentAt(QStringView Value, qsizetype At, QStringView Segment, bool IgnoreCase, bool Wild) const;
    qsizetype Find(QStringView Value, qsizetype From, QStringView Segment, bool IgnoreCase, bool Wild) const;

    QString FOriginal;
    bool FWild = true;
    TForm FExact;
    TForm FUpper;
};

} // namespace vorlane
