#pragma once
// The store's notification inbox (route "/backoffice/notifications"). It holds no state of
// its own: it shows the feed entry and the unread count, marks notifications read and opens
// the location a notification points to. Pulling the list down (or the refresh button)
// reloads the feed and then polls the unread count, so the bell follows.

#include "data/models/app_notification_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/page_state.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kelvra {

enum class LineIcon;
class NotificationTile;
class PageStateView;
class ProviderContainer;
class Router;

class NotificationsInboxScreen : public QWidget {
    Q_OBJECT
public:
    using BodyState = PageState;

    NotificationsInboxScreen(ProviderContainer &container, Router &router,
                             QWidget *parent = nullptr);
    ~NotificationsInboxScreen() override;

    BodyState bodyState() const;
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *markAllReadButton() const { return m_markAll; }
    QPushButton *retryButton() const { return m_retry; } // null unless the error shows
    QList<NotificationTile *> tiles() const;

    // Reloads the feed; once it has loaded, polls the unread count.
    void refresh();
    QCoro::Task<> open(AppNotification notification);
    QCoro::Task<> markAllRead();

private:
    void onFeedChanged();
    void rebuild();
    QWidget *messagePage(LineIcon icon, const QString &title, const QString &detail);
    void pollSoon();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_feed;
    Subscription m_count;
    bool m_pollAfterFeed = false;

    QToolButton *m_refresh = nullptr;
    QPushButton *m_markAll = nullptr;
    QPushButton *m_retry = nullptr;
    PageStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
