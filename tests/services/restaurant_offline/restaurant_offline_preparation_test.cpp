// The offline cash engine's preparation: the download of the bistro's configuration into the
// prepared context, the checks that tell whether a stored context can still take cash, its
// invalidation, the scope every operation checks, and the journal listing.

#include "services/restaurant_offline/restaurant_offline_fixture.h"

#include "data/api/request_failure.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kOfflinePreparationChanged =
    u"Offline setup changed while refreshing. Refresh again."_s;
const QString kOfflinePreparationOutOfScope =
    u"Select the original restaurant and staff session."_s;

class RestaurantOfflinePreparationTest : public RestaurantOfflineFixture {
protected:
    // The bistro's configuration, answered after a second on the fake clock.
    void serveSlowly()
    {
        serveConfigAnswer(FakeResponse::json(200, Json{{"data", demoConfig()}}).withDelay(1s));
    }
    // Waits until the download reached the backend.
    void awaitRequest(int count = 1)
    {
        ASSERT_TRUE(waitUntil(
            [&] { return restaurant.count("GET", u"/api/v1/offline-sales/config"_s) == count; }));
    }
    // A context as a download now would store it, for this fixture's terminal.
    Json contextNow()
    {
        Json context = demoConfig();
        context["staff_id"] = staffScopeOf().toStdString();
        context["prepared_at"] = stamp(clock.now()).toStdString();
        return context;
    }
};

} // namespace

TEST_F(RestaurantOfflinePreparationTest, ADownloadSendsTheSessionHeadersAndStoresTheContext)
{
    terminal = u"term-7"_s;
    const Json context = prepare();

    const RecordedRequest request = restaurant.lastRequest();
    EXPECT_EQ(request.path, u"/api/v1/offline-sales/config"_s);
    EXPECT_EQ(request.header("X-Restaurant-Id"), "21");
    EXPECT_EQ(request.header("Authorization"), "Bearer demo-restaurant.1001");
    EXPECT_EQ(request.header("X-Cash-Terminal-Id"), "term-7");
    EXPECT_EQ(request.queryValue(u"terminal_id"_s), u"term-7"_s);

    EXPECT_EQ(fieldOf(context, "restaurant_id"), "21");
    EXPECT_EQ(fieldOf(context, "staff_id"), staffScopeOf().toStdString())
        << "the scope, not the staff id";
    EXPECT_EQ(fieldOf(context, "terminal_id"), "term-7");
    EXPECT_EQ(fieldOf(context, "prepared_at"), stamp(clock.now()).toStdString());
    EXPECT_TRUE(fieldOf(context, "prepared_at").get<std::string>().ends_with("Z"));
    EXPECT_EQ(fieldOf(context, "session_id"), kDrawerSession);
    EXPECT_EQ(fieldOf(context, "items"), demoConfig()["items"]) << "members are stored as served";
    EXPECT_EQ(storedContext(), context);
    EXPECT_EQ(cached(cache_keys::restaurantOfflineContext(bistroId(), staffScopeOf())), context);
    EXPECT_EQ(revision, 1);

    // Without a terminal: no header, no query parameter, a null terminal in the context.
    terminal.reset();
    const Json without = prepare();
    const RecordedRequest plain = restaurant.lastRequest();
    EXPECT_FALSE(plain.hasHeader("X-Cash-Terminal-Id"));
    EXPECT_FALSE(plain.hasQueryItem(u"terminal_id"_s));
    EXPECT_TRUE(fieldOf(without, "terminal_id").is_null());
    EXPECT_EQ(storedContext(), without);
}

// A credential in the answer never reaches the prepared context, which outlives sign-out.
TEST_F(RestaurantOfflinePreparationTest, NoTokenOrSecretOfTheAnswerIsStored)
{
    Json data = demoConfig();
    data["token"] = "staff-token-1";
    data["access_token"] = "account-token";
    data["staffSessionToken"] = "camel-token";
    data["authorization"] = "Bearer leaked";
    data["manager_pin"] = "1234";
    data["session"] = Json{{"id", "s-1"}, {"refresh_token", "r-1"}, {"client_secret", "c-1"}};
    data["items"][0]["api_password"] = "p-1";
    data["receipt_footer"] = "Thank you";

    const Json context = prepareWith(data);
    const std::optional<Json> stored = storedContext();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, context);
    for (const char *key :
         {"token", "access_token", "staffSessionToken", "authorization", "manager_pin"})
        EXPECT_FALSE(stored->contains(key)) << key;
    EXPECT_EQ(fieldOf((*stored), "session"), (Json{{"id", "s-1"}})) << "nested credentials go too";
    EXPECT_FALSE(fieldOf((*stored), "items")[0].contains("api_password"));
    EXPECT_EQ(fieldOf((*stored), "receipt_footer"), "Thank you") << "other members stay";
    EXPECT_EQ(fieldOf((*stored), "session_id"), kDrawerSession) << "a session id is no credential";
    EXPECT_EQ(fieldOf((*stored), "items").size(), demoConfig()["items"].size());
}

TEST_F(RestaurantOfflinePreparationTest, WithoutATokenNothingIsAsked)
{
    for (const std::optional<QString> &missing : {std::optional<QString>(), std::optional(u""_s)}) {
        token = missing;
        EXPECT_EQ(stateError(engine->prepare(terminal)),
                  u"Sign in online before synchronizing offline cash."_s);
    }
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/offline-sales/config"_s), 0);
    EXPECT_FALSE(storedContext());
}

// What happens while the answer is on its way makes the download store nothing.
TEST_F(RestaurantOfflinePreparationTest, AChangeDuringTheDownloadStoresNothing)
{
    struct Case {
        const char *name;
        std::function<void()> meanwhile;
        QString failure;
    };
    const Case cases[] = {
        {"invalidated", [this] { await(engine->invalidatePreparation()); },
         kOfflinePreparationChanged},
        {"terminal reassigned", [this] { terminal = u"term-2"_s; }, kOfflinePreparationChanged},
        {"terminal removed", [this] { terminal.reset(); }, kOfflinePreparationChanged},
        {"session changed", [this] { inScope = false; }, kOfflinePreparationOutOfScope},
    };
    int downloads = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        terminal = u"term-1"_s;
        inScope = true;
        serveConfig(demoConfig());
        prepare();
        ++downloads;
        await(engine->invalidatePreparation());
        ASSERT_FALSE(storedContext());

        serveSlowly();
        auto downloading = engine->prepare(terminal);
        awaitRequest(++downloads);
        c.meanwhile();
        const int revisions = revision;
        clock.advance(1s);
        EXPECT_EQ(stateError(std::move(downloading)), c.failure);
        EXPECT_FALSE(storedContext());
        EXPECT_EQ(revision, revisions);
    }
}

// An invalidation after the answer was checked, while the terminal is read again, is caught by
// the write itself.
TEST_F(RestaurantOfflinePreparationTest, AnInvalidationJustBeforeTheWriteStoresNothing)
{
    prepare();
    std::optional<QCoro::Task<>> invalidating;
    int reads = 0;
    onTerminalRead = [&] {
        if (++reads == 1)
            invalidating.emplace(engine->invalidatePreparation());
    };
    EXPECT_EQ(stateError(engine->prepare(terminal)), kOfflinePreparationChanged);
    ASSERT_TRUE(invalidating);
    await(std::move(*invalidating));
    EXPECT_FALSE(storedContext());
}

TEST_F(RestaurantOfflinePreparationTest, AMalformedAnswerKeepsThePreviousContext)
{
    const Json previous = prepare();
    clock.advance(1min);
    struct Case {
        const char *name;
        std::function<void(Json &data)> spoil;
    };
    const Case cases[] = {
        {"no items", [](Json &data) { data.erase("items"); }},
        {"items not a list", [](Json &data) { data["items"] = Json::object(); }},
        {"another restaurant", [](Json &data) { data["restaurant_id"] = "22"; }},
        {"restaurant as a number", [](Json &data) { data["restaurant_id"] = 21; }},
        {"no pricing", [](Json &data) { data.erase("pricing"); }},
        {"pricing not an object", [](Json &data) { data["pricing"] = Json::array(); }},
        {"currency not a text", [](Json &data) { data["currency"] = 462; }},
        {"data not an object", [](Json &data) { data = Json::array({data}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json data = demoConfig();
        c.spoil(data);
        serveConfig(data);
        EXPECT_EQ(formatError(engine->prepare(terminal)),
                  u"Invalid offline preparation response."_s);
        EXPECT_EQ(storedContext(), previous);
    }
    serveConfigAnswer(FakeResponse::json(200, Json{{"message", "ok"}}));
    EXPECT_EQ(formatError(engine->prepare(terminal)), u"Invalid offline preparation response."_s);
    EXPECT_EQ(revision, 1);
}

TEST_F(RestaurantOfflinePreparationTest, WithoutCaptureOrDrawerTheContextIsRemoved)
{
    struct Case {
        const char *name;
        std::function<void(Json &data)> change;
    };
    const Case cases[] = {
        {"capture not allowed", [](Json &data) { data["offline_capture_allowed"] = false; }},
        {"capture flag missing", [](Json &data) { data.erase("offline_capture_allowed"); }},
        {"no drawer session", [](Json &data) { data["session_id"] = nullptr; }},
        {"drawer session a number", [](Json &data) { data["session_id"] = 7; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveConfig(demoConfig());
        prepare();
        const int revisions = revision;
        Json data = demoConfig();
        c.change(data);
        serveConfig(data);
        EXPECT_EQ(stateError(engine->prepare(terminal)),
                  u"Open the assigned cash drawer session to enable offline cash."_s);
        EXPECT_FALSE(storedContext());
        EXPECT_EQ(revision, revisions + 1);
    }
}

TEST_F(RestaurantOfflinePreparationTest, AnHttpFailurePropagatesAndItsMessageIsRead)
{
    const Json previous = prepare();
    serveConfigAnswer(FakeResponse::json(409, Json{{"message", "The drawer was closed."}}));
    const std::exception_ptr failure = failureOf(engine->prepare(terminal));
    EXPECT_EQ(failureStatus(failure), 409);
    EXPECT_EQ(restaurantOfflineFailureMessage(failure), u"The drawer was closed."_s);
    EXPECT_EQ(storedContext(), previous);

    // The other failures speak for themselves.
    EXPECT_EQ(restaurantOfflineFailureMessage(std::make_exception_ptr(RestaurantOfflineStateError(
                  u"Sign in online before synchronizing offline cash."_s))),
              u"Sign in online before synchronizing offline cash."_s);
    EXPECT_EQ(restaurantOfflineFailureMessage(std::make_exception_ptr(
                  FormatException(u"Invalid offline synchronization response."_s))),
              u"Invalid offline synchronization response."_s);
    serveConfigAnswer(FakeResponse::json(503, Json{{"message", 5}}));
    const QString unavailable =
        restaurantOfflineFailureMessage(failureOf(engine->prepare(terminal)));
    EXPECT_FALSE(unavailable.isEmpty());
    EXPECT_NE(unavailable, u"5"_s) << "a message that is not a text is not the answer's";
}

TEST_F(RestaurantOfflinePreparationTest, AStoredContextIsUsableOnlyWhileItStillFits)
{
    struct Case {
        const char *name;
        std::function<void(Json &context)> change;
        std::optional<QString> deviceTerminal;
        std::optional<QString> currency;
        std::optional<QString> session;
        QString failure; // empty: usable
    };
    const QString expired = u"Offline data has expired. Reconnect to refresh it."_s;
    const QString drawer = u"Currency or cash drawer changed. Reconnect to refresh offline data."_s;
    const QString reassigned = u"Terminal assignment changed. Reconnect to refresh offline data."_s;
    const auto preparedBefore = [this](std::chrono::milliseconds ago) {
        return [this, ago](Json &context) {
            context["prepared_at"] = stamp(clock.now().addMSecs(-ago.count())).toStdString();
        };
    };
    const auto terminalOf = [](const char *id) {
        return [id](Json &context) { context["terminal_id"] = id; };
    };
    const auto keep = [](Json &) {};
    const Case cases[] = {
        {"fresh", keep, {}, u"MVR"_s, u"cds-bistro-1"_s, {}},
        {"no currency given", keep, {}, {}, {}, {}},
        {"23 h 59 min old", preparedBefore(23h + 59min), {}, {}, {}, {}},
        {"exactly 24 h old", preparedBefore(24h), {}, {}, {}, expired},
        {"a day and more", preparedBefore(30h), {}, {}, {}, expired},
        {"stamped in the future", preparedBefore(-1min), {}, {}, {}, expired},
        {"no readable time",
         [](Json &context) { context["prepared_at"] = "yesterday"; },
         {},
         {},
         {},
         expired},
        {"no time", [](Json &context) { context.erase("prepared_at"); }, {}, {}, {}, expired},
        {"capture withdrawn",
         [](Json &context) { context["offline_capture_allowed"] = false; },
         {},
         {},
         {},
         drawer},
        {"no drawer session",
         [](Json &context) { context.erase("session_id"); },
         {},
         {},
         {},
         drawer},
        {"another currency", keep, {}, u"EUR"_s, {}, drawer},
        {"another drawer session", keep, {}, {}, u"cds-bistro-2"_s, drawer},
        {"device has another terminal", terminalOf("term-1"), u"term-2"_s, {}, {}, reassigned},
        {"device lost its terminal", terminalOf("term-1"), {}, {}, {}, reassigned},
        {"device got a terminal", keep, u"term-1"_s, {}, {}, reassigned},
        {"same terminal", terminalOf("term-1"), u"term-1"_s, {}, {}, {}},
    };
    EXPECT_EQ(stateError(engine->requirePreparedContext(u"MVR"_s)),
              u"Connect online and open the assigned cash drawer to enable offline cash."_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json context = contextNow();
        c.change(context);
        storeContext(context);
        terminal = c.deviceTerminal;
        if (c.failure.isEmpty()) {
            EXPECT_EQ(await(engine->requirePreparedContext(c.currency, c.session)), context);
        } else {
            EXPECT_EQ(stateError(engine->requirePreparedContext(c.currency, c.session)), c.failure);
            EXPECT_EQ(storedContext(), context) << "the check never deletes";
        }
    }
}

TEST_F(RestaurantOfflinePreparationTest, ATerminalThatCannotBeReadFailsAsTheStorageDid)
{
    const Json context = prepare();
    terminalFailure = std::make_exception_ptr(CacheException(u"The keyring is locked."_s));
    const auto storageMessage = [](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const CacheException &error) {
            return error.message();
        } catch (...) {
        }
        return u"another failure"_s;
    };
    EXPECT_EQ(storageMessage(failureOf(engine->requirePreparedContext(u"MVR"_s))),
              u"The keyring is locked."_s);
    EXPECT_EQ(storageMessage(failureOf(engine->prepare(terminal))), u"The keyring is locked."_s);
    EXPECT_EQ(storedContext(), context);
}

TEST_F(RestaurantOfflinePreparationTest, InvalidationRemovesTheContext)
{
    prepare();
    await(engine->invalidatePreparation());
    EXPECT_FALSE(storedContext());
    EXPECT_FALSE(await(engine->preparedContext()));
    EXPECT_EQ(revision, 2);
}

TEST_F(RestaurantOfflinePreparationTest, OutOfScopeEveryOperationRefuses)
{
    prepare();
    const RestaurantOrderModel order = newOrder();
    await(engine->startDraft(order));
    inScope = false;
    EXPECT_EQ(stateError(engine->prepare(terminal)), kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->preparedContext()), kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->requirePreparedContext(std::nullopt)),
              kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->invalidatePreparation()), kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->jobs()), kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->startDraft(newOrder())), kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(engine->seed(order, Json::array({seedLine("mi-1", 1)}))),
              u"Select the original restaurant before loading a local order."_s);
    EXPECT_EQ(stateError(engine->price(order)),
              u"Select the original restaurant before loading a local order."_s);
    EXPECT_TRUE(storedContext()) << "nothing was removed";
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/offline-sales/config"_s), 1);

    // An engine made without a staff member or a restaurant is out of scope from the start.
    inScope = true;
    EXPECT_EQ(stateError(makeEngine(bistroId(), QString())->prepare(terminal)),
              kOfflinePreparationOutOfScope);
    EXPECT_EQ(stateError(makeEngine(QString(), staffScopeOf())->jobs()),
              kOfflinePreparationOutOfScope);
}

// The context key names the staff scope: another staff member's engine starts without one.
TEST_F(RestaurantOfflinePreparationTest, AnotherStaffScopeSeesNoContextUntilItDownloads)
{
    prepare();
    const std::shared_ptr<RestaurantOfflineSales> other = makeEngine(bistroId(), staffScopeOf(602));
    EXPECT_FALSE(await(other->preparedContext()));
    const Json own = await(other->prepare(terminal));
    EXPECT_EQ(fieldOf(own, "staff_id"), staffScopeOf(602).toStdString());
    EXPECT_EQ(await(other->preparedContext()), own);
    EXPECT_EQ((*await(engine->preparedContext()))["staff_id"], staffScopeOf().toStdString());
}

TEST_F(RestaurantOfflinePreparationTest, TheJournalListsEveryStaffScopeNewestFirst)
{
    EXPECT_TRUE(await(engine->jobs()).isEmpty());
    const std::shared_ptr<RestaurantOfflineSales> other = makeEngine(bistroId(), staffScopeOf(602));
    prepare();
    await(other->prepare(terminal));

    const RestaurantOrderModel first = newOrder();
    await(engine->startDraft(first));
    clock.advance(1min);
    const RestaurantOrderModel second = newOrder();
    await(other->startDraft(second));
    clock.advance(1min);
    const RestaurantOrderModel third = newOrder();
    await(engine->startDraft(third));
    // Another restaurant's records are not the bistro's.
    cache(cache_keys::restaurantOfflineSale(u"22"_s, u"x"_s),
          Json{{"created_at", stamp(clock.now().addDays(1)).toStdString()}});

    const QList<Json> jobs = await(engine->jobs());
    ASSERT_EQ(jobs.size(), 3);
    EXPECT_EQ(fieldOf(jobs.at(0), "order_id"), third.id().toStdString());
    EXPECT_EQ(fieldOf(jobs.at(1), "order_id"), second.id().toStdString());
    EXPECT_EQ(fieldOf(jobs.at(1), "staff_id"), staffScopeOf(602).toStdString());
    EXPECT_EQ(fieldOf(jobs.at(2), "order_id"), first.id().toStdString());
    EXPECT_EQ(await(other->jobs()), jobs);
}

TEST_F(RestaurantOfflinePreparationTest, EveryReadOfTheJournalShowsItAsStoredNow)
{
    const auto sale = [this](const char *id, const char *status, int minutes) {
        return Json{{"order_id", id},
                    {"status", status},
                    {"staff_id", staffScopeOf().toStdString()},
                    {"created_at", stamp(clock.now().addSecs(60 * minutes)).toStdString()}};
    };
    const auto listed = [this] {
        QStringList out;
        for (const Json &job : await(engine->jobs()))
            out << QString::fromStdString(fieldOf(job, "order_id").get<std::string>() + ":" +
                                          fieldOf(job, "status").get<std::string>());
        return out;
    };
    storeRecord(u"a"_s, sale("a", "pending", 0));
    storeRecord(u"b"_s, sale("b", "pending", 1));
    storeRecord(u"c"_s, sale("c", "draft", 2));

    // Each step changes the journal behind the engine's back, as another writer would, and
    // keeps the number of records; the next read must see the change.
    struct Step {
        const char *what;
        std::function<void()> change;
        QStringList expected;
    };
    const QList<Step> steps{
        {"unchanged", [] {}, {u"c:draft"_s, u"b:pending"_s, u"a:pending"_s}},
        {"a state changed",
         [&] { storeRecord(u"b"_s, sale("b", "synced", 1)); },
         {u"c:draft"_s, u"b:synced"_s, u"a:pending"_s}},
        {"a stamp moved to the newest",
         [&] { storeRecord(u"a"_s, sale("a", "pending", 5)); },
         {u"a:pending"_s, u"c:draft"_s, u"b:synced"_s}},
        {"one removed and another added",
         [&] {
             await(database->cacheDao().remove(engine->recordKey(u"c"_s)));
             storeRecord(u"d"_s, sale("d", "retry", 3));
         },
         {u"a:pending"_s, u"d:retry"_s, u"b:synced"_s}},
        {"read again", [] {}, {u"a:pending"_s, u"d:retry"_s, u"b:synced"_s}},
    };
    for (const Step &step : steps) {
        step.change();
        EXPECT_EQ(listed(), step.expected) << step.what;
    }

    // A record spoiled after it was read once fails the next read.
    await(database->cacheDao().set(engine->recordKey(u"a"_s), u"[1]"_s));
    EXPECT_THROW(await(engine->jobs()), FormatException);
}
