#include "features/restaurant/insights/ui/restaurant_dashboard_screen.h"

#include "features/restaurant/insights/state/restaurant_dashboard_view.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr RestaurantDashboardPreset kPresets[] = {
    RestaurantDashboardPreset::today,   RestaurantDashboardPreset::week,
    RestaurantDashboardPreset::month,   RestaurantDashboardPreset::monthToDate,
    RestaurantDashboardPreset::quarter, RestaurantDashboardPreset::yearToDate,
    RestaurantDashboardPreset::custom,
};
constexpr int kCardHeight = 148;
constexpr int kDashboardGap = 12;

QLabel *styledLabel(const QString &text, TextStyleRole role, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appliedTheme().font(role));
    return label;
}

QLabel *mutedLabel(const QString &text, TextStyleRole role)
{
    QLabel *label = styledLabel(text, role);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appliedTheme().colors().onSurfaceVariant);
    label->setPalette(palette);
    return label;
}

QFrame *cardFrame(const QString &name)
{
    auto *card = new QFrame;
    card->setObjectName(name);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

QWidget *figureCard(const RestaurantDashboardCard &figure, LineIcon icon, const QColor &accent)
{
    QFrame *card = cardFrame(u"restaurantDashboardCard"_s);
    card->setAccessibleName(figure.label);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *glyph = new QLabel;
    glyph->setPixmap(lineIcon(icon, accent).pixmap(20, 20));
    top->addWidget(glyph);
    top->addWidget(styledLabel(figure.label, TextStyleRole::titleSmall), 1);
    column->addLayout(top);
    auto *value = new FittedLabel(figure.value);
    value->setObjectName(u"restaurantDashboardCardValue"_s);
    QFont big = appliedTheme().font(TextStyleRole::headlineSmall);
    big.setBold(true);
    value->setFont(big);
    column->addWidget(value);
    auto *detail = new ElidedLabel(figure.detail, 2);
    detail->setObjectName(u"restaurantDashboardCardDetail"_s);
    detail->setFont(appliedTheme().font(TextStyleRole::bodySmall));
    column->addWidget(detail);
    column->addStretch(1);
    return card;
}

QWidget *listRow(const RestaurantDashboardListRow &row, std::optional<LineIcon> icon)
{
    auto *line = new QWidget;
    line->setObjectName(u"restaurantDashboardListRow"_s);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 4, 0, 4);
    if (icon) {
        auto *glyph = new QLabel;
        glyph->setPixmap(lineIcon(*icon, appliedTheme().colors().onSurfaceVariant).pixmap(20, 20));
        layout->addWidget(glyph);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(styledLabel(row.title, TextStyleRole::bodyLarge));
    texts->addWidget(mutedLabel(row.subtitle, TextStyleRole::bodySmall));
    layout->addLayout(texts, 1);
    layout->addWidget(styledLabel(row.trailing, TextStyleRole::titleSmall));
    return line;
}

QLabel *sectionTitle(const QString &text)
{
    return styledLabel(text, TextStyleRole::titleMedium);
}

} // namespace

RestaurantTrendChart::RestaurantTrendChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"restaurantTrendChart"_s);
    setFixedHeight(200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RestaurantTrendChart::setSeries(QList<double> current, QList<double> previous)
{
    if (current == m_current && previous == m_previous)
        return;
    m_current = std::move(current);
    m_previous = std::move(previous);
    update();
}

void RestaurantTrendChart::setColours(QColor line, QColor label, QColor grid)
{
    if (line == m_line && label == m_label && grid == m_grid)
        return;
    m_line = line;
    m_label = label;
    m_grid = grid;
    update();
}

void RestaurantTrendChart::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const RestaurantTrendGeometry geometry =
        restaurantTrendGeometry(m_current, m_previous, width(), height());
    const QRectF &plot = geometry.plot;
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (int i = 0; i < geometry.gridY.size(); ++i) {
        const double y = geometry.gridY[i];
        painter.setPen(QPen(m_grid, 1));
        painter.drawLine(QPointF(42, y), QPointF(plot.right(), y));
        painter.setPen(m_label);
        painter.drawText(QRectF(0, y - 7, 36, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         geometry.gridLabels[i]);
    }
    const auto pathOf = [](const QList<QPointF> &points) {
        QPainterPath path;
        if (points.isEmpty())
            return path;
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        return path;
    };
    if (!geometry.previous.isEmpty()) {
        QColor faint = m_label;
        faint.setAlphaF(0.5);
        painter.setPen(QPen(faint, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(pathOf(geometry.previous));
    }
    if (geometry.current.isEmpty())
        return;
    const QPainterPath line = pathOf(geometry.current);
    QPainterPath fill = line;
    const bool single = geometry.current.size() == 1;
    fill.lineTo(single ? geometry.current.first().x() : plot.right(), plot.bottom());
    fill.lineTo(single ? geometry.current.first().x() : plot.left(), plot.bottom());
    fill.closeSubpath();
    QColor wash = m_line;
    wash.setAlphaF(0.12);
    painter.fillPath(fill, wash);
    painter.setPen(QPen(m_line, 2));
    painter.drawPath(line);
    if (single) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_line);
        painter.drawEllipse(geometry.current.first(), 3, 3);
    }
}

RestaurantDashboardScreen::RestaurantDashboardScreen(
    ProviderContainer &container, std::function<void(const QString &page)> navigate,
    QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_navigate(std::move(navigate))
{
    setObjectName(u"restaurantDashboardScreen"_s);
    m_range = restaurantDashboardPresetRange(m_preset, today());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    m_header = new QWidget;
    auto *headerRows = new QVBoxLayout(m_header);
    headerRows->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styledLabel(u"Dashboard"_s, TextStyleRole::headlineSmall));
    m_rangeLabel = mutedLabel(QString(), TextStyleRole::bodyMedium);
    m_rangeLabel->setObjectName(u"restaurantDashboardRange"_s);
    titles->addWidget(m_rangeLabel);
    top->addLayout(titles);
    top->addStretch(1);

    m_chipRow = new QWidget;
    auto *chips = new QHBoxLayout(m_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    auto *chipGroup = new QButtonGroup(this);
    for (const RestaurantDashboardPreset preset : kPresets) {
        QPushButton *chip =
            makeButton(ButtonKind::outlined, restaurantDashboardPresetLabel(preset));
        chip->setObjectName(u"restaurantDashboardPreset"_s);
        chip->setCheckable(true);
        chipGroup->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, preset] { choose(preset); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    auto *chipScroll = new QScrollArea;
    chipScroll->setObjectName(u"restaurantDashboardPresets"_s);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidget(m_chipRow);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipScroll->setFixedHeight(m_chipRow->sizeHint().height() + 14);
    m_chipRow = chipScroll;
    m_topRow = top;
    m_headerRows = headerRows;
    top->addWidget(m_chipRow);

    m_refresh = new QToolButton;
    m_refresh->setObjectName(u"restaurantDashboardRefresh"_s);
    m_refresh->setToolTip(u"Refresh dashboard"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, palette().color(QPalette::WindowText)));
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    top->addWidget(m_refresh);
    headerRows->addLayout(top);
    column->addWidget(m_header);

    m_busy = new QProgressBar;
    m_busy->setObjectName(u"restaurantDashboardBusy"_s);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(3);
    column->addWidget(m_busy);

    m_failure = new QWidget;
    m_failure->setObjectName(u"restaurantDashboardFailure"_s);
    auto *failure = new QVBoxLayout(m_failure);
    auto *cloud = new QLabel;
    cloud->setPixmap(
        lineIcon(LineIcon::cloudOff, appliedTheme().colors().onSurfaceVariant).pixmap(40, 40));
    cloud->setAlignment(Qt::AlignHCenter);
    failure->addWidget(cloud);
    QLabel *failureText =
        styledLabel(u"Dashboard could not be loaded. Check the connection and retry."_s,
                    TextStyleRole::bodyLarge);
    failureText->setAlignment(Qt::AlignHCenter);
    failureText->setWordWrap(true);
    failure->addWidget(failureText);
    QPushButton *retry = makeButton(
        ButtonKind::text, lineIcon(LineIcon::refresh, appliedTheme().colors().primary), u"Retry"_s);
    retry->setObjectName(u"restaurantDashboardRetry"_s);
    connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
    failure->addWidget(retry, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    column->addWidget(m_failure);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"restaurantDashboardBody"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    column->addWidget(m_scroll, 1);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] { refresh(); });

    watchRange();
}

RestaurantDashboardScreen::~RestaurantDashboardScreen()
{
    *m_alive = false;
}

QAbstractButton *RestaurantDashboardScreen::presetChip(RestaurantDashboardPreset preset) const
{
    const auto at = std::find(std::begin(kPresets), std::end(kPresets), preset);
    return m_chips.value(at - std::begin(kPresets));
}

QDate RestaurantDashboardScreen::today() const
{
    return m_container.read(clockProvider)->now().toLocalTime().date();
}

QString RestaurantDashboardScreen::currency() const
{
    const AuthState session = m_container.read(sessionContextProvider);
    if (const auto &store = session.selectedStore())
        return store->currency().value_or(QString());
    return {};
}

void RestaurantDashboardScreen::watchRange()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setChecked(kPresets[i] == m_preset);
        setButtonKind(m_chips[i],
                      kPresets[i] == m_preset ? ButtonKind::filled : ButtonKind::outlined);
    }
    const QLocale locale;
    const auto day = [&locale](const QString &text) {
        return locale.toString(QDate::fromString(text, Qt::ISODate), QLocale::ShortFormat);
    };
    m_rangeLabel->setText(day(m_range.from) + u" - "_s + day(m_range.to));
    m_watching = m_container.listen(restaurantDashboardProvider(m_range),
                                    [this](const auto *, const auto &) { showValue(); });
    showValue();
}

void RestaurantDashboardScreen::showValue()
{
    const AsyncValue<RestaurantDashboardOverview> value =
        m_container.read(restaurantDashboardProvider(m_range));
    const bool loading = value.isLoading();
    m_busy->setVisible(loading);
    m_refresh->setEnabled(!loading);
    m_failure->setVisible(!loading && value.hasError());
    m_scroll->setVisible(!loading && !value.hasError() && value.hasValue());
    if (!loading && value.hasValue() && !value.hasError()) {
        QWidget *previous = m_scroll->takeWidget();
        m_cards.clear();
        m_cardArea = nullptr;
        m_scroll->setWidget(content(value.value()));
        if (previous)
            previous->deleteLater();
        placeCards();
    }
}

void RestaurantDashboardScreen::choose(RestaurantDashboardPreset preset)
{
    if (preset == RestaurantDashboardPreset::custom) {
        chooseCustom();
        return;
    }
    m_preset = preset;
    m_range = restaurantDashboardPresetRange(preset, today());
    watchRange();
}

void RestaurantDashboardScreen::chooseCustom()
{
    // The chip stays on the period shown until a range is taken.
    watchRange();
    const QDate last = today();
    auto *dialog =
        new DateRangeDialog(QDate(2020, 1, 1), last, QDate::fromString(m_range.from, Qt::ISODate),
                            QDate::fromString(m_range.to, Qt::ISODate), this);
    dialog->setObjectName(u"restaurantDashboardCustomRange"_s);
    const QPointer<DateRangeDialog> asked(dialog);
    const std::shared_ptr<bool> alive = m_alive;
    [](RestaurantDashboardScreen *self, QPointer<DateRangeDialog> dialog,
       std::shared_ptr<bool> alive) -> QCoro::Task<> {
        const int answer = co_await showModal(dialog);
        if (!*alive || !dialog) {
            if (dialog)
                dialog->deleteLater();
            co_return;
        }
        const QDate first = dialog->startDay();
        const QDate end = dialog->endDay();
        dialog->deleteLater();
        if (answer != QDialog::Accepted)
            co_return;
        if (!restaurantDashboardCustomRangeFits(first, end)) {
            SnackBar::show(self, restaurantDashboardRangeTooLongMessage(),
                           SnackBarOptions{.duration = std::chrono::seconds(4)});
            co_return;
        }
        self->m_preset = RestaurantDashboardPreset::custom;
        self->m_range = {first.toString(u"yyyy-MM-dd"_s), end.toString(u"yyyy-MM-dd"_s)};
        self->watchRange();
    }(this, asked, alive);
}

void RestaurantDashboardScreen::refresh()
{
    if (m_preset != RestaurantDashboardPreset::custom) {
        const RestaurantDashboardRange fresh = restaurantDashboardPresetRange(m_preset, today());
        if (!(fresh == m_range)) {
            m_range = fresh;
            watchRange();
            return;
        }
    }
    m_container.invalidate(restaurantDashboardProvider(m_range));
    showValue();
}

void RestaurantDashboardScreen::setShowsOrders(bool orders)
{
    if (orders == m_showsOrders)
        return;
    m_showsOrders = orders;
    showValue();
}

QWidget *RestaurantDashboardScreen::content(const RestaurantDashboardOverview &overview)
{
    auto *page = new QWidget;
    page->setObjectName(u"restaurantDashboardContent"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(12);
    if (overview.periods.isEmpty()) {
        column->addWidget(styledLabel(u"No dashboard data"_s, TextStyleRole::bodyLarge));
        column->addStretch(1);
        return page;
    }
    const QString code = currency();
    const ColorScheme &colors = appliedTheme().colors();

    m_cardArea = new QWidget;
    m_cardArea->setObjectName(u"restaurantDashboardCards"_s);
    m_cardArea->installEventFilter(this);
    const LineIcon icons[] = {LineIcon::payments,  LineIcon::longReceipt, LineIcon::trendingUp,
                              LineIcon::personAdd, LineIcon::people,      LineIcon::undo};
    const QColor accents[] = {QColor(0x1e, 0x88, 0xe5), QColor(0x00, 0xac, 0xc1),
                              QColor(0x5e, 0x35, 0xb1), QColor(0xe5, 0x39, 0x35),
                              QColor(0x00, 0x89, 0x7b), QColor(0xfb, 0x8c, 0x00)};
    const QList<RestaurantDashboardCard> figures = restaurantDashboardCards(overview, code);
    for (qsizetype i = 0; i < figures.size(); ++i) {
        QWidget *card = figureCard(figures[i], icons[i], accents[i]);
        card->setParent(m_cardArea);
        m_cards.append(card);
    }
    column->addWidget(m_cardArea);

    auto *trendHeader = new QHBoxLayout;
    trendHeader->addWidget(sectionTitle(u"Sales trend"_s));
    trendHeader->addStretch(1);
    auto *metric = new QButtonGroup(page);
    for (const bool orders : {false, true}) {
        QPushButton *segment =
            makeButton(ButtonKind::outlined, orders ? u"Orders"_s : u"Revenue"_s);
        segment->setObjectName(orders ? u"restaurantDashboardOrdersMetric"_s
                                      : u"restaurantDashboardRevenueMetric"_s);
        segment->setCheckable(true);
        segment->setChecked(orders == m_showsOrders);
        setButtonKind(segment, orders == m_showsOrders ? ButtonKind::filled : ButtonKind::outlined);
        metric->addButton(segment);
        connect(segment, &QPushButton::clicked, this, [this, orders] { setShowsOrders(orders); });
        trendHeader->addWidget(segment);
    }
    column->addLayout(trendHeader);

    if (!overview.trend.isEmpty()) {
        QLabel *peak = styledLabel(restaurantDashboardPeak(overview, m_showsOrders, code),
                                   TextStyleRole::bodyMedium);
        peak->setObjectName(u"restaurantDashboardPeak"_s);
        column->addWidget(peak);
        auto *chart = new RestaurantTrendChart;
        chart->setAccessibleName(u"Daily "_s + (m_showsOrders ? u"orders"_s : u"revenue"_s) +
                                 u" for the current and previous periods"_s);
        chart->setColours(colors.primary, colors.onSurfaceVariant, colors.outlineVariant);
        chart->setSeries(restaurantDashboardSeries(overview, m_showsOrders, false),
                         restaurantDashboardSeries(overview, m_showsOrders, true));
        column->addWidget(chart);
        const QLocale locale(QLocale::English);
        const auto dayMark = [&locale](const QString &text) {
            return locale.toString(QDate::fromString(text.left(10), Qt::ISODate), u"MMM d"_s);
        };
        auto *days = new QHBoxLayout;
        days->addWidget(mutedLabel(dayMark(overview.trend.first().date), TextStyleRole::bodySmall));
        days->addStretch(1);
        days->addWidget(mutedLabel(dayMark(overview.trend.last().date), TextStyleRole::bodySmall));
        column->addLayout(days);
    }
    auto *legend = new QHBoxLayout;
    for (const auto &[text, colour] : {std::pair{u"Current period"_s, colors.primary},
                                       std::pair{u"Previous period"_s, colors.onSurfaceVariant}}) {
        QLabel *mark = styledLabel(text, TextStyleRole::bodySmall);
        QPalette palette = mark->palette();
        palette.setColor(QPalette::WindowText, colour);
        mark->setPalette(palette);
        legend->addWidget(mark);
    }
    legend->addStretch(1);
    column->addLayout(legend);

    column->addWidget(sectionTitle(u"Period comparison"_s));
    auto *periods = new QGridLayout;
    periods->setSpacing(kDashboardGap);
    const bool wide = width() >= 600;
    const QList<RestaurantDashboardPeriodCard> periodCards =
        restaurantDashboardPeriodCards(overview, code);
    for (qsizetype i = 0; i < periodCards.size(); ++i) {
        QFrame *card = cardFrame(u"restaurantDashboardPeriod"_s);
        auto *lines = new QVBoxLayout(card);
        lines->addWidget(styledLabel(periodCards[i].title, TextStyleRole::titleSmall));
        lines->addWidget(mutedLabel(periodCards[i].days, TextStyleRole::bodySmall));
        QLabel *sales = styledLabel(periodCards[i].sales, TextStyleRole::titleMedium);
        QFont bold = sales->font();
        bold.setBold(true);
        sales->setFont(bold);
        lines->addWidget(sales);
        lines->addWidget(mutedLabel(periodCards[i].counts, TextStyleRole::bodySmall));
        periods->addWidget(card, wide ? int(i / 3) : int(i), wide ? int(i % 3) : 0);
    }
    column->addLayout(periods);

    column->addWidget(sectionTitle(u"Live now"_s));
    auto *live = new QGridLayout;
    live->setSpacing(8);
    const QList<RestaurantDashboardLiveChip> chips = restaurantDashboardLiveChips(overview.live);
    for (qsizetype i = 0; i < chips.size(); ++i) {
        QPushButton *chip = makeButton(ButtonKind::outlined, chips[i].label);
        chip->setObjectName(u"restaurantDashboardLive"_s);
        const QString target = chips[i].page;
        connect(chip, &QPushButton::clicked, this, [this, target] {
            if (m_navigate)
                m_navigate(target);
        });
        live->addWidget(chip, int(i / 4), int(i % 4));
    }
    column->addLayout(live);

    column->addWidget(sectionTitle(u"Order mix"_s));
    const QList<RestaurantDashboardListRow> mix = restaurantDashboardOrderMix(overview, code);
    if (mix.isEmpty())
        column->addWidget(
            mutedLabel(u"No completed orders in this period"_s, TextStyleRole::bodyMedium));
    for (const RestaurantDashboardListRow &row : mix)
        column->addWidget(listRow(row, std::nullopt));

    column->addWidget(sectionTitle(u"Top items"_s));
    const QList<RestaurantDashboardListRow> items = restaurantDashboardTopItems(overview, code);
    if (items.isEmpty())
        column->addWidget(mutedLabel(u"No item sales in this period"_s, TextStyleRole::bodyMedium));
    for (const RestaurantDashboardListRow &row : items)
        column->addWidget(listRow(row, LineIcon::restaurant));

    if (overview.updatedAt) {
        const QDateTime at = QDateTime::fromString(*overview.updatedAt, Qt::ISODateWithMs);
        if (at.isValid())
            column->addWidget(mutedLabel(u"Updated "_s + at.toLocalTime().toString(u"HH:mm"_s),
                                         TextStyleRole::bodySmall));
    }
    column->addStretch(1);
    return page;
}

void RestaurantDashboardScreen::placeCards()
{
    if (!m_cardArea || m_cards.isEmpty())
        return;
    const int available = std::max(1, m_cardArea->width());
    const int perRow = available >= 1050 ? 4 : available >= 600 ? 3 : available >= 300 ? 2 : 1;
    const int cardWidth = (available - kDashboardGap * (perRow - 1)) / perRow;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const int row = int(i) / perRow;
        const int col = int(i) % perRow;
        m_cards[i]->setGeometry(col * (cardWidth + kDashboardGap),
                                row * (kCardHeight + kDashboardGap), cardWidth, kCardHeight);
    }
    const int rows = (int(m_cards.size()) + perRow - 1) / perRow;
    m_cardArea->setFixedHeight(rows * kCardHeight + (rows - 1) * kDashboardGap);
}

bool RestaurantDashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cardArea && event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void RestaurantDashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // From 1050 the chips sit in the title's row, right-aligned; below it on a row of their own.
    const bool oneRow = width() >= 1050;
    const int at = m_topRow->indexOf(m_chipRow);
    if (oneRow && at < 0) {
        m_headerRows->removeWidget(m_chipRow);
        m_topRow->insertWidget(m_topRow->count() - 1, m_chipRow);
    } else if (!oneRow && at >= 0) {
        m_topRow->removeWidget(m_chipRow);
        m_headerRows->addWidget(m_chipRow);
    }
}

void RestaurantDashboardScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        showValue();
}

} // namespace kelvra

#include "moc_restaurant_dashboard_screen.cpp"
