/*
 * The showcase program: a main window around the sample grid, with menu switches for
 * right-to-left layout and smooth scrolling.
 */
#include "DemoGrid.h"

#include "platform/core/ExceptionGuard.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace vorlane::demo {

// Hosts the sample grid, turns two menu switches into calls on it and shows its state in the
// status bar. The grid is created first because the switches and the status text use it. A
// repeating timer polls the grid, so the grid needs no signals for cursor, selection or edit
// changes.
class TMainWindowVo : public QMainWindow
{
public:
    TMainWindowVo()
    {
        setWindowTitle(tr("Vorlane showcase: grid core"));
        FGrid = new TDemoGridVo(this);
        setCentralWidget(FGrid);
        QMenu* view = menuBar()->addMenu(tr("&View"));
        QAction* rtl = view->addAction(tr("&Right to left"));
        rtl->setCheckable(true);
        connect(rtl, &QAction::toggled, this,
                [this](bool on) { FGrid->setLayoutDirection(on ? Qt::RightToLeft : Qt::LeftToRight); });
        QAction* smooth = view->addAction(tr("&Smooth scrolling"));
        smooth->setCheckable(true);
        connect(smooth, &QAction::toggled, this, [this](bool on) {
            FGrid->VertScrollBar()->SetSmoothStep(on);
            FGrid->HorzScrollBar()->SetSmoothStep(on);
        });
        FStatus = new QLabel(this);
        statusBar()->addWidget(FStatus);
        auto* timer = new QTimer(this);
        // The timer is a child of the window and the window is the connection's context, so the
        // polling ends with it.
        connect(timer, &QTimer::timeout, this, [this] { UpdateStatus(); });
        timer->start(200);
        resize(1100, 700);
        FGrid->setFocus();
    }

private:
    void UpdateStatus()
    {
        const TGridRect s = FGrid->Selection();
        FStatus->setText(tr("Record %1, column %2   selection %3 × %4   edited cells: %5   "
                            "type to edit, Enter to store, drag title edges to size, drag titles to move")
                             .arg(FGrid->Row())
                             .arg(FGrid->Col())
                             .arg(s.Right - s.Left + 1)
                             .arg(s.Bottom - s.Top + 1)
                             .arg(FGrid->EditedCount()));
    }

    // The window is the Qt parent of both widgets and deletes them.
    TDemoGridVo* FGrid;
    QLabel* FStatus;
};

} // namespace vorlane::demo

int main(int argc, char** argv)
{
    // The application object must exist before a widget is made; declared first, it is also
    // destroyed last.
    vorlane::TApplicationVo app(argc, argv);
    app.setApplicationName(QStringLiteral("Vorlane showcase"));
    vorlane::demo::TMainWindowVo window;
    window.show();
    return app.exec();
}
