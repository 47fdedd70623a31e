#pragma once
// The table of languages the language manager knows: the platform's three-letter language
// abbreviation (upper case), its locale id and locale name, and the language's own name.
// The desktop offers no such list, so the library keeps its own.
// Invariants: abbreviations and locale ids are unique; the first entry of each primary
// language (locale id & 0x3FF) is that language's default, so a primary language resolves to
// one abbreviation (0x07 → DEU, 0x04 → CHS).
#include <QList>
#include <QString>

class QLocale;

namespace vorlane {

struct TSystemLanguageVo
{
    quint32 LCID;
    //! "DEA"
    QString Abbr;
    //! "de-AT"
    QString LocaleName;
    //! "Deutsch": what the language calls itself
    QString NativeName;
};

//! The primary language part of a locale id (its low ten bits).
constexpr quint32 PrimaryLanguageOf(quint32 LCID)
{
    return LCID & 0x3FF;
}

const QList<TSystemLanguageVo>& SystemLanguages();
//! The entry with that abbreviation (compared ignoring case), or null.
const TSystemLanguageVo* FindSystemLanguage(const QString& Abbr);
const TSystemLanguageVo* FindSystemLanguageByLCID(quint32 LCID);
//! The default entry of LCID's primary language, or null.
const TSystemLanguageVo* FindPrimarySystemLanguage(quint32 LCID);
//! The locale id of a Qt locale: its language and territory when the table has them, else the
//! language's default entry; 0 for a language the table lacks.
quint32 LocaleToLCID(const QLocale& Locale);

} // namespace vorlane
