#include "features/inventory/ui/inventory_admin_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/ui/inventory_badge_icon.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/keyed_host.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kAll = QString::fromLatin1(kAllInventoryLocations);

LineIcon sectionIcon(InventorySection section)
{
    switch (section) {
    case InventorySection::overview:
        return LineIcon::dashboard;
    case InventorySection::receive:
        return LineIcon::inbox;
    case InventorySection::transfers:
        return LineIcon::swap;
    case InventorySection::counts:
        return LineIcon::assignment;
    case InventorySection::stock:
        return LineIcon::productBox;
    }
    return LineIcon::dashboard;
}

} // namespace

InventoryAdminScreen::InventoryAdminScreen(ProviderContainer &container,
                                           QList<InventorySection> sections, PageFactory makePage,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_makePage(std::move(makePage))
    , m_sections(std::move(sections))
{
    setObjectName(u"inventoryAdminScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_offline = plainLabel(u"Offline: stock is cached and may be outdated. Inventory writes "
                           u"require an online connection."_s,
                           this);
    m_offline->setObjectName(u"inventoryOfflineNotice"_s);
    m_offline->setWordWrap(true);
    m_offline->setContentsMargins(16, 8, 16, 8);
    column->addWidget(m_offline);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 8, 16, 8);
    titleRow->setSpacing(16);
    titleRow->addWidget(styledPlainLabel(u"Inventory"_s, u"titleLarge"_s, this));
    auto *pickerColumn = new QVBoxLayout;
    pickerColumn->setSpacing(2);
    m_loadingBar = new QProgressBar(this);
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    pickerColumn->addWidget(m_loadingBar);
    auto *failureRow = new QHBoxLayout;
    m_failure = plainLabel(QString(), this);
    m_failure->setObjectName(u"locationsFailure"_s);
    m_failure->setWordWrap(true);
    failureRow->addWidget(m_failure, 1);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, this);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(locationsProvider); });
    failureRow->addWidget(m_retry);
    pickerColumn->addLayout(failureRow);
    QLabel *pickerLabel = styledPlainLabel(u"Inventory working location"_s, u"bodySmall"_s, this);
    pickerLabel->setObjectName(u"pickerLabel"_s);
    pickerColumn->addWidget(pickerLabel);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(u"inventoryLocationPicker"_s);
    m_picker->setAccessibleName(u"Inventory working location"_s);
    pickerColumn->addWidget(m_picker);
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        m_tasks.start(chooseLocation(m_picker->itemData(index).toString()),
                      u"[Inventory] working location"_s);
    });
    titleRow->addLayout(pickerColumn, 1);
    column->addLayout(titleRow);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"inventorySections"_s);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    for (InventorySection section : std::as_const(m_sections))
        m_tabs->addTab(lineIcon(sectionIcon(section), colors.onSurfaceVariant),
                       inventorySectionLabel(section));
    column->addWidget(m_tabs);

    const auto pages = [this](const QString &, QWidget *parent) -> QWidget * {
        auto *stack = new QStackedWidget(parent);
        for (InventorySection section : std::as_const(m_sections))
            stack->addWidget(m_makePage(section, stack));
        m_pages = stack;
        return stack;
    };
    m_host = new KeyedHost(pages, currentValue(), this);
    column->addWidget(m_host, 1);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0 || index >= m_sections.size())
            return;
        if (m_pages)
            m_pages->setCurrentIndex(index);
        const auto holder = m_container.notifier(inventorySectionProvider);
        if (holder->state() != m_sections[index])
            holder->select(m_sections[index]);
    });

    m_watches.push_back(
        m_container.listen(inventorySectionProvider, [this](auto, auto) { followSection(); }));
    m_watches.push_back(
        m_container.listen(locationsProvider, [this](auto, auto) { drawPicker(); }));
    m_watches.push_back(m_container.listen(inventoryLocationIdProvider, [this](auto, auto) {
        // The pages are made again for the new working location.
        m_host->setKey(currentValue());
        followSection();
        drawPicker();
    }));
    m_watches.push_back(
        m_container.listen(isOnlineProvider, [this](auto, auto) { drawOffline(); }));
    m_watches.push_back(
        m_container.listen(incomingTransfersBadgeProvider, [this](auto, auto) { updateBadge(); }));
    const auto busyChanged = [this](auto, auto) { drawPicker(); };
    m_watches.push_back(m_container.listen(receiveStockControllerProvider, busyChanged));
    m_watches.push_back(m_container.listen(stockCountControllerProvider, busyChanged));
    m_watches.push_back(m_container.listen(stockTransferControllerProvider, busyChanged));
    m_watches.push_back(m_container.listen(inventoryMutationControllerProvider, busyChanged));
    drawOffline();
    drawPicker();
    followSection();
    updateBadge();
}

void InventoryAdminScreen::updateBadge()
{
    const qsizetype index = m_sections.indexOf(InventorySection::transfers);
    if (index < 0)
        return;
    // None while the count loads or after it failed.
    const AsyncValue<std::int64_t> count = m_container.read(incomingTransfersBadgeProvider);
    const int shown = count.hasError() || !count.valueOrNull()
                          ? 0
                          : int(std::clamp<std::int64_t>(*count.valueOrNull(), 0, 9999));
    m_tabs->setTabData(int(index), shown);
    m_tabs->setTabIcon(int(index),
                       inventoryBadgedIcon(LineIcon::swap, appliedTheme().colors().onSurfaceVariant,
                                           LineIconForm::outlined, shown));
}

InventoryAdminScreen::~InventoryAdminScreen() = default;

QWidget *InventoryAdminScreen::currentPage() const
{
    return m_pages ? m_pages->currentWidget() : nullptr;
}

QString InventoryAdminScreen::currentValue() const
{
    return m_container.read(inventoryLocationIdProvider).value_or(kAll);
}

void InventoryAdminScreen::drawOffline()
{
    m_offline->setVisible(!m_container.read(isOnlineProvider));
}

void InventoryAdminScreen::drawPicker()
{
    const AsyncValue<QList<LocationModel>> locations = m_container.read(locationsProvider);
    const bool failed = locations.hasError();
    const bool loaded = !failed && locations.valueOrNull();
    m_loadingBar->setVisible(!failed && !loaded);
    m_failure->setVisible(failed);
    m_retry->setVisible(failed);
    if (failed)
        m_failure->setText(u"Locations unavailable: "_s + failureSentence(locations.error()));
    m_picker->setVisible(loaded);
    if (loaded) {
        const QSignalBlocker quiet(m_picker);
        m_picker->clear();
        m_picker->addItem(u"All locations (read-only)"_s, kAll);
        for (const LocationModel &location : *locations.valueOrNull())
            m_picker->addItem(location.name(), location.id());
        m_picker->setCurrentIndex(qMax(0, m_picker->findData(currentValue())));
    }
    // Not while an inventory action runs anywhere in the workspace.
    const bool busy = m_container.read(receiveStockControllerProvider).isBusy() ||
                      m_container.read(stockCountControllerProvider).isBusy() ||
                      m_container.read(stockTransferControllerProvider).isBusy() ||
                      m_container.read(inventoryMutationControllerProvider).isBusy();
    m_picker->setEnabled(!busy && !m_choosing);
}

QCoro::Task<> InventoryAdminScreen::chooseLocation(QString value)
{
    if (value == currentValue() || m_choosing)
        co_return;
    QPointer<InventoryAdminScreen> self(this);
    m_choosing = true;
    auto asking = confirm(this, u"Change inventory location?"_s,
                          u"Unsaved receiving forms will be cleared. The register location and "
                          u"open sales session will not change."_s,
                          u"Change location"_s, u"Cancel"_s);
    const bool yes = co_await std::move(asking);
    if (!self)
        co_return;
    m_choosing = false;
    if (yes)
        m_container.notifier(inventoryLocationSelectionProvider)->select(value);
    drawPicker();
}

void InventoryAdminScreen::followSection()
{
    const InventorySection section = m_container.read(inventorySectionProvider);
    const qsizetype index = m_sections.indexOf(section);
    if (index < 0)
        return;
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(int(index));
    if (m_pages)
        m_pages->setCurrentIndex(int(index));
}

} // namespace kelvra

#include "moc_inventory_admin_screen.cpp"
