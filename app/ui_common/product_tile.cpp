#include "ui_common/product_tile.h"

#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <algorithm>
#include <cmath>

namespace kelvra {
namespace {

constexpr int kTileStockLineLimit = 10; // above it no figure is shown
constexpr int kTileLowStock = 3;
constexpr qreal kTileRadius = 12;
constexpr int kTilePadding = 8;
constexpr int kTileZoomSize = 28;

// The image area's shape: the tile's rounded top corners, square at the bottom.
QPainterPath tileImageShape(const QRectF &area)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(area, kTileRadius, kTileRadius);
    if (area.height() > kTileRadius)
        path.addRect(area.adjusted(0, kTileRadius, 0, 0));
    return path.simplified();
}

// The photo scaled to cover `area`, centred, cut to the area's shape.
void paintTilePhoto(QPainter &painter, const QPixmap &photo, const QRectF &area,
                    const QColor &background)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(tileImageShape(area));
    painter.fillRect(area, background);
    const QSizeF scaled = QSizeF(photo.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawPixmap(QRectF(area.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled),
                       photo, QRectF(photo.rect()));
    painter.restore();
}

QString tileStockNumberText(double figure)
{
    const bool whole = std::isfinite(figure) && figure == std::trunc(figure);
    return QString::number(figure, 'f', whole ? 0 : 3);
}

} // namespace

bool isVariantSellable(const VariantModel &variant, const LiveAvailability &live)
{
    if (variant.allowsOversell())
        return true;
    if (variant.isMeasured())
        return variant.canSellFromRegister();
    if (live)
        if (const std::optional<double> available = live(variant))
            return *available > 0;
    if (!variant.locationInventoryQuantity())
        return variant.inStock();
    return *variant.locationInventoryQuantity() >= 1;
}

double tileStockFigure(const ProductModel &product, const LiveAvailability &live)
{
    const std::optional<VariantModel> first = product.defaultVariant();
    if (!first)
        return 0.0;
    if (first->isMeasured())
        return first->displayInventoryQuantity().value_or(0.0);
    if (live)
        if (const std::optional<double> available = live(*first))
            return *available;
    if (first->locationInventoryQuantity())
        return *first->locationInventoryQuantity();
    return first->inventoryQuantity();
}

namespace {

// The unit a measured item is priced per; a weighed one that names none is priced per kg.
QString tilePriceUnit(const VariantModel &variant)
{
    const bool named = variant.priceUnitCode() || variant.sellingUnitCode() ||
                       variant.sellingUnit() || variant.weightUnit();
    if (!named && variant.soldByWeight())
        return QStringLiteral("kg");
    return variant.effectivePriceUnit();
}

} // namespace

ProductTileFacts productTileFacts(const ProductModel &product, const QString &currency,
                                  const LiveAvailability &live)
{
    ProductTileFacts facts;
    facts.title = product.title();
    const std::optional<VariantModel> first = product.defaultVariant();
    if (first && first->isMeasured()) {
        // Weighed or sold by unit: the price of one unit, as the quick pick tiles show it.
        facts.priceText = formatMoneyCents(first->unitSellingPriceCents(), currency) + u'/' +
                          tilePriceUnit(*first);
    } else {
        const qint64 price = first ? first->priceCents() : product.priceMinCents().value_or(0);
        facts.priceText = formatMoneyCents(price, currency);
    }
    if (!product.images().isEmpty())
        facts.imageUrl = product.images().front().src();
    facts.outOfStock =
        std::none_of(product.variants().begin(), product.variants().end(),
                     [&](const VariantModel &v) { return isVariantSellable(v, live); });
    if (facts.outOfStock || product.variants().size() > 1 || !first)
        return facts;
    const double figure = tileStockFigure(product, live);
    const bool oversell = first->allowsOversell();
    if (figure > kTileStockLineLimit && !oversell)
        return facts;
    facts.showsStock = true;
    if (oversell && figure <= 0) {
        facts.stockText = QObject::tr("Oversell");
        facts.stockTone = TileStockTone::oversell;
        return facts;
    }
    facts.stockText =
        first->isMeasured() ? first->displayInventoryText() : tileStockNumberText(figure);
    facts.stockTone = figure <= kTileLowStock ? TileStockTone::low : TileStockTone::muted;
    return facts;
}

ProductGridMetrics productGridMetrics(int availableWidth)
{
    ProductGridMetrics m;
    m.compact = availableWidth < 700;
    const int maxTile = m.compact ? 150 : 180;
    const double ratio = m.compact ? 0.65 : 0.7;
    m.gap = m.compact ? 8 : 12;
    const int width = std::max(availableWidth, 1);
    m.columns = std::max(1, int(std::ceil(double(width) / double(maxTile + m.gap))));
    m.tileWidth = std::max(1, (width - m.gap * (m.columns - 1)) / m.columns);
    m.tileHeight = int(std::lround(m.tileWidth / ratio));
    return m;
}

ProductTileDelegate::ProductTileDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    m_metrics = productGridMetrics(900);
}

QSize ProductTileDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(m_metrics.tileWidth, m_metrics.tileHeight);
}

QRect ProductTileDelegate::zoomButtonRect(const QRect &tileRect)
{
    return QRect(tileRect.right() - kTilePadding - kTileZoomSize + 1, tileRect.top() + kTilePadding,
                 kTileZoomSize, kTileZoomSize);
}

// Everything of a tile but its texts: surface, photo or mark, border, zoom button and badge.
// It is the same for every tile showing the same photo in the same state, so it is drawn once
// into a pixmap and then only copied: antialiased paths and scaled photos on every frame are
// what a scrolling grid cannot afford.
QPixmap ProductTileDelegate::tileBody(const TileBody &body, qreal ratio) const
{
    const ColorScheme &colors = appliedTheme().colors();
    const QSize pixels(int(std::ceil(body.size.width() * ratio)),
                       int(std::ceil(body.size.height() * ratio)));
    if (pixels.isEmpty())
        return {};
    const size_t themeKey =
        qHashMulti(0, colors.surface.rgba(), colors.primary.rgba(), colors.outlineVariant.rgba(),
                   colors.error.rgba(), colors.onError.rgba(),
                   colors.surfaceContainerHighest.rgba(), colors.onSurfaceVariant.rgba());
    const QString key = QStringLiteral("%1:%2:%3x%4:%5:%6:%7:%8")
                            .arg(body.photoKey)
                            .arg(int(body.mark))
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(body.imageHeight)
                            .arg(body.hovered * 1 + body.outOfStock * 2 + body.zoom * 4)
                            .arg(themeKey)
                            .arg(body.outOfStock ? body.badgeFont.key() : QString());
    if (const QPixmap *cached = m_bodies.object(key))
        return *cached;

    QPixmap pixmap(pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(QPointF(0, 0), QSizeF(body.size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(tile, kTileRadius, kTileRadius);
    painter.fillPath(outline, colors.surface);

    const QRectF imageArea(tile.left(), tile.top(), tile.width(), body.imageHeight);
    const QPixmap photo =
        body.photo.isNull() && !body.image.isNull() ? QPixmap::fromImage(body.image) : body.photo;
    if (!photo.isNull()) {
        paintTilePhoto(painter, photo, imageArea, colors.surfaceContainerHighest);
    } else {
        painter.fillPath(tileImageShape(imageArea), colors.surfaceContainerHighest);
        // A picture mark while the photo loads (or without one), a broken one when it failed.
        const qreal side = std::min<qreal>(40, imageArea.height() * 0.5);
        const QRectF mark(imageArea.center() - QPointF(side, side) / 2, QSizeF(side, side));
        if (body.mark == TileMark::productBox)
            paintLineIcon(painter, mark, LineIcon::productBox, colors.onSurfaceVariant);
        else
            paintProductImageGlyph(painter, mark,
                                   body.mark == TileMark::brokenPhoto
                                       ? ProductImageGlyph::brokenPhoto
                                       : ProductImageGlyph::photo,
                                   colors.onSurfaceVariant);
    }
    QColor border = body.hovered ? colors.primary : colors.outlineVariant;
    if (body.outOfStock) {
        border = colors.error;
        border.setAlphaF(0.5);
    }
    painter.setPen(QPen(border, body.outOfStock || body.hovered ? 1.5 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    if (body.zoom) {
        const QRectF zoom = zoomButtonRect(QRect(QPoint(0, 0), body.size));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 0x8A));
        painter.drawEllipse(zoom);
        paintProductImageGlyph(painter, zoom.adjusted(6, 6, -6, -6), ProductImageGlyph::expand,
                               Qt::white);
    }
    if (body.outOfStock) {
        const QString badge = tr("Out of Stock");
        const QFontMetrics badgeMetrics(body.badgeFont);
        const QRectF badgeRect(
            tile.right() - kTilePadding - badgeMetrics.horizontalAdvance(badge) - 12,
            tile.top() + kTilePadding, badgeMetrics.horizontalAdvance(badge) + 12,
            badgeMetrics.height() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.error);
        painter.drawRoundedRect(badgeRect, 4, 4);
        painter.setFont(body.badgeFont);
        painter.setPen(colors.onError);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
    }
    painter.end();
    m_bodies.insert(key, new QPixmap(pixmap),
                    std::max<qsizetype>(1, qsizetype(pixels.width()) * pixels.height() * 4 / 1024));
    return pixmap;
}

void ProductTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const auto facts = index.data(kProductTileFactsRole).value<ProductTileFacts>();
    const ColorScheme &colors = appliedTheme().colors();
    const QRectF tile = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    if (facts.outOfStock)
        painter->setOpacity(0.6);

    QFont titleFont = option.font;
    titleFont.setWeight(QFont::Medium);
    if (m_metrics.compact)
        scaleFont(titleFont, 0.9);
    QFont priceFont = titleFont;
    priceFont.setBold(true);
    QFont stockFont = titleFont;
    stockFont.setWeight(QFont::Normal);
    scaleFont(stockFont, 0.85);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics priceMetrics(priceFont);
    const QFontMetrics stockMetrics(stockFont);
    const int titleLines = m_metrics.compact ? 1 : 2;
    const int textHeight = kTilePadding + titleLines * titleMetrics.lineSpacing() +
                           priceMetrics.lineSpacing() + stockMetrics.lineSpacing() + kTilePadding;

    // Image area: what the texts leave, rounded at the top only.
    TileBody body;
    body.size = option.rect.size();
    body.imageHeight = int(std::max(0.0, tile.height() - textHeight));
    const QVariant picture = index.data(kProductTileImageRole);
    // Keyed by the picture given, so a QImage is converted only when its body is drawn.
    if (picture.typeId() == QMetaType::QPixmap) {
        body.photo = picture.value<QPixmap>();
        body.photoKey = body.photo.isNull() ? -1 : body.photo.cacheKey();
    } else if (picture.typeId() == QMetaType::QImage) {
        body.image = picture.value<QImage>();
        body.photoKey = body.image.isNull() ? -1 : body.image.cacheKey();
    }
    if (facts.imageUrl.isEmpty())
        body.mark = TileMark::productBox;
    else if (index.data(kProductTileImageFailedRole).toBool())
        body.mark = TileMark::brokenPhoto;
    body.hovered = option.state & QStyle::State_MouseOver;
    body.outOfStock = facts.outOfStock;
    body.zoom = !facts.imageUrl.isEmpty() && !facts.outOfStock;
    if (facts.outOfStock) {
        body.badgeFont = stockFont;
        body.badgeFont.setBold(true);
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A plain copy at whole pixels: no smoothing, so the raster engine blends row by row.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawPixmap(option.rect.topLeft(), tileBody(body, ratio));

    // Texts.
    qreal y = tile.top() + body.imageHeight + kTilePadding;
    const qreal left = tile.left() + kTilePadding;
    const qreal width = tile.width() - 2 * kTilePadding;
    painter->setFont(titleFont);
    painter->setPen(colors.onSurface);
    const QStringList titleShown = elidedLines(facts.title, titleFont, width, titleLines);
    for (qsizetype line = 0; line < titleShown.size(); ++line)
        painter->drawText(
            QRectF(left, y + line * titleMetrics.lineSpacing(), width, titleMetrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter, titleShown.at(line));
    y += titleLines * titleMetrics.lineSpacing();
    // A price is drawn smaller rather than cut ("MVR 145.…" hides what the item costs).
    if (priceMetrics.horizontalAdvance(facts.priceText) > width)
        priceFont.setPixelSize(shrunkPixelSize(priceFont, facts.priceText, width, 0.6));
    painter->setFont(priceFont);
    painter->setPen(colors.primary);
    painter->drawText(QRectF(left, y, width, priceMetrics.lineSpacing()),
                      Qt::AlignLeft | Qt::AlignVCenter, facts.priceText);
    y += priceMetrics.lineSpacing();
    if (facts.showsStock) {
        QColor stockColor = colors.onSurfaceVariant;
        if (facts.stockTone == TileStockTone::oversell)
            stockColor = colors.secondary;
        else if (facts.stockTone == TileStockTone::low)
            stockColor = material::orange700();
        painter->setFont(stockFont);
        painter->setPen(stockColor);
        painter->drawText(QRectF(left, y, width, stockMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          stockMetrics.elidedText(facts.stockText, Qt::ElideRight, int(width)));
    }
    painter->restore();
}

bool ProductTileDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressed = index;
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool same = m_pressed.isValid() && m_pressed == index;
    m_pressed = QPersistentModelIndex();
    if (mouse->button() != Qt::LeftButton || !same ||
        !option.rect.contains(mouse->position().toPoint()))
        return true;
    const auto facts = index.data(kProductTileFactsRole).value<ProductTileFacts>();
    if (facts.outOfStock)
        return true;
    if (!facts.imageUrl.isEmpty() &&
        zoomButtonRect(option.rect).contains(mouse->position().toPoint())) {
        Q_EMIT zoomRequested(index);
        return true;
    }
    Q_EMIT tileActivated(index);
    return true;
}

void setUpTileGridView(QListView &view)
{
    view.setViewMode(QListView::IconMode);
    view.setFlow(QListView::LeftToRight);
    view.setWrapping(true);
    view.setResizeMode(QListView::Adjust);
    view.setMovement(QListView::Static);
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.setMouseTracking(true);
}

} // namespace kelvra

#include "moc_product_tile.cpp"
