#pragma once
/*
 * The rows of the vertical grid: TFieldRowVo is an axis bar laid out as a row (its label in the
 * label column, the record's value in the data column); TRowLabelVo is its label, a view of
 * the bar's title plus the label's own height rule; TDBVertGridRowsVo is the owned collection.
 *
 * Invariants:
 *  - the label's texts, fonts and colours live in the bar's title, so the title's assigned-value
 *    flags are the label's; only the label is streamed (the title is hidden from streams);
 *  - SrcItemIndex() is a row's place in the natural order of the rows: set when the row joins
 *    the collection and renumbered whenever the rows stand in that order, so sorting by caption
 *    and back by index restores it;
 *  - a change of a row's height rule or category re-lays the grid out; a change of its look
 *    repaints it.
 */
#include "dbaxisgrid/AxisBarsVo.h"
#include "vertgrid/DBVertGridTypesVo.h"

#include <QFont>
#include <QRect>
#include <functional>

class QPainter;

namespace vorlane {

class TCustomDBVertGridVo;
class TDBVertGridRowsVo;
class TFieldRowVo;

// --- Row label ------------------------------------------------------------------------------------

class TRowLabelVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment RESET ResetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption RESET ResetCaption)
    Q_CLASSINFO("Caption", "stored IsCaptionStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis RESET ResetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "stored IsEndEllipsisStored")
    Q_PROPERTY(bool FitHeightToData READ FitHeightToData WRITE SetFitHeightToData RESET ResetFitHeightToData)
    Q_CLASSINFO("FitHeightToData", "stored FitHeightToDataStored")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("ImageIndex", "default -1")
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips RESET ResetToolTips)
    Q_CLASSINFO("ToolTips", "stored IsToolTipsStored")

public:
    explicit TRowLabelVo(TFieldRowVo* ARow);

    TFieldRowVo* Row() const { return FRow; }

    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    void ResetAlignment();
    Q_INVOKABLE bool IsAlignmentStored() const;
    //! The field's display name, else the row's FieldName, unless assigned.
    QString Caption() const;
    void SetCaption(const QString& Value);
    void ResetCaption();
    Q_INVOKABLE bool IsCaptionStored() const;
    //! The label column's colour unless assigned.
    TColor Color() const;
    void SetColor(TColor Value);
    void ResetColor();
    Q_INVOKABLE bool IsColorStored() const;
    bool EndEllipsis() const;
    void SetEndEllipsis(bool Value);
    void ResetEndEllipsis();
    Q_INVOKABLE bool IsEndEllipsisStored() const;
    //! The rows' default (RowsDefValues.RowLabel.FitHeightToData) unless set.
    bool FitHeightToData() const;
    void SetFitHeightToData(bool Value);
    void ResetFitHeightToData();
    Q_INVOKABLE bool FitHeightToDataStored() const { return FFitHeightToDataStored; }
    //! The label column's font unless assigned.
    QFont Font() const;
    void SetFont(const QFont& Value);
    void ResetFont();
    Q_INVOKABLE bool IsFontStored() const;
    QString Hint() const;
    void SetHint(const QString& Value);
    int ImageIndex() const;
    void SetImageIndex(int Value);
    bool ToolTips() const;
    void SetToolTips(bool Value);
    void ResetToolTips();
    Q_INVOKABLE bool IsToolTipsStored() const;

    void Assign(const TPersistent* Source) override;

private:
    friend class TFieldRowVo;

    TAxisBarTitleVo* Title() const;
    //! Texts and fonts decide heights and the caption order: the grid lays out again.
    void Changed();

    TFieldRowVo* FRow;
    bool FFitHeightToData = false;
    bool FFitHeightToDataStored = false;
};

// --- Field row ------------------------------------------------------------------------------------

class TFieldRowVo : public TAxisBarVo
{
    Q_OBJECT
    // The label stands for the title.
    Q_PROPERTY(vorlane::TAxisBarTitleVo* Title READ Title STORED false)
    Q_PROPERTY(QString CategoryName READ CategoryName WRITE SetCategoryName)
    Q_PROPERTY(
        bool FitRowHeightToData READ FitRowHeightToData WRITE SetFitRowHeightToData RESET ResetFitRowHeightToData)
    Q_CLASSINFO("FitRowHeightToData", "stored FitRowHeightToDataStored")
    Q_PROPERTY(bool FitRowHeightToTextLines READ FitRowHeightToTextLines WRITE SetFitRowHeightToTextLines)
    Q_CLASSINFO("FitRowHeightToTextLines", "default True")
    Q_PROPERTY(vorlane::TRowLabelVo* RowLabel READ RowLabel)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_CLASSINFO("RowLines", "default 0")

public:
    //! Draws a data cell instead of the grid (Processed = true) or before it.
    using TAdvDrawDataCellEvent = std::function<void(TCustomDBVertGridVo* Grid, TFieldRowVo* Row, QPainter& Canvas,
                                                     const QRect& ARect, TGridDrawState State, bool& Processed)>;
    //! Decides whether the cell is drawn as an empty required value (DrawState comes in as
    //! HighlightRequired of an empty required field).
    using TCheckDrawRequiredStateEvent =
        std::function<void(TCustomDBVertGridVo* Grid, TFieldRowVo* Row, bool& DrawState)>;
    //! The tool tip of a cell: HintText may be changed, Processed keeps it from showing.
    using TDataHintShowEvent = std::function<void(TCustomDBVertGridVo* Grid, TFieldRowVo* Row, QPoint CursorPos,
                                                  QString& HintText, bool& Processed)>;

    Q_INVOKABLE explicit TFieldRowVo(TCollection* Collection = nullptr);
    ~TFieldRowVo() override;

    TCustomDBVertGridVo* VertGrid() const;
    TDBVertGridRowsVo* Rows() const;

    TRowLabelVo* RowLabel() const { return FRowLabel; }
    const QString& CategoryName() const { return FCategoryName; }
    void SetCategoryName(const QString& Value);
    //! Height in pixels added to RowLines lines (0 with RowLines 0: the grid's default).
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    int RowLines() const { return FRowLines; }
    void SetRowLines(int Value);
    //! The rows' default (RowsDefValues.FitRowHeightToData) unless set.
    bool FitRowHeightToData() const;
    void SetFitRowHeightToData(bool Value);
    void ResetFitRowHeightToData();
    Q_INVOKABLE bool FitRowHeightToDataStored() const { return FFitRowHeightToDataStored; }
    //! A fitted text counts whole lines of the row's font; otherwise its exact height.
    bool FitRowHeightToTextLines() const { return FFitRowHeightToTextLines; }
    void SetFitRowHeightToTextLines(bool Value);

    //! The row's place in the natural order (see the file notes).
    int SrcItemIndex() const { return FSrcItemIndex; }
    void SetSrcItemIndex(int Value) { FSrcItemIndex = Value; }

    void Assign(const TPersistent* Source) override;

    TAdvDrawDataCellEvent OnAdvDrawDataCell;
    TCheckDrawRequiredStateEvent OnCheckDrawRequiredState;
    TDataHintShowEvent OnDataHintShow;

private:
    friend class TRowLabelVo;

    template <typename T>
    void SetLayoutValue(T& Field, const T& Value);

    TRowLabelVo* FRowLabel; // Qt child
    QString FCategoryName;
    int FRowHeight = 0;
    int FRowLines = 0;
    bool FFitRowHeightToData = false;
    bool FFitRowHeightToDataStored = false;
    bool FFitRowHeightToTextLines = true;
    int FSrcItemIndex = -1;
};

// --- Rows -----------------------------------------------------------------------------------------

class TDBVertGridRowsVo : public TGridAxisBarsVo
{
    Q_OBJECT

public:
    //! The grid may still be under construction: the rows find their vertical grid on use.
    TDBVertGridRowsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner = nullptr);

    TCustomDBVertGridVo* VertGrid() const;
    TFieldRowVo* Items(int Index) const { return ItemsAs<TFieldRowVo>(Index); }
    TFieldRowVo* Add() { return static_cast<TFieldRowVo*>(TGridAxisBarsVo::Add()); }

    //! One row per visible field of the grid's dataset, in field order, after the existing rows
    //! or instead of them; without a dataset it only clears (when asked).
    void AddAllRows(bool DeleteExisting);
    //! The grid's RowsSortOrder.
    TDBVertGridRowsSortOrderVo SortOrder() const;
    //! Binds every row to its field again, leaving the order of the rows as it is.
    void CheckAxisBarsToFieldsNoOrders();
    //! Some visible row fits its height to the record's data (heights follow the record).
    bool HaveDynamicRowHeight() const;
    //! Puts the rows into Order: by SrcItemIndex, or by caption ignoring case (stable, so equal
    //! captions keep their order). Answers whether any row moved.
    bool SortRows(TDBVertGridRowsSortOrderVo Order);
    //! SrcItemIndex := Index for every row (the present order becomes the natural one).
    void RenumberSrcItemIndexes();
};

} // namespace vorlane
