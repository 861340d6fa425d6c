// Demo routes of the back office's collections: the list (search, type, archived left out or
// asked for), one collection, create and change, archive ("delete") and restore, a manual
// collection's products added and removed, a smart one's rules matched again over the
// hand-made catalogue, a rule preview (a count and up to 10 samples) and the collection's
// image. Each store keeps its own collections; every store starts with the catalogue's three,
// a smart one, a draft and an archived one. The register's own reads of a collection's
// products are the catalogue's until a collection's membership is changed here.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvra::test {

namespace {

constexpr qsizetype kCollectionImageLimit = 5 * 1024 * 1024;
const char *const kCollectionsSince = "2026-01-05T09:00:00Z";

FakeResponse collectionsFailure(int status, const QString &message)
{
    return FakeResponse::json(status, Json{{"message", message.toStdString()}});
}

FakeResponse collectionsOk(Json body)
{
    return FakeResponse::json(200, std::move(body));
}

struct DemoCollection {
    Json fields; // as served, without the counts
    std::vector<std::string> members;
    bool membershipEdited = false;
};

struct CollectionsBook {
    std::vector<DemoCollection> collections;
    int nextId = 7;
};

std::vector<Json> handMadeProducts()
{
    std::vector<Json> products;
    for (int position = 0; position < demoCatalogueHandMadeCount(); ++position)
        products.push_back(demoCatalogueProductAt(position));
    return products;
}

QString textMember(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// The values a product offers a rule's column; a rule holds when one of them satisfies it.
QStringList valuesFor(const Json &product, const QString &column)
{
    if (column == QLatin1String("tag")) {
        QStringList tags;
        for (const QString &tag : textMember(product, "tags").split(QLatin1Char(',')))
            tags << tag.trimmed();
        return tags;
    }
    if (column == QLatin1String("title") || column == QLatin1String("vendor") ||
        column == QLatin1String("product_type"))
        return {textMember(product, column.toUtf8().constData())};
    QStringList values;
    const Json &variants = json::member(product, "variants");
    if (variants.is_array()) {
        for (const Json &variant : variants)
            values << textMember(variant, column.toUtf8().constData());
    }
    return values;
}

bool holds(const QString &candidate, const QString &relation, const QString &operand, bool numeric)
{
    if (numeric) {
        bool a = false;
        bool b = false;
        const double left = candidate.toDouble(&a);
        const double right = operand.toDouble(&b);
        if (!a || !b)
            return false;
        if (relation == QLatin1String("equals"))
            return left == right;
        if (relation == QLatin1String("not_equals"))
            return left != right;
        if (relation == QLatin1String("greater_than"))
            return left > right;
        if (relation == QLatin1String("less_than"))
            return left < right;
        return false;
    }
    const QString left = candidate.toLower();
    const QString right = operand.toLower();
    if (relation == QLatin1String("equals"))
        return left == right;
    if (relation == QLatin1String("not_equals"))
        return left != right;
    if (relation == QLatin1String("contains"))
        return left.contains(right);
    if (relation == QLatin1String("not_contains"))
        return !left.contains(right);
    if (relation == QLatin1String("starts_with"))
        return left.startsWith(right);
    if (relation == QLatin1String("ends_with"))
        return left.endsWith(right);
    return false;
}

bool ruleMatches(const Json &product, const Json &rule)
{
    const QString column = textMember(rule, "column");
    const QString relation = textMember(rule, "relation");
    const QString operand = textMember(rule, "value");
    const bool numeric =
        column == QLatin1String("price") || column == QLatin1String("compare_at_price") ||
        column == QLatin1String("inventory_quantity") || column == QLatin1String("weight");
    const QStringList values = valuesFor(product, column);
    const bool negative = relation.startsWith(QLatin1String("not_"));
    if (negative)
        return std::all_of(values.begin(), values.end(), [&](const QString &value) {
            return holds(value, relation, operand, numeric);
        });
    return std::any_of(values.begin(), values.end(), [&](const QString &value) {
        return holds(value, relation, operand, numeric);
    });
}

std::vector<Json> matching(const Json &rules, bool disjunctive)
{
    std::vector<Json> found;
    if (!rules.is_array() || rules.empty())
        return found;
    for (const Json &product : handMadeProducts()) {
        const auto one = [&product](const Json &rule) { return ruleMatches(product, rule); };
        const bool matched = disjunctive ? std::any_of(rules.begin(), rules.end(), one)
                                         : std::all_of(rules.begin(), rules.end(), one);
        if (matched)
            found.push_back(product);
    }
    return found;
}

Json collectionJson(const std::string &id, const char *title, const char *slug, const char *type,
                    int position)
{
    return Json{{"id", id},
                {"title", title},
                {"slug", slug},
                {"description", nullptr},
                {"description_html", nullptr},
                {"image_url", nullptr},
                {"sort_order", "manual"},
                {"collection_type", type},
                {"parent_id", nullptr},
                {"rules", Json::array()},
                {"disjunctive", false},
                {"seo_title", nullptr},
                {"seo_description", nullptr},
                {"template_suffix", nullptr},
                {"published_at", kCollectionsSince},
                {"deleted_at", nullptr},
                {"position", position},
                {"depth", 0},
                {"created_at", kCollectionsSince},
                {"updated_at", kCollectionsSince},
                {"breadcrumb", Json::array()}};
}

std::vector<std::string> idsOf(const std::vector<Json> &products)
{
    std::vector<std::string> ids;
    for (const Json &product : products)
        ids.push_back(textMember(product, "id").toStdString());
    return ids;
}

CollectionsBook seededBook()
{
    CollectionsBook book;
    const struct {
        const char *id;
        const char *title;
        const char *slug;
    } seeded[] = {{"c-1", "Drinks", "drinks"},
                  {"c-2", "Beach", "beach"},
                  {"c-3", "Pantry and fresh", "pantry-and-fresh"}};
    const std::vector<Json> products = handMadeProducts();
    int position = 1;
    for (const auto &row : seeded) {
        DemoCollection collection{collectionJson(row.id, row.title, row.slug, "manual", position++),
                                  {}};
        for (const Json &product : products) {
            const Json &in = json::member(product, "collection_ids");
            if (in.is_array() && std::find(in.begin(), in.end(), Json(row.id)) != in.end())
                collection.members.push_back(textMember(product, "id").toStdString());
        }
        book.collections.push_back(std::move(collection));
    }
    DemoCollection smart{collectionJson("c-4", "Reef Wear and coconut", "reef-wear-and-coconut",
                                        "automated", position++),
                         {}};
    smart.fields["sort_order"] = "best-selling";
    smart.fields["disjunctive"] = true;
    smart.fields["rules"] =
        Json::array({Json{{"column", "vendor"}, {"relation", "equals"}, {"value", "Reef Wear"}},
                     Json{{"column", "title"}, {"relation", "contains"}, {"value", "coconut"}}});
    smart.members = idsOf(matching(smart.fields["rules"], true));
    // Only the catalogue's three are listed by the catalogue; these answer from here.
    smart.membershipEdited = true;
    book.collections.push_back(std::move(smart));
    DemoCollection draft{
        collectionJson("c-5", "Monsoon specials", "monsoon-specials", "manual", position++), {}};
    draft.fields["published_at"] = nullptr;
    draft.membershipEdited = true;
    book.collections.push_back(std::move(draft));
    DemoCollection archived{collectionJson("c-6", "Old stock", "old-stock", "manual", position++),
                            {}};
    archived.fields["deleted_at"] = kCollectionsSince;
    archived.membershipEdited = true;
    book.collections.push_back(std::move(archived));
    return book;
}

// Each store's collections, made on its first use.
struct CollectionsBooks {
    std::map<QByteArray, CollectionsBook> byStore;
    CollectionsBook &of(const RecordedRequest &request)
    {
        const QByteArray store = request.header("x-store-id");
        auto found = byStore.find(store);
        if (found == byStore.end())
            found = byStore.emplace(store, seededBook()).first;
        return found->second;
    }
};

DemoCollection *findCollection(CollectionsBook &book, const QString &id)
{
    for (DemoCollection &collection : book.collections) {
        if (textMember(collection.fields, "id") == id)
            return &collection;
    }
    return nullptr;
}

Json served(const DemoCollection &collection, const CollectionsBook &book)
{
    Json out = collection.fields;
    out["products_count"] = static_cast<int>(collection.members.size());
    const std::string id = textMember(collection.fields, "id").toStdString();
    int children = 0;
    for (const DemoCollection &other : book.collections) {
        if (textMember(other.fields, "parent_id").toStdString() == id)
            ++children;
    }
    out["children_count"] = children;
    return out;
}

std::string nowText()
{
    return demoNowUtc().toString(Qt::ISODate).toStdString();
}

// The keys a create or an update may set, taken as sent.
const char *const kWritableKeys[] = {
    "title",          "slug",        "description",     "description_html",
    "image_url",      "sort_order",  "collection_type", "parent_id",
    "rules",          "disjunctive", "seo_title",       "seo_description",
    "template_suffix"};

std::optional<FakeResponse> applyBody(DemoCollection &collection, const Json &body, bool creating)
{
    if (!body.is_object())
        return collectionsFailure(422, QStringLiteral("The given data was invalid."));
    const Json &title = json::member(body, "title");
    if ((creating || body.contains("title")) &&
        (!title.is_string() || json::textOf(title).trimmed().isEmpty()))
        return FakeResponse::json(
            422, Json{{"message", "The title field is required."},
                      {"errors", {{"title", Json::array({"The title field is required."})}}}});
    for (const char *key : kWritableKeys) {
        if (body.contains(key))
            collection.fields[key] = body.at(key);
    }
    if (creating && textMember(collection.fields, "slug").isEmpty())
        collection.fields["slug"] = json::textOf(title)
                                        .trimmed()
                                        .toLower()
                                        .replace(QLatin1Char(' '), QLatin1Char('-'))
                                        .toStdString();
    const Json &published = json::member(body, "published");
    if (published.is_boolean()) {
        if (!published.get<bool>())
            collection.fields["published_at"] = nullptr;
        else if (json::member(collection.fields, "published_at").is_null())
            collection.fields["published_at"] = nowText();
    }
    if (textMember(collection.fields, "collection_type") == QLatin1String("automated")) {
        collection.members =
            idsOf(matching(json::member(collection.fields, "rules"),
                           json::member(collection.fields, "disjunctive") == Json(true)));
        collection.membershipEdited = true;
    } else {
        collection.fields["rules"] = Json::array();
        collection.fields["disjunctive"] = false;
    }
    collection.fields["updated_at"] = nowText();
    return std::nullopt;
}

QStringList productIdsOf(const RecordedRequest &request)
{
    QStringList ids;
    const Json body = request.json();
    const Json &list = json::member(body, "product_ids");
    if (list.is_array()) {
        for (const Json &id : list)
            ids << json::textOf(id);
    }
    return ids;
}

// The "image" file of a multipart form: its content type and bytes.
bool imagePart(const RecordedRequest &request, QByteArray &type, QByteArray &content,
               QString &fileName)
{
    const QByteArray header = request.header("content-type");
    const qsizetype at = header.indexOf("boundary=");
    if (at < 0)
        return false;
    QByteArray boundary = header.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    qsizetype from = request.body.indexOf(marker);
    while (from >= 0) {
        const qsizetype start = from + marker.size();
        const qsizetype next = request.body.indexOf(marker, start);
        if (next < 0)
            return false;
        const QByteArray part = request.body.mid(start, next - start);
        from = next;
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0 || !part.left(split).contains("name=\"image\""))
            continue;
        const QByteArray head = part.left(split);
        const qsizetype nameAt = head.indexOf("filename=\"");
        if (nameAt >= 0) {
            const qsizetype valueAt = nameAt + 10;
            fileName = QString::fromUtf8(head.mid(valueAt, head.indexOf('"', valueAt) - valueAt));
        }
        const qsizetype typeAt = head.toLower().indexOf("content-type:");
        if (typeAt >= 0) {
            const qsizetype end = head.indexOf("\r\n", typeAt);
            type = head.mid(typeAt + 13, end < 0 ? -1 : end - typeAt - 13).trimmed();
        }
        content = part.mid(split + 4);
        if (content.endsWith("\r\n"))
            content.chop(2);
        return true;
    }
    return false;
}

bool signedIn(const RecordedRequest &request)
{
    return request.header("authorization").startsWith("Bearer ");
}

} // namespace

void registerDemoCollectionRoutes(FakeBackend &retail)
{
    auto books = std::make_shared<CollectionsBooks>();
    const auto withCollection = [books](auto act) {
        return [books, act](const RecordedRequest &request, const RouteParams &params) {
            if (!signedIn(request))
                return collectionsFailure(401, QStringLiteral("Unauthenticated."));
            CollectionsBook &book = books->of(request);
            DemoCollection *collection = findCollection(book, params.value(QStringLiteral("id")));
            if (!collection)
                return collectionsFailure(404, QStringLiteral("Collection not found."));
            return act(request, book, *collection);
        };
    };

    retail.on(
        "GET", QStringLiteral("/api/v1/collections"),
        [books](const RecordedRequest &request, const RouteParams &) {
            if (!signedIn(request))
                return collectionsFailure(401, QStringLiteral("Unauthenticated."));
            CollectionsBook &book = books->of(request);
            const QString search = request.queryValue(QStringLiteral("search")).trimmed().toLower();
            const QString type = request.queryValue(QStringLiteral("type"));
            const QString trashed = request.queryValue(QStringLiteral("trashed"));
            std::vector<Json> all;
            for (const DemoCollection &collection : book.collections) {
                const bool archived = !json::member(collection.fields, "deleted_at").is_null();
                if (archived ? trashed != QLatin1String("with") && trashed != QLatin1String("only")
                             : trashed == QLatin1String("only"))
                    continue;
                if (!type.isEmpty() && textMember(collection.fields, "collection_type") != type)
                    continue;
                if (!search.isEmpty() &&
                    !textMember(collection.fields, "title").toLower().contains(search) &&
                    !textMember(collection.fields, "slug").toLower().contains(search))
                    continue;
                all.push_back(served(collection, book));
            }
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            const int total = static_cast<int>(all.size());
            Json data = Json::array();
            for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
                data.push_back(all[static_cast<std::size_t>(index)]);
            return collectionsOk(Json{{"data", std::move(data)},
                                      {"meta",
                                       {{"current_page", page},
                                        {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                        {"per_page", perPage},
                                        {"total", total}}}});
        });

    retail.on(
        "POST", QStringLiteral("/api/v1/collections"),
        [books](const RecordedRequest &request, const RouteParams &) {
            if (!signedIn(request))
                return collectionsFailure(401, QStringLiteral("Unauthenticated."));
            CollectionsBook &book = books->of(request);
            const std::string id = "c-" + std::to_string(book.nextId);
            DemoCollection created{
                collectionJson(id, "", "", "manual", static_cast<int>(book.collections.size()) + 1),
                {}};
            created.fields["published_at"] = nullptr;
            created.fields["created_at"] = nowText();
            created.membershipEdited = true;
            if (auto refused = applyBody(created, request.json(), true))
                return *refused;
            ++book.nextId;
            book.collections.push_back(std::move(created));
            return FakeResponse::json(201, Json{{"data", served(book.collections.back(), book)}});
        });

    retail.on("GET", QStringLiteral("/api/v1/collections/:id"),
              withCollection(
                  [](const RecordedRequest &, CollectionsBook &book, DemoCollection &collection) {
                      return collectionsOk(Json{{"data", served(collection, book)}});
                  }));

    retail.on("PUT", QStringLiteral("/api/v1/collections/:id"),
              withCollection([](const RecordedRequest &request, CollectionsBook &book,
                                DemoCollection &collection) {
                  DemoCollection changed = collection;
                  if (auto refused = applyBody(changed, request.json(), false))
                      return *refused;
                  collection = std::move(changed);
                  return collectionsOk(Json{{"data", served(collection, book)}});
              }));

    retail.on(
        "DELETE", QStringLiteral("/api/v1/collections/:id"),
        withCollection([](const RecordedRequest &, CollectionsBook &, DemoCollection &collection) {
            collection.fields["deleted_at"] = nowText();
            return collectionsOk(Json{{"message", "Collection archived."}});
        }));

    retail.on("POST", QStringLiteral("/api/v1/collections/:id/restore"),
              withCollection(
                  [](const RecordedRequest &, CollectionsBook &book, DemoCollection &collection) {
                      collection.fields["deleted_at"] = nullptr;
                      return collectionsOk(Json{{"message", "Collection restored."},
                                                {"data", served(collection, book)}});
                  }));

    // The register reads a collection's products through the catalogue, by location and page;
    // once this area has changed a collection's members, it answers from them.
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/collections/:id/products"),
        [books](const RecordedRequest &request, const RouteParams &params,
                const FakeBackend::Next &next) {
            if (!signedIn(request))
                return collectionsFailure(401, QStringLiteral("Unauthenticated."));
            CollectionsBook &book = books->of(request);
            DemoCollection *collection = findCollection(book, params.value(QStringLiteral("id")));
            if (!collection)
                return collectionsFailure(404, QStringLiteral("Collection not found."));
            if (!collection->membershipEdited)
                return next();
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            const int total = static_cast<int>(collection->members.size());
            Json data = Json::array();
            for (int index = (page - 1) * perPage; index < std::min(total, page * perPage);
                 ++index) {
                const Json product = demoCatalogueProduct(
                    QString::fromStdString(collection->members[static_cast<std::size_t>(index)]));
                if (!product.is_null())
                    data.push_back(product);
            }
            return collectionsOk(Json{{"data", std::move(data)},
                                      {"meta",
                                       {{"current_page", page},
                                        {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                        {"per_page", perPage},
                                        {"total", total}}}});
        });

    const auto changeMembers = [](bool adding) {
        return [adding](const RecordedRequest &request, CollectionsBook &,
                        DemoCollection &collection) {
            if (textMember(collection.fields, "collection_type") == QLatin1String("automated"))
                return collectionsFailure(
                    422, QStringLiteral("The products of a smart collection follow its rules."));
            const QStringList ids = productIdsOf(request);
            if (ids.isEmpty())
                return collectionsFailure(422,
                                          QStringLiteral("The product ids field is required."));
            int changed = 0;
            for (const QString &id : ids) {
                const std::string key = id.toStdString();
                const auto at =
                    std::find(collection.members.begin(), collection.members.end(), key);
                if (adding && at == collection.members.end() &&
                    !demoCatalogueProduct(id).is_null()) {
                    collection.members.push_back(key);
                    ++changed;
                } else if (!adding && at != collection.members.end()) {
                    collection.members.erase(at);
                    ++changed;
                }
            }
            collection.membershipEdited = true;
            return collectionsOk(
                Json{{"data", {{adding ? "added_count" : "removed_count", changed}}}});
        };
    };
    retail.on("POST", QStringLiteral("/api/v1/collections/:id/products"),
              withCollection(changeMembers(true)));
    retail.on("DELETE", QStringLiteral("/api/v1/collections/:id/products"),
              withCollection(changeMembers(false)));

    retail.on(
        "POST", QStringLiteral("/api/v1/collections/:id/sync"),
        withCollection([](const RecordedRequest &, CollectionsBook &, DemoCollection &collection) {
            if (textMember(collection.fields, "collection_type") != QLatin1String("automated"))
                return collectionsFailure(422,
                                          QStringLiteral("Only a smart collection can be synced."));
            collection.members =
                idsOf(matching(json::member(collection.fields, "rules"),
                               json::member(collection.fields, "disjunctive") == Json(true)));
            collection.membershipEdited = true;
            return collectionsOk(
                Json{{"data", {{"matched_count", static_cast<int>(collection.members.size())}}}});
        }));

    retail.on("POST", QStringLiteral("/api/v1/collections/sync-all"),
              [books](const RecordedRequest &request, const RouteParams &) {
                  if (!signedIn(request))
                      return collectionsFailure(401, QStringLiteral("Unauthenticated."));
                  int synced = 0;
                  for (DemoCollection &collection : books->of(request).collections) {
                      if (textMember(collection.fields, "collection_type") !=
                              QLatin1String("automated") ||
                          !json::member(collection.fields, "deleted_at").is_null())
                          continue;
                      collection.members = idsOf(
                          matching(json::member(collection.fields, "rules"),
                                   json::member(collection.fields, "disjunctive") == Json(true)));
                      collection.membershipEdited = true;
                      ++synced;
                  }
                  return collectionsOk(Json{{"data", {{"synced_count", synced}}}});
              });

    retail.on(
        "POST", QStringLiteral("/api/v1/collections/preview-rules"),
        [](const RecordedRequest &request, const RouteParams &) {
            if (!signedIn(request))
                return collectionsFailure(401, QStringLiteral("Unauthenticated."));
            const Json body = request.json();
            const Json &rules = json::member(body, "rules");
            if (!rules.is_array())
                return collectionsFailure(422, QStringLiteral("The rules field is required."));
            const Json &limitValue = json::member(body, "limit");
            const int limit =
                std::clamp(limitValue.is_number_integer() ? limitValue.get<int>() : 10, 1, 10);
            const std::vector<Json> found =
                matching(rules, json::member(body, "disjunctive") == Json(true));
            Json sample = Json::array();
            for (const Json &product : found) {
                if (static_cast<int>(sample.size()) >= limit)
                    break;
                const Json &images = json::member(product, "images");
                sample.push_back(Json{{"id", json::member(product, "id")},
                                      {"title", json::member(product, "title")},
                                      {"vendor", json::member(product, "vendor")},
                                      {"price_min", json::member(product, "price_min")},
                                      {"image_url", images.is_array() && !images.empty()
                                                        ? json::member(images[0], "src")
                                                        : Json(nullptr)}});
            }
            return collectionsOk(Json{{"data",
                                       {{"matched_count", static_cast<int>(found.size())},
                                        {"sample", std::move(sample)}}}});
        });

    // Uploaded pictures are served back from this backend, so a demo never fetches elsewhere.
    struct UploadedImages {
        std::map<QString, std::pair<QByteArray, QByteArray>> byNumber; // type, bytes
        int next = 1;
    };
    auto uploaded = std::make_shared<UploadedImages>();
    retail.on("GET", QStringLiteral("/demo/collection-images/:number"),
              [uploaded](const RecordedRequest &, const RouteParams &params) {
                  const auto found =
                      uploaded->byNumber.find(params.value(QStringLiteral("number")));
                  if (found == uploaded->byNumber.end())
                      return FakeResponse::empty(404);
                  return FakeResponse::raw(200, found->second.second, found->second.first);
              });
    retail.on("POST", QStringLiteral("/api/v1/collections/:id/image"),
              withCollection([uploaded](const RecordedRequest &request, CollectionsBook &book,
                                        DemoCollection &collection) {
                  QByteArray type;
                  QByteArray content;
                  QString fileName;
                  if (!imagePart(request, type, content, fileName) || content.isEmpty())
                      return collectionsFailure(422,
                                                QStringLiteral("The image field is required."));
                  if (!type.startsWith("image/"))
                      return collectionsFailure(422, QStringLiteral("The image must be an image."));
                  if (content.size() > kCollectionImageLimit)
                      return collectionsFailure(
                          422, QStringLiteral("The image may not be greater than 5120 kilobytes."));
                  const QString number = QString::number(uploaded->next++);
                  uploaded->byNumber[number] = {type, content};
                  collection.fields["image_url"] =
                      ("http://" + QString::fromUtf8(request.header("host")) +
                       QStringLiteral("/demo/collection-images/") + number)
                          .toStdString();
                  return collectionsOk(Json{{"data", served(collection, book)}});
              }));

    retail.on("DELETE", QStringLiteral("/api/v1/collections/:id/image"),
              withCollection(
                  [](const RecordedRequest &, CollectionsBook &book, DemoCollection &collection) {
                      collection.fields["image_url"] = nullptr;
                      return collectionsOk(Json{{"data", served(collection, book)}});
                  }));
}

} // namespace kelvra::test
