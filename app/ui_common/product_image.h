#pragma once
// Product photos on screen. CachedProductImage shows one photo covering its box (cropping the
// overflow) with an icon while it loads and a broken-image icon when it fails;
// ProductImageThumb is a small square or round photo that opens the viewer over all of a
// product's photos; TapToZoomImage makes any picture open the viewer when tapped.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>

class QPainter;
class QVariantAnimation;

namespace kelvra {

enum class LineIcon;
class ProductImageLoader;
using ImageRequestHeaders = QMap<QByteArray, QByteArray>;

// The photo glyphs drawn where no photo is: a framed picture, the same torn (failed), and the
// expand arrows of a zoom button. 24-unit line art, like LineIcon.
enum class ProductImageGlyph { photo, brokenPhoto, expand };
void paintProductImageGlyph(QPainter &painter, const QRectF &target, ProductImageGlyph glyph,
                            const QColor &color);

class CachedProductImage : public QWidget {
    Q_OBJECT
public:
    enum class State { placeholder, loading, loaded, failed };

    explicit CachedProductImage(QWidget *parent = nullptr);
    ~CachedProductImage() override;

    // An absent or empty address shows the placeholder.
    void setImageUrl(const std::optional<QString> &url);
    QString imageUrl() const { return m_url; }
    // A given side fixes the widget's size and the decode size; an absent one follows the
    // layout (the decode size then follows the widget).
    void setBoxSize(std::optional<double> width, std::optional<double> height);
    void setCornerRadius(std::optional<double> radius);
    // Clipped to a circle.
    void setRound(bool round);
    // The press highlight of a tappable owner, drawn over the photo.
    void setPressed(bool pressed);
    // The framed-picture glyph unless an icon is given.
    void setPlaceholderIcon(std::optional<LineIcon> icon);
    void setIconSize(int size);
    // The shared loader unless one is given (tests).
    void setLoader(ProductImageLoader *loader);
    // Sent with the photo's request (the restaurant backend's own pictures); a change loads
    // the photo again.
    void setRequestHeaders(const ImageRequestHeaders &headers);

    State state() const { return m_state; }
    const QImage &image() const { return m_image; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(kelvra::CachedProductImage::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSize decodeSize() const;
    void reload();
    void setState(State state);

    QString m_url;
    std::optional<double> m_width;
    std::optional<double> m_height;
    std::optional<double> m_radius;
    bool m_round = false;
    bool m_pressed = false;
    std::optional<LineIcon> m_placeholderIcon;
    int m_iconSize = 24;
    QPointer<ProductImageLoader> m_loader;
    ImageRequestHeaders m_headers;
    State m_state = State::placeholder;
    QImage m_image;
    QSize m_loadedFor;
    quint64 m_generation = 0;
    double m_fade = 1.0; // the photo's share, 0 to 1
    QVariantAnimation *m_fadeAnimation = nullptr;
    TaskScope m_tasks;
};

// The viewer addresses of a thumbnail: the address, then the further ones, trimmed, blank and
// repeated ones skipped.
QStringList productThumbViewerUrls(const std::optional<QString> &url, const QStringList &more);

class ProductImageThumb : public QWidget {
    Q_OBJECT
public:
    struct Config {
        std::optional<QString> imageUrl;
        int size = 48;
        std::optional<double> cornerRadius; // 8 when absent
        QString title;
        QStringList moreUrls;
        std::optional<QColor> background; // the theme's raised surface when absent
        bool round = false;
    };

    explicit ProductImageThumb(Config config, QWidget *parent = nullptr);

    // Shows another product in the same widget (a row of a pooled list taken for the next row).
    void setConfig(Config config);

    const QStringList &viewerUrls() const { return m_viewerUrls; }
    bool isTappable() const { return !m_viewerUrls.isEmpty(); }
    CachedProductImage *image() const { return m_image; }
    void setLoader(ProductImageLoader *loader);

Q_SIGNALS:
    // Before the viewer opens (tests and screens that track it).
    void viewerRequested(const QStringList &urls, const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void open();

    Config m_config;
    QStringList m_viewerUrls;
    CachedProductImage *m_image = nullptr;
    bool m_pressed = false;
    bool m_sized = false;
};

// Any picture made tappable: a tap opens the viewer over the addresses that are not blank
// (kept as given, repeats included). Without any, the picture is shown unchanged.
class TapToZoomImage : public QWidget {
    Q_OBJECT
public:
    TapToZoomImage(QWidget *picture, const QStringList &urls, const QString &title = {},
                   double cornerRadius = 0, QWidget *parent = nullptr);

    const QStringList &viewerUrls() const { return m_urls; }
    bool isTappable() const { return !m_urls.isEmpty(); }
    QWidget *picture() const { return m_picture; }

Q_SIGNALS:
    void viewerRequested(const QStringList &urls, const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPressOverlay(bool shown);

    QWidget *m_picture = nullptr;
    QWidget *m_overlay = nullptr;
    QStringList m_urls;
    QString m_title;
    double m_radius = 0;
    bool m_pressed = false;
};

} // namespace kelvra
