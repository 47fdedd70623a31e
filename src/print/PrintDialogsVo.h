#pragma once
/*
 * The dialogs of printing behind one replaceable provider: the print dialog with its page range,
 * the printer setup, the font dialog and the library's own dialogs (page setup). The default
 * provider shows Qt's dialogs modally; tests install their own provider for a scope, so no
 * dialog ever blocks a headless run.
 * Invariant: PrintDialogProvider() always answers a live provider.
 */
#include <QFont>

class QDialog;
class QPrinter;
class QWidget;

namespace vorlane {

class IPrintDialogProviderVo
{
public:
    virtual ~IPrintDialogProviderVo() = default;

    //! The print dialog for Printer offering the pages MinPage..MaxPage (all preset). On OK the
    //! printer holds the choice: its print range, fromPage()/toPage() (0 for all) and output.
    virtual bool ExecPrintDialog(QPrinter& Printer, int MinPage, int MaxPage, QWidget* Parent) = 0;
    //! The printer and paper setup for Printer.
    virtual bool ExecPrinterSetupDialog(QPrinter& Printer, QWidget* Parent) = 0;
    virtual bool ExecFontDialog(QFont& Font, QWidget* Parent) = 0;
    //! Runs one of the library's dialogs modally; true when it was accepted.
    virtual bool ExecDialog(QDialog& Dialog) = 0;
};

//! Qt's own dialogs, shown modally.
class TDefaultPrintDialogProviderVo : public IPrintDialogProviderVo
{
public:
    bool ExecPrintDialog(QPrinter& Printer, int MinPage, int MaxPage, QWidget* Parent) override;
    bool ExecPrinterSetupDialog(QPrinter& Printer, QWidget* Parent) override;
    bool ExecFontDialog(QFont& Font, QWidget* Parent) override;
    bool ExecDialog(QDialog& Dialog) override;
};

IPrintDialogProviderVo& PrintDialogProvider();

//! Installs a provider for its lifetime and puts the previous one back afterwards.
class TPrintDialogProviderScopeVo
{
public:
    explicit TPrintDialogProviderScopeVo(IPrintDialogProviderVo& Provider);
    ~TPrintDialogProviderScopeVo();
    TPrintDialogProviderScopeVo(const TPrintDialogProviderScopeVo&) = delete;
    TPrintDialogProviderScopeVo& operator=(const TPrintDialogProviderScopeVo&) = delete;

private:
    IPrintDialogProviderVo* FPrevious;
};

} // namespace vorlane
