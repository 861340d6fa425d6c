#include "features/backoffice/ui/dashboard_cards.h"

#include "data/api/failure_sentence.h"
#include "features/backoffice/state/dashboard_providers.h"
#include "features/backoffice/state/dashboard_view.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QUrl>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra::dashboard_ui {
namespace {

QLabel *cardText(const QString &text, const QString &style, QWidget *parent, bool muted = false,
                 QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
    return label;
}

QFrame *rowDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(u"dashboardRowDivider"_s);
    line->setFixedHeight(1);
    line->setStyleSheet(
        u"background: %1;"_s.arg(dashboardRgba(appliedTheme().colors().outlineVariant, 0.5)));
    return line;
}

void goTo(const CardContext &context, const QString &location)
{
    if (context.router)
        context.router->go(location);
}

// The texts of a card's rows, cells joined by " | ", from the labels named "cell".
QStringList rowTexts(const QWidget *card)
{
    QStringList rows;
    for (const QWidget *row : card->findChildren<QWidget *>(u"dashboardRow"_s)) {
        QStringList cells;
        for (const QLabel *cell : row->findChildren<QLabel *>(u"cell"_s))
            cells.append(cell->text());
        rows.append(cells.join(u" | "_s));
    }
    return rows;
}

QLabel *cell(QLabel *label)
{
    label->setObjectName(u"cell"_s);
    return label;
}

} // namespace

// ---- Top products -------------------------------------------------------------------------

RankBadge::RankBadge(int rank, QWidget *parent)
    : QLabel(QString::number(rank), parent)
    , m_highlighted(rank <= 3)
{
    setObjectName(u"rankBadge"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setFixedSize(28, 28);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(u"QLabel#rankBadge { color: %1; background: %2; border-radius: 8px; "
                  "font-weight: bold; }"_s.arg(
                      m_highlighted ? colors.primary.name() : colors.onSurfaceVariant.name(),
                      m_highlighted ? dashboardRgba(colors.primary, 0.12)
                                    : colors.surfaceContainerHighest.name()));
}

TopProductsCard::TopProductsCard(const QList<DashboardTopProduct> &products, DashboardRange range,
                                 const CardContext &context, QWidget *parent)
    : SurfaceCard(parent)
    , m_range(std::move(range))
{
    const ColorScheme &colors = appliedTheme().colors();
    m_header = new SectionHeader(
        u"Top movers"_s, u"View all"_s,
        [context, location = viewAllLocation()] { goTo(context, location); }, this);
    body()->addWidget(m_header);
    if (products.isEmpty()) {
        body()->addWidget(new EmptyState(LineIcon::offer, u"No sales in this period."_s, this));
        body()->addStretch(1);
        return;
    }
    // The bars draw the units the list is ranked by, not the revenue beside them.
    qint64 largest = 0;
    for (const DashboardTopProduct &product : products)
        largest = std::max(largest, product.quantity());
    for (int i = 0; i < products.size(); ++i) {
        const DashboardTopProduct &product = products[i];
        if (i > 0)
            body()->addWidget(rowDivider(this));
        auto *row = new QWidget(this);
        row->setObjectName(u"dashboardRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        line->addWidget(new RankBadge(i + 1, row));
        auto *middle = new QVBoxLayout;
        middle->setSpacing(4);
        QLabel *title = cell(cardText(product.title(), u"bodyMedium"_s, row, false, QFont::Medium));
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(title);
        auto *bar = new QProgressBar(row);
        bar->setObjectName(u"topProductBar"_s);
        bar->setRange(0, 1000);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        const qint64 units = std::max<qint64>(product.quantity(), 0);
        bar->setValue(largest > 0 ? int(std::lround(double(units) / double(largest) * 1000)) : 0);
        bar->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 2px; }"
                           "QProgressBar::chunk { background: %2; border-radius: 2px; }"_s.arg(
                               colors.surfaceContainerHighest.name(), colors.primary.name()));
        middle->addWidget(bar);
        line->addLayout(middle, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        right->addWidget(cell(cardText(dashboardMoney(product.revenueCents(), context.currency),
                                       u"bodyMedium"_s, row, false, QFont::Bold)),
                         0, Qt::AlignRight);
        right->addWidget(cell(cardText(QString::number(product.quantity()) + u" sold"_s,
                                       u"bodySmall"_s, row, true)),
                         0, Qt::AlignRight);
        line->addLayout(right);
        body()->addWidget(row);
    }
    body()->addStretch(1);
}

QStringList TopProductsCard::rows() const
{
    QStringList out = rowTexts(this);
    const QList<QProgressBar *> bars = findChildren<QProgressBar *>(u"topProductBar"_s);
    for (int i = 0; i < out.size() && i < bars.size(); ++i)
        out[i] += u" | "_s + QString::number(bars[i]->value());
    return out;
}

QList<RankBadge *> TopProductsCard::badges() const
{
    return findChildren<RankBadge *>();
}

QString TopProductsCard::viewAllLocation() const
{
    const auto encoded = [](const QDateTime &moment) {
        return QString::fromLatin1(QUrl::toPercentEncoding(moment.toString(Qt::ISODateWithMs)));
    };
    return u"/backoffice/products?view=top-movers&from="_s + encoded(m_range.start()) + u"&to="_s +
           encoded(m_range.end());
}

// ---- Recent orders ------------------------------------------------------------------------

RecentOrdersCard::RecentOrdersCard(const QList<DashboardRecentOrder> &orders,
                                   const CardContext &context, QWidget *parent)
    : SurfaceCard(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    body()->addWidget(new SectionHeader(
        u"Recent orders"_s, u"View all"_s, [context] { goTo(context, u"/backoffice/orders"_s); },
        this));
    if (orders.isEmpty()) {
        body()->addWidget(new EmptyState(LineIcon::longReceipt, u"No recent orders."_s, this));
        body()->addStretch(1);
        return;
    }
    for (int i = 0; i < orders.size(); ++i) {
        const DashboardRecentOrder &order = orders[i];
        if (i > 0)
            body()->addWidget(rowDivider(this));
        auto *row = new QWidget(this);
        row->setObjectName(u"dashboardRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 6, 0, 6);
        line->setSpacing(12);
        auto *icon = new QLabel(row);
        icon->setFixedSize(36, 36);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(
            u"background: %1; border-radius: 10px;"_s.arg(colors.surfaceContainerHighest.name()));
        icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.onSurfaceVariant, 18,
                                       devicePixelRatioF()));
        line->addWidget(icon);
        auto *middle = new QVBoxLayout;
        middle->setSpacing(2);
        QString title = u"#"_s + order.orderNumber();
        if (order.customerName())
            title += u" · "_s + *order.customerName();
        QLabel *titleLabel = cell(cardText(title, u"bodyMedium"_s, row, false, QFont::Medium));
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(titleLabel);
        if (order.createdAt())
            middle->addWidget(
                cell(cardText(dashboardOrderDate(*order.createdAt()), u"bodySmall"_s, row, true)));
        line->addLayout(middle, 1);
        line->addWidget(cell(cardText(dashboardMoney(order.totalPriceCents(), context.currency),
                                      u"bodyMedium"_s, row, false, QFont::Bold)));
        body()->addWidget(row);
    }
    body()->addStretch(1);
}

QStringList RecentOrdersCard::rows() const
{
    return rowTexts(this);
}

// ---- Orders by status ---------------------------------------------------------------------

StatusLegend::StatusLegend(const QColor &color, const QString &label, std::int64_t count,
                           std::int64_t total, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{
    setObjectName(u"statusLegend"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *dot = new QFrame(this);
    dot->setFixedSize(10, 10);
    dot->setStyleSheet(u"background: %1; border-radius: 5px;"_s.arg(color.name()));
    row->addWidget(dot);
    row->addSpacing(8);
    m_label = cardText(label, u"bodySmall"_s, this, false, QFont::Medium);
    row->addWidget(m_label);
    row->addSpacing(6);
    m_figures = cardText(QString::number(count) + u" · "_s +
                             QString::number(dashboardStatusPercent(count, total)) + u'%',
                         u"bodySmall"_s, this, true);
    row->addWidget(m_figures);
}

QString StatusLegend::label() const
{
    return m_label->text();
}

QString StatusLegend::figures() const
{
    return m_figures->text();
}

StatusBar::StatusBar(QList<QPair<std::int64_t, QColor>> segments, QWidget *parent)
    : QWidget(parent)
    , m_segments(std::move(segments))
{
    setFixedHeight(10);
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(rect(), appliedTheme().colors().surfaceContainerHighest);
    double total = 0;
    for (const auto &segment : m_segments)
        total += double(std::max<std::int64_t>(segment.first, 0));
    if (total <= 0)
        return;
    double x = 0;
    for (const auto &[count, color] : m_segments) {
        const double w = width() * double(std::max<std::int64_t>(count, 0)) / total;
        painter.fillRect(QRectF(x, 0, w, height()), color);
        x += w;
    }
}

QList<QColor> OrdersByStatusCard::palette()
{
    const ColorScheme &colors = appliedTheme().colors();
    return {colors.primary,     colors.tertiary.isValid() ? colors.tertiary : colors.secondary,
            colors.secondary,   colors.error,
            QColor(0xFF26A69A), QColor(0xFFFFA000),
            QColor(0xFF5C6BC0), QColor(0xFFAB47BC)};
}

OrdersByStatusCard::OrdersByStatusCard(const dashboard_read::CountMap &counts, const QString &title,
                                       const CardContext &context, QWidget *parent)
    : SurfaceCard(parent)
{
    if (counts.isEmpty()) {
        m_header = new SectionHeader(title, QString(), {}, this);
        body()->addWidget(m_header);
        body()->addWidget(new EmptyState(LineIcon::insights, u"No orders to break down."_s, this));
        body()->addStretch(1);
        return;
    }
    m_header = new SectionHeader(
        title, u"Manage"_s, [context] { goTo(context, u"/backoffice/orders"_s); }, this);
    body()->addWidget(m_header);
    const QList<QColor> colours = palette();
    const QList<DashboardStatusEntry> entries = dashboardStatusEntries(counts);
    std::int64_t total = 0;
    QList<QPair<std::int64_t, QColor>> segments;
    for (const DashboardStatusEntry &entry : entries) {
        total += std::max<std::int64_t>(entry.count, 0);
        segments.append({entry.count, colours[entry.paletteIndex]});
    }
    body()->addWidget(new StatusBar(segments, this));
    // A wrapping legend: a few to a line.
    auto *legend = new QGridLayout;
    legend->setHorizontalSpacing(14);
    legend->setVerticalSpacing(8);
    constexpr int kDashboardLegendPerLine = 2;
    for (int i = 0; i < entries.size(); ++i) {
        legend->addWidget(new StatusLegend(colours[entries[i].paletteIndex],
                                           dashboardHumanize(entries[i].status), entries[i].count,
                                           total, this),
                          i / kDashboardLegendPerLine, i % kDashboardLegendPerLine, Qt::AlignLeft);
    }
    legend->setColumnStretch(kDashboardLegendPerLine, 1);
    body()->addLayout(legend);
    body()->addStretch(1);
}

QList<StatusLegend *> OrdersByStatusCard::legends() const
{
    return findChildren<StatusLegend *>();
}

// ---- Pending orders -----------------------------------------------------------------------

PendingOrdersCard::PendingOrdersCard(const QString &title, const QString &emptyText, LineIcon icon,
                                     const QColor &color, const DashboardPendingBucket &bucket,
                                     PendingKind kind, const CardContext &context, QWidget *parent)
    : SurfaceCard(parent)
    , m_context(context)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *symbol = new QLabel(this);
    symbol->setFixedSize(32, 32);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setStyleSheet(u"background: %1; border-radius: 8px;"_s.arg(dashboardRgba(color, 0.12)));
    symbol->setPixmap(lineIconPixmap(icon, color, 18, devicePixelRatioF()));
    header->addWidget(symbol);
    header->addWidget(cardText(title, u"titleMedium"_s, this, false, QFont::DemiBold), 1);
    m_count = new QLabel(dashboardCount(bucket.count()), this);
    m_count->setObjectName(u"pendingCount"_s);
    m_count->setStyleSheet(
        u"QLabel#pendingCount { color: %1; background: %2; border-radius: 10px;"
        " padding: 2px 10px; font-weight: bold; }"_s.arg(color.name(), dashboardRgba(color, 0.12)));
    header->addWidget(m_count);
    body()->addLayout(header);

    const QList<DashboardPendingOrder> &orders = bucket.orders();
    // A count the server lists no order for still waits: it is never told as none.
    if (orders.isEmpty() && bucket.count() <= 0)
        body()->addWidget(new EmptyState(LineIcon::checkCircle, emptyText, this));
    for (int i = 0; i < orders.size(); ++i) {
        const DashboardPendingOrder &order = orders[i];
        if (i > 0)
            body()->addWidget(rowDivider(this));
        auto *row = new TapFrame(
            [this, id = order.id()] { m_tasks.start(openOrder(id), u"[Dashboard] open order"_s); },
            this);
        row->setObjectName(u"dashboardRow"_s);
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(u"QFrame#dashboardRow { border-radius: 8px; }"
                           "QFrame#dashboardRow:hover { background: %1; }"_s.arg(
                               dashboardRgba(colors.onSurface, 0.05)));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 6, 6, 6);
        line->setSpacing(8);
        auto *middle = new QVBoxLayout;
        middle->setSpacing(4);
        QString text = u"#"_s + order.orderNumber();
        if (const std::optional<QString> customer = order.displayCustomer())
            text += u" · "_s + *customer;
        QLabel *titleLabel = cell(cardText(text, u"bodyMedium"_s, row, false, QFont::Medium));
        titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        middle->addWidget(titleLabel);
        auto *status = new QHBoxLayout;
        status->setSpacing(8);
        QString statusText =
            kind == PendingKind::payment ? order.financialStatus() : order.fulfillmentStatus();
        if (statusText.isEmpty())
            statusText = kind == PendingKind::payment ? u"pending"_s : u"unfulfilled"_s;
        auto *pill = new StatusPill(statusText, color, row);
        pill->setObjectName(u"cell"_s);
        status->addWidget(pill);
        if (order.createdAt()) {
            QLabel *date =
                cell(cardText(dashboardOrderDate(*order.createdAt()), u"bodySmall"_s, row, true));
            date->setTextInteractionFlags(Qt::NoTextInteraction);
            status->addWidget(date);
        }
        status->addStretch(1);
        middle->addLayout(status);
        line->addLayout(middle, 1);
        QLabel *total = cell(cardText(dashboardMoney(order.totalPriceCents(), context.currency),
                                      u"bodyMedium"_s, row, false, QFont::Bold));
        total->setTextInteractionFlags(Qt::NoTextInteraction);
        line->addWidget(total);
        auto *chevron = new QLabel(row);
        chevron->setPixmap(lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 18,
                                          devicePixelRatioF()));
        line->addWidget(chevron);
        m_rows.append(row);
        body()->addWidget(row);
    }
    const std::int64_t more = bucket.count() - std::int64_t(orders.size());
    if (more > 0) {
        auto *button = makeButton(ButtonKind::text,
                                  u"+"_s + QString::number(more) + u" more — view all"_s, this);
        button->setObjectName(u"pendingMore"_s);
        connect(button, &QPushButton::clicked, this,
                [context] { goTo(context, u"/backoffice/orders"_s); });
        body()->addWidget(button, 0, Qt::AlignRight);
        m_more = button;
    }
    body()->addStretch(1);
}

QString PendingOrdersCard::countText() const
{
    return m_count->text();
}

QStringList PendingOrdersCard::rows() const
{
    return rowTexts(this);
}

QCoro::Task<> PendingOrdersCard::openOrder(QString id)
{
    if (id.isEmpty() || !m_context.container)
        co_return;
    QPointer<PendingOrdersCard> self(this);
    ProviderContainer &container = *m_context.container;
    const DashboardOrderLoader load = container.read(dashboardOrderLoaderProvider);
    try {
        auto loading = load(id);
        const std::optional<OrderModel> order = co_await std::move(loading);
        if (!self)
            co_return;
        if (!order) {
            SnackBar::show(this, u"Order not found"_s);
            co_return;
        }
        if (const OrderDetailsSheetOpener opener = container.read(orderDetailsSheetOpenerProvider))
            opener(this, *order);
    } catch (...) {
        if (self)
            SnackBar::show(self,
                           u"Failed to open order: "_s + failureSentence(std::current_exception()));
    }
}

// ---- Quick actions ------------------------------------------------------------------------

QuickActionTile::QuickActionTile(LineIcon icon, const QString &title, const QString &subtitle,
                                 std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(u"quickActionTile"_s);
    setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"QFrame#quickActionTile { border-radius: 12px; }"
                  "QFrame#quickActionTile:hover { background: %1; }"_s.arg(
                      dashboardRgba(colors.onSurface, 0.05)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    auto *symbol = new QLabel(this);
    symbol->setFixedSize(40, 40);
    symbol->setAlignment(Qt::AlignCenter);
    symbol->setStyleSheet(
        u"background: %1; border-radius: 10px;"_s.arg(dashboardRgba(colors.primary, 0.12)));
    symbol->setPixmap(lineIconPixmap(icon, colors.primary, 20, devicePixelRatioF()));
    row->addWidget(symbol);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = cardText(title, u"bodyMedium"_s, this, false, QFont::DemiBold);
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    texts->addWidget(m_title);
    QLabel *sub = cardText(subtitle, u"bodySmall"_s, this, true);
    sub->setTextInteractionFlags(Qt::NoTextInteraction);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(
        lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 18, devicePixelRatioF()));
    row->addWidget(chevron);
}

QString QuickActionTile::title() const
{
    return m_title->text();
}

void QuickActionTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}

QuickActionsCard::QuickActionsCard(const CardContext &context, QWidget *parent)
    : SurfaceCard(parent)
{
    body()->addWidget(new SectionHeader(u"Quick actions"_s, QString(), {}, this));
    body()->addWidget(new QuickActionTile(
        LineIcon::pointOfSale, u"Open register"_s, u"Start ringing up sales"_s,
        [context] { goTo(context, u"/"_s); }, this));
    body()->addWidget(new QuickActionTile(
        LineIcon::productBox, u"Manage products"_s, u"Catalog, prices, variants"_s,
        [context] { goTo(context, u"/backoffice/products"_s); }, this));
    // The inventory workspace opens on its receiving section.
    body()->addWidget(new QuickActionTile(
        LineIcon::inbox, u"Receive stock"_s, u"Add inventory at locations"_s,
        [context] {
            if (context.container)
                context.container->notifier(inventorySectionProvider)
                    ->select(InventorySection::receive);
            goTo(context, u"/backoffice/inventory"_s);
        },
        this));
    body()->addStretch(1);
}

QList<QuickActionTile *> QuickActionsCard::tiles() const
{
    return findChildren<QuickActionTile *>();
}

} // namespace kelvra::dashboard_ui

#include "moc_dashboard_cards.cpp"
