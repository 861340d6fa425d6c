#include "features/restaurant/payments/ui/cash_drawer_screen.h"

#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/payments/state/cash_report.h"
#include "features/restaurant/payments/ui/cash_drawer_activity_list.h"
#include "features/restaurant/payments/ui/cash_drawer_dialogs.h"
#include "features/restaurant/payments/ui/cash_report_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCashScreenMaxWidth = 1100;

struct CashScreenMovement {
    const char *kind;
    const char *label;
};
constexpr CashScreenMovement kCashScreenMovements[] = {
    {"paid_in", "Paid in"},     {"paid_out", "Paid out"}, {"safe_drop", "Safe drop"},
    {"bank_drop", "Bank drop"}, {"tip_out", "Tip out"},   {"no_sale", "Record no-sale"}};

QFrame *cashScreenCard(const QString &name, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("card", true);
    return card;
}

// Everything in `column` goes.
void cashScreenClear(QVBoxLayout *column)
{
    while (column->count() > 0) {
        QLayoutItem *item = column->takeAt(0);
        // Rows hold no buttons, so nothing of them is on the call stack.
        delete item->widget();
        delete item;
    }
}

// A label on the left taking the free width, the amount on the right.
QWidget *cashScreenFigure(const QString &label, const QString &amount, bool emphasised,
                          QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"cashDrawerFigure"_s);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    const QString style = emphasised ? u"titleMedium"_s : u"bodyMedium"_s;
    line->addWidget(styledPlainLabel(label, style, row), 1);
    QLabel *value = styledPlainLabel(amount, style, row);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(value);
    return row;
}

} // namespace

CashDrawerScreen::CashDrawerScreen(ProviderContainer &container, OpenHistory openHistory,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_openHistory(std::move(openHistory))
{
    setObjectName(u"cashDrawerScreen"_s);
    build();
    m_shown = drawer();
    m_drawerWatch = m_container.listen(
        cashDrawerProvider,
        [this](const CashDrawerState *, const CashDrawerState &state) { render(state); });
    // The holder is made anew for another restaurant (or its backend or currency).
    m_authWatch =
        m_container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            QTimer::singleShot(0, this, [this] { followRestaurant(); });
        });
    render(drawer()->state());
}

CashDrawerScreen::~CashDrawerScreen()
{
    m_tasks.end();
}

std::shared_ptr<CashDrawerNotifier> CashDrawerScreen::drawer()
{
    return m_container.notifier(cashDrawerProvider);
}

bool CashDrawerScreen::busy() const
{
    const CashDrawerState &state = m_container.read(cashDrawerProvider);
    return state.isLoading || state.isSaving;
}

void CashDrawerScreen::load()
{
    m_tasks.start(drawer()->load(), u"[Restaurant] cash drawer"_s);
}

void CashDrawerScreen::followRestaurant()
{
    const std::shared_ptr<CashDrawerNotifier> now = drawer();
    if (now == m_shown.lock())
        return;
    m_shown = now;
    render(now->state());
    if (m_started && isVisible())
        load();
}

void CashDrawerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    loadSoon(this, WhenHidden::skip, [this] { load(); });
}

QPushButton *CashDrawerScreen::filterChip(CashDrawerActivityFilter filter) const
{
    return m_chips.value(static_cast<int>(filter));
}

void CashDrawerScreen::openEntry(const QString &kind)
{
    m_tasks.start(runCashDrawerEntry(this, m_container, kind), u"[Restaurant] cash entry"_s);
}

void CashDrawerScreen::openSettings()
{
    m_tasks.start(runCashDrawerSettings(this, m_container), u"[Restaurant] cash settings"_s);
}

void CashDrawerScreen::setFilter(CashDrawerActivityFilter filter)
{
    m_filter = filter;
    renderActivity(m_container.read(cashDrawerProvider));
}

void CashDrawerScreen::build()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Cash Drawer"_s);
    if (m_openHistory) {
        m_history = bar->addButton({.objectName = u"cashDrawerHistory"_s,
                                    .icon = LineIcon::history,
                                    .toolTip = u"Session history"_s});
        connect(m_history, &QToolButton::clicked, this, [this] {
            if (m_openHistory)
                m_openHistory(this);
        });
    }
    m_settings = bar->addButton({.objectName = u"cashDrawerSettings"_s,
                                 .icon = LineIcon::settings,
                                 .toolTip = u"Cash drawer settings"_s,
                                 .mutedWhenDisabled = true});
    connect(m_settings, &QToolButton::clicked, this, &CashDrawerScreen::openSettings);
    m_refresh = bar->addButton({.objectName = u"cashDrawerRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh cash drawer"_s,
                                .mutedWhenDisabled = true});
    connect(m_refresh, &QToolButton::clicked, this, [this] { load(); });
    outer->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"cashDrawerScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(m_scroll);
    auto *centring = new QHBoxLayout(holder);
    centring->setContentsMargins(16, 12, 16, 16);
    auto *page = new QWidget(holder);
    page->setMaximumWidth(kCashScreenMaxWidth);
    // Full width up to the limit, then centred.
    centring->addStretch(1);
    centring->addWidget(page, 1000);
    centring->addStretch(1);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_scroll->setWidget(holder);
    outer->addWidget(m_scroll, 1);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        if (!busy())
            load();
    });

    m_banner = new QFrame(page);
    m_banner->setObjectName(u"cashDrawerError"_s);
    m_banner->setStyleSheet(
        u"QFrame#cashDrawerError { background-color: %1; border-radius: 8px; }"_s.arg(
            colors.error.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 8, 8, 8);
    m_errorText = styledPlainLabel(QString(), u"bodyMedium"_s, m_banner);
    m_errorText->setObjectName(u"cashDrawerErrorText"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    bannerRow->addWidget(m_errorText, 1);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, m_banner);
    m_retry->setObjectName(u"cashDrawerRetry"_s);
    m_retry->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    connect(m_retry, &QPushButton::clicked, this, [this] { load(); });
    bannerRow->addWidget(m_retry);
    m_dismiss = makeButton(ButtonKind::text, u"Dismiss"_s, m_banner);
    m_dismiss->setObjectName(u"cashDrawerDismiss"_s);
    m_dismiss->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    connect(m_dismiss, &QPushButton::clicked, this, [this] { drawer()->clearError(); });
    bannerRow->addWidget(m_dismiss);
    column->addWidget(m_banner);

    m_progress = new QProgressBar(page);
    m_progress->setObjectName(u"cashDrawerProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    column->addWidget(m_progress);

    m_prompt =
        styledPlainLabel(u"Refresh to load cash drawer configuration."_s, u"bodyLarge"_s, page);
    m_prompt->setObjectName(u"cashDrawerPrompt"_s);
    m_prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(m_prompt);

    // The scope header.
    m_scope = cashScreenCard(u"cashDrawerScope"_s, page);
    auto *scopeColumn = new QVBoxLayout(m_scope);
    scopeColumn->setContentsMargins(16, 12, 16, 12);
    m_scopeTitle = styledPlainLabel(QString(), u"titleMedium"_s, m_scope);
    m_scopeTitle->setObjectName(u"cashDrawerScopeTitle"_s);
    scopeColumn->addWidget(m_scopeTitle);
    m_scopeLine = styledPlainLabel(QString(), u"bodyMedium"_s, m_scope);
    m_scopeLine->setObjectName(u"cashDrawerScopeLine"_s);
    m_scopeLine->setProperty("muted", true);
    scopeColumn->addWidget(m_scopeLine);
    m_terminalRow = new QWidget(m_scope);
    auto *terminalLine = new QHBoxLayout(m_terminalRow);
    terminalLine->setContentsMargins(0, 4, 0, 0);
    terminalLine->addWidget(
        styledPlainLabel(u"This POS terminal"_s, u"labelLarge"_s, m_terminalRow));
    m_terminal = new QComboBox(m_terminalRow);
    m_terminal->setObjectName(u"cashDrawerTerminal"_s);
    m_terminal->setAccessibleName(u"This POS terminal"_s);
    m_terminal->setMinimumWidth(220);
    terminalLine->addWidget(m_terminal);
    terminalLine->addStretch(1);
    scopeColumn->addWidget(m_terminalRow);
    connect(m_terminal, &QComboBox::activated, this, [this](int index) {
        const QString id = m_terminal->itemData(index).toString();
        if (id.isEmpty() || m_container.read(cashDrawerProvider).terminalId == id)
            return;
        m_tasks.start(drawer()->assignTerminal(id), u"[Restaurant] cash terminal"_s);
    });
    column->addWidget(m_scope);

    // The closed drawer.
    m_closed = cashScreenCard(u"cashDrawerClosed"_s, page);
    auto *closedColumn = new QVBoxLayout(m_closed);
    closedColumn->setContentsMargins(24, 24, 24, 24);
    closedColumn->setSpacing(8);
    auto *closedIcon = new QLabel(m_closed);
    closedIcon->setPixmap(
        lineIconPixmap(LineIcon::pointOfSale, colors.primary, 48, devicePixelRatioF()));
    closedColumn->addWidget(closedIcon, 0, Qt::AlignHCenter);
    m_closedTitle = styledPlainLabel(QString(), u"titleLarge"_s, m_closed);
    m_closedTitle->setObjectName(u"cashDrawerClosedTitle"_s);
    m_closedTitle->setAlignment(Qt::AlignCenter);
    closedColumn->addWidget(m_closedTitle);
    QLabel *closedText = styledPlainLabel(
        u"Open a session with the counted starting float before cash payments or refunds."_s,
        u"bodyMedium"_s, m_closed);
    closedText->setAlignment(Qt::AlignCenter);
    closedText->setWordWrap(true);
    closedColumn->addWidget(closedText);
    m_openSession = makeButton(ButtonKind::filled, u"Open session"_s, m_closed);
    m_openSession->setObjectName(u"cashDrawerOpenSession"_s);
    connect(m_openSession, &QPushButton::clicked, this, [this] { openEntry(u"open"_s); });
    closedColumn->addWidget(m_openSession, 0, Qt::AlignHCenter);
    column->addWidget(m_closed);

    // The open session.
    m_open = new QWidget(page);
    m_open->setObjectName(u"cashDrawerOpen"_s);
    auto *openColumn = new QVBoxLayout(m_open);
    openColumn->setContentsMargins(0, 0, 0, 0);
    openColumn->setSpacing(12);
    QFrame *sessionCard = cashScreenCard(u"cashDrawerSession"_s, m_open);
    auto *sessionColumn = new QVBoxLayout(sessionCard);
    sessionColumn->setContentsMargins(16, 12, 16, 12);
    auto *sessionHead = new QHBoxLayout;
    QLabel *chip = styledPlainLabel(u"Session open"_s, u"labelMedium"_s, sessionCard);
    chip->setObjectName(u"cashDrawerSessionChip"_s);
    chip->setStyleSheet(
        u"background-color: %1; color: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
            colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    sessionHead->addWidget(chip);
    m_opened = styledPlainLabel(QString(), u"bodyMedium"_s, sessionCard);
    m_opened->setObjectName(u"cashDrawerOpened"_s);
    sessionHead->addWidget(m_opened, 1);
    sessionColumn->addLayout(sessionHead);
    m_figures = new QWidget(sessionCard);
    m_figuresColumn = new QVBoxLayout(m_figures);
    m_figuresColumn->setContentsMargins(0, 0, 0, 0);
    m_figuresColumn->setSpacing(0);
    sessionColumn->addWidget(m_figures);
    openColumn->addWidget(sessionCard);

    auto *movements = new QGridLayout;
    movements->setSpacing(8);
    int at = 0;
    for (const CashScreenMovement &movement : kCashScreenMovements) {
        const QString kind = QString::fromLatin1(movement.kind);
        QPushButton *button =
            makeButton(ButtonKind::outlined, QString::fromLatin1(movement.label), m_open);
        button->setObjectName(u"cashDrawerMove-"_s + kind);
        connect(button, &QPushButton::clicked, this, [this, kind] { openEntry(kind); });
        movements->addWidget(button, at / 3, at % 3);
        m_movements.insert(kind, button);
        ++at;
    }
    openColumn->addLayout(movements);
    auto *sessionActions = new QHBoxLayout;
    m_closeSession = makeButton(ButtonKind::filled, u"Count & close session"_s, m_open);
    m_closeSession->setObjectName(u"cashDrawerCloseSession"_s);
    connect(m_closeSession, &QPushButton::clicked, this, [this] { openEntry(u"close"_s); });
    sessionActions->addWidget(m_closeSession, 1);
    m_xReport = makeButton(ButtonKind::outlined, u"Mid-shift report (X)"_s, m_open);
    m_xReport->setObjectName(u"cashDrawerXReport"_s);
    connect(m_xReport, &QPushButton::clicked, this, [this] {
        const std::optional<QString> session = m_container.read(cashDrawerProvider).sessionId();
        if (session)
            m_tasks.start(showCashReport(this, m_container, false, *session),
                          u"[Restaurant] cash X report"_s);
    });
    sessionActions->addWidget(m_xReport, 1);
    openColumn->addLayout(sessionActions);

    QFrame *recon = cashScreenCard(u"cashDrawerReconciliation"_s, m_open);
    auto *reconColumn = new QVBoxLayout(recon);
    reconColumn->setContentsMargins(16, 8, 16, 8);
    m_reconToggle = new QToolButton(recon);
    m_reconToggle->setObjectName(u"cashDrawerReconciliationToggle"_s);
    m_reconToggle->setCheckable(true);
    m_reconToggle->setAutoRaise(true);
    m_reconToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_reconToggle->setArrowType(Qt::RightArrow);
    m_reconToggle->setText(u"Cash reconciliation"_s);
    reconColumn->addWidget(m_reconToggle);
    QLabel *reconSubtitle = styledPlainLabel(
        u"Starting float + cash collected + paid in − cash removed"_s, u"bodySmall"_s, recon);
    reconSubtitle->setProperty("muted", true);
    reconColumn->addWidget(reconSubtitle);
    m_reconRows = new QWidget(recon);
    m_reconColumn = new QVBoxLayout(m_reconRows);
    m_reconColumn->setContentsMargins(0, 0, 0, 0);
    m_reconColumn->setSpacing(0);
    m_reconRows->setVisible(false);
    reconColumn->addWidget(m_reconRows);
    connect(m_reconToggle, &QToolButton::toggled, this, [this](bool open) {
        m_reconToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_reconRows->setVisible(open);
    });
    openColumn->addWidget(recon);

    auto *activityHead = new QHBoxLayout;
    activityHead->addWidget(styledPlainLabel(u"Session activity"_s, u"titleMedium"_s, m_open), 1);
    const std::pair<CashDrawerActivityFilter, QString> chips[] = {
        {CashDrawerActivityFilter::all, u"All"_s},
        {CashDrawerActivityFilter::sales, u"Sales & refunds"_s},
        {CashDrawerActivityFilter::manual, u"Manual movements"_s}};
    for (const auto &[filter, label] : chips) {
        auto *button = new QPushButton(withoutMnemonic(label), m_open);
        button->setObjectName(u"cashDrawerFilter"_s);
        button->setProperty("filterChip", true);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setMinimumHeight(32);
        connect(button, &QPushButton::clicked, this,
                [this, chosen = filter] { setFilter(chosen); });
        activityHead->addWidget(button);
        m_chips.append(button);
    }
    openColumn->addLayout(activityHead);
    m_activityModel = new CashDrawerActivityModel(this);
    m_activity = new CashDrawerActivityView(m_activityModel, m_open);
    openColumn->addWidget(m_activity);
    m_noActivity = styledPlainLabel(u"No activity matches this filter. Cash sales and refunds "
                                    "appear automatically."_s,
                                    u"bodyMedium"_s, m_open);
    m_noActivity->setObjectName(u"cashDrawerNoActivity"_s);
    m_noActivity->setWordWrap(true);
    m_noActivity->setProperty("muted", true);
    openColumn->addWidget(m_noActivity);
    m_truncated = styledPlainLabel(u"Showing the latest 100 entries. The session report contains "
                                   "the complete audit."_s,
                                   u"bodySmall"_s, m_open);
    m_truncated->setObjectName(u"cashDrawerTruncated"_s);
    m_truncated->setWordWrap(true);
    m_truncated->setProperty("muted", true);
    openColumn->addWidget(m_truncated);
    column->addWidget(m_open);
    column->addStretch(1);
}

void CashDrawerScreen::render(const CashDrawerState &state)
{
    const bool isBusy = state.isLoading || state.isSaving;
    const bool actionsOff = isBusy || state.error.has_value();
    if (m_history)
        m_history->setEnabled(true);
    m_settings->setVisible(state.canManage());
    m_settings->setEnabled(!isBusy);
    m_refresh->setEnabled(!isBusy);

    m_banner->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));
    m_retry->setEnabled(!isBusy);
    m_progress->setVisible(isBusy);
    m_prompt->setVisible(!state.loaded && !isBusy && !state.error);

    m_scope->setVisible(state.loaded);
    m_closed->setVisible(state.loaded && !state.isOpen());
    m_open->setVisible(state.loaded && state.isOpen());
    if (!state.loaded)
        return;

    m_scopeTitle->setText(state.perTerminal() ? u"Per-terminal cash tracking"_s
                                              : u"Shared restaurant drawer"_s);
    m_scopeLine->setText(state.currency() + u" • "_s + state.timezone());
    m_terminalRow->setVisible(state.perTerminal());
    {
        const QSignalBlocker quiet(m_terminal);
        m_terminal->clear();
        m_terminal->setPlaceholderText(u"Select terminal"_s);
        for (const CashDrawerTerminal &terminal : state.namedTerminals())
            m_terminal->addItem(terminal.name, terminal.id);
        m_terminal->setCurrentIndex(state.terminalId ? m_terminal->findData(*state.terminalId)
                                                     : -1);
        m_terminal->setEnabled(!isBusy);
    }

    m_closedTitle->setText(state.needsAssignment() ? u"Assign this POS to a terminal"_s
                                                   : u"Drawer session is closed"_s);
    m_openSession->setEnabled(!actionsOff && !state.needsAssignment());
    if (state.isOpen())
        renderOpen(state, actionsOff);
}

void CashDrawerScreen::renderOpen(const CashDrawerState &state, bool actionsOff)
{
    const CashDrawerSession &session = *state.session;
    m_opened->setText(u"Opened "_s + cashDate(session.openedAt()) + u" by "_s + session.openedBy());
    cashScreenClear(m_figuresColumn);
    const QString currency = state.currency();
    const auto figure = [&](const QString &label, const QString &key, bool emphasised) {
        m_figuresColumn->addWidget(
            cashScreenFigure(label, cashMoneyCents(currency, state.summary.cents(key).value_or(0)),
                             emphasised, m_figures));
    };
    figure(u"Expected in drawer"_s, u"expected_amount"_s, true);
    figure(u"Starting float"_s, u"opening_amount"_s, false);
    figure(u"Cash collected (incl. tips)"_s, u"cash_sales"_s, false);
    if (state.summary.cents(u"refunds"_s).value_or(0) != 0)
        figure(u"Cash returned"_s, u"refunds"_s, false);

    for (QPushButton *button : std::as_const(m_movements))
        button->setEnabled(!actionsOff);
    m_closeSession->setEnabled(!actionsOff);
    m_xReport->setEnabled(!actionsOff);

    cashScreenClear(m_reconColumn);
    for (const CashReconciliationRow &row : cashReconciliationRows(state.summary, currency))
        m_reconColumn->addWidget(cashScreenFigure(row.label, row.amount, false, m_reconRows));
    renderActivity(state);
}

void CashDrawerScreen::renderActivity(const CashDrawerState &state)
{
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(i == static_cast<int>(m_filter));
    const CashDrawerActivity activity = cashDrawerActivity(state.movements(), m_filter);
    m_activityModel->setMovements(activity.rows, state.currency());
    m_noActivity->setVisible(activity.rows.isEmpty());
    m_truncated->setVisible(activity.truncated());
}

} // namespace kelvra

#include "moc_cash_drawer_screen.cpp"
