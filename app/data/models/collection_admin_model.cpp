#include "data/models/collection_admin_model.h"

#include "data/models/record_format_exception.h"

#include <cmath>
#include <utility>

namespace kelvra {

namespace {

// No store holds more collections, products or pages than this.
constexpr double kCollectionMaxCount = 1'000'000'000.0;

std::optional<QString> collectionOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

QString collectionTextOr(const Json &value, const QString &fallback)
{
    return value.is_null() ? fallback : json::textOf(value);
}

// A JSON number truncated toward zero; absent for null; anything else fails the read.
std::optional<std::int64_t> collectionCountOf(const Json &value, const char *key, const char *where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        throw RecordFormatException(QStringLiteral("%1.%2: expected a number")
                                        .arg(QLatin1String(where), QLatin1String(key)));
    const double number = std::trunc(value.get<double>());
    if (!(number >= 0 && number <= kCollectionMaxCount)) // also refuses NaN
        throw RecordFormatException(
            QStringLiteral("%1.%2: out of range").arg(QLatin1String(where), QLatin1String(key)));
    return static_cast<std::int64_t>(number);
}

std::optional<QDateTime> collectionLocalDateOf(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(json::textOf(value), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

void collectionPutWhenPresent(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value)
        body[key] = value->toStdString();
}

struct CollectionSortOrderRow {
    CollectionSortOrder order;
    const char *wire;
    const char *label;
};

const CollectionSortOrderRow kCollectionSortOrders[] = {
    {CollectionSortOrder::manual, "manual", "Manually"},
    {CollectionSortOrder::bestSelling, "best-selling", "Best selling"},
    {CollectionSortOrder::alphaAsc, "alpha-asc", "Alphabetical: A → Z"},
    {CollectionSortOrder::alphaDesc, "alpha-desc", "Alphabetical: Z → A"},
    {CollectionSortOrder::priceAsc, "price-asc", "Price: low to high"},
    {CollectionSortOrder::priceDesc, "price-desc", "Price: high to low"},
    {CollectionSortOrder::createdAsc, "created-asc", "Date: oldest first"},
    {CollectionSortOrder::createdDesc, "created-desc", "Date: newest first"},
};

const CollectionSortOrderRow &collectionSortRowOf(CollectionSortOrder order)
{
    for (const CollectionSortOrderRow &row : kCollectionSortOrders) {
        if (row.order == order)
            return row;
    }
    return kCollectionSortOrders[0];
}

} // namespace

QString CollectionTypeX::wire(CollectionType type)
{
    return type == CollectionType::automated ? QStringLiteral("automated")
                                             : QStringLiteral("manual");
}

QString CollectionTypeX::label(CollectionType type)
{
    return type == CollectionType::automated ? QStringLiteral("Smart") : QStringLiteral("Manual");
}

CollectionType CollectionTypeX::fromString(const std::optional<QString> &text)
{
    return text == QStringLiteral("automated") ? CollectionType::automated : CollectionType::manual;
}

const QList<CollectionSortOrder> &CollectionSortOrderX::all()
{
    static const QList<CollectionSortOrder> orders = [] {
        QList<CollectionSortOrder> list;
        for (const CollectionSortOrderRow &row : kCollectionSortOrders)
            list.append(row.order);
        return list;
    }();
    return orders;
}

QString CollectionSortOrderX::wire(CollectionSortOrder order)
{
    return QString::fromUtf8(collectionSortRowOf(order).wire);
}

QString CollectionSortOrderX::label(CollectionSortOrder order)
{
    return QString::fromUtf8(collectionSortRowOf(order).label);
}

CollectionSortOrder CollectionSortOrderX::fromString(const std::optional<QString> &text)
{
    if (!text)
        return CollectionSortOrder::manual;
    for (const CollectionSortOrderRow &row : kCollectionSortOrders) {
        if (*text == QLatin1String(row.wire))
            return row.order;
    }
    return CollectionSortOrder::manual;
}

CollectionRule::CollectionRule(QString column, QString relation, std::optional<QString> value)
    : m_column(std::move(column))
    , m_relation(std::move(relation))
    , m_value(std::move(value))
{}

CollectionRule CollectionRule::fromJson(const Json &json)
{
    return CollectionRule(
        collectionTextOr(json::member(json, "column"), QString()),
        collectionTextOr(json::member(json, "relation"), QStringLiteral("equals")),
        collectionOptionalText(json::member(json, "value")));
}

Json CollectionRule::toJson() const
{
    Json out = Json::object();
    out["column"] = m_column.toStdString();
    out["relation"] = m_relation.toStdString();
    if (m_value)
        out["value"] = m_value->toStdString();
    return out;
}

CollectionRule CollectionRule::withColumn(QString column) const
{
    return CollectionRule(std::move(column), m_relation, m_value);
}

CollectionRule CollectionRule::withRelation(QString relation) const
{
    return CollectionRule(m_column, std::move(relation), m_value);
}

CollectionRule CollectionRule::withValue(std::optional<QString> value) const
{
    return CollectionRule(m_column, m_relation, std::move(value));
}

CollectionAdminModel::CollectionAdminModel()
    : CollectionAdminModel(Fields{})
{}

CollectionAdminModel::CollectionAdminModel(Fields fields)
    : m_fields(std::move(fields))
{}

CollectionAdminModel CollectionAdminModel::fromJson(const Json &json)
{
    const char *where = "CollectionAdminModel";
    // Read only to refuse a malformed answer; the back office keeps none of them.
    collectionCountOf(json::member(json, "position"), "position", where);
    collectionCountOf(json::member(json, "depth"), "depth", where);

    Fields f;
    f.id = collectionTextOr(json::member(json, "id"), QString());
    f.title = collectionTextOr(json::member(json, "title"), QString());
    f.slug = collectionOptionalText(json::member(json, "slug"));
    f.description = collectionOptionalText(json::member(json, "description"));
    f.descriptionHtml = collectionOptionalText(json::member(json, "description_html"));
    f.imageUrl = collectionOptionalText(json::member(json, "image_url"));
    f.sortOrder =
        CollectionSortOrderX::fromString(collectionOptionalText(json::member(json, "sort_order")));
    f.collectionType =
        CollectionTypeX::fromString(collectionOptionalText(json::member(json, "collection_type")));
    f.parentId = collectionOptionalText(json::member(json, "parent_id"));
    const Json &rules = json::member(json, "rules");
    if (rules.is_array()) {
        for (const Json &rule : rules) {
            if (rule.is_object())
                f.rules.append(CollectionRule::fromJson(rule));
        }
    }
    f.disjunctive = json::member(json, "disjunctive") == Json(true);
    f.seoTitle = collectionOptionalText(json::member(json, "seo_title"));
    f.seoDescription = collectionOptionalText(json::member(json, "seo_description"));
    f.templateSuffix = collectionOptionalText(json::member(json, "template_suffix"));
    f.publishedAt = collectionLocalDateOf(json::member(json, "published_at"));
    f.deletedAt = collectionLocalDateOf(json::member(json, "deleted_at"));
    f.productsCount =
        collectionCountOf(json::member(json, "products_count"), "products_count", where);
    f.childrenCount =
        collectionCountOf(json::member(json, "children_count"), "children_count", where);
    return CollectionAdminModel(std::move(f));
}

bool CollectionAdminModel::isWebImageAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

std::optional<QString> CollectionAdminModel::webImageUrl() const
{
    if (m_fields.imageUrl && isWebImageAddress(*m_fields.imageUrl))
        return m_fields.imageUrl->trimmed();
    return std::nullopt;
}

Json CollectionAdminModel::toCreateJson(bool published) const
{
    Json body = Json::object();
    body["title"] = m_fields.title.toStdString();
    if (m_fields.slug && !m_fields.slug->isEmpty())
        body["slug"] = m_fields.slug->toStdString();
    collectionPutWhenPresent(body, "description", m_fields.description);
    collectionPutWhenPresent(body, "description_html", m_fields.descriptionHtml);
    collectionPutWhenPresent(body, "image_url", m_fields.imageUrl);
    body["sort_order"] = CollectionSortOrderX::wire(m_fields.sortOrder).toStdString();
    body["collection_type"] = CollectionTypeX::wire(m_fields.collectionType).toStdString();
    collectionPutWhenPresent(body, "parent_id", m_fields.parentId);
    if (isAutomated()) {
        Json rules = Json::array();
        for (const CollectionRule &rule : m_fields.rules)
            rules.push_back(rule.toJson());
        body["rules"] = std::move(rules);
        body["disjunctive"] = m_fields.disjunctive;
    }
    collectionPutWhenPresent(body, "seo_title", m_fields.seoTitle);
    collectionPutWhenPresent(body, "seo_description", m_fields.seoDescription);
    collectionPutWhenPresent(body, "template_suffix", m_fields.templateSuffix);
    body["published"] = published;
    return body;
}

CollectionPreviewResult::CollectionPreviewResult(std::int64_t matchedCount, QList<Json> sample)
    : m_matchedCount(matchedCount)
    , m_sample(std::move(sample))
{}

CollectionPreviewResult CollectionPreviewResult::fromJson(const Json &json)
{
    const std::int64_t matched = collectionCountOf(json::member(json, "matched_count"),
                                                   "matched_count", "CollectionPreviewResult")
                                     .value_or(0);
    QList<Json> sample;
    const Json &list = json::member(json, "sample");
    if (list.is_array()) {
        for (const Json &entry : list) {
            if (entry.is_object())
                sample.append(entry);
        }
    }
    return CollectionPreviewResult(matched, std::move(sample));
}

QStringList CollectionPreviewResult::sampleTitles() const
{
    QStringList titles;
    titles.reserve(m_sample.size());
    for (const Json &entry : m_sample) {
        const Json &title = json::member(entry, "title");
        titles.append(title.is_string() ? QString::fromStdString(title.get<std::string>())
                                        : QString());
    }
    return titles;
}

CollectionAdminPage CollectionAdminPage::fromAnswer(const Json &answer)
{
    CollectionAdminPage page;
    const Json &data = json::member(answer, "data");
    if (data.is_array()) {
        for (const Json &entry : data) {
            if (entry.is_object())
                page.items.append(CollectionAdminModel::fromJson(entry));
        }
    } else if (!data.is_null()) {
        throw RecordFormatException(QStringLiteral("collection list: expected a list"));
    }
    const Json &meta = json::member(answer, "meta");
    if (meta.is_null())
        return page;
    if (!meta.is_object())
        throw RecordFormatException(QStringLiteral("collection list: \"meta\" is no object"));
    const char *where = "CollectionAdminPage.meta";
    page.currentPage = collectionCountOf(json::member(meta, "current_page"), "current_page", where);
    page.lastPage = collectionCountOf(json::member(meta, "last_page"), "last_page", where);
    page.total = collectionCountOf(json::member(meta, "total"), "total", where);
    return page;
}

} // namespace kelvra
