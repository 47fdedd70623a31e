#pragma once
/*
 * The search panel of the vertical grid: TDBVertGridSearchPanelVo holds its settings and runs
 * the search over the card (find next and previous, the row filter); TDBVertGridSearchPanelControlVo
 * is the strip above the rows with the find editor and its buttons.
 *
 * A find walks the cells row by row, left to right within a row, over the grid's field rows
 * and the columns in SearchScopes, starting after the last found cell; it visits every cell
 * once at most, so a text that nothing holds ends the search instead of restarting it, and a
 * text only the found cell holds finds that cell again after the full round.
 * Invariants: the filter text is what ApplySearchFilter stored (empty: no filter); the grid
 * shows only the rows the filter accepts and lays out again whenever the filter changes.
 */
#include "platform/core/Component.h"
#include "vertgrid/DBVertGridTypesVo.h"

#include <QKeySequence>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QMenu;
class QToolButton;

namespace vorlane {

class TCustomDBVertGridVo;
class TDBVertGridSearchPanelControlVo;
class TFieldRowVo;

// --- Text hits ------------------------------------------------------------------------------------

struct TSearchTextMatchOptionsVo
{
    bool CaseSensitive = false;
    bool WholeWords = false;
    //! Only a hit at the start of the cell text counts.
    bool BeginsWith = false;
};

//! The characters around a whole word: space, tab and . ; , : ( ) { } " ' / \ < > ! ? [ ] - + * =.
bool IsSearchWordDelimiterVo(QChar C);
//! The first position (0-based) at or after From where Sub stands in S, -1 when none; with
//! WholeWord the characters before and after it must be delimiters or the ends of S.
int WholeWordPosVo(const QString& Sub, const QString& S, int From, bool IgnoreCase, bool WholeWord);
//! Whether a cell text holds the searched text under the options. An empty search text hits
//! every cell; an empty cell text hits only an empty search text.
bool SearchTextHitsVo(const QString& CellText, const QString& SearchText, const TSearchTextMatchOptionsVo& Options);

// --- Settings and search --------------------------------------------------------------------------

enum TDBVertGridSearchPanelMenuItemVo : int {
    vgsmuSearchScopesVo,
    vgsmuCaseSensitiveVo,
    vgsmuWholeWordsVo,
    vgsmuBeginsWithVo
};
using TDBVertGridSearchPanelMenuItemsVo = TSet<TDBVertGridSearchPanelMenuItemVo>;

class TDBVertGridSearchPanelVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
    Q_CLASSINFO("CaseSensitive", "default False")
    Q_PROPERTY(bool CellBeginsWithMode READ CellBeginsWithMode WRITE SetCellBeginsWithMode)
    Q_CLASSINFO("CellBeginsWithMode", "default False")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Enabled", "default False")
    Q_PROPERTY(bool FilterEnabled READ FilterEnabled WRITE SetFilterEnabled)
    Q_CLASSINFO("FilterEnabled", "default True")
    Q_PROPERTY(bool FilterOnTyping READ FilterOnTyping WRITE SetFilterOnTyping)
    Q_CLASSINFO("FilterOnTyping", "default False")
    Q_PROPERTY(vorlane::TDBVertGridSearchPanelMenuItemsVo OptionsPopupMenuItems READ OptionsPopupMenuItems WRITE
                   SetOptionsPopupMenuItems)
    Q_CLASSINFO("OptionsPopupMenuItems",
                "default [vgsmuSearchScopesVo, vgsmuCaseSensitiveVo, vgsmuWholeWordsVo, vgsmuBeginsWithVo]")
    Q_PROPERTY(bool PersistentShowing READ PersistentShowing WRITE SetPersistentShowing)
    Q_CLASSINFO("PersistentShowing", "default True")
    Q_PROPERTY(vorlane::TDBVertGridSearchScopesVo SearchScopes READ SearchScopes WRITE SetSearchScopes)
    Q_CLASSINFO("SearchScopes", "default [vgssDataColumnVo, vgssLabelColumnVo]")
    Q_PROPERTY(QString ShortCut READ ShortCutText WRITE SetShortCutText)
    Q_CLASSINFO("ShortCut", "default 'Ctrl+F'")
    Q_PROPERTY(bool WholeWords READ WholeWords WRITE SetWholeWords)
    Q_CLASSINFO("WholeWords", "default False")

public:
    explicit TDBVertGridSearchPanelVo(TCustomDBVertGridVo* AGrid);
    ~TDBVertGridSearchPanelVo() override;

    TCustomDBVertGridVo* Grid() const { return FGrid; }

    // --- Settings ------------------------------------------------------------------------------
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    bool CellBeginsWithMode() const { return FCellBeginsWithMode; }
    void SetCellBeginsWithMode(bool Value);
    //! The panel can be shown and activated.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    //! The filter button shows and Enter in the editor filters.
    bool FilterEnabled() const { return FFilterEnabled; }
    void SetFilterEnabled(bool Value);
    //! Every change of the text filters again.
    bool FilterOnTyping() const { return FFilterOnTyping; }
    void SetFilterOnTyping(bool Value) { FFilterOnTyping = Value; }
    TDBVertGridSearchPanelMenuItemsVo OptionsPopupMenuItems() const { return FOptionsPopupMenuItems; }
    void SetOptionsPopupMenuItems(TDBVertGridSearchPanelMenuItemsVo Value);
    //! The strip stays visible while the panel is inactive.
    bool PersistentShowing() const { return FPersistentShowing; }
    void SetPersistentShowing(bool Value);
    TDBVertGridSearchScopesVo SearchScopes() const { return FSearchScopes; }
    void SetSearchScopes(TDBVertGridSearchScopesVo Value);
    QKeySequence ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& Value) { FShortCut = Value; }
    QString ShortCutText() const { return FShortCut.toString(QKeySequence::PortableText); }
    void SetShortCutText(const QString& Value) { FShortCut = QKeySequence(Value, QKeySequence::PortableText); }
    bool WholeWords() const { return FWholeWords; }
    void SetWholeWords(bool Value);
    TSearchTextMatchOptionsVo MatchOptions() const { return {FCaseSensitive, FWholeWords, FCellBeginsWithMode}; }

    // --- State ---------------------------------------------------------------------------------
    //! Search mode: the editor has the focus (set by the short cut or a click into the editor).
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    const QString& SearchingText() const { return FSearchingText; }
    //! Ignored when unchanged; also writes the editor.
    void SetSearchingText(const QString& Value);
    //! The strip shows: enabled and (PersistentShowing, active or holding a text).
    bool Showing() const;
    //! The height the strip takes at the top of the grid (0 while it does not show).
    int InGridVertCaptureSize() const;
    TDBVertGridSearchPanelControlVo* Control() const { return FControl; }
    //! Shows or hides the strip and places it at the top of the grid (the rows start below it).
    void UpdateControlGeometry();
    //! The last cell a find stopped on (grid column and row), -1 when none.
    int FoundCol() const { return FFoundCol; }
    int FoundRow() const { return FFoundRow; }

    // --- Finding -------------------------------------------------------------------------------
    //! Whether a cell of the grid holds the searched text (label or data column in scope).
    bool CellHits(int ACol, int ARow, const QString& Text) const;
    bool FindNext();
    bool FindPrev();
    //! Finds from the current cell itself (a new text is typed).
    bool RestartFind();

    // --- Filter --------------------------------------------------------------------------------
    const QString& FilterText() const { return FFilterText; }
    //! Keeps only the rows whose label (label scope) or value (data scope) holds the text.
    void ApplySearchFilter();
    void ApplySearchFilter(const QString& Text);
    //! Empties the filter text and shows every row again.
    void CancelSearchFilter();
    //! Whether a row passes the filter (true while there is none).
    bool RowPassesFilter(TFieldRowVo* Row) const;
    //! Leaves search mode: the grid moves to the last found row and the strip hides unless
    //! PersistentShowing or a text remains.
    void CancelSearchPanelMode();

private:
    bool Find(bool Forward, bool FromCurrent);
    void Changed();

    TCustomDBVertGridVo* FGrid;
    TDBVertGridSearchPanelControlVo* FControl = nullptr; // Qt child of the grid
    bool FActive = false;
    bool FCaseSensitive = false;
    bool FCellBeginsWithMode = false;
    bool FEnabled = false;
    bool FFilterEnabled = true;
    bool FFilterOnTyping = false;
    TDBVertGridSearchPanelMenuItemsVo FOptionsPopupMenuItems{vgsmuSearchScopesVo, vgsmuCaseSensitiveVo,
                                                             vgsmuWholeWordsVo, vgsmuBeginsWithVo};
    bool FPersistentShowing = true;
    TDBVertGridSearchScopesVo FSearchScopes{vgssDataColumnVo, vgssLabelColumnVo};
    QKeySequence FShortCut{Qt::CTRL | Qt::Key_F};
    bool FWholeWords = false;
    QString FSearchingText;
    QString FFilterText;
    int FFoundCol = -1;
    int FFoundRow = -1;
};

// --- The strip ------------------------------------------------------------------------------------

class TDBVertGridSearchPanelControlVo : public QWidget
{
    Q_OBJECT

public:
    explicit TDBVertGridSearchPanelControlVo(TDBVertGridSearchPanelVo* APanel, QWidget* Parent);

    TDBVertGridSearchPanelVo* Panel() const { return FPanel; }
    QLineEdit* FindEditor() const { return FEditor; }
    QToolButton* FilterButton() const { return FFilterButton; }
    QToolButton* FindNextButton() const { return FNextButton; }
    QToolButton* FindPrevButton() const { return FPrevButton; }
    QToolButton* OptionsButton() const { return FOptionsButton; }
    //! The editor's height + 7.
    int CalcAutoHeight() const;
    //! The editor text differs from nothing the filter holds.
    bool TextAppliedAsFilter() const { return FTextAppliedAsFilter; }
    //! Button visibility and hints after any change.
    void RefreshButtons();
    //! The options menu (rebuilt on each show).
    QMenu* BuildOptionsMenu();
    //! Writes the editor without counting as the user's change.
    void SetEditorText(const QString& Text);
    //! The panel's texts from the library texts.
    void UpdateLanguageVars();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void EditorTextChanged(const QString& Text);
    void FilterButtonClicked();
    void CancelSearchEditorMode();
    void ApplyFilter();
    bool EditorKeyPress(QKeyEvent* Event);
    void RealignControls();

    TDBVertGridSearchPanelVo* FPanel;
    QLineEdit* FEditor;
    QToolButton* FFilterButton;
    QToolButton* FNextButton;
    QToolButton* FPrevButton;
    QToolButton* FOptionsButton;
    bool FInternalChanging = false;
    bool FTextAppliedAsFilter = false;
};

} // namespace vorlane
