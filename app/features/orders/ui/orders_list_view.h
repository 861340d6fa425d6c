#pragma once
// The order list's rows: a list model that grows by whole pages (a page appended is one row
// insertion, anything else a reset) and a scrolling column that holds order rows for the
// rows in view only, with a progress ring after the last row while more may come.

#include "data/models/order_model.h"
#include "ui_common/orders/order_list_tile.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <vector>

namespace kelvra {

class Clock;
class ProgressRing;

class OrdersListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit OrdersListModel(QObject *parent = nullptr);

    // Rows that extend the ones held (same ids in front) are inserted at the end; any other
    // change resets the model.
    void setOrders(const QList<OrderModel> &orders);
    const QList<OrderModel> &orders() const { return m_orders; }
    const OrderModel &orderAt(int row) const { return m_orders.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<OrderModel> m_orders;
};

class OrdersListView : public QScrollArea {
    Q_OBJECT
public:
    OrdersListView(OrdersListModel *model, const Clock &clock, QWidget *parent = nullptr);
    ~OrdersListView() override;

    void setMoneyFormat(OrderListTile::MoneyFormat format);
    // Empty: rows are not tappable.
    void setOnTap(std::function<void(const OrderModel &)> onTap);
    void setHasMore(bool hasMore);
    // Builds the rows in view again (a new theme).
    void rebuildTiles();
    bool hasMore() const { return m_hasMore; }

    // The row of a built tile; null for one scrolled away.
    OrderListTile *tileAt(int row) const;
    int tileCount() const;
    ProgressRing *footer() const { return m_footer; }

Q_SIGNALS:
    // The list was scrolled to within 200 pixels of its end.
    void nearEnd();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row {
        OrderListTile *tile = nullptr;
        int height = 0; // 0: not measured yet
    };
    void dropAllTiles();
    // Hides the row's tile and keeps it for the next row to come into view.
    void releaseTile(Row &row);
    void relayout();
    void checkNearEnd();
    OrderListTile *makeTile(int row);

    OrdersListModel *m_model;
    const Clock &m_clock;
    OrderListTile::MoneyFormat m_format;
    std::function<void(const OrderModel &)> m_onTap;
    QWidget *m_column = nullptr;
    ProgressRing *m_footer = nullptr;
    std::vector<Row> m_rows;
    std::vector<OrderListTile *> m_spare;
    int m_estimate = 64;
    bool m_hasMore = false;
    bool m_relayingOut = false;
};

} // namespace kelvra
