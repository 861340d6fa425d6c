#include "ui_common/product_image_viewer.h"

#include "data/api/standalone_http_client.h"
#include "data/images/product_image_loader.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/document_share.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/file_save.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QUrl>
#include <QtCore/QVariantAnimation>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGestureEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPinchGesture>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvra {

namespace {

constexpr double kViewerZoomedAbove = 1.05;
constexpr double kViewerMaxScale = 6.0;
constexpr double kViewerDoubleTapScale = 2.5;
constexpr int kViewerZoomAnimationMs = 220;
constexpr int kViewerSpringBackMs = 220;
constexpr double kViewerBackdropAlpha = 0.92;
constexpr int kViewerBackdropFadeMs = 120;
constexpr double kViewerSwipeDistance = 60;
constexpr int kViewerBarInset = 8; // each side: the bar spans the width less 16

bool isViewerImageExtension(const QString &extension)
{
    static const QStringList known = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                      QStringLiteral(".png"), QStringLiteral(".webp"),
                                      QStringLiteral(".gif")};
    return known.contains(extension);
}

QTransform interpolateViewerTransform(const QTransform &from, const QTransform &to, double t)
{
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return QTransform(mix(from.m11(), to.m11()), mix(from.m12(), to.m12()),
                      mix(from.m21(), to.m21()), mix(from.m22(), to.m22()), mix(from.dx(), to.dx()),
                      mix(from.dy(), to.dy()));
}

QToolButton *viewerBarButton(LineIcon icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(lineIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; "
                                         "padding: 8px; }"));
    return button;
}

} // namespace

QString productImageSaveExtension(const QString &address)
{
    const QUrl url(address);
    QString path = url.isValid() && !url.path().isEmpty() ? url.path() : address;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == path.size() - 1)
        return QStringLiteral(".jpg");
    const QString extension = path.mid(dot).toLower();
    return isViewerImageExtension(extension) ? extension : QStringLiteral(".jpg");
}

QString productImageSaveFileName(const QString &title, qint64 epochMs, const QString &extension)
{
    QString base = title.isEmpty() ? QStringLiteral("product") : title;
    QString cleaned;
    cleaned.reserve(base.size());
    bool inRun = false;
    for (const QChar c : base) {
        const char16_t u = c.unicode();
        const bool keep =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
        if (keep) {
            cleaned.append(c);
            inRun = false;
        } else if (!inRun) {
            cleaned.append(QLatin1Char('_'));
            inRun = true;
        }
    }
    while (cleaned.startsWith(QLatin1Char('_')))
        cleaned.remove(0, 1);
    while (cleaned.endsWith(QLatin1Char('_')))
        cleaned.chop(1);
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("product");
    return cleaned + QLatin1Char('_') + QString::number(epochMs) + extension;
}

double productImageScaleOf(const QTransform &transform)
{
    const double x = std::hypot(transform.m11(), transform.m12());
    const double y = std::hypot(transform.m21(), transform.m22());
    return std::max(x, y);
}

bool isZoomedProductImage(const QTransform &transform)
{
    return productImageScaleOf(transform) > kViewerZoomedAbove;
}

QTransform productImageDoubleTapTarget(const QTransform &current, std::optional<QPointF> point)
{
    if (isZoomedProductImage(current))
        return QTransform();
    const QPointF at = point.value_or(QPointF(0, 0));
    const double shift = 1.0 - kViewerDoubleTapScale; // -1.5: the point stays put
    return QTransform(kViewerDoubleTapScale, 0, 0, kViewerDoubleTapScale, shift * at.x(),
                      shift * at.y());
}

QTransform boundedProductImageTransform(const QTransform &transform, QSizeF page)
{
    const double sx = std::max(1.0, transform.m11());
    const double sy = std::max(1.0, transform.m22());
    const double dx = std::clamp(transform.dx(), page.width() * (1.0 - sx), 0.0);
    const double dy = std::clamp(transform.dy(), page.height() * (1.0 - sy), 0.0);
    return QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), dx, dy);
}

// --- ZoomableProductImage -------------------------------------------------------------------

ZoomableProductImage::ZoomableProductImage(QString url, ProductImageLoader *loader, QWidget *parent,
                                           QMap<QByteArray, QByteArray> headers)
    : QWidget(parent)
    , m_url(std::move(url))
    , m_loader(loader)
    , m_headers(std::move(headers))
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kViewerZoomAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_tasks.start(load(m_url), QStringLiteral("[ProductImage] page"));
}

ZoomableProductImage::~ZoomableProductImage() = default;

QCoro::Task<> ZoomableProductImage::load(QString url)
{
    std::weak_ptr<bool> alive = m_alive;
    ProductImageLoader *loader = m_loader ? m_loader.data() : &ProductImageLoader::shared();
    QPointer<ProductImageLoader> guard(loader);
    // Pages decode at full size.
    auto loading = loader->load(url, QSize(), m_headers);
    const QImage image = co_await std::move(loading);
    if (alive.expired())
        co_return;
    m_image = image;
    m_state = image.isNull() ? State::failed : State::loaded;
    update();
}

QRectF ZoomableProductImage::photoRect() const
{
    if (m_state != State::loaded || m_image.isNull())
        return {};
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                  fitted);
}

void ZoomableProductImage::setTransform(const QTransform &transform)
{
    m_transform = transform;
    const bool zoomed = isZoomedProductImage(transform);
    update();
    if (zoomed != m_zoomed) {
        m_zoomed = zoomed;
        Q_EMIT zoomedChanged(zoomed);
    }
}

void ZoomableProductImage::doubleTapAt(std::optional<QPointF> point)
{
    if (point)
        m_lastDoubleTap = point;
    const QTransform from = m_transform;
    const QTransform to = productImageDoubleTapTarget(from, m_lastDoubleTap);
    m_animation->stop();
    disconnect(m_animation, &QVariantAnimation::valueChanged, this, nullptr);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this, from, to](const QVariant &value) {
                setTransform(interpolateViewerTransform(from, to, value.toDouble()));
            });
    m_animation->start();
}

void ZoomableProductImage::resetZoom()
{
    m_animation->stop();
    setTransform(QTransform());
}

void ZoomableProductImage::zoomAbout(QPointF point, double factor)
{
    const double current = productImageScaleOf(m_transform);
    const double target = std::clamp(current * factor, 1.0, kViewerMaxScale);
    if (target <= 1.0 + 1e-6) {
        setTransform(QTransform());
        return;
    }
    const double applied = target / current;
    // In widget coordinates: scale the drawn picture about the point.
    const QTransform about = QTransform::fromTranslate(-point.x(), -point.y()) *
                             QTransform::fromScale(applied, applied) *
                             QTransform::fromTranslate(point.x(), point.y());
    setTransform(boundedProductImageTransform(m_transform * about, QSizeF(size())));
}

void ZoomableProductImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == State::loaded) {
        painter.setTransform(m_transform);
        painter.drawImage(photoRect(), m_image);
        return;
    }
    if (m_state == State::failed) {
        QColor translucent(Qt::white);
        translucent.setAlphaF(0.54);
        const QRectF icon(rect().center() - QPointF(32, 32), QSizeF(64, 64));
        paintProductImageGlyph(painter, icon, ProductImageGlyph::brokenPhoto, translucent);
        return;
    }
    // Loading: a white ring 32 wide.
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    const QRectF ring(rect().center() - QPointF(16, 16), QSizeF(32, 32));
    painter.drawArc(ring.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
}

void ZoomableProductImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_panFrom = event->position();
    m_panning = false;
}

void ZoomableProductImage::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->position() - m_panFrom;
    if (!m_panning && delta.manhattanLength() >= gesture::kTouchSlop)
        m_panning = true;
    if (m_panning && m_zoomed) {
        // Panning only while zoomed: at 1x the drag turns pages or closes the viewer.
        setTransform(boundedProductImageTransform(
            m_transform * QTransform::fromTranslate(delta.x(), delta.y()), QSizeF(size())));
        m_panFrom = event->position();
    }
}

void ZoomableProductImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_panning)
        return;
    if (m_state == State::loaded)
        return; // a tap on a photo does nothing
    const QRectF marker(rect().center() - QPointF(32, 32), QSizeF(64, 64));
    if (!marker.contains(event->position()))
        Q_EMIT tappedOutsidePhoto();
}

void ZoomableProductImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_state != State::loaded)
        return;
    doubleTapAt(event->position());
}

void ZoomableProductImage::wheelEvent(QWheelEvent *event)
{
    if (m_state != State::loaded)
        return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    zoomAbout(event->position(), std::pow(1.25, steps));
    event->accept();
}

bool ZoomableProductImage::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && m_state == State::loaded) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAbout(mapFromGlobal(pinch->centerPoint()), pinch->scaleFactor());
            return true;
        }
    }
    if (event->type() == QEvent::NativeGesture && m_state == State::loaded) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            zoomAbout(native->position(), 1.0 + native->value());
            return true;
        }
    }
    return QWidget::event(event);
}

// --- ProductImageViewer ---------------------------------------------------------------------

ProductImageViewer::ProductImageViewer(QStringList urls, QString title,
                                       ProductImageViewerOptions options, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_urls(std::move(urls))
    , m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setModal(true);
    setWindowTitle(title.isEmpty() ? tr("Product photo") : title);

    m_pagesHost = new QWidget(this);
    m_pages = new QStackedWidget(m_pagesHost);
    for (const QString &url : m_urls) {
        auto *page = new ZoomableProductImage(
            url, m_options.loader, m_pages,
            m_options.headersFor ? m_options.headersFor(url) : QMap<QByteArray, QByteArray>());
        m_pages->addWidget(page);
        auto *drag = new DragToDismissFilter(page, m_options.clock);
        m_drags.append(drag);
        connect(drag, &DragToDismissFilter::offsetChanged, this, [this, drag](double offset) {
            if (drag != dragFilter())
                return;
            if (offset == 0 && m_shownOffset != 0) {
                // Back to rest: slide over 220 ms.
                m_springBack->stop();
                m_springBack->setStartValue(m_shownOffset);
                m_springBack->setEndValue(0.0);
                m_springBack->start();
            } else {
                m_springBack->stop();
                m_shownOffset = offset;
                layoutPages();
            }
            fadeBackdrop();
        });
        connect(drag, &DragToDismissFilter::dismissRequested, this, &QDialog::reject);
        connect(page, &ZoomableProductImage::zoomedChanged, this, [this, page, drag](bool zoomed) {
            drag->setActive(!zoomed);
            if (page == this->page(m_index))
                m_zoomed = zoomed;
        });
        connect(page, &ZoomableProductImage::tappedOutsidePhoto, this, &QDialog::reject);
        page->installEventFilter(this);
    }
    m_shownBackdrop = kViewerBackdropAlpha;
    m_backdropFade = new QVariantAnimation(this);
    m_backdropFade->setDuration(kViewerBackdropFadeMs);
    connect(m_backdropFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownBackdrop = value.toDouble();
        update();
    });
    m_springBack = new QVariantAnimation(this);
    m_springBack->setDuration(kViewerSpringBackMs);
    m_springBack->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_springBack, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownOffset = value.toDouble();
        layoutPages();
        update();
    });

    m_bar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(0, 0, 0, 0);
    m_close = viewerBarButton(LineIcon::close, tr("Close"), m_bar);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    m_title = new QLabel(m_bar);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("color: white; font-weight: 500;"));
    m_title->setProperty("fullText", title);
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_counter = new QLabel(m_bar);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setStyleSheet(QStringLiteral("color: white;"));
    m_counter->setVisible(m_urls.size() >= 2);
    m_save = viewerBarButton(LineIcon::download, tr("Save image"), m_bar);
    connect(m_save, &QToolButton::clicked, this,
            [this] { m_tasks.start(saveCurrent(), QStringLiteral("[ProductImage] save")); });
    auto *spinner = new QProgressBar(m_bar);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(24, 6);
    spinner->hide();
    m_saveSpinner = spinner;
    bar->addWidget(m_close);
    bar->addWidget(m_title, 1);
    bar->addWidget(m_counter);
    bar->addWidget(m_save);
    bar->addWidget(m_saveSpinner);
    m_bar->raise();

    updateBar();
}

ProductImageViewer::~ProductImageViewer() = default;

ZoomableProductImage *ProductImageViewer::page(int index) const
{
    return qobject_cast<ZoomableProductImage *>(m_pages->widget(index));
}

DragToDismissFilter *ProductImageViewer::dragFilter() const
{
    return m_index >= 0 && m_index < m_drags.size() ? m_drags.at(m_index) : nullptr;
}

double ProductImageViewer::dragOffset() const
{
    const DragToDismissFilter *drag = dragFilter();
    return drag ? drag->offset() : 0.0;
}

double ProductImageViewer::backdropOpacity() const
{
    const DragToDismissFilter *drag = dragFilter();
    return kViewerBackdropAlpha * (drag ? drag->backdropFactor() : 1.0);
}

void ProductImageViewer::fadeBackdrop()
{
    const double target = backdropOpacity();
    if (m_backdropFade->state() == QAbstractAnimation::Running &&
        m_backdropFade->endValue().toDouble() == target)
        return;
    m_backdropFade->stop();
    if (m_shownBackdrop == target)
        return;
    m_backdropFade->setStartValue(m_shownBackdrop);
    m_backdropFade->setEndValue(target);
    m_backdropFade->start();
}

void ProductImageViewer::setCurrentIndex(int index)
{
    if (m_urls.size() < 2)
        return;
    index = std::clamp(index, 0, int(m_urls.size()) - 1);
    if (index == m_index)
        return;
    if (ZoomableProductImage *leaving = page(m_index))
        leaving->resetZoom();
    m_index = index;
    m_zoomed = false;
    m_pages->setCurrentIndex(index);
    updateBar();
    fadeBackdrop();
    update();
}

void ProductImageViewer::updateBar()
{
    m_counter->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_urls.size()));
    const QString full = m_title->property("fullText").toString();
    m_title->setText(
        m_title->fontMetrics().elidedText(full, Qt::ElideRight, std::max(0, m_title->width())));
}

void ProductImageViewer::layoutPages()
{
    m_pagesHost->setGeometry(rect());
    m_pages->setGeometry(0, int(std::lround(m_shownOffset)), width(), height());
}

void ProductImageViewer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutPages();
    const int barHeight = std::max(48, m_bar->sizeHint().height());
    m_bar->setGeometry(kViewerBarInset, kViewerBarInset, width() - 2 * kViewerBarInset, barHeight);
    updateBar();
}

void ProductImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor backdrop(Qt::black);
    backdrop.setAlphaF(std::clamp(m_shownBackdrop, 0.0, 1.0));
    painter.fillRect(rect(), backdrop);
}

void ProductImageViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(m_index - 1);
        return;
    case Qt::Key_Right:
        setCurrentIndex(m_index + 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool ProductImageViewer::eventFilter(QObject *watched, QEvent *event)
{
    // Sideways swipes turn pages, with two or more photos and not while zoomed.
    if (watched->parent() == m_pages && m_urls.size() >= 2 && !m_zoomed) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_swipeFrom = static_cast<QMouseEvent *>(event)->globalPosition();
            m_swiping = true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_swiping) {
            m_swiping = false;
            const QPointF delta = static_cast<QMouseEvent *>(event)->globalPosition() - m_swipeFrom;
            if (std::abs(delta.x()) >= kViewerSwipeDistance &&
                std::abs(delta.x()) > std::abs(delta.y())) {
                setCurrentIndex(m_index + (delta.x() < 0 ? 1 : -1));
                if (DragToDismissFilter *drag = dragFilter())
                    drag->setActive(true);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProductImageViewer::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setVisible(!saving);
    m_save->setEnabled(!saving);
    m_saveSpinner->setVisible(saving);
}

QCoro::Task<> ProductImageViewer::saveCurrent()
{
    if (m_saving || m_urls.isEmpty())
        co_return;
    setSaving(true);
    std::weak_ptr<bool> alive = m_alive;
    const QString address = m_urls.at(m_index);
    const QString title = m_title->property("fullText").toString();
    Clock &clock = m_options.clock ? *m_options.clock : Clock::system();
    auto share = m_options.share;
    std::optional<QString> failure;
    try {
        // A bare client: the photo's host is not ours, so none of the backend's headers.
        StandaloneHttpClient client(clock);
        StandaloneHttpClient::Options limits;
        limits.connectTimeout = std::chrono::seconds(15);
        limits.receiveTimeout = std::chrono::seconds(30);
        limits.maxBodyBytes = 50ll * 1024 * 1024;
        const QByteArray bytes = co_await client.get(QUrl(address), limits);
        if (bytes.isEmpty())
            throw std::runtime_error("Empty image response");
        const QString extension = productImageSaveExtension(address);
        const QString name = cleanFileName(
            productImageSaveFileName(title, clock.now().toMSecsSinceEpoch(), extension),
            extension.mid(1), QStringLiteral("product"));
        if (share)
            co_await share(bytes, name);
        else
            co_await shareOrDownloadBytes(bytes, name);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    if (alive.expired())
        co_return;
    SnackBar::show(this,
                   failure ? tr("Could not save image: ") + *failure : tr("Image ready to save"),
                   liftedSnackOptions(SnackBarTone::plain, std::nullopt));
    setSaving(false);
    Q_EMIT saveFinished();
}

QCoro::Task<> showProductImageViewer(QWidget *context, QStringList urls, QString title,
                                     ProductImageViewerOptions options)
{
    QStringList kept;
    for (const QString &url : urls)
        if (!url.trimmed().isEmpty())
            kept.append(url);
    if (kept.isEmpty() || !context)
        co_return;
    QWidget *window = context->window();
    QPointer<ProductImageViewer> viewer(
        new ProductImageViewer(std::move(kept), std::move(title), std::move(options), window));
    viewer->setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    co_await showModal(viewer.data());
    if (viewer)
        viewer->deleteLater();
}

} // namespace kelvra

#include "moc_product_image_viewer.cpp"
