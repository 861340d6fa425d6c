#include "ui_common/product_image.h"

#include "data/images/product_image_loader.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProductImageFadeMs = 200;
constexpr double kProductThumbDefaultRadius = 8;

// Starts the viewer without waiting; it completes when the viewer closes.
void openProductImageViewerFrom(QWidget *context, const QStringList &urls, const QString &title)
{
    // The viewer belongs to the window, not to the picture that opened it.
    startDetached(showProductImageViewer(context, urls, title), u"[ProductImage] viewer"_s);
}

QPainterPath productImageBoxPath(const QRectF &box, std::optional<double> radius, bool round)
{
    QPainterPath path;
    if (round)
        path.addEllipse(box);
    else if (radius && *radius > 0)
        path.addRoundedRect(box, *radius, *radius);
    else
        path.addRect(box);
    return path;
}

// The press highlight over a tappable picture.
class ProductImagePressOverlay : public QWidget {
public:
    ProductImagePressOverlay(double radius, QWidget *parent)
        : QWidget(parent)
        , m_radius(radius)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor highlight = appliedTheme().colors().onSurface;
        highlight.setAlphaF(0.12);
        painter.fillPath(productImageBoxPath(rect(), m_radius, false), highlight);
    }

private:
    double m_radius;
};

} // namespace

void paintProductImageGlyph(QPainter &painter, const QRectF &target, ProductImageGlyph glyph,
                            const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / 24.0, target.height() / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (glyph) {
    case ProductImageGlyph::photo:
        path.addRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        path.moveTo(3, 17);
        path.lineTo(9, 11);
        path.lineTo(14, 16);
        path.lineTo(16.5, 13.5);
        path.lineTo(21, 18);
        painter.drawPath(path);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(16, 8.5), 1.6, 1.6);
        break;
    case ProductImageGlyph::brokenPhoto:
        // The frame torn along a zig-zag.
        path.moveTo(11, 4);
        path.lineTo(5, 4);
        path.quadTo(3, 4, 3, 6);
        path.lineTo(3, 18);
        path.quadTo(3, 20, 5, 20);
        path.lineTo(10, 20);
        path.lineTo(12, 16);
        path.lineTo(10, 12);
        path.lineTo(13, 8);
        path.closeSubpath();
        path.moveTo(14, 4);
        path.lineTo(19, 4);
        path.quadTo(21, 4, 21, 6);
        path.lineTo(21, 18);
        path.quadTo(21, 20, 19, 20);
        path.lineTo(14, 20);
        path.lineTo(16, 16);
        path.lineTo(14, 12);
        path.lineTo(16, 8);
        path.closeSubpath();
        painter.drawPath(path);
        break;
    case ProductImageGlyph::expand:
        path.moveTo(14, 4);
        path.lineTo(20, 4);
        path.lineTo(20, 10);
        path.moveTo(20, 4);
        path.lineTo(13.5, 10.5);
        path.moveTo(10, 20);
        path.lineTo(4, 20);
        path.lineTo(4, 14);
        path.moveTo(4, 20);
        path.lineTo(10.5, 13.5);
        painter.drawPath(path);
        break;
    }
    painter.restore();
}

// --- CachedProductImage ---------------------------------------------------------------------

CachedProductImage::CachedProductImage(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_fadeAnimation = new QVariantAnimation(this);
    m_fadeAnimation->setDuration(kProductImageFadeMs);
    m_fadeAnimation->setStartValue(0.0);
    m_fadeAnimation->setEndValue(1.0);
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fade = v.toDouble();
        update();
    });
}

CachedProductImage::~CachedProductImage() = default;

void CachedProductImage::setImageUrl(const std::optional<QString> &url)
{
    const QString next = url.value_or(QString());
    if (next == m_url && m_state != State::placeholder)
        return;
    m_url = next;
    reload();
}

void CachedProductImage::setBoxSize(std::optional<double> width, std::optional<double> height)
{
    m_width = width;
    m_height = height;
    if (width && std::isfinite(*width))
        setFixedWidth(int(std::floor(*width)));
    if (height && std::isfinite(*height))
        setFixedHeight(int(std::floor(*height)));
    updateGeometry();
    reload();
}

void CachedProductImage::setCornerRadius(std::optional<double> radius)
{
    m_radius = radius;
    update();
}

void CachedProductImage::setRound(bool round)
{
    m_round = round;
    update();
}

void CachedProductImage::setPlaceholderIcon(std::optional<LineIcon> icon)
{
    m_placeholderIcon = icon;
    update();
}

void CachedProductImage::setIconSize(int size)
{
    m_iconSize = std::max(1, size);
    update();
}

void CachedProductImage::setLoader(ProductImageLoader *loader)
{
    m_loader = loader;
    reload();
}

QSize CachedProductImage::sizeHint() const
{
    const int w = m_width && std::isfinite(*m_width) ? int(std::floor(*m_width)) : 48;
    const int h = m_height && std::isfinite(*m_height) ? int(std::floor(*m_height)) : 48;
    return {w, h};
}

QSize CachedProductImage::decodeSize() const
{
    // The shown size, in device pixels; unbounded sides decode the whole photo.
    if (!m_width || !m_height || !std::isfinite(*m_width) || !std::isfinite(*m_height))
        return {};
    const double ratio = devicePixelRatioF();
    return QSize(int(std::floor(*m_width * ratio)), int(std::floor(*m_height * ratio)));
}

void CachedProductImage::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void CachedProductImage::setRequestHeaders(const ImageRequestHeaders &headers)
{
    if (headers == m_headers)
        return;
    m_headers = headers;
    reload();
}

void CachedProductImage::reload()
{
    const quint64 generation = ++m_generation;
    m_fadeAnimation->stop();
    if (m_url.isEmpty()) {
        m_image = QImage();
        m_fade = 0;
        setState(State::placeholder);
        update();
        return;
    }
    ProductImageLoader *loader = m_loader ? m_loader.data() : &ProductImageLoader::shared();
    const QSize size = decodeSize();
    if (const std::optional<QImage> held = loader->cached(m_url, size, m_headers)) {
        // Already decoded: shown at once, no fade.
        m_image = *held;
        m_fade = 1;
        m_loadedFor = size;
        setState(State::loaded);
        update();
        return;
    }
    m_image = QImage();
    m_fade = 0;
    setState(State::loading);
    update();
    m_tasks.start(
        [](QPointer<CachedProductImage> self, QPointer<ProductImageLoader> from, QString url,
           QSize decode, quint64 gen, ImageRequestHeaders headers) -> QCoro::Task<> {
            if (!from)
                co_return;
            auto loading = from->load(url, decode, std::move(headers));
            const QImage image = co_await std::move(loading);
            if (!self || self->m_generation != gen)
                co_return;
            self->m_image = image;
            self->m_loadedFor = decode;
            if (image.isNull()) {
                self->setState(State::failed);
                self->update();
                co_return;
            }
            self->setState(State::loaded);
            self->m_fadeAnimation->start();
        }(QPointer<CachedProductImage>(this), QPointer<ProductImageLoader>(loader), m_url, size,
                                                                   generation, m_headers),
        u"[ProductImage] load"_s);
}

void CachedProductImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void CachedProductImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The device pixel ratio is known once shown; a photo decoded for another one is redone.
    if (m_state == State::loaded && m_loadedFor != decodeSize())
        reload();
}

void CachedProductImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    const double side = std::min<double>(m_iconSize, std::min(box.width(), box.height()));
    const QRectF iconBox(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    const double photoShare = m_state == State::loaded ? m_fade : 0.0;
    if (photoShare < 1.0) {
        painter.setOpacity(1.0 - photoShare);
        if (m_state == State::failed)
            paintProductImageGlyph(painter, iconBox, ProductImageGlyph::brokenPhoto, muted);
        else if (m_placeholderIcon)
            paintLineIcon(painter, iconBox, *m_placeholderIcon, muted);
        else
            paintProductImageGlyph(painter, iconBox, ProductImageGlyph::photo, muted);
    }
    // Only the photo and the press reach the corners: a glyph in the middle needs no clip,
    // and a rounded clip is the dearest part of painting a row's placeholder.
    if ((photoShare > 0 && !m_image.isNull()) || m_pressed)
        painter.setClipPath(productImageBoxPath(box, m_radius, m_round));
    if (photoShare > 0 && !m_image.isNull()) {
        painter.setOpacity(photoShare);
        const QSizeF scaled =
            QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled);
        painter.drawImage(target, m_image);
    }
    if (m_pressed) {
        painter.setOpacity(1.0);
        QColor highlight = appliedTheme().colors().onSurface;
        highlight.setAlphaF(0.12);
        painter.fillRect(box, highlight);
    }
}

void CachedProductImage::setPressed(bool pressed)
{
    m_pressed = pressed;
    update();
}

// --- ProductImageThumb ----------------------------------------------------------------------

QStringList productThumbViewerUrls(const std::optional<QString> &url, const QStringList &more)
{
    QStringList urls;
    auto take = [&urls](const QString &raw) {
        const QString trimmed = raw.trimmed();
        if (!trimmed.isEmpty() && !urls.contains(trimmed))
            urls.append(trimmed);
    };
    if (url)
        take(*url);
    for (const QString &extra : more)
        take(extra);
    return urls;
}

ProductImageThumb::ProductImageThumb(Config config, QWidget *parent)
    : QWidget(parent)
{
    m_image = new CachedProductImage(this);
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_image->setPlaceholderIcon(LineIcon::productBox);
    setConfig(std::move(config));
}

void ProductImageThumb::setConfig(Config config)
{
    // A new box size decodes again; the same one keeps what is loaded.
    const bool resized = !m_sized || config.size != m_config.size;
    m_config = std::move(config);
    m_viewerUrls = productThumbViewerUrls(m_config.imageUrl, m_config.moreUrls);
    if (resized) {
        m_sized = true;
        setFixedSize(m_config.size, m_config.size);
        m_image->setIconSize(m_config.size / 2);
        m_image->setBoxSize(m_config.size, m_config.size);
    }
    m_image->setCornerRadius(m_config.cornerRadius.value_or(kProductThumbDefaultRadius));
    m_image->setRound(m_config.round);
    const QString address = m_config.imageUrl.value_or(QString()).trimmed();
    m_image->setImageUrl(address.isEmpty() ? std::optional<QString>() : m_config.imageUrl);
    const bool tappable = isTappable();
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(tappable ? tr("View product photo") : QString());
    setToolTip(tappable ? tr("View product photo") : QString());
    update();
}

void ProductImageThumb::setLoader(ProductImageLoader *loader)
{
    m_image->setLoader(loader);
}

void ProductImageThumb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image->setGeometry(rect());
}

void ProductImageThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor background = m_config.background.value_or(colors.surfaceContainerHighest);
    const QPainterPath shape = productImageBoxPath(
        rect(), m_config.cornerRadius.value_or(kProductThumbDefaultRadius), m_config.round);
    painter.fillPath(shape, background);
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 2));
        painter.drawPath(shape);
    }
}

void ProductImageThumb::mousePressEvent(QMouseEvent *event)
{
    if (!isTappable() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_image->setPressed(true);
    update();
}

void ProductImageThumb::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    m_image->setPressed(false);
    update();
    if (rect().contains(event->position().toPoint()))
        open();
}

void ProductImageThumb::keyPressEvent(QKeyEvent *event)
{
    if (isTappable() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                         event->key() == Qt::Key_Enter)) {
        open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProductImageThumb::open()
{
    if (!isTappable())
        return;
    Q_EMIT viewerRequested(m_viewerUrls, m_config.title);
    openProductImageViewerFrom(this, m_viewerUrls, m_config.title);
}

// --- TapToZoomImage -------------------------------------------------------------------------

TapToZoomImage::TapToZoomImage(QWidget *picture, const QStringList &urls, const QString &title,
                               double cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_picture(picture)
    , m_title(title)
    , m_radius(cornerRadius)
{
    for (const QString &url : urls)
        if (!url.trimmed().isEmpty())
            m_urls.append(url);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_picture)
        layout->addWidget(m_picture);
    if (!isTappable())
        return;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("View product photo"));
    if (m_picture) {
        m_picture->installEventFilter(this);
        for (QWidget *child : m_picture->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

bool TapToZoomImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && isTappable()) {
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_pressed = true;
                showPressOverlay(true);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
            m_pressed = false;
            showPressOverlay(false);
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_picture->rect().contains(mouse->position().toPoint())) {
                Q_EMIT viewerRequested(m_urls, m_title);
                openProductImageViewerFrom(this, m_urls, m_title);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TapToZoomImage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void TapToZoomImage::showPressOverlay(bool shown)
{
    if (!m_picture)
        return;
    if (!m_overlay) {
        m_overlay = new ProductImagePressOverlay(m_radius, this);
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_overlay->setGeometry(m_picture->geometry());
    m_overlay->setVisible(shown);
    if (shown)
        m_overlay->raise();
}

} // namespace kelvra

#include "moc_product_image.cpp"
