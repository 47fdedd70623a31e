/*
 * The showcase's sample grid; see DemoGrid.h. Generation is a pure function of the field and
 * record numbers (a small integer hash), so a million rows cost nothing until they are seen.
 */
#include "DemoGrid.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <numeric>

namespace vorlane::demo {
namespace {

// Draws a grid whose cell texts are computed on demand from a field and record number, with user
// edits laid over them. Painting asks CellLabel for a text; a data cell goes through the column
// map to a field, then FieldText takes the edited value or the generated one. Edits are keyed by
// field and record rather than by column, so they follow a column when it moves. Grid row 0 and
// column 0 hold titles, so record r is in row r + 1.
const char* const Syllables[] = {"ka", "lo", "mi", "ra", "ven", "to", "sa", "ne", "dor", "li", "qu", "es"};
const char* const Cities[] = {"Arden", "Belmar", "Corvel", "Dunmore", "Elsby", "Farrow", "Glenn", "Harwick"};

std::uint32_t Hash(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Spends h as base-12 digits, lowest first: h = 27 with two syllables takes index 3, then 2,
// giving "Rami". At least one syllable is needed, since the first letter is capitalised in place.
QString Word(std::uint32_t h, int syllables)
{
    QString s;
    for (int i = 0; i < syllables; ++i) {
        s += QLatin1String(Syllables[h % 12]);
        h /= 12;
    }
    s[0] = s[0].toUpper();
    return s;
}

} // namespace

TDemoGridVo::TDemoGridVo(QWidget* parent) : TCustomGridVo(parent), FColumnMap(FieldCount)
{
    // The map starts as the identity: column 1 shows field 0, column 30 shows field 29.
    std::iota(FColumnMap.begin(), FColumnMap.end(), 0);
    BeginUpdateBoundaries();
    SetDefaultColWidth(90);
    SetDefaultRowHeight(22);
    SetColCount(FieldCount + 1);
    SetRowCount(RecordCount + 1);
    SetContraColCount(1);
    SetContraRowCount(1);
    SetColWidths(0, 70);
    // Index ColCount() lies just past the normal columns, so this sets the width of the contra
    // column.
    SetColWidths(ColCount(), 100);
    TGridOptionsVo options = Options();
    options << goRangeSelectVo << goTabsVo << goThumbTrackingVo;
    SetOptions(options);
    EndUpdateBoundaries();
}

QString TDemoGridVo::Generated(int field, int record) const
{
    const std::uint32_t h = Hash(std::uint32_t(field), std::uint32_t(record));
    switch (field % 5) {
    case 0: return Word(h, 2 + int(h % 2)) + QLatin1Char(' ') + Word(h >> 7, 3);
    case 1: return QLocale().toString(double(h % 1000000) / 100.0, 'f', 2);
    case 2: return QLatin1String(Cities[h % 8]);
    // Day stops at 28 so that it exists in every month. For h = 1000 the year is 1990 + 20, the
    // month 1 + 28 % 12 = 5 and the day 1 + 2, giving 2010-05-03.
    case 3: return QStringLiteral("%1-%2-%3").arg(1990 + int(h % 35)).arg(1 + int(h / 35 % 12), 2, 10, QLatin1Char('0'))
                   .arg(1 + int(h / 420 % 28), 2, 10, QLatin1Char('0'));
    default: return QString::number(h % 10000);
    }
}

QString TDemoGridVo::FieldText(int field, int record) const
{
    const auto it = FEdited.find(Key(field, record));
    return it != FEdited.end() ? it->second : Generated(field, record);
}

double TDemoGridVo::RecordTotal(int record) const
{
    double total = 0;
    // Starting at 1 in steps of 5 visits just the fields that Generated fills with amounts. Edited
    // text counts too, and text that does not parse as a number adds 0.
    for (int field = 1; field < FieldCount; field += 5)
        total += QLocale().toDouble(FieldText(field, record));
    return total;
}

QString TDemoGridVo::CellLabel(int ACol, int ARow)
{
    const bool contraCol = ACol >= ColCount();
    const bool footer = ARow >= RowCount();
    // The title row is tested first, so it also supplies the corner and the contra column's title.
    // FieldOfCol is reached only for columns 1 to ColCount() - 1, the range the map covers.
    if (ARow == 0)
        return ACol == 0 ? QStringLiteral("#") : contraCol ? tr("Total") : tr("Field %1").arg(FieldOfCol(ACol) + 1);
    if (footer)
        return ACol == 0 ? tr("Records") : contraCol ? QString() : ACol == 1 ? QLocale().toString(RecordCount) : QString();
    if (ACol == 0)
        return QLocale().toString(ARow);
    if (contraCol)
        return QLocale().toString(RecordTotal(ARow - 1), 'f', 2);
    return FieldText(FieldOfCol(ACol), ARow - 1);
}

QString TDemoGridVo::GetEditText(int ACol, int ARow)
{
    if (ACol < 1 || ACol >= ColCount() || ARow < 1 || ARow >= RowCount())
        return QString();
    return FieldText(FieldOfCol(ACol), ARow - 1);
}

void TDemoGridVo::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (ACol < 1 || ACol >= ColCount() || ARow < 1 || ARow >= RowCount())
        return;
    const int field = FieldOfCol(ACol);
    const int record = ARow - 1;
    // Typing the generated text back removes the entry, so EditedCount counts only cells that
    // differ.
    if (Value == Generated(field, record))
        FEdited.erase(Key(field, record));
    else
        FEdited[Key(field, record)] = Value;
}

void TDemoGridVo::ColumnMoved(int FromIndex, int ToIndex)
{
    TCustomGridVo::ColumnMoved(FromIndex, ToIndex);
    const int from = FromIndex - 1;
    const int to = ToIndex - 1;
    if (from < 0 || to < 0 || from >= FieldCount || to >= FieldCount)
        return;
    const int field = FColumnMap[from];
    FColumnMap.erase(FColumnMap.begin() + from);
    // ToIndex is the final position, counted after the removal. Moving the first of 0, 1, 2, 3 to
    // position 2 leaves 1, 2, 3 and then gives 1, 2, 0, 3.
    FColumnMap.insert(FColumnMap.begin() + to, field);
}

void TDemoGridVo::DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    // The inherited painting comes first, or it would cover the marker.
    TCustomGridVo::DrawCellArea(p, ACol, ARow, ARect, AState);
    // Edited cells carry a small marker in their corner.
    if (ACol >= 1 && ACol < ColCount() && ARow >= 1 && ARow < RowCount()
        && FEdited.count(Key(FieldOfCol(ACol), ARow - 1))) {
        const QPoint corner = isRightToLeft() ? ARect.topLeft() : ARect.topRight();
        const int dx = isRightToLeft() ? 6 : -6;
        const QPoint tri[3] = {corner, corner + QPoint(dx, 0), corner + QPoint(0, 6)};
        p.setBrush(QColor(220, 60, 40));
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri, 3);
    }
}

} // namespace vorlane::demo
