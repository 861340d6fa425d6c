#include "features/restaurant/shell/ui/restaurant_pos_screen.h"

#include "features/restaurant/common/state/restaurant_destinations.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/common/ui/restaurant_home_parts.h"
#include "features/restaurant/floor/state/guest_requests_provider.h"
#include "features/restaurant/shell/ui/restaurant_home_page.h"
#include "features/restaurant/shell/ui/restaurant_icons.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_notice_strip.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/chrome.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStackedLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The restaurant till's account button, as on the plain home.
constexpr int kRestaurantPosAvatarRadius = 14;

bool restaurantPosOwnerOrAdmin(const AuthState &session)
{
    return session.isOwner() || session.isAdmin();
}

QString restaurantPosPersonName(const AuthState &session)
{
    if (session.staff())
        return session.staff()->name();
    if (session.platformUser())
        return session.platformUser()->name();
    if (session.user())
        return session.user()->name();
    return u"Unknown"_s;
}

// Whether this build has the page of a destination; the hub counts once one of its pages is.
bool restaurantPosPageBuilt(const BuiltScreens &built, const QString &key)
{
    const RestaurantPageScreen page = restaurantDestinationPage(key);
    if (page.screen == u"RestaurantManagementScreen"_s)
        return !builtRestaurantManagementGroups(built).isEmpty();
    return built.contains(page.screen);
}

// The bars above the page, one under the other; shown while one of them is.
class RestaurantPosBars final : public QWidget {
public:
    explicit RestaurantPosBars(const QList<QWidget *> &bars)
    {
        setObjectName(u"restaurantPosBars"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget *bar : bars) {
            column->addWidget(bar);
            bar->installEventFilter(this);
            m_bars.append(bar);
        }
        follow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            follow();
        return QWidget::eventFilter(watched, event);
    }

private:
    void follow()
    {
        bool any = false;
        for (const QPointer<QWidget> &bar : std::as_const(m_bars))
            any = any || (bar && !bar->isHidden());
        setHidden(!any);
    }

    QList<QPointer<QWidget>> m_bars;
};

} // namespace

RestaurantPosScreen::RestaurantPosScreen(ProviderContainer &container, Router &router,
                                         ScreenRegistry::ScreenFactory pages, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_pages(std::move(pages))
{
    setObjectName(u"restaurantPosScreen"_s);
    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_session = m_container.listen(sessionContextProvider,
                                   [this](const AuthState *, const AuthState &) { rebuild(); });
    m_profile = m_container.listen(
        restaurantServiceProfileProvider,
        [this](const RestaurantServiceProfile *, const RestaurantServiceProfile &) { rebuild(); });
    rebuild();
}

RestaurantPosScreen::~RestaurantPosScreen()
{
    m_guestsOffered = false;
    followGuestRequests();
    m_guestRequests.close();
    m_session.close();
    m_profile.close();
}

void RestaurantPosScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followGuestRequests();
}

void RestaurantPosScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followGuestRequests();
}

void RestaurantPosScreen::followGuestRequests()
{
    std::shared_ptr<GuestRequestsNotifier> current;
    if (m_guestsOffered)
        current = m_container.notifier(guestRequestsProvider);
    if (current != m_guestPoller) {
        if (m_guestPoller && m_guestAsking)
            m_guestPoller->stopPolling();
        m_guestAsking = false;
        m_guestPoller = current;
    }
    // The badge keeps the list fresh for as long as the home is open.
    const bool wanted = m_guestPoller && isVisible();
    if (wanted == m_guestAsking)
        return;
    m_guestAsking = wanted;
    if (wanted)
        m_guestPoller->startPolling();
    else
        m_guestPoller->stopPolling();
}

void RestaurantPosScreen::select(const QString &key)
{
    m_lastChosen = key;
    rebuild();
}

bool RestaurantPosScreen::showDestination(const QString &key)
{
    if (!m_shell)
        return false;
    for (const RestaurantNavDestination &d : m_shell->inputs().destinations) {
        if (d.key == key) {
            select(d.key);
            return true;
        }
    }
    return false;
}

void RestaurantPosScreen::rebuild()
{
    const AuthState session = m_container.read(sessionContextProvider);
    const RestaurantServiceProfile profile = m_container.read(restaurantServiceProfileProvider);
    const BuiltScreens built = m_container.read(builtScreensProvider);
    const bool ownerOrAdmin = restaurantPosOwnerOrAdmin(session);
    const QList<RestaurantDestination> all =
        restaurantDestinations(profile, ownerOrAdmin, m_guestCount);
    const QList<RestaurantDestination> shown = shownRestaurantDestinations(
        all, [&built](const QString &key) { return restaurantPosPageBuilt(built, key); });
    // The "Guest Requests" destination's badge: the pending requests, watched while offered.
    m_guestsOffered = std::any_of(shown.begin(), shown.end(), [](const RestaurantDestination &d) {
        return d.key == u"guest_requests"_s;
    });
    if (m_guestsOffered && !m_guestWatching) {
        m_guestWatching = true;
        m_guestRequests =
            m_container.listen(guestRequestsProvider,
                               [this](const GuestRequestsState *, const GuestRequestsState &next) {
                                   const int count = static_cast<int>(next.requests.size());
                                   if (count == m_guestCount)
                                       return;
                                   m_guestCount = count;
                                   QMetaObject::invokeMethod(
                                       this, [this] { rebuild(); }, Qt::QueuedConnection);
                               });
    } else if (!m_guestsOffered && m_guestWatching) {
        m_guestWatching = false;
        m_guestRequests.close();
        m_guestCount = 0;
    }
    followGuestRequests();

    if (shown.isEmpty()) {
        // No page to offer: the plain home, never an empty frame.
        if (!m_plainHome) {
            m_plainHome = new RestaurantHomePage(m_container, this);
            m_faces->addWidget(m_plainHome);
        }
        m_faces->setCurrentWidget(m_plainHome);
        if (m_shell) {
            m_faces->removeWidget(m_shell);
            m_shell->deleteLater();
            m_shell = nullptr;
        }
        m_bodyKey.clear();
        return;
    }
    if (m_plainHome) {
        m_faces->removeWidget(m_plainHome);
        m_plainHome->deleteLater();
        m_plainHome = nullptr;
    }
    if (!m_shell) {
        AccountMenuButtonOptions options;
        options.avatarRadius = kRestaurantPosAvatarRadius;
        options.tooltip = u"Account and store"_s;
        const RestaurantHomeParts &parts = restaurantHomeParts();
        if (parts.addOfflineMenuEntry)
            parts.addOfflineMenuEntry(options.menu, m_container, this);
        m_shell = new RestaurantNavigationShell(
            chrome::accountMenuButton(m_container, std::move(options)), this);
        // The device notices, then the only offline bar of a restaurant store (the retail one
        // is the register's).
        QList<QWidget *> bars{new RestaurantNoticeStrip(m_container)};
        if (parts.offlineBanner)
            bars.append(parts.offlineBanner(m_container, nullptr));
        m_shell->setBanner(new RestaurantPosBars(bars));
        m_faces->addWidget(m_shell);
        m_faces->setCurrentWidget(m_shell);
    }

    const QString selected = restaurantShownKey(
        shown, restaurantSelectedKey(all, m_lastChosen, ownerOrAdmin, profile.homeDestination()));
    RestaurantNavigationInputs inputs;
    const auto &store = session.selectedStore();
    inputs.subtitle = store ? store->name() : u"No Store"_s;
    inputs.personName = restaurantPosPersonName(session);
    for (const RestaurantDestination &d : shown) {
        const LineIcon icon = restaurantLineIcon(d.icon);
        inputs.destinations.append({d.key, d.label, icon, icon, d.badge});
    }
    inputs.selectedKey = selected;
    QPointer<RestaurantPosScreen> self(this);
    inputs.onSelected = [self](const QString &key) {
        if (self)
            self->select(key);
    };
    m_shell->present(std::move(inputs));

    // A new page only when the current key changes; a rebuild keeps the page's state.
    if (selected == m_bodyKey && m_shell->body())
        return;
    m_bodyKey = selected;
    const RestaurantPageScreen screen = restaurantDestinationPage(selected);
    QWidget *body = nullptr;
    if (m_pages && m_router) {
        RouterPage page;
        page.screen = screen.screen;
        page.arguments = screen.arguments;
        body = m_pages(page, *m_router);
    }
    m_shell->setBody(body ? body : new QWidget);
}

} // namespace kelvra

#include "moc_restaurant_pos_screen.cpp"
