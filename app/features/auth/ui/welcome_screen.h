#pragma once
// The first page of a device without a session ("/welcome"): branding, the four feature
// tiles and the way to registration or sign-in. Holds no state but the version line.

#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class Router;

class WelcomeScreen : public QWidget {
    Q_OBJECT
public:
    WelcomeScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~WelcomeScreen() override;

    QPushButton *createAccountButton() const { return m_createAccount; }
    QPushButton *signInButton() const { return m_signIn; }
    QLabel *versionLabel() const { return m_version; }
    // The feature tiles' labels, in order.
    QStringList featureLabels() const;

private:
    void showVersion();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_versionSubscription;
    QPushButton *m_createAccount = nullptr;
    QPushButton *m_signIn = nullptr;
    QLabel *m_version = nullptr;
    QList<QLabel *> m_features;
};

} // namespace kelvra
