#pragma once
// The "Guest Requests" page of the restaurant home: the pending requests guests sent from
// their table's ordering portal, each acknowledged here once dealt with. The list polls while
// the page is shown in a window that is neither hidden nor minimised; a realtime
// "guest.request.created" notice on the restaurant's staff channel fetches at once and rings
// the alert unless it is muted (polling alone never rings). Guests' texts are plain text.

#include "data/models/restaurant/guest_request.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AlertSound;
class GuestRequestsNotifier;
class PageStateView;
class ProviderContainer;

class GuestRequestsScreen : public QWidget {
    Q_OBJECT
public:
    GuestRequestsScreen(ProviderContainer &container, std::shared_ptr<AlertSound> sound,
                        QWidget *parent = nullptr);
    explicit GuestRequestsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~GuestRequestsScreen() override;

    // Shown, in a window neither hidden nor minimised.
    bool isOnScreen() const;
    bool alertsEnabled() const { return m_alertsEnabled; }
    std::optional<QString> acknowledgingId() const { return m_acknowledgingId; }

    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *alertButton() const { return m_alert; }
    PageStateView *body() const { return m_body; }
    QPushButton *retryButton() const { return m_retry; }
    // The acknowledge button of the row of request `id`; null when not listed.
    QToolButton *acknowledgeButton(const QString &id) const;
    // The rows' titles, in order.
    QStringList rowTitles() const;
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<GuestRequestsNotifier> holder() const;
    void followVisibility();
    void listenRealtime();
    void present();
    void presentAlertButton();
    void acknowledge(const GuestRequest &request);
    void refresh();

    ProviderContainer &m_container;
    std::shared_ptr<AlertSound> m_sound;
    bool m_alertsEnabled = true;
    std::optional<QString> m_acknowledgingId;
    bool m_appSuspended = false;
    QPointer<QWidget> m_watchedWindow;
    std::shared_ptr<GuestRequestsNotifier> m_started;
    // This page asks m_started to poll (once; the home may ask too).
    bool m_asking = false;

    QToolButton *m_refresh = nullptr;
    QToolButton *m_alert = nullptr;
    PageStateView *m_body = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowColumn = nullptr;

    Subscription m_state;
    Subscription m_session;
    Subscription m_realtime;
    QMetaObject::Connection m_lifecycleConnection;
    TaskScope m_tasks;
};

} // namespace kelvra
