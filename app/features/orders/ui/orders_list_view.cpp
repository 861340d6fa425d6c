#include "features/orders/ui/orders_list_view.h"

using namespace Qt::StringLiterals;

namespace kelvra {

OrdersListModel::OrdersListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void OrdersListModel::setOrders(const PagedRows<OrderModel> &orders)
{
    const qsizetype held = m_orders.size();
    // The holder's pages after the ones held: no row needs a look.
    bool extends = orders.extends(m_orders);
    if (extends && orders.size() == held)
        return;
    if (!extends) {
        extends = orders.size() > held;
        auto given = orders.begin();
        for (auto it = m_orders.begin(); extends && it != m_orders.end(); ++it, ++given)
            extends = given->id() == it->id();
    }
    if (extends) {
        beginInsertRows(QModelIndex(), int(held), int(orders.size() - 1));
        m_orders = orders;
        endInsertRows();
        return;
    }
    if (orders == m_orders)
        return;
    beginResetModel();
    m_orders = orders;
    endResetModel();
}

int OrdersListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_orders.size());
}

QVariant OrdersListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_orders.size())
        return {};
    const OrderModel &order = m_orders.at(index.row());
    if (role == Qt::DisplayRole)
        return order.displayOrderNumber();
    if (role == IdRole)
        return order.id();
    return {};
}

OrdersListView::OrdersListView(OrdersListModel *model, const Clock &clock, QWidget *parent)
    : PooledListView(model,
                     PooledListOptions{.objectName = u"ordersList"_s,
                                       .margin = 12,
                                       .gap = 8,
                                       .ringSize = 28,
                                       .ringWidth = 2.5,
                                       .footerHeight = 56,
                                       .overscan = 96,
                                       .nearEnd = 200,
                                       .estimate = 64,
                                       .footerNeedsRows = false},
                     parent)
    , m_model(model)
    , m_clock(clock)
{}

OrdersListView::~OrdersListView() = default;

void OrdersListView::setMoneyFormat(OrderListTile::MoneyFormat format)
{
    m_format = std::move(format);
    rebuildTiles();
}

void OrdersListView::setOnTap(std::function<void(const OrderModel &)> onTap)
{
    m_onTap = std::move(onTap);
    rebuildTiles();
}

OrderListTile *OrdersListView::tileAt(int row) const
{
    return static_cast<OrderListTile *>(tileWidgetAt(row));
}

std::function<void()> OrdersListView::tapFor(const OrderModel &order) const
{
    if (!m_onTap)
        return {};
    return [this, id = order.id()] {
        for (const OrderModel &candidate : m_model->orders()) {
            if (candidate.id() == id) {
                m_onTap(candidate);
                return;
            }
        }
    };
}

QWidget *OrdersListView::createTile(int row)
{
    const OrderModel &order = m_model->orderAt(row);
    auto *tile = new OrderListTile(order, m_format, tapFor(order), m_clock, column());
    if (!m_onTap)
        tile->setCursor(Qt::ArrowCursor);
    return tile;
}

void OrdersListView::bindTile(QWidget *tile, int row)
{
    const OrderModel &order = m_model->orderAt(row);
    static_cast<OrderListTile *>(tile)->bind(order, tapFor(order));
}

} // namespace kelvra

#include "moc_orders_list_view.cpp"
