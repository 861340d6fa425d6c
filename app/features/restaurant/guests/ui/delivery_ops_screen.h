#pragma once
// The hub's "Delivery" page: the deliveries with their status steps, the drivers with their
// availability and the zones with their fees, in three tabs under the board's figures.

#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/delivery_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class DeliveryNotifier;
class FiguresBar;
class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;
class ServiceBoardModel;

// The three tabs' cards of a board, each delivery with the steps its status offers.
struct DeliveryTabRows {
    QList<ServiceBoardRow> deliveries;
    QList<ServiceBoardRow> drivers;
    QList<ServiceBoardRow> zones;
};
DeliveryTabRows deliveryTabRows(const DeliveryState &state);

// "Mark as failed": the reason, "Cancel" and "Mark Failed".
class DeliveryFailDialog final : public QDialog {
    Q_OBJECT
public:
    explicit DeliveryFailDialog(QWidget *parent);
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QLineEdit *m_reason;
    QPushButton *m_confirm;
};

class DeliveryOpsScreen final : public QWidget {
    Q_OBJECT
public:
    enum Tab { deliveriesTab, driversTab, zonesTab };
    explicit DeliveryOpsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~DeliveryOpsScreen() override;

    QTabBar *tabs() const { return m_header.tabs; }
    QListView *list(Tab tab) const { return m_pages.pages.at(tab).list; }
    ServiceBoardModel *model(Tab tab) const { return m_pages.pages.at(tab).model; }
    QLabel *emptyText(Tab tab) const { return m_pages.pages.at(tab).empty; }
    FiguresBar *figures() const { return m_header.figures; }
    RestaurantErrorBand *errorBand() const { return m_header.error; }
    QToolButton *refreshButton() const { return m_header.refresh; }
    // Where the row's step button of that label stands in the list's viewport; empty when the
    // row offers none.
    QRect stepRect(int row, const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<DeliveryNotifier> holder() const;
    void present();
    void runStep(const QString &id, int code);

    ProviderContainer &m_container;
    ServiceBoardHeader m_header;
    ServiceBoardPages m_pages;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
