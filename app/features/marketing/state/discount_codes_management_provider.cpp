#include "features/marketing/state/discount_codes_management_provider.h"

#include "data/repositories/marketing_management_repository.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/marketing_management_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

DiscountCodesManagementNotifier::DiscountCodesManagementNotifier(
    std::shared_ptr<MarketingManagementRepository> repository, Clock &clock)
    : Notifier<DiscountCodesManagementState>(DiscountCodesManagementState{})
    , m_repository(std::move(repository))
    , m_searchTimer(clock.createTimer())
{}

DiscountCodesManagementNotifier::~DiscountCodesManagementNotifier()
{
    m_searchTimer->stop();
    m_loads.forget();
    m_tasks.end();
}

void DiscountCodesManagementNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"discount list load"_s);
}

QCoro::Task<> DiscountCodesManagementNotifier::refresh()
{
    m_searchTimer->stop();
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    DiscountCodesManagementState loading = state();
    loading.loading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    std::optional<MarketingPage<AdminDiscountCode>> page;
    std::exception_ptr failure;
    try {
        auto listing = repository->listDiscounts(state().searchQuery, state().status, state().type);
        page = co_await std::move(listing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    DiscountCodesManagementState done = state();
    done.loading = false;
    if (failure) {
        // The rows already shown stay under the error.
        done.error = marketingCleanError(failure);
    } else {
        done.items = std::move(page->items);
        done.total = page->total;
        done.error.reset();
    }
    setState(std::move(done));
}

void DiscountCodesManagementNotifier::setSearchQuery(QString text)
{
    if (text == state().searchQuery)
        return;
    m_searchTimer->stop();
    // An answer still on its way belongs to the old text.
    m_loads.begin();
    DiscountCodesManagementState searching = state();
    searching.searchQuery = std::move(text);
    searching.items.clear();
    searching.total = 0;
    searching.loading = true;
    searching.error.reset();
    setState(std::move(searching));
    const LifeToken life = lifeToken();
    m_searchTimer->start(kSearchDelay, false, [this, life] {
        if (life)
            m_tasks.start(refresh(), u"discount search"_s);
    });
}

QCoro::Task<> DiscountCodesManagementNotifier::setStatus(QString status)
{
    DiscountCodesManagementState next = state();
    next.status = std::move(status);
    setState(std::move(next));
    auto reloading = refresh();
    co_await std::move(reloading);
}

QCoro::Task<> DiscountCodesManagementNotifier::setType(QString type)
{
    DiscountCodesManagementState next = state();
    next.type = std::move(type);
    setState(std::move(next));
    auto reloading = refresh();
    co_await std::move(reloading);
}

QCoro::Task<> DiscountCodesManagementNotifier::runSaving(std::function<QCoro::Task<>()> write)
{
    return runMarketingSaving(
        lifeToken(), m_loads, m_loads.action(),
        [this](bool saving, std::optional<QString> error) {
            DiscountCodesManagementState next = state();
            next.saving = saving;
            next.error = std::move(error);
            setState(std::move(next));
        },
        std::move(write), [this] { return refresh(); });
}

QCoro::Task<> DiscountCodesManagementNotifier::save(Json payload, std::optional<QString> id)
{
    const auto repository = m_repository;
    auto saving = runSaving([repository, payload = std::move(payload), id] {
        return marketingWithoutResult(repository->saveDiscount(payload, id));
    });
    co_await std::move(saving);
}

QCoro::Task<> DiscountCodesManagementNotifier::remove(QString id)
{
    const auto repository = m_repository;
    auto removing = runSaving([repository, id] { return repository->deleteDiscount(id); });
    co_await std::move(removing);
}

QCoro::Task<MarketingPage<DiscountApplicationRecord>>
DiscountCodesManagementNotifier::applications(QString id)
{
    const auto repository = m_repository;
    co_return co_await repository->discountApplications(std::move(id));
}

void DiscountCodesManagementNotifier::forget()
{
    m_searchTimer->stop();
    m_loads.forget();
    setState(DiscountCodesManagementState{});
}

const NotifierProvider<DiscountCodesManagementNotifier> discountCodesManagementProvider(
    [](Ref &ref) {
        auto notifier = std::make_shared<DiscountCodesManagementNotifier>(
            ref.watch(marketingManagementRepositoryProvider), *ref.watch(clockProvider));
        // Started here, owned by the holder: it ends with it.
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"discountCodesManagementProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the other holders that talk to the server: nothing of the old store's discounts shows
// or lands while the rest is forgotten.
const StoreScopedForget kDiscountCodesManagementForget(
    ForgetStage::repositories, 9, [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
        if (container->exists(discountCodesManagementProvider))
            container->notifier(discountCodesManagementProvider)->forget();
        co_return;
    });

} // namespace

} // namespace kelvra
