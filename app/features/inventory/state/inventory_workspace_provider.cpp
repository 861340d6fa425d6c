#include "features/inventory/state/inventory_workspace_provider.h"

#include "data/repositories/location_repository.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"
#include "session/entries/location_repository_provider.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"

#include <QtCore/QLocale>

#include <array>
#include <vector>

namespace kelvra {

namespace {

struct ColumnFacts {
    InventoryStockColumn::Value column;
    const char *label;
    std::array<const char *, 2> exportKeys;
};

constexpr std::array<ColumnFacts, 12> kColumns{{
    {InventoryStockColumn::product, "Product / variant", {"product_title", "variant_title"}},
    {InventoryStockColumn::sku, "SKU", {"sku", nullptr}},
    {InventoryStockColumn::location, "Location", {"location", nullptr}},
    {InventoryStockColumn::available, "Available", {"available", nullptr}},
    {InventoryStockColumn::committed, "Committed", {"committed", nullptr}},
    {InventoryStockColumn::onHand, "On hand", {"on_hand", nullptr}},
    {InventoryStockColumn::incoming, "Incoming", {"incoming", nullptr}},
    {InventoryStockColumn::unit, "Unit", {"unit", nullptr}},
    {InventoryStockColumn::vendor, "Product vendor", {"vendor", nullptr}},
    {InventoryStockColumn::productType, "Product type", {"product_type", nullptr}},
    {InventoryStockColumn::barcode, "Barcode", {"barcode", nullptr}},
    {InventoryStockColumn::status, "Product status", {"product_status", nullptr}},
}};

const ColumnFacts &factsOf(InventoryStockColumn column)
{
    return kColumns[std::size_t(InventoryStockColumn::Value(column))];
}

// As sent: an integer without a point, a real with its fraction (5.0 stays "5.0").
QString quantityText(const StockQuantity &quantity)
{
    if (quantity.isInteger())
        return QString::number(std::get<std::int64_t>(quantity.number()));
    const double value = quantity.toDouble();
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n')) && !text.contains(QLatin1Char('i')))
        text += QStringLiteral(".0");
    return text;
}

QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}

const StockQuantity *quantityOf(InventoryStockColumn column, const InventoryLevel &level)
{
    switch (InventoryStockColumn::Value(column)) {
    case InventoryStockColumn::available:
        return &level.available();
    case InventoryStockColumn::committed:
        return &level.committed();
    case InventoryStockColumn::onHand:
        return &level.onHand();
    case InventoryStockColumn::incoming:
        return &level.incoming();
    default:
        return nullptr;
    }
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

const QList<InventoryStockColumn> &InventoryStockColumn::values()
{
    static const QList<InventoryStockColumn> all = [] {
        QList<InventoryStockColumn> list;
        for (const ColumnFacts &facts : kColumns)
            list.append(facts.column);
        return list;
    }();
    return all;
}

QString InventoryStockColumn::label() const
{
    return QString::fromLatin1(factsOf(*this).label);
}

QStringList InventoryStockColumn::exportColumns() const
{
    QStringList keys;
    for (const char *key : factsOf(*this).exportKeys) {
        if (key)
            keys << QString::fromLatin1(key);
    }
    return keys;
}

QString InventoryStockColumn::text(InventoryStockColumn column, const InventoryLevel &level)
{
    if (const StockQuantity *quantity = quantityOf(column, level))
        return quantityText(*quantity);
    switch (Value(column)) {
    case product:
        return level.productTitle() + QLatin1Char('\n') + level.variantTitle();
    case sku:
        return orDash(level.sku());
    case location:
        return orDash(level.locationName());
    case unit:
        return level.unit().value_or(QStringLiteral("units"));
    case vendor:
        return orDash(level.vendor());
    case productType:
        return orDash(level.productType());
    case barcode:
        return orDash(level.barcode());
    case status:
        return orDash(level.productStatus());
    default:
        return {};
    }
}

int InventoryStockColumn::compare(InventoryStockColumn column, const InventoryLevel &a,
                                  const InventoryLevel &b)
{
    if (column == product)
        return sign(a.productTitle().compare(b.productTitle(), Qt::CaseSensitive));
    if (const StockQuantity *first = quantityOf(column, a)) {
        const double x = first->toDouble();
        const double y = quantityOf(column, b)->toDouble();
        return (x > y) - (x < y);
    }
    return sign(text(column, a).compare(text(column, b), Qt::CaseSensitive));
}

const NotifierProvider<InventoryLocationSelection> inventoryLocationSelectionProvider(
    [](Ref &ref) {
        // Rebuilt, and so back to none, whenever the selected store changes.
        ref.watchSelect(sessionContextProvider, [](const SessionContext &session) {
            return session.selectedStore() ? std::optional<QString>(session.selectedStore()->id())
                                           : std::nullopt;
        });
        return std::make_shared<InventoryLocationSelection>();
    },
    ProviderOptions{QStringLiteral("inventoryLocationSelectionProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::optional<LocationModel>> inventoryLocationProvider(
    [](Ref &ref) -> std::optional<LocationModel> {
        const std::optional<QString> choice = ref.watch(inventoryLocationSelectionProvider);
        if (choice == QLatin1String(kAllInventoryLocations))
            return std::nullopt;
        const AsyncValue<QList<LocationModel>> locations = ref.watch(locationsProvider);
        const QList<LocationModel> *list = locations.valueOrNull();
        if (!list || locations.hasError() || list->isEmpty())
            return std::nullopt;
        const std::optional<QString> wanted =
            choice ? choice : ref.watch(selectedLocationIdProvider);
        for (const LocationModel &location : *list) {
            if (wanted && location.id() == *wanted)
                return location;
        }
        return list->first();
    },
    ProviderOptions{QStringLiteral("inventoryLocationProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::optional<QString>> inventoryLocationIdProvider(
    [](Ref &ref) -> std::optional<QString> {
        const std::optional<LocationModel> location = ref.watch(inventoryLocationProvider);
        if (!location)
            return std::nullopt;
        return location->id();
    },
    ProviderOptions{QStringLiteral("inventoryLocationIdProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const FutureProvider<QList<InventoryLevel>> inventoryWorkspaceLevelsProvider(
    [](Ref &ref) -> QCoro::Task<QList<InventoryLevel>> {
        const bool online = ref.watch(isOnlineProvider);
        const std::optional<QString> locationId = ref.watch(inventoryLocationIdProvider);
        auto repository = ref.watch(locationRepositoryProvider);
        const AsyncValue<QList<LocationModel>> watched = ref.watch(locationsProvider);
        if (watched.hasError())
            std::rethrow_exception(watched.error());
        QList<LocationModel> locations;
        if (const QList<LocationModel> *list = watched.valueOrNull())
            locations = *list;
        else
            locations = co_await repository->getLocations();

        // Every read starts before the first is awaited.
        std::vector<std::pair<LocationModel, QCoro::Task<QList<InventoryLevel>>>> reads;
        for (const LocationModel &location : locations) {
            if (locationId && location.id() != *locationId)
                continue;
            reads.emplace_back(location,
                               repository->getInventoryLevels(location.id(), online, false));
        }
        QList<InventoryLevel> levels;
        std::exception_ptr firstFailure;
        for (auto &[location, read] : reads) {
            try {
                const QList<InventoryLevel> held = co_await std::move(read);
                for (const InventoryLevel &level : held)
                    levels.append(
                        level.copyWith({.locationId = std::optional<QString>(location.id()),
                                        .locationName = std::optional<QString>(location.name())}));
            } catch (...) {
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
        co_return levels;
    },
    ProviderOptions{QStringLiteral("inventoryWorkspaceLevelsProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

InventoryStockColumns::InventoryStockColumns()
    : Notifier<QList<InventoryStockColumn>>(
          {InventoryStockColumn::product, InventoryStockColumn::sku, InventoryStockColumn::location,
           InventoryStockColumn::available, InventoryStockColumn::committed,
           InventoryStockColumn::onHand, InventoryStockColumn::incoming,
           InventoryStockColumn::unit})
{}

void InventoryStockColumns::toggle(InventoryStockColumn column)
{
    if (column == InventoryStockColumn::product)
        return;
    QList<InventoryStockColumn> shown = state();
    if (shown.contains(column)) {
        shown.removeAll(column);
    } else {
        QList<InventoryStockColumn> ordered;
        for (const InventoryStockColumn &each : InventoryStockColumn::values()) {
            if (each == column || shown.contains(each))
                ordered.append(each);
        }
        shown = std::move(ordered);
    }
    setState(std::move(shown));
}

const NotifierProvider<InventoryStockColumns>
    inventoryStockColumnsProvider([](Ref &) { return std::make_shared<InventoryStockColumns>(); },
                                  ProviderOptions{QStringLiteral("inventoryStockColumnsProvider")});

const NotifierProvider<InventoryStockViewHolder>
    inventoryStockViewProvider([](Ref &) { return std::make_shared<InventoryStockViewHolder>(); },
                               ProviderOptions{QStringLiteral("inventoryStockViewProvider")});

const NotifierProvider<InventoryStockTab>
    inventoryStockTabProvider([](Ref &) { return std::make_shared<InventoryStockTab>(); },
                              ProviderOptions{QStringLiteral("inventoryStockTabProvider")});

} // namespace kelvra
