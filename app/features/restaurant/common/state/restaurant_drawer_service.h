#pragma once
// The restaurant's cash drawer, hung on the receipt printer: opened by the drawer kick after
// cash was recorded (a cash payment, an offline cash sale, a no-sale), at most once per
// recorded operation, across failures and restarts. The money is already recorded when it is
// called, so no drawer problem fails the caller: it becomes the hardware notice instead.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

class RestaurantDrawerService {
public:
    explicit RestaurantDrawerService(ProviderContainer &container)
        : m_container(container)
    {}

    // `operationId`: the request id of an online cash payment or a no-sale, the local order id
    // of an offline cash sale. The journal entry of the restaurant and operation says
    // "sending" before the kick and "submitted" once the printer took it; a second call after
    // a failed or interrupted attempt sends nothing and says so. A no-sale opens the drawer
    // whatever the printer's open-on-print switch says. Waits for the printer a few seconds at
    // most: a printer that does not answer ends in the notice. Never throws.
    QCoro::Task<> openAfterRecordedCash(QString operationId, bool noSale = false);

private:
    QCoro::Task<> open(QString operationId, bool noSale);

    ProviderContainer &m_container;
};

extern const Provider<std::shared_ptr<RestaurantDrawerService>> restaurantDrawerServiceProvider;

// What the restaurant screens show of a drawer that needs a look; none when nothing does.
class RestaurantHardwareNoticeNotifier final : public Notifier<std::optional<QString>> {
public:
    RestaurantHardwareNoticeNotifier()
        : Notifier<std::optional<QString>>(std::nullopt)
    {}
    void show(QString notice) { setState(std::move(notice)); }
    void clear() { setState(std::nullopt); }
};

// Store-scoped.
extern const NotifierProvider<RestaurantHardwareNoticeNotifier> restaurantHardwareNoticeProvider;

} // namespace kelvra
