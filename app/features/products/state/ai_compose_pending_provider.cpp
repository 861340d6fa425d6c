#include "features/products/state/ai_compose_pending_provider.h"

#include "data/repositories/product_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/product_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

AiComposePendingNotifier::AiComposePendingNotifier(std::shared_ptr<ProductRepository> repository,
                                                   ProductListsSeam lists, Clock *clock)
    : Notifier<QSet<QString>>({})
    , m_repository(std::move(repository))
    , m_lists(std::move(lists))
    , m_clock(clock)
{}

AiComposePendingNotifier::~AiComposePendingNotifier()
{
    m_tasks.end();
}

void AiComposePendingNotifier::beginPolling(QString productId, int baseline)
{
    if (contains(productId))
        return;
    QSet<QString> next = state();
    next.insert(productId);
    setState(std::move(next));
    const QDateTime deadline = m_clock->now().addSecs(kGiveUpAfter.count());
    m_tasks.start(poll(std::move(productId), baseline, deadline),
                  u"[AiComposePendingNotifier] poll"_s);
}

QCoro::Task<> AiComposePendingNotifier::poll(QString productId, int baseline, QDateTime deadline)
{
    const LifeToken life = lifeToken();
    // Held by the frame: the notifier may go while a check runs.
    auto repository = m_repository;
    const ProductListsSeam lists = m_lists;
    Clock *clock = m_clock;
    for (;;) {
        auto waiting = clock->sleepFor(kCheckEvery);
        co_await std::move(waiting);
        if (!life || !contains(productId))
            co_return;
        // A failed read counts as nothing new yet.
        auto reading = repository->fetchProductFresh(productId);
        const std::optional<ProductModel> fresh = co_await std::move(reading);
        if (!life)
            co_return;
        if (fresh) {
            if (lists.place)
                lists.place(*fresh);
            if (fresh->images().size() > baseline) {
                finish(productId);
                co_return;
            }
        }
        if (clock->now() > deadline) {
            finish(productId);
            co_return;
        }
    }
}

void AiComposePendingNotifier::finish(const QString &productId)
{
    if (!contains(productId))
        return;
    QSet<QString> next = state();
    next.remove(productId);
    setState(std::move(next));
}

const NotifierProvider<AiComposePendingNotifier> aiComposePendingProvider(
    [](Ref &ref) {
        return std::make_shared<AiComposePendingNotifier>(ref.read(productRepositoryProvider),
                                                          productListsOf(&ref.container()),
                                                          ref.read(clockProvider));
    },
    ProviderOptions{u"aiComposePendingProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
