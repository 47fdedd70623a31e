/*
 * The default dialog provider and the installed one; see PrintDialogsVo.h.
 */
#include "print/PrintDialogsVo.h"

#include <QDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace vorlane {
namespace {

// Returns a reference to the pointer so that the scope class can replace it as well as read it.
// Null stands for the default provider.
IPrintDialogProviderVo*& Installed()
{
    static IPrintDialogProviderVo* Provider = nullptr;
    return Provider;
}

} // namespace

bool TDefaultPrintDialogProviderVo::ExecPrintDialog(QPrinter& Printer, int MinPage, int MaxPage, QWidget* Parent)
{
    QPrintDialog dialog(&Printer, Parent);
    dialog.setMinMax(MinPage, MaxPage);
    dialog.setFromTo(MinPage, MaxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool TDefaultPrintDialogProviderVo::ExecPrinterSetupDialog(QPrinter& Printer, QWidget* Parent)
{
    QPageSetupDialog dialog(&Printer, Parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TDefaultPrintDialogProviderVo::ExecFontDialog(QFont& Font, QWidget* Parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, Font, Parent);
    // The caller's font is left untouched on cancel.
    if (ok)
        Font = chosen;
    return ok;
}

bool TDefaultPrintDialogProviderVo::ExecDialog(QDialog& Dialog)
{
    return Dialog.exec() == QDialog::Accepted;
}

// Looks up the installed provider on each call, so a reference kept beyond the scope that
// installed it may dangle.
IPrintDialogProviderVo& PrintDialogProvider()
{
    static TDefaultPrintDialogProviderVo Default;
    IPrintDialogProviderVo* p = Installed();
    return p ? *p : Default;
}

// The previous pointer is saved before it is overwritten. Nested scopes must end in reverse order,
// and Provider has to outlive its scope.
TPrintDialogProviderScopeVo::TPrintDialogProviderScopeVo(IPrintDialogProviderVo& Provider) : FPrevious(Installed())
{
    Installed() = &Provider;
}

TPrintDialogProviderScopeVo::~TPrintDialogProviderScopeVo()
{
    Installed() = FPrevious;
}

} // namespace vorlane
