// The preparation print journal's rows on a real file: the document an older build kept moves
// into rows once, in its order, and a write touches only its own row and the aged-out ones.

#include "data/local/daos/preparation_print_journal_store.h"

#include "data/local/cache_keys.h"
#include "data/local/database/app_database.h"
#include "data/local/database/schema.h"
#include "data/local/raw_sqlite.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "foundation/utils/json.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QString journalPath()
{
    return test::tempDocuments() + QStringLiteral("/kelvra_pos.sqlite");
}

// The journal's own file beside the app database.
QString storeJournalFilePath()
{
    return preparation_journal_store::filePath(journalPath());
}

Json journalEntry(const char *id, const char *orderId, const char *status, const char *createdAt)
{
    return Json{{"id", id},
                {"restaurant_id", "7"},
                {"order_id", orderId},
                {"order_number", "1001"},
                {"kind", "initial"},
                {"line_ids", Json::array({"l-1"})},
                {"items", Json::array()},
                {"created_at", createdAt},
                {"status", status}};
}

void plantCacheEntry(test::RawSqlite &raw, const QString &key, const QByteArray &data)
{
    raw.exec(
        QStringLiteral("INSERT INTO cache_entries (key, data, updated_at) VALUES ('%1', '%2', 0)")
            .arg(key, QString::fromUtf8(data).replace(u'\'', QStringLiteral("''"))));
}

std::vector<QStringList> journalRows(const QString &restaurantId)
{
    test::RawSqlite raw(storeJournalFilePath());
    return raw.rows(QStringLiteral("SELECT job_id, order_id, created_at, settled FROM "
                                   "preparation_print_jobs WHERE restaurant_id = '%1' ORDER BY seq")
                        .arg(restaurantId));
}

} // namespace

TEST(PreparationJournalStore, AnOlderFilesDocumentsMoveIntoRowsOnceInTheirOrder)
{
    const Json kept = Json::array({
        journalEntry("prep-b", "o-2", "submitted", "2026-12-01T08:00:00.000Z"),
        journalEntry("prep-a", "o-1", "sending", "2026-12-02T08:00:00.000Z"),
        journalEntry("kds-c", "o-1", "preparing", "not a time"),
    });
    const QByteArray intents = "[{\"id\":\"intent-1\"}]";
    test::createFixture(journalPath(), 12);
    {
        test::RawSqlite raw(journalPath());
        plantCacheEntry(raw, cache_keys::restaurantPrintJobsPreparation(QStringLiteral("7")),
                        json::dump(kept));
        plantCacheEntry(raw, cache_keys::restaurantPrintJobsPreparation(QStringLiteral("9")),
                        "[{\"id\": ");
        plantCacheEntry(raw, cache_keys::restaurantPrintJobsPreparationIntents(QStringLiteral("7")),
                        intents);
        plantCacheEntry(raw, cache_keys::restaurantPrintJobs(QStringLiteral("7")), "[]");
    }
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        {
            AppDatabase database(journalPath());
            test::await(database.run([](SqliteConnection &) {}));
            // Read back as the journal reads it: the same entries, in the same order.
            const std::optional<QString> document =
                test::await(preparation_journal_store::documentText(database, QStringLiteral("7")));
            ASSERT_TRUE(document);
            EXPECT_EQ(json::parse(*document), kept);
            // Unreadable before, unreadable still: its readers fail as they did.
            const std::optional<QString> broken =
                test::await(preparation_journal_store::documentText(database, QStringLiteral("9")));
            ASSERT_TRUE(broken);
            EXPECT_THROW(preparationJobsFromDocument(broken), std::exception);
        }
        const qint64 secondDay =
            QDateTime(QDate(2026, 12, 2), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        const qint64 firstDay =
            QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        EXPECT_EQ(journalRows(QStringLiteral("7")),
                  (std::vector<QStringList>{
                      {"prep-b", "o-2", QString::number(firstDay), "1"},
                      {"prep-a", "o-1", QString::number(secondDay), "0"},
                      {"kds-c", "o-1", "<null>", "0"},
                  }));
        test::RawSqlite raw(journalPath());
        EXPECT_EQ(raw.rows("SELECT key FROM cache_entries ORDER BY key"),
                  (std::vector<QStringList>{{"restaurant_print_jobs_7"},
                                            {"restaurant_print_jobs_preparation_intents_7"}}));
    }
}

TEST(PreparationJournalStore, AWriteReplacesItsOwnRowAndTrimsOnlyAgedSettledEntries)
{
    QFile::remove(journalPath());
    AppDatabase database(journalPath());
    const auto row = [](const char *id, const char *orderId, std::optional<std::int64_t> created,
                        bool settled) {
        return StoredPreparationJob{QString::fromLatin1(id), QString::fromLatin1(orderId), created,
                                    settled, QByteArray("{\"id\":\"") + id + "\"}"};
    };
    const QString restaurant = QStringLiteral("7");
    const auto put = [&](std::vector<StoredPreparationJob> jobs, std::int64_t cutoff,
                         bool mustExist) {
        return test::await(database.run([=](SqliteConnection &connection) {
            return preparation_journal_store::put(connection, restaurant, jobs, cutoff, mustExist);
        }));
    };
    ASSERT_TRUE(put({row("old-done", "o-1", 100, true), row("old-open", "o-1", 100, false),
                     row("no-time", "o-2", std::nullopt, true), row("new", "o-2", 500, false)},
                    0, false));
    {
        test::RawSqlite raw(storeJournalFilePath());
        raw.exec("INSERT INTO preparation_print_jobs (restaurant_id, job_id, order_id, "
                 "created_at, settled, data) VALUES ('8', 'old-done', 'o-1', 100, 1, '{}')");
    }
    // A job that must already be there and is not writes nothing, not even the trim.
    EXPECT_FALSE(put({row("gone", "o-3", 500, true)}, 200, true));
    EXPECT_EQ(journalRows(restaurant).size(), 4u);

    // The settled entry past the cutoff goes; the open one, the one without a time, and the
    // other restaurant's stay. The replaced entry keeps its place.
    ASSERT_TRUE(put({row("new", "o-2", 500, true)}, 200, true));
    EXPECT_EQ(journalRows(restaurant), (std::vector<QStringList>{
                                           {"old-open", "o-1", "100", "0"},
                                           {"no-time", "o-2", "<null>", "1"},
                                           {"new", "o-2", "500", "1"},
                                       }));
    EXPECT_EQ(journalRows(QStringLiteral("8")).size(), 1u);

    // The reads by order and by id take only theirs.
    const auto read = [&](preparation_journal_store::Selection selection) {
        return test::await(database.run([=](SqliteConnection &connection) {
            const std::optional<QByteArray> text =
                preparation_journal_store::document(connection, restaurant, selection);
            return text ? json::parse(*text) : Json();
        }));
    };
    EXPECT_EQ(read({QStringLiteral("o-2"), std::nullopt}),
              json::parse(QByteArray("[{\"id\":\"no-time\"},{\"id\":\"new\"}]")));
    EXPECT_EQ(read({QStringLiteral("o-1"), QStringLiteral("old-open")}),
              json::parse(QByteArray("[{\"id\":\"old-open\"}]")));
    EXPECT_EQ(read({QStringLiteral("o-2"), QStringLiteral("old-open")}), Json())
        << "an id is looked for within its order";
    EXPECT_EQ(read({QStringLiteral("o-9"), std::nullopt}), Json());
}

// A file of the build before keeps the journal as rows of its own table. The first start copies
// them into the journal's file in their places and drops the table; a start stopped between the
// two steps (the journal's file committed, the app database not yet) reads each entry once.
TEST(PreparationJournalStore, AppDatabaseRowsMoveToTheJournalsFileOnceAndAStopBetweenLosesNone)
{
    const QString stopped = journalPath() + QStringLiteral(".before");
    test::createFixture(journalPath(), 13);
    {
        test::RawSqlite raw(journalPath());
        raw.exec("INSERT INTO preparation_print_jobs (seq, restaurant_id, job_id, order_id, "
                 "created_at, settled, data) VALUES (4, '7', 'prep-b', 'o-2', 100, 1, "
                 "'{\"id\":\"prep-b\"}'), (9, '7', 'prep-a', 'o-1', NULL, 0, "
                 "'{\"id\":\"prep-a\"}'), (11, '8', 'kds-c', 'o-3', 300, 1, '{\"id\":\"kds-c\"}')");
    }
    ASSERT_TRUE(QFile::copy(journalPath(), stopped));
    const std::vector<QStringList> moved{{"prep-b", "o-2", "100", "1"},
                                         {"prep-a", "o-1", "<null>", "0"}};
    const Json read = json::parse(QByteArray("[{\"id\":\"prep-b\"},{\"id\":\"prep-a\"}]"));
    const auto open = [] {
        AppDatabase database(journalPath());
        const std::optional<QString> document =
            test::await(preparation_journal_store::documentText(database, QStringLiteral("7")));
        return document ? json::parse(*document) : Json();
    };
    struct Start {
        const char *name;
        bool appFileAsBefore;
    };
    for (const Start start : {Start{"first", false}, Start{"second", false},
                              Start{"stopped before the app file's commit", true}}) {
        SCOPED_TRACE(start.name);
        if (start.appFileAsBefore) {
            ASSERT_TRUE(QFile::remove(journalPath()));
            ASSERT_TRUE(QFile::copy(stopped, journalPath()));
        }
        EXPECT_EQ(open(), read);
        EXPECT_EQ(journalRows(QStringLiteral("7")), moved);
        EXPECT_EQ(journalRows(QStringLiteral("8")).size(), 1u);
        test::RawSqlite raw(storeJournalFilePath());
        EXPECT_EQ(raw.scalar("SELECT group_concat(seq) FROM (SELECT seq FROM "
                             "preparation_print_jobs ORDER BY seq)"),
                  "4,9,11")
            << "the places kept";
        EXPECT_FALSE(test::RawSqlite(journalPath()).tables().contains("preparation_print_jobs"));
        EXPECT_EQ(test::RawSqlite(journalPath()).userVersion(), Schema::kVersion);
    }
}

// What a write stores is read back after the program restarts, packed small; forgetting a
// restaurant empties its entries in the journal's file and leaves the others.
TEST(PreparationJournalStore, EntriesReadBackAfterARestartAndForgetReachesTheJournalsFile)
{
    const Json entry = journalEntry("prep-a", "o-1", "submitted", "2026-12-01T08:00:00.000Z");
    const QByteArray text = json::dump(entry);
    const auto put = [&](AppDatabase &database, const char *restaurant) {
        const StoredPreparationJob row{QStringLiteral("prep-a"), QStringLiteral("o-1"), 100, true,
                                       text};
        const QString id = QString::fromLatin1(restaurant);
        return test::await(database.run([=](SqliteConnection &connection) {
            return preparation_journal_store::put(connection, id, {row}, std::nullopt);
        }));
    };
    {
        AppDatabase database(journalPath());
        ASSERT_TRUE(put(database, "7"));
        ASSERT_TRUE(put(database, "8"));
    }
    {
        test::RawSqlite raw(storeJournalFilePath());
        const int stored =
            raw.scalar("SELECT length(data) FROM preparation_print_jobs LIMIT 1").toInt();
        EXPECT_LT(stored, text.size() / 2) << "kept packed";
    }
    AppDatabase restarted(journalPath());
    const std::optional<QString> document =
        test::await(preparation_journal_store::documentText(restarted, QStringLiteral("7")));
    ASSERT_TRUE(document);
    EXPECT_EQ(json::parse(*document), Json::array({entry}));

    test::await(preparation_journal_store::forget(restarted, QStringLiteral("7")));
    EXPECT_FALSE(
        test::await(preparation_journal_store::documentText(restarted, QStringLiteral("7"))));
    EXPECT_TRUE(journalRows(QStringLiteral("7")).empty());
    EXPECT_EQ(journalRows(QStringLiteral("8")).size(), 1u);
}

// A packed entry leaves to its row the members the columns hold only where they come back as
// the same bytes: whatever the entry says, the journal reads it back as it was written.
TEST(PreparationJournalStore, EntriesReadBackByteForByteWhateverTheirColumnsHold)
{
    QFile::remove(journalPath());
    AppDatabase database(journalPath());
    const std::int64_t eight =
        QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
    const auto text = [](const char *id, const char *restaurant, const char *orderId,
                         const char *createdAt) {
        Json entry = journalEntry(id, orderId, "submitted", createdAt);
        entry["restaurant_id"] = restaurant;
        return json::dump(entry);
    };
    struct Case {
        const char *name;
        const char *orderId;
        QByteArray entry;
        std::optional<std::int64_t> createdAtMs;
    };
    const QList<Case> cases{
        {"every column as the entry has it", "o-1",
         text("prep-a", "7", "o-1", "2026-12-01T08:00:00.000Z"), eight},
        {"the same time written another way", "o-2",
         text("prep-a", "7", "o-2", "2026-12-01T09:00:00.000+01:00"), eight},
        {"a time column that differs", "o-3",
         text("prep-a", "7", "o-3", "2026-12-01T08:00:00.000Z"), eight + 1},
        {"no time column", "o-4", text("prep-a", "7", "o-4", "2026-12-01T08:00:00.000Z"),
         std::nullopt},
        {"ids that JSON escapes", "o-\"5\u00e9", text("prep-\"\\a", "7", "o-\"5\u00e9", ""),
         std::nullopt},
        {"another restaurant named in the entry", "o-6",
         text("prep-a", "9", "o-6", "2026-12-01T08:00:00.000Z"), eight},
        {"members in another order", "o-7",
         json::dump(Json{{"order_id", "o-7"},
                         {"id", "prep-a"},
                         {"restaurant_id", "7"},
                         {"created_at", "2026-12-01T08:00:00.000Z"}}),
         eight},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString orderId = QString::fromUtf8(c.orderId);
        const QString jobId = QString::fromStdString(json::parse(c.entry).value("id", ""));
        StoredPreparationJob row{jobId, orderId, c.createdAtMs, true, c.entry};
        const std::optional<QByteArray> read =
            test::await(database.run([=](SqliteConnection &connection) {
                preparation_journal_store::put(connection, QStringLiteral("7"), {row},
                                               std::nullopt);
                return preparation_journal_store::document(connection, QStringLiteral("7"),
                                                           {orderId, jobId});
            }));
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, '[' + c.entry + ']');
    }
}
