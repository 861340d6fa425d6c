#include "features/inventory/ui/stock_count_line_delegate.h"

#include "data/images/product_image_loader.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractItemView>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Decoded for a 2x screen; the memory copies are shared by address and this size.
constexpr QSize kCountThumbDecodeSize(kCountRowThumbSize * 2, kCountRowThumbSize * 2);
constexpr double kCountThumbRadius = 8;

QString countLineImageUrl(const QModelIndex &index)
{
    return index.data(StockCountLinesModel::imageUrlRole).toString().trimmed();
}

} // namespace

CountLineDelegate::CountLineDelegate(std::function<void(int)> edit, std::function<void(int)> remove,
                                     std::function<bool()> busy, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_edit(std::move(edit))
    , m_remove(std::move(remove))
    , m_busy(std::move(busy))
    , m_pixmaps(4 * 1024) // KiB: a screenful of thumbnails and some scrolling
{
    setImageLoader(nullptr);
}

CountLineDelegate::~CountLineDelegate()
{
    m_tasks.end();
}

void CountLineDelegate::setImageLoader(ProductImageLoader *loader)
{
    ProductImageLoader *next = loader ? loader : &ProductImageLoader::shared();
    if (m_loader == next)
        return;
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = next;
    m_pixmaps.clear();
    m_requested.clear();
    m_failed.clear();
    connect(next, &ProductImageLoader::imageReady, this, [this](const QString &url, QSize size) {
        if (size == kCountThumbDecodeSize && m_requested.contains(url))
            repaint();
    });
}

std::optional<QPixmap> CountLineDelegate::photoFor(const QString &url) const
{
    if (url.isEmpty() || !m_loader || m_failed.contains(url))
        return std::nullopt;
    if (const QPixmap *pixmap = m_pixmaps.object(url))
        return *pixmap;
    if (const std::optional<QImage> image = m_loader->cached(url, kCountThumbDecodeSize)) {
        const QPixmap pixmap = QPixmap::fromImage(*image);
        m_pixmaps.insert(url, new QPixmap(pixmap),
                         std::max<int>(1, int(image->sizeInBytes() / 1024)));
        return pixmap;
    }
    request(url);
    return std::nullopt;
}

void CountLineDelegate::request(const QString &url) const
{
    if (m_requested.contains(url) || !m_loader)
        return;
    m_requested.insert(url);
    if (!ProductImageLoader::isFetchable(QUrl(url), m_loader->allowsPlainHttp())) {
        m_failed.insert(url);
        return;
    }
    // A decoded photo arrives through imageReady; a failed one is marked here.
    m_tasks.start(
        [](QPointer<CountLineDelegate> self, QPointer<ProductImageLoader> loader,
           QString address) -> QCoro::Task<> {
            if (!loader)
                co_return;
            const QImage image = co_await loader->load(address, kCountThumbDecodeSize);
            if (self && image.isNull()) {
                self->m_failed.insert(address);
                self->repaint();
            }
        }(QPointer<CountLineDelegate>(const_cast<CountLineDelegate *>(this)), m_loader, url),
        u"[CountLines] photo"_s);
}

void CountLineDelegate::repaint() const
{
    // Only the rows on screen paint again; each asks for its own photo.
    if (auto *view = qobject_cast<QAbstractItemView *>(parent()))
        view->viewport()->update();
}

void CountLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const ColorScheme &colors = appliedTheme().colors();
    const QRect card = option.rect.adjusted(0, 3, 0, -3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(colors.outlineVariant);
    painter->setBrush(colors.surface);
    painter->drawRoundedRect(card, 10, 10);

    const QRect thumb = thumbRect(card);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(thumb), kCountThumbRadius, kCountThumbRadius);
    painter->fillPath(shape, colors.surfaceContainerHighest);
    const QString url = countLineImageUrl(index);
    const QRectF glyph = QRectF(thumb).adjusted(10, 10, -10, -10);
    if (const std::optional<QPixmap> photo = photoFor(url)) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setClipPath(shape);
        const QSizeF scaled =
            QSizeF(photo->size()).scaled(QSizeF(thumb.size()), Qt::KeepAspectRatioByExpanding);
        painter->drawPixmap(
            QRectF(QPointF(thumb.center()) - QPointF(scaled.width(), scaled.height()) / 2, scaled),
            *photo, QRectF(photo->rect()));
        painter->restore();
    } else if (!url.isEmpty() && m_failed.contains(url)) {
        paintProductImageGlyph(*painter, glyph, ProductImageGlyph::brokenPhoto,
                               colors.onSurfaceVariant);
    } else {
        paintLineIcon(*painter, glyph, LineIcon::warehouse, colors.onSurfaceVariant);
    }

    const int textLeft = thumb.right() + 12;
    const QRect texts(textLeft, card.top() + 8, countRect(card).left() - textLeft - 8,
                      card.height() - 16);
    QFont font = option.font;
    painter->setPen(colors.onSurface);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    painter->drawText(texts.adjusted(0, 0, 0, -texts.height() / 2),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(StockCountLinesModel::titleRole).toString(),
                                         Qt::ElideRight, texts.width()));
    painter->setPen(colors.onSurfaceVariant);
    painter->drawText(texts.adjusted(0, texts.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(StockCountLinesModel::subtitleRole).toString(),
                                         Qt::ElideRight, texts.width()));
    const bool busy = m_busy();
    painter->setPen(busy ? colors.onSurfaceVariant : colors.primary);
    painter->drawText(countRect(card), Qt::AlignCenter,
                      index.data(StockCountLinesModel::countRole).toString());
    painter->drawPixmap(
        removeRect(card).center() - QPoint(10, 10),
        lineIcon(LineIcon::bin, busy ? colors.onSurfaceVariant : colors.error).pixmap(20, 20));
    painter->restore();
}

bool CountLineDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    // The photos open while busy too: looking changes nothing.
    if (thumbRect(option.rect.adjusted(0, 3, 0, -3)).contains(at)) {
        const auto *lines = qobject_cast<const StockCountLinesModel *>(model);
        if (!lines || index.row() >= lines->size())
            return false;
        const CountLine &line = lines->at(index.row());
        const QStringList urls = productThumbViewerUrls(line.imageUrl, line.imageUrls);
        if (urls.isEmpty())
            return false;
        m_tasks.start(
            showProductImageViewer(qobject_cast<QWidget *>(parent()), urls, line.productTitle),
            u"[CountLines] viewer"_s);
        return true;
    }
    if (m_busy())
        return false;
    if (countRect(option.rect).contains(at)) {
        m_edit(index.row());
        return true;
    }
    if (removeRect(option.rect).contains(at)) {
        m_remove(index.row());
        return true;
    }
    return false;
}

} // namespace kelvra
