#pragma once
// The back office's order list ("/orders", and "/orders/:id" to open one order at once): a
// header with the count of rows loaded, the export and a refresh; the filter bar; the rows,
// paged as the user scrolls. Everything it shows lives in the list holder, which outlives
// the screen; the screen only mirrors it and calls its actions.

#include "features/orders/state/order_perms.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ListingExportButton;
class OrdersFilterBar;
class OrdersListModel;
class OrdersListView;
class ProgressRing;
class ProviderContainer;
class Router;
struct OrdersState;

class OrdersScreen : public QWidget {
    Q_OBJECT
public:
    OrdersScreen(ProviderContainer &container, Router &router,
                 std::optional<QString> orderId = std::nullopt, QWidget *parent = nullptr);
    ~OrdersScreen() override;

    enum class Body { loading, error, empty, list };
    Body body() const;

    const OrderPerms &perms() const { return m_perms; }
    QLabel *counter() const { return m_counter; }
    QToolButton *refreshButton() const { return m_refresh; }
    // Offered with the right to create orders once the new order screen is built.
    QPushButton *newOrderButton() const { return m_newOrder; }
    ListingExportButton *exportButton() const { return m_export; }
    OrdersFilterBar *filterBar() const { return m_filters; }
    OrdersListView *list() const { return m_list; }
    OrdersListModel *model() const { return m_model; }
    QLabel *errorText() const { return m_errorText; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyLine() const { return m_emptyLine; }
    QPushButton *retryButton() const { return m_retry; }
    // The captured bank transfers' sheet, with the pending count; none while no sheet is built.
    QToolButton *bankTransfersButton() const { return m_bankTransfers; }
    QLabel *bankTransfersBadge() const { return m_bankTransfersBadge; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void redrawInTheme();
    void sync();
    void syncPerms();
    void syncPendingTransfers();
    QString formatMoney(double amount) const;
    QCoro::Task<> start(std::optional<QString> orderId);
    QCoro::Task<> loadNext();

    ProviderContainer &m_container;
    Router &m_router;
    OrderPerms m_perms;
    QPushButton *m_newOrder = nullptr;
    QLabel *m_counter = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_bankTransfers = nullptr;
    QLabel *m_bankTransfersBadge = nullptr;
    Subscription m_pendingTransfers;
    ProgressRing *m_refreshing = nullptr;
    ListingExportButton *m_export = nullptr;
    OrdersFilterBar *m_filters = nullptr;
    QStackedWidget *m_body = nullptr;
    OrdersListModel *m_model = nullptr;
    OrdersListView *m_list = nullptr;
    QLabel *m_errorText = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    QPushButton *m_retry = nullptr;
    Subscription m_state;
    Subscription m_auth;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] { redrawInTheme(); }};
};

} // namespace kelvra
