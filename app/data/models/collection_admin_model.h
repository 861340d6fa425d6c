#pragma once
// A collection as the back office administers it: manual (staff pick its products) or
// automated (the server keeps its members matching its rules). Read leniently: unknown kinds
// and sort orders fall back to manual, dates that do not parse are dropped; only a count that
// is present and no number fails the read.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class CollectionType { manual, automated };

namespace CollectionTypeX {
QString wire(CollectionType type);
// "Manual" or "Smart".
QString label(CollectionType type);
// "automated" is automated; anything else, absent included, is manual.
CollectionType fromString(const std::optional<QString> &text);
} // namespace CollectionTypeX

enum class CollectionSortOrder {
    manual,
    bestSelling,
    alphaAsc,
    alphaDesc,
    priceAsc,
    priceDesc,
    createdAsc,
    createdDesc,
};

namespace CollectionSortOrderX {
// In the order the editor offers them.
const QList<CollectionSortOrder> &all();
QString wire(CollectionSortOrder order);
QString label(CollectionSortOrder order);
// The exact wire string (case matters); anything else is manual.
CollectionSortOrder fromString(const std::optional<QString> &text);
} // namespace CollectionSortOrderX

// One condition of an automated collection.
class CollectionRule {
public:
    CollectionRule(QString column = {}, QString relation = QStringLiteral("equals"),
                   std::optional<QString> value = std::nullopt);

    static CollectionRule fromJson(const Json &json);
    // "column" and "relation" always, "value" when present.
    Json toJson() const;

    const QString &column() const { return m_column; }
    const QString &relation() const { return m_relation; }
    const std::optional<QString> &value() const { return m_value; }

    CollectionRule withColumn(QString column) const;
    CollectionRule withRelation(QString relation) const;
    CollectionRule withValue(std::optional<QString> value) const;

private:
    QString m_column;
    QString m_relation;
    std::optional<QString> m_value;
};

class CollectionAdminModel {
public:
    struct Fields {
        QString id;
        QString title;
        std::optional<QString> slug;
        std::optional<QString> description;
        std::optional<QString> descriptionHtml;
        std::optional<QString> imageUrl;
        CollectionSortOrder sortOrder = CollectionSortOrder::manual;
        CollectionType collectionType = CollectionType::manual;
        std::optional<QString> parentId;
        QList<CollectionRule> rules;
        bool disjunctive = false;
        std::optional<QString> seoTitle;
        std::optional<QString> seoDescription;
        std::optional<QString> templateSuffix;
        std::optional<QDateTime> publishedAt; // local time; absent: a draft
        std::optional<QDateTime> deletedAt;   // local time; present: archived
        std::optional<std::int64_t> productsCount;
        std::optional<std::int64_t> childrenCount;
    };

    CollectionAdminModel();
    explicit CollectionAdminModel(Fields fields);

    // Fails (RecordFormatException) on a "position", "depth", "products_count" or
    // "children_count" that is present and not a number, or a count out of range.
    static CollectionAdminModel fromJson(const Json &json);
    // The create and update body; the editor passes whether it is published.
    Json toCreateJson(bool published) const;

    const Fields &fields() const { return m_fields; }
    const QString &id() const { return m_fields.id; }
    const QString &title() const { return m_fields.title; }
    const std::optional<QString> &slug() const { return m_fields.slug; }
    const std::optional<QString> &description() const { return m_fields.description; }
    const std::optional<QString> &descriptionHtml() const { return m_fields.descriptionHtml; }
    const std::optional<QString> &imageUrl() const { return m_fields.imageUrl; }
    CollectionSortOrder sortOrder() const { return m_fields.sortOrder; }
    CollectionType collectionType() const { return m_fields.collectionType; }
    const std::optional<QString> &parentId() const { return m_fields.parentId; }
    const QList<CollectionRule> &rules() const { return m_fields.rules; }
    bool disjunctive() const { return m_fields.disjunctive; }
    const std::optional<QString> &seoTitle() const { return m_fields.seoTitle; }
    const std::optional<QString> &seoDescription() const { return m_fields.seoDescription; }
    const std::optional<QString> &templateSuffix() const { return m_fields.templateSuffix; }
    const std::optional<QDateTime> &publishedAt() const { return m_fields.publishedAt; }
    const std::optional<QDateTime> &deletedAt() const { return m_fields.deletedAt; }
    const std::optional<std::int64_t> &productsCount() const { return m_fields.productsCount; }
    const std::optional<std::int64_t> &childrenCount() const { return m_fields.childrenCount; }

    // The image address only when it is an http or https one, so no other scheme is fetched.
    std::optional<QString> webImageUrl() const;
    // A pasted address that may be sent as the image: http or https with a host.
    static bool isWebImageAddress(const QString &address);

    bool isAutomated() const { return m_fields.collectionType == CollectionType::automated; }
    bool isArchived() const { return m_fields.deletedAt.has_value(); }
    bool isPublished() const { return m_fields.publishedAt.has_value(); }

private:
    Fields m_fields;
};

// How many products a rule set would match, with the first few as the server describes them.
class CollectionPreviewResult {
public:
    CollectionPreviewResult(std::int64_t matchedCount = 0, QList<Json> sample = {});
    // "matched_count" that is present and no number fails the read.
    static CollectionPreviewResult fromJson(const Json &json);

    std::int64_t matchedCount() const { return m_matchedCount; }
    const QList<Json> &sample() const { return m_sample; }
    // Each sampled product's "title" as shown, or an empty text where it has none.
    QStringList sampleTitles() const;

private:
    std::int64_t m_matchedCount;
    QList<Json> m_sample;
};

// One page of the collection list.
struct CollectionAdminPage {
    QList<CollectionAdminModel> items;
    std::optional<std::int64_t> currentPage;
    std::optional<std::int64_t> lastPage;
    std::optional<std::int64_t> total;

    // "data" (absent: empty; entries that are no objects skipped) and "meta".
    static CollectionAdminPage fromAnswer(const Json &answer);
};

} // namespace kelvra
