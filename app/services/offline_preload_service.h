#pragma once
// Fills the local copies a retail till sells from while offline: the active catalogue and its
// collections, the first page of customers, the locations with the working location's stock,
// and the tax configuration. The state tells which data sets arrived in the current preload,
// how many products and customers are held and when the last preload ended.

#include "foundation/state/notifier.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;

class OfflinePreloadState {
public:
    struct Changes {
        std::optional<bool> isPreloading = std::nullopt;
        std::optional<bool> productsLoaded = std::nullopt;
        std::optional<bool> collectionsLoaded = std::nullopt;
        std::optional<bool> customersLoaded = std::nullopt;
        std::optional<bool> locationsLoaded = std::nullopt;
        std::optional<bool> inventoryLoaded = std::nullopt;
        std::optional<bool> taxConfigLoaded = std::nullopt;
        std::optional<QDateTime> lastPreloadAt = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<std::int64_t> productCount = std::nullopt;
        std::optional<std::int64_t> customerCount = std::nullopt;
        std::optional<std::int64_t> unreadableProducts = std::nullopt;
        std::optional<bool> catalogueCutShort = std::nullopt;
        bool clearError = false;
    };

    OfflinePreloadState() = default;

    bool isPreloading() const { return m_isPreloading; }
    bool productsLoaded() const { return m_productsLoaded; }
    bool collectionsLoaded() const { return m_collectionsLoaded; }
    bool customersLoaded() const { return m_customersLoaded; }
    bool locationsLoaded() const { return m_locationsLoaded; }
    bool inventoryLoaded() const { return m_inventoryLoaded; }
    bool taxConfigLoaded() const { return m_taxConfigLoaded; }
    const std::optional<QDateTime> &lastPreloadAt() const { return m_lastPreloadAt; }
    const std::optional<QString> &error() const { return m_error; }
    std::int64_t productCount() const { return m_productCount; }
    std::int64_t customerCount() const { return m_customerCount; }
    // Of the last catalogue download: the products the server listed that could not be read
    // (left out), and whether a page failed on every try, so the download stopped early.
    std::int64_t unreadableProducts() const { return m_unreadableProducts; }
    bool catalogueCutShort() const { return m_catalogueCutShort; }
    // What the staff are told about that download when it did not bring the whole catalogue;
    // none when it did.
    std::optional<QString> catalogueNotice() const;

    // Every data set of a preload arrived.
    bool everythingLoaded() const;

    // Keeps every field not given; clearError empties the error.
    OfflinePreloadState copyWith(const Changes &changes) const;

    bool operator==(const OfflinePreloadState &) const = default;

private:
    bool m_isPreloading = false;
    bool m_productsLoaded = false;
    bool m_collectionsLoaded = false;
    bool m_customersLoaded = false;
    bool m_locationsLoaded = false;
    bool m_inventoryLoaded = false;
    bool m_taxConfigLoaded = false;
    std::optional<QDateTime> m_lastPreloadAt;
    std::optional<QString> m_error;
    std::int64_t m_productCount = 0;
    std::int64_t m_customerCount = 0;
    std::int64_t m_unreadableProducts = 0;
    bool m_catalogueCutShort = false;
};

// How a catalogue load ended.
struct CatalogueLoadResult {
    // Products held now.
    std::int64_t productCount = 0;
    // Listed by the server but unreadable, so left out of the download.
    std::int64_t unreadable = 0;
    // A page failed on every try: the download stopped there and kept what was held.
    bool cutShort = false;
};

// The repositories a preload loads through, each with its cache bypassed, read at the moment
// of use. A load that fails throws; its data set then stays as it was.
class OfflinePreloadSources {
public:
    virtual ~OfflinePreloadSources() = default;
    virtual bool isOnline() = 0;
    // Every page of active products into the local copy; gives the number now held and what
    // the download could not bring. Unless `evenIfRecent`, a catalogue downloaded whole not
    // long ago is kept as it is (nothing left out then).
    virtual QCoro::Task<CatalogueLoadResult> preloadProducts(bool evenIfRecent) = 0;
    virtual QCoro::Task<> reloadCollections() = 0;
    // The first page; gives the number of customers on it.
    virtual QCoro::Task<std::int64_t> loadCustomers() = 0;
    // Gives the working location: the selected one, else the first of the list; none when
    // there is neither.
    virtual QCoro::Task<std::optional<QString>> reloadLocations() = 0;
    // The stock levels of that location; the stock views reload afterwards.
    virtual QCoro::Task<> reloadStock(QString locationId) = 0;
    virtual QCoro::Task<> reloadTaxConfiguration() = 0;
};

class OfflinePreloadNotifier : public Notifier<OfflinePreloadState> {
public:
    OfflinePreloadNotifier(std::shared_ptr<OfflinePreloadSources> sources, Clock &clock);

    // One preload; returns at once while offline or while one runs. Never throws. The whole
    // catalogue comes again only when the sources find theirs out of date.
    QCoro::Task<> preloadAllData();
    // Forgets what the earlier preloads loaded, then preloads again, the catalogue included.
    QCoro::Task<> refreshAllData();

private:
    // Applies changes of the run `generation` only: a refresh makes the older run's late
    // answers count for nothing.
    void apply(std::uint64_t generation, const OfflinePreloadState::Changes &changes);

    QCoro::Task<> preload(bool evenIfRecent);
    QCoro::Task<> loadProducts(std::uint64_t generation, bool evenIfRecent);
    QCoro::Task<> loadCollections(std::uint64_t generation);
    QCoro::Task<> loadCustomers(std::uint64_t generation);
    QCoro::Task<> loadLocationsAndStock(std::uint64_t generation);
    QCoro::Task<> loadTax(std::uint64_t generation);

    std::shared_ptr<OfflinePreloadSources> m_sources;
    Clock &m_clock;
    std::uint64_t m_generation = 0;
};

} // namespace kelvra
