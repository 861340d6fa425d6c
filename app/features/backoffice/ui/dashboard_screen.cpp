#include "features/backoffice/ui/dashboard_screen.h"

#include "data/api/failure_sentence.h"
#include "features/backoffice/state/dashboard_providers.h"
#include "features/backoffice/ui/dashboard_cards.h"
#include "features/backoffice/ui/dashboard_trend_card.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace dashboard_ui {
namespace {

QLabel *dashboardText(const QString &text, const QString &style, QWidget *parent,
                      bool muted = false)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void setWeight(QLabel *label, QFont::Weight weight)
{
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
}

QColor tertiaryOrSecondary(const ColorScheme &colors)
{
    return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
}

QFrame *dashboardDivider(Qt::Orientation orientation, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(u"dashboardDivider"_s);
    line->setStyleSheet(
        u"background: %1;"_s.arg(dashboardRgba(appliedTheme().colors().outlineVariant, 0.5)));
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace

// ---- RangeSegmented -----------------------------------------------------------------------

RangeSegmented::RangeSegmented(DashboardRangePreset selected, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_forms = new QStackedWidget(this);
    layout->addWidget(m_forms);

    auto *segmented = new QWidget(m_forms);
    segmented->setObjectName(u"presetSegments"_s);
    auto *row = new QHBoxLayout(segmented);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *group = new QButtonGroup(segmented);
    group->setExclusive(true);
    for (DashboardRangePreset preset : dashboardRangePresets()) {
        auto *button = makeButton(ButtonKind::outlined, dashboardPresetLabel(preset), segmented);
        button->setCheckable(true);
        group->addButton(button);
        row->addWidget(button);
        // The selected segment cannot be chosen again.
        connect(button, &QPushButton::clicked, this, [this, button, preset] {
            if (button->property("wasChecked").toBool())
                return;
            Q_EMIT chosen(preset);
        });
        m_segments.append(button);
    }
    m_forms->addWidget(segmented);

    m_dropDown = new QComboBox(m_forms);
    m_dropDown->setObjectName(u"presetDropDown"_s);
    for (DashboardRangePreset preset : dashboardRangePresets())
        m_dropDown->addItem(dashboardPresetLabel(preset));
    // Every choice counts, the selected one included.
    connect(m_dropDown, &QComboBox::activated, this,
            [this](int index) { Q_EMIT chosen(dashboardRangePresets().value(index)); });
    m_forms->addWidget(m_dropDown);
    setSelected(selected);
}

void RangeSegmented::setSelected(DashboardRangePreset preset)
{
    const int index = int(dashboardRangePresets().indexOf(preset));
    for (int i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setChecked(i == index);
        m_segments[i]->setProperty("wasChecked", i == index);
    }
    m_dropDown->setCurrentIndex(index);
}

void RangeSegmented::setWindowWidth(int windowWidth)
{
    m_forms->setCurrentIndex(windowWidth >= kDashboardSegmentedWidth ? 0 : 1);
}

bool RangeSegmented::isSegmented() const
{
    return m_forms->currentIndex() == 0;
}

QAbstractButton *RangeSegmented::segment(DashboardRangePreset preset) const
{
    return m_segments.value(int(dashboardRangePresets().indexOf(preset)));
}

// ---- Header -------------------------------------------------------------------------------

Header::Header(DashboardRangePreset preset, QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = dashboardText(u"Dashboard"_s, u"headlineSmall"_s, this);
    title->setObjectName(u"dashboardTitle"_s);
    setWeight(title, QFont::DemiBold);
    titles->addWidget(title);
    m_period = dashboardText(QString(), u"bodySmall"_s, this, true);
    m_period->setObjectName(u"dashboardPeriod"_s);
    titles->addWidget(m_period);
    row->addLayout(titles, 1);
    m_presets = new RangeSegmented(preset, this);
    row->addWidget(m_presets);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"dashboardRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    m_refresh->setIconSize(QSize(22, 22));
    row->addWidget(m_refresh);
}

void Header::setRange(const DashboardRange &range)
{
    m_period->setText(dashboardPeriodText(range));
}

// ---- KpiCard ------------------------------------------------------------------------------

KpiCard::KpiCard(const QString &label, const QString &value, LineIcon symbol, const QColor &accent,
                 const QString &caption, std::optional<double> change, QWidget *parent)
    : SurfaceCard(parent, 14)
    , m_icon(symbol)
    , m_accent(accent)
{
    setObjectName(u"dashboardSurfaceCard"_s);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_symbol = new QLabel(this);
    m_symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    m_label = dashboardText(label, u"bodySmall"_s, this, true);
    m_label->setObjectName(u"kpiLabel"_s);
    line->addWidget(m_label, 1);
    if (change) {
        m_chip = new DeltaChip(*change, this);
        line->addWidget(m_chip);
    }
    texts->addLayout(line);
    m_value = dashboardText(value, u"titleLarge"_s, this);
    m_value->setObjectName(u"kpiValue"_s);
    setWeight(m_value, QFont::Bold);
    texts->addWidget(m_value);
    if (!caption.isEmpty()) {
        m_caption = dashboardText(caption, u"bodySmall"_s, this, true);
        m_caption->setObjectName(u"kpiCaption"_s);
        texts->addWidget(m_caption);
    }
    texts->addStretch(1);
    row->addLayout(texts, 1);
    body()->addLayout(row);
    setCompact(false);
}

QString KpiCard::label() const
{
    return m_label->text();
}

QString KpiCard::value() const
{
    return m_value->text();
}

QString KpiCard::caption() const
{
    return m_caption ? m_caption->text() : QString();
}

bool KpiCard::captionShown() const
{
    return m_caption && !m_caption->isHidden();
}

void KpiCard::resizeEvent(QResizeEvent *event)
{
    SurfaceCard::resizeEvent(event);
    setCompact(width() < kDashboardCompactKpiWidth);
}

void KpiCard::setCompact(bool compact)
{
    if (compact == m_compact && !m_symbol->pixmap().isNull())
        return;
    m_compact = compact;
    const int padding = compact ? 10 : 14;
    body()->setContentsMargins(padding, padding, padding, padding);
    const int box = compact ? 32 : 40;
    m_symbol->setFixedSize(box, box);
    m_symbol->setStyleSheet(
        u"background: %1; border-radius: 10px;"_s.arg(dashboardRgba(m_accent, 0.12)));
    m_symbol->setPixmap(lineIconPixmap(m_icon, m_accent, compact ? 18 : 22, devicePixelRatioF()));
    QFont font = m_value->font();
    font.setPointSizeF(compact ? 13 : 17);
    m_value->setFont(font);
    if (m_caption)
        m_caption->setVisible(!compact);
}

// ---- KpiGrid ------------------------------------------------------------------------------

KpiGrid::KpiGrid(const DashboardSnapshot &snapshot, const QString &currency, QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const DashboardSales &sales = snapshot.sales();
    const DashboardCustomers &customers = snapshot.customers();
    const QColor tertiary = tertiaryOrSecondary(colors);
    m_cards = {
        new KpiCard(u"Sales before refunds"_s, dashboardMoney(sales.grossSalesCents(), currency),
                    LineIcon::payments, colors.primary, QString(), sales.changePct(), this),
        new KpiCard(u"Orders"_s, dashboardCount(sales.orders()), LineIcon::shoppingBag, tertiary,
                    QString(), std::nullopt, this),
        new KpiCard(u"Avg order value"_s, dashboardMoney(sales.avgOrderValueCents(), currency),
                    LineIcon::trendingUp, colors.secondary, QString(), std::nullopt, this),
        new KpiCard(u"New customers"_s, dashboardCount(customers.newCustomers()),
                    LineIcon::personAdd, colors.error,
                    QString::number(customers.total()) + u" total · "_s +
                        QString::number(customers.returning()) + u" returning"_s,
                    std::nullopt, this),
        new KpiCard(u"Pending payments"_s, dashboardCount(snapshot.pendingPayments().count()),
                    LineIcon::wallet, colors.error, u"Action needed"_s, std::nullopt, this),
        new KpiCard(u"Awaiting fulfillment"_s,
                    dashboardCount(snapshot.pendingFulfillments().count()), LineIcon::localShipping,
                    tertiary, u"Action needed"_s, std::nullopt, this),
    };
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
    layOut(1);
}

void KpiGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(width());
}

void KpiGrid::layOut(int width)
{
    const int columns = dashboardKpiColumns(width);
    if (columns != m_columns) {
        m_columns = columns;
        for (KpiCard *card : m_cards)
            m_grid->removeWidget(card);
        for (int i = 0; i < m_cards.size(); ++i)
            m_grid->addWidget(m_cards[i], i / columns, i % columns);
        for (int c = 0; c < 4; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    }
    const int spacing = m_grid->horizontalSpacing();
    const double cardWidth = double(width - spacing * (columns - 1)) / columns;
    const int cardHeight = std::max(64, int(cardWidth / dashboardKpiAspect(columns)));
    for (KpiCard *card : m_cards)
        card->setFixedHeight(cardHeight);
}

// ---- Comparison ---------------------------------------------------------------------------

ComparisonRow::ComparisonRow(const QString &label, const QString &value,
                             std::optional<double> change, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    m_label = dashboardText(label, u"bodySmall"_s, this, true);
    row->addWidget(m_label, 1);
    m_value = dashboardText(value, u"bodyMedium"_s, this);
    setWeight(m_value, QFont::DemiBold);
    row->addWidget(m_value);
    if (change) {
        m_chip = new DeltaChip(*change, this);
        row->addWidget(m_chip);
    }
}

QString ComparisonRow::label() const
{
    return m_label->text();
}

QString ComparisonRow::value() const
{
    return m_value->text();
}

ComparisonColumn::ComparisonColumn(const ComparisonEntry &entry,
                                   const std::optional<DashboardSalesPeriod> &against,
                                   const QString &currency, QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(4);
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    m_label = dashboardText(entry.label, u"titleSmall"_s, this);
    setWeight(m_label, QFont::Bold);
    if (entry.highlighted)
        m_label->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
    title->addWidget(m_label);
    if (entry.highlighted) {
        auto *dot = new QFrame(this);
        dot->setFixedSize(6, 6);
        dot->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(colors.primary.name()));
        title->addWidget(dot);
    }
    title->addStretch(1);
    column->addLayout(title);
    const DashboardSalesPeriod &period = entry.period;
    if (period.from() && period.to()) {
        m_dates = dashboardText(dashboardShortDate(*period.from()) + u" → "_s +
                                    dashboardShortDate(*period.to()),
                                u"bodySmall"_s, this, true);
        column->addWidget(m_dates);
    }
    const bool compares = entry.highlighted && against;
    const auto change = [compares](double current, double previous) -> std::optional<double> {
        if (!compares)
            return std::nullopt;
        return dashboardChange(current, previous);
    };
    const auto add = [&](const QString &label, const QString &value, std::optional<double> delta) {
        auto *row = new ComparisonRow(label, value, delta, this);
        column->addWidget(row);
        m_rows.append(row);
    };
    add(u"Sales before refunds"_s, dashboardMoney(period.grossSalesCents(), currency),
        change(double(period.grossSalesCents()), against ? double(against->grossSalesCents()) : 0));
    add(u"Orders"_s, dashboardCount(period.orders()),
        change(double(period.orders()), against ? double(against->orders()) : 0));
    add(u"Avg order"_s, dashboardMoney(period.avgOrderValueCents(), currency),
        change(double(period.avgOrderValueCents()),
               against ? double(against->avgOrderValueCents()) : 0));
    add(u"Subtotal"_s, dashboardMoney(period.subtotalCents(), currency), std::nullopt);
    add(u"Tax"_s, dashboardMoney(period.totalTaxCents(), currency), std::nullopt);
    add(u"Discounts"_s, dashboardMoney(period.totalDiscountsCents(), currency), std::nullopt);
    column->addStretch(1);
}

QString ComparisonColumn::label() const
{
    return m_label->text();
}

QString ComparisonColumn::dates() const
{
    return m_dates ? m_dates->text() : QString();
}

SalesComparisonCard::SalesComparisonCard(const DashboardSalesComparison &comparison,
                                         const QString &currency, QWidget *parent)
    : SurfaceCard(parent)
{
    body()->addWidget(new SectionHeader(u"Period comparison"_s, QString(), {}, this));
    body()->addWidget(dashboardText(
        u"Same metrics across the current period and the two prior periods of equal length."_s,
        u"bodySmall"_s, this, true));
    m_row = new QBoxLayout(QBoxLayout::TopToBottom);
    m_row->setSpacing(8);
    QList<ComparisonEntry> entries;
    if (comparison.current())
        entries.append({u"Current"_s, *comparison.current(), true});
    if (comparison.previous())
        entries.append({u"Previous"_s, *comparison.previous(), false});
    if (comparison.previous2())
        entries.append({u"2 periods ago"_s, *comparison.previous2(), false});
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            QFrame *divider = dashboardDivider(Qt::Horizontal, this);
            m_dividers.append(divider);
            m_row->addWidget(divider);
        }
        auto *column = new ComparisonColumn(
            entries[i], entries[i].highlighted ? comparison.previous() : std::nullopt, currency,
            this);
        m_columns.append(column);
        m_row->addWidget(column, 1);
    }
    body()->addLayout(m_row);
}

bool SalesComparisonCard::sideBySide() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void SalesComparisonCard::resizeEvent(QResizeEvent *event)
{
    SurfaceCard::resizeEvent(event);
    const QMargins margins = body()->contentsMargins();
    const bool row = width() - margins.left() - margins.right() >= kDashboardComparisonRowWidth;
    if (row == sideBySide())
        return;
    m_row->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    for (QFrame *divider : m_dividers) {
        if (row) {
            divider->setMinimumHeight(0);
            divider->setMaximumHeight(QWIDGETSIZE_MAX);
            divider->setFixedWidth(1);
        } else {
            divider->setMinimumWidth(0);
            divider->setMaximumWidth(QWIDGETSIZE_MAX);
            divider->setFixedHeight(1);
        }
    }
}

// ---- LoadingSkeleton and ErrorBox ---------------------------------------------------------

LoadingSkeleton::LoadingSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dashboardSkeleton"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_row = new QGridLayout;
    m_row->setSpacing(12);
    column->addLayout(m_row);
    const QString block = u"background: %1; border-radius: 16px;"_s.arg(
        appliedTheme().colors().surfaceContainerHighest.name());
    for (int height : {280, 160}) {
        auto *frame = new QFrame(this);
        frame->setStyleSheet(block);
        frame->setFixedHeight(height);
        column->addWidget(frame);
    }
    column->addStretch(1);
    layOut(1);
}

void LoadingSkeleton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut(width());
}

void LoadingSkeleton::layOut(int width)
{
    const int columns = dashboardKpiColumns(width);
    if (columns != m_tiles) {
        m_tiles = columns;
        qDeleteAll(m_tileFrames);
        m_tileFrames.clear();
        const QString block = u"background: %1; border-radius: 16px;"_s.arg(
            appliedTheme().colors().surfaceContainerHighest.name());
        for (int i = 0; i < columns; ++i) {
            auto *tile = new QFrame(this);
            tile->setObjectName(u"skeletonTile"_s);
            tile->setStyleSheet(block);
            m_row->addWidget(tile, 0, i);
            m_tileFrames.append(tile);
        }
    }
    const double tileWidth = double(width - 12 * (columns - 1)) / columns;
    for (QFrame *tile : m_tileFrames)
        tile->setFixedHeight(std::max(48, int(tileWidth / dashboardKpiAspect(columns))));
}

ErrorBox::ErrorBox(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : SurfaceCard(parent)
{
    setObjectName(u"dashboardSurfaceCard"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *title = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 22, devicePixelRatioF()));
    title->addWidget(icon);
    auto *text = dashboardText(u"Failed to load dashboard"_s, u"titleMedium"_s, this);
    text->setObjectName(u"errorTitle"_s);
    text->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    setWeight(text, QFont::DemiBold);
    title->addWidget(text, 1);
    body()->addLayout(title);
    m_message = dashboardText(message, u"bodySmall"_s, this);
    m_message->setObjectName(u"errorMessage"_s);
    m_message->setWordWrap(true);
    body()->addWidget(m_message);
    auto *retry = makeButton(ButtonKind::filled, u"Retry"_s, this);
    retry->setObjectName(u"dashboardRetry"_s);
    retry->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
    connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] { onRetry(); });
    body()->addWidget(retry, 0, Qt::AlignLeft);
    m_retry = retry;
}

QString ErrorBox::message() const
{
    return m_message->text();
}

// ---- DashboardBody ------------------------------------------------------------------------

DashboardBody::DashboardBody(const DashboardSnapshot &snapshot, const CardContext &context,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dashboardBody"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_kpis = new KpiGrid(snapshot, context.currency, this);
    column->addWidget(m_kpis);
    if (snapshot.salesOverTime().isNotEmpty())
        column->addWidget(new SalesTrendCard(snapshot.salesOverTime(), context.currency, this));
    if (snapshot.salesComparison().hasAnyPeriod())
        column->addWidget(
            new SalesComparisonCard(snapshot.salesComparison(), context.currency, this));
    const auto pair = [this, column](const QList<QPair<QWidget *, int>> &cards) {
        auto *row = new QBoxLayout(QBoxLayout::TopToBottom);
        row->setSpacing(16);
        for (const auto &[card, stretch] : cards)
            row->addWidget(card, stretch);
        column->addLayout(row);
        m_pairs.append(row);
    };
    if (snapshot.pendingPayments().count() > 0 || snapshot.pendingFulfillments().count() > 0) {
        pair({{new PendingOrdersCard(u"Pending payments"_s, u"No orders awaiting payment."_s,
                                     LineIcon::wallet, colors.error, snapshot.pendingPayments(),
                                     PendingKind::payment, context, this),
               1},
              {new PendingOrdersCard(u"Awaiting fulfillment"_s,
                                     u"No orders awaiting fulfillment."_s, LineIcon::localShipping,
                                     tertiaryOrSecondary(colors), snapshot.pendingFulfillments(),
                                     PendingKind::fulfillment, context, this),
               1}});
    }
    pair({{new TopProductsCard(snapshot.topProducts(),
                               DashboardRange(snapshot.periodFrom(), snapshot.periodTo()), context,
                               this),
           1},
          {new RecentOrdersCard(snapshot.recentOrders(), context, this), 1}});
    pair({{new OrdersByStatusCard(snapshot.ordersByStatus(), u"Orders by payment status"_s, context,
                                  this),
           3},
          {new OrdersByStatusCard(snapshot.ordersByFulfillmentStatus(), u"Orders by fulfillment"_s,
                                  context, this),
           3},
          {new QuickActionsCard(context, this), 2}});
}

void DashboardBody::setAvailableWidth(int width)
{
    const bool wide = width >= kDashboardWideBodyWidth;
    if (wide == m_wide)
        return;
    m_wide = wide;
    for (QBoxLayout *row : m_pairs)
        row->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace dashboard_ui

// ---- DashboardScreen ----------------------------------------------------------------------

using namespace dashboard_ui;

DashboardScreen::DashboardScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_range(
          dashboardPresetRange(DashboardRangePreset::days30, container.read(clockProvider)->now()))
{
    setObjectName(u"dashboardScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"dashboardScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_scroll);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    m_header = new Header(m_preset, page);
    m_header->setRange(m_range);
    column->addWidget(m_header);
    m_holder = new QWidget(page);
    auto *holder = new QVBoxLayout(m_holder);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_holder);
    column->addStretch(1);
    m_scroll->setWidget(page);
    m_scroll->viewport()->installEventFilter(this);

    connect(m_header->presets(), &RangeSegmented::chosen, this, [this](DashboardRangePreset p) {
        m_tasks.start(setPreset(p), u"[Dashboard] preset"_s);
    });
    connect(m_header->refreshButton(), &QToolButton::clicked, this, &DashboardScreen::refresh);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, &DashboardScreen::reload);

    watchRange();
}

DashboardScreen::~DashboardScreen()
{
    m_dashboard.close();
}

DashboardBody *DashboardScreen::body() const
{
    return m_content == Content::body ? static_cast<DashboardBody *>(m_shown) : nullptr;
}

ErrorBox *DashboardScreen::errorBox() const
{
    return m_content == Content::error ? static_cast<ErrorBox *>(m_shown) : nullptr;
}

LoadingSkeleton *DashboardScreen::skeleton() const
{
    return m_content == Content::loading ? static_cast<LoadingSkeleton *>(m_shown) : nullptr;
}

QString DashboardScreen::currency() const
{
    const AuthState session = m_container.read(sessionContextProvider);
    const auto &store = session.selectedStore();
    if (!store || !store->currency() || store->currency()->isEmpty())
        return QString::fromLatin1(kDefaultCurrency);
    return *store->currency();
}

void DashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_header->presets()->setWindowWidth(window()->width());
}

bool DashboardScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        // The page is as wide as the view: a card's wide form must not hold it wider, or the
        // card would never see the narrower width that turns it narrow.
        m_scroll->widget()->setFixedWidth(m_scroll->viewport()->width());
        if (DashboardBody *shown = body())
            shown->setAvailableWidth(bodyWidth());
    }
    return QWidget::eventFilter(watched, event);
}

int DashboardScreen::bodyWidth() const
{
    // The viewport less the page's margins: the body's own width cannot go below what its
    // wide form needs, so it would never turn narrow again.
    return m_scroll->viewport()->width() - 40;
}

QCoro::Task<> DashboardScreen::setPreset(DashboardRangePreset preset)
{
    if (preset != DashboardRangePreset::custom) {
        m_preset = preset;
        m_header->presets()->setSelected(preset);
        setRange(dashboardPresetRange(preset, m_container.read(clockProvider)->now()));
        co_return;
    }
    QPointer<DashboardScreen> self(this);
    // The control shows the preset that stays until a range is picked.
    m_header->presets()->setSelected(m_preset);
    auto picking = pickCustomRange();
    const std::optional<DashboardRange> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_preset = DashboardRangePreset::custom;
    m_customRange = *picked;
    m_header->presets()->setSelected(m_preset);
    setRange(*picked);
}

QCoro::Task<std::optional<DashboardRange>> DashboardScreen::pickCustomRange()
{
    QPointer<DashboardScreen> self(this);
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    const int year = now.date().year();
    const DashboardRange initial =
        m_customRange.value_or(DashboardRange(now.addSecs(-7 * 24 * 60 * 60), now));
    auto *dialog = new DateRangeDialog(QDate(year - 5, 1, 1), QDate(year + 1, 12, 31),
                                       initial.start().toLocalTime().date(),
                                       initial.end().toLocalTime().date(), this);
    dialog->setObjectName(u"dashboardRangeDialog"_s);
    // Deleted here once read: a dialog deleted on close would be gone by the time the
    // result arrives.
    QPointer<DateRangeDialog> guard(dialog);
    auto shown = showModal(dialog);
    const int result = co_await std::move(shown);
    if (!guard)
        co_return std::nullopt;
    const QDate startDay = guard->startDay();
    const QDate endDay = guard->endDay();
    guard->deleteLater();
    if (!self || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dashboardPickedRange(startDay, endDay);
}

void DashboardScreen::refresh()
{
    if (m_preset == DashboardRangePreset::custom) {
        setRange(m_customRange.value_or(dashboardPresetRange(
            DashboardRangePreset::custom, m_container.read(clockProvider)->now())));
        return;
    }
    setRange(dashboardPresetRange(m_preset, m_container.read(clockProvider)->now()));
}

void DashboardScreen::reload()
{
    m_container.invalidate(dashboardProvider(m_range));
}

void DashboardScreen::setRange(DashboardRange range)
{
    if (range == m_range)
        return;
    m_range = std::move(range);
    m_header->setRange(m_range);
    watchRange();
}

void DashboardScreen::watchRange()
{
    m_shownForRange = false;
    // The new entry is listened to before the old one is let go.
    Subscription next = m_container.listen(
        dashboardProvider(m_range), [this](const AsyncValue<DashboardSnapshot> *,
                                           const AsyncValue<DashboardSnapshot> &) { rebuild(); });
    m_dashboard = std::move(next);
    rebuild();
}

void DashboardScreen::rebuild()
{
    const AsyncValue<DashboardSnapshot> value = m_container.read(dashboardProvider(m_range));
    // A reload keeps the figures or the error box until its answer.
    if (value.isLoading() && m_shownForRange)
        return;
    QWidget *next = nullptr;
    if (const DashboardSnapshot *snapshot = value.valueOrNull(); snapshot && !value.hasError()) {
        next =
            new DashboardBody(*snapshot, CardContext{&m_container, m_router, currency()}, m_holder);
        m_content = Content::body;
    } else if (value.hasError()) {
        next = new ErrorBox(
            failureSentence(value.error()), [this] { reload(); }, m_holder);
        m_content = Content::error;
    } else {
        next = new LoadingSkeleton(m_holder);
        m_content = Content::loading;
    }
    m_shownForRange = m_content != Content::loading;
    delete m_shown;
    m_shown = next;
    m_holder->layout()->addWidget(next);
    next->show();
    if (DashboardBody *shown = body())
        shown->setAvailableWidth(bodyWidth());
}

} // namespace kelvra

#include "moc_dashboard_screen.cpp"
