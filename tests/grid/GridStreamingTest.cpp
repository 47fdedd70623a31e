/*
 * "ColWidths" and "RowHeights" through the component stream's binary values: a round trip,
 * and a bad list that is refused without touching the grid.
 */
#include "grid/GridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;

namespace {

TEST(GridStreaming, CellExtentsRoundTrip)
{
    TCustomGridVo source;
    source.SetColCount(4);
    source.SetColWidths(0, 12);
    source.SetColWidths(3, 77);
    source.SetRowHeights(2, 31);
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        source.DefineProperties(&writer);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target;
    target.SetColCount(4);
    TReader reader(&stream);
    EXPECT_EQ(reader.ReadStr(), "ColWidths");
    target.ReadColWidths(reader);
    EXPECT_EQ(reader.ReadStr(), "RowHeights");
    target.ReadRowHeights(reader);
    EXPECT_EQ(target.HorzAxis()->CelLensVector(0, 4), (std::vector<int>{12, 50, 50, 77}));
    EXPECT_EQ(target.RowHeights(2), 31);
}

TEST(GridStreaming, TooManyValuesAreRefused)
{
    TCustomGridVo source;
    source.SetColCount(8);
    source.SetColWidths(1, 5);
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        source.WriteColWidths(writer);
        writer.FlushBuffer();
    }
    stream.SetPosition(0);
    TCustomGridVo target; // six columns
    TReader reader(&stream);
    EXPECT_THROW(target.ReadColWidths(reader), EReadError);
    EXPECT_EQ(target.ColWidths(1), 50);
}

} // namespace
