#pragma once
// The "Orders" page of the restaurant home: the "Active" tab lists the restaurant's open
// orders from the device (refreshed from the server every 10 s), narrowed by type chips and a
// search, and a row opens its order in order entry; the "History" tab is the order history
// page, shown when that page is built. No title bar of its own: the home's shell has one.

#include "features/restaurant/orders/state/active_orders_model.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QAbstractButton;
class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class ActiveOrdersController;
class ActiveOrderRowsModel;
class ActiveOrdersList;
class BottomSheet;
class ProgressRing;
class ProviderContainer;
class Router;

struct ActiveOrdersScreenParts {
    // The "History" tab's page; without it the page has no tabs.
    std::function<QWidget *(QWidget *parent)> historyPage;
    // "New order": choose a walk-in type and open order entry for it; without it no button.
    // Runs in the screen's scope, so it ends with the screen.
    std::function<QCoro::Task<>(QWidget *screen)> startNewOrder;
};

class ActiveOrdersScreen : public QWidget {
    Q_OBJECT
public:
    // The band turns into one row at this width.
    static constexpr int kWideBand = 900;

    ActiveOrdersScreen(ProviderContainer &container, Router &router,
                       ActiveOrdersScreenParts parts = {}, QWidget *parent = nullptr);
    ~ActiveOrdersScreen() override;

    ActiveOrdersController &controller() { return *m_controller; }
    QAbstractItemModel *rowsModel() const;
    // Model changes since the screen was made: rows inserted, changed in place, or reset.
    int modelUpdates() const { return m_modelUpdates; }
    // The rows' widgets in view, top to bottom.
    QList<QWidget *> rowWidgets() const;
    // Opens the shown order as a tap on its row does.
    void openOrder(const QString &orderId);

    QTabBar *tabs() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QList<QAbstractButton *> chips() const { return m_chips; }
    QToolButton *filterButton() const { return m_filterButton; }
    QPushButton *newOrderButton() const { return m_newOrder; }
    bool isWideBand() const { return m_wide; }
    QWidget *emptyState() const { return m_empty; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *errorText() const { return m_errorText; }
    ProgressRing *progress() const { return m_progress; }
    // The open filter sheet, while it is shown.
    BottomSheet *filterSheet() const { return m_sheet; }
    void showFilterSheet();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildActivePage();
    QWidget *buildHeader();
    void placeHeader();
    void showView();
    void styleHeader();

    ProviderContainer &m_container;
    Router &m_router;
    ActiveOrdersScreenParts m_parts;
    std::unique_ptr<ActiveOrdersController> m_controller;
    ActiveOrderRowsModel *m_rows = nullptr;
    ActiveOrdersList *m_list = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<QAbstractButton *> m_chips;
    QLineEdit *m_search = nullptr;
    QToolButton *m_filterButton = nullptr;
    QLabel *m_filterDot = nullptr;
    QPushButton *m_newOrder = nullptr;
    ProgressRing *m_progress = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    QPushButton *m_emptyClear = nullptr;
    BottomSheet *m_sheet = nullptr;
    ThemeRedraw m_redraw;
    int m_modelUpdates = 0;
    bool m_wide = true;
    bool m_firstRefreshAsked = false;
    TaskScope m_tasks;
};

} // namespace kelvra
