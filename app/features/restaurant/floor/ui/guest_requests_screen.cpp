#include "features/restaurant/floor/ui/guest_requests_screen.h"

#include "features/restaurant/common/state/restaurant_realtime_provider.h"
#include "features/restaurant/common/ui/restaurant_alert_sound.h"
#include "features/restaurant/floor/state/guest_requests_provider.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr auto kGuestRequestCreatedEvent = "guest.request.created";

using GuestRequestsSessionKey = std::pair<std::optional<QString>, std::optional<StoreBackend>>;

// A held holder's task, with the holder kept alive until it ends.
QCoro::Task<> guestRequestsHeld(std::shared_ptr<GuestRequestsNotifier> holder, QCoro::Task<> task)
{
    co_await std::move(task);
    (void)holder;
}

// One request: its icon, "T4 - Bill requested", the reason over the time, the check button.
QFrame *guestRequestRow(const GuestRequest &request, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QFrame(parent);
    row->setObjectName(u"guestRequestRow"_s);
    row->setProperty("card", true);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 12, 12);
    line->setSpacing(16);
    auto *icon = new QLabel(row);
    icon->setObjectName(u"guestRequestIcon"_s);
    const bool bill = request.bill;
    icon->setProperty("bill", bill);
    icon->setPixmap(lineIconPixmap(bill ? LineIcon::longReceipt : LineIcon::bellActive,
                                   colors.primary, 28, row->devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = styledPlainLabel(guestRequestTitle(request), u"titleMedium"_s, row);
    title->setObjectName(u"guestRequestTitle"_s);
    title->setWordWrap(true);
    texts->addWidget(title);
    QLabel *subtitle = styledPlainLabel(guestRequestSubtitle(request), u"bodyMedium"_s, row);
    subtitle->setObjectName(u"guestRequestSubtitle"_s);
    subtitle->setProperty("muted", true);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto *check = new QToolButton(row);
    check->setObjectName(u"guestRequestAcknowledge"_s);
    check->setProperty("requestId", request.id);
    check->setIcon(lineIcon(LineIcon::check, colors.primary, colors.onSurfaceVariant));
    check->setIconSize(QSize(24, 24));
    check->setAutoRaise(true);
    check->setToolTip(u"Acknowledge request"_s);
    check->setAccessibleName(u"Acknowledge request"_s);
    line->addWidget(check, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

GuestRequestsScreen::GuestRequestsScreen(ProviderContainer &container, QWidget *parent)
    : GuestRequestsScreen(container, systemAlertSound(), parent)
{}

GuestRequestsScreen::GuestRequestsScreen(ProviderContainer &container,
                                         std::shared_ptr<AlertSound> sound, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_sound(std::move(sound))
{
    setObjectName(u"GuestRequestsScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(this);
    bar->setObjectName(u"guestRequestsAppBar"_s);
    bar->addTitle(u"Guest Requests"_s);
    m_refresh =
        bar->addButton({u"guestRequestsRefresh"_s, LineIcon::refresh, u"Refresh requests"_s});
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    m_alert = bar->addButton(
        {u"guestRequestsAlerts"_s, LineIcon::volumeUp, u"Mute guest request alerts"_s});
    connect(m_alert, &QToolButton::clicked, this, [this] {
        m_alertsEnabled = !m_alertsEnabled;
        presentAlertButton();
    });
    column->addWidget(bar);

    m_body = new PageStateView(this);
    m_body->setObjectName(u"guestRequestsBody"_s);
    m_retry = makeButton(ButtonKind::outlined, u"Retry requests"_s);
    m_retry->setObjectName(u"guestRequestsRetry"_s);
    connect(m_retry, &QPushButton::clicked, this, [this] { refresh(); });
    m_body->setPage(PageState::error, centredPage(m_retry));
    QLabel *empty = styledPlainLabel(u"No pending guest requests"_s, u"bodyLarge"_s);
    empty->setObjectName(u"guestRequestsEmpty"_s);
    empty->setProperty("muted", true);
    m_body->setPage(PageState::empty, centredPage(empty));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"guestRequestsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_rows = new QWidget;
    m_rows->setObjectName(u"guestRequestsRows"_s);
    m_rowColumn = new QVBoxLayout(m_rows);
    m_rowColumn->setContentsMargins(16, 16, 16, 16);
    m_rowColumn->setSpacing(8);
    m_rowColumn->addStretch(1);
    scroll->setWidget(m_rows);
    m_body->setPage(PageState::list, scroll);
    column->addWidget(m_body, 1);

    m_state = m_container.listen(
        guestRequestsProvider, [this](const GuestRequestsState *, const GuestRequestsState &) {
            // A holder made anew (another store, another interval) takes the polling over.
            if (m_started && holder() != m_started) {
                QMetaObject::invokeMethod(
                    this, [this] { followVisibility(); }, Qt::QueuedConnection);
            }
            present();
        });
    m_session = m_container.listenSelect(
        sessionContextProvider,
        [](const AuthState &auth) -> GuestRequestsSessionKey {
            const auto &store = auth.selectedStore();
            return {store ? std::optional<QString>(store->id()) : std::nullopt,
                    auth.selectedStoreBackend()};
        },
        [this](const GuestRequestsSessionKey *, const GuestRequestsSessionKey &) {
            listenRealtime();
            QMetaObject::invokeMethod(
                this, [this] { followVisibility(); }, Qt::QueuedConnection);
        });
    listenRealtime();

    // A phone-like suspension stops polling; a window that only lost the focus does not.
    const std::shared_ptr<AppLifecycle> lifecycle = m_container.read(appLifecycleProvider);
    m_lifecycleConnection = connect(lifecycle.get(), &AppLifecycle::stateChanged, this,
                                    [this](Qt::ApplicationState state) {
                                        if (state == Qt::ApplicationInactive)
                                            return;
                                        m_appSuspended = state != Qt::ApplicationActive;
                                        followVisibility();
                                    });
    present();
}

GuestRequestsScreen::~GuestRequestsScreen()
{
    disconnect(m_lifecycleConnection);
    if (m_started && m_asking)
        m_started->stopPolling();
    m_tasks.end();
    m_state.close();
    m_session.close();
    m_realtime.close();
}

std::shared_ptr<GuestRequestsNotifier> GuestRequestsScreen::holder() const
{
    return m_container.notifier(guestRequestsProvider);
}

bool GuestRequestsScreen::isOnScreen() const
{
    const QWidget *top = window();
    return isVisible() && top && !top->isMinimized() && !m_appSuspended;
}

void GuestRequestsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    followVisibility();
}

void GuestRequestsScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followVisibility();
}

bool GuestRequestsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(
            this, [this] { followVisibility(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void GuestRequestsScreen::followVisibility()
{
    const std::shared_ptr<GuestRequestsNotifier> current = holder();
    if (current != m_started) {
        if (m_started && m_asking)
            m_started->stopPolling();
        m_asking = false;
        m_started = current;
    }
    const bool wanted = isOnScreen();
    if (wanted == m_asking)
        return;
    m_asking = wanted;
    if (wanted)
        current->startPolling();
    else
        current->stopPolling();
}

void GuestRequestsScreen::listenRealtime()
{
    m_realtime.close();
    const AuthState auth = m_container.read(sessionContextProvider);
    const auto &store = auth.selectedStore();
    if (!store || auth.selectedStoreBackend() != StoreBackend::restaurant)
        return;
    m_realtime =
        m_container.listen(restaurantRealtimeMessagesProvider(RestaurantRealtimeKey(
                               store->id(), RestaurantRealtimeChannel::staff)),
                           [this](const AsyncValue<RestaurantRealtimeMessage> *,
                                  const AsyncValue<RestaurantRealtimeMessage> &next) {
                               const RestaurantRealtimeMessage *message = next.valueOrNull();
                               if (!message || next.hasError() ||
                                   message->event() != QLatin1String(kGuestRequestCreatedEvent))
                                   return;
                               refresh();
                               if (m_alertsEnabled && m_sound)
                                   m_sound->play();
                           });
}

void GuestRequestsScreen::refresh()
{
    const auto held = holder();
    m_tasks.start(guestRequestsHeld(held, held->refresh()), u"GuestRequestsScreen"_s);
}

void GuestRequestsScreen::presentAlertButton()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_alert->setIcon(
        lineIcon(m_alertsEnabled ? LineIcon::volumeUp : LineIcon::volumeOff, colors.onSurface));
    m_alert->setToolTip(m_alertsEnabled ? u"Mute guest request alerts"_s
                                        : u"Enable guest request alerts"_s);
}

void GuestRequestsScreen::present()
{
    const GuestRequestsState state = m_container.read(guestRequestsProvider);
    presentAlertButton();
    // The rows are few: made again from the list on every change. A row whose own button
    // asked for this goes after that click has ended.
    while (m_rowColumn->count() > 1) {
        QLayoutItem *item = m_rowColumn->takeAt(0);
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    if (state.error) {
        m_body->setState(PageState::error);
        return;
    }
    if (!state.loaded) {
        m_body->setState(PageState::loading);
        return;
    }
    if (state.requests.isEmpty()) {
        m_body->setState(PageState::empty);
        return;
    }
    int at = 0;
    for (const GuestRequest &request : state.requests) {
        QFrame *row = guestRequestRow(request, m_rows);
        auto *check = row->findChild<QToolButton *>(u"guestRequestAcknowledge"_s);
        check->setEnabled(!m_acknowledgingId);
        connect(check, &QToolButton::clicked, this, [this, request] { acknowledge(request); });
        m_rowColumn->insertWidget(at++, row);
    }
    m_body->setState(PageState::list);
}

void GuestRequestsScreen::acknowledge(const GuestRequest &request)
{
    if (m_acknowledgingId)
        return;
    m_acknowledgingId = request.id;
    present();
    const QPointer<GuestRequestsScreen> self(this);
    const auto held = holder();
    auto run = [](QPointer<GuestRequestsScreen> self, std::shared_ptr<GuestRequestsNotifier> held,
                  QString sessionId, QString requestId) -> QCoro::Task<> {
        bool failed = false;
        try {
            auto sending = held->acknowledge(std::move(sessionId), std::move(requestId));
            co_await std::move(sending);
        } catch (...) {
            failed = true;
        }
        if (!self)
            co_return;
        if (failed) {
            SnackBarOptions options;
            options.duration = snack_duration::standard;
            options.tone = SnackBarTone::error;
            SnackBar::show(self, u"Request could not be acknowledged. Retry."_s, options);
        }
        self->m_acknowledgingId.reset();
        self->present();
    };
    m_tasks.start(run(self, held, request.sessionId, *m_acknowledgingId),
                  u"GuestRequestsScreen acknowledge"_s);
}

QToolButton *GuestRequestsScreen::acknowledgeButton(const QString &id) const
{
    for (QToolButton *button : m_rows->findChildren<QToolButton *>(u"guestRequestAcknowledge"_s)) {
        if (button->property("requestId").toString() == id)
            return button;
    }
    return nullptr;
}

QStringList GuestRequestsScreen::rowTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_rowColumn->count(); ++i) {
        if (QWidget *row = m_rowColumn->itemAt(i)->widget())
            titles << row->findChild<QLabel *>(u"guestRequestTitle"_s)->text();
    }
    return titles;
}

} // namespace kelvra

#include "moc_guest_requests_screen.cpp"
