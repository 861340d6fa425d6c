// The persistent key-value cache: expiry, prefix reads and deletes, and the store clear-out.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/qt_printers.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class CacheDaoTest : public ::testing::Test {
protected:
    CacheDaoTest() { db.setClock(clock); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    CacheDao &cache = db.cacheDao();

    std::optional<QString> get(const QString &key) { return test::await(cache.get(key)); }
    void set(const QString &key, const QString &data,
             std::optional<std::chrono::seconds> ttl = std::nullopt)
    {
        test::await(cache.set(key, data, ttl));
    }
    QStringList keys()
    {
        return test::await(db.run([](SqliteConnection &c) {
            QStringList result;
            auto statement =
                c.prepare(QStringLiteral("SELECT key FROM cache_entries ORDER BY key"));
            while (statement.step())
                result << std::get<QString>(statement.value(0));
            return result;
        }));
    }
    SqlValue expiresAt(const QString &key)
    {
        return test::await(db.run([key](SqliteConnection &c) {
            return c.queryValue(
                QStringLiteral("SELECT expires_at FROM cache_entries WHERE key = ?"), {key});
        }));
    }
};

} // namespace

TEST_F(CacheDaoTest, MissingKeyReadsAsNothingAndSetReplaces)
{
    EXPECT_EQ(get("absent"), std::nullopt);
    EXPECT_TRUE(keys().isEmpty());

    set("k", "one");
    set("k", "two");
    EXPECT_EQ(get("k"), QString("two"));
    EXPECT_EQ(get("K"), std::nullopt) << "keys are case-sensitive";
    test::await(cache.remove("k"));
    test::await(cache.remove("k")); // a missing key is no error
    EXPECT_EQ(get("k"), std::nullopt);
}

TEST_F(CacheDaoTest, ExpiredEntryIsDeletedByTheRead)
{
    set("session", "{}", 10s);
    clock.advance(10s);
    EXPECT_EQ(get("session"), QString("{}")) << "expires only strictly after its instant";
    clock.advance(1s);
    // Still in the table until a read finds it expired, and prefix reads do not check.
    EXPECT_EQ(test::await(cache.entriesWithPrefix("sess")).value("session"), "{}");
    EXPECT_EQ(get("session"), std::nullopt);
    EXPECT_TRUE(keys().isEmpty());
    EXPECT_EQ(get("session"), std::nullopt);
}

TEST_F(CacheDaoTest, SetWithoutTtlMakesAnEntryPermanent)
{
    set("tax", "a", 60s);
    EXPECT_FALSE(isNull(expiresAt("tax")));
    set("tax", "b");
    EXPECT_TRUE(isNull(expiresAt("tax")));
    clock.advance(24h * 365);
    EXPECT_EQ(get("tax"), QString("b"));

    set("tax", "c", 7 * 24h);
    clock.advance(7 * 24h + 1s);
    EXPECT_EQ(get("tax"), std::nullopt) << "a new ttl replaces the earlier none";
}

TEST_F(CacheDaoTest, PrefixDeleteUsesLikeRulesWhilePrefixReadIsExact)
{
    for (const char *key : {"tax_settings_1", "TAX_SETTINGS_2", "tax_settingsX3", "tax_setting",
                            "tax_configuration_1"})
        set(key, key);

    const auto read = test::await(cache.entriesWithPrefix(cache_keys::taxSettingsPrefix));
    EXPECT_EQ(read.keys(), QStringList{"tax_settings_1"});

    test::await(cache.removeByPrefix(cache_keys::taxSettingsPrefix));
    EXPECT_EQ(keys(), (QStringList{"tax_configuration_1", "tax_setting"}));
}

TEST_F(CacheDaoTest, PrefixReadTakesEveryKeyThatStartsWithThePrefixAndNoOther)
{
    // Keys next to the prefix's ends in byte order, and ones past the ASCII range.
    for (const char *key : {"sale_a_", "sale_a_1", "sale_a_\xc3\xa9", "sale_a_\xf0\x9f\x8d\xb2",
                            "sale_a_\x7f", "sale_a", "sale_a^", "sale_a`", "sale_b_1", "sale_A_1"})
        set(QString::fromUtf8(key), u"x"_s);

    struct Case {
        QString prefix;
        QStringList keys;
    };
    const QList<Case> cases{
        {u"sale_a_"_s,
         {u"sale_a_"_s, u"sale_a_1"_s, QString::fromUtf8("sale_a_\x7f"),
          QString::fromUtf8("sale_a_\xc3\xa9"), QString::fromUtf8("sale_a_\xf0\x9f\x8d\xb2")}},
        {u"sale_a_1"_s, {u"sale_a_1"_s}},
        {u"sale_a`"_s, {u"sale_a`"_s}},
        {QString::fromUtf8("sale_a_\xc3\xa9"), {QString::fromUtf8("sale_a_\xc3\xa9")}},
        {u"sale_c"_s, {}},
    };
    for (const Case &c : cases) {
        const auto read = test::await(cache.entriesWithPrefix(c.prefix));
        QStringList found = read.keys();
        QStringList expected = c.keys;
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.prefix.toStdString();
    }
    EXPECT_EQ(test::await(cache.entriesWithPrefix(QString())).size(), 10) << "no prefix: all";
}

TEST_F(CacheDaoTest, ClearStoreCacheKeepsOnlyDeviceAndJournalKeys)
{
    const QStringList kept = {
        cache_keys::thermalPrinterConfig,
        cache_keys::autoPrintReceipt,
        cache_keys::invoicePrinterProfile,
        cache_keys::scannerConfig,
        cache_keys::scaleConfig,
        cache_keys::restaurantPrintJobs("5"),
        cache_keys::restaurantPrintJobsPreparationIntents("5"),
        cache_keys::restaurantPrintProfile("5"),
        cache_keys::restaurantPrintProfileKds("5"),
        cache_keys::restaurantOfflineSale("5", "o1"),
        cache_keys::restaurantOfflineContext("5", "9"),
        cache_keys::restaurantOfflineDrawer("5", "op"),
    };
    const QStringList dropped = {
        cache_keys::invoiceSettings,
        cache_keys::appThemeMode,
        cache_keys::barcodeSettingsOverrides,
        cache_keys::barcodeSettings,
        cache_keys::productsAll,
        cache_keys::customers,
        cache_keys::inventory("3"),
        cache_keys::currentSession,
        cache_keys::receiptSettingsFor("retail", "1"),
        cache_keys::menus("5"),
        "thermal_printer_config_old",
    };
    for (const QString &key : kept + dropped)
        set(key, "v");
    set(cache_keys::taxSettings("1"), "expiring", 1s);
    clock.advance(5s);

    test::await(cache.clearStoreCache());
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(keys(), expected);
}

TEST_F(CacheDaoTest, CoresTakePartInACallersTransaction)
{
    const QDateTime now = clock.now();
    EXPECT_THROW(test::await(db.transaction([now](SqliteConnection &c) {
                     CacheDao::set(c, "journal", "x", std::nullopt, now);
                     throw std::runtime_error("later step failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(get("journal"), std::nullopt);
}

TEST_F(CacheDaoTest, Utf8CoresReadAndWriteTheSameTextAsTheOrdinaryOnes)
{
    const QString text = QStringLiteral("[\"Crème\", \"ŁÓD\"]");
    const QDateTime now = clock.now();
    test::await(db.run([text, now](SqliteConnection &c) {
        CacheDao::setUtf8(c, QStringLiteral("bytes"), text.toUtf8(), now);
    }));
    EXPECT_EQ(get("bytes"), text);
    set("plain", text, 60s);
    const auto readBytes = [this](const char *key) {
        const QDateTime at = clock.now();
        return test::await(db.run([key, at](SqliteConnection &c) {
            return CacheDao::getUtf8(c, QString::fromLatin1(key), at);
        }));
    };
    EXPECT_EQ(readBytes("bytes"), text.toUtf8());
    EXPECT_EQ(readBytes("plain"), text.toUtf8());
    EXPECT_EQ(readBytes("absent"), std::nullopt);
    clock.advance(61s);
    EXPECT_EQ(readBytes("plain"), std::nullopt) << "an expired entry reads as nothing";
    EXPECT_EQ(keys(), QStringList{"bytes"}) << "and is deleted";
}

TEST(CacheDaoProvider, SettingsStoreIsTheDatabaseCacheAndKeepsItAlive)
{
    std::shared_ptr<KeyValueStore> store;
    std::shared_ptr<AppDatabase> database;
    {
        ProviderContainer container;
        store = container.read(keyValueStoreProvider);
        database = container.read(databaseProvider);
        EXPECT_EQ(store.get(), &database->cacheDao());
        test::await(store->set(cache_keys::appThemeMode, "dark"));
        EXPECT_EQ(test::await(database->cacheDao().get(cache_keys::appThemeMode)), "dark");
    }
    EXPECT_TRUE(database->isClosed());
    database.reset();
    EXPECT_NE(dynamic_cast<CacheDao *>(store.get()), nullptr) << "the store outlives the container";
}
