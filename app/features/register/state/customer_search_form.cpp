#include "features/register/state/customer_search_form.h"

#include "data/api/endpoints/pos_api.h"
#include "features/cart/state/cart_provider.h"
#include "features/customers/state/customer_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"

#include <utility>

namespace kelvra {

namespace {

QString customerInitialOf(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    return text->left(1).toUpper();
}

std::optional<QString> customerFormText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString customerInitials(const CustomerModel &customer)
{
    const QString names =
        customerInitialOf(customer.firstName()) + customerInitialOf(customer.lastName());
    if (!names.isEmpty())
        return names;
    const QString mail = customerInitialOf(customer.email());
    return mail.isEmpty() ? QStringLiteral("?") : mail;
}

CustomerRowView customerRowView(const CustomerSearchResult &entry)
{
    const CustomerModel &customer = entry.customer;
    CustomerRowView row;
    row.customerId = customer.id();
    row.initials = customerInitials(customer);
    row.name = customer.displayName();
    row.email = customer.email().value_or(QString());
    row.phone = customer.phone().value_or(QString());
    if (entry.loyaltyTierName)
        row.tier = entry.loyaltyTierName->trimmed();
    if (customer.ordersCount() >= 1)
        row.ordersBadge = QString::number(customer.ordersCount()) + QStringLiteral(" orders");
    return row;
}

CustomerSearchForm::CustomerSearchForm(ProviderContainer &container, CustomerPickFor pickFor)
    : m_container(container)
    , m_pickFor(pickFor)
{
    // The query holder outlives the dialog; an old query must not drive the empty field.
    container.notifier(customerSearchQueryProvider)->set(QString());
    m_cartWatch = container.listenSelect(
        cartProvider, [](const CartState &cart) { return cart.customer(); },
        [this](const auto *, const auto &) { changed(); });
    m_queryWatch = container.listen(customerSearchQueryProvider,
                                    [this](const QString *, const QString &) { changed(); });
    m_recentWatch = container.listen(recentCustomersProvider,
                                     [this](const auto *, const auto &) { changed(); });
    m_creationWatch = container.listen(customerCreationProvider,
                                       [this](const auto *, const auto &) { changed(); });
    watchSearch(true);
}

CustomerSearchForm::~CustomerSearchForm()
{
    *m_open = false;
}

void CustomerSearchForm::changed()
{
    if (!m_closed && m_onChanged)
        m_onChanged();
}

void CustomerSearchForm::watchSearch(bool on)
{
    if (on)
        m_searchWatch = m_container.listen(customerSearchProvider,
                                           [this](const auto *, const auto &) { changed(); });
    else
        m_searchWatch.close();
}

std::optional<CustomerModel> CustomerSearchForm::currentCustomer() const
{
    if (m_pickFor != CustomerPickFor::sale)
        return std::nullopt;
    return m_container.read(cartProvider).customer();
}

void CustomerSearchForm::setQuery(const QString &text)
{
    if (m_closed)
        return;
    m_query = text;
    m_container.notifier(customerSearchQueryProvider)->set(text);
    changed();
}

void CustomerSearchForm::setTab(CustomerSearchTab tab)
{
    if (m_closed || tab == m_tab)
        return;
    m_tab = tab;
    changed();
}

CustomerResultsView CustomerSearchForm::resultsView() const
{
    if (m_container.read(customerSearchQueryProvider).size() < kCustomerSearchMinLength)
        return CustomerResultsView::prompt;
    if (!m_container.exists(customerSearchProvider))
        return CustomerResultsView::searching;
    const auto value = m_container.read(customerSearchProvider);
    if (value.isLoading())
        return CustomerResultsView::searching;
    if (value.hasError())
        return CustomerResultsView::failed;
    return value.value().isEmpty() ? CustomerResultsView::empty : CustomerResultsView::hits;
}

QList<CustomerSearchResult> CustomerSearchForm::hits() const
{
    if (resultsView() != CustomerResultsView::hits)
        return {};
    return m_container.read(customerSearchProvider).value();
}

QString CustomerSearchForm::searchFailure() const
{
    if (resultsView() != CustomerResultsView::failed)
        return {};
    return describe(m_container.read(customerSearchProvider).error());
}

QList<CustomerSearchResult> CustomerSearchForm::recent() const
{
    return m_container.read(recentCustomersProvider);
}

void CustomerSearchForm::finish(const std::optional<CustomerModel> &answer)
{
    m_closed = true;
    *m_open = false;
    m_searchWatch.close();
    if (auto onClosed = std::exchange(m_onClosed, {}))
        onClosed(answer);
}

void CustomerSearchForm::select(const CustomerSearchResult &entry)
{
    if (m_closed)
        return;
    m_container.notifier(recentCustomersProvider)->addRecent(entry);
    if (m_pickFor == CustomerPickFor::sale)
        m_container.notifier(cartProvider)->setCustomer(entry.customer);
    finish(entry.customer);
}

void CustomerSearchForm::removeCustomer()
{
    if (m_closed)
        return;
    if (m_pickFor == CustomerPickFor::sale)
        m_container.notifier(cartProvider)->setCustomer(std::nullopt);
    finish(std::nullopt);
}

void CustomerSearchForm::dismiss()
{
    if (!m_closed)
        finish(std::nullopt);
}

void CustomerSearchForm::showCreateForm()
{
    if (m_closed || m_createForm)
        return;
    m_createForm = true;
    // The search runs only while the tabs show.
    watchSearch(false);
    changed();
}

void CustomerSearchForm::backToSearch()
{
    if (m_closed || !m_createForm)
        return;
    m_createForm = false;
    watchSearch(true);
    changed();
}

QCoro::Task<> CustomerSearchForm::loadFields()
{
    std::shared_ptr<bool> open = m_open;
    std::optional<QList<OrderCustomFieldModel>> loaded;
    try {
        std::shared_ptr<PosApi> api = m_container.read(posApiProvider);
        auto request = api->getCustomerFields();
        const Json answer = co_await std::move(request);
        loaded = customerFieldsFromAnswer(answer);
    } catch (...) {
        // No extra fields: the standard ones still create a customer.
    }
    if (!*open)
        co_return;
    if (loaded) {
        m_fields = std::move(*loaded);
        for (const OrderCustomFieldModel &field : std::as_const(m_fields))
            m_customTexts.insert(field.key(), QString());
    }
    m_fieldsLoading = false;
    changed();
}

std::optional<QString> CustomerSearchForm::firstFieldError() const
{
    for (const OrderCustomFieldModel &field : m_fields) {
        const auto found = m_customErrors.constFind(field.key());
        if (found != m_customErrors.constEnd())
            return *found;
    }
    return std::nullopt;
}

void CustomerSearchForm::fallBackBanner()
{
    m_banner = firstFieldError();
}

void CustomerSearchForm::setEmail(const QString &text)
{
    if (m_closed)
        return;
    m_email = text;
    if (m_banner)
        fallBackBanner();
    changed();
}

void CustomerSearchForm::setPhone(const QString &text)
{
    if (m_closed)
        return;
    m_phone = text;
    if (m_banner)
        fallBackBanner();
    changed();
}

void CustomerSearchForm::setCustomText(const QString &key, const QString &text)
{
    if (m_closed)
        return;
    m_customTexts.insert(key, text);
    if (m_customErrors.contains(key) || m_banner) {
        m_customErrors.remove(key);
        fallBackBanner();
    }
    changed();
}

bool CustomerSearchForm::creating() const
{
    return m_container.read(customerCreationProvider).status == CustomerCreationStatus::loading;
}

QString CustomerSearchForm::createButtonText() const
{
    if (m_fieldsLoading)
        return QStringLiteral("Loading fields...");
    if (creating())
        return QStringLiteral("Creating...");
    return QStringLiteral("Create Customer");
}

QCoro::Task<> CustomerSearchForm::create()
{
    if (m_closed || !canCreate())
        co_return;
    m_banner.reset();
    m_customErrors.clear();

    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    const QString mail = m_email.trimmed();
    const QString phoneText = m_phone.trimmed();
    const QString addressText = address.trimmed();
    if (mail.isEmpty() && phoneText.isEmpty()) {
        m_banner = QStringLiteral("Provide at least an email or phone.");
        changed();
        co_return;
    }

    CustomerFieldValues values;
    for (const OrderCustomFieldModel &field : std::as_const(m_fields)) {
        const QString text = m_customTexts.value(field.key()).trimmed();
        if (const std::optional<QString> message = field.validate(text))
            m_customErrors.insert(field.key(), *message);
        else if (!text.isEmpty())
            values.append({field.key(), text});
    }
    if (!m_customErrors.isEmpty()) {
        fallBackBanner();
        changed();
        co_return;
    }
    changed();

    std::shared_ptr<bool> open = m_open;
    std::shared_ptr<CustomerCreationNotifier> creation =
        m_container.notifier(customerCreationProvider);
    auto creating = creation->createCustomer(customerFormText(addressText), std::move(values),
                                             customerFormText(mail), customerFormText(first),
                                             customerFormText(last), customerFormText(phoneText));
    const std::optional<CustomerModel> created = co_await std::move(creating);
    if (!*open)
        co_return;
    if (created) {
        select(CustomerSearchResult{*created, std::nullopt});
        co_return;
    }
    const std::optional<QString> failure = creation->state().error;
    m_banner = failure && !failure->isEmpty()
                   ? *failure
                   : QStringLiteral("Could not create customer. Please try again.");
    changed();
}

} // namespace kelvra
