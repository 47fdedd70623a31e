#pragma once
/*
 * TDemoGridVo: the sample grid of the showcase: a million generated records of thirty fields,
 * a fixed title row and record-number column, a contra column with each record's total and a
 * contra footer row. Texts are computed from (field, record) when a cell is painted; only cells
 * the user edited are stored. Column moves reorder the fields through a column map.
 */
#include "grid/GridsVo.h"

#include <unordered_map>
#include <vector>

namespace vorlane::demo {

class TDemoGridVo : public TCustomGridVo
{
    Q_OBJECT

public:
    static constexpr int RecordCount = 1'000'000;
    static constexpr int FieldCount = 30;

    explicit TDemoGridVo(QWidget* parent = nullptr);

    //! The generated (or edited) text of a field of a record.
    QString FieldText(int field, int record) const;
    //! How many cells hold edited text.
    int EditedCount() const { return int(FEdited.size()); }

protected:
    QString CellLabel(int ACol, int ARow) override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;

private:
    static std::int64_t Key(int field, int record) { return std::int64_t(record) * FieldCount + field; }
    QString Generated(int field, int record) const;
    int FieldOfCol(int col) const { return FColumnMap[col - 1]; }
    double RecordTotal(int record) const;

    std::vector<int> FColumnMap; // column - 1 -> field
    std::unordered_map<std::int64_t, QString> FEdited;
};

} // namespace vorlane::demo
