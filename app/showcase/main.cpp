/*
 * The showcase program: the main form with the catalogue of demonstrations. The frames of this
 * folder come from the frame registry; pages of the sample program stand in for the catalogue
 * entries they show until those entries get frames of their own.
 */

#include "DemoDropDownForms.h"
#include "DemoEditors.h"
#include "DemoPageFrame.h"
#include "DemoPlanner.h"
#include "DemoVertGrid.h"
#include "Unit1.h"
#include "platform/core/ExceptionGuard.h"

namespace {

using namespace vorlane::demo;

//! The registry of the showcase with the sample pages that fit catalogue entries.
TFrameRegistryVo ProgramFrames()
{
    TFrameRegistryVo registry = TFrameRegistryVo::ShowcaseFrames();
    const struct
    {
        const char* FrameClass;
        const char* Title;
        QWidget* (*CreatePage)(QWidget* Parent);
    } pages[] = {{"TfrEditControls", "Edit Controls", &CreateEditorsDemo},
                 {"TfrVertGrid", "Fish Vertical Fact", &CreateVertGridDemo},
                 {"TfrFrameDropDownForms", "DropDown Forms", &CreateDropDownFormsDemo},
                 {"TfrPlanner", "Planner", &CreatePlannerDemo}};
    for (const auto& page : pages) {
        if (registry.Contains(QString::fromLatin1(page.FrameClass)))
            continue;
        const QString title = QString::fromLatin1(page.Title);
        auto* create = page.CreatePage;
        registry.Register(QString::fromLatin1(page.FrameClass), [title, create](TForm1* Form, QWidget* Parent) {
            return new TDemoPageFrameVo(Form, title, create, Parent);
        });
    }
    return registry;
}

} // namespace

int main(int argc, char** argv)
{
    vorlane::TApplicationVo app(argc, argv);
    app.setApplicationName(QStringLiteral("Vorlane showcase"));
    TForm1 form(ProgramFrames());
    form.show();
    form.activateWindow(); // the keyboard goes to the new window even without a window manager
    return app.exec();
}
