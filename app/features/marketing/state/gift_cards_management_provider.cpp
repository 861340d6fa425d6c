#include "features/marketing/state/gift_cards_management_provider.h"

#include "data/repositories/marketing_management_repository.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/marketing_management_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

GiftCardsManagementNotifier::GiftCardsManagementNotifier(
    std::shared_ptr<MarketingManagementRepository> repository)
    : Notifier<GiftCardsManagementState>(GiftCardsManagementState{})
    , m_repository(std::move(repository))
{}

GiftCardsManagementNotifier::~GiftCardsManagementNotifier()
{
    m_loads.forget();
    m_tasks.end();
}

void GiftCardsManagementNotifier::startFirstLoad()
{
    m_tasks.start(refresh(), u"gift card list load"_s);
}

QCoro::Task<> GiftCardsManagementNotifier::refresh()
{
    const LifeToken life = lifeToken();
    // A status chosen while an older list is on its way: only the newest answer lands.
    const LatestLoad::Ticket ticket = m_loads.begin();
    GiftCardsManagementState loading = state();
    loading.loading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    std::optional<MarketingPage<AdminGiftCard>> page;
    std::exception_ptr failure;
    try {
        auto listing = repository->listGiftCards(state().status);
        page = co_await std::move(listing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    GiftCardsManagementState done = state();
    done.loading = false;
    if (failure) {
        done.error = marketingCleanError(failure);
    } else {
        done.items = std::move(page->items);
        done.total = page->total;
        done.error.reset();
    }
    setState(std::move(done));
}

QCoro::Task<> GiftCardsManagementNotifier::setStatus(QString status)
{
    GiftCardsManagementState next = state();
    next.status = std::move(status);
    setState(std::move(next));
    auto reloading = refresh();
    co_await std::move(reloading);
}

QCoro::Task<> GiftCardsManagementNotifier::runSaving(std::function<QCoro::Task<>()> write)
{
    return runMarketingSaving(
        lifeToken(), m_loads, m_loads.action(),
        [this](bool saving, std::optional<QString> error) {
            GiftCardsManagementState next = state();
            next.saving = saving;
            next.error = std::move(error);
            setState(std::move(next));
        },
        std::move(write), [this] { return refresh(); });
}

QCoro::Task<> GiftCardsManagementNotifier::save(Json payload, std::optional<QString> id,
                                                QString idempotencyKey)
{
    const auto repository = m_repository;
    auto saving = runSaving([repository, payload = std::move(payload), id, idempotencyKey] {
        return marketingWithoutResult(repository->saveGiftCard(payload, id, idempotencyKey));
    });
    co_await std::move(saving);
}

QCoro::Task<> GiftCardsManagementNotifier::remove(QString id)
{
    const auto repository = m_repository;
    auto removing = runSaving([repository, id] { return repository->deleteGiftCard(id); });
    co_await std::move(removing);
}

QCoro::Task<> GiftCardsManagementNotifier::setEnabled(bool enabled, QString id)
{
    const auto repository = m_repository;
    auto changing = runSaving([repository, enabled, id] {
        return marketingWithoutResult(repository->setGiftCardEnabled(enabled, id));
    });
    co_await std::move(changing);
}

QCoro::Task<> GiftCardsManagementNotifier::adjust(QString id, std::int64_t amountCents,
                                                  QString reason, QString idempotencyKey)
{
    const auto repository = m_repository;
    auto adjusting = runSaving([repository, id, amountCents, reason, idempotencyKey] {
        return marketingWithoutResult(
            repository->adjustGiftCardBalance(id, amountCents, reason, idempotencyKey));
    });
    co_await std::move(adjusting);
}

QCoro::Task<MarketingPage<GiftCardTransactionRecord>>
GiftCardsManagementNotifier::transactions(QString id)
{
    const auto repository = m_repository;
    co_return co_await repository->giftCardTransactions(std::move(id));
}

void GiftCardsManagementNotifier::forget()
{
    m_loads.forget();
    setState(GiftCardsManagementState{});
}

const NotifierProvider<GiftCardsManagementNotifier> giftCardsManagementProvider(
    [](Ref &ref) {
        auto notifier = std::make_shared<GiftCardsManagementNotifier>(
            ref.watch(marketingManagementRepositoryProvider));
        notifier->startFirstLoad();
        return notifier;
    },
    ProviderOptions{u"giftCardsManagementProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

const StoreScopedForget
    kGiftCardsManagementForget(ForgetStage::repositories, 9,
                               [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                   if (container->exists(giftCardsManagementProvider))
                                       container->notifier(giftCardsManagementProvider)->forget();
                                   co_return;
                               });

} // namespace

} // namespace kelvra
