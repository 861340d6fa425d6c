#include "presentation/screens/auth/store_type_presentation.h"

#include "data/models/unified_store.h"

using namespace Qt::StringLiterals;

namespace kelvra {

SignInIcon storeTypeIcon(const std::optional<QString> &type)
{
    const QString text = type.value_or(QString());
    if (text == u"restaurant")
        return SignInIcon::restaurant;
    if (text == u"service")
        return SignInIcon::tools;
    if (text == u"pharmacy")
        return SignInIcon::pharmacy;
    if (text == u"grocery")
        return SignInIcon::cart;
    return SignInIcon::storefront;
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

SignInIcon unifiedStoreIcon(const UnifiedStore &store)
{
    if (store.backend() == StoreBackend::restaurant)
        return SignInIcon::restaurant;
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
