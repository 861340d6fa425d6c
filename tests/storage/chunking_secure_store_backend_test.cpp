#include "storage/chunking_secure_store_backend.h"
#include "support/async_test.h"
#include "support/in_memory_secure_store.h"

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::await;
using kelvra::test::InMemorySecureStore;

namespace {

constexpr int kLimit = ChunkingSecureStoreBackend::minimumEntryLimit;

// The inner store refuses any entry above the limit, as Windows does.
class ChunkingTest : public ::testing::Test {
protected:
    ChunkingTest() { inner->setEntryLimit(kLimit); }

    std::shared_ptr<InMemorySecureStore> inner = std::make_shared<InMemorySecureStore>();
    ChunkingSecureStoreBackend chunking{inner, kLimit};
};

QString repeated(const QString &piece, int times)
{
    return piece.repeated(times);
}

} // namespace

TEST_F(ChunkingTest, RoundTripsValuesOfEveryLength)
{
    const QString mark(QChar(0x0001));
    struct Case {
        const char *name;
        QString value;
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", "token"},
        {"exactly one entry", repeated("a", kLimit)},
        {"one byte over", repeated("a", kLimit + 1)},
        {"long", repeated("0123456789", 100)},
        {"multi-byte characters across chunk ends", repeated(QString::fromUtf8("é€😀x"), 40)},
        {"starts with the mark", mark + "=short"},
        {"looks like a head", mark + "c3.0.0123456789abcdef"},
        {"long and starts with the mark", mark + repeated("z", 100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        await(chunking.write("k", c.value));
        EXPECT_EQ(await(chunking.read("k")), c.value);
    }
}

TEST_F(ChunkingTest, ReplacingAndRemovingLeaveNoStaleChunks)
{
    await(chunking.write("k", repeated("long", 50)));
    await(chunking.write("other", "keep"));
    EXPECT_GT(inner->keys().size(), 3);

    await(chunking.write("k", repeated("LONGER", 60)));
    await(chunking.write("k", repeated("long", 50)));
    const int chunksOfOneValue = static_cast<int>(inner->keys().size()) - 2;
    EXPECT_EQ(chunksOfOneValue, (200 + kLimit - 1) / kLimit);

    await(chunking.write("k", "short"));
    EXPECT_EQ(inner->keys(), (QStringList{"k", "other"}));
    EXPECT_EQ(await(chunking.read("k")), QString("short"));

    await(chunking.write("k", repeated("long", 50)));
    await(chunking.remove("k"));
    EXPECT_EQ(inner->keys(), QStringList{"other"});
    EXPECT_EQ(await(chunking.read("k")), std::nullopt);
    await(chunking.remove("k"));
}

TEST_F(ChunkingTest, WriteCutShortLeavesThePreviousValue)
{
    const QString next = repeated("n", 150);
    for (const QString &previous : {QString("short old"), repeated("o", 120)}) {
        for (int passing = 0;; ++passing) {
            ASSERT_LT(passing, 50) << "the write never completed";
            SCOPED_TRACE(QString("previous %1 bytes, cut after %2 writes")
                             .arg(previous.size())
                             .arg(passing)
                             .toStdString());
            auto store = std::make_shared<InMemorySecureStore>();
            ChunkingSecureStoreBackend backend{store, kLimit};
            await(backend.write("k", previous));
            store->failWritesAfter(passing);
            bool completed = true;
            try {
                await(backend.write("k", next));
            } catch (const SecureStorePlatformError &) {
                completed = false;
            }
            store->recover();
            EXPECT_EQ(await(backend.read("k")), completed ? next : previous);
            if (completed)
                break;
        }
    }
}

TEST_F(ChunkingTest, HeadWhoseChunksAreMissingOrForeignReadsAsAbsent)
{
    await(chunking.write("k", repeated("abc", 40)));
    QStringList chunks = inner->keys();
    chunks.removeAll("k");
    ASSERT_FALSE(chunks.isEmpty());

    const QString original = *inner->value(chunks.first());
    inner->set(chunks.first(), QString(original).replace('a', 'b'));
    EXPECT_EQ(await(chunking.read("k")), std::nullopt);

    inner->set(chunks.first(), original);
    inner->erase(chunks.last());
    EXPECT_EQ(await(chunking.read("k")), std::nullopt);
}

TEST(ChunkingLimits, RefusesALimitTooSmallForAHead)
{
    auto inner = std::make_shared<InMemorySecureStore>();
    EXPECT_THROW(
        ChunkingSecureStoreBackend(inner, ChunkingSecureStoreBackend::minimumEntryLimit - 1),
        std::invalid_argument);
    EXPECT_EQ(ChunkingSecureStoreBackend(inner).entryLimit(), 2560);
}
