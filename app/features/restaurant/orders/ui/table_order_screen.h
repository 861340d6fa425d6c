#pragma once
// The order entry screen of the restaurant: the menu on one side, the order on the other (two
// tabs on a narrow window), the lines grouped as new, held, sent and voided, the totals, and
// the send to preparation. It shows one order, kept in currentOrderProvider; its flows live in
// OrderEntryState. Entries whose screens come with other features (item and order actions,
// course hold and fire, the walk-in details, check printing, payment, the customer display)
// are shown only once those features hand in their action through TableOrderExtensions.

#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/orders/ui/service_order_details_args.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class OrderEntryMenuPane;
class OrderEntryOrderPane;
class OrderEntryState;
class ProviderContainer;
class Router;
class TableOrderScreen;

struct TableOrderExtensions {
    // The service order details dialog of a walk-in order not created yet: its answer, or
    // nothing when cancelled. Without it "Order details", "Edit details" and "Add customer /
    // details" are not offered, and a delivery draft cannot be sent.
    std::function<QCoro::Task<std::optional<ServiceOrderDetailsAnswer>>(TableOrderScreen &,
                                                                        ServiceOrderDetailsArgs)>
        serviceDetailsDialog;
    // A line's "Item actions".
    std::function<void(TableOrderScreen &, const RestaurantOrderItemModel &)> itemActions;
    std::function<void(TableOrderScreen &, const QString &courseId)> holdCourse;
    std::function<void(TableOrderScreen &, const QString &courseId)> fireCourse;
    // The app bar's "Order actions" and "Customer display settings".
    std::function<void(TableOrderScreen &)> orderActions;
    std::function<void(TableOrderScreen &)> customerDisplaySettings;
    // The footer's "Print Check" and "Pay".
    std::function<void(TableOrderScreen &)> printCheck;
    std::function<void(TableOrderScreen &)> pay;
    // "Print" and "Pay" of one split check's row in the footer.
    std::function<void(TableOrderScreen &, const QString &checkId)> printSplitCheck;
    std::function<void(TableOrderScreen &, const QString &checkId)> paySplitCheck;
    // Every change of the shown order (none while there is none), the first included.
    std::function<void(TableOrderScreen &, const std::optional<RestaurantOrderModel> &)>
        orderChanged;
};

class TableOrderScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 780;

    // `container` and `router` outlive the screen.
    TableOrderScreen(ProviderContainer &container, Router &router, RestaurantOrderEntryArgs args,
                     TableOrderExtensions extensions = {}, QWidget *parent = nullptr);
    ~TableOrderScreen() override;

    OrderEntryState &state() const { return *m_state; }
    ProviderContainer &container() const { return m_container; }
    const TableOrderExtensions &extensions() const { return m_extensions; }

    // The back button: leaves, stays while a draft is being sent, or asks about the unsaved
    // draft lines.
    void requestBack();
    // Closes the screen without asking (the order was cancelled or moved elsewhere).
    void leave();
    Router &router() const { return m_router; }
    void showError(const QString &text);
    void showMessage(const QString &text, int milliseconds = 4000);
    // The walk-in details dialog ("Order details", "Edit details", "Add customer / details").
    void editServiceOrderDetails();
    // The draft footer's send button.
    void sendServiceDraft();

    bool isWideLayout() const { return m_wide; }
    OrderEntryMenuPane *menuPane() const { return m_menuPane; }
    OrderEntryOrderPane *orderPane() const { return m_orderPane; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *statusBadge() const { return m_badge; }
    QToolButton *scanButton() const { return m_scan; }
    QToolButton *orderActionsButton() const { return m_orderActions; }
    // Narrow layout only.
    QTabBar *tabBar() const { return m_tabs; }
    QLabel *orderTabBadge() const { return m_tabBadge; }
    QPushButton *viewOrderButton() const { return m_viewOrder; }
    QWidget *progress() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildAppBar();
    void arrange();
    void sync();
    void showNewOrderDialog();

    ProviderContainer &m_container;
    Router &m_router;
    TableOrderExtensions m_extensions;
    std::unique_ptr<OrderEntryState> m_state;
    bool m_wide = true;
    bool m_arranged = false;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_badge = nullptr;
    QToolButton *m_scan = nullptr;
    QToolButton *m_displaySettings = nullptr;
    QToolButton *m_orderActions = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_content = nullptr;
    OrderEntryMenuPane *m_menuPane = nullptr;
    OrderEntryOrderPane *m_orderPane = nullptr;
    QWidget *m_divider = nullptr;
    QTabBar *m_tabs = nullptr;
    QLabel *m_tabBadge = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    QWidget *m_menuTab = nullptr;
    QWidget *m_orderTab = nullptr;
    QWidget *m_viewOrderBar = nullptr;
    QPushButton *m_viewOrder = nullptr;
    bool m_asking = false;
    std::optional<std::optional<RestaurantOrderModel>> m_publishedOrder;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
