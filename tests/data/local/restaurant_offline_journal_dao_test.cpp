// The offline journal read by its records' states inside SQLite: what each kind of stored text
// tells, and that only the journal's own keys are looked at.

#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_offline_journal_dao.h"
#include "data/local/database/app_database.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TEST(RestaurantOfflineJournalDao, HeadsGiveTheTextMembersOfEachRecordOfTheJournal)
{
    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    db.setClock(clock);

    struct Case {
        const char *key;
        const char *text;
        bool isObject;
        std::optional<QString> status;
        std::optional<QString> staffId;
        std::optional<QString> createdAt;
    };
    const QString prefix = u"restaurant_offline_sale_r1_"_s;
    const QList<Case> cases{
        {"a", R"({"status":"pending","staff_id":"1_2","created_at":"2026-12-01T10:00:00.000Z"})",
         true, u"pending"_s, u"1_2"_s, u"2026-12-01T10:00:00.000Z"_s},
        // Numbers, objects and nulls are no text, however they would print.
        {"b", R"({"status":5,"staff_id":12,"created_at":null})", true, {}, {}, {}},
        {"c", R"({"status":{"s":"pending"},"context":{"status":"retry"}})", true, {}, {}, {}},
        {"d", R"(["pending"])", false, {}, {}, {}},
        {"e", "{not json", false, {}, {}, {}},
        {"f", R"("text")", false, {}, {}, {}},
    };
    for (const Case &c : cases)
        test::await(
            db.cacheDao().set(prefix + QString::fromLatin1(c.key), QString::fromUtf8(c.text)));
    // Beside the journal: another restaurant's, and keys either side of its range.
    for (const QString &other :
         {u"restaurant_offline_sale_r10_a"_s, u"restaurant_offline_sale_r1"_s,
          u"restaurant_offline_sale_r1`"_s, u"restaurant_offline_sale_r2_a"_s})
        test::await(db.cacheDao().set(other, u"{\"status\":\"pending\"}"_s));

    const QList<RestaurantOfflineJournalHead> heads =
        test::await(db.run([prefix](SqliteConnection &connection) {
            return RestaurantOfflineJournalDao::heads(connection, prefix);
        }));
    ASSERT_EQ(heads.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        const RestaurantOfflineJournalHead &head = heads[i];
        EXPECT_EQ(head.key, prefix + QString::fromLatin1(c.key));
        EXPECT_EQ(head.isObject, c.isObject) << c.text;
        EXPECT_EQ(head.status, c.status) << c.text;
        EXPECT_EQ(head.staffId, c.staffId) << c.text;
        EXPECT_EQ(head.createdAt, c.createdAt) << c.text;
    }

    const QList<QString> texts = test::await(db.run([prefix](SqliteConnection &connection) {
        return RestaurantOfflineJournalDao::texts(
            connection, {prefix + u"d"_s, prefix + u"zz"_s, prefix + u"a"_s});
    }));
    EXPECT_EQ(texts,
              (QList<QString>{QString::fromUtf8(cases[3].text), QString::fromUtf8(cases[0].text)}))
        << "in the order asked, a missing key left out";
}

} // namespace
