#include "features/sessions/ui/pos_sessions_list_screen.h"

#include "features/sessions/state/session_force_close.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/session_admin_text.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/step_up_approval.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using SessionsPage = AsyncValue<PaginatedSessions>;

std::optional<QString> sessionCashierName(const SessionModel &session)
{
    if (session.staff() && session.staff()->name() && !session.staff()->name()->isEmpty())
        return session.staff()->name();
    return std::nullopt;
}

QLabel *sessionsListLabel(const QString &text, QWidget *parent, const QString &style = {},
                          bool muted = false)
{
    QLabel *label = plainLabel(text, parent);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    return label;
}

// The status as received, after a small symbol: a dot for open, a check for reconciled, a
// padlock for anything else.
QWidget *sessionsListStatusBadge(const QString &status, const QColor &color, QWidget *parent)
{
    auto *pill = new QFrame(parent);
    pill->setObjectName(u"statusBadge"_s);
    QColor tint = color;
    tint.setAlpha(36);
    pill->setStyleSheet(u"QFrame#statusBadge { background: %1; border-radius: 10px; }"_s.arg(
        tint.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    auto *symbol = new QLabel(pill);
    const qreal ratio = pill->devicePixelRatioF();
    if (status == u"open"_s) {
        QPixmap dot(QSize(12, 12) * ratio);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(2, 2, 8, 8));
        painter.end();
        symbol->setPixmap(dot);
    } else {
        symbol->setPixmap(
            lineIconPixmap(status == u"reconciled"_s ? LineIcon::verifiedShield : LineIcon::lock,
                           color, 12, ratio));
    }
    row->addWidget(symbol);
    QLabel *text = plainLabel(status, pill);
    text->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(color.name()));
    row->addWidget(text);
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return pill;
}

QColor sessionsListStatusColor(const QString &status)
{
    if (status == u"open"_s)
        return sessionAdminColors::green();
    if (status == u"reconciled"_s)
        return sessionAdminColors::blue();
    return sessionAdminColors::grey();
}

// A small muted label over a semi-bold amount, drawn smaller when its column is too narrow
// (an amount cut with an ellipsis loses its last digits).
QWidget *sessionsListMetric(const QString &label, const QString &value, QWidget *parent,
                            QLabel **valueOut = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(sessionsListLabel(label, box, u"labelSmall"_s, true));
    auto *valueLabel = new FittedLabel(value, box);
    valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    valueLabel->setStyleSheet(u"font-weight: 600;"_s);
    column->addWidget(valueLabel);
    if (valueOut)
        *valueOut = valueLabel;
    return box;
}

QWidget *sessionsListIconLabel(LineIcon icon, const QString &text, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(4);
    auto *image = new QLabel(box);
    image->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 16, box->devicePixelRatioF()));
    row->addWidget(image);
    row->addWidget(sessionsListLabel(text, box, u"bodySmall"_s, true));
    return box;
}

} // namespace

// ---- ForceCloseDialog ------------------------------------------------------------------

ForceCloseDialog::ForceCloseDialog(const SessionModel &session, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"forceCloseDialog"_s);
    setWindowTitle(u"Force close session"_s);
    const ColorScheme &colors = appliedTheme().colors();

    auto *outer = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setSpacing(8);

    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel(content);
    icon->setPixmap(lineIconPixmap(LineIcon::punchClock, colors.error, 24, devicePixelRatioF()));
    heading->addWidget(icon);
    heading->addWidget(sessionsListLabel(u"Force close session"_s, content, u"titleLarge"_s), 1);
    column->addLayout(heading);

    const QString cashier = sessionCashierName(session).value_or(u"this cashier"_s);
    QLabel *intro = plainLabel(u"You are about to close "_s + cashier +
                                   u"’s session. Manager approval will be requested next."_s,
                               content);
    intro->setObjectName(u"forceCloseIntro"_s);
    intro->setWordWrap(true);
    column->addWidget(intro);

    const qint64 prefill = session.expectedCashCents().value_or(session.currentBalanceValueCents());
    column->addWidget(sessionsListLabel(u"Counted / closing cash"_s, content, u"labelMedium"_s));
    m_cash = new QLineEdit(formatAmountCents(prefill), content);
    m_cash->setObjectName(u"forceCloseCash"_s);
    m_cash->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_cash);
    m_cashError = sessionsListLabel(QString(), content, u"bodySmall"_s);
    m_cashError->setProperty("error", true);
    m_cashError->hide();
    column->addWidget(m_cashError);

    column->addWidget(sessionsListLabel(u"Reason (required)"_s, content, u"labelMedium"_s));
    m_reason = new QLineEdit(content);
    m_reason->setObjectName(u"forceCloseReason"_s);
    m_reason->setPlaceholderText(u"e.g. Cashier logged out without closing session"_s);
    column->addWidget(m_reason);
    m_reasonError = sessionsListLabel(QString(), content, u"bodySmall"_s);
    m_reasonError->setProperty("error", true);
    m_reasonError->hide();
    column->addWidget(m_reasonError);

    column->addWidget(sessionsListLabel(u"Notes (optional)"_s, content, u"labelMedium"_s));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(u"forceCloseNotes"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(m_notes);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"forceCloseCancel"_s);
    buttons->addWidget(m_cancel);
    m_continue = makeButton(ButtonKind::filled, u"Continue"_s, this);
    m_continue->setObjectName(u"forceCloseContinue"_s);
    m_continue->setIcon(lineIcon(LineIcon::shield, colors.onPrimary));
    m_continue->setDefault(true);
    buttons->addWidget(m_continue);
    outer->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_continue, &QPushButton::clicked, this, &ForceCloseDialog::submit);
    fitToWindow();
}

void ForceCloseDialog::fitToWindow()
{
    // 420 wide; a window under 480 gives the dialog its width less 16 a side.
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    const int available = host ? host->width() : 800;
    const int margin = available < 480 ? 16 : 40;
    resize(std::min(420 + 2 * 12, std::max(available - 2 * margin, 200)), 460);
}

void ForceCloseDialog::submit()
{
    const TypedDecimal cash = readTypedDecimal(m_cash->text(), typedMoneyRule());
    const QString reason = m_reason->text().trimmed();
    const bool cashOk = cash.scaled.has_value();
    const bool toldWhy = cash.refusal == TypedDecimalRefusal::tooManyDecimals ||
                         cash.refusal == TypedDecimalRefusal::tooLarge;
    m_cashError->setText(cashOk ? QString() : toldWhy ? cash.problem : u"Enter a valid amount"_s);
    m_cashError->setVisible(!cashOk);
    m_reasonError->setText(reason.isEmpty() ? u"A reason is required for the audit log"_s
                                            : QString());
    m_reasonError->setVisible(reason.isEmpty());
    if (!cashOk || reason.isEmpty())
        return;
    const QString notes = m_notes->toPlainText().trimmed();
    m_result = ForceCloseFormResult{Money::fromCents(*cash.scaled), reason,
                                    notes.isEmpty() ? std::nullopt : std::optional(notes)};
    accept();
}

// ---- PosSessionTile ----------------------------------------------------------------------

PosSessionTile::PosSessionTile(const SessionModel &session, const QString &currency,
                               QWidget *parent)
    : QFrame(parent)
    , m_session(session)
{
    setObjectName(u"sessionTile"_s);
    setProperty("card", true);
    setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    // Cashier, location, status and the force close.
    auto *top = new QHBoxLayout;
    const std::optional<QString> staffName =
        session.staff() ? session.staff()->name() : std::optional<QString>();
    const QString shownName = staffName ? *staffName : u"—"_s;
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(u"sessionAvatar"_s);
    m_avatar->setTextFormat(Qt::PlainText);
    m_avatar->setText(shownName.isEmpty() ? u"?"_s : shownName.left(1).toUpper());
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(36, 36);
    m_avatar->setStyleSheet(u"QLabel { border-radius: 18px; background: %1; color: %2;"
                            " font-weight: 600; }"_s.arg(colors.primaryContainer.name(),
                                                         colors.onPrimaryContainer.name()));
    top->addWidget(m_avatar);
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    m_name = sessionsListLabel(shownName, this, u"titleSmall"_s);
    m_name->setObjectName(u"sessionCashier"_s);
    m_name->setStyleSheet(u"font-weight: 700;"_s);
    who->addWidget(m_name);
    if (session.location() && session.location()->name() &&
        !session.location()->name()->isEmpty()) {
        QLabel *place = sessionsListLabel(*session.location()->name(), this, u"bodySmall"_s, true);
        place->setObjectName(u"sessionLocation"_s);
        who->addWidget(place);
    }
    top->addLayout(who, 1);
    top->addWidget(
        sessionsListStatusBadge(session.status(), sessionsListStatusColor(session.status()), this));
    if (session.status() == u"open"_s) {
        m_forceClose = new QToolButton(this);
        m_forceClose->setObjectName(u"forceCloseButton"_s);
        m_forceClose->setToolTip(u"Force close"_s);
        m_forceClose->setAutoRaise(true);
        m_forceClose->setIcon(lineIcon(LineIcon::punchClock, colors.error));
        m_forceClose->setIconSize(QSize(22, 22));
        connect(m_forceClose, &QToolButton::clicked, this, &PosSessionTile::forceCloseRequested);
        top->addWidget(m_forceClose);
    }
    column->addLayout(top);

    // When: opened, closed, how long.
    const bool live = !session.closedAt().has_value();
    auto *times = new QHBoxLayout;
    times->setSpacing(0);
    times->addWidget(sessionsListIconLabel(
        LineIcon::signIn, session.openedAt() ? sessionAdminDateTime(*session.openedAt()) : u"—"_s,
        this));
    times->addWidget(sessionsListIconLabel(
        LineIcon::logout, live ? u"Active"_s : sessionAdminDateTime(*session.closedAt()), this));
    times->addWidget(sessionsListIconLabel(
        LineIcon::punchClock, sessionAdminDuration(session.durationMinutes(), live), this));
    times->addStretch(1);
    column->addLayout(times);
    column->addWidget(divider(this));

    // Five equal columns of figures.
    auto *figures = new QHBoxLayout;
    const std::int64_t orders = session.ordersCount().value_or(session.orderCount());
    figures->addWidget(sessionsListMetric(u"Orders"_s, QString::number(orders), this), 1);
    figures->addWidget(
        sessionsListMetric(u"Sales"_s,
                           sessionAdminMoneyCents(session.totalSalesCents().value_or(0), currency),
                           this),
        1);
    figures->addWidget(
        sessionsListMetric(u"Cash"_s,
                           sessionAdminMoneyCents(session.cashSalesCents().value_or(0), currency),
                           this),
        1);
    figures->addWidget(
        sessionsListMetric(u"Card"_s,
                           sessionAdminMoneyCents(session.cardSalesCents().value_or(0), currency),
                           this),
        1);
    figures->addWidget(
        sessionsListMetric(u"Variance"_s,
                           sessionAdminVarianceTextCents(session.varianceCents(), currency, u"–"_s),
                           this, &m_variance),
        1);
    m_variance->setObjectName(u"sessionVariance"_s);
    if (const std::optional<QColor> tint = sessionAdminVarianceColorCents(session.varianceCents()))
        m_variance->setStyleSheet(u"font-weight: 600; color: %1;"_s.arg(tint->name()));
    column->addLayout(figures);
}

QStringList PosSessionTile::texts() const
{
    QStringList out;
    for (const QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            out << label->text();
    }
    return out;
}

void PosSessionTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

// ---- PosSessionsListScreen ---------------------------------------------------------------

PosSessionsListScreen::PosSessionsListScreen(ProviderContainer &container, Router &router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"posSessionsListScreen"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *appBar = new AppBar(this);
    if (router.canPop()) {
        QToolButton *back = appBar->addButton({.objectName = u"backButton"_s});
        connect(back, &QToolButton::clicked, this, [this] {
            if (m_router)
                m_router->pop();
        });
    } else {
        appBar->addSpacing(30);
    }
    appBar->addTitle(u"POS Sessions"_s, {.alignment = Qt::AlignCenter});
    m_refresh = appBar->addButton(
        {.objectName = u"refreshButton"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    layout->addWidget(appBar);
    layout->addWidget(divider(this));

    auto *segments = new QHBoxLayout;
    segments->setContentsMargins(16, 8, 16, 8);
    segments->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto segment = [&](const QString &label, const QString &name, std::optional<QString> status) {
        auto *button = makeButton(ButtonKind::outlined, label, this);
        button->setObjectName(name);
        button->setCheckable(true);
        group->addButton(button);
        segments->addWidget(button, 1);
        connect(button, &QPushButton::clicked, this, [this, status] { chooseStatus(status); });
        return button;
    };
    m_all = segment(u"All"_s, u"allSegment"_s, std::nullopt);
    m_open = segment(u"Open"_s, u"openSegment"_s, u"open"_s);
    m_closed = segment(u"Closed"_s, u"closedSegment"_s, u"closed"_s);
    layout->addLayout(segments);

    m_body = new PageStateView(this);
    m_body->busyBar()->setObjectName(u"sessionsProgress"_s);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    for (const PageState state : {PageState::error, PageState::empty, PageState::list})
        m_body->setPage(state, m_scroll);
    layout->addWidget(m_body, 1);

    connect(m_refresh, &QToolButton::clicked, this, &PosSessionsListScreen::refresh);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, &PosSessionsListScreen::refresh);

    m_filter = m_container.listen(
        posSessionsFilterProvider,
        [this](const PosSessionsFilter *, const PosSessionsFilter &) { syncSegments(); });
    m_list = m_container.listen(posSessionsListProvider,
                                [this](const SessionsPage *, const SessionsPage &) { rebuild(); });
    syncSegments();
    rebuild();
}

PosSessionsListScreen::~PosSessionsListScreen()
{
    m_list.close();
    m_filter.close();
}

PageState PosSessionsListScreen::bodyState() const
{
    return m_body->state();
}

QPushButton *PosSessionsListScreen::segment(const std::optional<QString> &status) const
{
    if (!status)
        return m_all;
    return *status == u"open"_s ? m_open : m_closed;
}

QList<PosSessionTile *> PosSessionsListScreen::tiles() const
{
    if (!m_scroll->widget())
        return {};
    return m_scroll->widget()->findChildren<PosSessionTile *>();
}

QString PosSessionsListScreen::messageText() const
{
    return m_message ? m_message->text() : QString();
}

void PosSessionsListScreen::refresh()
{
    m_container.invalidate(posSessionsListProvider);
}

void PosSessionsListScreen::chooseStatus(std::optional<QString> status)
{
    const auto filter = m_container.notifier(posSessionsFilterProvider);
    if (filter->state().status == status)
        return;
    // A new filter shows the spinner again; a refresh keeps what is shown.
    m_filterReload = true;
    filter->set(filter->state().copyWith(status));
}

void PosSessionsListScreen::syncSegments()
{
    const std::optional<QString> status = m_container.read(posSessionsFilterProvider).status;
    segment(status && (*status == u"open"_s || *status == u"closed"_s) ? status : std::nullopt)
        ->setChecked(true);
}

void PosSessionsListScreen::rebuild()
{
    const SessionsPage page = m_container.read(posSessionsListProvider);
    if (!page.isLoading())
        m_filterReload = false;
    const PageState next =
        pageStateOf(page, [](const PaginatedSessions &p) { return p.sessions.isEmpty(); });
    if (next == PageState::loading || (page.isLoading() && m_filterReload)) {
        m_body->setState(PageState::loading);
        return;
    }
    if (page.isLoading() && m_body->state() != PageState::loading)
        return; // what is shown stays until the new answer arrives

    const QString currency = sessionAdminCurrency(m_container.read(sessionContextProvider));
    const int scrollPosition = m_scroll->verticalScrollBar()->value();
    m_retry = nullptr;
    m_footer = nullptr;
    m_message = nullptr;
    QWidget *content = nullptr;
    if (next == PageState::error) {
        content = messagePage(true, QString(), sessionAdminFailureText(page.error()));
    } else if (next == PageState::empty) {
        content = messagePage(false, u"No POS sessions"_s,
                              u"Sessions will appear here as they are opened."_s);
    } else {
        const PaginatedSessions &sessions = *page.valueOrNull();
        content = new QWidget;
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(16, 8, 16, 16);
        list->setSpacing(10);
        for (const SessionModel &session : sessions.sessions) {
            auto *tile = new PosSessionTile(session, currency, content);
            const QString id = session.id();
            connect(tile, &PosSessionTile::tapped, this, [this, id] {
                if (m_router)
                    m_router->pushNamed(u"posSessionDetail"_s, {{u"id"_s, id}});
            });
            connect(tile, &PosSessionTile::forceCloseRequested, this, [this, session] {
                m_tasks.start(forceCloseFlow(session), u"[Sessions] force close"_s);
            });
            list->addWidget(tile);
        }
        m_footer = sessionsListLabel(QString::number(sessions.total) +
                                         (sessions.total == 1 ? u" session"_s : u" sessions"_s) +
                                         u" · page "_s + QString::number(sessions.currentPage) +
                                         u" of "_s + QString::number(sessions.lastPage),
                                     content, u"bodySmall"_s, true);
        m_footer->setObjectName(u"sessionsFooter"_s);
        m_footer->setAlignment(Qt::AlignCenter);
        list->addWidget(m_footer);
        list->addStretch(1);
    }
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(scrollPosition);
    m_body->setState(next);
}

QWidget *PosSessionsListScreen::messagePage(bool error, const QString &title, const QString &detail)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 48, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    auto *image = new QLabel(page);
    image->setPixmap(lineIconPixmap(error ? LineIcon::error : LineIcon::longReceipt,
                                    error ? colors.error : colors.onSurfaceVariant, 48,
                                    devicePixelRatioF()));
    column->addWidget(image, 0, Qt::AlignHCenter);
    if (!title.isEmpty()) {
        QLabel *heading = sessionsListLabel(title, page, u"titleMedium"_s);
        heading->setObjectName(u"messageTitle"_s);
        column->addWidget(heading, 0, Qt::AlignHCenter);
    }
    m_message = sessionsListLabel(detail, page, QString(), !error);
    m_message->setObjectName(u"messageDetail"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_message);
    if (error) {
        m_retry = makeButton(ButtonKind::filled, u"Retry"_s, page);
        m_retry->setObjectName(u"retryButton"_s);
        m_retry->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
        connect(m_retry, &QPushButton::clicked, this, &PosSessionsListScreen::refresh);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(2);
    return page;
}

QCoro::Task<> PosSessionsListScreen::forceCloseFlow(SessionModel session)
{
    QPointer<PosSessionsListScreen> self(this);
    ProviderContainer &container = m_container;

    QPointer<ForceCloseDialog> dialog = new ForceCloseDialog(session, this);
    const int outcome = co_await showModal(dialog);
    // The dialog goes with the screen; read it only while it is there.
    if (!self || !dialog)
        co_return;
    const std::optional<ForceCloseFormResult> form = dialog->result();
    dialog->deleteLater();
    if (outcome != QDialog::Accepted || !form)
        co_return;

    const std::optional<QString> cashier = sessionCashierName(session);
    const QString message = u"Force-closing "_s + cashier.value_or(u"another cashier"_s) +
                            u"’s session requires manager approval. Confirm with a manager PIN "
                            "or your own account password."_s;
    auto asking = showStepUpDialog(this, {u"sessions:force_close"_s}, message, container,
                                   u"Authorise force-close"_s, form->reason);
    const std::optional<StepUpResult> approval = co_await std::move(asking);
    if (!self || !approval)
        co_return;

    SnackBar::show(this, u"Force-closing session…"_s);
    std::exception_ptr failure;
    std::optional<SessionModel> closed;
    try {
        auto closing = forceClosePosSession(container, approval->token(), form->notes, form->reason,
                                            session.id(), form->closingCash);
        closed = co_await std::move(closing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackBar::show(this, sessionAdminFailureText(failure));
        co_return;
    }
    SnackBar::show(this, u"Session force-closed (variance: "_s +
                             formatAmountCents(closed->varianceCents().value_or(0)) + u")."_s);
}

} // namespace kelvra

#include "moc_pos_sessions_list_screen.cpp"
