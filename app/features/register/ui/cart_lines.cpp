#include "features/register/ui/cart_lines.h"

#include "features/register/ui/inline_quantity_field.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kCartLineOrange(0xEF, 0x6C, 0x00);
constexpr int kCartLineMaxQuantity = 9999;

QIcon cartLineMinusIcon(const QColor &color)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 12), QPointF(19, 12));
    painter.end();
    return QIcon(pixmap);
}

QToolButton *cartLineButton(const QIcon &icon, const QString &tip, const QString &name, int size,
                            QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(size, size);
    button->setIconSize(QSize(size * 2 / 3, size * 2 / 3));
    return button;
}

QLabel *cartLineIconLabel(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size));
    label->setFixedSize(size, size);
    return label;
}

void cartLineSetColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

std::int64_t cartLineNowMicros(const CartLineActions *actions)
{
    const Clock *clock = actions && actions->clock ? actions->clock : &Clock::system();
    return clock->nowMicrosSinceEpoch();
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

CartLinesModel::CartLinesModel(QObject *parent)
    : QAbstractListModel(parent)
{}

int CartLinesModel::rowOf(const QString &id) const
{
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items.at(row).id() == id)
            return row;
    return -1;
}

void CartLinesModel::setItems(const QList<CartItem> &items)
{
    QSet<QString> kept;
    for (const CartItem &item : items)
        kept.insert(item.id());
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (kept.contains(m_items.at(row).id()))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_items.removeAt(row);
        endRemoveRows();
    }
    for (int row = 0; row < items.size(); ++row) {
        const CartItem &next = items.at(row);
        if (row < m_items.size() && m_items.at(row).id() == next.id()) {
            if (!(m_items.at(row) == next)) {
                m_items[row] = next;
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            continue;
        }
        const int from = rowOf(next.id());
        if (from > row) {
            beginMoveRows(QModelIndex(), from, from, QModelIndex(), row);
            m_items.move(from, row);
            endMoveRows();
            if (!(m_items.at(row) == next)) {
                m_items[row] = next;
                const QModelIndex changed = index(row);
                Q_EMIT dataChanged(changed, changed);
            }
            continue;
        }
        beginInsertRows(QModelIndex(), row, row);
        m_items.insert(row, next);
        endInsertRows();
    }
}

int CartLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant CartLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const CartItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.displayTitle();
    case IdRole:
        return item.id();
    case QuantityRole:
        return qlonglong(item.quantity());
    default:
        return {};
    }
}

QHash<int, QByteArray> CartLinesModel::roleNames() const
{
    return {{Qt::DisplayRole, "title"}, {IdRole, "id"}, {QuantityRole, "quantity"}};
}

// ---- texts ---------------------------------------------------------------------------------

bool cartLineIsWeighed(const CartItem &item)
{
    return item.soldByWeight() && item.weight() && *item.weight() > 0;
}

CartLinePriceText cartLinePriceText(const CartItem &item, const QString &currency)
{
    CartLinePriceText text;
    if (item.hasPriceOverride()) {
        text.struck = formatMoney(item.originalPrice().value_or(item.price()), currency);
        text.price = formatMoney(item.price(), currency);
    } else if (cartLineIsWeighed(item)) {
        text.weighed = true;
        text.price = formatMoney(item.unitPrice().value_or(item.price()), currency) + u'/' +
                     item.weightUnit().value_or(u"kg"_s) + u" = "_s +
                     formatMoney(item.subtotal(), currency);
    } else {
        text.price = formatMoney(item.price(), currency);
    }
    return text;
}

// ---- tile ----------------------------------------------------------------------------------

CartLineTile::CartLineTile(const CartItem &item, QString currency, CartLineTileStyle style,
                           const CartLineActions *actions, QWidget *parent)
    : QFrame(parent)
    , m_item(item)
    , m_currency(std::move(currency))
    , m_style(style)
    , m_actions(actions)
    , m_swipe(std::make_unique<SwipeToDeleteTracker>())
    , m_velocity(std::make_unique<VelocityTracker>())
{
    setObjectName(u"cartLineTile"_s);
    build();
    if (m_actions && m_actions->overridePrice) {
        auto *press = new LongPressFilter(this, m_actions->clock);
        connect(press, &LongPressFilter::longPressed, this, [this] {
            if (m_actions && m_actions->overridePrice)
                m_actions->overridePrice(m_item);
        });
    }
}

CartLineTile::~CartLineTile() = default;

void CartLineTile::setItem(const CartItem &item)
{
    if (item == m_item)
        return;
    m_item = item;
    ++m_rebuilds;
    build();
}

void CartLineTile::build()
{
    // The whole content is made again: a line's shape (weighed, override, batch) can change
    // with any edit. The quantity field alone survives while it is being edited.
    const ColorScheme &colors = appliedTheme().colors();
    const bool compact = m_style.compact;
    const CartLinePriceText priceText = cartLinePriceText(m_item, m_currency);
    const bool unitBased = m_item.isUnitBased();

    InlineQuantityField *editing =
        m_quantity && m_quantity->hasFocus() && !unitBased ? m_quantity : nullptr;
    if (editing) {
        editing->setQuantity(int(m_item.quantity()));
        m_plus->setEnabled(m_item.canSetQuantity(m_item.quantity() + 1));
        m_price->setText(priceText.price);
        return;
    }
    // Later, not now: the click or commit that changed the line may still be running in it.
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_quantity = nullptr;
    m_minus = m_plus = m_remove = m_batch = nullptr;

    if (!layout()) {
        auto *outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    m_content = new QFrame(this);
    m_content->setObjectName(u"cartLineContent"_s);
    m_content->setAutoFillBackground(true);
    layout()->addWidget(m_content);

    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(compact ? 6 : 8, compact ? 4 : 6, compact ? 4 : 6, compact ? 4 : 6);
    row->setSpacing(compact ? 6 : 10);

    // Thumbnail: the line's photo, tap to zoom when it has one.
    auto *photo = new CachedProductImage;
    photo->setObjectName(u"cartLineThumb"_s);
    photo->setBoxSize(m_style.thumbnail, m_style.thumbnail);
    photo->setCornerRadius(8);
    photo->setPlaceholderIcon(LineIcon::productBox);
    photo->setIconSize(m_style.thumbnail / 2);
    photo->setImageUrl(m_item.imageUrl());
    QStringList urls;
    if (m_item.imageUrl())
        urls << *m_item.imageUrl();
    auto *thumb = new TapToZoomImage(photo, urls, m_item.displayTitle(), 8, m_content);
    thumb->setFixedSize(m_style.thumbnail, m_style.thumbnail);
    row->addWidget(thumb, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    // Cut at a word in whole lines: a wrapped title clipped to its height showed half lines.
    auto *title = new ElidedLabel(m_item.displayTitle(), m_style.titleLines, m_content);
    title->setObjectName(u"cartLineTitle"_s);
    QFont titleFont =
        appliedTheme().font(compact ? TextStyleRole::bodyMedium : TextStyleRole::bodyLarge);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titleRow->addWidget(title, 1);
    if (unitBased && m_item.enteredAmount()) {
        auto *badge = new QFrame(m_content);
        badge->setObjectName(u"cartLineAmountBadge"_s);
        badge->setStyleSheet(u"#cartLineAmountBadge { background: %1; border-radius: 4px; }"_s.arg(
            colors.secondaryContainer.name()));
        auto *badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(4, 1, 6, 1);
        badgeRow->setSpacing(3);
        badgeRow->addWidget(
            cartLineIconLabel(LineIcon::scale, colors.onSecondaryContainer, 12, badge));
        auto *amount = plainLabel(m_item.displayQuantity(), badge);
        amount->setObjectName(u"cartLineAmount"_s);
        amount->setFont(appliedTheme().font(TextStyleRole::labelSmall));
        badgeRow->addWidget(amount);
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    text->addLayout(titleRow);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(6);
    if (!priceText.struck.isEmpty()) {
        auto *struck = plainLabel(priceText.struck, m_content);
        struck->setObjectName(u"cartLineOriginalPrice"_s);
        QFont font = struck->font();
        font.setStrikeOut(true);
        struck->setFont(font);
        cartLineSetColor(struck, colors.onSurfaceVariant);
        priceRow->addWidget(struck);
    }
    // A price is drawn smaller, never cut.
    m_price = new FittedLabel(priceText.price, m_content);
    m_price->setObjectName(u"cartLinePrice"_s);
    if (!priceText.struck.isEmpty()) {
        cartLineSetColor(m_price, kCartLineOrange);
    } else if (priceText.weighed) {
        m_price->setFont(appliedTheme().font(TextStyleRole::bodySmall));
        cartLineSetColor(m_price, colors.onSurfaceVariant);
    }
    priceRow->addWidget(m_price, 1);
    text->addLayout(priceRow);

    if (m_item.hasPriceOverride()) {
        auto *reasonRow = new QHBoxLayout;
        reasonRow->setSpacing(4);
        reasonRow->addWidget(cartLineIconLabel(LineIcon::offer, kCartLineOrange, 12, m_content));
        auto *reason =
            plainLabel(m_item.priceOverrideReason().value_or(tr("Price override")), m_content);
        reason->setObjectName(u"cartLineOverrideReason"_s);
        QFont font = appliedTheme().font(TextStyleRole::bodySmall);
        font.setItalic(true);
        reason->setFont(font);
        cartLineSetColor(reason, kCartLineOrange);
        reasonRow->addWidget(reason, 1);
        text->addLayout(reasonRow);
    }

    const bool offersBatch =
        m_actions && m_actions->chooseBatch && (!unitBased || m_style.batchOnWeighedLines);
    if (m_item.batchId()) {
        auto *batchRow = new QHBoxLayout;
        batchRow->setSpacing(4);
        batchRow->addWidget(cartLineIconLabel(LineIcon::flask, colors.secondary, 12, m_content));
        auto *batch = new QToolButton(m_content);
        batch->setObjectName(u"cartLineBatchText"_s);
        batch->setAutoRaise(true);
        batch->setText(tr("Batch ") + m_item.batchLabel().value_or(*m_item.batchId()));
        batch->setEnabled(offersBatch);
        if (offersBatch)
            connect(batch, &QToolButton::clicked, this, [this] { m_actions->chooseBatch(m_item); });
        batchRow->addWidget(batch);
        if (m_actions && m_actions->clearBatch) {
            auto *clear =
                cartLineButton(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                               tr("Remove batch"), u"cartLineClearBatch"_s, 18, m_content);
            connect(clear, &QToolButton::clicked, this,
                    [this] { m_actions->clearBatch(m_item.id()); });
            batchRow->addWidget(clear);
        }
        batchRow->addStretch();
        text->addLayout(batchRow);
    }
    row->addLayout(text, 1);

    const int buttonSize = compact ? 28 : 32;
    auto *trailing = new QHBoxLayout;
    trailing->setSpacing(2);
    row->addLayout(trailing);
    if (offersBatch) {
        QColor tint = m_item.batchId() ? colors.secondary : colors.onSurface;
        if (!m_item.batchId())
            tint.setAlphaF(m_style.batchOnWeighedLines ? 0.6 : 0.5);
        m_batch = cartLineButton(lineIcon(LineIcon::flask, tint), tr("Choose batch"),
                                 u"cartLineChooseBatch"_s, buttonSize, m_content);
        connect(m_batch, &QToolButton::clicked, this, [this] { m_actions->chooseBatch(m_item); });
        trailing->addWidget(m_batch);
    }
    if (unitBased) {
        // Measured lines hold their amount in the weight: no quantity to step or type.
        m_remove = cartLineButton(lineIcon(LineIcon::bin, colors.error), tr("Remove item"),
                                  u"cartLineRemove"_s, buttonSize, m_content);
        connect(m_remove, &QToolButton::clicked, this, [this] {
            if (m_actions && m_actions->remove)
                m_actions->remove(m_item.id());
        });
        trailing->addWidget(m_remove);
    } else {
        m_minus = cartLineButton(cartLineMinusIcon(colors.onSurface), tr("Decrease"),
                                 u"cartLineMinus"_s, buttonSize, m_content);
        connect(m_minus, &QToolButton::clicked, this, [this] {
            if (m_actions && m_actions->decrement)
                m_actions->decrement(m_item.id());
        });
        trailing->addWidget(m_minus);
        m_quantity =
            new InlineQuantityField(int(m_item.quantity()), kCartLineMaxQuantity, m_content);
        m_quantity->setFieldWidth(m_style.quantityWidth);
        connect(m_quantity, &InlineQuantityField::quantityChanged, this, [this](int quantity) {
            const QString id = m_item.id();
            if (m_actions && m_actions->setQuantity)
                m_actions->setQuantity(id, quantity);
        });
        trailing->addWidget(m_quantity);
        m_plus = cartLineButton(lineIcon(LineIcon::plus, colors.onSurface, colors.outline),
                                tr("Increase"), u"cartLinePlus"_s, buttonSize, m_content);
        m_plus->setEnabled(m_item.canSetQuantity(m_item.quantity() + 1));
        connect(m_plus, &QToolButton::clicked, this, [this] {
            if (m_actions && m_actions->increment)
                m_actions->increment(m_item.id());
        });
        trailing->addWidget(m_plus);
    }
    m_content->show();
}

bool CartLineTile::event(QEvent *event)
{
    // Swipe from the end towards the start: the content follows, a red strip shows under it.
    switch (event->type()) {
    case QEvent::ContextMenu:
        // A right click, or the menu key on one of the tile's controls, does what a long
        // press does, for those without a touch screen.
        if (!m_actions || !m_actions->overridePrice)
            break;
        event->accept();
        m_actions->overridePrice(m_item);
        return true;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_swiping = false;
        m_pressAt = mouse->globalPosition();
        m_swipe->setRowWidth(width());
        m_swipe->moveTo(0);
        m_velocity->reset();
        m_velocity->add(m_pressAt, cartLineNowMicros(m_actions));
        event->accept();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF moved = mouse->globalPosition() - m_pressAt;
        m_velocity->add(mouse->globalPosition(), cartLineNowMicros(m_actions));
        if (!m_swiping) {
            if (moved.x() < -gesture::kTouchSlop && std::abs(moved.x()) > std::abs(moved.y()))
                m_swiping = true;
            else if (std::abs(moved.y()) > gesture::kTouchSlop)
                m_pressed = false;
            if (!m_swiping)
                return true;
        }
        m_swipe->moveTo(moved.x());
        m_content->move(int(std::lround(m_swipe->offset())), m_content->y());
        update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        m_pressed = false;
        const bool remove = m_swiping && m_swipe->shouldDelete(m_velocity->velocity().x());
        m_swiping = false;
        m_swipe->moveTo(0);
        m_content->move(0, m_content->y());
        update();
        if (remove && m_actions && m_actions->remove) {
            const QString id = m_item.id();
            m_actions->remove(id); // may delete this tile
            return true;
        }
        return true;
    }
    default:
        break;
    }
    return QFrame::event(event);
}

void CartLineTile::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_swipe->offset() < 0) {
        QPainter painter(this);
        SwipeToDeleteFilter::paintSwipeBackground(&painter, rect(), m_swipe->offset());
    }
}

// ---- view ----------------------------------------------------------------------------------

CartLinesView::CartLinesView(CartLinesModel *model, CartLineTileStyle style,
                             CartLineActions actions, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_style(style)
    , m_actions(std::move(actions))
{
    setObjectName(u"cartLinesView"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget(this);
    m_column->setObjectName(u"cartLinesColumn"_s);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_layout->addStretch();
    setWidget(m_column);

    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                for (int row = first.row(); row <= last.row() && row < m_tiles.size(); ++row)
                    m_tiles.at(row)->setItem(m_model->itemAt(row));
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { insertTiles(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                for (int row = last; row >= first; --row) {
                    CartLineTile *tile = m_tiles.takeAt(row);
                    tile->hide();
                    tile->deleteLater();
                }
            });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                CartLineTile *tile = m_tiles.takeAt(from);
                const int at = to > from ? to - 1 : to;
                m_tiles.insert(at, tile);
                m_layout->removeWidget(tile);
                m_layout->insertWidget(at, tile);
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, &CartLinesView::rebuildAll);
    rebuildAll();
}

void CartLinesView::insertTiles(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        auto *tile =
            new CartLineTile(m_model->itemAt(row), m_currency, m_style, &m_actions, m_column);
        m_tiles.insert(row, tile);
        m_layout->insertWidget(row, tile);
    }
}

void CartLinesView::rebuildAll()
{
    for (CartLineTile *tile : std::as_const(m_tiles))
        delete tile;
    m_tiles.clear();
    if (m_model->rowCount() > 0)
        insertTiles(0, m_model->rowCount() - 1);
}

void CartLinesView::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    rebuildAll();
}

void CartLinesView::setStyle(CartLineTileStyle style)
{
    if (style.thumbnail == m_style.thumbnail && style.compact == m_style.compact &&
        style.titleLines == m_style.titleLines &&
        style.batchOnWeighedLines == m_style.batchOnWeighedLines &&
        style.quantityWidth == m_style.quantityWidth)
        return;
    m_style = style;
    rebuildAll();
}

CartLineTile *CartLinesView::tileAt(int row) const
{
    return row >= 0 && row < m_tiles.size() ? m_tiles.at(row) : nullptr;
}

CartLineTile *CartLinesView::tileFor(const QString &id) const
{
    return tileAt(m_model->rowOf(id));
}

} // namespace kelvra
