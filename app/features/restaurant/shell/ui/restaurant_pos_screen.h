#pragma once
// The restaurant home ("/restaurant"): the navigation frame over the page of the current
// destination. The destinations follow the restaurant's service profile and whether an owner
// or administrator works; only those whose page this build has are offered, each page made by
// its screen name through the registry. With none to offer (a server, until their pages are
// built) it shows the plain home: the store, the staff member and the account menu. Both faces
// carry the offline banner and the account menu's offline cash line.

#include "features/restaurant/common/ui/restaurant_home_frame.h"
#include "foundation/state/subscription.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QStackedLayout;

namespace kelvra {

class GuestRequestsNotifier;
class ProviderContainer;
class RestaurantHomePage;
class RestaurantNavigationShell;
class Router;

class RestaurantPosScreen : public QWidget, public RestaurantHomeFrame {
    Q_OBJECT
public:
    // `pages` makes a page by screen name (the registry's registered pages); the container
    // and the router outlive the screen.
    RestaurantPosScreen(ProviderContainer &container, Router &router,
                        ScreenRegistry::ScreenFactory pages, QWidget *parent = nullptr);
    ~RestaurantPosScreen() override;

    // Null while the plain home is shown, and the other way round.
    RestaurantNavigationShell *shell() const { return m_shell; }
    RestaurantHomePage *plainHome() const { return m_plainHome; }
    // The key of the page shown (empty with the plain home).
    QString currentKey() const { return m_bodyKey; }

    // As the frame reports a choice.
    void select(const QString &key);

    // RestaurantHomeFrame: with the navigation shown, a destination it offers is selected.
    bool showsDestinations() const override { return m_shell != nullptr; }
    bool showDestination(const QString &key) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    // Asks the guest requests to poll while their destination is offered and the home shown.
    void followGuestRequests();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    ScreenRegistry::ScreenFactory m_pages;
    Subscription m_session;
    Subscription m_profile;
    Subscription m_guestRequests;
    std::shared_ptr<GuestRequestsNotifier> m_guestPoller;
    bool m_guestsOffered = false;
    bool m_guestWatching = false;
    bool m_guestAsking = false;
    int m_guestCount = 0;
    QStackedLayout *m_faces = nullptr;
    RestaurantNavigationShell *m_shell = nullptr;
    RestaurantHomePage *m_plainHome = nullptr;
    std::optional<QString> m_lastChosen;
    QString m_bodyKey;
};

} // namespace kelvra
