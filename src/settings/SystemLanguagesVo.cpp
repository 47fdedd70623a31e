// The language table. Locale ids are the platform's; names are what each language calls itself.
#include "settings/SystemLanguagesVo.h"

#include <QLocale>

namespace vorlane {

const QList<TSystemLanguageVo>& SystemLanguages()
{
    // Grouped by language, its default sub-locale first.
    static const QList<TSystemLanguageVo> table = {
        {0x0409, QStringLiteral("ENU"), QStringLiteral("en-US"), QStringLiteral("English")},
        {0x0809, QStringLiteral("ENG"), QStringLiteral("en-GB"), QStringLiteral("English")},
        {0x0C09, QStringLiteral("ENA"), QStringLiteral("en-AU"), QStringLiteral("English")},
        {0x1009, QStringLiteral("ENC"), QStringLiteral("en-CA"), QStringLiteral("English")},
        {0x1409, QStringLiteral("ENZ"), QStringLiteral("en-NZ"), QStringLiteral("English")},
        {0x1809, QStringLiteral("ENI"), QStringLiteral("en-IE"), QStringLiteral("English")},
        {0x1C09, QStringLiteral("ENS"), QStringLiteral("en-ZA"), QStringLiteral("English")},
        {0x4009, QStringLiteral("ENN"), QStringLiteral("en-IN"), QStringLiteral("English")},
        {0x0407, QStringLiteral("DEU"), QStringLiteral("de-DE"), QStringLiteral("Deutsch")},
        {0x0807, QStringLiteral("DES"), QStringLiteral("de-CH"), QStringLiteral("Deutsch")},
        {0x0C07, QStringLiteral("DEA"), QStringLiteral("de-AT"), QStringLiteral("Deutsch")},
        {0x1007, QStringLiteral("DEL"), QStringLiteral("de-LU"), QStringLiteral("Deutsch")},
        {0x1407, QStringLiteral("DEC"), QStringLiteral("de-LI"), QStringLiteral("Deutsch")},
        {0x040C, QStringLiteral("FRA"), QStringLiteral("fr-FR"), QStringLiteral("Fran\u00e7ais")},
        {0x080C, QStringLiteral("FRB"), QStringLiteral("fr-BE"), QStringLiteral("Fran\u00e7ais")},
        {0x0C0C, QStringLiteral("FRC"), QStringLiteral("fr-CA"), QStringLiteral("Fran\u00e7ais")},
        {0x100C, QStringLiteral("FRS"), QStringLiteral("fr-CH"), QStringLiteral("Fran\u00e7ais")},
        {0x140C, QStringLiteral("FRL"), QStringLiteral("fr-LU"), QStringLiteral("Fran\u00e7ais")},
        {0x040A, QStringLiteral("ESP"), QStringLiteral("es-ES_tradnl"), QStringLiteral("Espa\u00f1ol")},
        {0x0C0A, QStringLiteral("ESN"), QStringLiteral("es-ES"), QStringLiteral("Espa\u00f1ol")},
        {0x080A, QStringLiteral("ESM"), QStringLiteral("es-MX"), QStringLiteral("Espa\u00f1ol")},
        {0x2C0A, QStringLiteral("ESS"), QStringLiteral("es-AR"), QStringLiteral("Espa\u00f1ol")},
        {0x240A, QStringLiteral("ESO"), QStringLiteral("es-CO"), QStringLiteral("Espa\u00f1ol")},
        {0x340A, QStringLiteral("ESL"), QStringLiteral("es-CL"), QStringLiteral("Espa\u00f1ol")},
        {0x0416, QStringLiteral("PTB"), QStringLiteral("pt-BR"), QStringLiteral("Portugu\u00eas")},
        {0x0816, QStringLiteral("PTG"), QStringLiteral("pt-PT"), QStringLiteral("Portugu\u00eas")},
        {0x0410, QStringLiteral("ITA"), QStringLiteral("it-IT"), QStringLiteral("Italiano")},
        {0x0810, QStringLiteral("ITS"), QStringLiteral("it-CH"), QStringLiteral("Italiano")},
        {0x0413, QStringLiteral("NLD"), QStringLiteral("nl-NL"), QStringLiteral("Nederlands")},
        {0x0813, QStringLiteral("NLB"), QStringLiteral("nl-BE"), QStringLiteral("Nederlands")},
        {0x0419, QStringLiteral("RUS"), QStringLiteral("ru-RU"),
         QStringLiteral("\u0420\u0443\u0441\u0441\u043a\u0438\u0439")},
        {0x0422, QStringLiteral("UKR"), QStringLiteral("uk-UA"),
         QStringLiteral("\u0423\u043a\u0440\u0430\u0457\u043d\u0441\u044c\u043a\u0430")},
        {0x0423, QStringLiteral("BEL"), QStringLiteral("be-BY"),
         QStringLiteral("\u0411\u0435\u043b\u0430\u0440\u0443\u0441\u043a\u0430\u044f")},
        {0x0402, QStringLiteral("BGR"), QStringLiteral("bg-BG"),
         QStringLiteral("\u0411\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0438")},
        {0x0415, QStringLiteral("PLK"), QStringLiteral("pl-PL"), QStringLiteral("Polski")},
        {0x0405, QStringLiteral("CSY"), QStringLiteral("cs-CZ"), QStringLiteral("\u010ce\u0161tina")},
        {0x041B, QStringLiteral("SKY"), QStringLiteral("sk-SK"), QStringLiteral("Sloven\u010dina")},
        {0x0424, QStringLiteral("SLV"), QStringLiteral("sl-SI"), QStringLiteral("Sloven\u0161\u010dina")},
        {0x041A, QStringLiteral("HRV"), QStringLiteral("hr-HR"), QStringLiteral("Hrvatski")},
        {0x040E, QStringLiteral("HUN"), QStringLiteral("hu-HU"), QStringLiteral("Magyar")},
        {0x0418, QStringLiteral("ROM"), QStringLiteral("ro-RO"), QStringLiteral("Rom\u00e2n\u0103")},
        {0x0408, QStringLiteral("ELL"), QStringLiteral("el-GR"),
         QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac")},
        {0x041F, QStringLiteral("TRK"), QStringLiteral("tr-TR"), QStringLiteral("T\u00fcrk\u00e7e")},
        {0x0406, QStringLiteral("DAN"), QStringLiteral("da-DK"), QStringLiteral("Dansk")},
        {0x041D, QStringLiteral("SVE"), QStringLiteral("sv-SE"), QStringLiteral("Svenska")},
        {0x081D, QStringLiteral("SVF"), QStringLiteral("sv-FI"), QStringLiteral("Svenska")},
        {0x0414, QStringLiteral("NOR"), QStringLiteral("nb-NO"), QStringLiteral("Norsk bokm\u00e5l")},
        {0x040B, QStringLiteral("FIN"), QStringLiteral("fi-FI"), QStringLiteral("Suomi")},
        {0x0425, QStringLiteral("ETI"), QStringLiteral("et-EE"), QStringLiteral("Eesti")},
        {0x0426, QStringLiteral("LVI"), QStringLiteral("lv-LV"), QStringLiteral("Latvie\u0161u")},
        {0x0427, QStringLiteral("LTH"), QStringLiteral("lt-LT"), QStringLiteral("Lietuvi\u0173")},
        {0x0429, QStringLiteral("FAR"), QStringLiteral("fa-IR"), QStringLiteral("\u0641\u0627\u0631\u0633\u06cc")},
        {0x0401, QStringLiteral("ARA"), QStringLiteral("ar-SA"),
         QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629")},
        {0x0C01, QStringLiteral("ARE"), QStringLiteral("ar-EG"),
         QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629")},
        {0x040D, QStringLiteral("HEB"), QStringLiteral("he-IL"), QStringLiteral("\u05e2\u05d1\u05e8\u05d9\u05ea")},
        {0x0804, QStringLiteral("CHS"), QStringLiteral("zh-CN"), QStringLiteral("\u4e2d\u6587(\u7b80\u4f53)")},
        {0x0404, QStringLiteral("CHT"), QStringLiteral("zh-TW"), QStringLiteral("\u4e2d\u6587(\u7e41\u9ad4)")},
        {0x0C04, QStringLiteral("ZHH"), QStringLiteral("zh-HK"), QStringLiteral("\u4e2d\u6587(\u9999\u6e2f)")},
        {0x1004, QStringLiteral("ZHI"), QStringLiteral("zh-SG"), QStringLiteral("\u4e2d\u6587(\u65b0\u52a0\u5761)")},
        {0x0411, QStringLiteral("JPN"), QStringLiteral("ja-JP"), QStringLiteral("\u65e5\u672c\u8a9e")},
        {0x0412, QStringLiteral("KOR"), QStringLiteral("ko-KR"), QStringLiteral("\ud55c\uad6d\uc5b4")},
        {0x041E, QStringLiteral("THA"), QStringLiteral("th-TH"), QStringLiteral("\u0e44\u0e17\u0e22")},
        {0x042A, QStringLiteral("VIT"), QStringLiteral("vi-VN"), QStringLiteral("Ti\u1ebfng Vi\u1ec7t")},
        {0x0421, QStringLiteral("IND"), QStringLiteral("id-ID"), QStringLiteral("Indonesia")},
        {0x0439, QStringLiteral("HIN"), QStringLiteral("hi-IN"),
         QStringLiteral("\u0939\u093f\u0928\u094d\u0926\u0940")},
        {0x043F, QStringLiteral("KKZ"), QStringLiteral("kk-KZ"), QStringLiteral("\u049a\u0430\u0437\u0430\u049b")},
    };
    return table;
}

const TSystemLanguageVo* FindSystemLanguage(const QString& Abbr)
{
    for (const TSystemLanguageVo& language : SystemLanguages())
        if (language.Abbr.compare(Abbr, Qt::CaseInsensitive) == 0)
            return &language;
    return nullptr;
}

const TSystemLanguageVo* FindSystemLanguageByLCID(quint32 LCID)
{
    for (const TSystemLanguageVo& language : SystemLanguages())
        if (language.LCID == LCID)
            return &language;
    return nullptr;
}

const TSystemLanguageVo* FindPrimarySystemLanguage(quint32 LCID)
{
    const quint32 primary = PrimaryLanguageOf(LCID);
    for (const TSystemLanguageVo& language : SystemLanguages())
        if (PrimaryLanguageOf(language.LCID) == primary)
            return &language;
    return nullptr;
}

quint32 LocaleToLCID(const QLocale& Locale)
{
    // "de_AT" → "de-AT"; Qt spells Chinese with its script ("zh_CN" stays as is).
    const QString name = Locale.name().replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString language = name.section(QLatin1Char('-'), 0, 0);
    const TSystemLanguageVo* sameLanguage = nullptr;
    for (const TSystemLanguageVo& entry : SystemLanguages()) {
        if (entry.LocaleName.compare(name, Qt::CaseInsensitive) == 0)
            return entry.LCID;
        if (!sameLanguage
            && entry.LocaleName.section(QLatin1Char('-'), 0, 0).compare(language, Qt::CaseInsensitive) == 0)
            sameLanguage = &entry;
    }
    return sameLanguage ? sameLanguage->LCID : 0;
}

} // namespace vorlane
