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

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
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

QFont cartLineTitleFont(bool compact)
{
    QFont font =
        appliedTheme().font(compact ? TextStyleRole::bodyMedium : TextStyleRole::bodyLarge);
    font.setWeight(QFont::DemiBold);
    return font;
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
    // The usual change keeps every line where it was and perhaps adds some at the end (a scan,
    // a quantity): compared row by row, without the search below.
    bool inPlace = items.size() >= m_items.size();
    for (int row = 0; inPlace && row < m_items.size(); ++row)
        inPlace = m_items.at(row).id() == items.at(row).id();
    if (inPlace) {
        for (int row = 0; row < m_items.size(); ++row) {
            if (m_items.at(row) == items.at(row))
                continue;
            m_items[row] = items.at(row);
            const QModelIndex changed = index(row);
            Q_EMIT dataChanged(changed, changed);
        }
        if (items.size() > m_items.size()) {
            beginInsertRows(QModelIndex(), int(m_items.size()), int(items.size()) - 1);
            m_items.append(items.mid(m_items.size()));
            endInsertRows();
        }
        return;
    }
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
        text.struck =
            formatMoneyCents(item.originalPriceCents().value_or(item.priceCents()), currency);
        text.price = formatMoneyCents(item.priceCents(), currency);
    } else if (cartLineIsWeighed(item)) {
        text.weighed = true;
        text.price = formatMoneyCents(item.unitPriceCents().value_or(item.priceCents()), currency) +
                     u'/' + item.weightUnit().value_or(u"kg"_s) + u" = "_s +
                     formatMoneyCents(item.subtotalCents(), currency);
    } else {
        text.price = formatMoneyCents(item.priceCents(), currency);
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
    m_themeRedraw.drawn();

    if (!layout()) {
        auto *outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
    }
    m_content = new QFrame(this);
    m_content->setObjectName(u"cartLineContent"_s);
    m_content->setAutoFillBackground(true);
    layout()->addWidget(m_content);

    // The title across the whole tile, the photo under its start: beside the photo and the
    // controls a till's compact column left the title four or five letters.
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(compact ? 6 : 8, compact ? 4 : 6, compact ? 4 : 6, compact ? 4 : 6);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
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
    // The last line loses its middle, not its end: two variants of one long-named product
    // differ only after the name, so the variant stays whole and the name gives way.
    const QString shownTitle = m_item.displayTitle();
    auto *title = new ElidedLabel(shownTitle, m_style.titleLines, m_content);
    title->setObjectName(u"cartLineTitle"_s);
    title->setElideMode(Qt::ElideMiddle, shownTitle.startsWith(m_item.title())
                                             ? shownTitle.mid(m_item.title().size())
                                             : QString());
    title->setToolTip(shownTitle);
    title->setFont(cartLineTitleFont(compact));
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
    column->addLayout(titleRow);
    column->addLayout(row);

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
    // The controls share the price's row.
    auto *trailing = new QHBoxLayout;
    trailing->setSpacing(2);
    priceRow->addLayout(trailing);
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

void CartLineTile::redrawForTheme()
{
    if (m_quantity && m_quantity->hasFocus()) {
        // Rebuilding now would take the field from under the cashier: once it is left.
        connect(
            m_quantity, &QLineEdit::editingFinished, this,
            [this] { QTimer::singleShot(0, this, [this] { redrawForTheme(); }); },
            Qt::SingleShotConnection);
        return;
    }
    build();
}

void CartLineTile::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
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

namespace {

constexpr int kCartLinesSpacing = 2;

// What decides a tile's height besides its title: the rows under the title and the controls
// beside it. The title's line count goes on top (bits 8 and up).
int cartLineShape(const CartItem &item, const CartLineTileStyle &style,
                  const CartLineActions &actions)
{
    const bool unitBased = item.isUnitBased();
    const bool offersBatch = actions.chooseBatch && (!unitBased || style.batchOnWeighedLines);
    return (unitBased ? 1 : 0) | (unitBased && item.enteredAmount() ? 2 : 0) |
           (item.hasPriceOverride() ? 4 : 0) | (item.batchId() ? 8 : 0) | (offersBatch ? 16 : 0);
}

} // namespace

CartLinesView::CartLinesView(CartLinesModel *model, CartLineTileStyle style,
                             CartLineActions actions, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_style(style)
    , m_actions(std::move(actions))
{
    setObjectName(u"cartLinesView"_s);
    // The column is as tall as all rows; its width follows the viewport (relayout).
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget(this);
    m_column->setObjectName(u"cartLinesColumn"_s);
    setWidget(m_column);
    viewport()->installEventFilter(this);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last) {
                for (int row = first.row(); row <= last.row() && row < int(m_rows.size()); ++row) {
                    Row &line = m_rows[std::size_t(row)];
                    if (line.tile) {
                        line.tile->setItem(m_model->itemAt(row));
                        measure(row);
                    } else {
                        line.height = estimatedHeight(m_model->itemAt(row));
                        line.measured = false;
                        line.estimatedAt = m_shapesVersion;
                    }
                }
                relayout();
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row)
                    m_rows.insert(m_rows.begin() + row,
                                  Row{nullptr, estimatedHeight(m_model->itemAt(row)), false,
                                      m_shapesVersion});
                relayout();
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                for (int row = last; row >= first; --row) {
                    dropTile(m_rows[std::size_t(row)]);
                    m_rows.erase(m_rows.begin() + row);
                }
                relayout();
            });
    connect(m_model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                const Row moved = m_rows[std::size_t(from)];
                m_rows.erase(m_rows.begin() + from);
                const int at = to > from ? to - 1 : to;
                m_rows.insert(m_rows.begin() + at, moved);
                relayout();
            });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        dropAllTiles();
        relayout();
    });
    dropAllTiles();
    relayout();
}

CartLinesView::~CartLinesView() = default;

void CartLinesView::dropTile(Row &row)
{
    if (!row.tile)
        return;
    // Later, not now: the click that removed the line may still be running in the tile.
    row.tile->hide();
    row.tile->deleteLater();
    row.tile = nullptr;
}

void CartLinesView::dropAllTiles()
{
    for (Row &row : m_rows)
        dropTile(row);
    m_shapeHeights.clear();
    m_shapeTitleWidths.clear();
    ++m_shapesVersion;
    m_rows.assign(std::size_t(m_model->rowCount()), Row{});
    for (int row = 0; row < int(m_rows.size()); ++row)
        m_rows[std::size_t(row)] =
            Row{nullptr, estimatedHeight(m_model->itemAt(row)), false, m_shapesVersion};
}

int CartLinesView::estimatedHeight(const CartItem &item) const
{
    const int shape = cartLineShape(item, m_style, m_actions);
    int lines = 1;
    if (m_style.titleLines > 1) {
        const auto width = m_shapeTitleWidths.constFind(shape);
        lines = width == m_shapeTitleWidths.cend()
                    ? m_style.titleLines
                    : int(std::max<qsizetype>(1, elidedLines(item.displayTitle(),
                                                             cartLineTitleFont(m_style.compact),
                                                             *width, m_style.titleLines)
                                                     .size()));
    }
    const auto known = m_shapeHeights.constFind(shape | lines << 8);
    if (known != m_shapeHeights.cend())
        return *known;
    // Thumbnail and padding: the least a tile takes, until one of this shape is measured.
    return m_style.thumbnail + (m_style.compact ? 8 : 12);
}

void CartLinesView::measure(int row)
{
    Row &line = m_rows[std::size_t(row)];
    CartLineTile *tile = line.tile;
    const int width = m_column->width();
    if (tile->width() != width)
        tile->resize(width, tile->height());
    if (QLayout *layout = tile->layout())
        layout->activate();
    line.height =
        tile->hasHeightForWidth() ? tile->heightForWidth(width) : tile->sizeHint().height();
    line.measured = true;
    const CartItem &item = tile->item();
    const int shape = cartLineShape(item, m_style, m_actions);
    int lines = 1;
    if (m_style.titleLines > 1) {
        if (auto *title = tile->findChild<ElidedLabel *>(u"cartLineTitle"_s)) {
            if (m_shapeTitleWidths.value(shape, -1) != title->width()) {
                m_shapeTitleWidths.insert(shape, title->width());
                ++m_shapesVersion;
            }
            lines = int(std::max<qsizetype>(1, title->shownLines().size()));
        }
    }
    const int key = shape | lines << 8;
    if (m_shapeHeights.value(key, -1) != line.height) {
        m_shapeHeights.insert(key, line.height);
        ++m_shapesVersion;
    }
}

void CartLinesView::relayout()
{
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    const int width = viewport()->width();
    if (width != m_lastWidth) {
        // Titles of more than one line wrap by the width: what was measured is stale.
        m_lastWidth = width;
        if (m_style.titleLines > 1) {
            m_shapeHeights.clear();
            m_shapeTitleWidths.clear();
            ++m_shapesVersion;
            for (Row &row : m_rows)
                row.measured = false;
        }
    }
    QWidget *focus = QApplication::focusWidget();
    // Twice at most: rows built in the first pass may turn out taller or shorter than thought.
    for (int pass = 0; pass < 2; ++pass) {
        // Rows not built yet follow what the built ones taught about their shapes.
        for (int index = 0; index < int(m_rows.size()); ++index) {
            Row &row = m_rows[std::size_t(index)];
            if (!row.measured && row.estimatedAt != m_shapesVersion) {
                row.height = estimatedHeight(m_model->itemAt(index));
                row.estimatedAt = m_shapesVersion;
            }
        }
        int total = 0;
        for (const Row &row : m_rows)
            total += row.height + kCartLinesSpacing;
        total = std::max(0, total - kCartLinesSpacing);
        if (m_column->size() != QSize(width, total))
            m_column->resize(width, total);
        const int top = verticalScrollBar()->value();
        const int margin = viewport()->height() / 2;
        const int from = top - margin;
        const int to = top + viewport()->height() + margin;
        bool changed = false;
        int y = 0;
        for (int index = 0; index < int(m_rows.size()); ++index) {
            Row &row = m_rows[std::size_t(index)];
            const bool inView = y + row.height >= from && y <= to;
            if (!inView && row.tile && !(focus && row.tile->isAncestorOf(focus)))
                dropTile(row);
            if (inView && !row.tile) {
                row.tile = new CartLineTile(m_model->itemAt(index), m_currency, m_style, &m_actions,
                                            m_column);
                row.tile->setGeometry(0, y, width, row.height);
                row.tile->show();
                row.measured = false;
            }
            if (row.tile && !row.measured) {
                const int before = row.height;
                measure(index);
                changed = changed || row.height != before;
            }
            if (row.tile && row.tile->geometry() != QRect(0, y, width, row.height))
                row.tile->setGeometry(0, y, width, row.height);
            y += row.height + kCartLinesSpacing;
        }
        if (!changed)
            break;
    }
    m_relayingOut = false;
}

bool CartLinesView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        relayout();
    return QScrollArea::eventFilter(watched, event);
}

void CartLinesView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void CartLinesView::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    dropAllTiles();
    relayout();
}

void CartLinesView::setStyle(CartLineTileStyle style)
{
    if (style.thumbnail == m_style.thumbnail && style.compact == m_style.compact &&
        style.titleLines == m_style.titleLines &&
        style.batchOnWeighedLines == m_style.batchOnWeighedLines &&
        style.quantityWidth == m_style.quantityWidth)
        return;
    m_style = style;
    dropAllTiles();
    relayout();
}

CartLineTile *CartLinesView::tileAt(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[std::size_t(row)].tile : nullptr;
}

CartLineTile *CartLinesView::tileFor(const QString &id) const
{
    return tileAt(m_model->rowOf(id));
}

int CartLinesView::tileCount() const
{
    int count = 0;
    for (const Row &row : m_rows)
        count += row.tile ? 1 : 0;
    return count;
}

CartLineTile *CartLinesView::scrollToRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    int y = 0;
    for (int index = 0; index < row; ++index)
        y += m_rows[std::size_t(index)].height + kCartLinesSpacing;
    const int height = m_rows[std::size_t(row)].height;
    QScrollBar *bar = verticalScrollBar();
    if (y < bar->value())
        bar->setValue(y);
    else if (y + height > bar->value() + viewport()->height())
        bar->setValue(y + height - viewport()->height());
    relayout();
    return tileAt(row);
}

} // namespace kelvra

#include "moc_cart_lines.cpp"
