#include "features/notifications/ui/notifications_inbox_screen.h"

#include "data/api/request_failure.h"
#include "features/notifications/state/notification_inbox_actions.h"
#include "features/notifications/state/notification_link.h"
#include "features/notifications/state/notification_provider.h"
#include "features/notifications/state/notification_text.h"
#include "features/notifications/ui/notification_tile.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/log.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using Feed = AsyncValue<QList<AppNotification>>;

// The mapped error of a failed request, else the failure itself.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (failure.error())
            return describe(failure.error());
    } catch (...) {
    }
    return describe(error);
}

} // namespace

NotificationsInboxScreen::NotificationsInboxScreen(ProviderContainer &container, Router &router,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"notificationsInboxScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *appBar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    appBar->addTitle(u"Notifications"_s);
    m_refresh = appBar->addButton(
        {.objectName = u"refreshButton"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    m_markAll = makeButton(ButtonKind::text, u"Mark all read"_s, appBar);
    m_markAll->setObjectName(u"markAllReadButton"_s);
    m_markAll->setIcon(lineIcon(LineIcon::doneAll, colors.primary, colors.outline));
    m_markAll->setEnabled(false);
    appBar->addWidget(m_markAll);
    layout->addWidget(appBar);
    layout->addWidget(divider(this));

    m_body = new PageStateView(this);
    m_body->busyBar()->setObjectName(u"feedProgress"_s);
    // The messages sit in the list's scroll area, so pulling down reloads from every face.
    m_scroll = new QScrollArea(m_body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    for (const PageState state : {PageState::error, PageState::empty, PageState::list})
        m_body->setPage(state, m_scroll);
    layout->addWidget(m_body, 1);

    connect(m_refresh, &QToolButton::clicked, this, &NotificationsInboxScreen::refresh);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this,
            &NotificationsInboxScreen::refresh);
    connect(m_markAll, &QPushButton::clicked, this,
            [this] { m_tasks.start(markAllRead(), u"[Notifications] mark all read"_s); });

    m_feed = m_container.listen(notificationFeedProvider,
                                [this](const Feed *, const Feed &) { onFeedChanged(); });
    // Only the "Mark all read" button depends on the count.
    m_count = m_container.listen(unreadCountProvider,
                                 [this](const AsyncValue<int> *, const AsyncValue<int> &next) {
                                     m_markAll->setEnabled(unreadCountOf(next) >= 1);
                                 });
    rebuild();
}

NotificationsInboxScreen::~NotificationsInboxScreen()
{
    m_feed.close();
    m_count.close();
}

NotificationsInboxScreen::BodyState NotificationsInboxScreen::bodyState() const
{
    return m_body->state();
}

QList<NotificationTile *> NotificationsInboxScreen::tiles() const
{
    if (!m_scroll->widget())
        return {};
    return m_scroll->widget()->findChildren<NotificationTile *>();
}

void NotificationsInboxScreen::refresh()
{
    m_pollAfterFeed = true;
    m_container.invalidate(notificationFeedProvider);
}

void NotificationsInboxScreen::onFeedChanged()
{
    const Feed feed = m_container.read(notificationFeedProvider);
    if (m_pollAfterFeed && !feed.isLoading()) {
        m_pollAfterFeed = false;
        // Only after a good load; a failed one shows its error and leaves the count alone.
        if (!feed.hasError())
            pollSoon();
    }
    rebuild();
}

void NotificationsInboxScreen::pollSoon()
{
    const auto poller = m_container.read(notificationPollerProvider);
    m_tasks.start(poller->pollNow(), u"[Notifications] poll"_s);
}

void NotificationsInboxScreen::rebuild()
{
    m_markAll->setEnabled(unreadCountOf(m_container.read(unreadCountProvider)) >= 1);

    const Feed feed = m_container.read(notificationFeedProvider);
    const PageState next =
        pageStateOf(feed, [](const QList<AppNotification> &list) { return list.isEmpty(); });
    if (next == PageState::loading) {
        m_body->setState(next);
        return;
    }
    if (feed.isLoading() && m_body->state() == PageState::list && !tiles().isEmpty())
        return; // the previous list stays while reloading

    const int scrollPosition = m_scroll->verticalScrollBar()->value();
    m_retry = nullptr;
    QWidget *content = nullptr;
    if (next == PageState::error) {
        content = messagePage(LineIcon::error, u"Failed to load notifications"_s,
                              failureText(feed.error()));
    } else if (next == PageState::empty) {
        content = messagePage(LineIcon::inbox, u"No notifications yet"_s,
                              u"Storefront orders and other alerts will show up here."_s);
    } else {
        content = new QWidget;
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const QDateTime now = m_container.read(clockProvider)->now();
        bool first = true;
        for (const AppNotification &notification : *feed.valueOrNull()) {
            if (!first)
                list->addWidget(divider(content));
            first = false;
            auto *tile = new NotificationTile(notification, now, content);
            connect(tile, &NotificationTile::tapped, this, [this, notification] {
                m_tasks.start(open(notification), u"[Notifications] open"_s);
            });
            list->addWidget(tile);
        }
        list->addStretch(1);
    }
    m_scroll->setWidget(content); // deletes the previous content
    m_scroll->verticalScrollBar()->setValue(scrollPosition);
    m_body->setState(next);
}

QWidget *NotificationsInboxScreen::messagePage(LineIcon icon, const QString &title,
                                               const QString &detail)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 48, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    auto *image = new QLabel(page);
    const bool isError = icon == LineIcon::error;
    image->setPixmap(lineIconPixmap(icon, isError ? colors.error : colors.onSurfaceVariant, 48,
                                    devicePixelRatioF()));
    column->addWidget(image, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title, page);
    heading->setObjectName(u"messageTitle"_s);
    heading->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    // The error comes from the server or the network: plain text only.
    QLabel *text = plainLabel(detail, page);
    text->setObjectName(u"messageDetail"_s);
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    if (isError) {
        m_retry = new QPushButton(u"Retry"_s, page);
        m_retry->setObjectName(u"retryButton"_s);
        connect(m_retry, &QPushButton::clicked, this, &NotificationsInboxScreen::refresh);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);
    return page;
}

QCoro::Task<> NotificationsInboxScreen::open(AppNotification notification)
{
    QPointer<NotificationsInboxScreen> self(this);
    if (notification.isUnread()) {
        // A failed read mark is not reported: the link is followed all the same.
        try {
            const auto actions = m_container.read(notificationInboxActionsProvider);
            co_await actions->markRead(notification.id());
        } catch (...) {
            qCDebug(lcNotifications).noquote()
                << u"[Notifications] Read mark failed: "_s + describe(std::current_exception());
        }
        if (!self)
            co_return;
    }
    const std::optional<QString> url = notificationLinkUrl(notification);
    if (!url || !m_router || !isVisible())
        co_return;
    followNotificationLink(*url, *m_router, m_container.read(externalUrlOpenerProvider));
}

QCoro::Task<> NotificationsInboxScreen::markAllRead()
{
    QPointer<NotificationsInboxScreen> self(this);
    try {
        const auto actions = m_container.read(notificationInboxActionsProvider);
        co_await actions->markAllRead();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && self->isVisible())
            SnackBar::show(self, u"Failed to mark all read: "_s + failureText(error));
    }
}

} // namespace kelvra

#include "moc_notifications_inbox_screen.cpp"
