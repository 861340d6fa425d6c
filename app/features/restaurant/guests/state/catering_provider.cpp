#include "features/restaurant/guests/state/catering_provider.h"

#include "data/api/restaurant/catering_api.h"
#include "data/api/restaurant/catering_api_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/settle.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/restaurant_context_provider.h"

#include <QtCore/QStringList>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QList<CateringEvent> eventsOf(const Json &answer)
{
    QList<CateringEvent> out;
    for (const Json &event : serviceboard::asList(serviceboard::dataOr(answer, "events")))
        out.append(CateringEvent::fromJson(event));
    return out;
}

} // namespace

QList<CateringStep> cateringStepsFor(const QString &status)
{
    using enum CateringStep;
    if (status == u"quoted"_s)
        return {confirm, cancel};
    if (status == u"confirmed"_s)
        return {start, cancel};
    if (status == u"in_progress"_s || status == u"started"_s)
        return {complete, cancel};
    if (status == u"completed"_s || status == u"cancelled"_s)
        return {};
    return {cancel};
}

QString cateringMoneyText(std::int64_t cents, const std::optional<QString> &currency)
{
    const QString code = currency && !currency->trimmed().isEmpty()
                             ? currency->trimmed().toUpper()
                             : QString::fromLatin1(kDefaultCurrency);
    QString amount = formatAmountSeparatedCents(cents, u","_s, u"."_s);
    const bool negative = amount.startsWith(u'-');
    if (negative)
        amount.remove(0, 1);
    return (negative ? u"-"_s : QString()) + code + u' ' + amount;
}

QString cateringDetailsLine(const CateringEvent &event, const std::optional<QString> &currency)
{
    QStringList parts;
    if (event.date)
        parts.append(event.date->left(16));
    if (event.guests)
        parts.append(*event.guests + u" guests"_s);
    if (event.amountCents)
        parts.append(cateringMoneyText(*event.amountCents, currency));
    return parts.join(u" · "_s);
}

CateringNotifier::CateringNotifier(std::shared_ptr<CateringApi> api, RestaurantId restaurantId)
    : RestaurantBoardNotifier(std::move(api), std::move(restaurantId))
{}

QCoro::Task<> CateringNotifier::load()
{
    return loadBoard([](CateringApi &api, std::exception_ptr &failure) -> QCoro::Task<Fill> {
        auto listing = settle(api.list(), failure, Json::object());
        auto coming = settle(api.upcoming(), failure, Json::object());
        auto counting = settle(api.stats(), failure, Json::object());
        Json events = co_await std::move(listing);
        Json upcoming = co_await std::move(coming);
        Json stats = co_await std::move(counting);
        co_return [events = std::move(events), upcoming = std::move(upcoming),
                   stats = std::move(stats)](CateringState &done) {
            done.events = eventsOf(events);
            done.upcoming = eventsOf(upcoming);
            done.stats = CateringFigures::fromJson(
                serviceboard::asMap(serviceboard::dataOr(stats, "stats")));
        };
    });
}

QCoro::Task<bool> CateringNotifier::confirm(QString id)
{
    return step(id, [id](CateringApi &api) { return api.confirm(id); });
}

QCoro::Task<bool> CateringNotifier::start(QString id)
{
    return step(id, [id](CateringApi &api) { return api.start(id); });
}

QCoro::Task<bool> CateringNotifier::complete(QString id)
{
    return step(id, [id](CateringApi &api) { return api.complete(id); });
}

QCoro::Task<bool> CateringNotifier::cancel(QString id)
{
    return step(id, [id](CateringApi &api) { return api.cancel(id); });
}

const NotifierProvider<CateringNotifier> cateringProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<CateringNotifier>(ref.watch(cateringApiProvider), [container] {
            return container->read(selectedRestaurantIdProvider);
        });
    },
    ProviderOptions{u"cateringProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old restaurant's events neither show nor land once the store is forgotten.
const StoreScopedForget
    kCateringHolderForget(ForgetStage::repositories, 8,
                          [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                              if (container->exists(cateringProvider))
                                  container->notifier(cateringProvider)->forget();
                              co_return;
                          });

} // namespace

} // namespace kelvra
