#include "features/auth/ui/store_type_presentation.h"

#include "data/models/unified_store.h"

using namespace Qt::StringLiterals;

namespace kelvra {

LineIcon storeTypeIcon(const std::optional<QString> &type)
{
    const QString text = type.value_or(QString());
    if (text == u"restaurant")
        return LineIcon::restaurant;
    if (text == u"service")
        return LineIcon::tools;
    if (text == u"pharmacy")
        return LineIcon::pharmacy;
    if (text == u"grocery")
        return LineIcon::cart;
    return LineIcon::storefront;
}

QString storeTypeLabel(const std::optional<QString> &type)
{
    const QString text = type.value_or(QString());
    if (text == u"restaurant")
        return u"Restaurant"_s;
    if (text == u"service")
        return u"Service"_s;
    if (text == u"pharmacy")
        return u"Pharmacy"_s;
    if (text == u"grocery")
        return u"Grocery"_s;
    return u"Retail"_s;
}

LineIcon unifiedStoreIcon(const UnifiedStore &store)
{
    if (store.backend() == StoreBackend::restaurant)
        return LineIcon::restaurant;
    return storeTypeIcon(store.type());
}

QString unifiedStoreTypeLabel(const UnifiedStore &store)
{
    if (store.backend() == StoreBackend::restaurant)
        return u"Restaurant"_s;
    return storeTypeLabel(store.type());
}

QString storeSelectionKey(const UnifiedStore &store)
{
    return storeBackendName(store.backend()) + u":"_s + store.id();
}

} // namespace kelvra
