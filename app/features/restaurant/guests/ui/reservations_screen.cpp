#include "features/restaurant/guests/ui/reservations_screen.h"

#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/guests/state/reservations_provider.h"
#include "features/restaurant/guests/state/seat_prompt_tables.h"
#include "features/restaurant/guests/ui/table_id_prompt_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QFontInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QColor reservationsChipColor(const QString &hex)
{
    QString text = hex;
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    if (text.size() == 6)
        text.prepend(u"FF"_s);
    bool ok = false;
    const uint argb = text.toUInt(&ok, 16);
    return ok && text.size() == 8 ? QColor::fromRgba(argb) : QColor(u"#9E9E9E"_s);
}

QLabel *reservationsChip(const QString &label, const QString &hex, QWidget *parent)
{
    const QColor color = reservationsChipColor(hex);
    auto *chip = plainLabel(label, parent);
    chip->setObjectName(u"reservationsStatusChip"_s);
    QColor fill = color;
    fill.setAlphaF(0.12);
    QColor border = color;
    border.setAlphaF(0.4);
    chip->setStyleSheet(
        u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
        " padding: 2px 8px; font-size: 11pt; font-weight: 600; }"_s.arg(
            color.name(QColor::HexArgb), fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    return chip;
}

QString reservationsStartText(const QDateTime &start)
{
    // The locale's hour and minute with its day period ("7:30 PM"); never seconds.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(u":ss"_s).remove(u".ss"_s);
    return QLocale().toString(start.toLocalTime().time(), format);
}

// A row's action controls: side by side in the wide form; in the narrow form in `box`, wrapping
// onto further lines when the row is too narrow for them.
QLayout *reservationsActionsLayout(bool wide, QWidget *row, QWidget *&box)
{
    if (wide)
        return new QHBoxLayout;
    box = new QWidget(row);
    box->setObjectName(u"rowActions"_s);
    return new WrappingItemLayout(box, 8);
}

QScrollArea *reservationsListPage(QVBoxLayout *&column, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rows = new QWidget;
    column = new QVBoxLayout(rows);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addStretch(1);
    scroll->setWidget(rows);
    return scroll;
}

QWidget *reservationsEmptyPage(LineIcon icon, const QString &title, const QString &message,
                               const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setPixmap(lineIconPixmap(icon, appliedTheme().colors().onSurfaceVariant, 56,
                                   page->devicePixelRatioF()));
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, page), 0, Qt::AlignHCenter);
    QLabel *text = plainLabel(message, page);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

void clearReservationsColumn(QVBoxLayout *column)
{
    while (column->count() > 1) {
        QLayoutItem *item = column->takeAt(0);
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

QString reservationStatusLabel(ReservationStatus status)
{
    switch (status) {
    case ReservationStatus::pending:
        return u"Pending"_s;
    case ReservationStatus::confirmed:
        return u"Confirmed"_s;
    case ReservationStatus::seated:
        return u"Seated"_s;
    case ReservationStatus::completed:
        return u"Completed"_s;
    case ReservationStatus::cancelled:
        return u"Cancelled"_s;
    case ReservationStatus::noShow:
        return u"No-show"_s;
    }
    return {};
}

QString reservationStatusColor(ReservationStatus status)
{
    switch (status) {
    case ReservationStatus::pending:
        return u"#FFA000"_s;
    case ReservationStatus::confirmed:
        return u"#4CAF50"_s;
    case ReservationStatus::seated:
        return u"#2196F3"_s;
    case ReservationStatus::completed:
        return u"#9E9E9E"_s;
    case ReservationStatus::cancelled:
        return u"#F44336"_s;
    case ReservationStatus::noShow:
        return u"#9C27B0"_s;
    }
    return {};
}

QString waitlistStatusLabel(WaitlistStatus status)
{
    switch (status) {
    case WaitlistStatus::waiting:
        return u"Waiting"_s;
    case WaitlistStatus::notified:
        return u"Notified"_s;
    case WaitlistStatus::seated:
        return u"Seated"_s;
    case WaitlistStatus::left:
        return u"Left"_s;
    case WaitlistStatus::cancelled:
        return u"Cancelled"_s;
    }
    return {};
}

QString waitlistStatusColor(WaitlistStatus status)
{
    switch (status) {
    case WaitlistStatus::waiting:
        return u"#FFA000"_s;
    case WaitlistStatus::notified:
        return u"#2196F3"_s;
    case WaitlistStatus::seated:
        return u"#4CAF50"_s;
    case WaitlistStatus::left:
        return u"#9E9E9E"_s;
    case WaitlistStatus::cancelled:
        return u"#F44336"_s;
    }
    return {};
}

int reservationsWideRowWidth(const QWidget *widget)
{
    // The size the user's font gives a 14-point text, over 14.
    QFont probe = widget->font();
    probe.setPointSizeF(14);
    const double scale = std::clamp(QFontInfo(probe).pointSizeF() / 14.0, 1.0, 2.5);
    return int(700 * scale);
}

ReservationsScreen::ReservationsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"ReservationsScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 4);
    auto *calendar = new QLabel(this);
    calendar->setPixmap(lineIconPixmap(LineIcon::dateRange, appliedTheme().colors().primary, 24,
                                       devicePixelRatioF()));
    header->addWidget(calendar);
    QLabel *title = styledPlainLabel(u"Reservations"_s, u"titleLarge"_s, this);
    title->setObjectName(u"reservationsTitle"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"reservationsRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface));
    connect(m_refresh, &QToolButton::clicked, this, [this] { refreshAll(); });
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"reservationsTabs"_s);
    const auto body = [](PageStateView *&view, QVBoxLayout *&rows, QWidget *&error,
                         const QString &name, QWidget *empty) {
        view = new PageStateView;
        view->setObjectName(name + u"Body"_s);
        view->setPage(PageState::list, reservationsListPage(rows, name + u"List"_s));
        view->setPage(PageState::empty, empty);
        error = new QWidget;
        error->setObjectName(name + u"Error"_s);
        view->setPage(PageState::error, error);
    };
    body(m_todayBody, m_todayColumn, m_todayError, u"reservationsToday"_s,
         reservationsEmptyPage(LineIcon::dateRange, u"No reservations today"_s,
                               u"Fresh bookings will appear here."_s, u"reservationsTodayEmpty"_s));
    body(m_waitlistBody, m_waitlistColumn, m_waitlistError, u"reservationsWaitlist"_s,
         reservationsEmptyPage(LineIcon::people, u"Waitlist is empty"_s,
                               u"Walk-in guests will appear here once seated."_s,
                               u"reservationsWaitlistEmpty"_s));
    for (QWidget *error : {m_todayError, m_waitlistError}) {
        auto *lines = new QVBoxLayout(error);
        lines->addStretch(1);
        auto *icon = new QLabel(error);
        icon->setPixmap(lineIconPixmap(LineIcon::error, appliedTheme().colors().error, 40,
                                       devicePixelRatioF()));
        lines->addWidget(icon, 0, Qt::AlignHCenter);
        lines->addWidget(styledPlainLabel(u"Failed to load"_s, u"titleMedium"_s, error), 0,
                         Qt::AlignHCenter);
        QLabel *text = plainLabel(QString(), error);
        text->setObjectName(u"reservationsErrorText"_s);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        lines->addWidget(text);
        QPushButton *retry = makeButton(ButtonKind::filled, u"Retry"_s, error);
        retry->setObjectName(u"reservationsRetry"_s);
        connect(retry, &QPushButton::clicked, this, [this] { refreshAll(); });
        lines->addWidget(retry, 0, Qt::AlignHCenter);
        lines->addStretch(1);
    }
    // Pulling either list down refreshes both.
    for (PageStateView *view : {m_todayBody, m_waitlistBody}) {
        if (auto *area = qobject_cast<QScrollArea *>(view->page(PageState::list))) {
            auto *pull = new PullToRefreshWatcher(area);
            connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] { refreshAll(); });
        }
    }
    m_tabs->addTab(m_todayBody, u"Today"_s);
    m_tabs->addTab(m_waitlistBody, u"Waitlist"_s);
    column->addWidget(m_tabs, 1);

    m_state =
        m_container.listen(reservationsProvider, [this](const ReservationsState *,
                                                        const ReservationsState &) { present(); });
    present();
    // Each visit loads afresh, after the first frame.
    loadSoon(this, WhenHidden::load, [this] { refreshAll(); });
}

ReservationsScreen::~ReservationsScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<ReservationsNotifier> ReservationsScreen::holder() const
{
    return m_container.notifier(reservationsProvider);
}

void ReservationsScreen::refreshAll()
{
    m_tasks.start(holder()->refreshAll(), u"reservations refresh"_s);
}

void ReservationsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= reservationsWideRowWidth(this);
    if (wide != m_wide) {
        m_wide = wide;
        present();
    }
}

void ReservationsScreen::present()
{
    const ReservationsState state = m_container.read(reservationsProvider);
    const auto show = [](PageStateView *view, QWidget *errorPage, bool hasRows, bool empty,
                         const std::optional<QString> &error) {
        if (error) {
            errorPage->findChild<QLabel *>(u"reservationsErrorText"_s)->setText(*error);
            view->setState(PageState::error);
        } else if (!hasRows) {
            view->setState(PageState::loading);
        } else {
            view->setState(empty ? PageState::empty : PageState::list);
        }
    };
    show(m_todayBody, m_todayError, state.today.rows.has_value(),
         !state.today.rows || state.today.rows->isEmpty(), state.today.error);
    show(m_waitlistBody, m_waitlistError, state.waitlist.rows.has_value(),
         !state.waitlist.rows || state.waitlist.rows->isEmpty(), state.waitlist.error);

    clearReservationsColumn(m_todayColumn);
    m_reservationRows.clear();
    for (const ReservationModel &reservation :
         state.today.rows.value_or(QList<ReservationModel>{})) {
        QWidget *row = reservationRowWidget(reservation);
        m_reservationRows.insert(reservation.id(), row);
        m_todayColumn->insertWidget(m_todayColumn->count() - 1, row);
    }
    clearReservationsColumn(m_waitlistColumn);
    m_waitlistRows.clear();
    for (const WaitlistEntryModel &entry :
         state.waitlist.rows.value_or(QList<WaitlistEntryModel>{})) {
        QWidget *row = waitlistRowWidget(entry);
        m_waitlistRows.insert(entry.id(), row);
        m_waitlistColumn->insertWidget(m_waitlistColumn->count() - 1, row);
    }
}

QWidget *ReservationsScreen::reservationRowWidget(const ReservationModel &reservation)
{
    auto *row = new QFrame;
    row->setObjectName(u"reservationRow"_s);
    row->setProperty("card", true);
    const QString start = reservationsStartText(reservation.reservationTime());
    QStringList details;
    if (reservation.phone() && !reservation.phone()->isEmpty())
        details << *reservation.phone();
    if (reservation.tableName() && !reservation.tableName()->isEmpty())
        details << u"Table "_s + *reservation.tableName();
    if (reservation.specialRequests() && !reservation.specialRequests()->isEmpty())
        details << *reservation.specialRequests();
    QLabel *chip = reservationsChip(reservationStatusLabel(reservation.status()),
                                    reservationStatusColor(reservation.status()), row);

    // The actions: "Confirm" while pending, "Seat" while pending or confirmed, the menu always.
    // A row without an id offers them disabled. Narrow, they wrap.
    QWidget *actionsBox = nullptr;
    QLayout *actions = reservationsActionsLayout(m_wide, row, actionsBox);
    const bool actionable = !reservation.id().isEmpty();
    const ReservationStatus status = reservation.status();
    if (status == ReservationStatus::pending) {
        QPushButton *confirm = makeButton(ButtonKind::text, u"Confirm"_s, row);
        confirm->setObjectName(u"reservationConfirm"_s);
        confirm->setEnabled(actionable);
        connect(confirm, &QPushButton::clicked, this, [this, reservation] {
            const QString id = reservation.id();
            runAction(u"Confirmed "_s + reservation.guestName(), u"Failed to confirm: "_s,
                      [holder = holder(), id] { return holder->confirm(id); });
        });
        actions->addWidget(confirm);
    }
    if (status == ReservationStatus::pending || status == ReservationStatus::confirmed) {
        QPushButton *seat = makeButton(ButtonKind::filled, u"Seat"_s, row);
        seat->setObjectName(u"reservationSeat"_s);
        seat->setEnabled(actionable);
        connect(seat, &QPushButton::clicked, this,
                [this, reservation] { seatReservation(reservation); });
        actions->addWidget(seat);
    }
    auto *more = new QToolButton(row);
    more->setObjectName(u"reservationMenu"_s);
    more->setIcon(lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurface));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setAutoRaise(true);
    more->setEnabled(actionable);
    if (!m_wide)
        more->setToolTip(u"Reservation actions"_s);
    auto *menu = new QMenu(more);
    QAction *noShow = menu->addAction(u"Mark no-show"_s);
    noShow->setData(u"no_show"_s);
    connect(noShow, &QAction::triggered, this, [this, reservation] {
        const QString id = reservation.id();
        runAction(u"Marked no-show: "_s + reservation.guestName(), u"Failed to mark no-show: "_s,
                  [holder = holder(), id] { return holder->markNoShow(id); });
    });
    more->setMenu(menu);
    actions->addWidget(more);

    QLabel *name = styledPlainLabel(reservation.guestName(), u"titleMedium"_s, row);
    name->setObjectName(u"reservationGuest"_s);
    if (m_wide) {
        auto *line = new QHBoxLayout(row);
        auto *when = new QVBoxLayout;
        auto *time = styledPlainLabel(start, u"titleSmall"_s, row);
        time->setObjectName(u"reservationTime"_s);
        QFont bold = time->font();
        bold.setBold(true);
        time->setFont(bold);
        when->addWidget(time);
        when->addWidget(plainLabel(QString::number(reservation.partySize()) + u"p"_s, row));
        auto *whenBox = new QWidget(row);
        whenBox->setFixedWidth(72);
        whenBox->setLayout(when);
        line->addWidget(whenBox);
        auto *middle = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        top->addWidget(name);
        top->addWidget(chip);
        top->addStretch(1);
        middle->addLayout(top);
        QLabel *detail = plainLabel(details.join(u" · "_s), row);
        detail->setObjectName(u"reservationDetails"_s);
        detail->setProperty("muted", true);
        middle->addWidget(detail);
        line->addLayout(middle, 1);
        line->addLayout(actions);
    } else {
        auto *lines = new QVBoxLayout(row);
        lines->addWidget(name);
        auto *when = new QHBoxLayout;
        QLabel *time = plainLabel(
            start + u" · "_s + QString::number(reservation.partySize()) + u" guests"_s, row);
        time->setObjectName(u"reservationTime"_s);
        when->addWidget(time);
        when->addWidget(chip);
        when->addStretch(1);
        lines->addLayout(when);
        for (const QString &detail : details) {
            QLabel *text = plainLabel(detail, row);
            text->setObjectName(u"reservationDetail"_s);
            lines->addWidget(text);
        }
        lines->addWidget(actionsBox);
    }
    return row;
}

QWidget *ReservationsScreen::waitlistRowWidget(const WaitlistEntryModel &entry)
{
    auto *row = new QFrame;
    row->setObjectName(u"waitlistRow"_s);
    row->setProperty("card", true);
    const WaitlistStatus status = entry.status();
    const bool actionable = !entry.id().isEmpty();
    QLabel *chip = reservationsChip(waitlistStatusLabel(status), waitlistStatusColor(status), row);
    const QString quoted = entry.quotedWaitMinutes() > 0
                               ? u"Quoted "_s + QString::number(entry.quotedWaitMinutes()) + u"m"_s
                               : QString();
    QWidget *actionsBox = nullptr;
    QLayout *actions = reservationsActionsLayout(m_wide, row, actionsBox);
    if (status == WaitlistStatus::waiting) {
        QPushButton *notify =
            makeButton(ButtonKind::text, lineIcon(LineIcon::bell, appliedTheme().colors().primary),
                       u"Notify"_s, row);
        notify->setObjectName(u"waitlistNotify"_s);
        notify->setEnabled(actionable);
        connect(notify, &QPushButton::clicked, this, [this, entry] {
            const QString id = entry.id();
            runAction(u"Notified "_s + entry.guestName(), u"Failed to notify: "_s,
                      [holder = holder(), id] { return holder->notifyWaitlistGuest(id); });
        });
        actions->addWidget(notify);
    }
    if (status == WaitlistStatus::waiting || status == WaitlistStatus::notified) {
        QPushButton *seat = makeButton(ButtonKind::filled, u"Seat"_s, row);
        seat->setObjectName(u"waitlistSeat"_s);
        seat->setEnabled(actionable);
        connect(seat, &QPushButton::clicked, this, [this, entry] { seatParty(entry); });
        actions->addWidget(seat);
    }
    auto *more = new QToolButton(row);
    more->setObjectName(u"waitlistMenu"_s);
    more->setIcon(lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurface));
    more->setPopupMode(QToolButton::InstantPopup);
    more->setAutoRaise(true);
    more->setEnabled(actionable);
    if (!m_wide)
        more->setToolTip(u"Waitlist actions"_s);
    auto *menu = new QMenu(more);
    QAction *remove = menu->addAction(u"Remove"_s);
    remove->setData(u"remove"_s);
    connect(remove, &QAction::triggered, this, [this, entry] { removeParty(entry); });
    more->setMenu(menu);
    actions->addWidget(more);

    const QString phone = entry.phone().value_or(QString());
    if (m_wide) {
        auto *line = new QHBoxLayout(row);
        QLabel *position = plainLabel(QString::number(entry.queuePosition()), row);
        position->setObjectName(u"waitlistPosition"_s);
        position->setAlignment(Qt::AlignCenter);
        position->setFixedSize(32, 32);
        line->addWidget(position);
        auto *middle = new QVBoxLayout;
        QLabel *name = styledPlainLabel(entry.guestName(), u"titleMedium"_s, row);
        name->setObjectName(u"waitlistGuest"_s);
        middle->addWidget(name);
        QStringList parts{QString::number(entry.partySize()) +
                              (entry.partySize() == 1 ? u" guest"_s : u" guests"_s),
                          phone};
        if (!quoted.isEmpty())
            parts << quoted;
        QLabel *detail = plainLabel(parts.join(u" · "_s), row);
        detail->setObjectName(u"waitlistDetails"_s);
        middle->addWidget(detail);
        line->addLayout(middle, 1);
        line->addWidget(chip);
        line->addLayout(actions);
    } else {
        auto *lines = new QVBoxLayout(row);
        QLabel *name =
            styledPlainLabel(QString::number(entry.queuePosition()) + u". "_s + entry.guestName(),
                             u"titleMedium"_s, row);
        name->setObjectName(u"waitlistGuest"_s);
        lines->addWidget(name);
        auto *party = new QHBoxLayout;
        QLabel *detail =
            plainLabel(QString::number(entry.partySize()) + u" guests · "_s + phone, row);
        detail->setObjectName(u"waitlistDetails"_s);
        party->addWidget(detail);
        party->addWidget(chip);
        party->addStretch(1);
        lines->addLayout(party);
        if (!quoted.isEmpty()) {
            QLabel *quote = plainLabel(quoted, row);
            quote->setObjectName(u"waitlistQuoted"_s);
            lines->addWidget(quote);
        }
        lines->addWidget(actionsBox);
    }
    return row;
}

void ReservationsScreen::runAction(QString success, QString failurePrefix,
                                   std::function<QCoro::Task<std::optional<QString>>()> call)
{
    QPointer<ReservationsScreen> self(this);
    const auto acting =
        [](QPointer<ReservationsScreen> screen, QString done, QString prefix,
           std::function<QCoro::Task<std::optional<QString>>()> run) -> QCoro::Task<> {
        const std::optional<QString> failure = co_await run();
        if (!screen)
            co_return;
        if (failure)
            SnackBar::show(screen, prefix + *failure, {.tone = SnackBarTone::error});
        else if (!done.isEmpty())
            SnackBar::show(screen, done);
    };
    m_tasks.start(acting(self, std::move(success), std::move(failurePrefix), std::move(call)),
                  u"reservations action"_s);
}

void ReservationsScreen::seatReservation(const ReservationModel &reservation)
{
    QPointer<ReservationsScreen> self(this);
    const auto seating = [](QPointer<ReservationsScreen> screen, ProviderContainer *container,
                            ReservationModel booking) -> QCoro::Task<> {
        const std::optional<QString> table =
            co_await promptForTable(screen, *container, booking.partySize());
        if (!screen || !table || table->isEmpty())
            co_return;
        const QString id = booking.id();
        const QString at = *table;
        screen->runAction(
            seatPromptSeatedText(booking.guestName(), container->read(floorPlanProvider), at),
            u"Failed to seat: "_s,
            [holder = screen->holder(), id, at] { return holder->seat(id, at); });
    };
    m_tasks.start(seating(self, &m_container, reservation), u"reservations seat"_s);
}

void ReservationsScreen::seatParty(const WaitlistEntryModel &entry)
{
    QPointer<ReservationsScreen> self(this);
    const auto seating = [](QPointer<ReservationsScreen> screen, ProviderContainer *container,
                            WaitlistEntryModel party) -> QCoro::Task<> {
        const std::optional<QString> table =
            co_await promptForTable(screen, *container, party.partySize());
        if (!screen || !table || table->isEmpty())
            co_return;
        const QString id = party.id();
        const QString at = *table;
        screen->runAction(
            seatPromptSeatedText(party.guestName(), container->read(floorPlanProvider), at),
            u"Failed to seat: "_s,
            [holder = screen->holder(), id, at] { return holder->seatWaitlistGuest(id, at); });
    };
    m_tasks.start(seating(self, &m_container, entry), u"reservations seat"_s);
}

void ReservationsScreen::removeParty(const WaitlistEntryModel &entry)
{
    QPointer<ReservationsScreen> self(this);
    const auto removing = [](QPointer<ReservationsScreen> screen,
                             WaitlistEntryModel party) -> QCoro::Task<> {
        const bool yes = co_await confirm(screen, u"Remove from waitlist?"_s,
                                          party.guestName() + u" will be removed from the queue."_s,
                                          u"Remove"_s, u"Cancel"_s, true);
        if (!screen || !yes)
            co_return;
        const QString id = party.id();
        screen->runAction(QString(), u"Failed to remove: "_s, [holder = screen->holder(), id] {
            return holder->removeFromWaitlist(id);
        });
    };
    m_tasks.start(removing(self, entry), u"reservations remove"_s);
}

} // namespace kelvra
