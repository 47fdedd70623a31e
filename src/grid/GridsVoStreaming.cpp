/*
 * Streaming of the cell extents: "ColWidths" and "RowHeights" are integer lists with one
 * length per column (row) 0 .. ColCount - 1 (RowCount - 1). A list is read whole and checked
 * before any length changes, so a bad stream leaves the grid as it was.
 */
#include "grid/GridsVo.h"

#include "platform/core/Exceptions.h"
#include "platform/streaming/Filer.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {
namespace {

void WriteExtents(TWriter& Writer, const TGridAxisDataVo& axis)
{
    Writer.WriteListBegin();
    for (int len : axis.CelLensVector(0, axis.CelCount()))
        Writer.WriteInteger(len);
    Writer.WriteListEnd();
}

void ReadExtents(TReader& Reader, TGridAxisDataVo& axis, const char* name)
{
    std::vector<int> lens;
    Reader.ReadListBegin();
    while (!Reader.EndOfList()) {
        const qint64 len = Reader.ReadInteger();
        if (len < 0 || len > 1000000)
            throw EReadError(Format("Invalid %s value: %d", name, len));
        lens.push_back(int(len));
    }
    Reader.ReadListEnd();
    if (int(lens.size()) > axis.CelCount())
        throw EReadError(Format("%s has %d values for %d cells", name, int(lens.size()), axis.CelCount()));
    axis.SetCelLensRange(0, lens);
}

} // namespace

void TCustomGridVo::WriteColWidths(TWriter& Writer)
{
    WriteExtents(Writer, *FHorzAxis);
}
void TCustomGridVo::ReadColWidths(TReader& Reader)
{
    ReadExtents(Reader, *FHorzAxis, "ColWidths");
}
void TCustomGridVo::WriteRowHeights(TWriter& Writer)
{
    WriteExtents(Writer, *FVertAxis);
}
void TCustomGridVo::ReadRowHeights(TReader& Reader)
{
    ReadExtents(Reader, *FVertAxis, "RowHeights");
}

void TCustomGridVo::DefineProperties(TFiler* Filer)
{
    if (!FSaveCellExtents || !Filer)
        return;
    // There is never an inherited form here, so an axis with cells always has data.
    Filer->DefineProperty(
        QStringLiteral("ColWidths"), [this](TReader& r) { ReadColWidths(r); },
        [this](TWriter& w) { WriteColWidths(w); }, ColCount() > 0);
    Filer->DefineProperty(
        QStringLiteral("RowHeights"), [this](TReader& r) { ReadRowHeights(r); },
        [this](TWriter& w) { WriteRowHeights(w); }, RowCount() > 0);
}

} // namespace vorlane
