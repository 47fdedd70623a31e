/*
 * The page set-up dialog of the grid print services; see PrintPageSetupDialogVo.h.
 */
#include "print/PrintPageSetupDialogVo.h"

#include "common/RtfDocumentVo.h"
#include "print/PrintDialogsVo.h"
#include "print/PrintUtilsVo.h"
#include "settings/VorlaneLangConsts.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace vorlane {
namespace {

// The pixmap is two pixels larger than the sheet because a one pixel outline reaches one pixel
// beyond the rectangle's width and height. The text lines start at 6 and step by 5, giving seven
// on the portrait picture and five on the landscape one.
QPixmap PagePicture(bool Landscape)
{
    const QSize size = Landscape ? QSize(44, 32) : QSize(32, 44);
    QPixmap pm(size.width() + 2, size.height() + 2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, 0), size));
    p.setPen(QColor(120, 120, 120));
    for (int y = 6; y < size.height() - 4; y += 5)
        p.drawLine(5, y, size.width() - 5, y);
    return pm;
}

// The order must match the button numbers and the texts in ApplyTexts. Button has to be 0 to 5, as
// the index is not checked; MacroClicked handles the font button before it gets here.
TPageMacroVo MacroOf(int Button)
{
    static const TPageMacroVo Macros[] = {pmPageVo, pmPagesVo, pmDateVo, pmShortDateVo, pmLongDateVo, pmTimeVo};
    return Macros[Button];
}

//! The margins as the dialog lists them: Left, Top, Bottom, Right, Header, Footer.
double RegionalMargin(const TPageMarginsVo& M, int Index)
{
    switch (Index) {
    case 0: return M.CurRegionalMetricLeft();
    case 1: return M.CurRegionalMetricTop();
    case 2: return M.CurRegionalMetricBottom();
    case 3: return M.CurRegionalMetricRight();
    case 4: return M.CurRegionalMetricHeader();
    default: return M.CurRegionalMetricFooter();
    }
}

// Uses the same index order as RegionalMargin and the margin labels in ApplyTexts. Changing one of
// them alone would store a value under the wrong margin.
void SetRegionalMargin(TPageMarginsVo& M, int Index, double Value)
{
    switch (Index) {
    case 0: M.SetCurRegionalMetricLeft(Value); return;
    case 1: M.SetCurRegionalMetricTop(Value); return;
    case 2: M.SetCurRegionalMetricBottom(Value); return;
    case 3: M.SetCurRegionalMetricRight(Value); return;
    case 4: M.SetCurRegionalMetricHeader(Value); return;
    default: M.SetCurRegionalMetricFooter(Value); return;
    }
}

} // namespace

// The pages are built without texts or values, and ApplyTexts and LoadFromService fill them, so
// both must come after all the widgets exist. Service is read right here and again in accept(), so
// it must not be null and has to outlive the dialog's use.
TfSpreadGridsPrintPageSetupDialogVo::TfSpreadGridsPrintPageSetupDialogVo(TBaseGridPrintServiceVo* Service,
                                                                         QWidget* parent)
    : QDialog(parent), FService(Service)
{
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->addTab(BuildPagePage(), QString());
    FPages->addTab(BuildMarginsPage(), QString());
    FPages->addTab(BuildHeaderFooterPage(), QString());
    layout->addWidget(FPages);
    FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK runs the override below, which stores the values before closing.
    connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(FButtons);
    ApplyTexts();
    LoadFromService();
}

TfSpreadGridsPrintPageSetupDialogVo::~TfSpreadGridsPrintPageSetupDialogVo() = default;

QWidget* TfSpreadGridsPrintPageSetupDialogVo::BuildPagePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    FOrientationBox = new QGroupBox(page);
    auto* orientation = new QHBoxLayout(FOrientationBox);
    FPortraitPicture = new QLabel(FOrientationBox);
    FPortraitPicture->setPixmap(PagePicture(false));
    FPortrait = new QRadioButton(FOrientationBox);
    FLandscapePicture = new QLabel(FOrientationBox);
    FLandscapePicture->setPixmap(PagePicture(true));
    FLandscape = new QRadioButton(FOrientationBox);
    for (QWidget* w : {static_cast<QWidget*>(FPortraitPicture), static_cast<QWidget*>(FPortrait),
                       static_cast<QWidget*>(FLandscapePicture), static_cast<QWidget*>(FLandscape)})
        orientation->addWidget(w);
    orientation->addStretch(1);
    // A label has no click signal, so eventFilter watches for the mouse press and selects the
    // matching radio button.
    FPortraitPicture->installEventFilter(this);
    FLandscapePicture->installEventFilter(this);
    layout->addWidget(FOrientationBox);

    FScalingBox = new QGroupBox(page);
    auto* scaling = new QGridLayout(FScalingBox);
    // Radio buttons exclude each other within one parent. Giving both scaling choices FScalingBox
    // as parent keeps them independent of the orientation pair in its own box.
    FAdjustTo = new QRadioButton(FScalingBox);
    FScale = new QSpinBox(FScalingBox);
    FScale->setRange(1, 1000);
    FNormalSize = new QLabel(FScalingBox);
    FFitTo = new QRadioButton(FScalingBox);
    FPagesWide = new QSpinBox(FScalingBox);
    FPagesWide->setRange(1, 1000);
    FWideBy = new QLabel(FScalingBox);
    FPagesTall = new QSpinBox(FScalingBox);
    FPagesTall->setRange(1, 1000);
    FTall = new QLabel(FScalingBox);
    scaling->addWidget(FAdjustTo, 0, 0);
    scaling->addWidget(FScale, 0, 1);
    scaling->addWidget(FNormalSize, 0, 2, 1, 3);
    scaling->addWidget(FFitTo, 1, 0);
    scaling->addWidget(FPagesWide, 1, 1);
    scaling->addWidget(FWideBy, 1, 2);
    scaling->addWidget(FPagesTall, 1, 3);
    scaling->addWidget(FTall, 1, 4);
    layout->addWidget(FScalingBox);
    layout->addStretch(1);
    return page;
}

// Lays out six label and edit pairs in two columns, filled row by row in the order that
// RegionalMargin uses.
QWidget* TfSpreadGridsPrintPageSetupDialogVo::BuildMarginsPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 6; ++i) {
        FMarginLabels[std::size_t(i)] = new QLabel(page);
        auto* edit = new QDoubleSpinBox(page);
        edit->setDecimals(1);
        edit->setRange(0, 100);
        edit->setSingleStep(0.1);
        FMargins[std::size_t(i)] = edit;
        FMarginLabels[std::size_t(i)]->setBuddy(edit);
        // i / 2 * 2 is an integer division that yields the even rows 0, 2 and 4 for labels, with
        // the edit one row below. Margin 3 has its label in row 2, column 1 and its edit in row 3,
        // column 1.
        grid->addWidget(FMarginLabels[std::size_t(i)], i / 2 * 2, i % 2);
        grid->addWidget(edit, i / 2 * 2 + 1, i % 2);
    }
    // The pairs take rows 0 to 5, so the empty row 6 absorbs the spare height and keeps them
    // together at the top.
    grid->setRowStretch(6, 1);
    return page;
}

QWidget* TfSpreadGridsPrintPageSetupDialogVo::BuildHeaderFooterPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* macros = new QHBoxLayout();
    for (int b = 0; b < mbCount; ++b) {
        auto* button = new QToolButton(page);
        button->setFocusPolicy(Qt::NoFocus); // the editor with the caret keeps the focus
        // The button number is captured by value, since the loop variable is gone by the time of
        // the click.
        connect(button, &QToolButton::clicked, this, [this, b] { MacroClicked(b); });
        FMacroButtons[b] = button;
        macros->addWidget(button);
    }
    macros->addStretch(1);
    layout->addLayout(macros);
    for (int band = 0; band < 2; ++band) {
        auto* box = new QGroupBox(page);
        (band == 0 ? FHeaderBox : FFooterBox) = box;
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            // Header editors take 0 to 2 and footer editors 3 to 5, so the footer centre is 1 * 3
            // + 1 = 4. The te constants and the text list in LoadFromService must follow the same
            // numbering.
            const int index = band * 3 + i;
            FEditorLabels[std::size_t(index)] = new QLabel(box);
            auto* edit = new QTextEdit(box);
            edit->setAcceptRichText(true);
            edit->setMinimumHeight(48);
            // Lets eventFilter note which editor had the focus last; the macro buttons act on that
            // one.
            edit->installEventFilter(this);
            FEditors[index] = edit;
            grid->addWidget(FEditorLabels[std::size_t(index)], 0, i);
            grid->addWidget(edit, 1, i);
        }
        layout->addWidget(box);
    }
    // Gives the macro buttons a target before an editor has received the focus.
    FLastEditor = FEditors[teHeaderLeft];
    return page;
}

// Sets texts only and leaves values alone, so it can run again on a language change without losing
// what the user has entered.
void TfSpreadGridsPrintPageSetupDialogVo::ApplyTexts()
{
    const TVorlaneLanguageConsts& t = *LibraryTexts();
    setWindowTitle(t.PrintPageSetupDialog_Caption());
    FPages->setTabText(0, t.PrintPageSetupDialog_Page());
    FPages->setTabText(1, t.PrintPageSetupDialog_Margins());
    FPages->setTabText(2, t.PrintPageSetupDialog_HeaderFooter());
    FOrientationBox->setTitle(t.PrintPageSetupDialog_Orientation());
    FPortrait->setText(t.PrintPageSetupDialog_Portrait());
    FLandscape->setText(t.PrintPageSetupDialog_Landscape());
    FScalingBox->setTitle(t.PrintPageSetupDialog_Scaling());
    FAdjustTo->setText(t.PrintPageSetupDialog_AdjustTo());
    FNormalSize->setText(t.PrintPageSetupDialog_PrNormalSize());
    FFitTo->setText(t.PrintPageSetupDialog_FitTo());
    FWideBy->setText(t.PrintPageSetupDialog_PageWideBy());
    FTall->setText(t.PrintPageSetupDialog_tall());
    const QString margins[] = {t.PrintPageSetupDialog_Left(),   t.PrintPageSetupDialog_Top(),
                               t.PrintPageSetupDialog_Bottom(), t.PrintPageSetupDialog_Right(),
                               t.PrintPageSetupDialog_Header(), t.PrintPageSetupDialog_Footer()};
    for (std::size_t i = 0; i < 6; ++i)
        FMarginLabels[i]->setText(margins[i]);
    FHeaderBox->setTitle(t.PrintPageSetupDialog_PageHeader());
    FFooterBox->setTitle(t.PrintPageSetupDialog_PageFooter());
    const QString places[] = {t.PrintPageSetupDialog_Left(), t.PrintPageSetupDialog_Center(),
                              t.PrintPageSetupDialog_Right()};
    // Header and footer share the three place names: label 4 takes places[1], the centre.
    for (std::size_t i = 0; i < 6; ++i)
        FEditorLabels[i]->setText(places[i % 3]);
    // One entry per button, short text first and tooltip second, in button order: the six macros
    // as in MacroOf, then the font. The loop below runs to mbCount, so a new button needs an entry
    // here too.
    const std::pair<QString, QString> macros[] = {
        {t.PrintPageSetupDialog_InsertPageNo_Abr(), t.PrintPageSetupDialog_InsertPageNo_Hint()},
        {t.PrintPageSetupDialog_InsertPages_Abr(), t.PrintPageSetupDialog_InsertPages_Hint()},
        {t.PrintPageSetupDialog_InsertDate_Abr(), t.PrintPageSetupDialog_InsertDate_Hint()},
        {t.PrintPageSetupDialog_InsertShortDate_Abr(), t.PrintPageSetupDialog_InsertShortDate_Hint()},
        {t.PrintPageSetupDialog_InsertLongDate_Abr(), t.PrintPageSetupDialog_InsertLongDate_Hint()},
        {t.PrintPageSetupDialog_InsertTime_Abr(), t.PrintPageSetupDialog_InsertTime_Hint()},
        {t.PrintPageSetupDialog_FontAbr(), t.PrintPageSetupDialog_ChangeFont()}};
    for (int b = 0; b < mbCount; ++b) {
        FMacroButtons[b]->setText(macros[b].first);
        FMacroButtons[b]->setToolTip(macros[b].second);
    }
    FButtons->button(QDialogButtonBox::Ok)->setText(t.OKButtonVo());
    FButtons->button(QDialogButtonBox::Cancel)->setText(t.CancelButtonVo());
}

void TfSpreadGridsPrintPageSetupDialogVo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Both events are handled, since the texts can depend on the language as well as the locale.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        ApplyTexts();
}

// Checking one radio button of a pair clears the other, so only the chosen one is set. Values
// outside a spin box's range are pulled to its nearest limit by setValue.
void TfSpreadGridsPrintPageSetupDialogVo::LoadFromService()
{
    (FService->Orientation() == poLandscape ? FLandscape : FPortrait)->setChecked(true);
    (FService->ScalingMode() == smFitToPagesVo ? FFitTo : FAdjustTo)->setChecked(true);
    FScale->setValue(FService->Scale());
    FPagesWide->setValue(FService->FitToPagesWide());
    FPagesTall->setValue(FService->FitToPagesTall());
    // The edits show one decimal, so the value is rounded to match: 2.54 becomes 25.4, then 25,
    // then 2.5.
    for (int i = 0; i < 6; ++i)
        FMargins[std::size_t(i)]->setValue(std::round(RegionalMargin(*FService->PageMargins(), i) * 10) / 10);
    const TPageColontitleVo* header = FService->PageHeader();
    const TPageColontitleVo* footer = FService->PageFooter();
    // Listed in editor order, header before footer and left to right, because the loop below pairs
    // texts and editors by index.
    const QString texts[] = {header->LeftText(), header->CenterText(), header->RightText(),
                             footer->LeftText(), footer->CenterText(), footer->RightText()};
    for (int i = 0; i < 6; ++i)
        SetDocumentTextVo(*FEditors[i]->document(), texts[i]);
}

// The service is written only here, so Cancel leaves it as it was. Both scaling variants are
// stored, including the one not selected, so its numbers are there when the dialog is opened
// again.
void TfSpreadGridsPrintPageSetupDialogVo::accept()
{
    FService->SetOrientation(FLandscape->isChecked() ? poLandscape : poPortrait);
    FService->SetScalingMode(FFitTo->isChecked() ? smFitToPagesVo : smAdjustToScaleVo);
    FService->SetScale(FScale->value());
    FService->SetFitToPagesWide(FPagesWide->value());
    FService->SetFitToPagesTall(FPagesTall->value());
    for (int i = 0; i < 6; ++i)
        SetRegionalMargin(*FService->PageMargins(), i, FMargins[std::size_t(i)]->value());
    // An editor without text yields an empty string and not an RTF document with no content, so a
    // cleared header or footer part is stored as empty.
    const auto text = [this](int i) {
        QTextDocument* doc = FEditors[i]->document();
        return doc->toPlainText().isEmpty() ? QString() : WriteRtfTextVo(*doc);
    };
    TPageColontitleVo* header = FService->PageHeader();
    TPageColontitleVo* footer = FService->PageFooter();
    header->SetLeftText(text(teHeaderLeft));
    header->SetCenterText(text(teHeaderCenter));
    header->SetRightText(text(teHeaderRight));
    footer->SetLeftText(text(teFooterLeft));
    footer->SetCenterText(text(teFooterCenter));
    footer->SetRightText(text(teFooterRight));
    // Comes last because it ends the dialog; code that waited for exec() then finds the service
    // already updated.
    QDialog::accept();
}

// Only observes: the event is passed on to the base class, so an editor still handles its own
// focus change.
bool TfSpreadGridsPrintPageSetupDialogVo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == FPortraitPicture)
            FPortrait->setChecked(true);
        else if (watched == FLandscapePicture)
            FLandscape->setChecked(true);
    } else if (event->type() == QEvent::FocusIn) {
        // A press on a macro button does not change this, as those buttons take no focus.
        // FLastEditor also survives a move to another tab or to the spin boxes.
        for (QTextEdit* edit : FEditors)
            if (watched == edit)
                FLastEditor = edit;
    }
    return QDialog::eventFilter(watched, event);
}

void TfSpreadGridsPrintPageSetupDialogVo::MacroClicked(int Button)
{
    QTextEdit* editor = FLastEditor;
    if (!editor)
        return;
    // The font button is the only one that inserts nothing, and it must be dealt with before
    // MacroOf, which has no entry for it.
    if (Button == mbFont) {
        // The dialog starts from the font at the caret and writes the choice back into this copy;
        // on cancel the editor is not touched.
        QFont font = editor->currentFont();
        if (!PrintDialogProvider().ExecFontDialog(font, this))
            return;
        // The format carries font properties only, so merging it keeps others such as the text
        // colour. It applies to the selection, or without one to the text typed next.
        QTextCharFormat format;
        format.setFont(font);
        editor->mergeCurrentCharFormat(format);
        return;
    }
    // Inserted as plain text, so the macro takes on the character format at the caret and replaces
    // a selection if there is one.
    editor->insertPlainText(PageMacroTextVo(MacroOf(Button)));
}

} // namespace vorlane
