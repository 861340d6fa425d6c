#include "features/restaurant/common/state/restaurant_drawer_service.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <chrono>
#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcRestaurantDrawer, "kelvra.restaurant_drawer")

namespace kelvra {
namespace {

const QString kDrawerSending = u"sending"_s;
const QString kDrawerSubmitted = u"submitted"_s;
const QString kDrawerCommandFailed = u"Drawer command failed. Check the physical drawer."_s;

// The payment is recorded and its sheet waits for this before it says so. Longer than the
// printer's own connect limit, so an unreachable printer still names its reason; a printer
// that takes the connection and then stalls is given up on here, the kick running on alone.
constexpr std::chrono::milliseconds kDrawerKickLimit =
    ThermalPrinterNotifier::kConnectTimeout + std::chrono::seconds(3);

// A refusal's text form is "Bad state: " + its sentence, as the notice shows it.
[[noreturn]] void refuseDrawer(const QString &sentence)
{
    throw std::logic_error((u"Bad state: "_s + sentence).toStdString());
}

std::optional<QString> drawerRestaurantId(ProviderContainer &container)
{
    const AuthState &auth = container.read(sessionContextProvider);
    if (!auth.selectedStore() || auth.selectedStore()->id().isEmpty())
        return std::nullopt;
    return auth.selectedStore()->id();
}

} // namespace

QCoro::Task<> RestaurantDrawerService::openAfterRecordedCash(QString operationId, bool noSale)
{
    QString notice;
    try {
        auto opening = open(operationId, noSale);
        co_await std::move(opening);
    } catch (const std::logic_error &refusal) {
        notice = QString::fromUtf8(refusal.what());
    } catch (...) {
        notice = describe(std::current_exception());
    }
    if (notice.isEmpty())
        co_return;
    qCWarning(lcRestaurantDrawer).noquote() << u"Drawer needs attention: "_s + notice;
    m_container.notifier(restaurantHardwareNoticeProvider)
        ->show(u"Cash operation is recorded. Drawer needs attention: "_s + notice);
}

QCoro::Task<> RestaurantDrawerService::open(QString operationId, bool noSale)
{
    const std::optional<QString> restaurantId = drawerRestaurantId(m_container);
    if (!restaurantId)
        refuseDrawer(u"Restaurant changed after recording cash."_s);

    ThermalReceiptPrinterPort port(m_container);
    auto loading = port.ensureSettingsLoaded();
    co_await std::move(loading);

    const std::shared_ptr<ThermalPrinterNotifier> printer =
        m_container.notifier(thermalPrinterProvider);
    const std::optional<ThermalPrinterConfig> config = printer->state().config;
    if (!noSale && (!config || !config->openDrawerOnPrint))
        co_return;
    if (noSale && !config)
        refuseDrawer(u"Configure the receipt printer first."_s);

    const std::shared_ptr<AppDatabase> database = m_container.read(databaseProvider);
    const QString key = cache_keys::restaurantOfflineDrawer(*restaurantId, operationId);
    auto reading = database->cacheDao().get(key);
    const std::optional<QString> journal = co_await std::move(reading);
    if (journal == kDrawerSubmitted)
        co_return;
    if (journal)
        refuseDrawer(
            u"A drawer command was already attempted. Check the physical drawer; do not repeat payment."_s);
    if (drawerRestaurantId(m_container) != restaurantId)
        refuseDrawer(u"Restaurant changed. No drawer command was sent."_s);

    // Written before the kick: an interrupted attempt is never repeated by itself.
    auto marking = database->cacheDao().set(key, kDrawerSending);
    co_await std::move(marking);
    Clock &clock = *m_container.read(clockProvider);
    auto kicking = firstWithin(clock, kDrawerKickLimit, printer->openCashDrawer(),
                               u"RestaurantDrawerService.kick"_s);
    const std::optional<bool> opened = co_await std::move(kicking);
    // Too late: whether the drawer opened is for the staff to see; the journal keeps "sending".
    if (!opened)
        refuseDrawer(kDrawerCommandFailed);
    if (!*opened)
        refuseDrawer(printer->state().error.value_or(kDrawerCommandFailed));
    auto submitting = database->cacheDao().set(key, kDrawerSubmitted);
    co_await std::move(submitting);
}

const Provider<std::shared_ptr<RestaurantDrawerService>> restaurantDrawerServiceProvider(
    [](Ref &ref) { return std::make_shared<RestaurantDrawerService>(ref.container()); },
    ProviderOptions{u"restaurantDrawerServiceProvider"_s});

const NotifierProvider<RestaurantHardwareNoticeNotifier> restaurantHardwareNoticeProvider(
    [](Ref &) { return std::make_shared<RestaurantHardwareNoticeNotifier>(); },
    ProviderOptions{u"restaurantHardwareNoticeProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
