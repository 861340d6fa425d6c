#include "features/inventory/state/inventory_section_provider.h"

#include "foundation/state/ref.h"

#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {

QString inventorySectionLabel(InventorySection section)
{
    switch (section) {
    case InventorySection::overview:
        return u"Overview"_s;
    case InventorySection::receive:
        return u"Receive"_s;
    case InventorySection::transfers:
        return u"Transfers"_s;
    case InventorySection::counts:
        return u"Counts"_s;
    case InventorySection::stock:
        return u"Stock"_s;
    }
    return {};
}

QString inventorySectionRoute(InventorySection section)
{
    switch (section) {
    case InventorySection::overview:
        return u"/inventory"_s;
    case InventorySection::receive:
        return u"/inventory/receive"_s;
    case InventorySection::transfers:
        return u"/inventory/transfers"_s;
    case InventorySection::counts:
        return u"/inventory/counts"_s;
    case InventorySection::stock:
        return u"/inventory/stock"_s;
    }
    return {};
}

const QList<InventorySection> &inventorySections()
{
    static const QList<InventorySection> sections{
        InventorySection::overview, InventorySection::receive, InventorySection::transfers,
        InventorySection::counts, InventorySection::stock};
    return sections;
}

const NotifierProvider<InventorySectionHolder>
    inventorySectionProvider([](Ref &) { return std::make_shared<InventorySectionHolder>(); },
                             ProviderOptions{u"inventorySectionProvider"_s});

const QList<InventoryDestination> &inventoryDestinations()
{
    static const QList<InventoryDestination> destinations{
        {u"Overview"_s, u"/inventory"_s},        {u"Stock"_s, u"/inventory/stock"_s},
        {u"Receive"_s, u"/inventory/receive"_s}, {u"Transfers"_s, u"/inventory/transfers"_s},
        {u"Counts"_s, u"/inventory/counts"_s},   {u"Expiration"_s, u"/inventory/expiration"_s},
    };
    return destinations;
}

int inventoryDestinationIndex(const QString &location)
{
    // "/inventory/stock?view=low" is on the stock page: only the path decides.
    qsizetype end = location.size();
    for (const QChar mark : {u'?', u'#'}) {
        const qsizetype at = location.indexOf(mark);
        if (at >= 0 && at < end)
            end = at;
    }
    const QStringView path = QStringView(location).left(end);
    int best = 0;
    qsizetype bestLength = -1;
    const QList<InventoryDestination> &destinations = inventoryDestinations();
    for (int i = 0; i < destinations.size(); ++i) {
        const QString &route = destinations[i].route;
        const bool matches =
            path == route ||
            (path.startsWith(route) && path.size() > route.size() && path.at(route.size()) == u'/');
        if (matches && route.size() > bestLength) {
            best = i;
            bestLength = route.size();
        }
    }
    return best;
}

const Provider<PagedRows<ProductModel>>
    inventoryCatalogueProvider([](Ref &) { return PagedRows<ProductModel>(); },
                               ProviderOptions{u"inventoryCatalogueProvider"_s});

const Provider<bool>
    inventoryCanCreateProductsProvider([](Ref &) { return false; },
                                       ProviderOptions{u"inventoryCanCreateProductsProvider"_s});

const Provider<std::shared_ptr<const InventoryCatalogueRefresh>> inventoryCatalogueRefreshProvider(
    [](Ref &) { return std::shared_ptr<const InventoryCatalogueRefresh>(); },
    ProviderOptions{u"inventoryCatalogueRefreshProvider"_s});

} // namespace kelvra
