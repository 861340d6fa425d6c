#pragma once
// The plain restaurant home, shown by the home screen while it has no destination to offer (a
// server, until the pages of their destinations are built): a bar with the store, the
// signed-in staff member and the account menu (the way to switch staff, lock, change store or
// sign out, and the offline cash line), the offline banner under it while offline, over an
// empty page. It names no screen that is missing.

#include "foundation/state/subscription.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace kelvra {

class AccountButton;
class AuthState;
class ProviderContainer;

class RestaurantHomePage : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantHomePage(ProviderContainer &container, QWidget *parent = nullptr);
    ~RestaurantHomePage() override;

    AccountButton *accountButton() const { return m_account; }
    // The offline bar; none without the offline room.
    QWidget *offlineBanner() const { return m_offlineBanner; }
    QLabel *storeLabel() const { return m_store; }
    QLabel *staffLabel() const { return m_staff; }

private:
    void present(const AuthState &session);

    Subscription m_session;
    QLabel *m_store = nullptr;
    QLabel *m_staff = nullptr;
    AccountButton *m_account = nullptr;
    QWidget *m_offlineBanner = nullptr;
};

} // namespace kelvra
