// The main form: construction, start-up, the catalogue and the switching of frames.
#include "Unit1.h"

#include "ToDoFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedLayout>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include "AppLangConsts.h"
#include "Catalogue.h"
#include "DemoDataFiles.h"
#include "DemoDataNames.h"
#include "DemoLanguage.h"
#include "FrameData.h"
#include "ShowcaseColors.h"
#include "dbgrid/DBGridVo.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RefObjectFieldVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/SqlConnection.h"

namespace vorlane::demo {

namespace {

// Builds the window, then turns moves of the catalogue cursor into frame switches. The constructor
// runs CreateComponents, which makes the providers, tool bar, catalogue table, grid and stack, and
// then FormCreate, which opens the connections, fills in the frame classes and shows the first
// frame. After that a cursor move reaches DataSource1DataChange, which asks ResolveCurrentFrame
// for a frame, made on demand by CreateFrame and remembered by StoreRowFrame, and hands it to
// ShowFrame. FDataChangeAttached gates that path: code that walks or edits the table clears it
// first and puts it back last.
const QString MenuNameField = QStringLiteral("MenuName");
const QString RefFrameClassField = QStringLiteral("RefFrameClass");
const QString RefFrameField = QStringLiteral("RefFrame");

//! The tool bar with the gradient background of its custom drawing.
class TGradientToolBarVo : public QToolBar
{
public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FillToolBarBackground(painter, rect(), palette());
    }
};

//! The style panel: the title gradient behind the label and the combo box.
class TStylePanelVo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FillFrameTopPanel(painter, rect(), palette());
    }
};

//! Enters an instant read of a row and leaves it on every path.
class TInstantReadVo
{
public:
    // Row is a 0-based index, while RecNo and RowFrame count from 1, so callers convert: row 3 is
    // entered as 2.
    TInstantReadVo(TMemTableVo* Table, int Row) : FTable(Table) { FTable->InstantReadEnter(Row); }
    ~TInstantReadVo() { FTable->InstantReadLeave(); }
    TInstantReadVo(const TInstantReadVo&) = delete;
    TInstantReadVo& operator=(const TInstantReadVo&) = delete;

private:
    TMemTableVo* FTable;
};

QObject* RefValue(TMemTableVo* Table, const QString& FieldName)
{
    auto* field = qobject_cast<TRefObjectField*>(Table->FieldByName(FieldName));
    return field ? field->Value() : nullptr;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

TForm1::TForm1(TFrameRegistryVo Registry, QWidget* Parent) : QMainWindow(Parent), FRegistry(std::move(Registry))
{
    setObjectName(QStringLiteral("Form1"));
    CreateComponents();
    resize(966, 590 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + 40);
    // rect() already has the new size here, so the resize must come first. On a screen area 1920
    // wide starting at 0 the left edge becomes 959 - 482 = 477. With no primary screen the window
    // keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TForm1::~TForm1()
{
    // The frames go first: their tables must not outlive the providers they use.
    FDataChangeAttached = false;
    // Deleting the panel also takes it out of the splitter, so the base class, which deletes the
    // remaining children, does not meet it again.
    delete FPanel1;
}

// The order matters: CreateTopPanel makes FactExit, which CreateMenu adds to the File menu, and
// CreateCatalogue makes the grid that the splitter takes.
void TForm1::CreateComponents()
{
    FADOConnectionProviderVo1 = new TADOConnectionProviderVo(this);
    FADOConnectionProviderVo1->setObjectName(QStringLiteral("ADOConnectionProviderVo1"));
    FADOConnectionProviderVo2 = new TADOConnectionProviderVo(this);
    FADOConnectionProviderVo2->setObjectName(QStringLiteral("ADOConnectionProviderVo2"));
    const struct
    {
        TADOConnectionProviderVo* Provider;
        const char* File;
    } providers[] = {{FADOConnectionProviderVo1, demodata::DBTestFile},
                     {FADOConnectionProviderVo2, demodata::BioLifeFile}};
    for (const auto& p : providers) {
        // This string is only a starting value: ProviderBeforeConnect replaces it with the path of
        // the file it finds.
        p.Provider->InlineConnection()->SetConnectionString(DesktopDatabaseConnectionString(
            QStringLiteral("%PROJECT_PATH%\\..\\Data\\") + QString::fromLatin1(p.File)));
        const char* file = p.File;
        p.Provider->InlineConnectionBeforeConnect = [this, file](TADOConnectionProviderVo*,
                                                                 TSQLConnection* Connection) {
            ProviderBeforeConnect(Connection, file);
        };
    }

    CreateTopPanel();
    CreateCatalogue();
    FPanel1 = new QWidget(this);
    FPanel1->setObjectName(QStringLiteral("Panel1"));
    FPanel1Stack = new QStackedLayout(FPanel1);
    FPanel1Stack->addWidget(new TToDoFrameVo(QString(), FPanel1)); // shown until a frame is chosen

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(FDBGridVo1);
    splitter->addWidget(FPanel1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({217, 966 - 217});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    CreateMenu();
    statusBar()->setSizeGripEnabled(true);
}

void TForm1::CreateTopPanel()
{
    FToolBar1 = new TGradientToolBarVo(QStringLiteral("ToolBar1"), this);
    FToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar1->setMovable(false);
    FToolBar1->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, FToolBar1);

    FactExit = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Exit"), this);
    FactExit->setObjectName(QStringLiteral("actExit"));
    connect(FactExit, &QAction::triggered, this, &QWidget::close);
    FToolBar1->addAction(FactExit);
    FToolBar1->addSeparator();
    const struct
    {
        const char* Name;
        const char* Caption;
        QKeySequence::StandardKey Key;
        const char* Method;
    } editActions[] = {{"actCopy", "Copy", QKeySequence::Copy, "copy"},
                       {"actPaste", "Paste", QKeySequence::Paste, "paste"},
                       {"actSelectAll", "Select All", QKeySequence::SelectAll, "selectAll"}};
    for (const auto& a : editActions) {
        auto* action = new QAction(QString::fromLatin1(a.Caption), this);
        action->setObjectName(QString::fromLatin1(a.Name));
        action->setShortcut(a.Key);
        // The focused editor keeps its own keys; the action is the tool bar's way in.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        const char* method = a.Method;
        connect(action, &QAction::triggered, this, [this, method] { SendToFocus(method); });
        FToolBar1->addAction(action);
    }

    auto* spacer = new QWidget(FToolBar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    FToolBar1->addWidget(spacer);
    FCurPan = new TStylePanelVo(FToolBar1);
    FCurPan->setObjectName(QStringLiteral("StylePanel"));
    FCurPan->setFixedWidth(225);
    auto* layout = new QHBoxLayout(FCurPan);
    layout->setContentsMargins(6, 2, 6, 2);
    FstVCLStyle = new QLabel(QStringLiteral("VCL Style"), FCurPan);
    FstVCLStyle->setObjectName(QStringLiteral("stVCLStyle"));
    layout->addWidget(FstVCLStyle);
    FDBComboBoxVo1 = new QComboBox(FCurPan);
    FDBComboBoxVo1->setObjectName(QStringLiteral("DBComboBoxVo1"));
    layout->addWidget(FDBComboBoxVo1, 1);
    FToolBar1->addWidget(FCurPan);
}

void TForm1::CreateCatalogue()
{
    FMemTableVo1 = new TMemTableVo(this);
    FMemTableVo1->setObjectName(QStringLiteral("MemTableVo1"));
    FMemTableVo1->FieldDefs()->Add(MenuNameField, ftWideString, 100);
    FMemTableVo1->FieldDefs()->Add(RefFrameClassField, ftUnknown);
    FMemTableVo1->FieldDefs()->Add(RefFrameField, ftUnknown);
    FMemTableVo1->CreateDataSet();
    FMemTableVo1->FieldByName(MenuNameField)->SetDisplayWidth(100);
    // Rows go in by the order of CatalogueEntries, and FormCreate and ApplyLanguageTexts later
    // walk both side by side, so row n must stay entry n: no sorting, filtering or inserting in
    // between.
    for (const TCatalogueEntryVo& entry : CatalogueEntries)
        FMemTableVo1->AppendRecord({Variant(QString::fromUtf8(entry.StoredText)), Variant::Null(), Variant::Null()});
    FMemTableVo1->First();

    FDataSource1 = new TDataSource(this);
    FDataSource1->setObjectName(QStringLiteral("DataSource1"));
    FDataSource1->SetDataSet(FMemTableVo1);
    // FDataChangeAttached is still false here, so the handler ignores what happens until
    // FormCreate sets it.
    FDataSource1->OnDataChange = [this](TDataSource*, TField*) { DataSource1DataChange(); };

    FDBGridVo1 = new TDBGridVo(this);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    FDBGridVo1->SetDataSource(FDataSource1);
    FDBGridVo1->SetReadOnly(true);
    FDBGridVo1->SetOptions({dgColumnResize, dgRowLines, dgRowSelect, dgAlwaysShowSelection});
    FDBGridVo1->SetAutoFitColWidths(true);
    FDBGridVo1->SetRowLines(2);
    FDBGridVo1->SetColor(clBtnFace);
    FDBGridVo1->SetEvenRowColor(clBtnFace);
    FDBGridVo1->SetOddRowColor(clBtnFace);
    FDBGridVo1->setMinimumWidth(120);
    FDBGridVo1->resize(217, FDBGridVo1->height());
    TColumnVo* column = FDBGridVo1->Columns()->Add();
    column->SetFieldName(MenuNameField);
    // Compares the row being read for drawing with the cursor row and sets bold both on and off,
    // so the result does not depend on the font passed in.
    FDBGridVo1->OnGetCellParams = [](TCustomDBGridVo* Sender, TColumnVo*, QFont& AFont, TColor&, TColor&,
                                     TGridDrawState) {
        AFont.setBold(Sender->ReadingDataRow() == Sender->CurrentDataRow());
    };
}

void TForm1::CreateMenu()
{
    FFileMenu = menuBar()->addMenu(QStringLiteral("File"));
    FFileMenu->addAction(FactExit);
}

// ---- Start-up -----------------------------------------------------------------------------------

void TForm1::FormCreate()
{
    FCurPan->setVisible(TestInitXE2());
    connect(FDBComboBoxVo1, &QComboBox::textActivated, this, &TForm1::DBComboBoxVo1Change);
    QFont navy = FDBGridVo1->font();
    QPalette palette = FDBGridVo1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    FDBGridVo1->setPalette(palette);
    FDBGridVo1->setFont(navy);

    for (TADOConnectionProviderVo* provider : {FADOConnectionProviderVo1, FADOConnectionProviderVo2}) {
        // The try block is inside the loop, so a failure of the first provider still lets the
        // second open. This comes before CreateFrame because a frame reads its tables while it is
        // built.
        try {
            provider->InlineConnection()->Open();
        } catch (const Exception&) {
            // No demo data beside the program: the frames show empty tables.
        }
    }

    const TFrameClassVo* mainClass = nullptr;
    FDataChangeAttached = false;
    FMemTableVo1->DisableControls();
    auto* classField = qobject_cast<TRefObjectField*>(FMemTableVo1->FieldByName(RefFrameClassField));
    FMemTableVo1->First();
    for (const TCatalogueEntryVo& entry : CatalogueEntries) {
        const QString className = QString::fromLatin1(entry.FrameClass);
        // Edit and Post enclose the section headers too, although their RefFrameClass stays null;
        // a null class is what ResolveCurrentFrame takes as the sign of a header.
        FMemTableVo1->Edit();
        if (!className.isEmpty()) {
            auto* frameClass = new TFrameClassVo(className, FRegistry.Factory(className), this);
            classField->SetValue(frameClass);
            // The first entry with a class supplies the opening frame. CreateFrame needs a class,
            // so the catalogue must have at least one such entry.
            if (!mainClass)
                mainClass = frameClass;
        }
        FMemTableVo1->Post();
        FMemTableVo1->Next();
    }
    FMemTableVo1->First();
    FfrMainGrid = CreateFrame(mainClass);
    ShowFrame(FfrMainGrid);
    FMemTableVo1->Edit();
    qobject_cast<TRefObjectField*>(FMemTableVo1->FieldByName(RefFrameField))->SetValue(FfrMainGrid);
    FMemTableVo1->Post();
    FMemTableVo1->EnableControls();
    // Set last: EnableControls may report a change, and with the flag still false that report
    // switches no frame.
    FDataChangeAttached = true;

    FLanguageMenu = CreateLanguageMenu(this);
    menuBar()->addMenu(FLanguageMenu);
    const QList<QAction*> items = FLanguageMenu->actions();
    // The search runs from the end and stops at the first checkable item, so Auto has to remain
    // the last checkable item of the menu.
    for (auto it = items.rbegin(); it != items.rend() && !FAutoDetectMi; ++it)
        if ((*it)->isCheckable())
            FAutoDetectMi = *it;
    ApplicationTexts();
    ApplyLanguageTexts();
}

bool TForm1::TestInitXE2()
{
    QStringList styles = QStyleFactory::keys();
    const QString current = QApplication::style()->name();
    // Moving an item to the front shifts only those before it, so the indexes still to come stay
    // valid: A, B, C with C current becomes C, A, B. The comparison ignores case, so a style named
    // fusion matches the key Fusion.
    for (qsizetype i = 0; i < styles.size(); ++i)
        if (styles[i].compare(current, Qt::CaseInsensitive) == 0)
            styles.move(i, 0);
    FDBComboBoxVo1->clear();
    FDBComboBoxVo1->addItems(styles);
    FDBComboBoxVo1->setCurrentIndex(styles.isEmpty() ? -1 : 0);
    return true;
}

void TForm1::DBComboBoxVo1Change(const QString& StyleName)
{
    QStyle* chosen = QStyleFactory::create(StyleName);
    if (!chosen) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Style \"%1\" cannot be loaded").arg(StyleName));
        return;
    }
    QApplication::setStyle(chosen);
}

void TForm1::ProviderBeforeConnect(TSQLConnection* Connection, const char* FileName)
{
    Connection->SetConnectionString(DesktopDatabaseConnectionString(FindDemoDataFile(QString::fromLatin1(FileName))));
}

void TForm1::FillFrameTopPanel(QPainter& ACanvas, const QRect& ARect) const
{
    // The qualified name is needed: inside the class the plain name finds this two-argument
    // member, and the call with three would not compile.
    vorlane::demo::FillFrameTopPanel(ACanvas, ARect, palette());
}

bool TForm1::LanguageAutoselected() const
{
    return FAutoDetectMi && FAutoDetectMi->isChecked();
}

// ---- Language texts -----------------------------------------------------------------------------

void TForm1::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    // The language menu comes last at start-up; FormCreate applies the texts itself.
    if (Event->type() == QEvent::LanguageChange && FLanguageMenu)
        ApplyLanguageTexts();
}

void TForm1::ApplyLanguageTexts()
{
    const TApplicationLanguageConsts& texts = *ApplicationTexts();
    setWindowTitle(texts.Caption() + QStringLiteral(". ") + ShowcaseVersionText() + QLatin1Char(' ')
                   + ShowcaseBuildText());
    statusBar()->showMessage(texts.StatusBarInfo());
    FFileMenu->setTitle(texts.MenuFile());
    FLanguageMenu->setTitle(texts.MenuLanguage());
    FactExit->setText(texts.MenuExit());
    FstVCLStyle->setText(texts.VCLStyle());

    const TBookmark current = FMemTableVo1->GetBookmark();
    // exchange keeps the former value, so if the handler was already detached it stays detached
    // afterwards.
    const bool attached = std::exchange(FDataChangeAttached, false);
    FMemTableVo1->DisableControls();
    TField* menuName = FMemTableVo1->FieldByName(MenuNameField);
    FMemTableVo1->First();
    // Each name is rebuilt from the entry, not from the text now in the table, so repeated
    // language changes do not build on one another.
    for (const TCatalogueEntryVo& entry : CatalogueEntries) {
        FMemTableVo1->Edit();
        menuName->SetAsString(CatalogueMenuName(entry, texts));
        FMemTableVo1->Post();
        FMemTableVo1->Next();
    }
    FMemTableVo1->GotoBookmark(current);
    FMemTableVo1->EnableControls();
    FDataChangeAttached = attached;
}

// ---- Frames -------------------------------------------------------------------------------------

QWidget* TForm1::RowFrame(int Row) const
{
    if (Row < 1 || Row > FMemTableVo1->RecordCount())
        return nullptr;
    // An instant read is used instead of moving the cursor with SetRecNo, which would set off
    // DataSource1DataChange. RowFrame(3) enters index 2.
    TInstantReadVo read(FMemTableVo1, Row - 1);
    return qobject_cast<QWidget*>(RefValue(FMemTableVo1, RefFrameField));
}

int TForm1::FrameCount() const
{
    return FPanel1Stack->count() - 1; // the "To Do" caption is not a frame
}

QWidget* TForm1::CurrentRowFrame() const
{
    return qobject_cast<QWidget*>(RefValue(FMemTableVo1, RefFrameField));
}

TFrameClassVo* TForm1::CurrentRowClass() const
{
    return qobject_cast<TFrameClassVo*>(RefValue(FMemTableVo1, RefFrameClassField));
}

void TForm1::DataSource1DataChange()
{
    // Changes made during an edit are skipped by the dsBrowse test, and an empty or closed table
    // has no row to resolve.
    if (!FDataChangeAttached || !FMemTableVo1->Active() || FMemTableVo1->IsEmpty() || FMemTableVo1->State() != dsBrowse)
        return;
    // A null frame keeps what is shown. The comparison with FFrame spares a second ShowFrame when
    // the cursor goes from a header to its entry, as both hold one frame.
    if (QWidget* frame = ResolveCurrentFrame(); frame && frame != FFrame)
        ShowFrame(frame);
}

// Tries the row's own frame, then its class, then the next row. Example with 10 rows, a header in
// 4 and an unvisited entry in 5: row 4 holds neither frame nor class, index 4 reads row 5, its
// class makes the frame, and StoreRowFrame writes it to 5 and then 4. A later visit to either
// returns at the first test.
QWidget* TForm1::ResolveCurrentFrame()
{
    if (QWidget* frame = CurrentRowFrame())
        return frame;
    const int row = FMemTableVo1->RecNo();
    if (const TFrameClassVo* frameClass = CurrentRowClass()) {
        QWidget* frame = CreateFrame(frameClass);
        StoreRowFrame(row, frame);
        return frame;
    }
    // A section header shows the entry below it; a header that is last or followed by another
    // header keeps what is shown.
    if (row >= FMemTableVo1->RecordCount())
        return nullptr;
    QWidget* next = nullptr;
    TFrameClassVo* nextClass = nullptr;
    {
        // The block ends the instant read before a frame is made and before StoreRowFrame moves
        // and edits the table.
        TInstantReadVo read(FMemTableVo1, row); // the 0-based index of the next row
        next = CurrentRowFrame();
        nextClass = CurrentRowClass();
    }
    if (!next) {
        if (!nextClass)
            return nullptr;
        next = CreateFrame(nextClass);
        StoreRowFrame(row + 1, next);
    }
    StoreRowFrame(row, next);
    return next;
}

// Class must not be null. The new page is added to the stack but not made current, which is left
// to ShowFrame, and the caller stores the frame in its row; without that a later visit would make
// a second one.
QWidget* TForm1::CreateFrame(const TFrameClassVo* Class)
{
    QWidget* frame = nullptr;
    {
        const TWaitCursorVo wait; // a frame reads its tables whole
        frame = Class->CreateFrame(this, FPanel1);
    }
    frame->setObjectName(Class->ClassName());
    FPanel1Stack->addWidget(frame);
    if (Class->ClassName() == QLatin1String("TfrMasterDetail"))
        FfrMasterDetail = frame;
    return frame;
}

void TForm1::ShowFrame(QWidget* NewFrame)
{
    FFrame = NewFrame;
    FPanel1Stack->setCurrentWidget(NewFrame);
    // An edit-controls frame shows its labels again.
    if (NewFrame->metaObject()->indexOfMethod("UpdateLabels()") >= 0)
        QMetaObject::invokeMethod(NewFrame, "UpdateLabels");
    FPanel1->update();
}

void TForm1::StoreRowFrame(int Row, QWidget* Frame)
{
    const bool attached = std::exchange(FDataChangeAttached, false);
    const int current = FMemTableVo1->RecNo();
    FMemTableVo1->DisableControls();
    try {
        if (Row != current)
            FMemTableVo1->SetRecNo(Row);
        FMemTableVo1->Edit();
        qobject_cast<TRefObjectField*>(FMemTableVo1->FieldByName(RefFrameField))->SetValue(Frame);
        FMemTableVo1->Post();
        if (Row != current)
            FMemTableVo1->SetRecNo(current);
    } catch (...) {
        // The same restoring as on the normal path, since a handler left detached would stop frame
        // switching for good.
        FMemTableVo1->EnableControls();
        FDataChangeAttached = attached;
        throw;
    }
    // Enabled before the flag returns, so a change reported by EnableControls is still ignored and
    // does not lead back into ResolveCurrentFrame.
    FMemTableVo1->EnableControls();
    FDataChangeAttached = attached;
}

void TForm1::SendToFocus(const char* Method)
{
    // indexOfMethod wants the full signature, copy(), while invokeMethod takes the bare name,
    // copy.
    const QByteArray signature = QByteArray(Method) + "()";
    // Climbs from the focused widget through its parents to the first that has the method, so a
    // focus inside a composite editor still reaches it. With no focus, or no such widget, nothing
    // happens.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            QMetaObject::invokeMethod(w, Method);
            return;
        }
}

} // namespace vorlane::demo
