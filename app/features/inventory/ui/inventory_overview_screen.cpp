#include "features/inventory/ui/inventory_overview_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/flow_layout.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kDash = u"–"_s;

BatchesFilter expiringFilter(const std::optional<QString> &locationId)
{
    BatchesFilter filter;
    filter.locationId = locationId;
    filter.expiringWithinDays = 30;
    filter.withStock = true;
    filter.page = 1;
    filter.perPage = 1;
    return filter;
}

AdjustmentsFilter activityFilter(const std::optional<QString> &locationId)
{
    return AdjustmentsFilter{locationId, 1, 10};
}

template<typename T> std::optional<T> settledValue(const AsyncValue<T> &value)
{
    if (value.hasError() || !value.valueOrNull())
        return std::nullopt;
    return *value.valueOrNull();
}

} // namespace

InventoryKpiTile::InventoryKpiTile(LineIcon icon, const QString &label, std::function<void()> onTap,
                                   QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(u"inventoryKpiTile"_s);
    setProperty("card", true);
    setFrameShape(QFrame::StyledPanel);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto *badge = new QLabel(this);
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background:%1;border-radius:18px;").arg(colors.primaryContainer.name()));
    badge->setPixmap(lineIconPixmap(icon, colors.onPrimaryContainer, 20, devicePixelRatioF()));
    column->addWidget(badge);
    m_value = styledPlainLabel(kDash, u"headlineSmall"_s, this);
    m_value->setObjectName(u"kpiValue"_s);
    QFont bold = m_value->font();
    bold.setBold(true);
    m_value->setFont(bold);
    column->addWidget(m_value);
    m_label = styledPlainLabel(label, u"bodySmall"_s, this);
    m_label->setObjectName(u"kpiLabel"_s);
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    column->addStretch();
}

void InventoryKpiTile::setLabel(const QString &label)
{
    m_label->setText(label);
}

void InventoryKpiTile::setValue(const QString &value)
{
    m_value->setText(value);
}

QString InventoryKpiTile::label() const
{
    return m_label->text();
}

QString InventoryKpiTile::value() const
{
    return m_value->text();
}

void InventoryKpiTile::tap()
{
    if (m_onTap)
        m_onTap();
}

void InventoryKpiTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

InventoryOverviewScreen::InventoryOverviewScreen(ProviderContainer &container, Router *router,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryOverviewScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 4, 8, 4);
    top->addStretch();
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"overviewRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    connect(m_refresh, &QToolButton::clicked, this, &InventoryOverviewScreen::refresh);
    top->addWidget(m_refresh);
    column->addLayout(top);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 8, 16, 16);
    pageColumn->setSpacing(12);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    m_tiles << new InventoryKpiTile(LineIcon::productBox, QString(), {}, page)
            << new InventoryKpiTile(
                   LineIcon::warning, u"Out of stock"_s, [this] { openOutOfStock(); }, page)
            << new InventoryKpiTile(LineIcon::hourglass, u"Batches expiring (30d)"_s, {}, page)
            << new InventoryKpiTile(LineIcon::swap, u"Incoming transfers"_s, {}, page);
    pageColumn->addLayout(m_grid);

    pageColumn->addWidget(styledPlainLabel(u"Quick actions"_s, u"titleMedium"_s, page));
    auto *actionsHost = new QWidget(page);
    m_actionsRow = new FlowLayout(actionsHost, 12, 12);
    pageColumn->addWidget(actionsHost);

    pageColumn->addWidget(styledPlainLabel(u"Recent activity"_s, u"titleMedium"_s, page));
    auto *card = new QFrame(page);
    card->setObjectName(u"activityCard"_s);
    card->setProperty("card", true);
    card->setFrameShape(QFrame::StyledPanel);
    m_activityColumn = new QVBoxLayout(card);
    m_activityColumn->setContentsMargins(0, 8, 0, 8);
    m_activityColumn->setSpacing(0);
    m_activityLoading = new ProgressRing(28, 3.0, QColor(), card);
    m_activityColumn->addWidget(m_activityLoading, 0, Qt::AlignCenter);
    m_activityMessage = plainLabel(QString(), card);
    m_activityMessage->setObjectName(u"activityMessage"_s);
    m_activityMessage->setWordWrap(true);
    m_activityMessage->setContentsMargins(16, 8, 16, 8);
    m_activityColumn->addWidget(m_activityMessage);
    pageColumn->addWidget(card);
    pageColumn->addStretch();
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    const auto redrawOnChange = [this](auto, auto) { redraw(); };
    m_watches.push_back(m_container.listen(inventoryLocationIdProvider, [this](auto, auto) {
        watchKeyed();
        redraw();
    }));
    m_watches.push_back(m_container.listen(inventoryWorkspaceLevelsProvider, redrawOnChange));
    m_watches.push_back(m_container.listen(canWriteInventoryProvider, redrawOnChange));
    m_watches.push_back(m_container.listen(incomingTransfersBadgeProvider, redrawOnChange));
    m_watches.push_back(m_container.listen(canCorrectInventoryCostsProvider, redrawOnChange));
    m_watches.push_back(m_container.listen(inventorySettingsProvider, redrawOnChange));
    m_watches.push_back(m_container.listen(inventoryCanCreateProductsProvider, redrawOnChange));
    watchKeyed();
    layTiles();
    redraw();
}

void InventoryOverviewScreen::watchKeyed()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    // The entries of an older location are let go: their late answers draw nothing.
    m_batchesWatch = m_container.listen(batchesProvider(expiringFilter(location)),
                                        [this](auto, auto) { redraw(); });
    m_activityWatch = m_container.listen(adjustmentsProvider(activityFilter(location)),
                                         [this](auto, auto) { redraw(); });
}

QList<QPushButton *> InventoryOverviewScreen::quickActions() const
{
    return m_actions;
}

QList<QWidget *> InventoryOverviewScreen::activityRows() const
{
    return m_activity;
}

void InventoryOverviewScreen::redraw()
{
    drawTiles();
    drawActions();
    drawActivity();
}

void InventoryOverviewScreen::drawTiles()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    m_tiles[0]->setLabel(location ? u"Active SKUs at this location"_s
                                  : u"Active SKUs across locations"_s);
    const AsyncValue<QList<InventoryLevel>> levels =
        m_container.read(inventoryWorkspaceLevelsProvider);
    if (!levels.isLoading()) {
        m_levelsSettled = true;
        m_levelsSettledFor = location;
    }
    // A load for another location shows the dash, not the figures of the one before.
    const bool current = m_levelsSettled && m_levelsSettledFor == location;
    const std::optional<QList<InventoryLevel>> held = current ? settledValue(levels) : std::nullopt;
    m_tiles[0]->setValue(held ? QString::number(activeSkuCount(*held)) : kDash);
    m_tiles[1]->setValue(held ? QString::number(outOfStockLevelCount(*held)) : kDash);
    const auto batches = settledValue(m_container.read(batchesProvider(expiringFilter(location))));
    m_tiles[2]->setValue(batches ? QString::number(batches->meta().total()) : kDash);
    const auto incoming = settledValue(m_container.read(incomingTransfersBadgeProvider));
    m_tiles[3]->setValue(incoming ? QString::number(*incoming) : kDash);
}

void InventoryOverviewScreen::drawActions()
{
    const BuiltScreens built = m_container.read(builtScreensProvider);
    const auto offers = [&](const QString &location) {
        return m_router && built.offers(*m_router, location);
    };
    InventoryQuickActionRights rights;
    rights.canWrite = m_container.read(canWriteInventoryProvider);
    rights.hasWorkingLocation = m_container.read(inventoryLocationIdProvider).has_value();
    const auto settings = settledValue(m_container.read(inventorySettingsProvider));
    rights.canCorrectCosts = m_container.read(canCorrectInventoryCostsProvider) && settings &&
                             inventoryCapabilityEnabled(*settings, u"cost_corrections"_s);
    rights.canCreateProducts = m_container.read(inventoryCanCreateProductsProvider);
    QList<InventoryQuickAction> shown;
    for (InventoryQuickAction action : inventoryQuickActions(rights)) {
        // An action whose page is not built yet is not offered.
        bool isBuilt = false;
        switch (action) {
        case InventoryQuickAction::receiveStock:
            isBuilt = built.contains(u"InventoryReceiveScreen"_s);
            break;
        case InventoryQuickAction::startCount:
            isBuilt = offers(u"/inventory/counts/new"_s);
            break;
        case InventoryQuickAction::newTransfer:
            isBuilt = offers(u"/inventory/transfers/new"_s);
            break;
        case InventoryQuickAction::viewBatches:
            isBuilt = built.contains(u"InventoryBatchesTab"_s);
            break;
        case InventoryQuickAction::costCorrections:
            isBuilt = built.contains(u"InventoryCostCorrectionsScreen"_s);
            break;
        case InventoryQuickAction::newProduct:
            isBuilt = offers(u"/products/new"_s);
            break;
        }
        if (isBuilt)
            shown << action;
    }
    QStringList labels;
    for (QPushButton *button : std::as_const(m_actions))
        labels << button->text();
    QStringList wanted;
    for (InventoryQuickAction action : shown)
        wanted << inventoryQuickActionLabel(action);
    if (labels == wanted)
        return;
    for (QPushButton *button : std::as_const(m_actions)) {
        m_actionsRow->removeWidget(button);
        button->deleteLater();
    }
    m_actions.clear();
    for (InventoryQuickAction action : shown) {
        QPushButton *button =
            makeButton(ButtonKind::filled, inventoryQuickActionLabel(action), this);
        button->setProperty("tonal", true);
        connect(button, &QPushButton::clicked, this, [this, action] { act(action); });
        m_actionsRow->addWidget(button);
        m_actions << button;
    }
}

void InventoryOverviewScreen::drawActivity()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    const AsyncValue<PaginatedResult<InventoryAdjustment>> page =
        m_container.read(adjustmentsProvider(activityFilter(location)));
    for (QWidget *row : std::as_const(m_activity))
        delete row;
    m_activity.clear();
    m_activityLoading->setVisible(false);
    m_activityMessage->setVisible(false);
    if (page.hasError()) {
        m_activityMessage->setText(u"Failed to load activity: "_s + failureSentence(page.error()));
        m_activityMessage->setVisible(true);
        return;
    }
    if (!page.valueOrNull()) {
        m_activityLoading->setVisible(true);
        return;
    }
    const QList<InventoryAdjustment> &adjustments = page.valueOrNull()->data();
    if (adjustments.isEmpty()) {
        m_activityMessage->setText(u"No recent activity"_s);
        m_activityMessage->setVisible(true);
        return;
    }
    const ColorScheme &colors = appliedTheme().colors();
    QWidget *card = m_activityMessage->parentWidget();
    for (const InventoryAdjustment &adjustment : adjustments) {
        auto *row = new QWidget(card);
        row->setObjectName(u"activityRow"_s);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(16, 6, 16, 6);
        auto *icon = new QLabel(row);
        icon->setPixmap(lineIconPixmap(LineIcon::history, colors.onSurfaceVariant, 24,
                                       row->devicePixelRatioF()));
        line->addWidget(icon);
        auto *texts = new QVBoxLayout;
        QLabel *title = plainLabel(adjustmentRowTitle(adjustment), row);
        title->setObjectName(u"activityTitle"_s);
        texts->addWidget(title);
        QLabel *subtitle =
            styledPlainLabel(adjustmentActivitySubtitle(adjustment), u"bodySmall"_s, row);
        subtitle->setObjectName(u"activitySubtitle"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        QLabel *date = styledPlainLabel(adjustmentActivityDate(adjustment), u"bodySmall"_s, row);
        date->setObjectName(u"activityDate"_s);
        line->addWidget(date);
        m_activityColumn->addWidget(row);
        m_activity << row;
    }
}

void InventoryOverviewScreen::layTiles()
{
    const int width = this->width();
    const int columns = width >= 1100 ? 4 : width >= 700 ? 3 : 2;
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (InventoryKpiTile *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    const double ratio = columns == 4 ? 2.4 : columns == 3 ? 2.0 : 1.7;
    const int tileWidth = qMax(120, (width - 32 - 10 * (columns - 1)) / columns);
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setMinimumHeight(int(tileWidth / ratio));
        m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }
}

void InventoryOverviewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_columns = 0;
    layTiles();
}

void InventoryOverviewScreen::act(InventoryQuickAction action)
{
    // The actions that set selections push nothing: the shell stays on the overview, the back
    // office follows the section.
    switch (action) {
    case InventoryQuickAction::receiveStock:
        m_container.notifier(inventorySectionProvider)->select(InventorySection::receive);
        return;
    case InventoryQuickAction::viewBatches:
        m_container.notifier(inventoryStockTabProvider)->select(1);
        m_container.notifier(inventorySectionProvider)->select(InventorySection::stock);
        return;
    case InventoryQuickAction::startCount:
        if (m_router)
            m_router->push(u"/inventory/counts/new"_s);
        return;
    case InventoryQuickAction::newTransfer:
        if (m_router)
            m_router->push(u"/inventory/transfers/new"_s);
        return;
    case InventoryQuickAction::costCorrections:
        if (m_router)
            m_router->push(u"/inventory/cost-corrections"_s);
        return;
    case InventoryQuickAction::newProduct:
        if (m_router)
            m_router->push(u"/products/new"_s);
        return;
    }
}

void InventoryOverviewScreen::openOutOfStock()
{
    m_container.notifier(inventoryStockViewProvider)->select(InventoryStockView::outOfStock);
    m_container.notifier(inventoryStockTabProvider)->select(0);
    m_container.notifier(inventorySectionProvider)->select(InventorySection::stock);
}

void InventoryOverviewScreen::refresh()
{
    invalidateInventoryStock(m_container);
    m_container.invalidate(adjustmentsProvider);
    m_container.invalidate(batchesProvider);
    m_container.invalidate(incomingTransfersBadgeProvider);
}

} // namespace kelvra

#include "moc_inventory_overview_screen.cpp"
