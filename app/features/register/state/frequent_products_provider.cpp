#include "features/register/state/frequent_products_provider.h"

#include "data/api/endpoints/product_api.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <exception>

namespace kelvra {

namespace {

[[noreturn]] void frequentProductsWrongType(const char *what, const char *expected)
{
    throw FormatException(QStringLiteral("Popular products: %1 is not %2")
                              .arg(QLatin1String(what), QLatin1String(expected)));
}

// A member that may be missing or null; present, it must be of the expected kind.
const Json *frequentOptionalObject(const Json &owner, const char *key)
{
    const Json &value = json::member(owner, key);
    if (value.is_null())
        return nullptr;
    if (!value.is_object())
        frequentProductsWrongType(key, "an object");
    return &value;
}

void frequentCheckOptionalInteger(const Json &owner, const char *key)
{
    const Json &value = json::member(owner, key);
    if (!value.is_null() && !value.is_number_integer())
        frequentProductsWrongType(key, "an integer");
}

} // namespace

FrequentProduct FrequentProduct::fromJson(const Json &item)
{
    if (!item.is_object())
        frequentProductsWrongType("an item", "an object");
    const Json &product = json::member(item, "product");
    if (!product.is_object())
        frequentProductsWrongType("product", "an object");
    FrequentProduct out{ProductModel::fromJson(product), 0};
    if (const Json *stats = frequentOptionalObject(item, "stats")) {
        frequentCheckOptionalInteger(*stats, "total_quantity_sold");
        frequentCheckOptionalInteger(*stats, "order_count");
        const Json &revenue = json::member(*stats, "total_revenue");
        if (!revenue.is_null() && !revenue.is_number())
            frequentProductsWrongType("total_revenue", "a number");
        const Json &sold = json::member(*stats, "total_quantity_sold");
        if (!sold.is_null())
            out.soldQuantity = sold.get<std::int64_t>();
    }
    return out;
}

QList<FrequentProduct> frequentProductsFromAnswer(const Json &answer)
{
    if (!answer.is_object())
        frequentProductsWrongType("the answer", "an object");
    QList<FrequentProduct> out;
    const Json *data = frequentOptionalObject(answer, "data");
    if (!data)
        return out;
    const Json &products = json::member(*data, "products");
    if (products.is_null())
        return out;
    if (!products.is_array())
        frequentProductsWrongType("products", "a list");
    out.reserve(qsizetype(products.size()));
    for (const Json &item : products)
        out.append(FrequentProduct::fromJson(item));
    return out;
}

FrequentProductsState FrequentProductsState::copyWith(const Changes &changes) const
{
    FrequentProductsState next = *this;
    if (changes.products)
        next.products = *changes.products;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.lastFetched)
        next.lastFetched = changes.lastFetched;
    return next;
}

FrequentProductsNotifier::FrequentProductsNotifier(std::shared_ptr<ProductApi> api, Clock &clock)
    : Notifier<FrequentProductsState>(FrequentProductsState{})
    , m_api(std::move(api))
    , m_clock(clock)
{
    m_tasks.start(load(), QStringLiteral("[FrequentProductsNotifier] first load"));
}

FrequentProductsNotifier::~FrequentProductsNotifier()
{
    m_tasks.end();
}

bool FrequentProductsNotifier::isFresh() const
{
    const FrequentProductsState &current = state();
    if (!current.lastFetched || current.products.isEmpty())
        return false;
    // Whole minutes, as a person reads the age.
    const qint64 minutes = current.lastFetched->secsTo(m_clock.now()) / 60;
    return minutes < kFreshFor.count();
}

QCoro::Task<> FrequentProductsNotifier::load()
{
    if (!m_running.isRunning() && isFresh())
        co_return;
    const LifeToken life = lifeToken();
    auto joined = m_running.run([this, life]() -> QCoro::Task<> {
        if (!life)
            return []() -> QCoro::Task<> { co_return; }();
        return fetch();
    });
    co_await std::move(joined);
}

QCoro::Task<> FrequentProductsNotifier::refresh()
{
    if (!m_running.isRunning()) {
        FrequentProductsState next = state();
        next.lastFetched.reset();
        setState(std::move(next));
    }
    auto loading = load();
    co_await std::move(loading);
}

QCoro::Task<> FrequentProductsNotifier::fetch()
{
    const LifeToken life = lifeToken();
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    auto api = m_api;
    QList<FrequentProduct> products;
    try {
        auto request = api->getFrequentProducts();
        const Json answer = co_await std::move(request);
        products = frequentProductsFromAnswer(answer);
    } catch (...) {
        if (life)
            setState(state().copyWith(
                {.isLoading = false, .error = describe(std::current_exception())}));
        co_return;
    }
    if (!life)
        co_return;
    setState(
        state().copyWith({.products = products, .isLoading = false, .lastFetched = m_clock.now()}));
}

const NotifierProvider<FrequentProductsNotifier> frequentProductsProvider(
    [](Ref &ref) {
        return std::make_shared<FrequentProductsNotifier>(ref.watch(productApiProvider),
                                                          *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("frequentProductsProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
