#pragma once
// Store selection ("/store-select"): the account's stores on both backends (or, without the
// combined list, its platform stores), one tap to mark a store and "Continue" to select it
// on its backend. Refreshes the lists once after it first shows; offers store creation and
// sign-out.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kelvra {

class AuthState;
class BusyButton;
class ProviderContainer;
class Router;
class StoreCard;

class StoreSelectScreen : public QWidget {
    Q_OBJECT
public:
    StoreSelectScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~StoreSelectScreen() override;

    const std::optional<QString> &selection() const { return m_selection; }
    void select(const QString &key);
    QCoro::Task<> handleContinue();
    QCoro::Task<> handleLogout();

    QList<StoreCard *> cards() const;
    bool showsEmptyState() const { return m_emptyState != nullptr; }
    QToolButton *logoutButton() const { return m_logout; }
    QLabel *accountLabel() const { return m_account; }
    BusyButton *continueButton() const { return m_continue; }
    QPushButton *createNewStoreButton() const { return m_createNew; }
    QPushButton *emptyStateCreateButton() const { return m_emptyCreate; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onSession(const AuthState &next);
    void rebuild(const AuthState &state);
    void applyBusy(const AuthState &state);
    void loadLogo(StoreCard *card);
    QCoro::Task<> fetchLogo(QString url);
    void go(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_session;
    std::optional<QString> m_selection;
    bool m_refreshed = false;
    QHash<QString, QImage> m_logos; // by address; a null image is a failed load
    QSet<QString> m_loading;

    QToolButton *m_logout = nullptr;
    QLabel *m_account = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_emptyState = nullptr;
    QPushButton *m_emptyCreate = nullptr;
    QPushButton *m_createNew = nullptr;
    bool m_canCreateStore = false;
    BusyButton *m_continue = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
