#include "features/sessions/ui/close_session_screen.h"

#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/denomination_counter.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCloseSessionFormWidth = 500;
constexpr int kCloseSessionWideWindow = 800;
const QString kCloseSessionBeforeOpening =
    u"Closed time must be on or after the session opened time."_s;

QString closeSessionCss(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

QColor closeSessionPale(QColor color)
{
    color.setAlpha(26);
    return color;
}

// A pale panel bordered in `color`, for a variance.
void paintVariancePanel(QFrame *panel, const QColor &color)
{
    panel->setStyleSheet(
        u"QFrame#%1 { background-color: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
            panel->objectName(), closeSessionCss(closeSessionPale(color)), closeSessionCss(color)));
}

void colourLabel(QLabel *label, const QColor &color, bool bold)
{
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(closeSessionCss(color)));
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// The count as typed, to the cent; a figure the field refuses counts as none yet (submitting
// asks for a valid one first).
double closeSessionNumber(const QString &text)
{
    return typedDecimalToReal(readTypedDecimal(text, typedMoneyRule()).scaled.value_or(0), 2);
}

} // namespace

CashVarianceKind CashVariance::kind() const
{
    if (cents < 0)
        return CashVarianceKind::shortfall;
    if (cents > 0)
        return CashVarianceKind::over;
    return CashVarianceKind::balanced;
}

QString CashVariance::label() const
{
    switch (kind()) {
    case CashVarianceKind::shortfall:
        return u"Cash Short"_s;
    case CashVarianceKind::over:
        return u"Cash Over"_s;
    case CashVarianceKind::balanced:
        break;
    }
    return u"Balanced"_s;
}

CashVariance cashVariance(double counted, double expected)
{
    return CashVariance{toCents(counted) - toCents(expected)};
}

SessionClosedDialog::SessionClosedDialog(const SessionModel &session, const QString &currency,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"sessionClosedDialog"_s);
    setWindowTitle(u"Session Closed"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);

    auto *titleRow = new QHBoxLayout;
    auto *check = new QLabel(this);
    check->setPixmap(
        lineIconPixmap(LineIcon::checkCircle, material::green700(), 28, devicePixelRatioF()));
    titleRow->addWidget(check);
    titleRow->addWidget(sessionText(u"Session Closed"_s, "titleLarge", this), 1);
    column->addLayout(titleRow);

    const auto money = [&currency](const QString &amount) { return currency + u' ' + amount; };
    const auto card = [this, column](const QString &heading,
                                     const QList<std::pair<QString, QString>> &rows) {
        auto *frame = new QFrame(this);
        frame->setProperty("card", true);
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(16, 12, 16, 12);
        inner->setSpacing(8);
        QLabel *title = sessionText(heading, "titleSmall", frame);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        inner->addWidget(title);
        for (const auto &[label, value] : rows) {
            auto *line = new QHBoxLayout;
            QLabel *caption = sessionText(label, "bodyMedium", frame);
            caption->setProperty("muted", true);
            line->addWidget(caption, 1);
            QLabel *shown = sessionText(value, "bodyMedium", frame);
            shown->setObjectName(u"summary_"_s + label);
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            line->addWidget(shown);
            inner->addLayout(line);
        }
        column->addWidget(frame);
    };

    QList<std::pair<QString, QString>> summary{
        {u"Opening Float"_s, money(formatAmountCents(session.openingFloatCents()))}};
    if (session.closingBalance())
        summary.append({u"Closing Balance"_s, money(*session.closingBalance())});
    if (session.countedCash())
        summary.append({u"Counted Cash"_s, money(*session.countedCash())});
    if (session.expectedBalanceCents())
        summary.append(
            {u"Expected Balance"_s, money(formatAmountCents(*session.expectedBalanceCents()))});
    card(u"Session Summary"_s, summary);

    if (const std::optional<SessionSummary> &sales = session.summary()) {
        QList<std::pair<QString, QString>> rows;
        if (sales->totalSales())
            rows.append({u"Total Sales"_s, money(*sales->totalSales())});
        if (sales->totalRefunds())
            rows.append({u"Total Refunds"_s, u"-"_s + money(*sales->totalRefunds())});
        if (sales->cashPayments())
            rows.append({u"Cash Payments"_s, money(*sales->cashPayments())});
        if (sales->cardPayments())
            rows.append({u"Card Payments"_s, money(*sales->cardPayments())});
        if (sales->ordersCount())
            rows.append({u"Orders"_s, QString::number(*sales->ordersCount())});
        card(u"Sales Summary"_s, rows);
    }

    if (session.varianceCents() && *session.varianceCents() != 0) {
        const qint64 cents = *session.varianceCents();
        const bool over = cents > 0;
        const QColor tone = over ? material::green700() : colors.error;
        auto *panel = new QFrame(this);
        panel->setObjectName(u"summaryVariance"_s);
        paintVariancePanel(panel, tone);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(16, 12, 16, 12);
        auto *icon = new QLabel(panel);
        icon->setPixmap(lineIconPixmap(over ? LineIcon::checkCircle : LineIcon::warning, tone, 24,
                                       devicePixelRatioF()));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        m_varianceLabel =
            sessionText(over ? u"Cash Overage"_s : u"Cash Shortage"_s, "titleSmall", panel);
        colourLabel(m_varianceLabel, tone, false);
        texts->addWidget(m_varianceLabel);
        m_varianceAmount =
            sessionText(money(formatAmountCents(std::llabs(cents))), "titleMedium", panel);
        colourLabel(m_varianceAmount, tone, true);
        texts->addWidget(m_varianceAmount);
        row->addLayout(texts, 1);
        column->addWidget(panel);
    }

    m_done = makeButton(ButtonKind::filled, u"Done"_s, this);
    m_done->setObjectName(u"sessionClosedDone"_s);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done, 0, Qt::AlignRight);
}

QLabel *SessionClosedDialog::rowValue(const QString &label) const
{
    return findChild<QLabel *>(u"summary_"_s + label);
}

CloseSessionScreen::CloseSessionScreen(ProviderContainer &container, Router &router,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_clock(*container.read(clockProvider))
{
    setObjectName(u"closeSessionScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildAppBar());
    layout->addWidget(divider(this));
    layout->addWidget(buildForm(), 1);

    m_auth = m_container.listen(sessionContextProvider,
                                [this](const AuthState *, const AuthState &) { refresh(); });
    m_session = m_container.listen(
        sessionProvider, [this](const SessionState *, const SessionState &) { onSession(); });
    onSession();
}

CloseSessionScreen::~CloseSessionScreen()
{
    m_tasks.end();
    m_auth.close();
    m_session.close();
    m_detail.close();
}

QWidget *CloseSessionScreen::buildAppBar()
{
    auto *appBar = new AppBar(this);
    m_back = appBar->addButton({.objectName = u"closeSessionBack"_s,
                                .toolTip = u"Back"_s,
                                .mutedWhenDisabled = true,
                                .takesFocus = false});
    connect(m_back, &QToolButton::clicked, this, [this] { goBack(); });
    appBar->addTitle(u"Close Session"_s,
                     {.textStyle = u"titleLarge"_s, .alignment = Qt::AlignCenter});
    // As wide as the back button, so the title sits in the middle of the bar.
    appBar->addSpacing(m_back->sizeHint().width());
    return appBar;
}

QWidget *CloseSessionScreen::buildForm()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget(scroll);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 24, 16, 24);
    m_column = new QWidget(holder);
    // Centred by stretches, not by alignment: an aligned item's height is asked for the whole
    // row's width, which on a short window squeezes the wrapped and large texts.
    centre->addStretch();
    centre->addWidget(m_column, 1);
    centre->addStretch();
    scroll->setWidget(holder);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *header = new QFrame(m_column);
    header->setObjectName(u"closeSessionHeader"_s);
    header->setStyleSheet(
        u"QFrame#closeSessionHeader { background-color: %1; border-radius: "
        u"12px; } QLabel { color: %2; background: transparent; }"_s.arg(
            closeSessionCss(colors.primaryContainer), closeSessionCss(colors.onPrimaryContainer)));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 16, 16, 16);
    auto *till = new QLabel(header);
    till->setPixmap(
        lineIconPixmap(LineIcon::pointOfSale, colors.onPrimaryContainer, 36, devicePixelRatioF()));
    headerRow->addWidget(till);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->addWidget(sessionText(u"Close Your Session"_s, "titleLarge", header));
    QLabel *headerLine = sessionText(u"Count the cash in your drawer and enter the amount below"_s,
                                     "bodyMedium", header);
    headerLine->setWordWrap(true);
    headerTexts->addWidget(headerLine);
    headerRow->addLayout(headerTexts, 1);
    column->addWidget(header);

    auto *expectedCard = new QFrame(m_column);
    expectedCard->setProperty("card", true);
    auto *expectedColumn = new QVBoxLayout(expectedCard);
    expectedColumn->setContentsMargins(16, 16, 16, 16);
    QLabel *expectedCaption = sessionText(u"Expected Cash"_s, "bodyMedium", expectedCard);
    expectedCaption->setProperty("muted", true);
    expectedCaption->setAlignment(Qt::AlignHCenter);
    expectedColumn->addWidget(expectedCaption);
    m_expected = sessionText(QString(), "headlineMedium", expectedCard);
    m_expected->setObjectName(u"expectedCash"_s);
    m_expected->setAlignment(Qt::AlignHCenter);
    QFont bold = m_expected->font();
    bold.setBold(true);
    m_expected->setFont(bold);
    expectedColumn->addWidget(m_expected);
    m_opening = sessionText(QString(), "bodySmall", expectedCard);
    m_opening->setObjectName(u"openingFloat"_s);
    m_opening->setProperty("muted", true);
    m_opening->setAlignment(Qt::AlignHCenter);
    expectedColumn->addWidget(m_opening);
    column->addWidget(expectedCard);

    column->addWidget(sessionText(u"Counted Cash"_s, "titleMedium", m_column));
    auto *countedRow = new QHBoxLayout;
    m_countedPrefix = sessionText(QString(), "titleLarge", m_column);
    countedRow->addWidget(m_countedPrefix);
    m_counted = new QLineEdit(m_column);
    m_counted->setObjectName(u"countedCashField"_s);
    m_counted->setPlaceholderText(u"0.00"_s);
    m_counted->setAlignment(Qt::AlignCenter);
    QFont large = m_counted->font();
    large.setPixelSize(24);
    large.setBold(true);
    m_counted->setFont(large);
    applyAmountFilter(m_counted);
    connect(m_counted, &QLineEdit::textChanged, this, [this] {
        refreshVariance();
        refreshCountState();
    });
    countedRow->addWidget(m_counted, 1);
    column->addLayout(countedRow);
    m_countedError = sessionFieldError(u"countedCashError"_s, m_column);
    column->addWidget(m_countedError);

    m_countControl = new SessionCountControl(u"Count cash by denomination"_s, m_column);
    connect(m_countControl, &SessionCountControl::countRequested, this,
            [this] { m_tasks.start(openCountSheet(), u"[CloseSession] count sheet"_s); });
    connect(m_countControl, &SessionCountControl::countDropped, this, [this] {
        m_counts.clear();
        m_counted->clear();
        refreshCountState();
    });
    column->addWidget(m_countControl);

    m_variance = new QFrame(m_column);
    m_variance->setObjectName(u"variancePanel"_s);
    auto *varianceRow = new QHBoxLayout(m_variance);
    varianceRow->setContentsMargins(16, 12, 16, 12);
    m_varianceIcon = new QLabel(m_variance);
    m_varianceIcon->setFixedSize(24, 24);
    varianceRow->addWidget(m_varianceIcon);
    auto *varianceTexts = new QVBoxLayout;
    m_varianceLabel = sessionText(QString(), "titleSmall", m_variance);
    m_varianceLabel->setObjectName(u"varianceLabel"_s);
    varianceTexts->addWidget(m_varianceLabel);
    m_varianceAmount = sessionText(QString(), "titleMedium", m_variance);
    m_varianceAmount->setObjectName(u"varianceAmount"_s);
    varianceTexts->addWidget(m_varianceAmount);
    varianceRow->addLayout(varianceTexts, 1);
    column->addWidget(m_variance);

    auto *noteCaption = new QHBoxLayout;
    auto *noteIcon = new QLabel(m_column);
    noteIcon->setPixmap(
        lineIconPixmap(LineIcon::note, colors.onSurfaceVariant, 18, devicePixelRatioF()));
    noteCaption->addWidget(noteIcon);
    noteCaption->addWidget(sessionText(u"Note (Optional)"_s, "labelLarge", m_column), 1);
    column->addLayout(noteCaption);
    m_note = new QPlainTextEdit(m_column);
    m_note->setObjectName(u"closingNoteField"_s);
    m_note->setPlaceholderText(u"Add any notes about this session..."_s);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 40);
    column->addWidget(m_note);

    m_backdateCard = new SessionBackdateCard(u"Backdate close (manager only)"_s, m_column);
    connect(m_backdateCard, &SessionBackdateCard::switchedOn, this, [this] {
        m_tasks.start(pickBackdate(m_clock.now().toLocalTime()), u"[CloseSession] backdate"_s);
    });
    connect(m_backdateCard, &SessionBackdateCard::switchedOff, this, [this] {
        m_backdate.reset();
        refreshBackdate();
    });
    connect(m_backdateCard, &SessionBackdateCard::timeTapped, this, [this] {
        if (m_backdate)
            m_tasks.start(pickBackdate(*m_backdate), u"[CloseSession] backdate"_s);
    });
    column->addWidget(m_backdateCard);

    m_close = new SessionActionButton(u"Close Session"_s, lineIcon(LineIcon::stop, Qt::white),
                                      colors.error, colors.onError, m_column);
    m_close->setObjectName(u"closeSessionButton"_s);
    m_close->setFixedHeight(52);
    connect(m_close, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleCloseSession(), u"[CloseSession] close"_s); });
    column->addWidget(m_close);
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, m_column);
    m_cancel->setObjectName(u"closeSessionCancel"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { goBack(); });
    column->addWidget(m_cancel);
    column->addStretch(1);
    return scroll;
}

void CloseSessionScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = window() && window()->width() > kCloseSessionWideWindow;
    m_column->setMaximumWidth(wide ? kCloseSessionFormWidth : QWIDGETSIZE_MAX);
    m_column->setMinimumWidth(wide ? kCloseSessionFormWidth : 0);
}

void CloseSessionScreen::onSession()
{
    const SessionState state = m_container.read(sessionProvider);
    std::optional<QString> id;
    if (state.currentSession && !state.currentSession->id().isEmpty())
        id = state.currentSession->id();
    if (id != m_detailId) {
        m_detail.close();
        m_detailId = id;
        if (id) {
            m_detail = m_container.listen(posSessionDetailProvider(*id),
                                          [this](const AsyncValue<SessionModel> *,
                                                 const AsyncValue<SessionModel> &) { refresh(); });
        }
    }
    refresh();
}

double CloseSessionScreen::expectedCash() const
{
    const SessionState state = m_container.read(sessionProvider);
    if (m_detailId) {
        const AsyncValue<SessionModel> detail =
            m_container.read(posSessionDetailProvider(*m_detailId));
        if (const SessionModel *session = detail.valueOrNull()) {
            if (session->cashReconciliation() && session->cashReconciliation()->expectedCashCents())
                return centsToDouble(*session->cashReconciliation()->expectedCashCents());
            if (session->expectedCashCents())
                return centsToDouble(*session->expectedCashCents());
        }
    }
    return state.currentBalance();
}

void CloseSessionScreen::refresh()
{
    const AuthState auth = m_container.read(sessionContextProvider);
    m_currency = sessionCurrencyCode(auth);
    const SessionState state = m_container.read(sessionProvider);
    m_expected->setText(m_currency + u' ' + formatAmount(expectedCash()));
    m_opening->setText(u"Opening: "_s + m_currency + u' ' + formatAmount(state.openingFloat()));
    m_countedPrefix->setText(m_currency);
    m_backdateCard->setVisible(auth.hasPermission(u"pos:backdate"_s));
    refreshCountState();
    refreshVariance();
    refreshBackdate();
}

void CloseSessionScreen::refreshCountState()
{
    const bool counted = !m_counts.isEmpty();
    m_counted->setReadOnly(counted);
    m_countControl->setCounted(
        counted ? std::optional<QString>(u"Counted: "_s + m_currency + u' ' + m_counted->text())
                : std::nullopt);
}

void CloseSessionScreen::refreshVariance()
{
    const bool shown = !m_counted->text().isEmpty();
    m_variance->setVisible(shown);
    if (!shown)
        return;
    const CashVariance variance =
        cashVariance(closeSessionNumber(m_counted->text()), expectedCash());
    QColor tone = material::green700();
    LineIcon icon = LineIcon::checkCircle;
    if (variance.kind() == CashVarianceKind::shortfall) {
        tone = appliedTheme().colors().error;
        icon = LineIcon::arrowDownward;
    } else if (variance.kind() == CashVarianceKind::over) {
        tone = material::orange700();
        icon = LineIcon::arrowUpward;
    }
    m_variance->setProperty("tone", variance.label());
    paintVariancePanel(m_variance, tone);
    m_varianceIcon->setPixmap(lineIconPixmap(icon, tone, 24, devicePixelRatioF()));
    m_varianceLabel->setText(variance.label());
    colourLabel(m_varianceLabel, tone, true);
    m_varianceAmount->setText(m_currency + u' ' + formatAmountCents(std::llabs(variance.cents)));
    colourLabel(m_varianceAmount, appliedTheme().colors().onSurface, false);
}

bool CloseSessionScreen::backdateBeforeOpening() const
{
    const SessionState state = m_container.read(sessionProvider);
    return m_backdate && state.currentSession && state.currentSession->openedAt() &&
           *m_backdate < *state.currentSession->openedAt();
}

void CloseSessionScreen::refreshBackdate()
{
    const SessionState state = m_container.read(sessionProvider);
    const std::optional<QDateTime> opened =
        state.currentSession ? state.currentSession->openedAt() : std::nullopt;
    m_backdateCard->setNote(
        opened ? std::optional<QString>(u"Session opened at "_s + sessionDateTimeText(*opened))
               : std::nullopt);
    m_backdateCard->setBackdate(m_backdate);
    m_backdateCard->setWarning(backdateBeforeOpening()
                                   ? std::optional<QString>(kCloseSessionBeforeOpening)
                                   : std::nullopt);
}

QCoro::Task<> CloseSessionScreen::openCountSheet()
{
    QPointer<CloseSessionScreen> self(this);
    auto sheet = showDenominationCounterSheet(
        this, m_currency,
        m_counts.isEmpty() ? std::nullopt : std::optional<DenominationCounts>(m_counts),
        u"Count closing cash by denomination"_s);
    const std::optional<DenominationCountResult> result = co_await std::move(sheet);
    if (!self || !result)
        co_return;
    m_counts = result->counts;
    m_counted->setText(formatAmount(result->total));
    refreshCountState();
}

QCoro::Task<> CloseSessionScreen::pickBackdate(QDateTime from)
{
    QPointer<CloseSessionScreen> self(this);
    const SessionState state = m_container.read(sessionProvider);
    SessionPickWindow window{m_clock.now().toLocalTime(), state.currentSession
                                                              ? state.currentSession->openedAt()
                                                              : std::nullopt};
    auto pick = pickSessionDateTime(this, m_pickers, window, from);
    const std::optional<QDateTime> picked = co_await std::move(pick);
    if (!self || !picked)
        co_return;
    m_backdate = picked;
    refreshBackdate();
}

std::optional<QString> CloseSessionScreen::validate() const
{
    const QString text = m_counted->text().trimmed();
    if (text.isEmpty())
        return u"Please enter the counted cash amount"_s;
    return sessionAmountProblem(text);
}

QCoro::Task<> CloseSessionScreen::handleCloseSession()
{
    if (m_submitting)
        co_return;
    const std::optional<QString> invalid = validate();
    showSessionFieldError(m_counted, m_countedError, invalid.value_or(QString()));
    if (invalid)
        co_return;
    if (!m_container.read(sessionProvider).hasOpenSession()) {
        showSessionMessage(this, u"No open session to close"_s, SessionMessageTone::error);
        co_return;
    }
    if (backdateBeforeOpening()) {
        showSessionMessage(this, kCloseSessionBeforeOpening, SessionMessageTone::error);
        co_return;
    }
    QPointer<CloseSessionScreen> self(this);
    m_submitting = true;
    m_close->setBusy(true, u"Closing..."_s);
    m_cancel->setEnabled(false);

    const double counted = closeSessionNumber(m_counted->text());
    const QString noteText = m_note->toPlainText();
    const std::optional<QString> note =
        noteText.isEmpty() ? std::nullopt : std::optional<QString>(noteText);
    const std::optional<Json> counts =
        m_counts.isEmpty() ? std::nullopt : std::optional<Json>(denominationCountsJson(m_counts));
    auto notifier = m_container.notifier(sessionProvider);
    SessionClosing request;
    request.closedAt = m_backdate;
    request.closingDenominations = counts;
    request.notes = note;
    request.closingBalance = Money::fromReal(counted, m_currency);
    request.countedCash = request.closingBalance;
    auto closing = notifier->closeSession(request);
    const std::optional<SessionModel> closed = co_await std::move(closing);
    if (!self)
        co_return;
    m_submitting = false;
    m_close->setBusy(false);
    m_cancel->setEnabled(true);
    if (!closed) {
        showSessionMessage(
            this, m_container.read(sessionProvider).error.value_or(u"Failed to close session"_s),
            SessionMessageTone::error);
        co_return;
    }
    co_await showClosureSummary(*closed);
}

QCoro::Task<> CloseSessionScreen::showClosureSummary(SessionModel session)
{
    QPointer<CloseSessionScreen> self(this);
    auto *dialog = new SessionClosedDialog(
        session, sessionCurrencyCode(m_container.read(sessionContextProvider)), this);
    QPointer<SessionClosedDialog> shown(dialog);
    co_await showModal(dialog);
    if (shown)
        shown->deleteLater();
    if (self && m_router)
        m_router->go(u"/"_s);
}

void CloseSessionScreen::goBack()
{
    if (m_submitting || !m_router)
        return;
    // Opened on its own (not pushed), there is nothing below: the register is the way back.
    if (!m_router->pop())
        m_router->go(u"/"_s);
}

} // namespace kelvra

#include "moc_close_session_screen.cpp"
