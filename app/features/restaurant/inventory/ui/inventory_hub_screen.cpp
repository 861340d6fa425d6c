#include "features/restaurant/inventory/ui/inventory_hub_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/inventory/state/purchase_order_forms.h"
#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"
#include "features/restaurant/inventory/ui/inventory_hub_dialogs.h"
#include "features/restaurant/inventory/ui/purchase_order_dialogs.h"
#include "features/restaurant/inventory/ui/purchase_order_editor.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

enum InventoryBody { listBody, emptyBody, failedBody, loadingBody };

const QString &inventoryTabSection(int tab)
{
    static const QString sections[] = {u"stock"_s, u"ingredients"_s, u"suppliers"_s,
                                       u"purchaseOrders"_s, u"waste"_s};
    return sections[tab];
}

// `over` laid on `base` at `alpha`.
QColor inventoryTint(const QColor &base, const QColor &over, double alpha)
{
    return QColor::fromRgbF(float(base.redF() * (1 - alpha) + over.redF() * alpha),
                            float(base.greenF() * (1 - alpha) + over.greenF() * alpha),
                            float(base.blueF() * (1 - alpha) + over.blueF() * alpha));
}

ServiceBoardStep inventoryStep(const QString &label, ButtonKind kind, LineIcon icon, int code,
                               bool enabled, bool danger = false)
{
    return {label, kind, icon, code, danger, enabled};
}

} // namespace

void InventoryFilterProxy::setKeys(QList<Key> keys)
{
    m_keys = std::move(keys);
    invalidateFilter();
}

void InventoryFilterProxy::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    invalidateFilter();
}

void InventoryFilterProxy::setLocation(const QString &location)
{
    if (location == m_location)
        return;
    m_location = location;
    invalidateFilter();
}

void InventoryFilterProxy::setLowOnly(bool lowOnly)
{
    if (lowOnly == m_lowOnly)
        return;
    m_lowOnly = lowOnly;
    invalidateFilter();
}

bool InventoryFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (sourceRow < 0 || sourceRow >= m_keys.size())
        return false;
    const Key &key = m_keys.at(sourceRow);
    if (!m_location.isEmpty() && key.location != m_location)
        return false;
    if (m_lowOnly && !key.low)
        return false;
    return restaurantinventory::matchesSearch(key.searchTexts, m_search);
}

InventoryHubScreen::InventoryHubScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"InventoryHubScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->setObjectName(u"inventoryHubAppBar"_s);
    bar->addTitle(u"Inventory"_s);
    bar->addStretch(1);
    m_refresh =
        bar->addButton({u"inventoryHubRefresh"_s, LineIcon::refresh, u"Refresh inventory"_s});
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"inventory load"_s); });
    m_refreshRing = addRefreshRing(m_refresh, u"inventoryHubRefreshRing"_s);
    column->addWidget(bar);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"inventoryHubTabs"_s);
    for (const QString &label :
         {u"Stock"_s, u"Ingredients"_s, u"Suppliers"_s, u"Purchase Orders"_s, u"Waste"_s})
        m_tabs->addTab(label);
    column->addWidget(m_tabs);

    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 4);
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"inventoryHubSearch"_s);
    m_search->setPlaceholderText(u"Search inventory"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(
        QIcon(lineIconPixmap(LineIcon::search, appliedTheme().colors().onSurfaceVariant)),
        QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &InventoryHubScreen::setSearch);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_error = new RestaurantErrorBand(u"inventoryHub"_s, this);
    connect(m_error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    column->addWidget(m_error);

    auto *filters = new QWidget(this);
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(12, 4, 12, 4);
    filterRow->addWidget(plainLabel(u"Storage location"_s, filters));
    m_location = new QComboBox(filters);
    m_location->setObjectName(u"inventoryHubLocation"_s);
    m_location->addItem(u"main"_s);
    connect(m_location, &QComboBox::currentTextChanged, this, [this](const QString &location) {
        if (location.isEmpty() || location == m_selectedLocation)
            return;
        m_selectedLocation = location;
        m_filters.at(stockTab)->setLocation(location);
    });
    filterRow->addWidget(m_location);
    m_lowStock = new QCheckBox(u"Low stock"_s, filters);
    m_lowStock->setObjectName(u"inventoryHubLowStock"_s);
    connect(m_lowStock, &QCheckBox::toggled, this,
            [this](bool on) { m_filters.at(stockTab)->setLowOnly(on); });
    filterRow->addWidget(m_lowStock);
    filterRow->addStretch(1);
    const ColorScheme &colors = appliedTheme().colors();
    m_count =
        makeButton(ButtonKind::text, QIcon(lineIconPixmap(LineIcon::assignment, colors.primary)),
                   u"Count"_s, filters);
    m_count->setObjectName(u"inventoryHubCount"_s);
    connect(m_count, &QPushButton::clicked, this, &InventoryHubScreen::openCount);
    filterRow->addWidget(m_count);
    m_variance =
        makeButton(ButtonKind::text, QIcon(lineIconPixmap(LineIcon::insights, colors.primary)),
                   u"Variance"_s, filters);
    m_variance->setObjectName(u"inventoryHubVariance"_s);
    connect(m_variance, &QPushButton::clicked, this, &InventoryHubScreen::openVariance);
    filterRow->addWidget(m_variance);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(sectionPage(stockTab, QString(), filters));
    m_pages->addWidget(sectionPage(ingredientsTab, u"New Ingredient"_s, nullptr));
    m_pages->addWidget(sectionPage(suppliersTab, u"New Supplier"_s, nullptr));
    m_pages->addWidget(sectionPage(ordersTab, u"New Purchase Order"_s, nullptr));
    m_pages->addWidget(sectionPage(wasteTab, u"Log Waste"_s, nullptr));
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    column->addWidget(m_pages, 1);
    m_filters.at(stockTab)->setLocation(m_selectedLocation);
    connect(m_new.at(ingredientsTab), &QPushButton::clicked, this,
            [this] { openEditor(true, std::nullopt); });
    connect(m_new.at(suppliersTab), &QPushButton::clicked, this,
            [this] { openEditor(false, std::nullopt); });
    connect(m_new.at(wasteTab), &QPushButton::clicked, this, &InventoryHubScreen::openWaste);
    connect(m_new.at(ordersTab), &QPushButton::clicked, this, &InventoryHubScreen::openNewOrder);

    m_state = m_container.listen(
        restaurantInventoryProvider,
        [this](const RestaurantInventoryState *, const RestaurantInventoryState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"inventory load"_s); });
}

InventoryHubScreen::~InventoryHubScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<RestaurantInventoryNotifier> InventoryHubScreen::holder() const
{
    return m_container.notifier(restaurantInventoryProvider);
}

QWidget *InventoryHubScreen::sectionPage(Tab tab, const QString &newLabel, QWidget *filters)
{
    const QString name = u"inventoryHub_"_s + inventoryTabSection(tab);
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (filters)
        column->addWidget(filters);
    if (!newLabel.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(12, 4, 12, 4);
        row->addStretch(1);
        m_new.at(tab) =
            makeButton(ButtonKind::filled,
                       QIcon(lineIconPixmap(LineIcon::plus, appliedTheme().colors().onPrimary)),
                       newLabel, page);
        m_new.at(tab)->setObjectName(name + u"New"_s);
        row->addWidget(m_new.at(tab));
        column->addLayout(row);
    }
    m_errorRows.at(tab) = new QWidget(page);
    auto *errorRow = new QHBoxLayout(m_errorRows.at(tab));
    errorRow->setContentsMargins(12, 4, 12, 4);
    auto *icon = new QLabel(m_errorRows.at(tab));
    icon->setPixmap(lineIconPixmap(LineIcon::error, appliedTheme().colors().error, 20));
    errorRow->addWidget(icon);
    m_sectionErrors.at(tab) = plainLabel(QString(), m_errorRows.at(tab));
    m_sectionErrors.at(tab)->setObjectName(name + u"Error"_s);
    m_sectionErrors.at(tab)->setWordWrap(true);
    errorRow->addWidget(m_sectionErrors.at(tab), 1);
    m_retry.at(tab) = makeButton(
        ButtonKind::text, QIcon(lineIconPixmap(LineIcon::refresh, appliedTheme().colors().primary)),
        u"Retry"_s, m_errorRows.at(tab));
    m_retry.at(tab)->setObjectName(name + u"Retry"_s);
    connect(m_retry.at(tab), &QPushButton::clicked, this, [this, tab] {
        m_tasks.start(holder()->loadSection(inventoryTabSection(tab)), u"inventory section"_s);
    });
    errorRow->addWidget(m_retry.at(tab));
    column->addWidget(m_errorRows.at(tab));
    m_progress.at(tab) = new QProgressBar(page);
    m_progress.at(tab)->setObjectName(name + u"Progress"_s);
    m_progress.at(tab)->setRange(0, 0);
    m_progress.at(tab)->setTextVisible(false);
    m_progress.at(tab)->setFixedHeight(3);
    column->addWidget(m_progress.at(tab));

    m_bodies.at(tab) = new QStackedWidget(page);
    m_lists.at(tab) = new QListView(m_bodies.at(tab));
    m_lists.at(tab)->setObjectName(name + u"List"_s);
    m_lists.at(tab)->setFrameShape(QFrame::NoFrame);
    m_lists.at(tab)->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lists.at(tab)->setResizeMode(QListView::Adjust);
    m_lists.at(tab)->setSelectionMode(QAbstractItemView::NoSelection);
    m_lists.at(tab)->setUniformItemSizes(tab == stockTab || tab == wasteTab);
    m_models.at(tab) = new ServiceBoardModel(m_lists.at(tab));
    m_filters.at(tab) = new InventoryFilterProxy(m_lists.at(tab));
    m_filters.at(tab)->setSourceModel(m_models.at(tab));
    m_lists.at(tab)->setModel(m_filters.at(tab));
    auto *delegate = new ServiceBoardDelegate(m_lists.at(tab));
    connect(delegate, &ServiceBoardDelegate::stepChosen, this,
            [this, tab](const QString &id, int code) { runStep(tab, id, code); });
    m_lists.at(tab)->setItemDelegate(delegate);
    connect(m_lists.at(tab), &QListView::clicked, this,
            [this, tab](const QModelIndex &index) { openCard(tab, index.row()); });
    m_bodies.at(tab)->addWidget(m_lists.at(tab));
    const QString empties[] = {u"No stock data"_s, u"No ingredients yet"_s, u"No suppliers yet"_s,
                               u"No purchase orders"_s, u"No waste logged"_s};
    m_empty.at(tab) = styledPlainLabel(empties[tab], u"titleMedium"_s, m_bodies.at(tab));
    m_empty.at(tab)->setObjectName(name + u"None"_s);
    m_empty.at(tab)->setProperty("muted", true);
    m_empty.at(tab)->setAlignment(Qt::AlignCenter);
    m_bodies.at(tab)->addWidget(m_empty.at(tab));
    QLabel *failed =
        styledPlainLabel(u"Data could not be loaded"_s, u"titleMedium"_s, m_bodies.at(tab));
    failed->setObjectName(name + u"Failed"_s);
    failed->setAlignment(Qt::AlignCenter);
    m_bodies.at(tab)->addWidget(failed);
    auto *loading = new QWidget(m_bodies.at(tab));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(28, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_bodies.at(tab)->addWidget(loading);
    column->addWidget(m_bodies.at(tab), 1);
    return page;
}

QString InventoryHubScreen::bodyShown(Tab tab) const
{
    static const QString names[] = {u"list"_s, u"empty"_s, u"failed"_s, u"loading"_s};
    return names[m_bodies.at(tab)->currentIndex()];
}

void InventoryHubScreen::present()
{
    const RestaurantInventoryState state = m_container.read(restaurantInventoryProvider);
    showRefreshing(m_refresh, m_refreshRing, state.isLoading);
    m_refresh->setEnabled(!state.isLoading);
    m_error->showError(state.error);
    m_count->setEnabled(!state.isSaving);
    for (QPushButton *button : m_new)
        if (button)
            button->setEnabled(!state.isSaving);

    const ColorScheme &colors = appliedTheme().colors();
    // The writing steps are disabled while a write runs; their cards are drawn again then.
    const bool savingChanged = !m_built || state.isSaving != m_shown.isSaving;
    const bool canWrite = !state.isSaving;
    if (savingChanged || state.stock != m_shown.stock) {
        QList<ServiceBoardRow> rows;
        QList<InventoryFilterProxy::Key> keys;
        rows.reserve(state.stock.size());
        keys.reserve(state.stock.size());
        for (qsizetype i = 0; i < state.stock.size(); ++i) {
            const InventoryStockRow &stock = state.stock.at(i);
            ServiceBoardRow row;
            row.id = QString::number(i);
            const bool low = stock.isLow();
            row.icon = low ? LineIcon::warning : LineIcon::productBox;
            row.iconColor = low ? colors.error : colors.primary;
            if (low)
                row.cardFill = inventoryTint(colors.surface, colors.error, 0.14);
            row.title = stock.name;
            row.lines = {inventoryStockSubtitle(stock)};
            row.steps = {inventoryStep(u"Stock history"_s, ButtonKind::text, LineIcon::history,
                                       historyStep, true),
                         inventoryStep(u"Adjust"_s, ButtonKind::outlined, LineIcon::tune,
                                       adjustStep, canWrite)};
            rows.append(std::move(row));
            keys.append({stock.searchTexts, stock.locationOrMain(), low});
        }
        m_models.at(stockTab)->setRows(std::move(rows));
        m_filters.at(stockTab)->setKeys(std::move(keys));
    }
    if (savingChanged || state.ingredients != m_shown.ingredients) {
        QList<ServiceBoardRow> rows;
        QList<InventoryFilterProxy::Key> keys;
        for (qsizetype i = 0; i < state.ingredients.size(); ++i) {
            const InventoryIngredient &ingredient = state.ingredients.at(i);
            ServiceBoardRow row;
            row.id = QString::number(i);
            row.icon = LineIcon::restaurant;
            row.iconColor = colors.tertiary;
            row.title = inventoryDisplayName(ingredient.name);
            if (const std::optional<QString> details = inventoryIngredientDetails(ingredient))
                row.lines = {*details};
            row.steps = {
                inventoryStep(u"Edit"_s, ButtonKind::text, LineIcon::edit, editStep, canWrite),
                inventoryStep(u"Adjust Stock"_s, ButtonKind::text, LineIcon::tune, adjustStep,
                              canWrite),
                inventoryStep(u"Delete"_s, ButtonKind::text, LineIcon::bin, deleteStep, canWrite,
                              true)};
            rows.append(std::move(row));
            keys.append({ingredient.searchTexts, QString(), false});
        }
        m_models.at(ingredientsTab)->setRows(std::move(rows));
        m_filters.at(ingredientsTab)->setKeys(std::move(keys));
    }
    if (savingChanged || state.suppliers != m_shown.suppliers) {
        QList<ServiceBoardRow> rows;
        QList<InventoryFilterProxy::Key> keys;
        for (qsizetype i = 0; i < state.suppliers.size(); ++i) {
            const InventorySupplier &supplier = state.suppliers.at(i);
            ServiceBoardRow row;
            row.id = QString::number(i);
            row.icon = LineIcon::localShipping;
            row.iconColor = colors.primary;
            row.title = inventoryDisplayName(supplier.name);
            if (const std::optional<QString> details = inventorySupplierDetails(supplier))
                row.lines = {*details};
            row.steps = {
                inventoryStep(u"Edit"_s, ButtonKind::text, LineIcon::edit, editStep, canWrite),
                inventoryStep(u"Delete"_s, ButtonKind::text, LineIcon::bin, deleteStep, canWrite,
                              true)};
            rows.append(std::move(row));
            keys.append({supplier.searchTexts, QString(), false});
        }
        m_models.at(suppliersTab)->setRows(std::move(rows));
        m_filters.at(suppliersTab)->setKeys(std::move(keys));
    }
    if (savingChanged || state.purchaseOrders != m_shown.purchaseOrders) {
        QList<ServiceBoardRow> rows;
        QList<InventoryFilterProxy::Key> keys;
        rows.reserve(state.purchaseOrders.size());
        keys.reserve(state.purchaseOrders.size());
        for (const InventoryPurchaseOrder &order : state.purchaseOrders) {
            ServiceBoardRow row;
            // Rows cannot be opened while a write runs.
            row.id = canWrite ? order.id : QString();
            row.icon = LineIcon::longReceipt;
            row.iconColor = colors.primary;
            row.title = u"PO #"_s + order.number;
            row.trailing = purchaseOrderTotalText(order.totalCents);
            row.lines = {order.supplierLabel + u" · "_s + order.status};
            rows.append(std::move(row));
            keys.append({order.searchTexts, QString(), false});
        }
        m_models.at(ordersTab)->setRows(std::move(rows));
        m_filters.at(ordersTab)->setKeys(std::move(keys));
    }
    if (!m_built || state.waste != m_shown.waste) {
        QList<ServiceBoardRow> rows;
        QList<InventoryFilterProxy::Key> keys;
        for (qsizetype i = 0; i < state.waste.size(); ++i) {
            const InventoryWasteEntry &entry = state.waste.at(i);
            ServiceBoardRow row;
            row.id = QString::number(i);
            row.icon = LineIcon::bin;
            row.iconColor = colors.error;
            row.title = entry.title;
            row.lines = {inventoryWasteSubtitle(entry), entry.day};
            rows.append(std::move(row));
            keys.append({entry.searchTexts, QString(), false});
        }
        m_models.at(wasteTab)->setRows(std::move(rows));
        m_filters.at(wasteTab)->setKeys(std::move(keys));
    }
    presentLocations(state);
    m_shown = state;
    m_built = true;
    for (int tab = stockTab; tab <= wasteTab; ++tab)
        presentSection(Tab(tab), state);
}

void InventoryHubScreen::presentLocations(const RestaurantInventoryState &state)
{
    const QStringList choices = inventoryLocationChoices(state.stock, m_selectedLocation);
    QStringList shown;
    for (int i = 0; i < m_location->count(); ++i)
        shown.append(m_location->itemText(i));
    if (shown == choices)
        return;
    const QSignalBlocker quiet(m_location);
    m_location->clear();
    m_location->addItems(choices);
    m_location->setCurrentText(m_selectedLocation);
}

void InventoryHubScreen::presentSection(Tab tab, const RestaurantInventoryState &state)
{
    const QString &section = inventoryTabSection(tab);
    const bool empty = state.isEmpty(section);
    const bool loading = state.loadingSections.contains(section);
    const std::optional<QString> error =
        state.sectionErrors.contains(section)
            ? std::optional<QString>(state.sectionErrors.value(section))
            : std::nullopt;
    if (loading && empty) {
        m_errorRows.at(tab)->hide();
        m_progress.at(tab)->hide();
        m_bodies.at(tab)->setCurrentIndex(loadingBody);
        return;
    }
    m_errorRows.at(tab)->setVisible(error.has_value());
    m_sectionErrors.at(tab)->setText(error.value_or(QString()));
    m_progress.at(tab)->setVisible(loading);
    if (error && empty) {
        m_bodies.at(tab)->setCurrentIndex(failedBody);
        return;
    }
    int body = listBody;
    if (tab == stockTab && empty)
        body = state.isLoading ? loadingBody : emptyBody;
    else if (tab == wasteTab)
        body = m_filters.at(tab)->rowCount() == 0 ? emptyBody : listBody;
    else if (empty)
        body = emptyBody;
    m_bodies.at(tab)->setCurrentIndex(body);
}

void InventoryHubScreen::setSearch(const QString &typed)
{
    const QString search = inventorySearchText(typed);
    if (search == m_searchText)
        return;
    m_searchText = search;
    for (InventoryFilterProxy *filter : m_filters)
        filter->setSearch(search);
    presentSection(wasteTab, m_shown);
}

void InventoryHubScreen::chooseStep(Tab tab, int row, Step step)
{
    const QModelIndex source = m_filters.at(tab)->mapToSource(m_filters.at(tab)->index(row, 0));
    if (!source.isValid())
        return;
    runStep(tab, m_models.at(tab)->row(source.row()).id, step);
}

void InventoryHubScreen::openCard(Tab tab, int row)
{
    if (tab == ingredientsTab || tab == suppliersTab) {
        chooseStep(tab, row, editStep);
        return;
    }
    if (tab != ordersTab || m_shown.isSaving)
        return;
    const QModelIndex source = m_filters.at(tab)->mapToSource(m_filters.at(tab)->index(row, 0));
    if (source.isValid() && source.row() < m_shown.purchaseOrders.size())
        openOrder(m_shown.purchaseOrders.at(source.row()).id);
}

void InventoryHubScreen::runStep(Tab tab, const QString &id, int code)
{
    bool read = false;
    const int position = id.toInt(&read);
    if (!read || position < 0)
        return;
    if (tab == stockTab && position < m_shown.stock.size()) {
        const InventoryStockRow &row = m_shown.stock.at(position);
        if (code == historyStep)
            openHistory(row.ingredientId);
        else if (code == adjustStep && !m_shown.isSaving)
            openAdjust(row.ingredientId, row.name, row.unit, row.location);
        return;
    }
    if (tab == ingredientsTab && position < m_shown.ingredients.size()) {
        const InventoryIngredient &ingredient = m_shown.ingredients.at(position);
        if (code == editStep)
            openEditor(true, position);
        else if (code == adjustStep && !m_shown.isSaving)
            openAdjust(ingredient.id, inventoryDisplayName(ingredient.name),
                       ingredient.storageUnit.value_or(QString()), std::nullopt);
        else if (code == deleteStep && !m_shown.isSaving)
            confirmDelete(true, position);
        return;
    }
    if (tab == suppliersTab && position < m_shown.suppliers.size()) {
        if (code == editStep)
            openEditor(false, position);
        else if (code == deleteStep && !m_shown.isSaving)
            confirmDelete(false, position);
    }
}

void InventoryHubScreen::snack(const QString &text, bool retry)
{
    SnackBarOptions options;
    options.clock = m_container.read(clockProvider);
    if (retry) {
        QPointer<InventoryHubScreen> self(this);
        options.actionLabel = u"Retry"_s;
        options.persistUntilAction = true;
        options.onAction = [self] {
            if (self)
                self->run(self->holder()->retryUncertainWrite());
        };
    }
    SnackBar::show(this, text, std::move(options));
}

void InventoryHubScreen::run(QCoro::Task<RestaurantInventoryWrite> write)
{
    const auto reporting = [](QPointer<InventoryHubScreen> screen,
                              std::shared_ptr<RestaurantInventoryNotifier> held,
                              QCoro::Task<RestaurantInventoryWrite> writing) -> QCoro::Task<> {
        const RestaurantInventoryWrite outcome = co_await std::move(writing);
        if (!screen)
            co_return;
        switch (outcome) {
        case RestaurantInventoryWrite::saved:
            screen->snack(u"Inventory updated"_s);
            break;
        case RestaurantInventoryWrite::uncertain:
            screen->snack(RestaurantInventoryNotifier::uncertainMessage(), true);
            break;
        case RestaurantInventoryWrite::failed:
        case RestaurantInventoryWrite::busy:
            screen->snack(held->state().error.value_or(u"Update failed. Retry."_s));
            break;
        }
    };
    m_tasks.start(reporting(QPointer<InventoryHubScreen>(this), holder(), std::move(write)),
                  u"inventory write"_s);
}

void InventoryHubScreen::openAdjust(QString ingredientId, QString name, QString unit,
                                    std::optional<QString> location)
{
    const auto adjusting = [](QPointer<InventoryHubScreen> screen, QString ingredientId,
                              QString name, QString unit,
                              std::optional<QString> location) -> QCoro::Task<> {
        HeldDialog dialog(new InventoryAdjustDialog(name, unit, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        screen->run(screen->holder()->adjust(dialog->delta(), ingredientId,
                                             location.value_or(screen->m_selectedLocation),
                                             dialog->reason()));
    };
    m_tasks.start(adjusting(QPointer<InventoryHubScreen>(this), std::move(ingredientId),
                            std::move(name), std::move(unit), std::move(location)),
                  u"inventory adjust"_s);
}

void InventoryHubScreen::openHistory(QString ingredientId)
{
    const auto showing = [](QPointer<InventoryHubScreen> screen,
                            QString ingredientId) -> QCoro::Task<> {
        std::optional<QList<InventoryReportLine>> lines;
        try {
            auto reading = screen->holder()->history(std::move(ingredientId));
            lines = co_await std::move(reading);
        } catch (...) {
        }
        if (!screen)
            co_return;
        if (!lines) {
            screen->snack(u"Stock history could not be loaded. Retry."_s);
            co_return;
        }
        HeldDialog dialog(new InventoryReportDialog(u"Stock History"_s, *lines, screen));
        co_await showModal(dialog.get());
    };
    m_tasks.start(showing(QPointer<InventoryHubScreen>(this), std::move(ingredientId)),
                  u"inventory history"_s);
}

void InventoryHubScreen::openCount()
{
    if (m_shown.ingredients.isEmpty()) {
        openEditor(true, std::nullopt);
        return;
    }
    const auto counting = [](QPointer<InventoryHubScreen> screen,
                             QList<InventoryIngredient> ingredients,
                             QList<InventoryStockRow> stock) -> QCoro::Task<> {
        HeldDialog dialog(
            new InventoryCountDialog(ingredients, stock, screen->m_selectedLocation, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        screen->run(screen->holder()->countStock(dialog->lines(), screen->m_selectedLocation));
    };
    m_tasks.start(counting(QPointer<InventoryHubScreen>(this), m_shown.ingredients, m_shown.stock),
                  u"inventory count"_s);
}

void InventoryHubScreen::openVariance()
{
    const auto showing = [](QPointer<InventoryHubScreen> screen, QDate today) -> QCoro::Task<> {
        HeldDialog range(
            new DateRangeDialog(QDate(2020, 1, 1), today, today.addDays(-30), today, screen));
        const int chosen = co_await showModal(range.get());
        if (!screen || !range || chosen != QDialog::Accepted)
            co_return;
        std::optional<QList<InventoryReportLine>> lines;
        try {
            auto reading = screen->holder()->variance(range->startDay(), range->endDay());
            lines = co_await std::move(reading);
        } catch (...) {
        }
        if (!screen)
            co_return;
        if (!lines) {
            screen->snack(u"Count variance could not be loaded. Retry."_s);
            co_return;
        }
        HeldDialog dialog(new InventoryReportDialog(u"Count Variance"_s, *lines, screen));
        co_await showModal(dialog.get());
    };
    const QDate today = m_container.read(clockProvider)->now().date();
    m_tasks.start(showing(QPointer<InventoryHubScreen>(this), today), u"inventory variance"_s);
}

void InventoryHubScreen::openEditor(bool ingredient, std::optional<int> position)
{
    InventoryEntityForm form =
        ingredient ? InventoryEntityForm::forIngredient(
                         position ? &m_shown.ingredients.at(*position) : nullptr)
                   : InventoryEntityForm::forSupplier(position ? &m_shown.suppliers.at(*position)
                                                               : nullptr);
    const auto editing = [](QPointer<InventoryHubScreen> screen,
                            InventoryEntityForm form) -> QCoro::Task<> {
        HeldDialog dialog(new InventoryEntityDialog(form, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted || !dialog->body())
            co_return;
        if (form.isIngredient())
            screen->run(screen->holder()->saveIngredient(*dialog->body(), form.existingId()));
        else
            screen->run(screen->holder()->saveSupplier(*dialog->body(), form.existingId()));
    };
    m_tasks.start(editing(QPointer<InventoryHubScreen>(this), std::move(form)),
                  u"inventory editor"_s);
}

void InventoryHubScreen::openWaste()
{
    if (m_shown.ingredients.isEmpty()) {
        SnackBarOptions options;
        options.clock = m_container.read(clockProvider);
        options.duration = snack_duration::standard;
        SnackBar::show(this, u"Add an ingredient first"_s, std::move(options));
        return;
    }
    const auto logging = [](QPointer<InventoryHubScreen> screen,
                            QList<InventoryIngredient> ingredients) -> QCoro::Task<> {
        HeldDialog dialog(new InventoryWasteDialog(ingredients, screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted || dialog->ingredientId().isEmpty())
            co_return;
        screen->run(screen->holder()->recordWaste(dialog->ingredientId(),
                                                  screen->m_selectedLocation, dialog->quantity(),
                                                  dialog->reason()));
    };
    m_tasks.start(logging(QPointer<InventoryHubScreen>(this), m_shown.ingredients),
                  u"inventory waste"_s);
}

void InventoryHubScreen::confirmDelete(bool ingredient, int position)
{
    const QString id =
        ingredient ? m_shown.ingredients.at(position).id : m_shown.suppliers.at(position).id;
    const QString name = inventoryDisplayName(ingredient ? m_shown.ingredients.at(position).name
                                                         : m_shown.suppliers.at(position).name);
    const auto deleting = [](QPointer<InventoryHubScreen> screen, bool ingredient, QString id,
                             QString name) -> QCoro::Task<> {
        const bool confirmed = co_await confirm(screen, u"Delete "_s + name + u"?"_s, QString(),
                                                u"Confirm"_s, u"Cancel"_s, true);
        if (!screen || !confirmed)
            co_return;
        if (ingredient)
            screen->run(screen->holder()->deleteIngredient(id));
        else
            screen->run(screen->holder()->deleteSupplier(id));
    };
    m_tasks.start(deleting(QPointer<InventoryHubScreen>(this), ingredient, id, name),
                  u"inventory delete"_s);
}

void InventoryHubScreen::openOrder(QString orderId)
{
    const auto opening = [](QPointer<InventoryHubScreen> screen, QString orderId) -> QCoro::Task<> {
        const auto held = screen->holder();
        std::optional<PurchaseOrderDetails> order;
        try {
            auto reading = held->purchaseOrder(std::move(orderId));
            order = co_await std::move(reading);
        } catch (...) {
        }
        if (!screen)
            co_return;
        if (!order) {
            screen->snack(u"Purchase order could not be loaded. Retry."_s);
            co_return;
        }
        Clock *clock = screen->m_container.read(clockProvider);
        HeldDialog dialog(new PurchaseOrderDetailsDialog(
            std::move(*order), held, [clock] { return clock->now().date(); }, screen));
        co_await showModal(dialog.get());
    };
    m_tasks.start(opening(QPointer<InventoryHubScreen>(this), std::move(orderId)),
                  u"purchase order details"_s);
}

void InventoryHubScreen::openNewOrder()
{
    QList<InventorySupplier> suppliers;
    for (const InventorySupplier &supplier : m_shown.suppliers)
        if (supplier.active)
            suppliers.append(supplier);
    if (suppliers.isEmpty()) {
        openEditor(false, std::nullopt);
        return;
    }
    QList<InventoryIngredient> ingredients;
    for (const InventoryIngredient &ingredient : m_shown.ingredients)
        if (ingredient.active)
            ingredients.append(ingredient);
    if (ingredients.isEmpty()) {
        openEditor(true, std::nullopt);
        return;
    }
    const std::optional<QString> restaurant = m_container.read(selectedRestaurantIdProvider);
    if (!restaurant) {
        snack(u"Select a restaurant to continue."_s);
        return;
    }
    const std::optional<QString> currency = m_container.read(selectedRestaurantCurrencyProvider);
    QPointer<InventoryHubScreen> self(this);
    // The restaurant is read from the session at the moment it is compared.
    auto saver = std::make_shared<PurchaseOrderDraftSaver>(
        holder(), *restaurant,
        [self]() -> std::optional<QString> {
            if (!self)
                return std::nullopt;
            return self->m_container.read(selectedRestaurantIdProvider);
        },
        [self] { return !self.isNull(); });
    const QDate today = m_container.read(clockProvider)->now().date();
    const auto editing = [](QPointer<InventoryHubScreen> screen, QList<InventorySupplier> suppliers,
                            QList<InventoryIngredient> ingredients, std::optional<QString> currency,
                            std::shared_ptr<PurchaseOrderDraftSaver> saver,
                            QDate today) -> QCoro::Task<> {
        // On the window, not the hub: a hub that goes while a draft is saved leaves the
        // editor to say so.
        HeldDialog editor(new PurchaseOrderEditor(
            suppliers, ingredients, currency,
            [saver](PurchaseOrderDraft draft) { return saver->save(std::move(draft)); }, today,
            screen->window()));
        co_await showModal(editor.get());
    };
    m_tasks.start(editing(self, std::move(suppliers), std::move(ingredients), currency,
                          std::move(saver), today),
                  u"purchase order editor"_s);
}

} // namespace kelvra

#include "moc_inventory_hub_screen.cpp"
