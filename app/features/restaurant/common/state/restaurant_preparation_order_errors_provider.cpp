#include "features/restaurant/common/state/restaurant_preparation_order_errors_provider.h"

#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/next_turn.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Store, staff member and backend: a change of any of them starts the map afresh.
struct PreparationErrorsScope {
    QString storeId;
    QString staffId;
    std::optional<StoreBackend> backend;
    bool operator==(const PreparationErrorsScope &) const = default;
};

PreparationErrorsScope preparationErrorsScopeOf(const AuthState &auth)
{
    PreparationErrorsScope scope;
    if (auth.selectedStore())
        scope.storeId = auth.selectedStore()->id();
    if (auth.staff())
        scope.staffId = auth.staff()->id();
    scope.backend = auth.selectedStoreBackend();
    return scope;
}

} // namespace

RestaurantPreparationOrderErrorsNotifier::RestaurantPreparationOrderErrorsNotifier(Kept kept)
    : Notifier<QMap<QString, QString>>({})
    , m_kept(std::move(kept))
{
    if (m_kept.read)
        m_tasks.start(restore(), u"restaurant preparation notices restore"_s);
}

RestaurantPreparationOrderErrorsNotifier::~RestaurantPreparationOrderErrorsNotifier()
{
    m_tasks.end();
}

void RestaurantPreparationOrderErrorsNotifier::set(QMap<QString, QString> errors)
{
    const QMap<QString, QString> &before = state();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (errors.value(it.key()) != it.value() || !errors.contains(it.key()))
            m_written.insert(it.key());
    for (auto it = errors.cbegin(); it != errors.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            m_written.insert(it.key());
    setState(std::move(errors));
}

void RestaurantPreparationOrderErrorsNotifier::resolve(const QString &orderId)
{
    QMap<QString, QString> next = state();
    next.remove(orderId);
    set(std::move(next));
    m_written.insert(orderId);
    if (m_kept.resolve)
        m_tasks.start(m_kept.resolve(orderId), u"restaurant preparation notice resolve"_s);
}

QCoro::Task<> RestaurantPreparationOrderErrorsNotifier::restore()
{
    const TaskScope::Token open = m_tasks.token();
    // Out of the entry's own making: the read reaches other entries.
    co_await nextTurn();
    if (!open)
        co_return;
    auto reading = m_kept.read();
    const QMap<QString, QString> kept = co_await std::move(reading);
    if (!open)
        co_return;
    QMap<QString, QString> next = state();
    bool changed = false;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        if (m_written.contains(it.key()) || next.contains(it.key()))
            continue;
        next.insert(it.key(), it.value());
        changed = true;
    }
    if (changed)
        setState(std::move(next));
}

const NotifierProvider<RestaurantPreparationOrderErrorsNotifier>
    restaurantPreparationOrderErrorsProvider(
        [](Ref &ref) {
            const PreparationErrorsScope scope =
                ref.watchSelect(sessionContextProvider, preparationErrorsScopeOf);
            RestaurantPreparationOrderErrorsNotifier::Kept kept;
            if (!scope.storeId.isEmpty() && scope.backend == StoreBackend::restaurant) {
                // The service is read at each use: it is the session's.
                ProviderContainer *container = &ref.container();
                kept.read = [container] {
                    return container->read(restaurantPreparationPrintServiceProvider)
                        ->sendIntentNotices();
                };
                kept.resolve = [container](QString orderId) {
                    return container->read(restaurantPreparationPrintServiceProvider)
                        ->resolveSendIntentNotices(std::move(orderId));
                };
            }
            return std::make_shared<RestaurantPreparationOrderErrorsNotifier>(std::move(kept));
        },
        ProviderOptions{u"restaurantPreparationOrderErrorsProvider"_s, false,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
