#pragma once
/*
 * The showcase page of the grid core.
 *
 * TDemoGridVo: a million generated records of thirty fields under a title row, with the record
 * numbers in a fixed column, each record's total in a contra column and a footer row. Texts are
 * computed from (field, record) when a cell is painted; only stored edits are kept. An edit is
 * pending while the editor is open: Enter, another cell or leaving the grid stores it, Esc
 * throws it away. Moving a title reorders the fields and moving a record number reorders the
 * records, both through maps from position to data. City cells offer their values in a pop-up
 * list that filters as the user types.
 *
 * CreateGridDemo builds the whole page: the grid, a panel with a filtered list box of the fields
 * (choosing one goes to its column) and a sorted list box of the stored edits, switches for the
 * layout direction and smooth scrolling, and a status line.
 */
#include "grid/GridsVo.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vorlane {
class TPopupListboxVo;
}

namespace vorlane::demo {

class TDemoGridVo : public TCustomGridVo
{
    Q_OBJECT

public:
    static constexpr int RecordCount = 1'000'000;
    static constexpr int FieldCount = 30;

    explicit TDemoGridVo(QWidget* parent = nullptr);

    //! The generated (or stored) text of a field of a record.
    QString FieldText(int field, int record) const;
    static QString FieldName(int field);
    //! The column that shows a field now.
    int ColOfField(int field) const;
    //! How many cells hold stored edits.
    int EditedCount() const { return int(FEdited.size()); }
    //! The pop-up list of city names the City cells offer while edited.
    TPopupListboxVo* PickList() const { return FPickList; }

    //! A stored edit: the field, the record and the new text.
    std::function<void(TDemoGridVo* Sender, int Field, int Record, const QString& Text)> OnEditStored;

protected:
    QString CellLabel(int ACol, int ARow) override;
    Qt::Alignment CellLabelAlignment(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void KeyDown(QKeyEvent* event) override;
    TInplaceEdit* CreateInplaceEdit() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TPendingEdit
    {
        int Field;
        int Record;
        QString Text;
    };
    enum TFieldKind : int { fkName, fkMoney, fkCity, fkDate, fkCount };

    static std::int64_t Key(int field, int record) { return std::int64_t(record) * FieldCount + field; }
    static TFieldKind KindOf(int field) { return TFieldKind(field % 5); }
    QString Generated(int field, int record) const;
    bool IsDataCell(int ACol, int ARow) const;
    int FieldOfCol(int col) const { return FColumnMap[col - 1]; }
    int RecordOfRow(int row) const { return FRecordMap.empty() ? row - 1 : FRecordMap[row - 1]; }
    double RecordTotal(int record) const;
    //! Stores the pending edit, when there is one that changes something.
    void CommitPending();
    void CancelEdit();
    //! Shows the city list under the edited cell, filtered by what was typed.
    void DropDownCities(const QString& typed);

    std::vector<int> FColumnMap; // column - 1 -> field
    std::vector<int> FRecordMap; // row - 1 -> record; empty until a record is moved
    std::unordered_map<std::int64_t, QString> FEdited;
    std::optional<TPendingEdit> FPending;
    TPopupListboxVo* FPickList = nullptr; // Qt child
};

//! The page of the grid core for the showcase's main window.
QWidget* CreateGridDemo(QWidget* parent);

} // namespace vorlane::demo
