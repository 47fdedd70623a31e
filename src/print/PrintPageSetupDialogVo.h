#pragma once
/*
 * TfSpreadGridsPrintPageSetupDialogVo: the page set-up of a grid print service ("Page setup"):
 * orientation and scaling on "Page", the six margins in the user's measurement (centimetres or
 * inches, one decimal) on "Margins", and the page header's and footer's left, centre and right
 * rich texts on "Header/Footer" with buttons that insert the page macros at the caret of the
 * editor that has (or last had) the focus — the buttons never take the focus themselves.
 * The dialog reads the service when created and writes it back only when accepted; an editor
 * whose plain text is empty clears its text.
 */
#include <QDialog>
#include <array>

class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace vorlane {

class TBaseGridPrintServiceVo;

class TfSpreadGridsPrintPageSetupDialogVo : public QDialog
{
    Q_OBJECT

public:
    //! The editors of the header (0 left, 1 centre, 2 right) and the footer (3, 4, 5).
    enum TTextEditor { teHeaderLeft, teHeaderCenter, teHeaderRight, teFooterLeft, teFooterCenter, teFooterRight };
    //! The buttons that insert "&[Page]", "&[Pages]", "&[Date]", "&[ShortDate]", "&[LongDate]",
    //! "&[Time]", then the font button.
    enum TMacroButton { mbPage, mbPages, mbDate, mbShortDate, mbLongDate, mbTime, mbFont, mbCount };

    explicit TfSpreadGridsPrintPageSetupDialogVo(TBaseGridPrintServiceVo* Service, QWidget* parent = nullptr);
    ~TfSpreadGridsPrintPageSetupDialogVo() override;

    QTabWidget* PageControl() const { return FPages; }
    QRadioButton* PortraitButton() const { return FPortrait; }
    QRadioButton* LandscapeButton() const { return FLandscape; }
    QLabel* PortraitPicture() const { return FPortraitPicture; }
    QLabel* LandscapePicture() const { return FLandscapePicture; }
    QRadioButton* AdjustToButton() const { return FAdjustTo; }
    QRadioButton* FitToButton() const { return FFitTo; }
    QSpinBox* ScaleEdit() const { return FScale; }
    QSpinBox* PagesWideEdit() const { return FPagesWide; }
    QSpinBox* PagesTallEdit() const { return FPagesTall; }
    //! Left, Top, Bottom, Right, Header, Footer.
    QDoubleSpinBox* MarginEdit(int Index) const { return FMargins[std::size_t(Index)]; }
    QTextEdit* TextEditor(TTextEditor Editor) const { return FEditors[Editor]; }
    QToolButton* MacroButton(TMacroButton Button) const { return FMacroButtons[Button]; }
    QDialogButtonBox* Buttons() const { return FButtons; }

    //! Writes the values back to the service and closes.
    void accept() override;
    void ApplyTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* BuildPagePage();
    QWidget* BuildMarginsPage();
    QWidget* BuildHeaderFooterPage();
    void LoadFromService();
    void MacroClicked(int Button);

    TBaseGridPrintServiceVo* FService;
    QTabWidget* FPages = nullptr;
    QGroupBox* FOrientationBox = nullptr;
    QGroupBox* FScalingBox = nullptr;
    QRadioButton* FPortrait = nullptr;
    QRadioButton* FLandscape = nullptr;
    QLabel* FPortraitPicture = nullptr;
    QLabel* FLandscapePicture = nullptr;
    QRadioButton* FAdjustTo = nullptr;
    QRadioButton* FFitTo = nullptr;
    QSpinBox* FScale = nullptr;
    QSpinBox* FPagesWide = nullptr;
    QSpinBox* FPagesTall = nullptr;
    QLabel* FNormalSize = nullptr;
    QLabel* FWideBy = nullptr;
    QLabel* FTall = nullptr;
    std::array<QDoubleSpinBox*, 6> FMargins{};
    std::array<QLabel*, 6> FMarginLabels{};
    QGroupBox* FHeaderBox = nullptr;
    QGroupBox* FFooterBox = nullptr;
    std::array<QLabel*, 6> FEditorLabels{};
    QTextEdit* FEditors[6] = {};
    QToolButton* FMacroButtons[mbCount] = {};
    QTextEdit* FLastEditor = nullptr;
    QDialogButtonBox* FButtons = nullptr;
};

} // namespace vorlane
