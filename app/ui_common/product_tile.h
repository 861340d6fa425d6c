#pragma once
// One product as a tile of the register's grid and of quick pick: what the tile says (plain
// facts worked out from the product record, testable without a widget), the grid's sizing,
// and the delegate that paints tiles in a QListView in icon mode.

#include "data/models/product_model.h"

#include <QtCore/QCache>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <optional>

namespace kelvra {

enum class TileStockTone { muted, low, oversell };

struct ProductTileFacts {
    QString title;
    QString priceText;       // "MVR 12.00"; measured items per unit, "MVR 120.00/kg"
    QString imageUrl;        // src of the first image, empty when none
    bool outOfStock = false; // drawn faded with a badge, ignores taps
    bool showsStock = false;
    QString stockText; // "7", "2.500 kg", "Oversell"
    TileStockTone stockTone = TileStockTone::muted;
};

// The live available quantity of a variant at the till's location, when stock levels are
// loaded and the variant is known; none otherwise.
using LiveAvailability = std::function<std::optional<double>(const VariantModel &)>;

// Whether one variant can be sold now.
bool isVariantSellable(const VariantModel &variant, const LiveAvailability &live = {});
// The first variant's stock figure: measured items their selling stock, counted items the
// live quantity, else the location's, else the total.
double tileStockFigure(const ProductModel &product, const LiveAvailability &live = {});
ProductTileFacts productTileFacts(const ProductModel &product, const QString &currency,
                                  const LiveAvailability &live = {});

// Sizing of the grid for the width it is given.
struct ProductGridMetrics {
    int columns = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int gap = 0;
    bool compact = false;
};
ProductGridMetrics productGridMetrics(int availableWidth);

// Item data roles the delegate reads: a ProductTileFacts and, optionally, the decoded
// picture (QPixmap or QImage) for the image area.
inline constexpr int kProductTileFactsRole = Qt::UserRole + 40;
inline constexpr int kProductTileImageRole = Qt::UserRole + 41;
// True when the tile's photo could not be loaded (a broken-image mark instead).
inline constexpr int kProductTileImageFailedRole = Qt::UserRole + 42;

// A list view set up as a grid of tiles: icon mode wrapping left to right, static, uniform
// tiles, no selection or editing, smooth vertical scrolling only, no frame, hover tracked.
void setUpTileGridView(QListView &view);

class ProductTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ProductTileDelegate(QObject *parent = nullptr);

    void setMetrics(const ProductGridMetrics &metrics) { m_metrics = metrics; }
    const ProductGridMetrics &metrics() const { return m_metrics; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the zoom button of a tile in `tileRect` stands.
    static QRect zoomButtonRect(const QRect &tileRect);

Q_SIGNALS:
    // A tap on a sellable tile.
    void tileActivated(const QModelIndex &index);
    // A tap on the zoom button of a tile with a picture.
    void zoomRequested(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    enum class TileMark { photo, brokenPhoto, productBox };
    struct TileBody {
        QSize size;
        int imageHeight = 0;
        QPixmap photo; // the picture as a pixmap or as an image;
        QImage image;  // both null: a mark instead
        qint64 photoKey = -1;
        TileMark mark = TileMark::photo; // while loading, failed, or no photo at all
        bool hovered = false;
        bool outOfStock = false;
        bool zoom = false;
        QFont badgeFont;
    };
    QPixmap tileBody(const TileBody &body, qreal ratio) const;

    ProductGridMetrics m_metrics;
    // Tile bodies by photo, size, state and theme, with room for every visible tile of a
    // large high-density screen.
    mutable QCache<QString, QPixmap> m_bodies{48 * 1024}; // KiB
    QPersistentModelIndex m_pressed;
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::ProductTileFacts)
