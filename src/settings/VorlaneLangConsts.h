#pragma once
// TVorlaneLanguageConsts: every caption, hint, question and message the library shows, each a
// published string property, so a language file (a component stream of this class) can replace
// any of them by name. LibraryTexts() is the process-wide instance that library code reads its
// texts from; it is created on first use, registered with the language manager so switching
// the language re-reads it, and lives until the process ends.
// Invariants: the properties, their English defaults and TextNames() come from the one list in
// VorlaneLangConstsList.h and keep its order; a new instance holds the English defaults.
#include <QString>
#include <QStringList>
#include <array>

#include "platform/core/Component.h"
#include "settings/VorlaneLangConstsList.h"

namespace vorlane {

//! The position of a library text in the list (ltxCopy, ltxPageOfPages, …).
enum TLibraryTextId : int {
#define VORLANE_TEXT_ID(Name, English) ltx##Name,
    VORLANE_LIBRARY_TEXTS(VORLANE_TEXT_ID)
#undef VORLANE_TEXT_ID
        ltxCount
};

class TVorlaneLanguageConsts : public TComponent
{
    Q_OBJECT
#define VORLANE_TEXT_PROPERTY(Name, English) Q_PROPERTY(QString Name READ Name WRITE Set##Name)
    VORLANE_LIBRARY_TEXTS(VORLANE_TEXT_PROPERTY)
#undef VORLANE_TEXT_PROPERTY

public:
    explicit TVorlaneLanguageConsts(QObject* AOwner = nullptr);
    ~TVorlaneLanguageConsts() override;

    // ---- the list ----
    static constexpr int TextCount = ltxCount;
    //! The property names in list order.
    static const QStringList& TextNames();
    //! The English text of a position; raises EListError "List index out of bounds (%d)".
    static QString DefaultText(int Id);

    // ---- by position ----
    QString Text(int Id) const;
    void SetText(int Id, const QString& Value);
    //! Puts every text back to its English default.
    void RestoreDefaults();

    // ---- the texts (Copy(), SetCopy(…), PageOfPages(), …) ----
#define VORLANE_TEXT_ACCESSORS(Name, English)                                                                          \
    QString Name() const                                                                                               \
    {                                                                                                                  \
        return FTexts[ltx##Name];                                                                                      \
    }                                                                                                                  \
    void Set##Name(const QString& Value)                                                                               \
    {                                                                                                                  \
        FTexts[ltx##Name] = Value;                                                                                     \
    }
    VORLANE_LIBRARY_TEXTS(VORLANE_TEXT_ACCESSORS)
#undef VORLANE_TEXT_ACCESSORS

private:
    static void CheckId(int Id);

    std::array<QString, ltxCount> FTexts;
};

//! The library's texts, created on first use (without owner) and registered with the language
//! manager under its class name, file base "VorlaneLangConsts" and default language "ENU".
TVorlaneLanguageConsts* LibraryTexts();

} // namespace vorlane
