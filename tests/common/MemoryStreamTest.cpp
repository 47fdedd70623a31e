/*
 * Holds TMemoryStreamVo to its storage rules: capacity grows in steps of 8192 bytes whichever way
 * the bytes arrive, and falls to nothing when the stream is emptied. The tests take fresh streams
 * through writes, seeks and size changes and compare capacity, size and content after the steps. A
 * request that cannot be met must raise EStreamError and leave the content as it was.
 */
#include "common/VorlaneVCL.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;

#if defined(__SANITIZE_ADDRESS__)
#define VORLANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested, since a preprocessor without __has_feature could not parse the call in one condition.
#define VORLANE_TEST_ASAN 1
#endif
#endif

TEST(MemoryStreamVo, CapacityIsRoundedToBlocksOf8192)
{
    struct Case
    {
        qint64 bytes;
        qint64 capacity;
    } cases[] = {
        {1, 8192}, {8192, 8192}, {8193, 16384}, {20000, 24576}, {100000, 106496},
    };
    for (const auto& c : cases) {
        // Byte by byte and in one write the reported capacity is the same.
        TMemoryStreamVo single, bulk;
        for (qint64 i = 0; i < c.bytes; ++i) {
            // The pattern wraps at 256: the last of 8192 bytes is 8191 * 7 = 57337, kept as 249.
            const char b = char(i * 7);
            single.WriteBuffer(&b, 1);
        }
        const QByteArray data(c.bytes, 'x');
        bulk.WriteBytes(data);
        EXPECT_EQ(single.Capacity(), c.capacity) << c.bytes;
        EXPECT_EQ(bulk.Capacity(), c.capacity) << c.bytes;
        EXPECT_EQ(single.Size(), c.bytes);
        EXPECT_EQ(single.Memory()[c.bytes - 1], char((c.bytes - 1) * 7));
    }
}

TEST(MemoryStreamVo, CapacityRequestsAndSize)
{
    TMemoryStreamVo s;
    s.SetCapacity(100);
    EXPECT_EQ(s.Capacity(), 8192);
    s.SetCapacity(0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Memory(), nullptr);

    s.WriteBytes("hello");
    s.SetCapacity(s.Size()); // equal to the size: taken as it is
    EXPECT_EQ(s.Capacity(), 5);
    EXPECT_EQ(s.ToBytes(), QByteArray("hello"));

    s.SetSize(10); // growth reads as zeros
    EXPECT_EQ(s.Capacity(), 8192);
    // Without the explicit length the literal would end at its first zero byte.
    EXPECT_EQ(s.ToBytes(), QByteArray("hello\0\0\0\0\0", 10));
    s.SetSize(0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Position(), 0);

    // Writing past the end leaves a zero-filled gap.
    s.Seek(3, soBeginning);
    s.WriteBytes("ab");
    EXPECT_EQ(s.ToBytes(), QByteArray("\0\0\0ab", 5));
    s.Clear();
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.Size(), 0);
}

TEST(MemoryStreamVo, FailedAllocationIsAStreamError)
{
#if defined(VORLANE_TEST_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator aborts on impossible sizes";
#else
    TMemoryStreamVo s;
    s.WriteBytes("keep");
    try {
        // Still positive as a qint64, so it is the allocation that fails.
        s.SetCapacity(qint64(1) << 62);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Out of memory while expanding memory stream");
    }
    EXPECT_EQ(s.ToBytes(), QByteArray("keep"));
    EXPECT_EQ(s.Capacity(), 8192);
#endif
}
