#include "features/orders/ui/orders_list_view.h"

#include "ui_common/progress_ring.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrdersListMargin = 12;
constexpr int kOrdersListGap = 8;
constexpr int kOrdersListFooter = 56;
// Rows built beyond the viewport, above and below.
constexpr int kOrdersListOverscan = 96;
constexpr int kOrdersListNearEnd = 200;

} // namespace

OrdersListModel::OrdersListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void OrdersListModel::setOrders(const QList<OrderModel> &orders)
{
    const qsizetype held = m_orders.size();
    bool extends = orders.size() > held;
    for (qsizetype i = 0; extends && i < held; ++i)
        extends = orders.at(i).id() == m_orders.at(i).id();
    if (extends) {
        beginInsertRows(QModelIndex(), int(held), int(orders.size() - 1));
        m_orders.reserve(orders.size());
        for (qsizetype i = held; i < orders.size(); ++i)
            m_orders.append(orders.at(i));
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
    : QScrollArea(parent)
    , m_model(model)
    , m_clock(clock)
{
    setObjectName(u"ordersList"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_column = new QWidget;
    m_column->setObjectName(u"ordersListColumn"_s);
    setWidget(m_column);
    m_footer = new ProgressRing(28, 2.5, QColor(), m_column);
    m_footer->setObjectName(u"ordersListFooter"_s);
    m_footer->hide();
    m_rows.resize(std::size_t(m_model->rowCount()));

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                m_rows.insert(m_rows.begin() + first, std::size_t(last - first + 1), Row{});
                relayout();
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (Row &row : m_rows) {
            if (row.tile)
                releaseTile(row);
        }
        m_rows.assign(std::size_t(m_model->rowCount()), Row{});
        verticalScrollBar()->setValue(0);
        relayout();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        relayout();
        checkNearEnd();
    });
}

OrdersListView::~OrdersListView() = default;

void OrdersListView::setMoneyFormat(OrderListTile::MoneyFormat format)
{
    m_format = std::move(format);
    dropAllTiles();
    relayout();
}

void OrdersListView::setOnTap(std::function<void(const OrderModel &)> onTap)
{
    m_onTap = std::move(onTap);
    dropAllTiles();
    relayout();
}

void OrdersListView::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    relayout();
}

void OrdersListView::rebuildTiles()
{
    dropAllTiles();
    relayout();
}

OrderListTile *OrdersListView::tileAt(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    return m_rows[std::size_t(row)].tile;
}

int OrdersListView::tileCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                             [](const Row &row) { return row.tile != nullptr; }));
}

void OrdersListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A new width can wrap the badges differently: every row is measured again.
    for (Row &row : m_rows)
        row.height = 0;
    relayout();
}

void OrdersListView::dropAllTiles()
{
    for (Row &row : m_rows) {
        delete row.tile;
        row.tile = nullptr;
        row.height = 0;
    }
    qDeleteAll(m_spare);
    m_spare.clear();
}

void OrdersListView::releaseTile(Row &row)
{
    row.tile->hide();
    m_spare.push_back(row.tile);
    row.tile = nullptr;
}

OrderListTile *OrdersListView::makeTile(int row)
{
    const OrderModel &order = m_model->orderAt(row);
    std::function<void()> tap;
    if (m_onTap) {
        tap = [this, id = order.id()] {
            for (const OrderModel &candidate : m_model->orders()) {
                if (candidate.id() == id) {
                    m_onTap(candidate);
                    return;
                }
            }
        };
    }
    // A row scrolled away is kept and shows the next one: building a tile (its widgets
    // polished against the style sheet) costs far more than filling one.
    if (!m_spare.empty()) {
        OrderListTile *tile = m_spare.back();
        m_spare.pop_back();
        tile->bind(order, std::move(tap));
        return tile;
    }
    auto *tile = new OrderListTile(order, m_format, std::move(tap), m_clock, m_column);
    if (!m_onTap)
        tile->setCursor(Qt::ArrowCursor);
    return tile;
}

void OrdersListView::relayout()
{
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    const int width = std::max(0, viewport()->width());
    const int tileWidth = std::max(0, width - 2 * kOrdersListMargin);
    const int top = verticalScrollBar()->value() - kOrdersListOverscan;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + kOrdersListOverscan;
    QWidget *focused = QApplication::focusWidget();

    int y = kOrdersListMargin;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        const int estimated = row.height > 0 ? row.height : m_estimate;
        const bool inView = y + estimated >= top && y <= bottom;
        if (inView) {
            if (!row.tile)
                row.tile = makeTile(int(i));
            if (row.height == 0) {
                row.height = row.tile->hasHeightForWidth() ? row.tile->heightForWidth(tileWidth)
                                                           : row.tile->sizeHint().height();
                m_estimate = row.height;
            }
            row.tile->setGeometry(kOrdersListMargin, y, tileWidth, row.height);
            row.tile->show();
        } else if (row.tile && row.tile != focused && !row.tile->isAncestorOf(focused)) {
            releaseTile(row);
        }
        y += (row.height > 0 ? row.height : m_estimate) + kOrdersListGap;
    }
    if (m_hasMore) {
        m_footer->setGeometry((width - 28) / 2, y + (kOrdersListFooter - 28) / 2, 28, 28);
        m_footer->show();
        y += kOrdersListFooter;
    } else {
        m_footer->hide();
    }
    m_column->resize(width, y + kOrdersListMargin - kOrdersListGap);
    m_relayingOut = false;
}

void OrdersListView::checkNearEnd()
{
    const QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kOrdersListNearEnd)
        Q_EMIT nearEnd();
}

} // namespace kelvra

#include "moc_orders_list_view.cpp"
