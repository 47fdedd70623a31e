// The page set-up dialog: it shows the service's values, writes them back only when accepted,
// inserts macros at the caret of the editor that had the focus, and previews again from the
// preview's setup button.
#include "PrintTestSupport.h"

#include "print/PrintPageSetupDialogVo.h"
#include "print/PrvFrmVo.h"
#include "print/TextGridPrintServiceVo.h"

#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

using TDialog = TfSpreadGridsPrintPageSetupDialogVo;

void Focus(QWidget* W)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(W, &in);
}

} // namespace

TEST(PageSetupDialog, ShowsAndWritesBackTheSetup)
{
    TTextGridPrintServiceVo service;
    service.PageHeader()->SetLeftText(QStringLiteral("old left"));
    service.PageFooter()->SetCenterText(QStringLiteral("Page &[Page]"));
    {
        TDialog dialog(&service);
        EXPECT_TRUE(dialog.PortraitButton()->isChecked());
        EXPECT_TRUE(dialog.AdjustToButton()->isChecked());
        EXPECT_EQ(dialog.ScaleEdit()->value(), 100);
        EXPECT_DOUBLE_EQ(dialog.MarginEdit(0)->value(), 0.7);
        EXPECT_DOUBLE_EQ(dialog.MarginEdit(1)->value(), 0.8) << "0.75 inch shown to one decimal";
        EXPECT_EQ(dialog.TextEditor(TDialog::teFooterCenter)->toPlainText(), QStringLiteral("Page &[Page]"));
        QTest::mouseClick(dialog.LandscapePicture(), Qt::LeftButton);
        EXPECT_TRUE(dialog.LandscapeButton()->isChecked());
        dialog.FitToButton()->setChecked(true);
        dialog.PagesWideEdit()->setValue(2);
        dialog.MarginEdit(0)->setValue(1.0);
        dialog.TextEditor(TDialog::teHeaderLeft)->clear();
        dialog.TextEditor(TDialog::teHeaderRight)->setPlainText(QStringLiteral("right side"));
        dialog.reject();
    }
    EXPECT_EQ(service.Orientation(), poPortrait) << "a rejected dialog changes nothing";
    TDialog dialog(&service);
    QTest::mouseClick(dialog.LandscapePicture(), Qt::LeftButton);
    dialog.FitToButton()->setChecked(true);
    dialog.PagesWideEdit()->setValue(2);
    dialog.MarginEdit(0)->setValue(1.0);
    dialog.TextEditor(TDialog::teHeaderLeft)->clear();
    dialog.TextEditor(TDialog::teHeaderRight)->setPlainText(QStringLiteral("right side"));
    dialog.accept();
    EXPECT_EQ(service.Orientation(), poLandscape);
    EXPECT_EQ(service.ScalingMode(), smFitToPagesVo);
    EXPECT_EQ(service.FitToPagesWide(), 2);
    EXPECT_EQ(service.PageMargins()->Left(), Currency(1));
    EXPECT_TRUE(service.PageHeader()->LeftText().isEmpty()) << "an emptied editor clears its text";
    EXPECT_TRUE(service.PageHeader()->RightText().contains(QStringLiteral("\\qr"))) << "right text aligned right";
    EXPECT_TRUE(service.PageHeader()->RightText().contains(QStringLiteral("right side")));
}

TEST(PageSetupDialog, MacroButtonsInsertIntoTheFocusedEditorAndTakeNoFocus)
{
    struct Case
    {
        TDialog::TMacroButton Button;
        const char* Macro;
    };
    TTextGridPrintServiceVo service;
    TDialog dialog(&service);
    QTextEdit* editor = dialog.TextEditor(TDialog::teFooterRight);
    Focus(editor);
    for (const Case c : {Case{TDialog::mbPage, "&[Page]"}, Case{TDialog::mbPages, "&[Pages]"},
                         Case{TDialog::mbDate, "&[Date]"}, Case{TDialog::mbShortDate, "&[ShortDate]"},
                         Case{TDialog::mbLongDate, "&[LongDate]"}, Case{TDialog::mbTime, "&[Time]"}}) {
        EXPECT_EQ(dialog.MacroButton(c.Button)->focusPolicy(), Qt::NoFocus);
        editor->clear();
        editor->insertPlainText(QStringLiteral("ab"));
        QTextCursor caret = editor->textCursor();
        caret.setPosition(1);
        editor->setTextCursor(caret);
        QTest::mouseClick(dialog.MacroButton(c.Button), Qt::LeftButton);
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("a%1b").arg(QLatin1String(c.Macro)));
    }
    EXPECT_TRUE(dialog.TextEditor(TDialog::teHeaderLeft)->toPlainText().isEmpty());
}

TEST(PageSetupDialog, TheFontButtonChangesTheSelection)
{
    TTestDialogProvider dialogs;
    TPrintDialogProviderScopeVo scope(dialogs);
    dialogs.FontDialog = [](QFont& font) {
        font.setBold(true);
        return true;
    };
    TTextGridPrintServiceVo service;
    TDialog dialog(&service);
    QTextEdit* editor = dialog.TextEditor(TDialog::teHeaderCenter);
    Focus(editor);
    editor->setPlainText(QStringLiteral("bold me"));
    editor->selectAll();
    QTest::mouseClick(dialog.MacroButton(TDialog::mbFont), Qt::LeftButton);
    EXPECT_TRUE(editor->currentCharFormat().font().bold());
}

TEST(PageSetupDialog, ThePreviewsSetupButtonShowsItAndPreviewsAgain)
{
    TTestDialogProvider dialogs;
    TPrintDialogProviderScopeVo scope(dialogs);
    dialogs.Dialog = [](QDialog& d) {
        auto& setup = dynamic_cast<TDialog&>(d);
        setup.LandscapeButton()->setChecked(true);
        setup.accept();
        return true;
    };
    TPreviewFormVo form;
    TTextGridPrintServiceVo service;
    service.SetColCount(2);
    service.SetRowCount(3);
    service.PreviewOn(form.PreviewVo1()->Printer());
    EXPECT_EQ(form.PreviewVo1()->Printer()->Metrics().PageWidth, 4676);
    ASSERT_TRUE(form.tbtPrinterSetupDialog()->isEnabled());
    form.tbtPrinterSetupDialog()->click();
    EXPECT_EQ(dialogs.Calls, 1);
    EXPECT_EQ(service.Orientation(), poLandscape);
    EXPECT_EQ(form.PreviewVo1()->Printer()->Metrics().PageWidth, 6744) << "recorded again in landscape";
    EXPECT_EQ(form.PreviewVo1()->PageCount(), 1);
}
