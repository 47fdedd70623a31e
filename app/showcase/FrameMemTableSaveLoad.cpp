// The save/load frame.
#include "FrameMemTableSaveLoad.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "DemoDataNames.h"
#include "FrameData.h"
#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"

namespace vorlane::demo {

namespace {

const char* const DfmFilter = "Dfm (*.Dfm)";

} // namespace

TfrMemTableSaveLoad::TfrMemTableSaveLoad(TForm1* Form, QWidget* Parent)
    : TDemoFrameVo(Form, QStringLiteral("MemTableVo > Safe/Load data to/from file"), Parent)
{
    FMemTableVo1 = new TMemTableVo(this);
    FMemTableVo1->setObjectName(QStringLiteral("MemTableVo1"));
    LoadStoredTable(FMemTableVo1, QString::fromLatin1(demodata::CountryTableFile));

    QWidget* row = AddToolRow();
    const struct
    {
        const char* Caption;
        void (TfrMemTableSaveLoad::*Slot)();
    } buttons[] = {{"Save to file", &TfrMemTableSaveLoad::SaveClicked},
                   {"Clear table", &TfrMemTableSaveLoad::ClearTable},
                   {"Load from file", &TfrMemTableSaveLoad::LoadClicked}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.Caption), row);
        connect(button, &QPushButton::clicked, this, b.Slot);
        row->layout()->addWidget(button);
    }
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    FDBGridVo1 = NewDataGrid(ClientArea(), FMemTableVo1);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    ClientLayout()->addWidget(FDBGridVo1, 1);
}

void TfrMemTableSaveLoad::SaveToFile(const QString& FileName)
{
    FMemTableVo1->SaveToFile(FileName, dfmTextVo);
}

void TfrMemTableSaveLoad::ClearTable()
{
    if (FMemTableVo1->Active())
        FMemTableVo1->EmptyTable();
}

void TfrMemTableSaveLoad::LoadFromFile(const QString& FileName)
{
    FMemTableVo1->LoadFromFile(FileName);
    if (!FMemTableVo1->Active())
        FMemTableVo1->Open();
}

void TfrMemTableSaveLoad::SaveClicked()
{
    const QString start = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                          + QString::fromLatin1(demodata::CountryTableFile);
    QFileDialog dialog(this, QString(), start, QString::fromLatin1(DfmFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("dfm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString name = dialog.selectedFiles().front();
    SaveToFile(name);
    const QString question = QStringLiteral("Table is saved.\rDo you want to open file \"") + name
                             + QStringLiteral("\" in the notepad");
    if (QMessageBox::question(this, windowTitle(), DisplayedMessage(question)) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

void TfrMemTableSaveLoad::LoadClicked()
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), QCoreApplication::applicationDirPath(),
                                                      QString::fromLatin1(DfmFilter));
    if (!name.isEmpty())
        LoadFromFile(name);
}

} // namespace vorlane::demo
