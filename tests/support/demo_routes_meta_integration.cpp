// Demo routes of the Meta integration, kept per store for the backend's life. Kelvra Demo Mart
// has the Meta app set up and two accounts, the Instagram one with a token expiring soon; the
// other stores have no Meta app. A connection answers a sign-in page on this backend (loopback:
// a development build opens it) and a state; its status is "pending" twice, then "ready" with
// two Pages, one of them with an Instagram business account. Every write needs
// "settings:write" (the caller's own, or a step-up approval of it).

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoMetaConnection {
    QString store;
    int reads = 0;
    QString connectionId;
};

struct DemoMetaBook {
    QMutex mutex;
    QHash<QString, Json> accounts;                  // store -> its account maps
    QHash<QString, DemoMetaConnection> connections; // state -> its connection
    int nextConnection = 1;
    int nextAccount = 3;
};

QString demoMetaStoreOf(const RecordedRequest &request)
{
    return QString::fromUtf8(request.header("x-store-id"));
}

bool demoMetaConfigured(const QString &store)
{
    return store == QLatin1String(demo::kMartId);
}

Json demoMetaAccountsAtStart(const QString &store)
{
    if (!demoMetaConfigured(store))
        return Json::array();
    return Json::array({Json{{"id", 1},
                             {"page_name", "Kelvra Demo Mart"},
                             {"provider", "facebook"},
                             {"is_active", true},
                             {"token_expiring_soon", false}},
                        Json{{"id", 2},
                             {"page_name", "@kelvrademomart"},
                             {"provider", "instagram"},
                             {"is_active", true},
                             {"token_expiring_soon", true}}});
}

Json demoMetaPages()
{
    return Json::array(
        {Json{{"id", "pg-101"},
              {"name", "Kelvra Demo Mart"},
              {"instagram_business_account", {{"id", "ig-201"}, {"username", "kelvrademomart"}}}},
         Json{{"id", "pg-102"}, {"name", "Demo Mart Deals"}}});
}

// The store's accounts, seeded on first use; the book's lock is held.
Json &demoMetaAccountsOf(DemoMetaBook &book, const QString &store)
{
    if (!book.accounts.contains(store))
        book.accounts.insert(store, demoMetaAccountsAtStart(store));
    return book.accounts[store];
}

FakeResponse demoMetaNotFound(const char *what)
{
    return FakeResponse::json(404, Json{{"message", what}});
}

} // namespace

void registerDemoMetaIntegrationRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoMetaBook>();

    retail.on("GET", QStringLiteral("/api/v1/integrations/meta/accounts"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoMetaStoreOf(request);
                  QMutexLocker lock(&book->mutex);
                  return FakeResponse::json(200,
                                            Json{{"configured", demoMetaConfigured(store)},
                                                 {"accounts", demoMetaAccountsOf(*book, store)}});
              });

    retail.on(
        "GET", QStringLiteral("/api/v1/integrations/meta/connect"),
        [book, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                return *refused;
            const QString store = demoMetaStoreOf(request);
            if (!demoMetaConfigured(store))
                return FakeResponse::json(422,
                                          Json{{"message", "The Meta app is not configured."}});
            QMutexLocker lock(&book->mutex);
            const QString state =
                QStringLiteral("demo-meta-%1-%2").arg(store).arg(book->nextConnection++);
            book->connections.insert(state, DemoMetaConnection{store, 0, {}});
            const QString origin =
                QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
            return FakeResponse::json(
                200,
                Json{{"authorization_url",
                      (origin + QStringLiteral("/demo/meta/sign-in?state=") + state).toStdString()},
                     {"state", state.toStdString()}});
        });

    // The stand-in for Meta's sign-in page, opened in the browser.
    retail.on("GET", QStringLiteral("/demo/meta/sign-in"),
              [](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::raw(
                      200,
                      "<!DOCTYPE html><html><head><title>Meta sign-in (demo)</title></head>"
                      "<body><h1>Access approved</h1><p>This is the demo's stand-in for Meta's "
                      "sign-in. Return to Kelvra POS to choose the account.</p></body></html>",
                      "text/html; charset=utf-8");
              });

    retail.on("GET", QStringLiteral("/api/v1/integrations/meta/connections/:state"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  const QString state = params.value(QStringLiteral("state"));
                  QMutexLocker lock(&book->mutex);
                  const auto found = book->connections.find(state);
                  if (found == book->connections.end() || found->store != demoMetaStoreOf(request))
                      return demoMetaNotFound("Connection not found.");
                  if (++found->reads <= 2)
                      return FakeResponse::json(200, Json{{"status", "pending"}});
                  if (found->connectionId.isEmpty())
                      found->connectionId = QStringLiteral("conn-") + state;
                  return FakeResponse::json(
                      200, Json{{"status", "ready"},
                                {"connection_id", found->connectionId.toStdString()},
                                {"pages", demoMetaPages()}});
              });

    retail.on(
        "POST", QStringLiteral("/api/v1/integrations/meta/select-pages"),
        [book, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                return *refused;
            const QString store = demoMetaStoreOf(request);
            const std::optional<Json> body = demoObjectBody(request);
            const Json &connection = body ? json::member(*body, "connection_id") : Json();
            const Json &pages = body ? json::member(*body, "pages") : Json();
            if (!connection.is_string() || !pages.is_array() || pages.size() != 1)
                return FakeResponse::json(422, Json{{"message", "Choose one account."}});
            const QString pageId = json::textOf(json::member(pages[0], "id"));
            const QString type = json::textOf(json::member(pages[0], "type"));
            QMutexLocker lock(&book->mutex);
            bool known = false;
            for (const DemoMetaConnection &open : std::as_const(book->connections)) {
                if (open.store == store && !open.connectionId.isEmpty() &&
                    open.connectionId == json::textOf(connection))
                    known = true;
            }
            if (!known)
                return FakeResponse::json(
                    422, Json{{"message", "The Meta connection has expired. Connect again."}});
            QString pageName;
            for (const Json &page : demoMetaPages()) {
                const Json &instagram = json::member(page, "instagram_business_account");
                if (type == QLatin1String("instagram") && instagram.is_object() &&
                    json::textOf(json::member(instagram, "id")) == pageId)
                    pageName = QLatin1Char('@') + json::textOf(json::member(instagram, "username"));
                if (type == QLatin1String("facebook") &&
                    json::textOf(json::member(page, "id")) == pageId)
                    pageName = json::textOf(json::member(page, "name"));
            }
            if (pageName.isEmpty())
                return FakeResponse::json(422, Json{{"message", "That account was not offered."}});
            Json &accounts = demoMetaAccountsOf(*book, store);
            for (Json &account : accounts) {
                if (json::textOf(json::member(account, "page_name")) == pageName &&
                    json::textOf(json::member(account, "provider")) == type) {
                    account["is_active"] = true;
                    account["token_expiring_soon"] = false;
                    return FakeResponse::json(200, Json{{"data", account}});
                }
            }
            const Json added{{"id", book->nextAccount++},
                             {"page_name", pageName.toStdString()},
                             {"provider", type.toStdString()},
                             {"is_active", true},
                             {"token_expiring_soon", false}};
            accounts.push_back(added);
            return FakeResponse::json(201, Json{{"data", added}});
        });

    retail.on("PUT", QStringLiteral("/api/v1/integrations/meta/accounts/:id"),
              [book, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  const Json &active = body ? json::member(*body, "is_active") : Json();
                  if (!active.is_boolean())
                      return FakeResponse::json(
                          422, Json{{"message", "The is active field must be true or false."}});
                  QMutexLocker lock(&book->mutex);
                  for (Json &account : demoMetaAccountsOf(*book, demoMetaStoreOf(request))) {
                      if (json::textOf(json::member(account, "id")) ==
                          params.value(QStringLiteral("id"))) {
                          account["is_active"] = active;
                          return FakeResponse::json(200, Json{{"data", account}});
                      }
                  }
                  return demoMetaNotFound("Account not found.");
              });

    retail.on("DELETE", QStringLiteral("/api/v1/integrations/meta/accounts/:id"),
              [book, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  QMutexLocker lock(&book->mutex);
                  Json &accounts = demoMetaAccountsOf(*book, demoMetaStoreOf(request));
                  for (auto it = accounts.begin(); it != accounts.end(); ++it) {
                      if (json::textOf(json::member(*it, "id")) ==
                          params.value(QStringLiteral("id"))) {
                          accounts.erase(it);
                          return FakeResponse::json(200, Json{{"message", "Disconnected."}});
                      }
                  }
                  return demoMetaNotFound("Account not found.");
              });
}

} // namespace kelvra::test
