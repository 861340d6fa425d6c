// Every route the demo backends serve, called as the program could call it: with an id the
// demo holds and ids it does not; as it is and on an empty day, and today and over the week
// where the route reads a period; with no body and an empty one; for Kelvra Demo Mart, a
// store made by onboarding, the bistro and a restaurant made by onboarding; and its reads
// again after every write. Each call must answer a valid status, a JSON body where it
// answers JSON and no server failure, within a second. The calls run in a child process, so
// a route that takes the backend down (a crash or a hang) is named and the sweep goes on
// without it; a few calls over loopback at the end show the backends still serve.

#include "support/async_test.h"
#include "support/child_limits.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/route_pattern.h"

#include "foundation/utils/network_reply_ptr.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const char *const kSweepChildVariable = "KELVRA_ROUTE_SWEEP_CHILD";
// The routes a restarted child leaves out, one key a line: the ones that took an earlier
// child down.
const char *const kSweepSkipVariable = "KELVRA_ROUTE_SWEEP_SKIP";
// The child's lines: the call it starts ("<route key>\t<call>"), a fault it found (the same
// shape) and its end.
const QByteArray kCallLine = "sweep-call ";
const QByteArray kFaultLine = "sweep-fault ";
const QByteArray kDoneLine = "sweep-done";

constexpr std::chrono::milliseconds kAnswerLimit = childLimit(std::chrono::seconds(1));
// Silence this long means the child is stuck in a call; its own limit above names slow ones.
constexpr std::chrono::milliseconds kHangLimit = childLimit(std::chrono::seconds(5));
constexpr std::chrono::milliseconds kStartLimit = childLimit(std::chrono::seconds(60));

// Who calls: a store's own token and headers on the backend that serves it.
struct SweepCaller {
    QString name;
    QString backendName;
    FakeBackend *backend = nullptr;
    QList<QPair<QByteArray, QByteArray>> headers;
};

struct SweepRoute {
    QString backendName;
    FakeBackend *backend = nullptr;
    QByteArray method;
    QString pattern;

    QString key() const
    {
        return backendName + u' ' + QString::fromLatin1(method) + u' ' + pattern;
    }
};

struct SweepCall {
    QByteArray method;
    QByteArray rawPath;
    QUrlQuery query;
    std::optional<QByteArray> body;
};

QString sweepDescription(const SweepCaller &caller, const SweepCall &call)
{
    QString text = caller.name + u' ' + QString::fromLatin1(call.method) + u' ' +
                   QString::fromUtf8(call.rawPath);
    if (!call.query.isEmpty())
        text += u'?' + call.query.toString(QUrl::FullyEncoded);
    if (call.body)
        text += u" body "_s + QString::fromUtf8(*call.body);
    return text;
}

void sweepWrite(const QByteArray &kind, const QString &key, const QString &detail)
{
    const QByteArray line = kind + key.toUtf8() + '\t' + detail.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

RecordedRequest sweepRequest(const SweepCaller &caller, const SweepCall &call, int serial)
{
    RecordedRequest request;
    request.method = call.method;
    request.rawPath = call.rawPath;
    request.path = QUrl::fromPercentEncoding(call.rawPath);
    request.query = call.query;
    request.rawQuery = call.query.toString(QUrl::FullyEncoded).toUtf8();
    for (const auto &[name, value] : caller.headers)
        request.headers.insert(name.toLower(), value);
    request.headers.insert("accept", "application/json");
    if (call.body) {
        request.body = *call.body;
        request.headers.insert("content-type", "application/json");
    }
    if (call.method != "GET" && call.method != "HEAD")
        request.headers.insert("idempotency-key", "sweep-" + QByteArray::number(serial));
    return request;
}

// What is wrong with an answer; empty when it is one the server could give.
QString sweepFault(const FakeResponse &answer, qint64 elapsedMs)
{
    if (elapsedMs > kAnswerLimit.count())
        return u"answered after %1 ms"_s.arg(elapsedMs);
    if (answer.delay > kAnswerLimit)
        return u"answers after a delay of %1 ms"_s.arg(answer.delay.count());
    if (answer.ending != FakeResponse::Ending::answer)
        return u"ends the connection without an answer"_s;
    if (answer.status < 100 || answer.status > 599)
        return u"status %1 is no HTTP status"_s.arg(answer.status);
    if (answer.status >= 500) {
        return u"status %1: %2"_s.arg(answer.status)
            .arg(QString::fromUtf8(answer.rawBody.isEmpty() ? json::dump(answer.body).left(200)
                                                            : answer.rawBody.left(200)));
    }
    const bool jsonType = answer.contentType.isEmpty() || answer.contentType.contains("json");
    if (jsonType && !answer.rawBody.isEmpty() && json::parse(answer.rawBody).is_discarded())
        return u"answers a JSON type with a body that is not JSON"_s;
    return {};
}

QString sweepDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// A period in every name the routes read one by.
QUrlQuery sweepPeriod(const QDate &from, const QDate &to)
{
    QUrlQuery query;
    for (const char *name : {"from", "start_date", "date_from"})
        query.addQueryItem(QString::fromLatin1(name), sweepDay(from));
    for (const char *name : {"to", "end_date", "date_to", "date"})
        query.addQueryItem(QString::fromLatin1(name), sweepDay(to));
    query.addQueryItem(u"days"_s, QString::number(from.daysTo(to) + 1));
    return query;
}

QUrlQuery sweepWith(QUrlQuery query, const QString &name, const QString &value)
{
    query.addQueryItem(name, value);
    return query;
}

// The values of `key` (numbers as text) in `tree`, nearest the top first.
QStringList sweepValues(const Json &tree, const std::string &key, int most)
{
    QStringList found;
    std::deque<const Json *> queue{&tree};
    while (!queue.empty() && found.size() < most) {
        const Json &node = *queue.front();
        queue.pop_front();
        if (node.is_object()) {
            const auto value = node.find(key);
            if (value != node.end() && (value->is_string() || value->is_number_integer())) {
                const QString text = value->is_string()
                                         ? QString::fromStdString(value->get<std::string>())
                                         : QString::number(value->get<std::int64_t>());
                if (!text.isEmpty() && !found.contains(text))
                    found.append(text);
            }
        }
        if (node.is_structured()) {
            for (const Json &child : node)
                queue.push_back(&child);
        }
    }
    return found;
}

// The first member named `key` in `tree`, nearest the top; null when there is none.
const Json *sweepMember(const Json &tree, const std::string &key)
{
    std::deque<const Json *> queue{&tree};
    while (!queue.empty()) {
        const Json &node = *queue.front();
        queue.pop_front();
        if (node.is_object()) {
            const auto value = node.find(key);
            if (value != node.end())
                return &*value;
        }
        if (node.is_structured()) {
            for (const Json &child : node)
                queue.push_back(&child);
        }
    }
    return nullptr;
}

class RouteSweep {
public:
    RouteSweep()
    {
        for (FakeBackend *backend : {&retail, &restaurant, &auth})
            backend->setClock(clock);
        registerDemoRoutes(retail, restaurant, auth);
        for (const QString &key : qEnvironmentVariable(kSweepSkipVariable).split(u'\n'))
            if (!key.isEmpty())
                skipped.insert(key);
        const QDate today = demoToday();
        emptyDay = sweepPeriod(today.addYears(-6), today.addYears(-6));
        todayOnly = sweepPeriod(today, today);
        history = sweepPeriod(today.addDays(-6), today);
    }

    // The stores made by onboarding, then everyone who calls.
    void addCallers()
    {
        const QString freshStore = onboardRetailStore();
        const QString freshRestaurant = onboardRestaurant();
        const auto retailCaller = [&](const QString &name, const QString &store) {
            return SweepCaller{name,
                               u"retail"_s,
                               &retail,
                               {{"Authorization", "Bearer demo-retail.1001." + store.toUtf8()},
                                {"X-Store-Id", store.toUtf8()}}};
        };
        callers = {
            retailCaller(u"Demo Mart"_s, QString::fromLatin1(demo::kMartId)),
            retailCaller(u"new retail store"_s, freshStore),
            SweepCaller{u"Demo Bistro"_s,
                        u"restaurant"_s,
                        &restaurant,
                        {{"Authorization", "Bearer demo-restaurant.1001."_ba + demo::kBistroId},
                         {"X-Restaurant-Id", demo::kBistroId}}},
            SweepCaller{u"new restaurant"_s,
                        u"restaurant"_s,
                        &restaurant,
                        {{"Authorization", "Bearer demo-restaurant.1001"},
                         {"X-Restaurant-Id", freshRestaurant.toUtf8()}}},
            SweepCaller{
                u"account"_s, u"auth"_s, &auth, {{"Authorization", "Bearer demo-access.1001"}}},
        };
    }

    void collectRoutes()
    {
        const QList<QPair<QString, FakeBackend *>> backends{
            {u"retail"_s, &retail}, {u"restaurant"_s, &restaurant}, {u"auth"_s, &auth}};
        for (const auto &[name, backend] : backends) {
            QSet<QString> seen;
            QList<FakeBackend::ServedRoute> served = backend->servedRoutes();
            // In the order they were registered.
            std::reverse(served.begin(), served.end());
            const QList<QByteArray> anyMethod{"GET", "POST", "PUT", "PATCH", "DELETE"};
            for (const FakeBackend::ServedRoute &route : served) {
                const QList<QByteArray> methods =
                    route.method == "*" ? anyMethod : QList<QByteArray>{route.method};
                for (const QByteArray &method : methods) {
                    SweepRoute sweepRoute{name, backend, method, route.pattern};
                    if (seen.contains(sweepRoute.key()) || skipped.contains(sweepRoute.key()))
                        continue;
                    seen.insert(sweepRoute.key());
                    routes.append(sweepRoute);
                }
            }
        }
    }

    // Reads, writes, then the reads again over what the writes left (the ids the demo does
    // not hold were asked already).
    void run()
    {
        sweep(Phase::reads, Periods::all, true);
        sweep(Phase::writes, Periods::all, true);
        heldIds.clear();
        sweep(Phase::reads, Periods::again, false);
    }

    // A few calls over loopback after all that: the backends still serve.
    void checkOverHttp()
    {
        QNetworkAccessManager network;
        struct Probe {
            FakeBackend *backend;
            const SweepCaller *caller;
            QByteArray method;
            QString path;
        };
        const QString today = sweepDay(demoToday());
        const QList<Probe> probes{
            {&retail, &callers.at(0), "HEAD", u"/"_s},
            {&retail, &callers.at(0), "GET", u"/api/v1/reports/refunds?from=%1&to=%1"_s.arg(today)},
            {&retail, &callers.at(1), "GET",
             u"/api/v1/analytics/dashboard?from=%1&to=%1"_s.arg(today)},
            {&restaurant, &callers.at(2), "HEAD", u"/"_s},
            {&restaurant, &callers.at(2), "GET", u"/api/v1/dashboard/overview"_s},
            {&auth, &callers.at(4), "HEAD", u"/"_s},
        };
        for (const Probe &probe : probes) {
            const QString target = probe.caller->backendName + u' ' +
                                   QString::fromLatin1(probe.method) + u' ' + probe.path;
            if (skipped.contains(u"loopback "_s + target))
                continue;
            sweepWrite(kCallLine, u"loopback "_s + target, target);
            QNetworkRequest request(QUrl(probe.backend->baseUrl().toString() + probe.path));
            for (const auto &[name, value] : probe.caller->headers)
                request.setRawHeader(name, value);
            NetworkReplyPtr reply(network.sendCustomRequest(request, probe.method));
            const bool finished = waitUntil([&] { return reply->isFinished(); }, kHangLimit);
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (!finished || status < 100 || status >= 500) {
                sweepWrite(
                    kFaultLine, u"loopback "_s + target,
                    target + u": no answer the server could give (status %1, %2)"_s.arg(status).arg(
                                 reply->errorString()));
            }
        }
    }

    FakeClock clock;
    FakeBackend retail;
    FakeBackend restaurant;
    FakeBackend auth;

private:
    FakeResponse call(const SweepRoute &route, const SweepCaller &caller, const SweepCall &call)
    {
        sweepWrite(kCallLine, route.key(), sweepDescription(caller, call));
        const RecordedRequest request = sweepRequest(caller, call, ++serial);
        QElapsedTimer timer;
        timer.start();
        const FakeResponse answer = caller.backend->dispatch(request);
        const QString fault = sweepFault(answer, timer.elapsed());
        if (!fault.isEmpty())
            sweepWrite(kFaultLine, route.key(), sweepDescription(caller, call) + u": "_s + fault);
        return answer;
    }

    // The route that answers a GET of `path` on that backend: the latest registered that
    // matches.
    std::optional<SweepRoute> readerOf(const FakeBackend *backend, const QByteArray &path) const
    {
        for (auto route = routes.crbegin(); route != routes.crend(); ++route) {
            if (route->backend == backend && route->method == "GET" &&
                RoutePattern(route->pattern).match(path))
                return *route;
        }
        return std::nullopt;
    }

    enum class Phase { reads, writes };
    enum class Periods { all, again };

    // A path to call, and whether its ids are ones the demo holds.
    struct SweepPath {
        QByteArray path;
        bool known = true;
        bool parameterless = true;
    };

    static bool sameAnswer(const FakeResponse &a, const FakeResponse &b)
    {
        return a.status == b.status && a.rawBody == b.rawBody && a.body == b.body;
    }

    // A route without parameters (a report, a list, an export) as it is and on the empty day;
    // today and over the history where that answer shows it reads the period, and as a CSV
    // and a PDF where the CSV asked for shows it reads the format. Asked again, it is asked
    // as it is, or today and over the history.
    void askPeriods(const SweepRoute &route, const SweepCaller &caller, const QByteArray &path,
                    Periods periods)
    {
        const auto ask = [&](const QUrlQuery &query) {
            return call(route, caller, SweepCall{route.method, path, query, {}});
        };
        const QString reader = caller.name + u' ' + QString::fromUtf8(path);
        if (periods == Periods::again) {
            if (!periodReaders.contains(reader)) {
                ask(QUrlQuery());
                return;
            }
            ask(todayOnly);
            ask(history);
            return;
        }
        const FakeResponse plain = ask(QUrlQuery());
        const bool readsPeriod = !sameAnswer(ask(emptyDay), plain);
        if (readsPeriod) {
            periodReaders.insert(reader);
            ask(todayOnly);
            ask(history);
        }
        const QUrlQuery period = readsPeriod ? history : QUrlQuery();
        if (!sameAnswer(ask(sweepWith(period, u"format"_s, u"csv"_s)), plain))
            ask(sweepWith(readsPeriod ? todayOnly : QUrlQuery(), u"format"_s, u"pdf"_s));
    }

    // Reads ask a record as it is; writes go with no body and an empty one (to a record the
    // demo does not hold: an empty one).
    void sweep(Phase phase, Periods periods, bool askMissing)
    {
        for (const SweepRoute &route : routes) {
            const bool read = route.method == "GET" || route.method == "HEAD";
            if (read != (phase == Phase::reads))
                continue;
            for (const SweepCaller &caller : callers) {
                if (caller.backend != route.backend)
                    continue;
                for (const SweepPath &path : pathsOf(route, caller)) {
                    if (!path.known && !askMissing)
                        continue;
                    if (!read) {
                        if (path.known)
                            call(route, caller, SweepCall{route.method, path.path, {}, {}});
                        call(route, caller, SweepCall{route.method, path.path, {}, "{}"});
                    } else if (path.parameterless && route.method == "GET") {
                        askPeriods(route, caller, path.path, periods);
                    } else {
                        call(route, caller, SweepCall{route.method, path.path, {}, {}});
                    }
                }
            }
        }
    }

    // The paths `route` is called on: each parameter filled with ids the demo holds where the
    // path before it lists them (or the record there holds them), and ids it does not hold.
    QList<SweepPath> pathsOf(const SweepRoute &route, const SweepCaller &caller)
    {
        QStringList segments = route.pattern.split(u'/');
        const bool tail = !segments.isEmpty() && segments.constLast() == u"*"_s;
        if (tail)
            segments.removeLast();
        QList<SweepPath> paths{SweepPath{}};
        bool firstParameter = true;
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString &segment = segments.at(i);
            if (!segment.startsWith(u':') || segment.size() < 2) {
                for (SweepPath &path : paths)
                    path.path += (i == 0 ? QByteArray() : "/") + QUrl::toPercentEncoding(segment);
                continue;
            }
            QList<SweepPath> filled;
            for (const SweepPath &path : paths) {
                if (path.known) {
                    if (const std::optional<QString> held =
                            heldIdAt(caller, path.path, segments.at(i - 1), segment.mid(1)))
                        filled.append(
                            {path.path + '/' + QUrl::toPercentEncoding(*held), true, false});
                }
                QStringList missing{u"999999"_s};
                if (firstParameter)
                    missing << u"no-such-id"_s;
                for (const QString &id : missing)
                    filled.append({path.path + '/' + QUrl::toPercentEncoding(id), false, false});
            }
            paths = filled;
            firstParameter = false;
        }
        if (tail) {
            QList<SweepPath> filled;
            for (const SweepPath &path : paths) {
                filled.append({path.path + "/", path.known, path.parameterless});
                filled.append({path.path + "/999999/x", false, false});
            }
            paths = filled;
        }
        return paths;
    }

    // An id the demo holds for parameter `name` after `prefix`: from the list a GET of the
    // prefix answers, else from the member of the record before it named as the prefix's
    // last segment.
    std::optional<QString> heldIdAt(const SweepCaller &caller, const QByteArray &prefix,
                                    const QString &literal, const QString &name)
    {
        const QString cacheKey = caller.name + u' ' + QString::fromUtf8(prefix) + u' ' + name;
        if (const auto known = heldIds.constFind(cacheKey); known != heldIds.cend())
            return *known;
        const auto harvest = [&](const Json &tree) -> std::optional<QString> {
            QStringList ids = sweepValues(tree, name.toStdString(), 1);
            if (ids.isEmpty())
                ids = sweepValues(tree, "id", 1);
            return ids.isEmpty() ? std::nullopt : std::optional(ids.constFirst());
        };
        std::optional<QString> id = harvest(readJson(caller, prefix));
        const qsizetype cut = prefix.lastIndexOf('/');
        if (!id && cut > 0) {
            const Json record = readJson(caller, prefix.left(cut));
            for (const QString &member : {literal, literal.chopped(literal.endsWith(u's'))}) {
                if (const Json *inside = sweepMember(record, member.toStdString())) {
                    id = harvest(*inside);
                    break;
                }
            }
        }
        heldIds.insert(cacheKey, id);
        return id;
    }

    // What a GET of `path` over the history answers, as a call of the sweep; null when it
    // answers no record.
    Json readJson(const SweepCaller &caller, const QByteArray &path)
    {
        const std::optional<SweepRoute> route = readerOf(caller.backend, path);
        if (!route)
            return nullptr;
        const FakeResponse answer = call(*route, caller, SweepCall{"GET", path, history, {}});
        if (answer.status < 200 || answer.status >= 300)
            return nullptr;
        if (!answer.rawBody.isEmpty()) {
            const Json parsed = json::parse(answer.rawBody);
            return parsed.is_discarded() ? Json(nullptr) : parsed;
        }
        return answer.body;
    }

    // The id a create answered; `fallback`, and a fault, when it made none.
    static QString createdId(const FakeResponse &created, const QString &what,
                             const QString &fallback)
    {
        const QStringList ids = sweepValues(created.body, "id", 1);
        if (created.status == 201 && !ids.isEmpty())
            return ids.constFirst();
        sweepWrite(kFaultLine, what,
                   u"answered %1: %2"_s.arg(created.status)
                       .arg(QString::fromUtf8(json::dump(created.body).left(200))));
        return fallback;
    }

    QString onboardRetailStore()
    {
        SweepCaller account{
            u"account"_s, u"retail"_s, &retail, {{"Authorization", "Bearer demo-retail.1001"}}};
        const FakeResponse created = retail.dispatch(
            sweepRequest(account,
                         SweepCall{"POST",
                                   "/api/v1/platform/stores",
                                   {},
                                   json::dump(Json{{"name", "Sweep Shop"},
                                                   {"slug", "sweep-shop"},
                                                   {"email", demo::kEmail},
                                                   {"currency", "MVR"},
                                                   {"timezone", "Indian/Maldives"}})},
                         -1));
        return createdId(created, u"onboarding a retail store"_s, u"41"_s);
    }

    QString onboardRestaurant()
    {
        SweepCaller account{u"account"_s,
                            u"restaurant"_s,
                            &restaurant,
                            {{"Authorization", "Bearer demo-restaurant.1001"}}};
        const FakeResponse created = restaurant.dispatch(
            sweepRequest(account,
                         SweepCall{"POST",
                                   "/api/v1/restaurants",
                                   {},
                                   json::dump(Json{{"name", "Sweep Cafe"},
                                                   {"slug", "sweep-cafe"},
                                                   {"type", "cafe"},
                                                   {"email", demo::kEmail},
                                                   {"currency", "MVR"},
                                                   {"timezone", "Indian/Maldives"},
                                                   {"country", "MV"}})},
                         -2));
        return createdId(created, u"onboarding a restaurant"_s, u"r-1"_s);
    }

    QSet<QString> skipped;
    QList<SweepCaller> callers;
    QList<SweepRoute> routes;
    QHash<QString, std::optional<QString>> heldIds;
    QSet<QString> periodReaders; // caller and path
    QUrlQuery emptyDay;
    QUrlQuery todayOnly;
    QUrlQuery history;
    int serial = 0;
};

// How one child run ended.
struct SweepChildRun {
    QMap<QString, QString> faults; // route key -> its first faulty call
    QMap<QString, int> faultCounts;
    QString lastKey;
    QString lastCall;
    bool done = false;
    bool hung = false;
    bool sawCall = false;
};

SweepChildRun runSweepChild(const QStringList &skipped)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kSweepChildVariable), u"1"_s);
    environment.insert(QString::fromLatin1(kSweepSkipVariable), skipped.join(u'\n'));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    for (const QString &sharding : {u"GTEST_TOTAL_SHARDS"_s, u"GTEST_SHARD_INDEX"_s,
                                    u"GTEST_SHARD_STATUS_FILE"_s, u"GTEST_OUTPUT"_s})
        environment.remove(sharding);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=DemoRouteSweepChild.Sweep"_s});
    SweepChildRun run;
    if (!child.waitForStarted(childLimitMs(std::chrono::seconds(10))))
        return run;
    QByteArray pending;
    while (true) {
        const auto limit = run.sawCall ? kHangLimit : kStartLimit;
        const bool more = child.waitForReadyRead(int(limit.count()));
        pending += child.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const auto split = [&](const QByteArray &kind) {
                const QByteArray rest = line.mid(kind.size());
                const qsizetype tab = rest.indexOf('\t');
                return std::pair{QString::fromUtf8(rest.left(tab)),
                                 QString::fromUtf8(rest.mid(tab + 1))};
            };
            if (line.startsWith(kCallLine)) {
                std::tie(run.lastKey, run.lastCall) = split(kCallLine);
                run.sawCall = true;
            } else if (line.startsWith(kFaultLine)) {
                const auto [key, detail] = split(kFaultLine);
                if (!run.faults.contains(key))
                    run.faults.insert(key, detail);
                ++run.faultCounts[key];
            } else if (line.startsWith(kDoneLine)) {
                run.done = true;
            }
        }
        if (!more) {
            if (child.state() != QProcess::NotRunning) {
                run.hung = true;
                child.kill();
            }
            child.waitForFinished(childLimitMs(std::chrono::seconds(10)));
            return run;
        }
    }
}

} // namespace

// Started by the sweep below only.
TEST(DemoRouteSweepChild, Sweep)
{
    if (qEnvironmentVariableIsEmpty(kSweepChildVariable))
        GTEST_SKIP() << "started by the route sweep only";
    RouteSweep sweep;
    sweep.addCallers();
    sweep.collectRoutes();
    sweep.run();
    sweep.checkOverHttp();
    std::fwrite(kDoneLine.constData(), 1, size_t(kDoneLine.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

TEST(DemoRouteSweepTest, EveryRouteAnswersAWellFormedStatusInTime)
{
    QStringList skipped;
    QStringList fallen;
    QMap<QString, QString> faults;
    QMap<QString, int> faultCounts;
    for (int attempt = 0; attempt < 30; ++attempt) {
        const SweepChildRun run = runSweepChild(skipped);
        for (auto fault = run.faults.cbegin(); fault != run.faults.cend(); ++fault) {
            faults.insert(fault.key(), fault.value());
            faultCounts[fault.key()] =
                std::max(faultCounts.value(fault.key()), run.faultCounts.value(fault.key()));
        }
        if (run.done)
            break;
        ASSERT_TRUE(run.sawCall) << "the sweep ended before its first call";
        fallen << (run.hung ? u"hangs: "_s : u"takes the backend down: "_s) + run.lastCall;
        skipped << run.lastKey;
    }
    QString report;
    for (const QString &line : fallen)
        report += line + u'\n';
    for (auto fault = faults.cbegin(); fault != faults.cend(); ++fault)
        report += u"%1 (%2 calls), e.g. %3\n"_s.arg(fault.key())
                      .arg(faultCounts.value(fault.key()))
                      .arg(fault.value());
    EXPECT_TRUE(fallen.isEmpty() && faults.isEmpty()) << report.toStdString();
}
