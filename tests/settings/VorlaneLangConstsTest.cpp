// The library texts component: its published properties follow the list, start at their
// English texts, and stream like any component.
#include "settings/VorlaneLangConsts.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/streaming/ComponentStreaming.h"
#include "support/TestSupport.h"

using namespace vorlane;

// The expected order comes from the meta object, so the declaration order of the properties and
// the list behind TextNames() must change together.
TEST(VorlaneLangConsts, PublishesEveryTextAsAStringPropertyInListOrder)
{
    TVorlaneLanguageConsts texts;
    QStringList published;
    // Name is a string property as well, but it is no library text, so it is left out before the
    // two lists are compared.
    for (const TPropertyInfo& info : PublishedProperties(texts.metaObject()))
        if (info.Kind == pkString && info.Name != QLatin1String("Name"))
            published.append(info.Name);
    EXPECT_EQ(published, TVorlaneLanguageConsts::TextNames());
    // A new text changes this number and also the index in the error message that the range checks
    // further down expect.
    EXPECT_EQ(TVorlaneLanguageConsts::TextNames().size(), 250);
    EXPECT_EQ(TVorlaneLanguageConsts::TextNames().first(), QStringLiteral("Language"));
    EXPECT_EQ(TVorlaneLanguageConsts::TextNames().last(), QStringLiteral("MemoEditWin_Caption"));
    for (int id = 0; id < TVorlaneLanguageConsts::TextCount; ++id) {
        const QString& name = TVorlaneLanguageConsts::TextNames().at(id);
        // Reading by name through the property system ties three things to one id: the listed
        // name, the property's value and the default text.
        EXPECT_EQ(GetPropertyByName(&texts, name).toString(), TVorlaneLanguageConsts::DefaultText(id))
            << name.toStdString();
        EXPECT_FALSE(TVorlaneLanguageConsts::DefaultText(id).isEmpty()) << name.toStdString();
    }
}

TEST(VorlaneLangConsts, EnglishDefaultsOfTheQuotedTexts)
{
    TVorlaneLanguageConsts t;
    // The comparison is exact, so placeholders, ampersands and outer spaces count, as in "
    // &Margins ".
    const std::pair<QString, QString> cases[] = {
        {t.Language(), "English"},
        {t.PageOfPages(), "Page %d of %d"},
        {t.FieldNameNotFound(), "Field name '%s' not found"},
        {t.FindDialogStringNotFoundMessage(), "String \"%s\" not found."},
        {t.SelectAll(), "Select All"},
        {t.GroupingPanelText(), "Drag a column header here to group by that column"},
        {t.NoDataVo(), "<No Records>"},
        {t.GridLoadingModeTextVo(), "Loading..."},
        {t.DeleteMultipleRecordsQuestionVo(), "Delete %d selected records?"},
        {t.DeleteAllRecordsQuestionVo(), "Delete All records?"},
        {t.SimpFilter_is_greate_than_or_equall_to(), "is greate than or equall to"},
        {t.RightBracketExpectedVo(), "')' expected: "},
        {t.PrnDBGridVoSetupDialog_Margins(), " &Margins "},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(VorlaneLangConsts, TextsChangeByNameOrPositionAndRestore)
{
    TVorlaneLanguageConsts t;
    // Three ways of writing reach the same texts: the setter, the property name and the position.
    // Two of them are read back another way below: SetCopy through Text(ltxCopy), and
    // SetText(ltxCut) through Cut().
    t.SetCopy(QStringLiteral("Kopieren"));
    SetPropertyByName(&t, QStringLiteral("Paste"), QStringLiteral("Einf\u00fcgen"));
    t.SetText(ltxCut, QStringLiteral("Ausschneiden"));
    EXPECT_EQ(t.Text(ltxCopy), QStringLiteral("Kopieren"));
    EXPECT_EQ(t.Paste(), QStringLiteral("Einf\u00fcgen"));
    EXPECT_EQ(t.Cut(), QStringLiteral("Ausschneiden"));
    t.RestoreDefaults();
    EXPECT_EQ(t.Copy(), QStringLiteral("Copy"));
    EXPECT_EQ(t.Paste(), QStringLiteral("Paste"));
    EXPECT_EQ(t.Cut(), QStringLiteral("Cut"));

    // Valid positions run from 0 to ltxCount - 1, so ltxCount is the first one past the end.
    // Reading and writing both check the range and put the refused index in the message.
    EXPECT_EQ(ErrorMessageOf<EListError>([&] { t.Text(ltxCount); }), QStringLiteral("List index out of bounds (250)"));
    EXPECT_EQ(ErrorMessageOf<EListError>([&] { t.SetText(-1, {}); }), QStringLiteral("List index out of bounds (-1)"));
}

TEST(VorlaneLangConsts, StreamsAllTextsAndReadsThemBack)
{
    TVorlaneLanguageConsts source;
    // Letters outside Latin-1 and a quote inside a quoted text are the hard cases for the text
    // form, so both must survive the round trip.
    source.SetOKButtonVo(QStringLiteral("\u0414\u0430"));
    source.SetMemoEditWin_Caption(QStringLiteral("Notiz 'eins'"));
    const QString text = ComponentToString(&source);
    // This text was never changed, so finding it shows that texts at their default value are
    // written too.
    EXPECT_TRUE(text.contains(QStringLiteral("  PageOfPages = 'Page %d of %d'\n")));

    // A new target already holds the English texts, so only the two changed ones prove that
    // reading took place.
    TVorlaneLanguageConsts target;
    StringToComponent(text, &target);
    for (int id = 0; id < TVorlaneLanguageConsts::TextCount; ++id)
        EXPECT_EQ(target.Text(id), source.Text(id));
}

TEST(VorlaneLangConsts, LibraryTextsIsOneInstance)
{
    TVorlaneLanguageConsts* texts = LibraryTexts();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(LibraryTexts(), texts);
    EXPECT_EQ(texts->parent(), nullptr);
    // The instance is shared by the whole test program, so a test that changes Language through it
    // has to restore it.
    EXPECT_EQ(texts->Language(), QStringLiteral("English"));
}
