#pragma once
// The full-screen photo viewer: a dark backdrop over the window, one page per photo (swiped
// sideways with two or more), pinch or wheel zoom from 1x to 6x, double tap to 2.5x and back,
// drag down to close, and saving of the current photo through the system's share-or-save.
// Nothing of it survives between openings: it always starts at the first photo, unzoomed.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace kelvra {

class Clock;
class DragToDismissFilter;
class ProductImageLoader;

// ".png" for ".../photo.PNG?x=1"; ".jpg" without an extension or for one not in
// .jpg .jpeg .png .webp .gif.
QString productImageSaveExtension(const QString &address);
// "Caf_latte_L_1765000000000.png" for "Café latte (L)": runs of anything but ASCII letters
// and digits become one "_", outer "_" go, "product" when nothing is left.
QString productImageSaveFileName(const QString &title, qint64 epochMs, const QString &extension);

// A transformation counts as zoomed above 1.05 on any axis.
double productImageScaleOf(const QTransform &transform);
bool isZoomedProductImage(const QTransform &transform);
// A double tap's destination: back to identity when zoomed, else 2.5x about `point` (the
// top-left corner without one).
QTransform productImageDoubleTapTarget(const QTransform &current, std::optional<QPointF> point);
// A zoomed photo pans only as far as its edges: the scaled page keeps covering the page.
QTransform boundedProductImageTransform(const QTransform &transform, QSizeF page);

struct ProductImageViewerOptions {
    Clock *clock = nullptr;               // Clock::system() when null
    ProductImageLoader *loader = nullptr; // the shared loader when null
    // Hands the saved bytes to the system; shareOrDownloadBytes when empty.
    std::function<QCoro::Task<>(QByteArray, QString)> share;
    // The headers each photo's request carries; none when empty.
    std::function<QMap<QByteArray, QByteArray>(const QString &)> headersFor;
};

// One page: the photo at full size, fitted into the page, zoomable and pannable.
class ZoomableProductImage : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    ZoomableProductImage(QString url, ProductImageLoader *loader, QWidget *parent = nullptr,
                         QMap<QByteArray, QByteArray> headers = {});
    ~ZoomableProductImage() override;

    State state() const { return m_state; }
    const QTransform &transform() const { return m_transform; }
    bool isZoomed() const { return m_zoomed; }
    void setTransform(const QTransform &transform);
    // Animates over 220 ms (ease-out cubic) as a double tap at `point` does.
    void doubleTapAt(std::optional<QPointF> point);
    void resetZoom();
    // Where the photo is drawn (fitted, before the transformation); empty unless loaded.
    QRectF photoRect() const;

Q_SIGNALS:
    void zoomedChanged(bool zoomed);
    // A single tap where no photo is drawn (loading or failed).
    void tappedOutsidePhoto();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    QCoro::Task<> load(QString url);
    void zoomAbout(QPointF point, double factor);

    QString m_url;
    QPointer<ProductImageLoader> m_loader;
    QMap<QByteArray, QByteArray> m_headers;
    State m_state = State::loading;
    QImage m_image;
    QTransform m_transform;
    bool m_zoomed = false;
    std::optional<QPointF> m_lastDoubleTap;
    QVariantAnimation *m_animation = nullptr;
    QPointF m_panFrom;
    bool m_panning = false;
    bool m_pressed = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

class ProductImageViewer : public QDialog {
    Q_OBJECT
public:
    // `urls` are used as given (showProductImageViewer drops blank ones first).
    ProductImageViewer(QStringList urls, QString title, ProductImageViewerOptions options,
                       QWidget *parent = nullptr);
    ~ProductImageViewer() override;

    int currentIndex() const { return m_index; }
    int count() const { return int(m_urls.size()); }
    void setCurrentIndex(int index);
    bool isZoomed() const { return m_zoomed; }
    bool isSaving() const { return m_saving; }
    double dragOffset() const;
    // The backdrop's strength for the drag offset now, and what is painted (it follows over
    // 120 ms).
    double backdropOpacity() const;
    double shownBackdropOpacity() const { return m_shownBackdrop; }
    ZoomableProductImage *page(int index) const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *counterLabel() const { return m_counter; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *saveButton() const { return m_save; }
    // The current page's drag to dismiss.
    DragToDismissFilter *dragFilter() const;

    // The save button's work; a second call while one runs does nothing.
    QCoro::Task<> saveCurrent();

Q_SIGNALS:
    void saveFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPages();
    void updateBar();
    void setSaving(bool saving);
    void fadeBackdrop();

    QStringList m_urls;
    ProductImageViewerOptions m_options;
    int m_index = 0;
    bool m_zoomed = false;
    bool m_saving = false;
    double m_shownOffset = 0; // what the pages are moved by (animated back to 0)
    QVariantAnimation *m_springBack = nullptr;
    double m_shownBackdrop = 0; // full strength from the start
    QVariantAnimation *m_backdropFade = nullptr;
    QWidget *m_pagesHost = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_bar = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_counter = nullptr;
    QToolButton *m_close = nullptr;
    QToolButton *m_save = nullptr;
    QWidget *m_saveSpinner = nullptr;
    QList<DragToDismissFilter *> m_drags;
    QPointF m_swipeFrom;
    bool m_swiping = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

// Drops blank addresses; with none left does nothing. Otherwise opens the viewer over the
// window of `context` and completes when it closes.
QCoro::Task<> showProductImageViewer(QWidget *context, QStringList urls, QString title = {},
                                     ProductImageViewerOptions options = {});

} // namespace kelvra
