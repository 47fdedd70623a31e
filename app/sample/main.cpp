/*
 * The sample program: one main window whose tabs are the demonstration pages, with the
 * language menu. A page is made
 * the first time its tab is shown, so a heavy page costs nothing until it is looked at.
 */
#include "DemoLanguage.h"
#include "platform/core/ExceptionGuard.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The pages in tab order, one line each: X(Topic, "Tab caption"). Each page comes from
// Demo<Topic>.h/.cpp, which defines QWidget* vorlane::demo::Create<Topic>Demo(QWidget* parent).
#define VORLANE_DEMO_PAGES(X)                                                                                          \
    X(DBGrid, "Data grid")                                                                                             \
    X(Grid, "Grid core")                                                                                               \
    X(Editors, "Edit controls")                                                                                        \
    X(VertGrid, "Vertical grid")                                                                                       \
    X(DropDownForms, "Drop-down forms")                                                                                \
    X(Planner, "Planner")                                                                                              \
    X(Print, "Printing")                                                                                               \
    X(GridExport, "Export and import")

namespace vorlane::demo {

#define VORLANE_DECLARE_DEMO(Topic, Caption) QWidget* Create##Topic##Demo(QWidget* parent);
VORLANE_DEMO_PAGES(VORLANE_DECLARE_DEMO)
#undef VORLANE_DECLARE_DEMO

namespace {

struct TDemoPageVo
{
    const char* Caption;
    QWidget* (*Create)(QWidget* parent);
};

const TDemoPageVo DemoPages[] = {
#define VORLANE_DEMO_ENTRY(Topic, Caption) {Caption, &Create##Topic##Demo},
    VORLANE_DEMO_PAGES(VORLANE_DEMO_ENTRY)
#undef VORLANE_DEMO_ENTRY
};

class TMainWindowVo : public QMainWindow
{
public:
    TMainWindowVo()
    {
        setWindowTitle(QStringLiteral("Vorlane sample"));
        menuBar()->addMenu(CreateLanguageMenu(this));
        FTabs = new QTabWidget(this);
        setCentralWidget(FTabs);
        for (const TDemoPageVo& page : DemoPages) {
            auto* holder = new QWidget(FTabs);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            FTabs->addTab(holder, QString::fromUtf8(page.Caption));
        }
        connect(FTabs, &QTabWidget::currentChanged, this, [this](int index) { ShowPage(index); });
        ShowPage(0);
        resize(1200, 760);
    }

private:
    void ShowPage(int index)
    {
        QWidget* holder = FTabs->widget(index);
        if (!holder || holder->layout()->count() > 0)
            return;
        QWidget* page = DemoPages[index].Create(holder);
        holder->layout()->addWidget(page);
    }

    QTabWidget* FTabs;
};

} // namespace
} // namespace vorlane::demo

int main(int argc, char** argv)
{
    vorlane::TApplicationVo app(argc, argv);
    app.setApplicationName(QStringLiteral("Vorlane sample"));
    vorlane::demo::TMainWindowVo window;
    window.show();
    window.activateWindow(); // the keyboard goes to the new window even without a window manager
    return app.exec();
}
