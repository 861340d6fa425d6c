#include "features/customers/state/customer_list_rules.h"

#include "data/api/endpoints/listing_export_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The first character of a text with its blanks cut off; empty for none.
QString customerListFirstCharacter(const std::optional<QString> &text)
{
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? QString() : trimmed.left(1);
}

} // namespace

bool customerListFilterKeeps(CustomerListFilter filter, const CustomerModel &customer)
{
    switch (filter) {
    case CustomerListFilter::all:
        return true;
    case CustomerListFilter::withCredit:
        return customer.creditLimitCents().value_or(0) > 0;
    case CustomerListFilter::marketing:
        return customer.acceptsMarketing();
    }
    return true;
}

PagedRows<CustomerModel> visibleCustomers(const PagedRows<CustomerModel> &customers,
                                          CustomerListFilter filter)
{
    if (filter == CustomerListFilter::all)
        return customers;
    QList<CustomerModel> kept;
    for (const CustomerModel &customer : customers) {
        if (customerListFilterKeeps(filter, customer))
            kept.append(customer);
    }
    return kept;
}

QString customerCountBadge(qsizetype visible, std::int64_t total)
{
    if (visible <= 0)
        return {};
    if (visible < total)
        return QString::number(visible) + u" of "_s + QString::number(total);
    return QString::number(visible);
}

QString customerListInitials(const CustomerModel &customer)
{
    QString letters = customerListFirstCharacter(customer.firstName()) +
                      customerListFirstCharacter(customer.lastName());
    if (letters.isEmpty()) {
        const bool hasEmail = customer.email() && !customer.email()->isEmpty();
        letters = customerListFirstCharacter(hasEmail ? customer.email() : customer.phone());
    }
    if (letters.isEmpty())
        return u"?"_s;
    return letters.left(2).toUpper();
}

QString customerOrdersText(std::int64_t count)
{
    return QString::number(count) + (count == 1 ? u" order"_s : u" orders"_s);
}

QString customerShortAmount(double amount)
{
    if (amount >= 1'000'000)
        return QString::number(amount / 1'000'000, 'f', 1) + u"M"_s;
    if (amount >= 1'000)
        return QString::number(amount / 1'000, 'f', 1) + u"k"_s;
    return QString::number(amount, 'f', 0);
}

QString customerCreditChipText(double used, double limit, const QString &currency)
{
    return customerShortAmount(used) + u" / "_s + customerShortAmount(limit) + u" "_s + currency;
}

CustomerCreditLevel customerCreditLevel(double used, double limit)
{
    const qint64 usedCents = toCents(used);
    const qint64 limitCents = toCents(limit);
    if (usedCents > limitCents)
        return CustomerCreditLevel::overLimit;
    // used / limit, kept within 0..1, at 0.75 or more; in whole cents, without division.
    if (limitCents > 0 && usedCents > 0 && usedCents * 4 >= limitCents * 3)
        return CustomerCreditLevel::nearLimit;
    return CustomerCreditLevel::normal;
}

QString customerListCurrency(const AuthState &auth)
{
    if (auth.selectedStore() && auth.selectedStore()->currency() &&
        !auth.selectedStore()->currency()->isEmpty())
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QCoro::Task<ReportExportBytes> exportCustomerList(ProviderContainer &container,
                                                  CustomerListFilter filter, QString format)
{
    const std::shared_ptr<ListingExportApi> api = container.read(listingExportApiProvider);
    const std::optional<bool> marketing =
        filter == CustomerListFilter::marketing ? std::optional<bool>(true) : std::nullopt;
    auto exporting = api->exportCustomers(marketing, std::move(format));
    co_return co_await std::move(exporting);
}

} // namespace kelvra
