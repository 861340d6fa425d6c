#include "features/inventory/ui/inventory_shell_screen.h"

#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/ui/inventory_badge_icon.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/adaptive_bottom_nav_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kTransfers = 3;
const QString kRegister = u"/"_s;

LineIcon destinationIcon(int index)
{
    static const LineIcon icons[] = {LineIcon::dashboard,  LineIcon::productBox,
                                     LineIcon::inbox,      LineIcon::swap,
                                     LineIcon::assignment, LineIcon::dateRange};
    return icons[index];
}

} // namespace

InventoryShellScreen::InventoryShellScreen(ProviderContainer &container, Router &router,
                                           QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"inventoryShell"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rail = new QWidget(this);
    m_rail->setObjectName(u"inventoryRail"_s);
    m_railColumn = new QVBoxLayout(m_rail);
    m_railColumn->setContentsMargins(8, 8, 8, 8);
    m_railColumn->setSpacing(4);
    row->addWidget(m_rail);
    m_railDivider = divider(this, Qt::Vertical);
    row->addWidget(m_railDivider);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (child)
        m_column->addWidget(child, 1);
    row->addLayout(m_column, 1);

    const BuiltScreens built = m_container.read(builtScreensProvider);
    for (int i = 0; i < inventoryDestinations().size(); ++i) {
        if (built.offers(router, inventoryDestinations()[i].route))
            m_offered << i;
    }
    connect(&router, &Router::changed, this, &InventoryShellScreen::rebuild);
    m_badgeWatch =
        m_container.listen(incomingTransfersBadgeProvider, [this](auto, auto) { rebuild(); });
    m_wide = width() >= kRailBreakpoint;
    m_extended = width() >= kExtendedRailBreakpoint;
    rebuild();
}

InventoryShellScreen::~InventoryShellScreen() = default;

int InventoryShellScreen::currentIndex() const
{
    return m_router ? inventoryDestinationIndex(m_router->location()) : 0;
}

void InventoryShellScreen::onTap(int index)
{
    if (!m_router || index < 0 || index >= inventoryDestinations().size())
        return;
    const QString &route = inventoryDestinations()[index].route;
    if (m_router->location() == route)
        return;
    m_router->go(route);
}

int InventoryShellScreen::badgeCount() const
{
    const AsyncValue<std::int64_t> count = m_container.read(incomingTransfersBadgeProvider);
    if (count.hasError() || !count.valueOrNull())
        return 0;
    return int(std::clamp<std::int64_t>(*count.valueOrNull(), 0, 9999));
}

bool InventoryShellScreen::isRailShown() const
{
    return m_wide;
}

void InventoryShellScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kRailBreakpoint;
    const bool extended = event->size().width() >= kExtendedRailBreakpoint;
    if (wide != m_wide || extended != m_extended || !m_built) {
        m_wide = wide;
        m_extended = extended;
        rebuild();
    }
}

void InventoryShellScreen::rebuild()
{
    m_built = true;
    m_rail->setVisible(m_wide);
    m_railDivider->setVisible(m_wide);
    buildRail();
    buildBar();
}

void InventoryShellScreen::buildRail()
{
    for (QAbstractButton *item : std::as_const(m_railItems)) {
        m_railColumn->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_railItems.clear();
    while (QLayoutItem *item = m_railColumn->takeAt(0)) {
        if (item->widget() && item->widget() != m_exit) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    if (!m_wide)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const int current = currentIndex();
    for (int index : std::as_const(m_offered)) {
        const bool selected = index == current;
        auto *item = new QToolButton(m_rail);
        item->setObjectName(u"railItem_"_s + QString::number(index));
        item->setProperty("destination", index);
        item->setText(inventoryDestinations()[index].label);
        const int badge = index == kTransfers ? badgeCount() : 0;
        item->setProperty("badgeCount", badge);
        item->setIcon(inventoryBadgedIcon(
            destinationIcon(index), selected ? colors.primary : colors.onSurfaceVariant,
            selected ? LineIconForm::filled : LineIconForm::outlined, badge));
        item->setIconSize(QSize(24, 24));
        item->setToolButtonStyle(m_extended ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonTextUnderIcon);
        item->setAutoRaise(true);
        item->setCheckable(true);
        item->setChecked(selected);
        item->setCursor(Qt::PointingHandCursor);
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(item, &QToolButton::clicked, this, [this, index, item, selected] {
            item->setChecked(selected);
            onTap(index);
        });
        m_railColumn->addWidget(item);
        m_railItems << item;
    }
    m_railColumn->addStretch();
    if (!m_exit) {
        m_exit = new QToolButton(m_rail);
        m_exit->setObjectName(u"exitToPos"_s);
        m_exit->setToolTip(u"Exit to POS"_s);
        m_exit->setAutoRaise(true);
        m_exit->setIcon(lineIcon(LineIcon::pointOfSale, colors.onSurfaceVariant));
        m_exit->setIconSize(QSize(24, 24));
        connect(m_exit, &QToolButton::clicked, this, [this] {
            if (m_router)
                m_router->go(kRegister);
        });
    }
    m_railColumn->addWidget(m_exit, 0, Qt::AlignHCenter);
    m_rail->setFixedWidth(m_extended ? 220 : 88);
}

void InventoryShellScreen::buildBar()
{
    if (m_bar) {
        // Its item may be the one whose tap started this build.
        m_column->removeWidget(m_bar);
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }
    if (m_wide)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const int current = currentIndex();
    QList<AdaptiveBottomNavDestination> items;
    QList<int> indices;
    for (int index : std::as_const(m_offered)) {
        if (index >= kInventoryBarDestinations)
            continue;
        const int badge = index == kTransfers ? badgeCount() : 0;
        items.append(
            {lineIcon(destinationIcon(index), colors.onSurfaceVariant),
             lineIcon(destinationIcon(index), colors.primary, QColor(), LineIconForm::filled),
             inventoryDestinations()[index].label, badge});
        indices << index;
    }
    const int selected = current < kInventoryBarDestinations ? int(indices.indexOf(current)) : -1;
    QPointer<InventoryShellScreen> self(this);
    m_bar = new AdaptiveBottomNavBar(
        items, selected,
        [self, indices](int position) {
            if (self && position >= 0 && position < indices.size())
                self->onTap(indices[position]);
        },
        [self] {
            if (self)
                self->m_tasks.start(self->showMoreSheet(), u"[Inventory] more sheet"_s);
        },
        current >= kInventoryBarDestinations, this);
    m_column->addWidget(m_bar);
}

QCoro::Task<> InventoryShellScreen::showMoreSheet()
{
    if (m_sheet)
        co_return;
    QPointer<InventoryShellScreen> self(this);
    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(u"inventoryMoreSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    auto *handle = new QFrame(content);
    handle->setObjectName(u"dragHandle"_s);
    handle->setFixedSize(32, 4);
    handle->setStyleSheet(
        QStringLiteral("background:%1;border-radius:2px;").arg(colors.outline.name()));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    QString chosen;
    QPointer<BottomSheet> guard(sheet);
    const auto addRow = [&](const QString &name, LineIcon icon, const QString &label,
                            const QString &route) {
        auto *row = new QToolButton(content);
        row->setObjectName(name);
        row->setText(label);
        row->setIcon(lineIcon(icon, colors.onSurfaceVariant));
        row->setIconSize(QSize(22, 22));
        row->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->setAutoRaise(true);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setMinimumHeight(48);
        connect(row, &QToolButton::clicked, content, [guard, &chosen, route] {
            chosen = route;
            if (guard)
                guard->accept();
        });
        column->addWidget(row);
    };
    for (int index : std::as_const(m_offered)) {
        if (index < kInventoryBarDestinations)
            continue;
        addRow(u"moreRow_"_s + QString::number(index), destinationIcon(index),
               inventoryDestinations()[index].label, inventoryDestinations()[index].route);
    }
    column->addWidget(divider(content));
    addRow(u"moreExitToPos"_s, LineIcon::pointOfSale, u"Exit to POS"_s, kRegister);
    sheet->setContent(content);
    auto shown = sheet->execAsync();
    co_await std::move(shown);
    if (!self || chosen.isEmpty() || !m_router)
        co_return;
    if (m_router->location() != chosen)
        m_router->go(chosen);
}

} // namespace kelvra

#include "moc_inventory_shell_screen.cpp"
