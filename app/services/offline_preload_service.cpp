#include "services/offline_preload_service.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>

#include <exception>
#include <vector>

Q_LOGGING_CATEGORY(lcOfflinePreload, "kelvra.preload")

namespace kelvra {
namespace {

// The preload's texts have always shown what(), of the error family too.
const MessageForm kOfflinePreloadFailureForm{.familyMessage = false};

void logOfflinePreloadFailure(const char *dataSet, std::exception_ptr failure)
{
    qCWarning(lcOfflinePreload).noquote()
        << QStringLiteral("Preload of %1 failed: %2")
               .arg(QString::fromLatin1(dataSet), userMessage(failure, kOfflinePreloadFailureForm));
}

} // namespace

bool OfflinePreloadState::everythingLoaded() const
{
    return m_productsLoaded && m_collectionsLoaded && m_customersLoaded && m_locationsLoaded &&
           m_inventoryLoaded && m_taxConfigLoaded;
}

std::optional<QString> OfflinePreloadState::catalogueNotice() const
{
    QString unread;
    if (m_unreadableProducts == 1)
        unread = QStringLiteral("1 product of the catalogue could not be read and was left out");
    else if (m_unreadableProducts > 1)
        unread = QStringLiteral("%1 products of the catalogue could not be read and were left out")
                     .arg(m_unreadableProducts);
    if (m_catalogueCutShort) {
        const QString stopped =
            QStringLiteral("The catalogue download stopped before its end; the products this "
                           "device held are kept.");
        return unread.isEmpty() ? stopped : stopped + QLatin1Char(' ') + unread + QLatin1Char('.');
    }
    if (!unread.isEmpty())
        return unread + QStringLiteral("; the others are ready to sell.");
    return std::nullopt;
}

OfflinePreloadState OfflinePreloadState::copyWith(const Changes &changes) const
{
    OfflinePreloadState next = *this;
    if (changes.isPreloading)
        next.m_isPreloading = *changes.isPreloading;
    if (changes.productsLoaded)
        next.m_productsLoaded = *changes.productsLoaded;
    if (changes.collectionsLoaded)
        next.m_collectionsLoaded = *changes.collectionsLoaded;
    if (changes.customersLoaded)
        next.m_customersLoaded = *changes.customersLoaded;
    if (changes.locationsLoaded)
        next.m_locationsLoaded = *changes.locationsLoaded;
    if (changes.inventoryLoaded)
        next.m_inventoryLoaded = *changes.inventoryLoaded;
    if (changes.taxConfigLoaded)
        next.m_taxConfigLoaded = *changes.taxConfigLoaded;
    if (changes.lastPreloadAt)
        next.m_lastPreloadAt = changes.lastPreloadAt;
    if (changes.error)
        next.m_error = changes.error;
    if (changes.productCount)
        next.m_productCount = *changes.productCount;
    if (changes.customerCount)
        next.m_customerCount = *changes.customerCount;
    if (changes.unreadableProducts)
        next.m_unreadableProducts = *changes.unreadableProducts;
    if (changes.catalogueCutShort)
        next.m_catalogueCutShort = *changes.catalogueCutShort;
    if (changes.clearError)
        next.m_error.reset();
    return next;
}

OfflinePreloadNotifier::OfflinePreloadNotifier(std::shared_ptr<OfflinePreloadSources> sources,
                                               Clock &clock)
    : Notifier<OfflinePreloadState>(OfflinePreloadState())
    , m_sources(std::move(sources))
    , m_clock(clock)
{}

void OfflinePreloadNotifier::apply(std::uint64_t generation,
                                   const OfflinePreloadState::Changes &changes)
{
    if (generation == m_generation)
        setState(state().copyWith(changes));
}

QCoro::Task<> OfflinePreloadNotifier::preloadAllData()
{
    co_await preload(false);
}

QCoro::Task<> OfflinePreloadNotifier::preload(bool evenIfRecent)
{
    if (!m_sources->isOnline() || state().isPreloading())
        co_return;
    const LifeToken life = lifeToken();
    const std::uint64_t generation = m_generation;
    apply(generation, {.isPreloading = true, .clearError = true});
    try {
        // Started together; each swallows its own failure.
        std::vector<QCoro::Task<>> loads;
        loads.push_back(loadProducts(generation, evenIfRecent));
        loads.push_back(loadCollections(generation));
        loads.push_back(loadCustomers(generation));
        loads.push_back(loadLocationsAndStock(generation));
        loads.push_back(loadTax(generation));
        for (QCoro::Task<> &load : loads)
            co_await std::move(load);
        if (!life)
            co_return;
        apply(generation, {.isPreloading = false, .lastPreloadAt = m_clock.now().toLocalTime()});
    } catch (...) {
        if (!life)
            co_return;
        apply(generation,
              {.isPreloading = false,
               .error = QStringLiteral("Failed to preload some data: ") +
                        userMessage(std::current_exception(), kOfflinePreloadFailureForm)});
    }
}

QCoro::Task<> OfflinePreloadNotifier::refreshAllData()
{
    ++m_generation;
    setState(OfflinePreloadState());
    co_await preload(true);
}

QCoro::Task<> OfflinePreloadNotifier::loadProducts(std::uint64_t generation, bool evenIfRecent)
{
    const LifeToken life = lifeToken();
    auto sources = m_sources;
    try {
        const CatalogueLoadResult loaded = co_await sources->preloadProducts(evenIfRecent);
        // A download that stopped early did not load the catalogue, whatever it kept.
        if (life)
            apply(generation, {.productsLoaded = !loaded.cutShort,
                               .productCount = loaded.productCount,
                               .unreadableProducts = loaded.unreadable,
                               .catalogueCutShort = loaded.cutShort});
    } catch (...) {
        logOfflinePreloadFailure("products", std::current_exception());
    }
}

QCoro::Task<> OfflinePreloadNotifier::loadCollections(std::uint64_t generation)
{
    const LifeToken life = lifeToken();
    auto sources = m_sources;
    try {
        co_await sources->reloadCollections();
        if (life)
            apply(generation, {.collectionsLoaded = true});
    } catch (...) {
        logOfflinePreloadFailure("collections", std::current_exception());
    }
}

QCoro::Task<> OfflinePreloadNotifier::loadCustomers(std::uint64_t generation)
{
    const LifeToken life = lifeToken();
    auto sources = m_sources;
    try {
        const std::int64_t count = co_await sources->loadCustomers();
        if (life)
            apply(generation, {.customersLoaded = true, .customerCount = count});
    } catch (...) {
        logOfflinePreloadFailure("customers", std::current_exception());
    }
}

QCoro::Task<> OfflinePreloadNotifier::loadLocationsAndStock(std::uint64_t generation)
{
    const LifeToken life = lifeToken();
    auto sources = m_sources;
    std::optional<QString> workingLocation;
    try {
        workingLocation = co_await sources->reloadLocations();
        if (!life)
            co_return;
        apply(generation, {.locationsLoaded = true});
    } catch (...) {
        logOfflinePreloadFailure("locations", std::current_exception());
        co_return;
    }
    if (!workingLocation)
        co_return;
    try {
        co_await sources->reloadStock(*workingLocation);
        if (life)
            apply(generation, {.inventoryLoaded = true});
    } catch (...) {
        logOfflinePreloadFailure("stock levels", std::current_exception());
    }
}

QCoro::Task<> OfflinePreloadNotifier::loadTax(std::uint64_t generation)
{
    const LifeToken life = lifeToken();
    auto sources = m_sources;
    try {
        co_await sources->reloadTaxConfiguration();
        if (life)
            apply(generation, {.taxConfigLoaded = true});
    } catch (...) {
        logOfflinePreloadFailure("tax configuration", std::current_exception());
    }
}

} // namespace kelvra
