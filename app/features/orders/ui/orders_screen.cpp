#include "features/orders/ui/orders_screen.h"

#include "features/orders/state/orders_provider.h"
#include "features/orders/ui/orders_filter_bar.h"
#include "features/orders/ui/orders_list_view.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"
#include "ui_common/transfers/incoming_transfers_opener.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kOrdersExportRefusal =
    u"Update the retail server to export outstanding fulfillments"_s;

QLabel *ordersCentredLabel(const QString &text, QWidget *parent, const QString &style = {})
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    return label;
}

QWidget *ordersCentredPage(QWidget *parent, QVBoxLayout **column)
{
    auto *page = new QWidget(parent);
    *column = new QVBoxLayout(page);
    (*column)->setContentsMargins(32, 32, 32, 32);
    (*column)->setSpacing(8);
    (*column)->addStretch(1);
    return page;
}

} // namespace

OrdersScreen::OrdersScreen(ProviderContainer &container, Router &router,
                           std::optional<QString> orderId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"ordersScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Orders"_s,
                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s, .stretch = 0});
    m_counter = new QLabel(bar);
    m_counter->setObjectName(u"ordersCounter"_s);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 1px 8px;"
        " font-weight: 600; }"_s.arg(colors.primaryContainer.name(),
                                     colors.onPrimaryContainer.name()));
    bar->addSpacing(8);
    bar->addWidget(m_counter);
    bar->addStretch(1);
    m_export = new ListingExportButton(
        container,
        [this](QString format) -> QCoro::Task<ReportExportBytes> {
            auto holder = m_container.notifier(ordersStateProvider);
            auto exporting = holder->exportOrders(std::move(format));
            co_return co_await std::move(exporting);
        },
        u"Export"_s, true, bar);
    bar->addWidget(m_export);
    if (const IncomingTransfersSheetShow openTransfers = incomingTransfersSheetOpener()) {
        m_bankTransfers = new QToolButton(bar);
        m_bankTransfers->setObjectName(u"ordersBankTransfers"_s);
        m_bankTransfers->setIcon(lineIcon(LineIcon::bank, colors.onSurface));
        m_bankTransfersBadge = new QLabel(bar);
        m_bankTransfersBadge->setObjectName(u"ordersBankTransfersBadge"_s);
        m_bankTransfersBadge->setTextFormat(Qt::PlainText);
        m_bankTransfersBadge->setStyleSheet(
            u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 0px 5px;"
            " font-size: 11px; font-weight: 600; }"_s.arg(colors.error.name(),
                                                          colors.onError.name()));
        bar->addWidget(m_bankTransfers);
        bar->addWidget(m_bankTransfersBadge);
        connect(m_bankTransfers, &QToolButton::clicked, this, [this, openTransfers] {
            m_tasks.start(openTransfers(m_container, this), u"orders bank transfers"_s);
        });
        m_pendingTransfers = m_container.listen(pendingTransfersCountProvider,
                                                [this](auto, auto) { syncPendingTransfers(); });
        syncPendingTransfers();
    }
    m_newOrder =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, appliedTheme().colors().onPrimary),
                   u"New order"_s, bar);
    m_newOrder->setObjectName(u"ordersNewOrder"_s);
    bar->addWidget(m_newOrder);
    connect(m_newOrder, &QPushButton::clicked, this, [this] { m_router.push(u"/orders/new"_s); });
    m_refresh = bar->addButton(AppBarButton{.objectName = u"ordersRefresh"_s,
                                            .icon = LineIcon::refresh,
                                            .toolTip = u"Refresh"_s,
                                            .mutedWhenDisabled = true});
    m_refreshing = new ProgressRing(18, 2.0, QColor(), bar);
    m_refreshing->setObjectName(u"ordersRefreshing"_s);
    m_refreshing->hide();
    bar->addWidget(m_refreshing);
    layout->addWidget(bar);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(ordersStateProvider)->refresh(), u"orders refresh"_s);
    });

    m_filters = new OrdersFilterBar(container, this);
    layout->addWidget(m_filters);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"ordersBody"_s);
    {
        QVBoxLayout *column = nullptr;
        QWidget *loading = ordersCentredPage(m_body, &column);
        column->addWidget(new ProgressRing(36, 3.0, QColor(), loading), 0, Qt::AlignCenter);
        column->addStretch(1);
        m_body->addWidget(loading);
    }
    {
        QVBoxLayout *column = nullptr;
        QWidget *failed = ordersCentredPage(m_body, &column);
        auto *icon = new QLabel(failed);
        icon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 48, devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        column->addWidget(ordersCentredLabel(u"Failed to load orders"_s, failed, u"titleMedium"_s));
        m_errorText = ordersCentredLabel(QString(), failed);
        m_errorText->setObjectName(u"ordersErrorText"_s);
        m_errorText->setProperty("muted", true);
        column->addWidget(m_errorText);
        m_retry = makeButton(ButtonKind::filled, u"Retry"_s, failed);
        column->addWidget(m_retry, 0, Qt::AlignCenter);
        column->addStretch(1);
        m_body->addWidget(failed);
        connect(m_retry, &QPushButton::clicked, this, [this] {
            m_tasks.start(m_container.notifier(ordersStateProvider)->refresh(), u"orders retry"_s);
        });
    }
    {
        QVBoxLayout *column = nullptr;
        QWidget *empty = ordersCentredPage(m_body, &column);
        m_emptyIcon = new QLabel(empty);
        m_emptyIcon->setAlignment(Qt::AlignCenter);
        column->addWidget(m_emptyIcon);
        m_emptyTitle = ordersCentredLabel(QString(), empty, u"titleMedium"_s);
        m_emptyTitle->setObjectName(u"ordersEmptyTitle"_s);
        column->addWidget(m_emptyTitle);
        m_emptyLine = ordersCentredLabel(QString(), empty);
        m_emptyLine->setProperty("muted", true);
        column->addWidget(m_emptyLine);
        column->addStretch(1);
        m_body->addWidget(empty);
    }
    m_model = new OrdersListModel(this);
    m_list = new OrdersListView(m_model, *container.read(clockProvider), m_body);
    m_list->setMoneyFormat([this](double amount) { return formatMoney(amount); });
    if (const OrderDetailsSheetOpener opener = container.read(orderDetailsSheetOpenerProvider)) {
        m_list->setOnTap([this, opener](const OrderModel &order) { opener(this, order); });
    }
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);
    auto *pull = new PullToRefreshWatcher(m_list);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_tasks.start(m_container.notifier(ordersStateProvider)->refresh(), u"orders pull"_s);
    });
    connect(m_list, &OrdersListView::nearEnd, this,
            [this] { m_tasks.start(loadNext(), u"orders next page"_s); });

    m_state = m_container.listen(ordersStateProvider,
                                 [this](const OrdersState *, const OrdersState &) { sync(); });
    m_auth =
        m_container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            syncPerms();
            sync();
        });
    syncPerms();
    sync();
    m_themeRedraw.drawn();
    // The kept rows are drawn first; the reload waits for the screen's first turn.
    QTimer::singleShot(0, this, [this, orderId = std::move(orderId)] {
        m_tasks.start(start(orderId), u"orders screen start"_s);
    });
}

OrdersScreen::~OrdersScreen()
{
    m_state.close();
    m_auth.close();
    m_tasks.end();
}

void OrdersScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void OrdersScreen::syncPendingTransfers()
{
    const AsyncValue<std::int64_t> pending = m_container.read(pendingTransfersCountProvider);
    const std::int64_t count = pending.hasValue() ? pending.value() : 0;
    m_bankTransfers->setToolTip(count > 0 ? u"Bank transfers ("_s + QString::number(count) +
                                                u" pending)"_s
                                          : u"Bank transfers"_s);
    m_bankTransfersBadge->setText(QString::number(count));
    m_bankTransfersBadge->setVisible(count > 0);
}

void OrdersScreen::redrawInTheme()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    m_counter->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 10px; padding: 1px 8px;"
        " font-weight: 600; }"_s.arg(colors.primaryContainer.name(),
                                     colors.onPrimaryContainer.name()));
    m_filters->redrawInTheme();
    m_list->rebuildTiles();
    sync();
    m_themeRedraw.drawn();
}

OrdersScreen::Body OrdersScreen::body() const
{
    return Body(m_body->currentIndex());
}

QString OrdersScreen::formatMoney(double amount) const
{
    const AuthState &auth = m_container.read(sessionContextProvider);
    QString currency = u"MVR"_s;
    if (auth.selectedStore() && auth.selectedStore()->currency() &&
        !auth.selectedStore()->currency()->isEmpty())
        currency = *auth.selectedStore()->currency();
    return kelvra::formatMoney(amount, currency);
}

void OrdersScreen::syncPerms()
{
    m_perms = resolveOrderPerms(m_container.read(sessionContextProvider));
    m_newOrder->setVisible(
        m_perms.canCreate &&
        m_container.read(builtScreensProvider).offers(m_router, u"/orders/new"_s));
}

void OrdersScreen::sync()
{
    const OrdersState &state = m_container.read(ordersStateProvider);
    const auto holder = m_container.notifier(ordersStateProvider);
    m_filters->sync(state, m_perms.canFulfill);
    m_counter->setText(QString::number(state.orders.size()));
    m_counter->setVisible(!state.orders.isEmpty());
    m_refresh->setVisible(!state.isLoading);
    m_refreshing->setVisible(state.isLoading);
    const bool canExport = holder->canExport();
    m_export->setExportEnabled(canExport, canExport ? u"Export"_s : kOrdersExportRefusal);

    m_model->setOrders(state.orders);
    m_list->setHasMore(state.hasMore);
    const ColorScheme &colors = appliedTheme().colors();
    Body next = Body::list;
    if (state.orders.isEmpty()) {
        if (state.isLoading) {
            next = Body::loading;
        } else if (state.error) {
            next = Body::error;
            m_errorText->setText(*state.error);
        } else {
            next = Body::empty;
            const bool queue = state.channel == OrderChannelFilter::queue;
            m_emptyIcon->setPixmap(lineIconPixmap(queue ? LineIcon::doneAll : LineIcon::longReceipt,
                                                  colors.onSurfaceVariant, 48,
                                                  devicePixelRatioF()));
            m_emptyTitle->setText(queue ? u"You're caught up"_s : u"No orders found"_s);
            m_emptyLine->setText(queue ? u"No online orders awaiting fulfillment."_s : QString());
            m_emptyLine->setVisible(queue);
        }
    }
    m_body->setCurrentIndex(int(next));
}

QCoro::Task<> OrdersScreen::loadNext()
{
    const auto holder = m_container.notifier(ordersStateProvider);
    if (holder->state().isLoading || !holder->state().hasMore)
        co_return;
    auto loading = holder->loadOrders();
    co_await std::move(loading);
}

QCoro::Task<> OrdersScreen::start(std::optional<QString> orderId)
{
    QPointer<OrdersScreen> self(this);
    m_tasks.start(m_container.notifier(ordersStateProvider)->refresh(), u"orders first load"_s);
    if (!orderId || orderId->isEmpty())
        co_return;
    const OrderDetailsSheetOpener opener = m_container.read(orderDetailsSheetOpenerProvider);
    if (!opener)
        co_return;
    std::optional<OrderModel> order;
    try {
        auto fetching = m_container.notifier(ordersStateProvider)->findOrder(*orderId);
        order = co_await std::move(fetching);
    } catch (...) {
        co_return; // an order that cannot be read opens nothing
    }
    if (!self || !order)
        co_return;
    opener(this, *order);
}

} // namespace kelvra

#include "moc_orders_screen.cpp"
