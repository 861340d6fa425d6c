#pragma once
// The order pane's customer row: whom the order is for, "Select customer" / "Change customer"
// (the picker) and "Remove customer". Before the order exists the choice is kept on the
// screen's state and applied when the order is created; on an order it is linked through the
// order holder, whose error banner reports a refusal.

#include "features/restaurant/orders/state/restaurant_customer_row_facts.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QToolButton;

namespace kelvra {

class TableOrderScreen;

class RestaurantCustomerRow : public QWidget {
    Q_OBJECT
public:
    // `screen` outlives the row.
    explicit RestaurantCustomerRow(TableOrderScreen &screen, QWidget *parent = nullptr);

    // Reads the screen's state again.
    void refresh();
    const RestaurantCustomerRowFacts &facts() const { return m_facts; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QToolButton *selectButton() const { return m_select; }
    QToolButton *removeButton() const { return m_remove; }

    QCoro::Task<> selectCustomer();
    QCoro::Task<> removeCustomer();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TableOrderScreen &m_screen;
    RestaurantCustomerRowFacts m_facts;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_select = nullptr;
    QToolButton *m_remove = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
