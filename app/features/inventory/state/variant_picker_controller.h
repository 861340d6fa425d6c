#pragma once
// The variant picker without its widgets: the one way receiving, counts, transfers and cost
// corrections choose a product variant. In catalogue mode (no location) the list is the
// register's loaded catalogue with a server search added as the user types; in location mode
// only what the server holds at that location. Typing waits 300 ms on the clock, and one
// generation counter, raised by every keystroke and every search start, drops any answer that
// is not for the latest query or that arrives after the dialog closed ("Retry" included).

#include "data/models/product_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class ClockTimer;
class ProviderContainer;

// The variant chosen, copied from its product and variant at the moment of the pick.
struct PickedVariant {
    QString variantId;
    QString variantTitle;
    QString productTitle;
    std::optional<QString> sku;
    std::optional<std::int64_t> costPriceCents;
    std::optional<QString> costMode;
    std::optional<std::int64_t> packagingCostCents;
    bool isPackVariant = false;
    int packQuantity = 1;
    std::optional<QString> parentVariantId;
    std::optional<QString> stockUnitCode;
    std::optional<QString> sellingUnitCode;
    std::optional<QString> imageUrl;
    QStringList imageUrls;

    static PickedVariant of(const ProductModel &product, const VariantModel &variant);
    bool operator==(const PickedVariant &) const = default;
};

// Every variant of a catalogue with its search texts normalised once: product title, vendor,
// product type, tags, variant title, SKU and barcode. Built again only when the catalogue
// changes; a catalogue that grew by pages indexes the new pages alone.
class VariantSearchIndex {
public:
    struct Entry {
        const ProductModel *product = nullptr;
        const VariantModel *variant = nullptr;
        QString normalized; // the texts joined by line breaks
    };

    void index(const PagedRows<ProductModel> &products);
    void index(const QList<ProductModel> &products);
    const std::vector<Entry> &entries() const { return m_entries; }
    const PagedRows<ProductModel> &products() const { return m_products; }

private:
    void add(const ProductModel &product);

    PagedRows<ProductModel> m_products;
    std::vector<Entry> m_entries;
};

// One row of the list: pointers into the results or the catalogue the controller holds,
// valid until its next change.
struct VariantCandidate {
    const ProductModel *product = nullptr;
    const VariantModel *variant = nullptr;
};

// The filter of the candidate list: server results first, then the catalogue; a variant once
// (the first wins); every variant for an empty query; at most `cap` rows.
QList<VariantCandidate> filterVariantCandidates(const VariantSearchIndex &server,
                                                const VariantSearchIndex *catalogue,
                                                const QString &query, int cap);

// The catalogue's variants whose ids are not in `known`, as picks.
QList<PickedVariant> variantsNotIn(const PagedRows<ProductModel> &catalogue,
                                   const QSet<QString> &known);
QSet<QString> variantIdsOf(const PagedRows<ProductModel> &catalogue);

class VariantPickerController {
public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};
    static constexpr int kRowCap = 200;

    // `locationId` none is catalogue mode. `changed` runs after every change to show. In
    // location mode the location's list is asked for at once.
    VariantPickerController(ProviderContainer &container, std::optional<QString> locationId,
                            std::function<void()> changed);
    ~VariantPickerController();
    VariantPickerController(const VariantPickerController &) = delete;
    VariantPickerController &operator=(const VariantPickerController &) = delete;

    bool isLocationMode() const { return m_locationId.has_value(); }
    const QString &query() const { return m_query; }
    bool isSearching() const { return m_searching; }
    std::exception_ptr error() const { return m_error; }
    int generation() const { return m_generation; }
    const QList<ProductModel> &serverResults() const { return m_serverResults; }

    // The rows for the current query.
    QList<VariantCandidate> candidates();

    // Every change of the search field.
    void queryChanged(const QString &text);
    // A search now ("Retry" runs it with the trimmed query).
    void runServerSearch(const QString &query);
    // The first variant whose barcode, then SKU, equals the trimmed code up to case; none for
    // an empty code.
    std::optional<PickedVariant> pickByCode(const QString &code);
    // Nothing changes after this; a waiting search is dropped.
    void close();

    // The row's second line: the variant title (when the product has two or more variants),
    // "SKU " and the SKU, the barcode; each only when not empty, joined by " · ".
    static QString subtitle(const ProductModel &product, const VariantModel &variant);
    // "5 on hand" in catalogue mode; "5 available" or "Stock unavailable" in location mode.
    QString stockText(const VariantModel &variant) const;

    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> search(int generation, QString query);
    const VariantSearchIndex *catalogueIndex();
    void notify();

    ProviderContainer &m_container;
    std::optional<QString> m_locationId;
    std::function<void()> m_changed;
    QString m_query;
    QList<ProductModel> m_serverResults;
    VariantSearchIndex m_serverIndex;
    VariantSearchIndex m_catalogueIndex;
    int m_generation = 0;
    bool m_searching = false;
    std::exception_ptr m_error;
    bool m_closed = false;
    std::unique_ptr<ClockTimer> m_debounce;
    TaskScope m_tasks;
};

} // namespace kelvra
