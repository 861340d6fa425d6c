// Demo routes of the storefront's content pages: five per store (three published, one draft,
// one scheduled a week after the demo clock's now; the contact page embeds a map the rich-text
// editor cannot show), with create, update and delete under "settings:write". A slug another
// page holds answers 422 "Slug taken"; a create with an Idempotency-Key seen before answers
// the first result. Kept in memory per store while the backend runs.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoStorefrontPagesBook {
    QMutex mutex;
    QHash<QString, Json> pages;        // store -> its pages, in order
    QHash<QString, Json> createsByKey; // "<store>|<key>" -> first answer
    int nextId = 200;
};

Json demoStorefrontPage(int id, const char *title, const char *slug, const char *status,
                        Json publishedAt, const char *body, const char *description, bool inMenu,
                        const char *location, int position)
{
    return Json{{"id", id},
                {"title", title},
                {"slug", slug},
                {"body_html", body},
                {"author", "Aminath Rasheed"},
                {"template", "default"},
                {"status", status},
                {"published_at", std::move(publishedAt)},
                {"show_in_menu", inMenu},
                {"menu_location", inMenu ? Json(location) : Json(nullptr)},
                {"menu_position", position},
                {"seo_title", title},
                {"seo_description", description ? Json(description) : Json(nullptr)}};
}

Json demoStorefrontPagesAtStart()
{
    const std::string published = demoDated("2026-11-02T08:30:00Z");
    const std::string scheduled = demoNowUtc().addDays(7).toString(Qt::ISODate).toStdString();
    return Json::array({
        demoStorefrontPage(101, "About Us", "about-us", "published", published,
                           "<h2>Our story</h2><p>Kelvra Demo Mart has served the island since "
                           "<strong>2009</strong>.</p>",
                           "Who we are and how the shop began.", true, "main", 1),
        demoStorefrontPage(102, "Contact", "contact", "published", published,
                           "<p>Find us on Majeedhee Magu.</p><iframe "
                           "src=\"https://maps.example.test/embed?q=demo-mart\" width=\"600\" "
                           "height=\"300\"></iframe>",
                           "Opening hours, phone and directions.", true, "both", 2),
        demoStorefrontPage(103, "Terms & Conditions", "terms-conditions", "published", published,
                           "<p>By ordering you accept these terms.</p><ul><li>Prices include "
                           "GST.</li><li>Returns within 14 days.</li></ul>",
                           nullptr, true, "footer", 3),
        demoStorefrontPage(104, "Shipping and Returns", "shipping-returns", "draft", nullptr,
                           "<p>Delivery across Male&#39; in <em>two hours</em>.</p>",
                           "How delivery and returns work.", false, "main", 0),
        demoStorefrontPage(105, "Holiday Sale", "holiday-sale", "scheduled", scheduled,
                           "<p>Our holiday prices start soon.</p>",
                           "The season's offers on one page.", false, "main", 0),
    });
}

bool demoStorefrontSlugTaken(const Json &pages, const QString &slug, const QString &exceptId)
{
    for (const Json &page : pages) {
        if (json::toQString(json::member(page, "slug")) == slug &&
            json::textOf(json::member(page, "id")) != exceptId)
            return true;
    }
    return false;
}

FakeResponse demoStorefrontPageInvalid(const char *message, const char *field)
{
    return FakeResponse::json(422, Json{{"message", message}, {"errors", {{field, {message}}}}});
}

// The members a save may set, copied from the body.
void demoStorefrontPageApply(Json &page, const Json &body)
{
    for (const char *key :
         {"title", "slug", "body_html", "author", "template", "status", "published_at",
          "show_in_menu", "menu_location", "menu_position", "seo_title", "seo_description"}) {
        if (body.contains(key))
            page[key] = body.at(key);
    }
}

} // namespace

void registerDemoStorefrontPageRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoStorefrontPagesBook>();
    // Under the book's lock.
    const auto pagesOf = [book](const QString &store) -> Json & {
        if (!book->pages.contains(store))
            book->pages.insert(store, demoStorefrontPagesAtStart());
        return book->pages[store];
    };

    retail.on("GET", QStringLiteral("/api/v1/pages"),
              [book, pagesOf](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoRetailStoreIdOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  return FakeResponse::json(200, Json{{"data", pagesOf(store)}});
              });

    retail.on("POST", QStringLiteral("/api/v1/pages"),
              [book, pagesOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const QString store = demoRetailStoreIdOf(request);
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body || json::toQString(json::member(*body, "title")).trimmed().isEmpty())
                      return demoStorefrontPageInvalid("The title field is required.", "title");
                  const QString slug = json::toQString(json::member(*body, "slug")).trimmed();
                  if (slug.isEmpty())
                      return demoStorefrontPageInvalid("The slug field is required.", "slug");
                  const QString key = QString::fromUtf8(request.header("idempotency-key"));
                  QMutexLocker lock(&book->mutex);
                  const QString seen = store + u'|' + key;
                  if (!key.isEmpty() && book->createsByKey.contains(seen))
                      return FakeResponse::json(201, book->createsByKey.value(seen));
                  Json &pages = pagesOf(store);
                  if (demoStorefrontSlugTaken(pages, slug, QString()))
                      return demoStorefrontPageInvalid("Slug taken", "slug");
                  Json page{{"id", ++book->nextId}};
                  demoStorefrontPageApply(page, *body);
                  pages.push_back(page);
                  Json answer{{"data", page}};
                  if (!key.isEmpty())
                      book->createsByKey.insert(seen, answer);
                  return FakeResponse::json(201, answer);
              });

    retail.on(
        "PUT", QStringLiteral("/api/v1/pages/:id"),
        [book, pagesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                return *refused;
            const QString store = demoRetailStoreIdOf(request);
            const QString id = params.value(QStringLiteral("id"));
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(422, Json{{"message", "The given data was invalid."}});
            QMutexLocker lock(&book->mutex);
            Json &pages = pagesOf(store);
            const QString slug = json::toQString(json::member(*body, "slug")).trimmed();
            if (!slug.isEmpty() && demoStorefrontSlugTaken(pages, slug, id))
                return demoStorefrontPageInvalid("Slug taken", "slug");
            for (Json &page : pages) {
                if (json::textOf(json::member(page, "id")) != id)
                    continue;
                demoStorefrontPageApply(page, *body);
                return FakeResponse::json(200, Json{{"data", page}});
            }
            return FakeResponse::json(404, Json{{"message", "Page not found."}});
        });

    retail.on("DELETE", QStringLiteral("/api/v1/pages/:id"),
              [book, pagesOf, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const QString store = demoRetailStoreIdOf(request);
                  const QString id = params.value(QStringLiteral("id"));
                  QMutexLocker lock(&book->mutex);
                  Json &pages = pagesOf(store);
                  for (auto it = pages.begin(); it != pages.end(); ++it) {
                      if (json::textOf(json::member(*it, "id")) != id)
                          continue;
                      pages.erase(it);
                      return FakeResponse::json(200, Json{{"message", "Page deleted."}});
                  }
                  return FakeResponse::json(404, Json{{"message", "Page not found."}});
              });
}

} // namespace kelvra::test
