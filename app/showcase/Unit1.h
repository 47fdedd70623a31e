#pragma once
/*
 * TForm1: the showcase's main window. A tool bar and the visual-style selector across the top,
 * the catalogue of demonstrations on the left (a data grid over the memory table MemTableVo1,
 * one row per entry), the client panel Panel1 on the right showing the frame of the current
 * entry, a status line and the menu.
 *
 * Invariants:
 *  - a frame is made once, on the first visit of its entry, as a child of Panel1 (so owned by
 *    the form); it is hidden, never freed, when another entry is shown;
 *  - a catalogue row keeps its frame class in RefFrameClass and, once made, its frame in
 *    RefFrame; a section header takes the frame of the entry below it, and both rows then hold
 *    the same frame;
 *  - a header that is last, or whose next row is another header, keeps the frame shown;
 *  - the data-change handler is detached while the form writes into the catalogue itself.
 * The database providers connect to the demo data found beside the program (DemoDataFiles.h).
 */
#include <QMainWindow>
#include <QPointer>

#include "FrameRegistry.h"

class QAction;
class QComboBox;
class QLabel;
class QStackedLayout;
class QToolBar;

namespace vorlane {
class TADOConnectionProviderVo;
class TCustomDBGridVo;
class TDataSource;
class TDBGridVo;
class TMemTableVo;
class TSQLConnection;
} // namespace vorlane

namespace vorlane::demo {

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    //! Frames come from Registry; classes it lacks show the "To Do" panel.
    explicit TForm1(TFrameRegistryVo Registry = TFrameRegistryVo::ShowcaseFrames(), QWidget* Parent = nullptr);
    ~TForm1() override;

    // --- State ---------------------------------------------------------------------------------
    //! The frame shown now.
    QWidget* Frame() const { return FFrame; }
    //! The style panel (painted like the frames' title panels).
    QWidget* CurPan() const { return FCurPan; }
    QWidget* frMainGrid() const { return FfrMainGrid; }
    QWidget* frMasterDetail() const { return FfrMasterDetail; }
    //! The language was chosen automatically ("Auto" is checked).
    bool LanguageAutoselected() const;
    //! The "Auto" item of the language menu.
    QAction* AutoDetectMi() const { return FAutoDetectMi; }

    // --- Components --------------------------------------------------------------------------
    TMemTableVo* MemTableVo1() const { return FMemTableVo1; }
    TDataSource* DataSource1() const { return FDataSource1; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }
    QWidget* Panel1() const { return FPanel1; }
    QComboBox* DBComboBoxVo1() const { return FDBComboBoxVo1; }
    //! DBTest (parts, vendors, orders, items, customer) and BioLife ("biolife").
    TADOConnectionProviderVo* ADOConnectionProviderVo1() const { return FADOConnectionProviderVo1; }
    TADOConnectionProviderVo* ADOConnectionProviderVo2() const { return FADOConnectionProviderVo2; }

    // --- Catalogue -------------------------------------------------------------------------------
    //! The frame catalogue row Row (1-based) holds, or nullptr.
    QWidget* RowFrame(int Row) const;
    //! How many frames the form has made.
    int FrameCount() const;

    //! Lists the visual styles in the style combo (the current one first) and selects the first.
    bool TestInitXE2();
    //! The title gradient over ARect (the style panel's and the frames' title panels).
    void FillFrameTopPanel(QPainter& ACanvas, const QRect& ARect) const;
    //! The shell's texts in the active language: caption, status, menus, catalogue.
    void ApplyLanguageTexts();

protected:
    void changeEvent(QEvent* Event) override;

private:
    void CreateComponents();
    void CreateCatalogue();
    void CreateTopPanel();
    void CreateMenu();
    void FormCreate();
    void DBComboBoxVo1Change(const QString& StyleName);
    void ProviderBeforeConnect(TSQLConnection* Connection, const char* FileName);

    // Frame switching (DataSource1DataChange).
    void DataSource1DataChange();
    QWidget* ResolveCurrentFrame();
    QWidget* CreateFrame(const class TFrameClassVo* Class);
    void ShowFrame(QWidget* NewFrame);
    //! Writes Frame into RefFrame of row Row (1-based), the handler detached and the cursor put
    //! back.
    void StoreRowFrame(int Row, QWidget* Frame);
    QWidget* CurrentRowFrame() const;
    TFrameClassVo* CurrentRowClass() const;
    //! Edit-copy-paste actions go to the focused control.
    void SendToFocus(const char* Method);

    TFrameRegistryVo FRegistry;
    QPointer<QWidget> FFrame;
    QWidget* FCurPan = nullptr;
    QWidget* FfrMainGrid = nullptr;
    QWidget* FfrMasterDetail = nullptr;
    QAction* FAutoDetectMi = nullptr;
    bool FDataChangeAttached = false;

    TMemTableVo* FMemTableVo1 = nullptr;
    TDataSource* FDataSource1 = nullptr;
    TDBGridVo* FDBGridVo1 = nullptr;
    QWidget* FPanel1 = nullptr;
    QStackedLayout* FPanel1Stack = nullptr;
    QComboBox* FDBComboBoxVo1 = nullptr;
    QLabel* FstVCLStyle = nullptr;
    QToolBar* FToolBar1 = nullptr;
    QMenu* FFileMenu = nullptr;
    QMenu* FLanguageMenu = nullptr;
    QAction* FactExit = nullptr;
    TADOConnectionProviderVo* FADOConnectionProviderVo1 = nullptr;
    TADOConnectionProviderVo* FADOConnectionProviderVo2 = nullptr;
};

} // namespace vorlane::demo
