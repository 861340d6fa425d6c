#include "features/backoffice/ui/dashboard_trend_card.h"

#include "features/backoffice/state/dashboard_view.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra::dashboard_ui {

using namespace dashboard_trend;

namespace {

constexpr double kTrendDash = 5;
constexpr double kTrendGap = 4;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

void drawTrendMarker(QPainter &painter, const QPointF &at, const QColor &color, double radius)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, radius, radius);
    painter.restore();
}

// The contour's points as flattened by the path itself.
QList<QPolygonF> contoursOf(const QPainterPath &path)
{
    return path.toSubpathPolygons();
}

} // namespace

QPainterPath dashPath(const QPainterPath &path)
{
    QPainterPath dashes;
    for (const QPolygonF &contour : contoursOf(path)) {
        // The pattern restarts on each contour; d runs along its length.
        double d = 0;
        double along = 0; // length of the segments before segment `i`
        int i = 1;
        while (i < contour.size()) {
            const QPointF a = contour[i - 1];
            const QPointF b = contour[i];
            const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (length <= 0) {
                ++i;
                continue;
            }
            // One dash from d to min(d + 5, total), possibly across segments.
            if (d >= along + length) {
                along += length;
                ++i;
                continue;
            }
            const auto pointAt = [&contour](int segment, double alongStart, double at) {
                const QPointF p = contour[segment - 1];
                const QPointF q = contour[segment];
                const double len = std::hypot(q.x() - p.x(), q.y() - p.y());
                const double t = len > 0 ? (at - alongStart) / len : 0;
                return p + (q - p) * t;
            };
            const double dashEnd = d + kTrendDash;
            dashes.moveTo(pointAt(i, along, d));
            double segAlong = along;
            int seg = i;
            double end = dashEnd;
            while (seg < contour.size()) {
                const QPointF p = contour[seg - 1];
                const QPointF q = contour[seg];
                const double len = std::hypot(q.x() - p.x(), q.y() - p.y());
                if (dashEnd <= segAlong + len) {
                    dashes.lineTo(pointAt(seg, segAlong, dashEnd));
                    break;
                }
                dashes.lineTo(q);
                segAlong += len;
                ++seg;
            }
            if (seg >= contour.size())
                end = segAlong; // the contour ended inside this dash
            d = end + kTrendGap;
        }
    }
    return dashes;
}

// ---- SalesTrendPainter --------------------------------------------------------------------

double SalesTrendPainter::valueOf(const DashboardSalesPoint &point) const
{
    return metric == TrendMetric::revenue ? centsToDouble(point.revenueCents())
                                          : double(point.orders());
}

double SalesTrendPainter::axisTop() const
{
    QList<double> values;
    values.reserve(points.size() + previousPoints.size());
    for (const DashboardSalesPoint &point : points)
        values.append(valueOf(point));
    for (const DashboardSalesPoint &point : previousPoints)
        values.append(valueOf(point));
    return dashboard_trend::axisTop(values);
}

bool SalesTrendPainter::shouldRepaint(const SalesTrendPainter &old) const
{
    return !points.isSharedWith(old.points) || !previousPoints.isSharedWith(old.previousPoints) ||
           metric != old.metric || hoverIndex != old.hoverIndex || lineColor != old.lineColor ||
           fillColor != old.fillColor;
}

QString SalesTrendPainter::readoutText() const
{
    if (!hoverIndex || *hoverIndex < 0 || *hoverIndex >= points.size())
        return QString();
    const DashboardSalesPoint &point = points[*hoverIndex];
    const QString value = metric == TrendMetric::orders
                              ? QString::number(point.orders()) + u" orders"_s
                              : dashboardMoney(point.revenueCents(), currency);
    return dashboardShortDate(point.date()) + u" · "_s + value;
}

QFont SalesTrendPainter::readoutFont() const
{
    QFont bold = labelFont;
    bold.setWeight(QFont::DemiBold);
    return bold;
}

std::optional<QRectF> SalesTrendPainter::readoutBox(const QSizeF &size) const
{
    const QString text = readoutText();
    if (text.isEmpty())
        return std::nullopt;
    const QFontMetricsF metrics(readoutFont());
    const int n = int(points.size());
    const double x = xFor(*hoverIndex, n, size.width());
    const double y = yFor(valueOf(points[*hoverIndex]), axisTop(), size.height());
    return dashboard_trend::readoutBox(x, y, size.width(), metrics.horizontalAdvance(text),
                                       metrics.height());
}

void SalesTrendPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (points.isEmpty())
        return;
    if (cache)
        cache->draw(painter, *this, size);
    else
        paintStatic(painter, size);
    paintHover(painter, size);
}

void SalesTrendPainter::paintStatic(QPainter &painter, const QSizeF &size) const
{
    if (points.isEmpty())
        return;
    const double width = size.width();
    const double height = size.height();
    const double w = plotWidth(width);
    const double h = plotHeight(height);
    const double bottom = kPlotTop + h;
    const double top = axisTop();
    const bool revenue = metric == TrendMetric::revenue;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(labelFont);
    const QFontMetricsF metrics(labelFont);

    for (int k = 0; k <= 4; ++k) {
        const double y = kPlotTop + h * k / 4;
        painter.setPen(QPen(gridColor, 1));
        painter.drawLine(QPointF(kPlotLeft, y), QPointF(kPlotLeft + w, y));
        const QString label = formatY((1 - k / 4.0) * top, revenue);
        const double labelWidth = std::min(metrics.horizontalAdvance(label), 40.0);
        painter.setPen(labelColor);
        painter.drawText(QRectF(kPlotLeft - labelWidth - 6, y - metrics.height() / 2, labelWidth,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const int n = int(points.size());
    for (int index : xLabelIndices(n)) {
        const QString label = dashboardShortDate(points[index].date());
        const double labelWidth = metrics.horizontalAdvance(label);
        painter.setPen(labelColor);
        painter.drawText(
            QPointF(xLabelLeft(index, n, width, labelWidth), bottom + 6 + metrics.ascent()), label);
    }

    QPainterPath line;
    for (int i = 0; i < n; ++i) {
        const QPointF point(xFor(i, n, width), yFor(valueOf(points[i]), top, height));
        if (i == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    QPainterPath area = line;
    area.lineTo(xFor(n - 1, n, width), bottom);
    area.lineTo(xFor(0, n, width), bottom);
    area.closeSubpath();
    painter.fillPath(area, fillColor);
    painter.strokePath(line, QPen(lineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A line of one point has no extent: the day is marked instead.
    if (n == 1)
        drawTrendMarker(painter, line.elementAt(0), lineColor, 4);

    if (!previousPoints.isEmpty()) {
        const int m = int(previousPoints.size());
        QPainterPath previous;
        for (int i = 0; i < m; ++i) {
            const QPointF point(xFor(i, m, width), yFor(valueOf(previousPoints[i]), top, height));
            if (i == 0)
                previous.moveTo(point);
            else
                previous.lineTo(point);
        }
        painter.strokePath(dashPath(previous),
                           QPen(previousColor, 1.5, Qt::SolidLine, Qt::RoundCap));
        if (m == 1)
            drawTrendMarker(painter, previous.elementAt(0), previousColor, 3);
    }
}

void SalesTrendPainter::paintHover(QPainter &painter, const QSizeF &size) const
{
    if (const std::optional<QRectF> box = readoutBox(size)) {
        const int n = int(points.size());
        const double bottom = kPlotTop + plotHeight(size.height());
        const double x = xFor(*hoverIndex, n, size.width());
        const double y = yFor(valueOf(points[*hoverIndex]), axisTop(), size.height());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withAlpha(lineColor, 0.4), 1));
        painter.drawLine(QPointF(x, kPlotTop), QPointF(x, bottom));
        painter.setPen(Qt::NoPen);
        painter.setBrush(lineColor);
        painter.drawEllipse(QPointF(x, y), 5, 5);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(x, y), 2.5, 2.5);
        QPainterPath rounded;
        rounded.addRoundedRect(*box, 6, 6);
        painter.fillPath(rounded, withAlpha(lineColor, 0.9));
        painter.setFont(readoutFont());
        painter.setPen(Qt::white);
        painter.drawText(
            QPointF(box->left() + 8, box->top() + 5 + QFontMetricsF(readoutFont()).ascent()),
            readoutText());
        painter.restore();
    }
}

// ---- SalesTrendLayerCache -------------------------------------------------------------------

bool SalesTrendLayerCache::matches(const SalesTrendPainter &painter, const QSizeF &size,
                                   double ratio) const
{
    return !m_image.isNull() && m_points.isSharedWith(painter.points) &&
           m_previousPoints.isSharedWith(painter.previousPoints) &&
           m_metric == int(painter.metric) && m_lineColor == painter.lineColor &&
           m_fillColor == painter.fillColor && m_previousColor == painter.previousColor &&
           m_gridColor == painter.gridColor && m_labelColor == painter.labelColor &&
           m_labelFont == painter.labelFont && m_size == size && m_ratio == ratio;
}

void SalesTrendLayerCache::draw(QPainter &target, const SalesTrendPainter &painter,
                                const QSizeF &size)
{
    // Scaled or turned, the image would be resampled: such a paint draws the layer itself.
    if (target.deviceTransform().type() > QTransform::TxTranslate || !target.device()) {
        painter.paintStatic(target, size);
        return;
    }
    const double ratio = target.device()->devicePixelRatioF();
    if (!matches(painter, size, ratio)) {
        const QSize pixels = (size * ratio).toSize();
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(Qt::transparent);
        {
            QPainter layer(&m_image);
            painter.paintStatic(layer, size);
        }
        m_points = painter.points;
        m_previousPoints = painter.previousPoints;
        m_metric = int(painter.metric);
        m_lineColor = painter.lineColor;
        m_fillColor = painter.fillColor;
        m_previousColor = painter.previousColor;
        m_gridColor = painter.gridColor;
        m_labelColor = painter.labelColor;
        m_labelFont = painter.labelFont;
        m_size = size;
        m_ratio = ratio;
        ++m_renders;
    }
    target.drawImage(QPointF(0, 0), m_image);
}

// ---- SalesTrendChart ----------------------------------------------------------------------

SalesTrendChart::SalesTrendChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"salesTrendChart"_s);
    setFixedHeight(200);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void SalesTrendChart::setPainter(SalesTrendPainter painter)
{
    const bool repaint = painter.shouldRepaint(m_painter);
    m_painter = std::move(painter);
    m_painter.cache = m_cache;
    if (repaint) {
        ++m_repaints;
        update();
    }
}

void SalesTrendChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter.paint(painter, QSizeF(size()));
}

void SalesTrendChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_dragged = true;
    if (onHover)
        onHover(event->position());
}

void SalesTrendChart::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_dragged = false;
    if (onHover)
        onHover(event->position());
}

void SalesTrendChart::mouseReleaseEvent(QMouseEvent *)
{
    // The end of a drag clears the read-out; a tap alone leaves it.
    const bool dragged = m_dragged;
    m_dragging = false;
    m_dragged = false;
    if (dragged && onLeave)
        onLeave();
}

void SalesTrendChart::leaveEvent(QEvent *)
{
    m_dragging = false;
    if (onLeave)
        onLeave();
}

// ---- Legend -------------------------------------------------------------------------------

LegendDot::LegendDot(const QColor &color, const QString &label, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *dot = new QFrame(this);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(u"background: %1; border-radius: 5px;"_s.arg(color.name()));
    row->addWidget(dot);
    m_label = new QLabel(label, this);
    m_label->setProperty("textStyle", u"bodySmall"_s);
    QFont font = m_label->font();
    font.setWeight(QFont::Medium);
    m_label->setFont(font);
    row->addWidget(m_label);
}

QString LegendDot::label() const
{
    return m_label->text();
}

TrendLegend::TrendLegend(double peak, bool isRevenue, const QString &currency, const QColor &color,
                         const QColor &mutedColor, bool previousActive, bool hasPrevious,
                         std::function<void()> onTogglePrevious, QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_dot = new LegendDot(color, isRevenue ? u"Daily revenue"_s : u"Daily orders"_s, this);
    row->addWidget(m_dot);
    const QString peakValue = isRevenue ? dashboardMoney(toCents(peak), currency)
                                        : dashboardCount(std::int64_t(std::trunc(peak)));
    m_peak = new QLabel(u"Peak: "_s + peakValue, this);
    m_peak->setObjectName(u"trendPeak"_s);
    m_peak->setProperty("textStyle", u"bodySmall"_s);
    m_peak->setProperty("muted", true);
    row->addWidget(m_peak);
    if (hasPrevious) {
        auto *toggle = new QPushButton(this);
        toggle->setObjectName(u"previousPeriodToggle"_s);
        toggle->setFlat(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setStyleSheet(
            u"QPushButton#previousPeriodToggle { border: none; background: transparent; "
            "border-radius: 6px; padding: 2px 6px; }"_s);
        auto *inner = new QHBoxLayout(toggle);
        inner->setContentsMargins(6, 2, 6, 2);
        inner->setSpacing(8);
        auto *bar = new QFrame(toggle);
        bar->setFixedSize(18, 2);
        bar->setStyleSheet(u"background: %1; border-radius: 1px;"_s.arg(
            previousActive ? mutedColor.name(QColor::HexArgb)
                           : withAlpha(mutedColor, 0.35).name(QColor::HexArgb)));
        inner->addWidget(bar);
        auto *text = new QLabel(u"Previous period"_s, toggle);
        text->setObjectName(u"previousPeriodText"_s);
        QFont font = text->font();
        font.setWeight(QFont::Medium);
        font.setStrikeOut(!previousActive);
        text->setFont(font);
        text->setStyleSheet(u"color: %1;"_s.arg(previousActive ? colors.onSurface.name()
                                                               : colors.onSurfaceVariant.name()));
        inner->addWidget(text);
        toggle->setMinimumSize(inner->sizeHint());
        if (onTogglePrevious)
            connect(toggle, &QPushButton::clicked, this,
                    [onTogglePrevious = std::move(onTogglePrevious)] { onTogglePrevious(); });
        row->addWidget(toggle);
        m_toggle = toggle;
    }
    row->addStretch(1);
}

QString TrendLegend::dotLabel() const
{
    return m_dot->label();
}

QString TrendLegend::peakText() const
{
    return m_peak->text();
}

// ---- SalesTrendCard -----------------------------------------------------------------------

SalesTrendCard::SalesTrendCard(DashboardSalesSeries series, QString currency, QWidget *parent)
    : SurfaceCard(parent)
    , m_series(std::move(series))
    , m_currency(std::move(currency))
{
    setObjectName(u"dashboardSurfaceCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(u"Sales trend"_s, this);
    title->setProperty("textStyle", u"titleMedium"_s);
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    titles->addWidget(title);
    m_summary = new QLabel(this);
    m_summary->setObjectName(u"trendSummary"_s);
    m_summary->setProperty("textStyle", u"bodySmall"_s);
    m_summary->setProperty("muted", true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    const auto segment = [&](const QString &label) {
        auto *button = makeButton(ButtonKind::outlined, label, this);
        button->setCheckable(true);
        group->addButton(button);
        header->addWidget(button);
        return button;
    };
    m_revenue = segment(u"Revenue"_s);
    m_orders = segment(u"Orders"_s);
    m_revenue->setChecked(true);
    connect(m_revenue, &QAbstractButton::clicked, this,
            [this] { setMetric(TrendMetric::revenue); });
    connect(m_orders, &QAbstractButton::clicked, this, [this] { setMetric(TrendMetric::orders); });
    body()->addLayout(header);
    body()->addSpacing(8);
    m_chart = new SalesTrendChart(this);
    m_chart->onHover = [this](QPointF position) { updateHover(position); };
    m_chart->onLeave = [this] { clearHover(); };
    body()->addWidget(m_chart);
    body()->addSpacing(4);
    m_legendHolder = new QWidget(this);
    auto *legend = new QVBoxLayout(m_legendHolder);
    legend->setContentsMargins(0, 0, 0, 0);
    body()->addWidget(m_legendHolder);
    Q_UNUSED(colors);
    rebuild();
}

void SalesTrendCard::setMetric(TrendMetric metric)
{
    (metric == TrendMetric::revenue ? m_revenue : m_orders)->setChecked(true);
    if (metric == m_metric)
        return;
    m_metric = metric;
    rebuild();
}

void SalesTrendCard::setShowPrevious(bool show)
{
    if (show == m_showPrevious)
        return;
    m_showPrevious = show;
    rebuild();
}

void SalesTrendCard::updateHover(QPointF position)
{
    const std::optional<int> index =
        dashboard_trend::hoverIndex(position.x(), m_chart->width(), int(m_series.current().size()));
    if (!index || index == m_hoverIndex)
        return;
    m_hoverIndex = index;
    m_chart->setPainter(makePainter());
}

void SalesTrendCard::clearHover()
{
    if (!m_hoverIndex)
        return;
    m_hoverIndex.reset();
    m_chart->setPainter(makePainter());
}

QString SalesTrendCard::summary() const
{
    return m_summary->text();
}

SalesTrendPainter SalesTrendCard::makePainter() const
{
    const ColorScheme &colors = appliedTheme().colors();
    SalesTrendPainter painter;
    painter.metric = m_metric;
    painter.points = m_series.current();
    if (m_showPrevious && !m_series.previous().isEmpty())
        painter.previousPoints = m_series.previous();
    painter.lineColor = colors.primary;
    painter.fillColor = withAlpha(colors.primary, 0.14);
    painter.previousColor = withAlpha(colors.onSurfaceVariant, 0.75);
    painter.gridColor = withAlpha(colors.outlineVariant, 0.5);
    painter.labelColor = colors.onSurfaceVariant;
    QFont labelFont = font();
    labelFont.setPixelSize(11);
    painter.labelFont = labelFont;
    painter.hoverIndex = m_hoverIndex;
    painter.currency = m_currency;
    return painter;
}

void SalesTrendCard::rebuild()
{
    const ColorScheme &colors = appliedTheme().colors();
    const SalesTrendPainter painter = makePainter();
    std::int64_t revenueCents = 0;
    std::int64_t orders = 0;
    double peak = 0;
    for (const DashboardSalesPoint &point : m_series.current()) {
        revenueCents = addCents(revenueCents, point.revenueCents());
        orders = addCents(orders, point.orders());
        peak = std::max(peak, painter.valueOf(point));
    }
    const QString money = dashboardMoney(revenueCents, m_currency);
    const QString count = QString::number(orders);
    m_summary->setText(m_metric == TrendMetric::revenue ? money + u" · "_s + count + u" orders"_s
                                                        : count + u" orders · "_s + money);
    m_chart->setPainter(painter);

    const bool hasPrevious = !m_series.previous().isEmpty();
    auto *legend = new TrendLegend(
        peak, m_metric == TrendMetric::revenue, m_currency, colors.primary, colors.onSurfaceVariant,
        m_showPrevious && hasPrevious, hasPrevious,
        hasPrevious ? std::function<void()>([this] { setShowPrevious(!m_showPrevious); })
                    : std::function<void()>(),
        m_legendHolder);
    // The old legend may be the sender of the toggle that got here.
    if (m_legend) {
        m_legend->hide();
        m_legend->deleteLater();
    }
    m_legend = legend;
    m_legendHolder->layout()->addWidget(legend);
    legend->show();
}

} // namespace kelvra::dashboard_ui

#include "moc_dashboard_trend_card.cpp"
