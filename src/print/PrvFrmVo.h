#pragma once
/*
 * TPreviewFormVo: the preview window ("Preview") around a TPreviewBox — a tool bar with Print,
 * Printer setup, Scale (a menu of the view modes), Previous, Next, Stop and Close, a splitter
 * under the tool bar that switches the buttons between images and captions as it is dragged,
 * and a status bar with "Page %d of %d".
 *
 * Holding Previous or Next repeats it (first after 400 ms, then every 100 ms, on the library
 * clock). Escape stops a recording, otherwise closes the window; closing while recording stops
 * the recording and closes the window once it has ended. Closing only hides the window: the
 * recorded pages stay until the next run.
 * PreviewPrinter() creates the process-wide form on first use and answers its printer.
 */
#include <QWidget>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace vorlane {

class TAutoRepeatTimerVo;
class TPreviewBox;
class TPrinterPreview;

class TPreviewFormVo : public QWidget
{
    Q_OBJECT

public:
    explicit TPreviewFormVo(QWidget* parent = nullptr);
    ~TPreviewFormVo() override;

    TPreviewBox* PreviewVo1() const { return FPreviewVo1; }
    QToolBar* tbrMain() const { return FToolBar; }
    QToolButton* tbtPrint() const { return FButtons[bPrint]; }
    QToolButton* tbtPrinterSetupDialog() const { return FButtons[bSetup]; }
    QToolButton* tbtScale() const { return FButtons[bScale]; }
    QToolButton* tbtPrevPage() const { return FButtons[bPrev]; }
    QToolButton* tbtNextPage() const { return FButtons[bNext]; }
    QToolButton* tbStop() const { return FButtons[bStop]; }
    QToolButton* tbClose() const { return FButtons[bClose]; }
    QMenu* pmnScale() const { return FScaleMenu; }
    QSplitter* Splitter() const { return FSplitter; }
    QStatusBar* stbMain() const { return FStatusBar; }
    //! The status bar's text ("Page 1 of 5").
    QString StatusText() const;
    //! Whether the tool bar shows images and captions now.
    bool ShowsImages() const { return FShowImages; }
    bool ShowsCaptions() const { return FShowCaptions; }
    //! Applies the splitter's tool bar height rules as if the splitter had been dragged there.
    void ToolBarHeightChanged(int Height);

    //! Re-reads captions and hints.
    void ApplyTexts();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TButton { bPrint, bSetup, bScale, bPrev, bNext, bStop, bClose, bCount };

    void BuildToolBar();
    void BuildScaleMenu();
    void PreviewChanged();
    void OpenPreviewer();
    void EscapePressed();
    void Step(int Delta);
    void RepeatPressed(QToolButton* Button);
    void RepeatReleased();
    void RepeatTick();
    void RepeatClicked(int Delta);
    void ApplyButtonStyle();

    TPreviewBox* FPreviewVo1 = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolButton* FButtons[bCount] = {};
    QAction* FActions[bCount] = {};
    QMenu* FScaleMenu = nullptr;
    QActionGroup* FScaleGroup = nullptr;
    QSplitter* FSplitter = nullptr;
    QStatusBar* FStatusBar = nullptr;
    QLabel* FStatusLabel = nullptr;
    std::unique_ptr<TAutoRepeatTimerVo> FTimer1;
    QToolButton* FPressedButton = nullptr;
    bool FRepeated = false;
    bool FNeedClose = false;
    bool FShowImages = true;
    bool FShowCaptions = true;
};

//! The printer of the process-wide preview form, which is created on first use.
TPrinterPreview* PreviewPrinter();
//! The process-wide preview form (created on first use).
TPreviewFormVo* PreviewForm();

} // namespace vorlane
