#pragma once
// The dashboard's sales trend: the period's daily revenue or orders as a filled line over the
// previous period's dashed one, the nearest day's figure under the pointer, and a legend with
// the peak and a switch for the previous period.

#include "data/models/dashboard/dashboard_records.h"
#include "features/backoffice/ui/dashboard_parts.h"

#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QAbstractButton;

namespace kelvra::dashboard_ui {

enum class TrendMetric { revenue, orders };

// Dashes of 5 with gaps of 4 along each contour of `path`, the pattern restarting per contour.
QPainterPath dashPath(const QPainterPath &path);

struct SalesTrendPainter;

// The chart without its hover read-out (grid, labels, lines), drawn once into an image and
// reused while what it shows, the size and the pixel ratio stay the same: a pointer move then
// costs a copy of the image and the read-out alone.
class SalesTrendLayerCache {
public:
    // Draws `painter`'s static part at `size`, from the image when it still matches.
    void draw(QPainter &target, const SalesTrendPainter &painter, const QSizeF &size);
    // How many times the static part was drawn anew.
    int renders() const { return m_renders; }

private:
    bool matches(const SalesTrendPainter &painter, const QSizeF &size, double ratio) const;

    QImage m_image;
    // What the image shows; the lists are held so their identity stays theirs.
    QList<DashboardSalesPoint> m_points;
    QList<DashboardSalesPoint> m_previousPoints;
    int m_metric = -1;
    QColor m_lineColor;
    QColor m_fillColor;
    QColor m_previousColor;
    QColor m_gridColor;
    QColor m_labelColor;
    QFont m_labelFont;
    QSizeF m_size;
    double m_ratio = 0;
    int m_renders = 0;
};

// The inputs one paint of the chart draws; a repaint is due when a compared one changes.
struct SalesTrendPainter {
    QList<DashboardSalesPoint> points;
    QList<DashboardSalesPoint> previousPoints;
    TrendMetric metric = TrendMetric::revenue;
    QColor lineColor;
    QColor fillColor;
    QColor previousColor;
    QColor gridColor;
    QColor labelColor;
    QFont labelFont;
    std::optional<int> hoverIndex;
    QString currency;
    // Where the static part is kept between paints; none draws it every time.
    std::shared_ptr<SalesTrendLayerCache> cache;

    // Another points list (by identity), or another metric, hover index or line and fill
    // colours.
    bool shouldRepaint(const SalesTrendPainter &old) const;
    void paint(QPainter &painter, const QSizeF &size) const;
    // The two layers paint() draws: everything but the read-out, and the read-out.
    void paintStatic(QPainter &painter, const QSizeF &size) const;
    void paintHover(QPainter &painter, const QSizeF &size) const;
    double valueOf(const DashboardSalesPoint &point) const;
    double axisTop() const;
    // The hover read-out's text and box, when the hover index is on a point.
    QString readoutText() const;
    std::optional<QRectF> readoutBox(const QSizeF &size) const;
    // The read-out's text: the labels' font in semi-bold.
    QFont readoutFont() const;
};

// The chart area: draws its painter and tracks the pointer.
class SalesTrendChart : public QWidget {
    Q_OBJECT
public:
    explicit SalesTrendChart(QWidget *parent = nullptr);
    void setPainter(SalesTrendPainter painter);
    const SalesTrendPainter &painter() const { return m_painter; }
    const SalesTrendLayerCache &layerCache() const { return *m_cache; }
    // How many times the chart asked to be drawn again.
    int repaints() const { return m_repaints; }
    std::function<void(QPointF)> onHover;
    std::function<void()> onLeave;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    SalesTrendPainter m_painter;
    std::shared_ptr<SalesTrendLayerCache> m_cache = std::make_shared<SalesTrendLayerCache>();
    int m_repaints = 0;
    bool m_dragging = false;
    bool m_dragged = false;
};

class LegendDot : public QWidget {
    Q_OBJECT
public:
    LegendDot(const QColor &color, const QString &label, QWidget *parent = nullptr);
    QString label() const;

private:
    QLabel *m_label;
};

class TrendLegend : public QWidget {
    Q_OBJECT
public:
    TrendLegend(double peak, bool isRevenue, const QString &currency, const QColor &color,
                const QColor &mutedColor, bool previousActive, bool hasPrevious,
                std::function<void()> onTogglePrevious, QWidget *parent = nullptr);
    QString dotLabel() const;
    QString peakText() const;
    QAbstractButton *previousToggle() const { return m_toggle; }

private:
    LegendDot *m_dot;
    QLabel *m_peak;
    QAbstractButton *m_toggle = nullptr;
};

class SalesTrendCard : public SurfaceCard {
    Q_OBJECT
public:
    SalesTrendCard(DashboardSalesSeries series, QString currency, QWidget *parent = nullptr);

    TrendMetric shownMetric() const { return m_metric; }
    void setMetric(TrendMetric metric);
    bool showPrevious() const { return m_showPrevious; }
    void setShowPrevious(bool show);
    const std::optional<int> &hoverIndex() const { return m_hoverIndex; }
    // The pointer at `position` in the chart: the nearest point's column, drawn again only
    // when that point changes.
    void updateHover(QPointF position);
    void clearHover();

    QString summary() const;
    SalesTrendChart *chart() const { return m_chart; }
    TrendLegend *legend() const { return m_legend; }
    QAbstractButton *revenueSegment() const { return m_revenue; }
    QAbstractButton *ordersSegment() const { return m_orders; }

private:
    SalesTrendPainter makePainter() const;
    void rebuild();

    DashboardSalesSeries m_series;
    QString m_currency;
    TrendMetric m_metric = TrendMetric::revenue;
    bool m_showPrevious = true;
    std::optional<int> m_hoverIndex;

    QLabel *m_summary;
    QAbstractButton *m_revenue;
    QAbstractButton *m_orders;
    SalesTrendChart *m_chart;
    QWidget *m_legendHolder;
    TrendLegend *m_legend = nullptr;
};

} // namespace kelvra::dashboard_ui
