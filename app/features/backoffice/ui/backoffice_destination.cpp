#include "features/backoffice/ui/backoffice_destination.h"

#include "session/auth_state.h"

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<BackofficeDestination> &backofficeDestinations()
{
    static const QList<BackofficeDestination> destinations{
        {u"Register"_s, LineIcon::pointOfSale, u"/"_s, {}, std::nullopt, {}},
        // Sales and customer figures: for those who may read a report.
        {u"Dashboard"_s,
         LineIcon::dashboard,
         u"/backoffice/dashboard"_s,
         {},
         u"reports:read"_s,
         {u"reports:sales:read"_s, u"reports:profit:read"_s, u"reports:tax:read"_s,
          u"reports:inventory:read"_s, u"reports:customers:read"_s, u"reports:expenses:read"_s,
          u"reports:pos:read"_s}},
        {u"Orders"_s, LineIcon::longReceipt, u"/backoffice/orders"_s, {}, std::nullopt, {}},
        {u"Products"_s, LineIcon::productBox, u"/backoffice/products"_s, {}, std::nullopt, {}},
        {u"Customers"_s, LineIcon::people, u"/backoffice/customers"_s, {}, std::nullopt, {}},
        {u"Inventory"_s, LineIcon::warehouse, u"/backoffice/inventory"_s, {}, std::nullopt, {}},
        {u"Reports"_s,
         LineIcon::insights,
         u"/backoffice/reports"_s,
         {},
         u"reports:read"_s,
         {u"reports:sales:read"_s, u"reports:profit:read"_s, u"reports:tax:read"_s,
          u"reports:inventory:read"_s, u"reports:customers:read"_s, u"reports:expenses:read"_s,
          u"reports:pos:read"_s}},
        {u"Marketing"_s, LineIcon::campaign, u"/backoffice/marketing"_s, {}, std::nullopt, {}},
        {u"Online Store"_s, LineIcon::storefront, u"/backoffice/channels"_s, {}, std::nullopt, {}},
        {u"Quotations"_s, LineIcon::requestQuote, u"/quotations"_s, {}, std::nullopt, {}},
        {u"Finance"_s,
         LineIcon::wallet,
         u"/backoffice/finance"_s,
         {u"/backoffice/expenses"_s, u"/backoffice/vendors"_s, u"/backoffice/expense-categories"_s,
          u"/backoffice/recurring-expenses"_s, u"/expenses"_s},
         std::nullopt,
         {}},
        {u"Settings"_s, LineIcon::settings, u"/backoffice/settings"_s, {}, std::nullopt, {}},
    };
    return destinations;
}

QList<BackofficeDestination> visibleBackofficeDestinations(const AuthState &session)
{
    const bool admin = session.isAdmin();
    QList<BackofficeDestination> visible;
    for (const BackofficeDestination &destination : backofficeDestinations()) {
        const bool unrestricted =
            !destination.requiredPermission && destination.alternativePermissions.isEmpty();
        bool allowed = admin || unrestricted ||
                       (destination.requiredPermission &&
                        session.hasPermission(*destination.requiredPermission));
        for (const QString &alternative : destination.alternativePermissions)
            allowed = allowed || session.permissions().contains(alternative);
        if (allowed)
            visible.append(destination);
    }
    return visible;
}

int currentBackofficeDestination(const QList<BackofficeDestination> &visible,
                                 const QString &location)
{
    if (visible.isEmpty())
        return -1;
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < visible.size(); ++i) {
        QStringList candidates{visible[i].path};
        candidates += visible[i].furtherPaths;
        for (const QString &candidate : candidates) {
            const bool matches = location == candidate ||
                                 (candidate != u"/"_s && location.startsWith(candidate + u'/'));
            if (matches && candidate.size() > bestLength) {
                best = i;
                bestLength = candidate.size();
            }
        }
    }
    if (best >= 0)
        return best;
    // Nothing matches: the register, when it is shown.
    for (int i = 0; i < visible.size(); ++i) {
        if (visible[i].path == u"/"_s)
            return i;
    }
    return -1;
}

} // namespace kelvra
