#include "features/sessions/ui/pos_session_detail_screen.h"

#include "data/repositories/reports_repository.h"
#include "features/sessions/state/session_orders_provider.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/session_admin_text.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using SessionDetailValue = AsyncValue<SessionModel>;
using SessionOrdersValue = AsyncValue<QList<OrderModel>>;

QLabel *sessionDetailLabel(const QString &text, QWidget *parent, const QString &style = {},
                           bool muted = false, const QString &css = {})
{
    QLabel *label = plainLabel(text, parent);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    if (!css.isEmpty())
        label->setStyleSheet(css);
    return label;
}

QColor sessionDetailBadgeColor(const QString &text)
{
    if (text == u"open"_s || text == u"paid"_s)
        return sessionAdminColors::green();
    if (text == u"partial"_s || text == u"partially_paid"_s || text == u"pending"_s)
        return sessionAdminColors::orange();
    if (text == u"refunded"_s || text == u"closed"_s)
        return sessionAdminColors::grey();
    if (text == u"reconciled"_s)
        return sessionAdminColors::blue();
    return sessionAdminColors::blueGrey();
}

QLabel *sessionDetailPill(const QString &text, const QColor &color, const QColor &background,
                          QWidget *parent)
{
    QLabel *pill = plainLabel(text, parent);
    pill->setStyleSheet(u"QLabel { color: %1; background: %2; border-radius: 10px;"
                        " padding: 2px 8px; font-size: 12px; font-weight: 600; }"_s.arg(
                            color.name(), background.name(QColor::HexArgb)));
    pill->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return pill;
}

QLabel *sessionDetailStatusBadge(const QString &text, QWidget *parent)
{
    const QColor color = sessionDetailBadgeColor(text);
    QColor tint = color;
    tint.setAlpha(36);
    QLabel *badge = sessionDetailPill(text, color, tint, parent);
    badge->setObjectName(u"statusBadge"_s);
    return badge;
}

QFrame *sessionDetailCard(QWidget *parent, QVBoxLayout **column, const QString &title = {})
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(6);
    if (!title.isEmpty()) {
        layout->addWidget(
            sessionDetailLabel(title, card, u"titleMedium"_s, false, u"font-weight: 600;"_s));
        layout->addWidget(divider(card));
    }
    *column = layout;
    return card;
}

// Label at the start, value at the end.
void sessionDetailRow(QVBoxLayout *column, QWidget *parent, const QString &label,
                      const QString &value, bool bold,
                      const std::optional<QColor> &valueColor = std::nullopt)
{
    auto *row = new QHBoxLayout;
    row->addWidget(sessionDetailLabel(label, parent, QString(), false,
                                      bold ? u"font-weight: 700;"_s : QString()),
                   1);
    QString css = bold ? u"font-weight: 700;"_s : u"font-weight: 600;"_s;
    if (valueColor)
        css += u" color: %1;"_s.arg(valueColor->name());
    QLabel *shown = sessionDetailLabel(value, parent, QString(), false, css);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(shown);
    column->addLayout(row);
}

// The payment table: scrolls sideways when the card is too narrow, never up and down; it is
// as tall as the table (plus room for the bar) and at least as wide as the card.
class SessionDetailSidewaysScroll : public QScrollArea {
public:
    explicit SessionDetailSidewaysScroll(QWidget *parent)
        : QScrollArea(parent)
    {
        setWidgetResizable(false);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The card shows through.
        viewport()->setAutoFillBackground(false);
        setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QScrollArea::showEvent(event);
        fit();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        QWidget *table = widget();
        if (!table)
            return;
        const QSize wanted = table->sizeHint();
        table->resize(std::max(wanted.width(), viewport()->width()), wanted.height());
        setFixedHeight(wanted.height() + horizontalScrollBar()->sizeHint().height());
    }
};

QScrollArea *sessionDetailScroll(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

QWidget *sessionDetailCentredText(const QString &text)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    QLabel *label = sessionDetailLabel(text, page, QString(), true);
    label->setObjectName(u"emptyText"_s);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    column->addStretch(1);
    return page;
}

QStringList sessionDetailTextsOf(const QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            out << label->text();
    }
    return out;
}

struct SessionOrderTender {
    QString gateway;
    qint64 cents = 0;
};

} // namespace

QStringList sessionOrderMethodChips(const OrderModel &order, const QString &currency)
{
    QList<SessionOrderTender> tenders;
    for (const TransactionModel &transaction : order.transactions()) {
        const QString kind = transaction.kind().value_or(QString());
        if (transaction.status() != u"success"_s || (kind != u"sale"_s && kind != u"capture"_s))
            continue;
        const QString gateway = transaction.gateway().value_or(u"other"_s);
        auto found = std::find_if(tenders.begin(), tenders.end(), [&](const SessionOrderTender &t) {
            return t.gateway == gateway;
        });
        if (found == tenders.end()) {
            tenders.append({gateway, 0});
            found = tenders.end() - 1;
        }
        found->cents = addCents(found->cents, transaction.amountCents());
    }
    if (tenders.isEmpty()) {
        const QString own = order.gateway().value_or(QString());
        return own.isEmpty() ? QStringList() : QStringList{sessionAdminTitleize(own)};
    }
    if (tenders.size() == 1)
        return {sessionAdminTitleize(tenders.first().gateway)};
    QStringList chips;
    for (const SessionOrderTender &tender : tenders) {
        chips << sessionAdminTitleize(tender.gateway) + u" "_s +
                     sessionAdminMoney(centsToDouble(tender.cents), currency);
    }
    return chips;
}

// ---- SessionOrderRow ---------------------------------------------------------------------

SessionOrderRow::SessionOrderRow(const OrderModel &order, const QString &currency, bool tappable,
                                 QWidget *parent)
    : QFrame(parent)
    , m_order(order)
    , m_tappable(tappable)
    , m_chips(sessionOrderMethodChips(order, currency))
{
    setObjectName(u"sessionOrderRow"_s);
    setProperty("card", true);
    if (tappable)
        setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->addWidget(sessionDetailLabel(order.displayOrderNumber(), this, QString(), false,
                                      u"font-weight: 700;"_s),
                   1);
    top->addWidget(sessionDetailLabel(sessionAdminMoneyCents(order.totalPriceCents(), currency),
                                      this, QString(), false, u"font-weight: 700;"_s));
    column->addLayout(top);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(8);
    const std::optional<QDateTime> when =
        order.processedAt() ? order.processedAt() : order.createdAt();
    if (when && when->isValid())
        middle->addWidget(sessionDetailLabel(QLocale::c().toString(when->toLocalTime(), u"HH:mm"_s),
                                             this, u"bodySmall"_s, true));
    const qsizetype items = order.lineItems().size();
    middle->addWidget(
        sessionDetailLabel(QString::number(items) + (items == 1 ? u" item"_s : u" items"_s), this,
                           u"bodySmall"_s, true));
    middle->addStretch(1);
    middle->addWidget(sessionDetailStatusBadge(order.financialStatus(), this));
    column->addLayout(middle);

    if (!m_chips.isEmpty()) {
        // Chips wrap onto further lines: a few to a row.
        auto *chips = new QGridLayout;
        chips->setHorizontalSpacing(6);
        chips->setVerticalSpacing(4);
        constexpr int kSessionOrderChipsPerRow = 3;
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            QLabel *chip = sessionDetailPill(m_chips[i], colors.onSecondaryContainer,
                                             colors.secondaryContainer, this);
            chip->setObjectName(u"methodChip"_s);
            chips->addWidget(chip, int(i / kSessionOrderChipsPerRow),
                             int(i % kSessionOrderChipsPerRow), Qt::AlignLeft);
        }
        chips->setColumnStretch(kSessionOrderChipsPerRow, 1);
        column->addLayout(chips);
    }
}

QStringList SessionOrderRow::texts() const
{
    return sessionDetailTextsOf(this);
}

void SessionOrderRow::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_tappable && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

// ---- PosSessionDetailScreen --------------------------------------------------------------

PosSessionDetailScreen::PosSessionDetailScreen(ProviderContainer &container, Router &router,
                                               QString id, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_id(std::move(id))
{
    setObjectName(u"posSessionDetailScreen"_s);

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
    }
    appBar->addSpacing(30);
    appBar->addTitle(u"POS Session"_s, {.alignment = Qt::AlignCenter});
    m_refresh = appBar->addButton(
        {.objectName = u"refreshButton"_s, .icon = LineIcon::refresh, .toolTip = u"Refresh"_s});
    m_zReport = appBar->addButton(
        {.objectName = u"zReportButton"_s, .icon = LineIcon::download, .toolTip = u"Z-Report"_s});
    m_zReport->setPopupMode(QToolButton::InstantPopup);
    m_zReportMenu = new QMenu(m_zReport);
    QAction *a4 = m_zReportMenu->addAction(u"Z-Report PDF (A4)"_s);
    a4->setObjectName(u"zReportA4"_s);
    QAction *receipt = m_zReportMenu->addAction(u"Z-Report PDF (Receipt)"_s);
    receipt->setObjectName(u"zReportReceipt"_s);
    m_zReport->setMenu(m_zReportMenu);
    layout->addWidget(appBar);

    m_tabBar = new QTabBar(this);
    m_tabBar->setObjectName(u"sessionTabs"_s);
    m_tabBar->setExpanding(true);
    m_tabBar->setDrawBase(true);
    m_tabBar->addTab(u"Overview"_s);
    m_tabBar->addTab(u"Orders"_s);
    m_tabBar->addTab(u"Cash"_s);
    layout->addWidget(m_tabBar);
    layout->addWidget(divider(this));

    m_body = new PageStateView(this);
    m_body->busyBar()->setObjectName(u"sessionProgress"_s);
    m_tabs = new QStackedWidget(m_body);
    m_overview = sessionDetailScroll(m_tabs);
    m_ordersBody = new PageStateView(m_tabs);
    m_ordersBody->busyBar()->setObjectName(u"ordersProgress"_s);
    m_ordersScroll = sessionDetailScroll(m_ordersBody);
    connect(new PullToRefreshWatcher(m_ordersScroll), &PullToRefreshWatcher::refreshRequested, this,
            &PosSessionDetailScreen::reloadOrders);
    for (const PageState state : {PageState::error, PageState::empty, PageState::list})
        m_ordersBody->setPage(state, m_ordersScroll);
    m_cash = sessionDetailScroll(m_tabs);
    m_tabs->addWidget(m_overview);
    m_tabs->addWidget(m_ordersBody);
    m_tabs->addWidget(m_cash);
    m_body->setPage(PageState::list, m_tabs);
    layout->addWidget(m_body, 1);

    connect(m_refresh, &QToolButton::clicked, this, &PosSessionDetailScreen::refresh);
    connect(a4, &QAction::triggered, this,
            [this] { m_tasks.start(downloadZReport(u"a4"_s), u"[Sessions] Z-report"_s); });
    connect(receipt, &QAction::triggered, this,
            [this] { m_tasks.start(downloadZReport(u"receipt"_s), u"[Sessions] Z-report"_s); });
    connect(m_tabBar, &QTabBar::currentChanged, this, &PosSessionDetailScreen::showTab);

    m_session = m_container.listen(
        posSessionDetailProvider(m_id),
        [this](const SessionDetailValue *, const SessionDetailValue &) { rebuild(); });
    rebuild();
}

PosSessionDetailScreen::~PosSessionDetailScreen()
{
    m_session.close();
    m_orders.close();
}

PageState PosSessionDetailScreen::bodyState() const
{
    return m_body->state();
}

PageState PosSessionDetailScreen::ordersState() const
{
    return m_ordersBody->state();
}

QList<SessionOrderRow *> PosSessionDetailScreen::orderRows() const
{
    if (!m_ordersScroll->widget())
        return {};
    return m_ordersScroll->widget()->findChildren<SessionOrderRow *>();
}

QStringList PosSessionDetailScreen::tabTexts(Tab tab) const
{
    switch (tab) {
    case overviewTab:
        return sessionDetailTextsOf(m_overview->widget());
    case ordersTab:
        return sessionDetailTextsOf(m_ordersScroll->widget());
    case cashTab:
        return sessionDetailTextsOf(m_cash->widget());
    }
    return {};
}

QString PosSessionDetailScreen::messageText() const
{
    return m_message ? m_message->text() : QString();
}

void PosSessionDetailScreen::refresh()
{
    m_container.invalidate(posSessionDetailProvider(m_id));
    m_container.invalidate(sessionOrdersProvider(m_id));
}

void PosSessionDetailScreen::reloadOrders()
{
    m_container.invalidate(sessionOrdersProvider(m_id));
}

void PosSessionDetailScreen::showTab(int index)
{
    m_tabs->setCurrentIndex(index);
    // The orders are asked for when their tab is first opened.
    if (index == ordersTab && !m_ordersListening && m_body->state() == PageState::list) {
        m_ordersListening = true;
        m_orders = m_container.listen(
            sessionOrdersProvider(m_id),
            [this](const SessionOrdersValue *, const SessionOrdersValue &) { rebuildOrders(); });
        rebuildOrders();
    }
}

void PosSessionDetailScreen::rebuild()
{
    const SessionDetailValue value = m_container.read(posSessionDetailProvider(m_id));
    const PageState next = pageStateOf(value, [](const SessionModel &) { return false; });
    if (next == PageState::loading) {
        m_body->setState(next);
        return;
    }
    if (value.isLoading() && m_body->state() != PageState::loading)
        return; // a reload keeps what is shown
    m_retry = nullptr;
    m_message = nullptr;
    if (next == PageState::error) {
        m_body->setPage(PageState::error,
                        errorPage(sessionAdminFailureText(value.error()), &m_retry));
        connect(m_retry, &QPushButton::clicked, this,
                [this] { m_container.invalidate(posSessionDetailProvider(m_id)); });
        m_body->setState(PageState::error);
        return;
    }
    const SessionModel &session = *value.valueOrNull();
    const QString currency = sessionAdminCurrency(m_container.read(sessionContextProvider));
    m_overview->setWidget(overviewPage(session, currency));
    m_cash->setWidget(cashPage(session, currency));
    m_body->setState(PageState::list);
    showTab(m_tabBar->currentIndex());
}

void PosSessionDetailScreen::rebuildOrders()
{
    const SessionOrdersValue value = m_container.read(sessionOrdersProvider(m_id));
    const PageState next =
        pageStateOf(value, [](const QList<OrderModel> &orders) { return orders.isEmpty(); });
    if (next == PageState::loading) {
        m_ordersBody->setState(next);
        return;
    }
    if (value.isLoading() && m_ordersBody->state() != PageState::loading)
        return;
    m_ordersRetry = nullptr;
    QWidget *content = nullptr;
    if (next == PageState::error) {
        content = errorPage(sessionAdminFailureText(value.error()), &m_ordersRetry);
        connect(m_ordersRetry, &QPushButton::clicked, this, &PosSessionDetailScreen::reloadOrders);
    } else if (next == PageState::empty) {
        content = sessionDetailCentredText(u"No orders in this session."_s);
    } else {
        const QString currency = sessionAdminCurrency(m_container.read(sessionContextProvider));
        const OrderDetailsSheetOpener opener = m_container.read(orderDetailsSheetOpenerProvider);
        content = new QWidget;
        auto *list = new QVBoxLayout(content);
        list->setContentsMargins(16, 8, 16, 16);
        list->setSpacing(8);
        for (const OrderModel &order : *value.valueOrNull()) {
            auto *row = new SessionOrderRow(order, currency, bool(opener), content);
            if (opener) {
                connect(row, &SessionOrderRow::tapped, this,
                        [this, opener, order] { opener(this, order); });
            }
            list->addWidget(row);
        }
        list->addStretch(1);
    }
    m_ordersScroll->setWidget(content);
    m_ordersBody->setState(next);
}

QWidget *PosSessionDetailScreen::errorPage(const QString &text, QPushButton **retry)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 48, 32, 32);
    column->setSpacing(8);
    column->addStretch(1);
    auto *image = new QLabel(page);
    image->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 48, devicePixelRatioF()));
    column->addWidget(image, 0, Qt::AlignHCenter);
    QLabel *message = sessionDetailLabel(text, page);
    message->setObjectName(u"messageDetail"_s);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    column->addWidget(message);
    if (retry == &m_retry)
        m_message = message;
    auto *button = makeButton(ButtonKind::filled, u"Retry"_s, page);
    button->setObjectName(u"retryButton"_s);
    button->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(2);
    *retry = button;
    return page;
}

QWidget *PosSessionDetailScreen::overviewPage(const SessionModel &session, const QString &currency)
{
    auto *page = new QWidget;
    auto *cards = new QVBoxLayout(page);
    cards->setContentsMargins(16, 12, 16, 16);
    cards->setSpacing(12);
    const auto moneyCents = [&](std::optional<qint64> cents) {
        return sessionAdminMoneyCents(cents.value_or(0), currency);
    };

    // Who, where and when.
    QVBoxLayout *column = nullptr;
    QFrame *header = sessionDetailCard(page, &column);
    auto *who = new QHBoxLayout;
    const std::optional<QString> staffName =
        session.staff() ? session.staff()->name() : std::optional<QString>();
    who->addWidget(sessionDetailLabel(staffName.value_or(u"—"_s), header, u"titleMedium"_s, false,
                                      u"font-weight: 700;"_s),
                   1);
    who->addWidget(sessionDetailStatusBadge(session.status(), header));
    column->addLayout(who);
    const std::optional<QString> place =
        session.location() ? session.location()->name() : std::optional<QString>();
    column->addWidget(sessionDetailLabel(place.value_or(u"—"_s), header, u"bodySmall"_s, true));
    column->addWidget(divider(header));
    const bool live = !session.closedAt().has_value();
    const auto kv = [&](const QString &label, const QString &value, bool mono = false) {
        auto *row = new QHBoxLayout;
        QLabel *key = sessionDetailLabel(label, header, u"bodySmall"_s, true);
        key->setMinimumWidth(90);
        row->addWidget(key);
        QLabel *shown = sessionDetailLabel(value, header, mono ? u"bodySmall"_s : QString());
        if (mono)
            shown->setStyleSheet(u"font-family: monospace;"_s);
        row->addWidget(shown, 1);
        column->addLayout(row);
    };
    kv(u"Opened"_s, session.openedAt() ? sessionAdminDateTime(*session.openedAt()) : u"—"_s);
    kv(u"Closed"_s, live ? u"Active"_s : sessionAdminDateTime(*session.closedAt()));
    kv(u"Duration"_s, sessionAdminDuration(session.durationMinutes(), live));
    kv(u"Session ID"_s, session.id(), true);
    cards->addWidget(header);

    // Sales summary.
    QFrame *summary = sessionDetailCard(page, &column, u"Summary"_s);
    const std::optional<SessionTotals> &totals = session.totals();
    const std::int64_t orders =
        totals ? totals->orders() : session.ordersCount().value_or(session.orderCount());
    sessionDetailRow(column, summary, u"Orders"_s, QString::number(orders), false);
    sessionDetailRow(column, summary, u"Gross sales"_s,
                     moneyCents(totals ? totals->grossSalesCents() : std::nullopt), false);
    sessionDetailRow(column, summary, u"Net sales"_s,
                     moneyCents(totals ? totals->netSalesCents() : std::nullopt), false);
    sessionDetailRow(column, summary, u"Refunds"_s,
                     moneyCents(totals ? totals->refundsCents() : std::nullopt), false);
    sessionDetailRow(column, summary, u"Tax"_s,
                     moneyCents(totals ? totals->taxCents() : std::nullopt), false);
    sessionDetailRow(column, summary, u"Discounts"_s,
                     moneyCents(totals ? totals->discountsCents() : std::nullopt), false);
    sessionDetailRow(column, summary, u"Avg order value"_s,
                     moneyCents(totals ? totals->avgOrderValueCents() : std::nullopt), false);
    cards->addWidget(summary);

    // Takings per gateway.
    QFrame *breakdown = sessionDetailCard(page, &column, u"Payment breakdown"_s);
    column->insertWidget(
        1, sessionDetailLabel(u"Orders can appear in more than one row for split-tender."_s,
                              breakdown, u"bodySmall"_s, true));
    if (session.paymentBreakdown().isEmpty()) {
        column->addWidget(
            sessionDetailLabel(u"No payments recorded."_s, breakdown, QString(), true));
    } else {
        auto *tableHost = new QWidget;
        auto *table = new QGridLayout(tableHost);
        table->setContentsMargins(0, 0, 0, 0);
        table->setHorizontalSpacing(16);
        const QStringList headings{u"Gateway"_s, u"Orders"_s,  u"Txns"_s,
                                   u"Sales"_s,   u"Refunds"_s, u"Net"_s};
        for (int c = 0; c < headings.size(); ++c) {
            QLabel *heading = sessionDetailLabel(headings[c], tableHost, u"labelSmall"_s, true);
            table->addWidget(heading, 0, c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
        int r = 1;
        for (const SessionPaymentBreakdown &line : session.paymentBreakdown()) {
            const QStringList cells{
                sessionAdminTitleize(line.gateway()), QString::number(line.ordersCount()),
                QString::number(line.txnCount()),     moneyCents(line.salesCents()),
                moneyCents(line.refundsCents()),      moneyCents(line.netCents())};
            for (int c = 0; c < cells.size(); ++c)
                table->addWidget(sessionDetailLabel(cells[c], tableHost), r, c,
                                 c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            ++r;
        }
        auto *sideways = new SessionDetailSidewaysScroll(breakdown);
        tableHost->setAutoFillBackground(false);
        tableHost->setAttribute(Qt::WA_TranslucentBackground);
        sideways->setWidget(tableHost);
        column->addWidget(sideways);
    }
    cards->addWidget(breakdown);

    // What the drawer should hold and what it held.
    QFrame *cash = sessionDetailCard(page, &column, u"Cash reconciliation"_s);
    {
        // A light wash of the primary colour over the surface.
        const ColorScheme &scheme = appliedTheme().colors();
        const auto mix = [](int a, int b) { return (a * 8 + b * 92) / 100; };
        const QColor wash(mix(scheme.primary.red(), scheme.surface.red()),
                          mix(scheme.primary.green(), scheme.surface.green()),
                          mix(scheme.primary.blue(), scheme.surface.blue()));
        cash->setStyleSheet(u"QFrame[card=\"true\"] { background-color: %1; }"_s.arg(wash.name()));
    }
    const std::optional<CashReconciliation> &recon = session.cashReconciliation();
    const auto reconValue = [&](auto getter) -> std::optional<qint64> {
        return recon ? std::invoke(getter, *recon) : std::nullopt;
    };
    const QString plus = u"+ "_s;
    const QString minus = u"− "_s;
    sessionDetailRow(column, cash, u"Opening float"_s,
                     moneyCents(reconValue(&CashReconciliation::openingFloatCents)
                                    .value_or(session.openingFloatCents())),
                     false);
    sessionDetailRow(column, cash, u"Cash in"_s,
                     plus + moneyCents(reconValue(&CashReconciliation::cashInCents)), false);
    sessionDetailRow(column, cash, u"Cash sales"_s,
                     plus + moneyCents(reconValue(&CashReconciliation::cashSalesCents)), false);
    sessionDetailRow(column, cash, u"Cash tips"_s,
                     plus + moneyCents(reconValue(&CashReconciliation::cashTipsCents)), false);
    sessionDetailRow(column, cash, u"Cash out"_s,
                     minus + moneyCents(reconValue(&CashReconciliation::cashOutCents)), false);
    sessionDetailRow(column, cash, u"Cash refunds"_s,
                     minus + moneyCents(reconValue(&CashReconciliation::cashRefundsCents)), false);
    column->addWidget(divider(cash));
    const auto reconOr = [&](auto getter, const std::optional<qint64> &own) {
        const std::optional<qint64> value = reconValue(getter);
        return value ? value : own;
    };
    const std::optional<qint64> expected =
        reconOr(&CashReconciliation::expectedCashCents, session.expectedCashCents());
    const std::optional<qint64> actual =
        reconOr(&CashReconciliation::actualCashCents, session.actualCashCents());
    const std::optional<qint64> variance =
        reconOr(&CashReconciliation::varianceCents, session.varianceCents());
    sessionDetailRow(column, cash, u"Expected cash"_s, moneyCents(expected), true);
    sessionDetailRow(column, cash, u"Actual cash"_s, actual ? moneyCents(actual) : u"—"_s, true);
    sessionDetailRow(column, cash, u"Variance"_s,
                     sessionAdminVarianceTextCents(variance, currency, u"—"_s), true,
                     sessionAdminVarianceColorCents(variance));
    cards->addWidget(cash);

    if (session.closingNotes() && !session.closingNotes()->isEmpty()) {
        QFrame *notes = sessionDetailCard(page, &column, u"Closing notes"_s);
        QLabel *text = sessionDetailLabel(*session.closingNotes(), notes);
        text->setWordWrap(true);
        column->addWidget(text);
        cards->addWidget(notes);
    }
    cards->addStretch(1);
    return page;
}

QWidget *PosSessionDetailScreen::cashPage(const SessionModel &session, const QString &currency)
{
    if (session.cashMovements().isEmpty())
        return sessionDetailCentredText(u"No cash movements."_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    auto *list = new QVBoxLayout(page);
    list->setContentsMargins(16, 8, 16, 16);
    list->setSpacing(0);
    bool first = true;
    for (const CashMovement &movement : session.cashMovements()) {
        if (!first)
            list->addWidget(divider(page));
        first = false;
        const bool out = movement.isCashOut() || movement.isRefund();
        const bool in = movement.isCashIn() || movement.isSale() || movement.isTip();
        const QColor color =
            out ? sessionAdminColors::red() : (in ? sessionAdminColors::green() : colors.onSurface);
        LineIcon icon = LineIcon::swap;
        if (movement.isRefund())
            icon = LineIcon::refresh;
        else if (movement.isCashOut())
            icon = LineIcon::logout;
        else if (movement.isCashIn())
            icon = LineIcon::signIn;
        else if (movement.isSale())
            icon = LineIcon::pointOfSale;
        else if (movement.isTip())
            icon = LineIcon::wallet;

        auto *row = new QWidget(page);
        row->setObjectName(u"cashMovementRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        auto *badge = new QLabel(row);
        QColor tint = color;
        tint.setAlpha(36);
        badge->setFixedSize(36, 36);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(
            u"QLabel { border-radius: 18px; background: %1; }"_s.arg(tint.name(QColor::HexArgb)));
        badge->setPixmap(lineIconPixmap(icon, color, 20, devicePixelRatioF()));
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(sessionDetailLabel(sessionAdminTitleize(movement.type()), row));
        QStringList subtitle;
        if (!movement.reason().isEmpty())
            subtitle << movement.reason();
        if (movement.createdAt())
            subtitle << sessionAdminDateTime(*movement.createdAt());
        if (!subtitle.isEmpty())
            texts->addWidget(
                sessionDetailLabel(subtitle.join(u" · "_s), row, u"bodySmall"_s, true));
        line->addLayout(texts, 1);
        line->addWidget(sessionDetailLabel(
            (out ? u"− "_s : QString()) + sessionAdminMoneyCents(movement.amountCents(), currency),
            row, QString(), false, u"font-weight: 700; color: %1;"_s.arg(color.name())));
        list->addWidget(row);
    }
    list->addStretch(1);
    return page;
}

QCoro::Task<> PosSessionDetailScreen::downloadZReport(QString paper)
{
    QPointer<PosSessionDetailScreen> self(this);
    SnackBar::show(this, u"Preparing Z-Report..."_s);
    const ReportExporter exporter = ReportExporter::of(m_container);
    const auto repository = exporter.repository();
    std::optional<ReportExportBytes> file;
    std::exception_ptr failure;
    try {
        auto fetching = repository->getZReportPdf(m_id, paper);
        file = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return; // the page went: nothing is saved
    if (failure) {
        SnackBar::show(this, sessionAdminFailureText(failure));
        co_return;
    }
    exporter.saveBytes(this, *file);
}

} // namespace kelvra

#include "moc_pos_session_detail_screen.cpp"
