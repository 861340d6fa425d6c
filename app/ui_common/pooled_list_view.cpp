#include "ui_common/pooled_list_view.h"

#include "ui_common/buttons.h"
#include "ui_common/progress_ring.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace kelvra {

PooledListView::PooledListView(QAbstractItemModel *model, const PooledListOptions &options,
                               QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_options(options)
    , m_estimate(options.estimate)
{
    setObjectName(options.objectName);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    m_column = new QWidget;
    m_column->setObjectName(options.objectName + QStringLiteral("Column"));
    setWidget(m_column);
    m_footer = new ProgressRing(options.ringSize, options.ringWidth, QColor(), m_column);
    m_footer->setObjectName(options.objectName + QStringLiteral("Footer"));
    m_footer->hide();
    if (!options.loadMoreText.isEmpty()) {
        m_loadMore = makeButton(ButtonKind::text, options.loadMoreText, m_column);
        m_loadMore->setObjectName(options.objectName + QStringLiteral("LoadMore"));
        m_loadMore->hide();
        connect(m_loadMore, &QPushButton::clicked, this, &PooledListView::loadMoreRequested);
    }
    m_rows.resize(std::size_t(m_model->rowCount()));

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                m_rows.insert(m_rows.begin() + first, std::size_t(last - first + 1), Row{});
                relayout();
            });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                for (int i = first.row(); i <= last.row() && std::size_t(i) < m_rows.size(); ++i) {
                    Row &row = m_rows[std::size_t(i)];
                    if (row.tile)
                        bindTile(row.tile, i);
                    row.height = 0;
                }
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

PooledListView::~PooledListView() = default;

void PooledListView::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    relayout();
}

void PooledListView::setLoadingMore(bool loadingMore)
{
    if (m_loadingMore == loadingMore)
        return;
    m_loadingMore = loadingMore;
    relayout();
}

void PooledListView::setBottomInset(int inset)
{
    if (m_bottomInset == inset)
        return;
    m_bottomInset = inset;
    relayout();
}

void PooledListView::adopt(QWidget *&slot, QWidget *widget, QWidget *parent)
{
    if (slot == widget)
        return;
    if (slot) {
        slot->removeEventFilter(this);
        delete slot;
    }
    slot = widget;
    if (widget) {
        widget->setParent(parent);
        // Its own layout changing its height moves the rows.
        widget->installEventFilter(this);
        widget->show();
    }
    relayout();
}

void PooledListView::setLeading(QWidget *widget)
{
    adopt(m_leading, widget, m_column);
}

void PooledListView::setPinned(QWidget *widget)
{
    // On the viewport, over the column: the rows scroll under it.
    adopt(m_pinned, widget, viewport());
    if (m_pinned)
        m_pinned->raise();
}

void PooledListView::setPlaceholder(QWidget *widget)
{
    adopt(m_placeholder, widget, m_column);
}

void PooledListView::rebuildTiles()
{
    dropAllTiles();
    relayout();
}

void PooledListView::rebindTiles()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (!row.tile)
            continue;
        bindTile(row.tile, int(i));
        row.height = 0;
    }
    relayout();
}

QWidget *PooledListView::tileWidgetAt(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    return m_rows[std::size_t(row)].tile;
}

int PooledListView::tileCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                             [](const Row &row) { return row.tile != nullptr; }));
}

void PooledListView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A new width can cut or wrap the texts differently: every row is measured again.
    for (Row &row : m_rows)
        row.height = 0;
    relayout();
}

bool PooledListView::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_leading || watched == m_pinned || watched == m_placeholder) &&
        (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ShowToParent ||
         event->type() == QEvent::HideToParent) &&
        !m_relayoutQueued) {
        // After the widget has taken its new size hint.
        m_relayoutQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutQueued = false;
            relayout();
        });
    }
    return QScrollArea::eventFilter(watched, event);
}

void PooledListView::dropAllTiles()
{
    for (Row &row : m_rows) {
        delete row.tile;
        row.tile = nullptr;
        row.height = 0;
    }
    qDeleteAll(m_spare);
    m_spare.clear();
}

void PooledListView::releaseTile(Row &row)
{
    row.tile->hide();
    m_spare.push_back(row.tile);
    row.tile = nullptr;
}

QWidget *PooledListView::takeTile(int row)
{
    // A row scrolled away is kept and shows the next one: building a row (its widgets
    // polished against the style sheet) costs far more than filling one.
    if (!m_spare.empty()) {
        QWidget *tile = m_spare.back();
        m_spare.pop_back();
        bindTile(tile, row);
        return tile;
    }
    ++m_made;
    return createTile(row);
}

void PooledListView::relayout()
{
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    const int width = std::max(0, viewport()->width());
    const int tileWidth = std::max(0, width - 2 * m_options.margin);
    const int scrolled = verticalScrollBar()->value();
    const int top = scrolled - m_options.overscan;
    const int bottom = scrolled + viewport()->height() + m_options.overscan;
    QWidget *focused = QApplication::focusWidget();

    int y = 0;
    int leadingHeight = 0;
    if (m_leading && !m_leading->isHidden()) {
        leadingHeight = m_leading->heightForWidth(width);
        if (leadingHeight < 0)
            leadingHeight = m_leading->sizeHint().height();
        m_leading->setGeometry(0, 0, width, leadingHeight);
        y += leadingHeight;
    }
    if (m_pinned && !m_pinned->isHidden()) {
        int pinnedHeight = m_pinned->heightForWidth(width);
        if (pinnedHeight < 0)
            pinnedHeight = m_pinned->sizeHint().height();
        m_pinned->setGeometry(0, std::max(0, leadingHeight - scrolled), width, pinnedHeight);
        m_pinned->raise();
        y += pinnedHeight;
    }
    const bool placeholderShown = m_placeholder && m_rows.empty();
    if (m_placeholder) {
        if (placeholderShown) {
            // Fills the view exactly, so an empty list does not scroll.
            const int tail = 2 * m_options.margin - m_options.gap + m_bottomInset;
            const int room = std::max(viewport()->height() - y - tail,
                                      m_placeholder->minimumSizeHint().height());
            m_placeholder->setGeometry(0, y, width, room);
            m_placeholder->show();
            y += room;
        } else {
            m_placeholder->hide();
        }
    }

    y += m_options.margin;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        const int estimated = row.height > 0 ? row.height : m_estimate;
        const bool inView = y + estimated >= top && y <= bottom;
        if (inView) {
            if (!row.tile)
                row.tile = takeTile(int(i));
            if (row.height == 0) {
                row.height = row.tile->hasHeightForWidth() ? row.tile->heightForWidth(tileWidth)
                                                           : row.tile->sizeHint().height();
                m_estimate = row.height;
            }
            row.tile->setGeometry(m_options.margin, y, tileWidth, row.height);
            row.tile->show();
        } else if (row.tile && row.tile != focused && !row.tile->isAncestorOf(focused)) {
            releaseTile(row);
        }
        y += (row.height > 0 ? row.height : m_estimate) + m_options.gap;
    }
    const bool footer =
        m_hasMore && !placeholderShown && (!m_options.footerNeedsRows || !m_rows.empty());
    const bool button = footer && m_loadMore && !m_loadingMore;
    if (button) {
        const QSize size = m_loadMore->sizeHint();
        m_loadMore->setGeometry((width - size.width()) / 2,
                                y + (m_options.footerHeight - size.height()) / 2, size.width(),
                                size.height());
    }
    if (footer && !button) {
        const int ring = m_options.ringSize;
        m_footer->setGeometry((width - ring) / 2, y + (m_options.footerHeight - ring) / 2, ring,
                              ring);
    }
    m_footer->setVisible(footer && !button);
    if (m_loadMore)
        m_loadMore->setVisible(button);
    if (footer)
        y += m_options.footerHeight;
    m_column->resize(width, y + m_options.margin - m_options.gap + m_bottomInset);
    m_relayingOut = false;
}

void PooledListView::checkNearEnd()
{
    const QScrollBar *bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - m_options.nearEnd)
        Q_EMIT nearEnd();
}

} // namespace kelvra

#include "moc_pooled_list_view.cpp"
