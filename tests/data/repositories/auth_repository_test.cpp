// The retail sign-in session as the repository keeps it: store token exchange, personal and
// PIN sessions (with the offline cache and its limits), the selected store, the till's
// session mode and sign-out. Loopback backends, an in-memory secure store, the real local
// database in the test's home, and a fake clock.

#include "data/repositories/auth_repository.h"

#include "data/api/request_failure.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/local/qt_printers.h"
#include "data/repositories/staff_pin_cache.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "storage/secure_storage_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/in_memory_secure_store.h"
#include "support/json_fields.h"
#include "support/record_printers.h"
#include "support/stored_catalogue.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kPosLogin = QStringLiteral("/api/v1/auth/pos/login");
const QString kRepositoryExchange = QStringLiteral("/api/v1/auth/sso/exchange");

Json userJson(const char *id, const char *name, Json email = nullptr)
{
    return Json{{"id", id}, {"name", name}, {"email", std::move(email)}};
}

Json storeJson(const char *id, const char *slug)
{
    return Json{{"id", id}, {"name", "Male Mart"}, {"slug", slug}, {"store_type", "grocery"}};
}

Json staffAnswer(const char *id, const char *name, const char *token)
{
    return Json{{"data",
                 {{"token", token},
                  {"user", userJson(id, name, "staff@shop.mv")},
                  {"store", storeJson("s1", "male-mart")},
                  {"abilities", {"sell", "refund"}}}}};
}

Json exchangeAnswer(const char *storeId, const char *slug, Json profileIncomplete = nullptr)
{
    Json data{{"token", "store-token"},
              {"user", userJson("u1", "Aisha")},
              {"store", storeJson(storeId, slug)},
              {"abilities", {"admin"}}};
    if (!profileIncomplete.is_null())
        data["profile_incomplete"] = std::move(profileIncomplete);
    return Json{{"data", data}};
}

// An unsigned JWT whose "exp" claim is `expiry`.
QString jwtExpiringAt(const QDateTime &expiry)
{
    const QByteArray payload = json::dump(Json{{"exp", expiry.toSecsSinceEpoch()}});
    return QStringLiteral("eyJhbGciOiJub25lIn0.") +
           QString::fromLatin1(
               payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".sig");
}

// The failure of a call, or nullptr when it succeeded (some cases expect either).
template<typename T> std::exception_ptr outcomeOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The sentence a failure carries, whether it is ours or a mapped request failure.
QString messageOf(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("<no failure>");
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        return QStringLiteral("request: ") + userMessage(failure.error());
    } catch (const SetStaffPinException &e) {
        return e.message();
    } catch (...) {
        return userMessage(std::current_exception());
    }
}

std::optional<int> responseStatusOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (failure.response())
            return failure.response()->statusCode;
    } catch (...) {
    }
    return std::nullopt;
}

class AuthRepositoryTest : public ::testing::Test {
protected:
    AuthRepositoryTest() { store->setAsync(true); }

    // The repository of the current run; restart() begins a new run on the same device.
    AuthRepository &repo() { return *container->read(authRepositoryProvider); }
    AppDatabase &database() { return *container->read(databaseProvider); }
    void restart()
    {
        container = std::make_unique<ProviderContainer>();
        wire(*container);
    }

    // Staff PINs the backend accepts; anything else is refused with 401.
    void acceptPins(QMap<QString, Json> answers)
    {
        retail->on("POST", kPosLogin,
                   [answers](const RecordedRequest &request, const RouteParams &) {
                       const QString pin = json::toQString(request.json()["pin"]);
                       if (answers.contains(pin))
                           return FakeResponse::json(200, answers.value(pin));
                       return FakeResponse::json(401, Json{{"message", "Invalid PIN"}});
                   });
    }
    void stopRetail() { retail.reset(); }
    void restartRetail()
    {
        retail.reset();
        retail = std::make_unique<FakeBackend>(retailPort);
    }

    QStringList writesAndDeletes() const
    {
        QStringList out;
        for (const QString &line : store->callLog()) {
            if (!line.startsWith(QStringLiteral("read ")))
                out << line;
        }
        return out;
    }
    Json cache() const { return json::parse(store->value(StorageKeys::staffCache).value_or("")); }

    FakeClock clock;
    std::unique_ptr<FakeBackend> retail = std::make_unique<FakeBackend>();
    quint16 retailPort = retail->port();
    FakeBackend central;
    std::shared_ptr<InMemorySecureStore> store = std::make_shared<InMemorySecureStore>();
    std::unique_ptr<ProviderContainer> container = [this] {
        auto made = std::make_unique<ProviderContainer>();
        wire(*made);
        return made;
    }();

private:
    void wire(ProviderContainer &c)
    {
        const QString retailUrl = QStringLiteral("http://127.0.0.1:%1").arg(retailPort);
        const QString centralUrl = central.baseUrl().toString();
        c.overrideProvider(envConfigProvider, [retailUrl, centralUrl](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retailUrl;
            config.authBaseUrl = centralUrl;
            return config;
        });
        c.overrideProvider(secureStorageProvider,
                           [this](Ref &) { return std::make_shared<SecureStorageService>(store); });
        c.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
    }
};

} // namespace

TEST_F(AuthRepositoryTest, ExchangeStoresTheSessionOnlyForTheAuthorizedStore)
{
    const QString refused = QStringLiteral("The server did not authorize the selected store.");
    const struct {
        const char *label;
        Json answer;
        std::optional<QString> expectedStoreId;
        QString failure; // empty: succeeds
    } cases[] = {
        {"expected store and slug", exchangeAnswer("s1", "male-mart"), QStringLiteral("s1"), {}},
        {"no expectation", exchangeAnswer("s9", "elsewhere"), std::nullopt, {}},
        {"same id, other slug", exchangeAnswer("s1", "other-slug"), QStringLiteral("s1"), refused},
        {"other store", exchangeAnswer("s2", "male-mart"), QStringLiteral("s1"), refused},
        {"no data", Json{{"message", "Account disabled"}}, std::nullopt,
         QStringLiteral("Account disabled")},
        {"no data, no message", Json::object(), std::nullopt,
         QStringLiteral("SSO exchange failed")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        store->set(StorageKeys::kelvraAccessToken, QStringLiteral("access-1"));
        store->set(StorageKeys::authToken, QStringLiteral("old-token"));
        retail->onJson("POST", kRepositoryExchange, c.answer);
        retail->clearRequests();
        store->clearCalls();

        const auto error = outcomeOf(repo().exchangeStoreToken("male-mart", c.expectedStoreId));
        EXPECT_EQ(retail->lastRequest().json(), (Json{{"access_token", "access-1"},
                                                      {"store_slug", "male-mart"},
                                                      {"device_name", "Kelvra POS - Windows"}}));
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(messageOf(error), c.failure);
            EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("old-token"));
            EXPECT_TRUE(writesAndDeletes().isEmpty())
                << writesAndDeletes().join(", ").toStdString();
            continue;
        }
        EXPECT_EQ(error, nullptr) << messageOf(error).toStdString();
        EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("store-token"));
        EXPECT_EQ(store->value(StorageKeys::authTokenRetail), QStringLiteral("store-token"));
        EXPECT_EQ(store->value(StorageKeys::userId), QStringLiteral("u1"));
        EXPECT_EQ(store->value(StorageKeys::userEmail), QString());
        // The requested slug wins over the answer's.
        EXPECT_EQ(store->value(StorageKeys::storeSlug), QStringLiteral("male-mart"));
    }

    store->erase(StorageKeys::kelvraAccessToken);
    retail->clearRequests();
    EXPECT_EQ(await(repo().exchangeStoreToken("male-mart")), std::nullopt);
    EXPECT_TRUE(retail->requests().isEmpty());
}

TEST_F(AuthRepositoryTest, ProfileFlagsKeepOnlyWhatIsMissing)
{
    const struct {
        Json flags;
        std::optional<QString> stored;
    } cases[] = {
        {Json{{"email", false}, {"phone", true}}, QStringLiteral(R"({"phone":true})")},
        {Json{{"email", false}}, std::nullopt},
        {nullptr, std::nullopt},
    };
    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("access-1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flags.dump());
        store->set(StorageKeys::profileIncomplete, QStringLiteral(R"({"email":true})"));
        store->set(StorageKeys::profileCompletionDismissed, QStringLiteral("true"));
        retail->onJson("POST", kRepositoryExchange, exchangeAnswer("s1", "male-mart", c.flags));
        await(repo().exchangeStoreToken("male-mart", QStringLiteral("s1")));
        EXPECT_EQ(store->value(StorageKeys::profileIncomplete), c.stored);
        EXPECT_FALSE(store->contains(StorageKeys::profileCompletionDismissed));
    }
}

TEST_F(AuthRepositoryTest, PersonalSessionIsRefusedWithoutWritingOnASharedTerminal)
{
    const QString refusal =
        QStringLiteral("Sign in with your account again to continue as yourself.");
    retail->onJson("POST", kRepositoryExchange, exchangeAnswer("s1", "male-mart"));
    const struct {
        const char *label;
        QString slug;
        bool locked;
        bool accessToken;
    } cases[] = {
        {"empty slug", QString(), false, true},
        {"locked terminal", QStringLiteral("male-mart"), true, true},
        {"no account token", QStringLiteral("male-mart"), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        store->erase(StorageKeys::retailAccountLocked);
        store->erase(StorageKeys::kelvraAccessToken);
        if (c.locked)
            store->set(StorageKeys::retailAccountLocked, QStringLiteral("true"));
        if (c.accessToken)
            store->set(StorageKeys::kelvraAccessToken, QStringLiteral("access-1"));
        store->clearCalls();
        EXPECT_EQ(messageOf(outcomeOf(repo().startPersonalSession(c.slug))), refusal);
        EXPECT_TRUE(writesAndDeletes().isEmpty()) << writesAndDeletes().join(", ").toStdString();
    }

    store->erase(StorageKeys::retailAccountLocked);
    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("access-1"));
    const LoginDataResponse answer =
        await(repo().startPersonalSession("male-mart", QStringLiteral("s1")));
    EXPECT_EQ(answer.user().id(), QStringLiteral("u1"));
    EXPECT_EQ(store->value(StorageKeys::staffId), QStringLiteral("u1"));
    EXPECT_EQ(store->value(StorageKeys::staffName), QStringLiteral("Aisha"));
    EXPECT_EQ(store->value(StorageKeys::staffAbilities), QStringLiteral(R"(["admin"])"));
    EXPECT_EQ(await(repo().getRetailSessionMode()), RetailSessionMode::personal);
}

TEST_F(AuthRepositoryTest, OnlinePinSignInSharesTheTerminalAndCachesAVerifier)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")},
                {"2222", staffAnswer("st_2", "Mariyam", "staff-token-2")}});
    const PosLoginResponse response = await(repo().posLogin("1111"));
    EXPECT_EQ(response.token(), QStringLiteral("staff-token-1"));
    EXPECT_EQ(store->value(StorageKeys::retailSessionMode), QStringLiteral("shared"));
    EXPECT_EQ(store->value(StorageKeys::retailAccountLocked), QStringLiteral("true"));
    EXPECT_EQ(store->value(StorageKeys::authTokenRetail), QStringLiteral("staff-token-1"));
    EXPECT_EQ(store->value(StorageKeys::staffId), QStringLiteral("st_1"));
    EXPECT_EQ(store->value(StorageKeys::staffAbilities), QStringLiteral(R"(["sell","refund"])"));

    const Json first = cache()["st_1"];
    const QByteArray salt =
        QByteArray::fromHex(fieldOf(first, "pin_salt").get<std::string>().c_str());
    EXPECT_EQ(salt.size(), 16);
    EXPECT_EQ(fieldOf(first, "pin_hash"),
              StaffPinCache::derive("1111", salt).toHex().toStdString());
    EXPECT_EQ(fieldOf(first, "cached_at"), "2026-12-15T09:00:00.000");
    EXPECT_EQ(fieldOf(first, "abilities"), (Json{"sell", "refund"}));
    QStringList keys;
    for (const auto &[key, value] : first.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys.join(','),
              QStringLiteral("id,name,pin_salt,pin_hash,token,abilities,cached_at"));

    await(repo().posLogin("2222"));
    clock.advance(1min);
    await(repo().posLogin("1111"));
    const Json again = cache();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again.begin().key(), "st_1"); // replaced in its place
    EXPECT_NE(fieldOf(fieldOf(again, "st_1"), "pin_salt"), fieldOf(first, "pin_salt"));
    EXPECT_EQ(fieldOf(fieldOf(again, "st_1"), "cached_at"), "2026-12-15T09:01:00.000");
}

TEST_F(AuthRepositoryTest, UnreachableBackendSignsACachedMemberInOffline)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    await(repo().posLogin("1111"));

    const struct {
        const char *label;
        std::function<void()> breakBackend;
    } cases[] = {
        {"server error 503",
         [&] {
             retail->onJson("POST", kPosLogin, Json{{"message", "Down"}}, 503);
         }},
        {"backend stopped", [&] { stopRetail(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        c.breakBackend();
        for (const QString key : {StorageKeys::retailSessionMode, StorageKeys::retailAccountLocked,
                                  StorageKeys::staffId, StorageKeys::authToken})
            store->erase(key);
        const std::optional<QString> cachedBefore = store->value(StorageKeys::staffCache);

        const PosLoginResponse response = await(repo().posLogin("1111"));
        EXPECT_EQ(response.token(), QStringLiteral("staff-token-1"));
        EXPECT_EQ(response.user().id(), QStringLiteral("st_1"));
        EXPECT_EQ(response.user().email(), QString());
        EXPECT_EQ(response.store().id(), QString());
        EXPECT_EQ(response.store().storeType(), StoreType::retail);
        EXPECT_EQ(response.abilities(), (QStringList{"sell", "refund"}));
        EXPECT_EQ(store->value(StorageKeys::retailSessionMode), QStringLiteral("shared"));
        EXPECT_EQ(store->value(StorageKeys::retailAccountLocked), QStringLiteral("true"));
        EXPECT_EQ(store->value(StorageKeys::authToken), QStringLiteral("staff-token-1"));
        EXPECT_EQ(store->value(StorageKeys::staffId), QStringLiteral("st_1"));

        // A PIN no member has: the online failure, and the cache stays as it was.
        clock.advance(1h);
        const auto error = outcomeOf(repo().posLogin("9999"));
        EXPECT_TRUE(messageOf(error).startsWith(QStringLiteral("request: ")));
        EXPECT_EQ(store->value(StorageKeys::staffCache), cachedBefore);
        clock.advance(1h);
    }
}

TEST_F(AuthRepositoryTest, RefusalsNeverUseTheCacheAndA401DropsTheMember)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")},
                {"2222", staffAnswer("st_2", "Mariyam", "staff-token-2")}});
    await(repo().posLogin("1111"));
    await(repo().posLogin("2222"));

    retail->onJson("POST", kPosLogin, Json{{"message", "PIN locked"}}, 422);
    EXPECT_EQ(responseStatusOf(outcomeOf(repo().posLogin("1111"))), 422);
    EXPECT_TRUE(cache().contains("st_1"));

    retail->onJson("POST", kPosLogin, Json{{"message", "Invalid PIN"}}, 401);
    const auto error = outcomeOf(repo().posLogin("1111"));
    EXPECT_EQ(messageOf(error), QStringLiteral("request: Invalid PIN"));
    EXPECT_FALSE(cache().contains("st_1"));
    EXPECT_TRUE(cache().contains("st_2"));

    // The dropped member no longer signs in offline.
    stopRetail();
    EXPECT_TRUE(messageOf(outcomeOf(repo().posLogin("1111"))).startsWith("request: "));
    clock.advance(1min);
    EXPECT_EQ(await(repo().posLogin("2222")).user().id(), QStringLiteral("st_2"));
}

TEST_F(AuthRepositoryTest, TwoMembersWithOnePinTheFirstCachedWins)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    await(repo().posLogin("1111"));
    acceptPins({{"1111", staffAnswer("st_2", "Mariyam", "staff-token-2")}});
    await(repo().posLogin("1111"));
    ASSERT_EQ(cache().size(), 2u);

    stopRetail();
    EXPECT_EQ(await(repo().posLogin("1111")).user().id(), QStringLiteral("st_1"));
}

TEST_F(AuthRepositoryTest, RepeatedWrongOfflinePinsWaitLongerThenLockUntilOnlineSignIn)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    await(repo().posLogin("1111"));
    stopRetail();

    const auto codeOf = [](std::exception_ptr error) -> QString {
        try {
            std::rethrow_exception(error);
        } catch (const AppException &e) {
            return e.code().value_or(QString());
        } catch (const RequestFailure &) {
            return QStringLiteral("online failure");
        } catch (...) {
            return QStringLiteral("other failure");
        }
    };
    // Failures 1-4 give the online failure; each asks for a longer pause before the next.
    const std::chrono::seconds pauses[] = {2s, 4s, 8s, 16s};
    for (const auto pause : pauses) {
        SCOPED_TRACE(pause.count());
        EXPECT_EQ(codeOf(outcomeOf(repo().posLogin("0000"))), QStringLiteral("online failure"));
        const auto tooSoon = outcomeOf(repo().posLogin("1111"));
        EXPECT_EQ(codeOf(tooSoon), QStringLiteral("OFFLINE_PIN_WAIT"));
        EXPECT_EQ(
            messageOf(tooSoon),
            QStringLiteral("Too many wrong PINs. Try again in %1 seconds.").arg(pause.count()));
        clock.advance(pause);
    }
    const auto fifth = outcomeOf(repo().posLogin("0000"));
    EXPECT_EQ(codeOf(fifth), QStringLiteral("OFFLINE_PIN_LOCKED"));
    EXPECT_EQ(messageOf(fifth), StaffPinCache::lockedMessage());

    // Time does not lift it, nor a restart, nor the right PIN.
    clock.advance(24h);
    restart();
    EXPECT_EQ(codeOf(outcomeOf(repo().posLogin("1111"))), QStringLiteral("OFFLINE_PIN_LOCKED"));
    EXPECT_TRUE(cache().contains("st_1"));

    // A successful online sign-in does.
    restartRetail();
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    await(repo().posLogin("1111"));
    stopRetail();
    EXPECT_EQ(await(repo().posLogin("1111")).user().id(), QStringLiteral("st_1"));
}

TEST_F(AuthRepositoryTest, ExpiredEntriesGiveNoMatch)
{
    const struct {
        const char *label;
        QString token;
        std::chrono::milliseconds later;
        bool matches;
    } cases[] = {
        {"six days old", QStringLiteral("opaque-token"), 24h * 6, true},
        {"seven days old", QStringLiteral("opaque-token"), 24h * 7, false},
        {"token still valid", jwtExpiringAt(clock.now().addSecs(7200)), 1h, true},
        {"token expired", jwtExpiringAt(clock.now().addSecs(7200)), 3h, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        restartRetail();
        clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::LocalTime));
        store->erase(StorageKeys::staffCache);
        store->erase(StorageKeys::staffCacheAttempts);
        acceptPins({{"1111", staffAnswer("st_1", "Hassan", c.token.toUtf8().constData())}});
        await(repo().posLogin("1111"));
        stopRetail();
        clock.advance(c.later);

        const auto error = outcomeOf(repo().posLogin("1111"));
        EXPECT_EQ(error == nullptr, c.matches) << messageOf(error).toStdString();
    }
}

TEST_F(AuthRepositoryTest, SaveStoreEmptiesTheStoreCachesOnlyOnAnotherStore)
{
    const auto saved = [](const char *id, std::optional<QString> slug) {
        return StoreModel({.id = id,
                           .name = QStringLiteral("Male Mart"),
                           .slug = std::move(slug),
                           .currency = QStringLiteral("MVR"),
                           .storeType = StoreType::pharmacy});
    };
    store->set(StorageKeys::storefrontUrl, QStringLiteral("https://old.example"));
    store->set(StorageKeys::storeCurrencySymbol, QStringLiteral("Rf"));
    await(repo().saveStore(saved("s1", QStringLiteral("male-mart"))));
    EXPECT_EQ(store->value(StorageKeys::storeType), QStringLiteral("pharmacy"));
    EXPECT_EQ(store->value(StorageKeys::storeCurrency), QStringLiteral("MVR"));
    EXPECT_FALSE(store->contains(StorageKeys::storeCurrencySymbol));
    EXPECT_FALSE(store->contains(StorageKeys::storefrontUrl));

    const struct {
        const char *id;
        bool emptied;
    } cases[] = {{"s1", false}, {"s2", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        await(database().cacheDao().set("products_page_1", "[]"));
        store->set(StorageKeys::staffCache, QStringLiteral("{}"));
        await(repo().saveStore(saved(c.id, std::nullopt)));
        EXPECT_EQ(await(database().cacheDao().get("products_page_1")).has_value(), !c.emptied);
        EXPECT_EQ(store->contains(StorageKeys::staffCache), !c.emptied);
        EXPECT_EQ(store->value(StorageKeys::storeSlug), QStringLiteral("male-mart"));
        EXPECT_EQ(store->value(StorageKeys::storeId), QString::fromLatin1(c.id));
    }
}

TEST_F(AuthRepositoryTest, EndingTheSessionModeKeepsASharedTerminalShared)
{
    const struct {
        const char *label;
        std::optional<QString> mode;
        std::optional<QString> lockAfter;
    } cases[] = {
        {"personal session", QStringLiteral("personal"), std::nullopt},
        {"shared staff session", QStringLiteral("shared"), QStringLiteral("true")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        store->erase(StorageKeys::retailAccountLocked);
        store->set(StorageKeys::retailSessionMode, *c.mode);
        store->set(StorageKeys::staffId, QStringLiteral("st_1"));
        store->set(StorageKeys::staffName, QStringLiteral("Hassan"));
        await(repo().resetRetailSessionChoice());
        EXPECT_EQ(store->value(StorageKeys::retailAccountLocked), c.lockAfter);
        EXPECT_FALSE(store->contains(StorageKeys::staffId));
        EXPECT_FALSE(store->contains(StorageKeys::retailSessionMode));
        EXPECT_EQ(await(repo().getRetailSessionMode()),
                  c.lockAfter ? std::optional(RetailSessionMode::shared) : std::nullopt);
    }
    await(repo().enablePersonalSessionChoice());
    EXPECT_FALSE(store->contains(StorageKeys::retailAccountLocked));
    EXPECT_EQ(await(repo().getRetailSessionMode()), std::nullopt);
}

TEST_F(AuthRepositoryTest, TheAccountsOwnTokenReplacesAStoreScopedOne)
{
    const struct {
        const char *label;
        std::optional<QString> account; // "platform_token"
        bool serves;
    } cases[] = {
        {"account token stored", QStringLiteral("account-token"), true},
        {"none stored", std::nullopt, false},
        {"empty", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        store->set(StorageKeys::authToken, QStringLiteral("token-9"));
        store->set(StorageKeys::authTokenRetail, QStringLiteral("token-9"));
        store->erase(StorageKeys::platformToken);
        if (c.account)
            store->set(StorageKeys::platformToken, *c.account);

        EXPECT_EQ(await(repo().useAccountToken()), c.serves);
        // The store-scoped token never stays behind, with or without a replacement.
        const std::optional<QString> expected = c.serves ? c.account : std::optional<QString>();
        EXPECT_EQ(store->value(StorageKeys::authToken), expected);
        EXPECT_EQ(store->value(StorageKeys::authTokenRetail), expected);
    }
}

TEST_F(AuthRepositoryTest, StaffAbilitiesReadOnlyTheTexts)
{
    const struct {
        std::optional<QString> stored;
        QStringList abilities;
    } cases[] = {
        {QStringLiteral(R"(["sell", 3])"), {"sell"}},
        {QStringLiteral("not json"), {}},
        {QStringLiteral(R"({"sell": true})"), {}},
        {QString(), {}},
        {std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>").toStdString());
        if (c.stored)
            store->set(StorageKeys::staffAbilities, *c.stored);
        else
            store->erase(StorageKeys::staffAbilities);
        EXPECT_EQ(await(repo().getStaffAbilities()), c.abilities);
    }
}

// The catalogue stays for its own store and goes on a change of store, at the cost of its
// tables' roots: not every page of it written again to the write-ahead log.
TEST_F(AuthRepositoryTest, AnotherStoreDropsTheCatalogueWithoutALogOfItsSize)
{
    Json products = Json::array();
    for (int n = 0; n < 4000; ++n) {
        const std::string number = std::to_string(n);
        products.push_back(Json{{"id", "p" + number},
                                {"title", "Item " + number + " " + std::string(600, 'x')},
                                {"variants", Json::array({Json{{"id", "v" + number},
                                                               {"title", "Default"},
                                                               {"price", 1.5},
                                                               {"barcode", "B" + number}}})}});
    }
    await(repo().saveStore(StoreModel({.id = "s1", .name = "Male Mart"})));
    storeCatalogue(database(), products);
    await(database().run([](SqliteConnection &c) {
        c.queryValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }));
    const qint64 databaseSize = QFileInfo(database().path()).size();
    ASSERT_GT(databaseSize, 2'000'000);
    // Bytes this process has handed to the system to write (a checkpoint would hide a log
    // that was written whole and then cut).
    const auto written = [] {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray &line : io.readAll().split('\n')) {
            if (line.startsWith("wchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return qint64(0);
    };

    await(repo().saveStore(StoreModel({.id = "s1", .name = "Male Mart"})));
    EXPECT_EQ(storedCatalogueIds(database()).size(), 4000);

    const qint64 writtenBefore = written();
    await(repo().saveStore(StoreModel({.id = "s2", .name = "Hulhu Mart"})));
    EXPECT_LT(written() - writtenBefore, databaseSize / 10);
    EXPECT_TRUE(storedCatalogueIds(database()).isEmpty());
    EXPECT_EQ(await(database().run([](SqliteConnection &c) {
                  return std::get<std::int64_t>(
                      c.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"catalogue_codes\"")));
              })),
              0);
    EXPECT_LT(QFileInfo(database().path() + QStringLiteral("-wal")).size(), databaseSize / 10);
}

TEST_F(AuthRepositoryTest, LogoutClearsLocallyEvenWhenEveryCallFails)
{
    store->set(StorageKeys::kelvraAccessToken, QStringLiteral("access-1"));
    retail->onJson("POST", kRepositoryExchange, exchangeAnswer("s1", "male-mart"));
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    await(repo().exchangeStoreToken("male-mart", QStringLiteral("s1")));
    await(repo().saveStore(StoreModel({.id = "s1", .name = "Male Mart", .currency = "MVR"})));
    await(repo().posLogin("1111"));
    await(database().cacheDao().set("products_page_1", "[]"));
    central.onJson("POST", QStringLiteral("/api/auth/logout"), Json{{"message", "Down"}}, 500);
    stopRetail();

    await(repo().logout());
    EXPECT_EQ(central.count("POST", QStringLiteral("/api/auth/logout")), 1);
    EXPECT_EQ(central.lastRequest().header("Authorization"), "Bearer access-1");
    for (const QString &key : StorageKeys::signOutKeys())
        EXPECT_FALSE(store->contains(key)) << key.toStdString();
    EXPECT_EQ(store->value(StorageKeys::storeCurrency), QStringLiteral("MVR"));
    EXPECT_EQ(store->value(StorageKeys::storeType), QStringLiteral("retail"));
    EXPECT_EQ(await(database().cacheDao().get("products_page_1")), std::nullopt);
    EXPECT_FALSE(await(repo().isAuthenticated()));
}

TEST_F(AuthRepositoryTest, StaffCallsReadDataAndMapFailures)
{
    const Json staff{{"id", 5}, {"name", "Hassan"}, {"has_pos_pin", true}};
    const struct {
        const char *label;
        FakeResponse answer;
        QString failure; // empty: the record
    } cases[] = {
        {"updated", FakeResponse::json(200, Json{{"data", staff}}), {}},
        {"no data", FakeResponse::json(200, Json{{"message", "Nope"}}), QStringLiteral("Nope")},
        {"no data, no message", FakeResponse::json(200, Json::object()),
         QStringLiteral("Failed to set PIN")},
        {"refused with a message", FakeResponse::json(422, Json{{"message", "PIN taken"}}),
         QStringLiteral("PIN taken")},
        {"refused without one", FakeResponse::json(500, Json{{"error", "x"}}),
         QStringLiteral("Failed to set PIN. Please try again.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        retail->on("PUT", QStringLiteral("/api/v1/staff/5/pin"), c.answer);
        const auto error = outcomeOf(repo().setStaffPin("4321", "5"));
        if (c.failure.isEmpty()) {
            EXPECT_EQ(error, nullptr);
            continue;
        }
        EXPECT_THROW(std::rethrow_exception(error), SetStaffPinException);
        EXPECT_EQ(messageOf(error), c.failure);
    }

    retail->onJson("GET", QStringLiteral("/api/v1/staff/current"), Json{{"data", staff}});
    EXPECT_EQ(await(repo().getCurrentStaff()).name(), QStringLiteral("Hassan"));
    retail->onJson("GET", QStringLiteral("/api/v1/staff/current"), Json::object());
    EXPECT_EQ(messageOf(outcomeOf(repo().getCurrentStaff())),
              QStringLiteral("Failed to get staff info"));
    retail->onJson("GET", QStringLiteral("/api/v1/auth/user"), Json{{"message", "Who?"}});
    EXPECT_EQ(messageOf(outcomeOf(repo().getCurrentUser())), QStringLiteral("Who?"));
}

TEST_F(AuthRepositoryTest, AMemberWhoseAccountTheServerRejectsLeavesTheCache)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")},
                {"2222", staffAnswer("st_2", "Mariyam", "staff-token-2")}});
    await(repo().posLogin("2222"));
    await(repo().posLogin("1111"));

    retail->onJson("GET", QStringLiteral("/api/v1/staff/current"), Json{{"message", "x"}}, 503);
    EXPECT_EQ(responseStatusOf(outcomeOf(repo().getCurrentStaff())), 503);
    EXPECT_TRUE(cache().contains("st_1"));

    retail->onJson("GET", QStringLiteral("/api/v1/staff/current"),
                   Json{{"message", "Account disabled"}}, 403);
    EXPECT_EQ(responseStatusOf(outcomeOf(repo().getCurrentStaff())), 403);
    EXPECT_FALSE(cache().contains("st_1"));
    EXPECT_TRUE(cache().contains("st_2"));
}

TEST_F(AuthRepositoryTest, AFailedCacheWriteDoesNotFailTheSignIn)
{
    acceptPins({{"1111", staffAnswer("st_1", "Hassan", "staff-token-1")}});
    store->failWritesAfter(7); // the session keys land, the cache write fails
    EXPECT_EQ(await(repo().posLogin("1111")).token(), QStringLiteral("staff-token-1"));
    EXPECT_EQ(store->value(StorageKeys::staffId), QStringLiteral("st_1"));
    EXPECT_FALSE(store->contains(StorageKeys::staffCache));
}
