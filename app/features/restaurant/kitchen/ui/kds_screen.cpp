#include "features/restaurant/kitchen/ui/kds_screen.h"

#include "features/restaurant/common/state/kds_device_printing.h"
#include "features/restaurant/common/state/restaurant_realtime_provider.h"
#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_printing_controls.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool kdsScreenRefreshingEvent(const QString &event)
{
    return event == u"ticket.created"_s || event == u"ticket.updated"_s ||
           event == u"ticket.started"_s || event == u"ticket.completed"_s;
}

// A held notifier's task, with the notifier kept alive until it ends.
QCoro::Task<> kdsScreenHeld(std::shared_ptr<KdsNotifier> holder, QCoro::Task<> task)
{
    co_await std::move(task);
    (void)holder;
}

using KdsScreenSessionKey = std::pair<std::optional<QString>, std::optional<StoreBackend>>;

bool kdsScreenSameCounts(const std::optional<AllDayCount> &a, const std::optional<AllDayCount> &b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    if (a->items.size() != b->items.size())
        return false;
    for (qsizetype at = 0; at < a->items.size(); ++at) {
        if (a->items.at(at).name != b->items.at(at).name ||
            a->items.at(at).totalQuantity != b->items.at(at).totalQuantity)
            return false;
    }
    return true;
}

// Everything of the state the page shows or acts on after showing it.
bool kdsScreenShowsTheSame(const KdsState &a, const KdsState &b)
{
    const auto loadingView = [](const KdsState &s) { return s.isLoading && s.stations.isEmpty(); };
    return a.tickets.isSharedWith(b.tickets) && a.stations == b.stations &&
           a.selectedStationId == b.selectedStationId && a.summary == b.summary &&
           kdsScreenSameCounts(a.allDay, b.allDay) && loadingView(a) == loadingView(b) &&
           a.error == b.error && a.isKdsMode == b.isKdsMode && a.expoMode == b.expoMode &&
           a.soundEnabled == b.soundEnabled && a.lastBumpedTicketId == b.lastBumpedTicketId &&
           a.lastBumpedAt == b.lastBumpedAt;
}

} // namespace

KdsScreen::KdsScreen(ProviderContainer &container, std::shared_ptr<AlertSound> sound,
                     QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_clock(*container.read(clockProvider))
    , m_sound(std::move(sound))
{
    setObjectName(u"KdsScreen"_s);
    setFocusPolicy(Qt::StrongFocus);
    m_pages = new QStackedLayout(this);

    m_loadingView = new QWidget(this);
    m_loadingView->setObjectName(u"kdsLoading"_s);
    {
        auto *column = new QVBoxLayout(m_loadingView);
        column->addStretch(1);
        auto *spinner = new QProgressBar(m_loadingView);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(160, 6);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch(1);
    }
    m_pages->addWidget(m_loadingView);

    m_errorView = new QWidget(this);
    m_errorView->setObjectName(u"kdsErrorView"_s);
    {
        auto *column = new QVBoxLayout(m_errorView);
        column->addStretch(1);
        auto *icon = new QLabel(m_errorView);
        icon->setObjectName(u"kdsErrorIcon"_s);
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        QLabel *title = plainLabel(u"Failed to load KDS"_s, m_errorView);
        title->setProperty("textStyle", u"titleLarge"_s);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        m_errorText = plainLabel(QString(), m_errorView);
        m_errorText->setObjectName(u"kdsErrorText"_s);
        m_errorText->setWordWrap(true);
        m_errorText->setAlignment(Qt::AlignCenter);
        m_errorText->setProperty("muted", true);
        column->addWidget(m_errorText);
        m_retry = makeButton(ButtonKind::filled, u"Retry"_s, m_errorView);
        m_retry->setObjectName(u"kdsRetry"_s);
        connect(m_retry, &QPushButton::clicked, this, [this] {
            const auto held = holder();
            run(kdsScreenHeld(held, held->loadStations()));
        });
        column->addWidget(m_retry, 0, Qt::AlignCenter);
        column->addStretch(1);
    }
    m_pages->addWidget(m_errorView);

    m_content = new QWidget(this);
    m_content->setObjectName(u"kdsContent"_s);
    auto *page = new QVBoxLayout(m_content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    KdsHeaderActions headerActions;
    headerActions.stationChosen = [this](const QString &id) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->selectStation(id)));
    };
    headerActions.refresh = [this] {
        const auto held = holder();
        run(kdsScreenHeld(held, held->refreshTickets()));
    };
    headerActions.toggleKdsMode = [this] { holder()->toggleKdsMode(); };
    headerActions.toggleExpo = [this] { holder()->toggleExpoMode(); };
    headerActions.toggleSound = [this] { holder()->toggleSound(); };
    headerActions.showPrinting = [this] { run(showPrinting()); };
    m_header = new KdsHeader(std::move(headerActions), m_content);
    page->addWidget(m_header);

    m_attention = makeButton(ButtonKind::text, u"Printing needs attention"_s, m_content);
    m_attention->setObjectName(u"kdsPrintingAttention"_s);
    m_attention->setProperty("destructive", true);
    connect(m_attention, &QPushButton::clicked, this, [this] { run(showPrinting()); });
    page->addWidget(m_attention, 0, Qt::AlignLeft);

    m_scroll = new QScrollArea(m_content);
    m_scroll->setObjectName(u"kdsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget;
    body->setObjectName(u"kdsScrollBody"_s);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new QFrame(body);
    m_banner->setObjectName(u"kdsErrorBanner"_s);
    m_banner->setProperty("card", true);
    {
        auto *row = new QHBoxLayout(m_banner);
        row->setContentsMargins(16, 8, 8, 8);
        m_bannerText = plainLabel(QString(), m_banner);
        m_bannerText->setObjectName(u"kdsErrorBannerText"_s);
        m_bannerText->setWordWrap(true);
        m_bannerText->setProperty("error", true);
        row->addWidget(m_bannerText, 1);
        QPushButton *retry = makeButton(ButtonKind::text, u"Retry"_s, m_banner);
        retry->setObjectName(u"kdsBannerRetry"_s);
        connect(retry, &QPushButton::clicked, this, [this] {
            const auto held = holder();
            held->clearError();
            run(kdsScreenHeld(held, held->refreshTickets()));
        });
        row->addWidget(retry);
        QPushButton *dismiss = makeButton(ButtonKind::text, u"Dismiss"_s, m_banner);
        dismiss->setObjectName(u"kdsBannerDismiss"_s);
        connect(dismiss, &QPushButton::clicked, this, [this] { holder()->clearError(); });
        row->addWidget(dismiss);
    }
    column->addWidget(m_banner);
    m_allDay = new KdsAllDayStrip(body);
    column->addWidget(m_allDay);

    KdsTicketActions ticketActions;
    ticketActions.start = [this](const QString &id) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->startTicket(id)));
    };
    ticketActions.ready = [this](const QString &id) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->markReady(id)));
    };
    ticketActions.bump = [this](const QString &id) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->bumpTicket(id)));
    };
    ticketActions.requeue = [this](const QString &id) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->requeueTicket(id)));
    };
    m_board = new KdsTicketBoard(m_clock, std::move(ticketActions), body);
    column->addWidget(m_board, 1);
    m_scroll->setWidget(body);
    page->addWidget(m_scroll, 1);

    m_footer = new KdsFooter(m_content);
    page->addWidget(m_footer);
    m_pages->addWidget(m_content);

    m_state = m_container.listen(kdsProvider, [this](const KdsState *, const KdsState &) {
        // A holder made anew (another store, another interval) takes the polling over.
        if (m_started && holder() != m_started) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isOnScreen())
                        startPolling();
                },
                Qt::QueuedConnection);
        }
        // A poll's steps (loading, the same stations, the same counts) often change nothing
        // the page shows.
        const KdsState shown = m_container.read(kdsProvider);
        if (m_presented && kdsScreenShowsTheSame(*m_presented, shown))
            return;
        m_presented = std::make_unique<KdsState>(shown);
        present();
        // The alert and the undo bar follow the tickets and the bump: a state with the same ones
        // as the one handed on last would change neither.
        if (m_afterQueued && shown.tickets.isSharedWith(m_afterQueued->tickets) &&
            shown.stations == m_afterQueued->stations &&
            shown.lastBumpedAt == m_afterQueued->lastBumpedAt)
            return;
        m_afterQueued = std::make_unique<KdsState>(shown);
        // After the frame: the alert and the undo bar read the state this build showed.
        QMetaObject::invokeMethod(
            this, [this, shown] { afterPresent(shown); }, Qt::QueuedConnection);
    });
    m_printing = m_container.listenSelect(
        kdsDevicePrintingProvider,
        [](const KdsDevicePrintState &state) { return state.message().has_value(); },
        [this](const bool *, const bool &attention) {
            m_printingAttention = attention;
            present();
        });
    m_printingAttention = m_container.read(kdsDevicePrintingProvider).message().has_value();
    m_session = m_container.listenSelect(
        sessionContextProvider,
        [](const AuthState &auth) -> KdsScreenSessionKey {
            const auto &store = auth.selectedStore();
            return {store ? std::optional<QString>(store->id()) : std::nullopt,
                    auth.selectedStoreBackend()};
        },
        [this](const KdsScreenSessionKey *, const KdsScreenSessionKey &) {
            listenRealtime();
            // The container may hand out a new holder for the new store.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isOnScreen())
                        startPolling();
                },
                Qt::QueuedConnection);
        });
    listenRealtime();

    // A phone-like suspension stops polling too; a window that only lost the focus does not
    // ("inactive" is what a desktop reports for that).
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

KdsScreen::~KdsScreen()
{
    disconnect(m_lifecycleConnection);
    leaveFullScreen();
    if (m_undoBar)
        m_undoBar->dismiss();
    if (m_printingDialog)
        m_printingDialog->reject();
    stopPolling();
    m_tasks.end();
    m_state.close();
    m_session.close();
    m_realtime.close();
    m_printing.close();
}

std::shared_ptr<KdsNotifier> KdsScreen::holder() const
{
    return m_container.notifier(kdsProvider);
}

void KdsScreen::setOpenStationPrinters(std::function<void()> open)
{
    m_openStationPrinters = std::move(open);
    if (m_printingPanel)
        m_printingPanel->setConfigureAction(m_openStationPrinters);
    if (m_dialogPanel)
        m_dialogPanel->setConfigureAction(m_openStationPrinters);
}

bool KdsScreen::isOnScreen() const
{
    const QWidget *top = window();
    return isVisible() && top && !top->isMinimized() && !m_appSuspended;
}

void KdsScreen::run(QCoro::Task<> task)
{
    m_tasks.start(std::move(task), u"KdsScreen"_s);
}

void KdsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    followVisibility();
    setFocus(Qt::OtherFocusReason);
    present();
}

void KdsScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    leaveFullScreen();
    followVisibility();
}

void KdsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    present();
}

bool KdsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(
            this, [this] { followVisibility(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void KdsScreen::followVisibility()
{
    if (isOnScreen())
        startPolling();
    else
        stopPolling();
}

void KdsScreen::startPolling()
{
    const std::shared_ptr<KdsNotifier> current = holder();
    if (current != m_started) {
        if (m_started)
            m_started->stopPolling();
        m_started = current;
        present();
    }
    run(kdsScreenHeld(current, current->startPolling()));
}

void KdsScreen::stopPolling()
{
    if (m_started)
        m_started->stopPolling();
}

void KdsScreen::listenRealtime()
{
    m_realtime.close();
    const AuthState auth = m_container.read(sessionContextProvider);
    const auto &store = auth.selectedStore();
    if (!store || auth.selectedStoreBackend() != StoreBackend::restaurant)
        return;
    m_realtime = m_container.listen(
        restaurantRealtimeMessagesProvider(
            RestaurantRealtimeKey(store->id(), RestaurantRealtimeChannel::kitchen)),
        [this](const AsyncValue<RestaurantRealtimeMessage> *,
               const AsyncValue<RestaurantRealtimeMessage> &next) {
            const RestaurantRealtimeMessage *message = next.valueOrNull();
            if (!message || next.hasError() || !kdsScreenRefreshingEvent(message->event()))
                return;
            const auto held = holder();
            run(kdsScreenHeld(held, held->refreshTickets()));
        });
}

void KdsScreen::present()
{
    const KdsState state = m_container.read(kdsProvider);
    const bool wide = width() >= kKdsWideWindow;
    if (state.isLoading && state.stations.isEmpty()) {
        m_pages->setCurrentWidget(m_loadingView);
        return;
    }
    if (state.error && state.stations.isEmpty()) {
        const ColorScheme &colors = appliedTheme().colors();
        if (auto *icon = m_errorView->findChild<QLabel *>(u"kdsErrorIcon"_s))
            icon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 64));
        m_errorText->setText(*state.error);
        m_pages->setCurrentWidget(m_errorView);
        return;
    }
    m_pages->setCurrentWidget(m_content);

    // A poll that changed no ticket hands the holder's list back as it was: the board, the
    // panel and the filter are left alone then.
    const bool sameBoard = m_boardShown && state.tickets.isSharedWith(m_shownTickets) &&
                           state.stations == m_shownStations &&
                           state.selectedStationId == m_shownStationId &&
                           state.expoMode == m_shownExpo;
    if (!sameBoard) {
        m_visible = state.visibleTickets();
        m_shownTickets = state.tickets;
        m_shownStations = state.stations;
        m_shownStationId = state.selectedStationId;
        m_shownExpo = state.expoMode;
    }
    const QList<KitchenTicketModel> &visible = m_visible;
    KdsHeaderInputs inputs;
    for (const KitchenStationModel &station : state.stations) {
        if (station.showsOnKds())
            inputs.stations << station;
    }
    inputs.selectedStationId = state.selectedStationId;
    inputs.summary = state.summary;
    inputs.kdsMode = state.isKdsMode;
    inputs.expoMode = state.expoMode;
    inputs.soundOn = state.soundEnabled;
    inputs.printingNeedsAttention = m_printingAttention;
    inputs.wide = wide;
    m_header->setInputs(inputs);
    followKdsMode(state.isKdsMode);

    m_attention->setVisible(!wide && m_printingAttention);
    if (!wide && m_printingAttention)
        m_attention->setIcon(lineIcon(LineIcon::print, appliedTheme().colors().error));

    // The panel on a wide page: for the selected station (none in expo mode), collapsed.
    const std::optional<KitchenStationModel> station =
        state.expoMode ? std::nullopt : state.selectedStation();
    if (wide) {
        if (!m_printingPanel) {
            m_printingPanel =
                new KdsPrintingControls(m_container, station, visible, false, m_scroll->widget());
            m_printingPanel->setConfigureAction(m_openStationPrinters);
            static_cast<QVBoxLayout *>(m_scroll->widget()->layout())
                ->insertWidget(0, m_printingPanel);
        } else {
            m_printingPanel->setBoard(station, visible);
        }
        m_printingPanel->show();
    } else if (m_printingPanel) {
        m_printingPanel->hide();
    }

    m_banner->setVisible(state.error.has_value());
    m_bannerText->setText(state.error.value_or(QString()));
    const bool counts = state.allDay && !state.allDay->items.isEmpty();
    m_allDay->setVisible(counts);
    if (counts)
        m_allDay->setCounts(*state.allDay);
    if (!sameBoard)
        m_board->setTickets(visible);
    m_boardShown = true;
    m_footer->setVisible(state.summary.has_value());
    if (state.summary) {
        const QWidget *top = window();
        const int windowHeight = top ? top->height() : height();
        const bool compact = width() < 600 || (windowHeight < 500 && width() < kKdsWideWindow);
        m_footer->setSummary(*state.summary, compact);
    }
    refreshPrintingDialog(state);
}

void KdsScreen::followKdsMode(bool on)
{
    if (!on) {
        leaveFullScreen();
        return;
    }
    QWidget *top = window();
    if (m_fullScreenWindow || !isVisible() || !top)
        return;
    m_fullScreenWindow = top;
    m_statesBeforeFullScreen = top->windowState();
    top->setWindowState(m_statesBeforeFullScreen | Qt::WindowFullScreen);
}

void KdsScreen::leaveFullScreen()
{
    QPointer<QWidget> top = std::exchange(m_fullScreenWindow, nullptr);
    // A window on its way out keeps its state: there is nothing left to give back.
    if (top && top != this && top->isVisible())
        top->setWindowState(m_statesBeforeFullScreen);
    else if (top == this)
        setWindowState(m_statesBeforeFullScreen);
}

void KdsScreen::afterPresent(const KdsState &state)
{
    if (!isVisible()) {
        // Not looked at: the next state is handed on whatever it holds.
        m_afterQueued.reset();
        return;
    }
    maybePlayNewTicketSound(state);
    maybeShowUndoBar(state);
}

void KdsScreen::maybePlayNewTicketSound(const KdsState &state)
{
    const int count = static_cast<int>(state.newTicketCount());
    if (state.soundEnabled && m_lastNewCount < count && m_sound)
        m_sound->play();
    m_lastNewCount = count;
}

void KdsScreen::maybeShowUndoBar(const KdsState &state)
{
    // The bar lives only as long as the record it undoes: once the holder lets the record go,
    // an "UNDO" would do nothing.
    if (m_undoBar && state.lastBumpedAt != m_lastUndoTime)
        m_undoBar->dismiss();
    if (!state.lastBumpedAt || state.lastBumpedAt == m_lastUndoTime)
        return;
    m_lastUndoTime = state.lastBumpedAt;
    if (m_undoBar)
        m_undoBar->dismiss();
    SnackBarOptions options;
    options.duration = std::chrono::seconds(5);
    options.persistUntilAction = true;
    options.floating = true;
    options.clock = &m_clock;
    options.actionLabel = u"UNDO"_s;
    options.icon = LineIcon::undo;
    const std::weak_ptr<KdsNotifier> bumpedOn = m_started;
    options.onAction = [this, bumpedOn, self = QPointer<KdsScreen>(this)] {
        const std::shared_ptr<KdsNotifier> held = bumpedOn.lock();
        if (!self || !held || held != holder())
            return;
        run(kdsScreenHeld(held, held->undoLastBump()));
    };
    const QString number =
        state.lastBumpedSnapshot ? state.lastBumpedSnapshot->orderNumber() : QString();
    m_undoBar = SnackBar::show(this, u"Bumped #"_s + number, options);
}

void KdsScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const KdsState state = m_container.read(kdsProvider);
    const QList<KitchenTicketModel> visible = state.visibleTickets();
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !keypad) {
        const int at = key - Qt::Key_1;
        if (at < visible.size())
            advance(visible.at(at));
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        for (const KitchenTicketModel &ticket : visible) {
            if (kdsStatusBarLook(ticket.status()).step) {
                advance(ticket);
                break;
            }
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_U ||
        (key == Qt::Key_Z && event->modifiers().testFlag(Qt::ControlModifier))) {
        const auto held = holder();
        run(kdsScreenHeld(held, held->undoLastBump()));
        event->accept();
        return;
    }
    if (key == Qt::Key_R) {
        // The first ready ticket goes to the recall, which takes only served tickets: the
        // board holds none, so the key is taken and changes nothing.
        for (const KitchenTicketModel &ticket : visible) {
            if (ticket.status() == KitchenTicketStatus::ready) {
                const auto held = holder();
                run(kdsScreenHeld(held, held->recallTicket(ticket.id())));
                break;
            }
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KdsScreen::advance(const KitchenTicketModel &ticket)
{
    const std::optional<KdsTicketStep> step = kdsStatusBarLook(ticket.status()).step;
    if (!step)
        return;
    const auto held = holder();
    const QString id = ticket.id();
    switch (*step) {
    case KdsTicketStep::start:
        run(kdsScreenHeld(held, held->startTicket(id)));
        break;
    case KdsTicketStep::ready:
        run(kdsScreenHeld(held, held->markReady(id)));
        break;
    case KdsTicketStep::bump:
        run(kdsScreenHeld(held, held->bumpTicket(id)));
        break;
    case KdsTicketStep::requeue:
        run(kdsScreenHeld(held, held->requeueTicket(id)));
        break;
    }
}

QCoro::Task<> KdsScreen::showPrinting()
{
    if (m_printingDialog) {
        m_printingDialog->raise();
        co_return;
    }
    const QPointer<KdsScreen> self(this);
    auto *dialog = new QDialog(window());
    dialog->setObjectName(u"kdsPrintingDialog"_s);
    dialog->setWindowTitle(u"Kitchen printing"_s);
    auto *column = new QVBoxLayout(dialog);
    QLabel *title = plainLabel(u"Kitchen printing"_s, dialog);
    title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(title);
    auto *scroll = new QScrollArea(dialog);
    scroll->setObjectName(u"kdsPrintingDialogBody"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(560);
    scroll->setMinimumHeight(260);
    column->addWidget(scroll, 1);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    close->setObjectName(u"kdsPrintingDialogClose"_s);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);
    m_printingDialog = dialog;
    m_dialogPanel = nullptr;
    refreshPrintingDialog(m_container.read(kdsProvider));
    const QPointer<QDialog> shown(dialog);
    auto showing = showModal(dialog);
    co_await std::move(showing);
    // The window may have taken the dialog with it.
    delete shown.data();
    if (self)
        m_dialogPanel = nullptr;
}

void KdsScreen::refreshPrintingDialog(const KdsState &state)
{
    if (!m_printingDialog)
        return;
    auto *scroll = m_printingDialog->findChild<QScrollArea *>(u"kdsPrintingDialogBody"_s);
    if (!scroll)
        return;
    const std::optional<KitchenStationModel> station =
        state.expoMode ? std::nullopt : state.selectedStation();
    const std::optional<QString> stationId =
        station ? std::optional<QString>(station->id()) : std::nullopt;
    // Another station starts the panel afresh; the same one follows the board.
    if (m_dialogPanel && stationId == m_dialogStation) {
        m_dialogPanel->setBoard(station, state.visibleTickets());
        return;
    }
    m_dialogStation = stationId;
    m_dialogPanel = new KdsPrintingControls(m_container, station, state.visibleTickets(), true);
    m_dialogPanel->setConfigureAction(m_openStationPrinters);
    scroll->setWidget(m_dialogPanel);
}

} // namespace kelvra

#include "moc_kds_screen.cpp"
