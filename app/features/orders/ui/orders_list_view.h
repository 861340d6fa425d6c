#pragma once
// The order list's rows: a list model that grows by whole pages (a page appended is one row
// insertion, anything else a reset) and a scrolling column that holds order rows for the
// rows in view only (the shared pooled list), with a progress ring after the last row while
// more may come.

#include "data/models/order_model.h"
#include "foundation/utils/paged_rows.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>

#include <functional>

namespace kelvra {

class Clock;

class OrdersListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit OrdersListModel(QObject *parent = nullptr);

    // Rows that extend the ones held (the same pages, or the same ids, in front) are inserted
    // at the end; any other change resets the model. The holder's pages are held as they are.
    void setOrders(const PagedRows<OrderModel> &orders);
    const PagedRows<OrderModel> &orders() const { return m_orders; }
    const OrderModel &orderAt(int row) const { return m_orders.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    PagedRows<OrderModel> m_orders;
};

class OrdersListView : public PooledListView {
    Q_OBJECT
public:
    OrdersListView(OrdersListModel *model, const Clock &clock, QWidget *parent = nullptr);
    ~OrdersListView() override;

    void setMoneyFormat(OrderListTile::MoneyFormat format);
    // Empty: rows are not tappable.
    void setOnTap(std::function<void(const OrderModel &)> onTap);

    // The row of a built tile; null for one scrolled away.
    OrderListTile *tileAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    std::function<void()> tapFor(const OrderModel &order) const;

    OrdersListModel *m_model;
    const Clock &m_clock;
    OrderListTile::MoneyFormat m_format;
    std::function<void(const OrderModel &)> m_onTap;
};

} // namespace kelvra
