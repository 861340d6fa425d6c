#include "features/restaurant/insights/ui/analytics_dashboard_screen.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "features/restaurant/common/ui/restaurant_day_picker.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kLabelHeight = 18;

QFrame *analyticsCard(const QString &name, LineIcon icon, const QString &title, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    auto *mark = new QLabel(card);
    mark->setPixmap(lineIconPixmap(icon, colors.primary, 20, card->devicePixelRatioF()));
    head->addWidget(mark);
    QLabel *heading = styledPlainLabel(title, u"titleMedium"_s, card);
    heading->setObjectName(name + u"Title"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    head->addWidget(heading, 1);
    column->addLayout(head);
    column->addWidget(divider(card));
    return card;
}

QVBoxLayout *columnOf(QFrame *card)
{
    return static_cast<QVBoxLayout *>(card->layout());
}

QLabel *emptyLine(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodyMedium"_s, parent);
    label->setObjectName(u"analyticsEmpty"_s);
    return label;
}

// Value over label, large and bold.
QWidget *tile(const AnalyticsTile &facts, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"analyticsTile"_s);
    box->setToolTip(facts.tooltip);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    QLabel *value = styledPlainLabel(facts.value, u"headlineSmall"_s, box);
    value->setObjectName(u"analyticsTileValue"_s);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    QLabel *label = styledPlainLabel(facts.label, u"bodySmall"_s, box);
    label->setObjectName(u"analyticsTileLabel"_s);
    column->addWidget(value);
    column->addWidget(label);
    return box;
}

// Tiles in one row from 700 wide, else two to a row.
class TileGrid final : public QWidget {
public:
    TileGrid(QList<QWidget *> tiles, QWidget *parent)
        : QWidget(parent)
        , m_tiles(std::move(tiles))
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(8);
        for (QWidget *one : m_tiles)
            one->setParent(this);
        arrange(true);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        arrange(false);
    }

private:
    void arrange(bool first)
    {
        const int perRow = width() >= 700 || m_tiles.size() < 4 ? int(m_tiles.size()) : 2;
        if (!first && perRow == m_perRow)
            return;
        m_perRow = perRow;
        for (QWidget *one : m_tiles)
            m_grid->removeWidget(one);
        for (int i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles.at(i), i / perRow, i % perRow);
    }

    QList<QWidget *> m_tiles;
    QGridLayout *m_grid = nullptr;
    int m_perRow = 0;
};

QWidget *tiles(const QList<AnalyticsTile> &facts, QWidget *parent)
{
    QList<QWidget *> made;
    for (const AnalyticsTile &one : facts)
        made.append(tile(one, nullptr));
    return new TileGrid(std::move(made), parent);
}

// The payment share as a thin bar.
class ShareBar final : public QWidget {
public:
    ShareBar(double share, QWidget *parent)
        : QWidget(parent)
        , m_share(share)
    {
        setFixedHeight(6);
        setMinimumWidth(60);
        setObjectName(u"analyticsShare"_s);
        setProperty("share", share);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.surfaceContainerHighest);
        painter.drawRoundedRect(rect(), 3, 3);
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_share, height()), 3, 3);
    }

private:
    double m_share;
};

} // namespace

AnalyticsHourlyChart::AnalyticsHourlyChart(QList<AnalyticsBar> bars, QWidget *parent)
    : QWidget(parent)
    , m_bars(std::move(bars))
{
    setObjectName(u"analyticsHourlyChart"_s);
    setFixedHeight(kBarsHeight + kLabelHeight);
}

QSize AnalyticsHourlyChart::sizeHint() const
{
    const double scale = QFontInfo(font()).pixelSize() / 14.0;
    return {int(analyticsChartWidth(int(m_bars.size()), 0, scale)), kBarsHeight + kLabelHeight};
}

QList<QRectF> AnalyticsHourlyChart::barRects() const
{
    const QList<double> heights = analyticsBarHeights(m_bars, kBarsHeight);
    QList<QRectF> rects;
    if (m_bars.isEmpty())
        return rects;
    const double slot = double(width()) / double(m_bars.size());
    for (int i = 0; i < heights.size(); ++i) {
        const double barWidth = std::max(2.0, slot * 0.6);
        rects.append(QRectF(i * slot + (slot - barWidth) / 2, kBarsHeight - heights.at(i), barWidth,
                            heights.at(i)));
    }
    return rects;
}

void AnalyticsHourlyChart::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> rects = barRects();
    const double slot = m_bars.isEmpty() ? 0 : double(width()) / double(m_bars.size());
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (int i = 0; i < rects.size(); ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(rects.at(i), 2, 2);
        painter.setPen(colors.onSurfaceVariant);
        painter.drawText(QRectF(i * slot, kBarsHeight + 2, slot, kLabelHeight - 2),
                         Qt::AlignHCenter | Qt::AlignTop, m_bars.at(i).label);
    }
}

AnalyticsDashboardScreen::AnalyticsDashboardScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"AnalyticsDashboardScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"analyticsAppBar"_s);
    bar->addTitle(u"Analytics"_s);
    bar->addStretch(1);
    m_refresh = addRefreshButton(bar, u"analyticsRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"analyticsRefreshRing"_s);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"analytics load"_s); });
    column->addWidget(bar);
    m_error = new RestaurantErrorBand(u"analytics"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);

    auto *range = new QHBoxLayout;
    range->setContentsMargins(12, 8, 12, 8);
    range->setSpacing(8);
    const QIcon dateIcon = lineIcon(LineIcon::dateRange, colors.primary);
    m_from = makeButton(ButtonKind::outlined, dateIcon, QString(), this);
    m_from->setObjectName(u"analyticsFrom"_s);
    m_to = makeButton(ButtonKind::outlined, dateIcon, QString(), this);
    m_to->setObjectName(u"analyticsTo"_s);
    connect(m_from, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(true), u"analytics day"_s); });
    connect(m_to, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDay(false), u"analytics day"_s); });
    range->addWidget(m_from);
    range->addWidget(m_to);
    range->addStretch(1);
    column->addLayout(range);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"analyticsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_gate = new RestaurantDataGate(
        false, false, [this] { m_tasks.start(holder()->load(), u"analytics load"_s); }, m_scroll,
        this);
    column->addWidget(m_gate, 1);

    m_state = m_container.listen(
        analyticsProvider, [this](const AnalyticsState *, const AnalyticsState &) { present(); });
    // The holder is made again for the restaurant now selected: load it once shown.
    m_restaurant = m_container.listen(selectedRestaurantIdProvider,
                                      [this](const std::optional<QString> *,
                                             const std::optional<QString> &) { loadAfterFrame(); });
    present();
    loadAfterFrame();
}

AnalyticsDashboardScreen::~AnalyticsDashboardScreen()
{
    m_tasks.end();
    m_state.close();
    m_restaurant.close();
}

void AnalyticsDashboardScreen::loadAfterFrame()
{
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"analytics load"_s); });
}

std::shared_ptr<AnalyticsNotifier> AnalyticsDashboardScreen::holder() const
{
    return m_container.notifier(analyticsProvider);
}

QWidget *AnalyticsDashboardScreen::card(const QString &name) const
{
    return m_cards ? m_cards->findChild<QWidget *>(name) : nullptr;
}

QCoro::Task<> AnalyticsDashboardScreen::pickDay(bool start)
{
    const TaskScope::Token open = m_tasks.token();
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    const AnalyticsRange range = m_container.read(analyticsProvider).range;
    const QDate shown = QDate::fromString(start ? range.startDate : range.endDate, u"yyyy-MM-dd"_s);
    auto picking = pickRestaurantDay(this, start ? u"From"_s : u"To"_s, u"analyticsDatePicker"_s,
                                     today, shown);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!open || !picked)
        co_return;
    AnalyticsRange next = range;
    (start ? next.startDate : next.endDate) = picked->toString(u"yyyy-MM-dd"_s);
    auto setting = holder()->setRange(std::move(next));
    co_await std::move(setting);
}

void AnalyticsDashboardScreen::present()
{
    const AnalyticsState state = m_container.read(analyticsProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_error->showError(state.error);
    m_from->setText(u"From: "_s + state.range.startDate);
    m_to->setText(u"To: "_s + state.range.endDate);
    m_gate->setFlags(state.isLoading, state.hasLoaded);
    // The cards follow the figures only: a load starting or an error leaves them as they are.
    const auto figuresOf = [](AnalyticsState facts) {
        facts.isLoading = false;
        facts.error.reset();
        return facts;
    };
    if (m_shown && figuresOf(*m_shown) == figuresOf(state))
        return;
    m_shown = state;
    showCards(state);
}

void AnalyticsDashboardScreen::showCards(const AnalyticsState &state)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *cards = new QWidget;
    cards->setObjectName(u"analyticsCards"_s);
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(12, 4, 12, 12);
    column->setSpacing(12);

    QFrame *sales = analyticsCard(u"analyticsSales"_s, LineIcon::trendingUp, u"Sales"_s, cards);
    const std::array<AnalyticsTile, 4> salesTiles = analyticsSalesTiles(state.salesSummary);
    columnOf(sales)->addWidget(tiles({salesTiles.begin(), salesTiles.end()}, sales));
    column->addWidget(sales);

    const QList<AnalyticsBar> bars = analyticsHourlyBars(state.hourlyPattern);
    QFrame *hourly =
        analyticsCard(u"analyticsHourly"_s, LineIcon::schedule,
                      bars.isEmpty() ? u"Hourly Pattern"_s : u"Hourly Revenue Pattern"_s, cards);
    if (bars.isEmpty()) {
        columnOf(hourly)->addWidget(emptyLine(u"No hourly data"_s, hourly));
    } else {
        auto *scroll = new QScrollArea(hourly);
        scroll->setObjectName(u"analyticsHourlyScroll"_s);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *chart = new AnalyticsHourlyChart(bars);
        chart->setMinimumWidth(chart->sizeHint().width());
        scroll->setWidget(chart);
        scroll->setFixedHeight(AnalyticsHourlyChart::kBarsHeight + kLabelHeight + 16);
        columnOf(hourly)->addWidget(scroll);
    }
    column->addWidget(hourly);

    QFrame *payments =
        analyticsCard(u"analyticsPayments"_s, LineIcon::creditCard, u"Payment Mix"_s, cards);
    const QList<AnalyticsPaymentRow> mix = analyticsPaymentRows(state.paymentMix);
    if (mix.isEmpty())
        columnOf(payments)->addWidget(emptyLine(u"No payment data"_s, payments));
    for (const AnalyticsPaymentRow &entry : mix) {
        auto *line = new QHBoxLayout;
        auto *mark = new QLabel(payments);
        mark->setPixmap(lineIconPixmap(LineIcon::creditCard, colors.onSurfaceVariant, 18,
                                       payments->devicePixelRatioF()));
        line->addWidget(mark);
        QLabel *method = styledPlainLabel(entry.method, u"bodyMedium"_s, payments);
        method->setObjectName(u"analyticsPaymentMethod"_s);
        method->setFixedWidth(130);
        line->addWidget(method);
        line->addWidget(new ShareBar(entry.share, payments), 1);
        QLabel *amount = styledPlainLabel(entry.amount, u"bodyMedium"_s, payments);
        amount->setObjectName(u"analyticsPaymentAmount"_s);
        line->addWidget(amount);
        columnOf(payments)->addLayout(line);
    }
    column->addWidget(payments);

    QFrame *top =
        analyticsCard(u"analyticsTopSellers"_s, LineIcon::star, u"Top Selling Items"_s, cards);
    const QList<AnalyticsSeller> sellers = analyticsTopSellers(state.menuPerformance);
    if (sellers.isEmpty())
        columnOf(top)->addWidget(emptyLine(u"No performance data"_s, top));
    for (int i = 0; i < sellers.size(); ++i) {
        const AnalyticsSeller &seller = sellers.at(i);
        auto *line = new QHBoxLayout;
        QLabel *position = styledPlainLabel(QString::number(i + 1), u"labelLarge"_s, top);
        position->setObjectName(u"analyticsSellerPosition"_s);
        position->setAlignment(Qt::AlignCenter);
        position->setFixedSize(28, 28);
        position->setStyleSheet(
            u"background-color: %1; border-radius: 14px;"_s.arg(colors.primaryContainer.name()));
        line->addWidget(position);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *name = styledPlainLabel(seller.name, u"bodyMedium"_s, top);
        name->setObjectName(u"analyticsSellerName"_s);
        QLabel *sold = styledPlainLabel(seller.sold, u"bodySmall"_s, top);
        sold->setObjectName(u"analyticsSellerSold"_s);
        texts->addWidget(name);
        texts->addWidget(sold);
        line->addLayout(texts, 1);
        QLabel *revenue = styledPlainLabel(seller.revenue, u"bodyMedium"_s, top);
        revenue->setObjectName(u"analyticsSellerRevenue"_s);
        line->addWidget(revenue);
        columnOf(top)->addLayout(line);
    }
    column->addWidget(top);

    const QString engineeringTitle = state.menuEngineering.isEmpty()
                                         ? u"Menu Engineering"_s
                                         : u"Menu Engineering ("_s +
                                               QString::number(state.menuEngineering.size()) +
                                               u" items)"_s;
    QFrame *engineering =
        analyticsCard(u"analyticsEngineering"_s, LineIcon::insights, engineeringTitle, cards);
    if (state.menuEngineering.isEmpty()) {
        columnOf(engineering)->addWidget(emptyLine(u"No menu engineering data"_s, engineering));
    } else {
        const std::array<int, 4> counts = analyticsEngineeringCounts(state.menuEngineering);
        columnOf(engineering)
            ->addWidget(tiles({{QString::number(counts[0]), u"Stars"_s, QString()},
                               {QString::number(counts[1]), u"Plowhorses"_s, QString()},
                               {QString::number(counts[2]), u"Puzzles"_s, QString()},
                               {QString::number(counts[3]), u"Dogs"_s, QString()}},
                              engineering));
    }
    column->addWidget(engineering);

    QFrame *labor = analyticsCard(u"analyticsLabor"_s, LineIcon::people, u"Labor"_s, cards);
    const std::array<AnalyticsTile, 3> laborTiles = analyticsLaborTiles(state.laborSummary);
    columnOf(labor)->addWidget(tiles({laborTiles.begin(), laborTiles.end()}, labor));
    column->addWidget(labor);
    column->addStretch(1);

    // The old cards go after the event that led here.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(cards);
    m_cards = cards;
}

} // namespace kelvra

#include "moc_analytics_dashboard_screen.cpp"
