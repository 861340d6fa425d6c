#include "features/orders/state/new_order_pickers.h"

#include "data/api/endpoints/shipping_api.h"
#include "data/repositories/product_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "session/entries/product_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kNewOrderSearchPause{300};

} // namespace

// ---- product search -------------------------------------------------------------------------

NewOrderProductSearch::NewOrderProductSearch(ProviderContainer &container, Clock &clock,
                                             std::optional<QString> locationId)
    : m_container(container)
    , m_locationId(std::move(locationId))
    , m_timer(clock.createTimer())
{}

NewOrderProductSearch::~NewOrderProductSearch()
{
    m_timer->stop();
    m_tasks.end();
}

void NewOrderProductSearch::changed()
{
    if (onChanged)
        onChanged();
}

void NewOrderProductSearch::setText(const QString &text)
{
    m_text = text;
    const std::weak_ptr<bool> alive = m_alive;
    m_timer->start(kNewOrderSearchPause, false, [this, alive, text] {
        if (!alive.expired())
            m_tasks.start(search(text), u"new order product search"_s);
    });
    changed();
}

QString NewOrderProductSearch::emptyText() const
{
    return m_text.isEmpty() ? u"Start typing to find products."_s : u"No matches."_s;
}

QCoro::Task<> NewOrderProductSearch::search(QString text)
{
    const std::weak_ptr<bool> alive = m_alive;
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        m_results.clear();
        changed();
        co_return;
    }
    m_busy = true;
    changed();
    std::optional<QList<ProductModel>> found;
    try {
        const auto repository = m_container.read(productRepositoryProvider);
        auto searching = repository->searchProducts(query, m_locationId);
        found = co_await std::move(searching);
    } catch (...) {
        found.reset();
    }
    if (alive.expired())
        co_return;
    if (found)
        m_results = *found;
    m_busy = false;
    changed();
}

// ---- shipping rates -------------------------------------------------------------------------

NewOrderShippingQuote::NewOrderShippingQuote(ProviderContainer &container, QString countryCode,
                                             std::optional<QString> provinceCode, double orderTotal)
    : m_container(container)
    , m_countryCode(std::move(countryCode))
    , m_provinceCode(std::move(provinceCode))
    , m_orderTotal(orderTotal)
{}

NewOrderShippingQuote::~NewOrderShippingQuote()
{
    m_tasks.end();
}

void NewOrderShippingQuote::start()
{
    if (m_started)
        return;
    m_started = true;
    m_tasks.start(load(), u"new order shipping rates"_s);
}

QString NewOrderShippingQuote::destinationText() const
{
    QString text = u"Destination: "_s + m_countryCode;
    if (hasText(m_provinceCode))
        text += u" · "_s + *m_provinceCode;
    return text;
}

QCoro::Task<> NewOrderShippingQuote::load()
{
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr failure;
    try {
        const auto api = m_container.read(shippingApiProvider);
        auto asking = api->calculate(m_countryCode, m_provinceCode, m_orderTotal);
        const ShippingCalculateResult answer = co_await std::move(asking);
        if (alive.expired())
            co_return;
        m_rates = answer.rates();
        m_phase = Phase::loaded;
        if (onChanged)
            onChanged();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    m_error = describe(failure);
    m_phase = Phase::failed;
    if (onChanged)
        onChanged();
}

QString newOrderShippingPriceText(std::int64_t cents, const QString &currency)
{
    if (cents <= 0)
        return u"Free"_s;
    return currency + u' ' + formatAmountCents(cents);
}

} // namespace kelvra
