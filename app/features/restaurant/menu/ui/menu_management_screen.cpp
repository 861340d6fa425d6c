#include "features/restaurant/menu/ui/menu_management_screen.h"

#include "features/restaurant/common/state/restaurant_image_headers_provider.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/ui/menu_import_screen.h"
#include "features/restaurant/menu/ui/menu_item_editor_dialog.h"
#include "features/restaurant/menu/ui/menu_items_list_view.h"
#include "features/restaurant/menu/ui/menu_sheets.h"
#include "features/restaurant/menu/ui/menu_stock_adjustment_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kMenuManagementFieldWidth = 220;
constexpr int kMenuManagementFabMargin = 16;

enum MenuManagementBody { menuBodyLoading = 0, menuBodyList = 1, menuBodyEmpty = 2 };

// The dialogs run on their own parameters: the page's controller may be gone when they end.
QCoro::Task<bool> menuManagementAskBulk(QPointer<QWidget> parent, MenuBulkDeleteQuestion question)
{
    if (!parent)
        co_return false;
    QPointer<MenuBulkDeleteDialog> dialog = new MenuBulkDeleteDialog(parent, question);
    const int result = co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<bool> menuManagementAskDelete(QPointer<QWidget> parent, QString title, QString message)
{
    if (!parent)
        co_return false;
    auto asking = confirm(parent, title, message, u"Delete"_s, u"Cancel"_s, true);
    co_return co_await std::move(asking);
}

SnackBarOptions menuManagementNotice(std::chrono::milliseconds duration)
{
    SnackBarOptions options;
    options.duration = duration;
    return options;
}

QCoro::Task<bool> menuManagementEditItem(QPointer<QWidget> parent, ProviderContainer *container,
                                         std::optional<MenuItemModel> item)
{
    if (!parent)
        co_return false;
    auto editing = showMenuItemEditorDialog(parent, *container, std::move(item));
    co_return co_await std::move(editing);
}

QCoro::Task<bool> menuManagementAdjustStock(QPointer<QWidget> parent, ProviderContainer *container,
                                            MenuItemModel item)
{
    if (!parent)
        co_return false;
    auto adjusting = showMenuStockAdjustmentDialog(parent, *container, std::move(item));
    co_return co_await std::move(adjusting);
}

// A single line for the field: a name from the server may hold line breaks.
QString menuManagementOneLine(QString text)
{
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

QWidget *menuManagementField(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (!caption.isEmpty()) {
        QLabel *label = plainLabel(caption, box);
        label->setProperty("textStyle", u"labelMedium"_s);
        label->setBuddy(field);
        column->addWidget(label);
    }
    field->setParent(box);
    column->addWidget(field);
    return box;
}

// Fills a filter field with "All …" and the records, unless it already shows them.
bool menuManagementFillField(QComboBox *field, const QString &allLabel,
                             const QList<QPair<QString, QString>> &entries,
                             QList<QPair<QString, QString>> &shown)
{
    if (entries == shown && field->count() == entries.size() + 1)
        return false;
    shown = entries;
    const QSignalBlocker quiet(field);
    field->clear();
    field->addItem(allLabel, QVariant());
    for (const auto &[id, name] : entries)
        field->addItem(menuManagementOneLine(name), id);
    return true;
}

void menuManagementPickField(QComboBox *field, const std::optional<QString> &id)
{
    const QSignalBlocker quiet(field);
    if (!id) {
        field->setCurrentIndex(0);
        return;
    }
    // A chosen record no longer loaded shows the placeholder; the filter keeps its id.
    field->setCurrentIndex(field->findData(*id));
}

std::optional<QString> menuManagementFieldValue(QComboBox *field, int index)
{
    const QVariant data = field->itemData(index);
    if (!data.isValid())
        return std::nullopt;
    return data.toString();
}

} // namespace

// ---- the bulk question ---------------------------------------------------------------------

MenuBulkDeleteDialog::MenuBulkDeleteDialog(QWidget *parent, const MenuBulkDeleteQuestion &question)
    : QDialog(parent)
{
    setObjectName(u"menuBulkDeleteDialog"_s);
    setWindowTitle(question.title);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    QLabel *title = plainLabel(question.title, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setWordWrap(true);
    layout->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(320);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *warning = plainLabel(question.warning, body);
    warning->setWordWrap(true);
    warning->setAlignment(Qt::AlignLeft);
    column->addWidget(warning);
    m_texts.append(warning);
    column->addSpacing(12);
    for (const QString &line : question.lines) {
        QLabel *label = plainLabel(line, body);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft);
        column->addWidget(label);
        m_texts.append(label);
    }
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"menuBulkDeleteCancel"_s);
    m_confirm = makeButton(ButtonKind::filled, u"Delete items"_s, this);
    m_confirm->setObjectName(u"menuBulkDeleteConfirm"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    // Enter must not delete anything.
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList MenuBulkDeleteDialog::texts() const
{
    QStringList out;
    for (QLabel *label : m_texts)
        out.append(label->text());
    return out;
}

// ---- the page ------------------------------------------------------------------------------

MenuManagementScreen::MenuManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"menuManagementScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();

    MenuManagementUi ui;
    QPointer<QWidget> self(this);
    ui.notice = [self](QString text, std::chrono::milliseconds duration) {
        if (self)
            SnackBar::show(self, text, menuManagementNotice(duration));
    };
    ui.confirmBulkDelete = [self](MenuBulkDeleteQuestion question) {
        return menuManagementAskBulk(self, std::move(question));
    };
    ui.confirmDelete = [self](QString title, QString message) {
        return menuManagementAskDelete(self, std::move(title), std::move(message));
    };
    ProviderContainer *store = &container;
    ui.editItem = [self, store](std::optional<MenuItemModel> item) {
        return menuManagementEditItem(self, store, std::move(item));
    };
    ui.adjustStock = [self, store](MenuItemModel item) {
        return menuManagementAdjustStock(self, store, std::move(item));
    };
    m_controller = std::make_unique<MenuManagementController>(container, std::move(ui));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}});
    bar->addTitle(u"Menu Management"_s);
    m_selectionToggle = bar->addButton({.objectName = u"menuSelectionToggle"_s,
                                        .icon = LineIcon::check,
                                        .toolTip = u"Select items"_s,
                                        .mutedWhenDisabled = true});
    m_manageMenus = bar->addButton({.objectName = u"menuManageMenus"_s,
                                    .icon = LineIcon::note,
                                    .toolTip = u"Manage menus"_s,
                                    .mutedWhenDisabled = true});
    m_manageCategories = bar->addButton({.objectName = u"menuManageCategories"_s,
                                         .icon = LineIcon::dashboard,
                                         .toolTip = u"Manage categories"_s,
                                         .mutedWhenDisabled = true});
    m_bulkImport = bar->addButton({.objectName = u"menuBulkImport"_s,
                                   .icon = LineIcon::uploadFile,
                                   .toolTip = u"Bulk menu creation"_s,
                                   .mutedWhenDisabled = true});
    m_refresh = addRefreshButton(bar, u"menuRefresh"_s);
    m_refreshRing = addRefreshRing(m_refresh, u"menuRefreshLoading"_s);
    bar->addSpacing(8);
    outer->addWidget(bar);

    m_banner = new RestaurantErrorBand(u"menuManagement"_s, this);
    outer->addWidget(m_banner);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(u"menuFilterBar"_s);
    auto *filters = new QGridLayout(m_filterBar);
    filters->setContentsMargins(16, 12, 16, 8);
    filters->setHorizontalSpacing(12);
    filters->setVerticalSpacing(8);
    m_search = new QLineEdit;
    m_search->setObjectName(u"menuSearchField"_s);
    m_search->setPlaceholderText(u"Search items…"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_searchBox = menuManagementField(QString(), m_search, m_filterBar);
    m_menuField = new QComboBox;
    m_menuField->setObjectName(u"menuMenuFilter"_s);
    m_menuField->setAccessibleName(u"Menu"_s);
    m_menuField->setPlaceholderText(u"Menu not loaded"_s);
    m_menuBox = menuManagementField(u"Menu"_s, m_menuField, m_filterBar);
    m_categoryField = new QComboBox;
    m_categoryField->setObjectName(u"menuCategoryFilter"_s);
    m_categoryField->setAccessibleName(u"Category"_s);
    m_categoryField->setPlaceholderText(u"Category not loaded"_s);
    m_categoryBox = menuManagementField(u"Category"_s, m_categoryField, m_filterBar);
    for (QComboBox *field : {m_menuField, m_categoryField}) {
        field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        field->setMinimumContentsLength(8);
        field->view()->setTextElideMode(Qt::ElideRight);
    }
    outer->addWidget(m_filterBar);

    m_selectionBar = new QWidget(this);
    m_selectionBar->setObjectName(u"menuSelectionBar"_s);
    auto *selection = new QHBoxLayout(m_selectionBar);
    selection->setContentsMargins(16, 4, 16, 4);
    selection->setSpacing(8);
    auto *counts = new QVBoxLayout;
    counts->setSpacing(0);
    m_selectedCount = plainLabel(QString(), m_selectionBar);
    m_selectedCount->setObjectName(u"menuSelectedCount"_s);
    counts->addWidget(m_selectedCount);
    m_refreshFirst = plainLabel(u"Refresh the menu before deleting again."_s, m_selectionBar);
    m_refreshFirst->setObjectName(u"menuRefreshFirst"_s);
    m_refreshFirst->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_refreshFirst->setWordWrap(true);
    counts->addWidget(m_refreshFirst);
    selection->addLayout(counts, 1);
    m_selectVisible = makeButton(ButtonKind::text, u"Select visible"_s, m_selectionBar);
    m_selectVisible->setObjectName(u"menuSelectVisible"_s);
    m_clearSelection = makeButton(ButtonKind::text, u"Clear selection"_s, m_selectionBar);
    m_clearSelection->setObjectName(u"menuClearSelection"_s);
    m_deleteSelected = makeButton(ButtonKind::filled, lineIcon(LineIcon::bin, colors.onPrimary),
                                  u"Delete selected"_s, m_selectionBar);
    m_deleteSelected->setObjectName(u"menuDeleteSelected"_s);
    selection->addWidget(m_selectVisible);
    selection->addWidget(m_clearSelection);
    selection->addWidget(m_deleteSelected);
    m_selectionBar->hide();
    outer->addWidget(m_selectionBar);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"menuManagementBody"_s);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    auto *ring = new ProgressRing(32, 3.0, QColor(), loading);
    ring->setObjectName(u"menuManagementLoading"_s);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(ring, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);
    m_list = new MenuItemsListView(m_body);
    m_body->addWidget(m_list);
    m_empty = plainLabel(u"No items"_s, m_body);
    m_empty->setObjectName(u"menuManagementEmpty"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_empty);
    outer->addWidget(m_body, 1);

    m_newItem = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                           u"New Item"_s, this);
    m_newItem->setObjectName(u"menuNewItem"_s);
    m_newItem->setMinimumHeight(48);
    m_newItem->raise();
    m_list->setBottomInset(m_newItem->sizeHint().height() + 2 * kMenuManagementFabMargin);

    MenuManagementController *controller = m_controller.get();
    connect(m_selectionToggle, &QToolButton::clicked, this,
            [controller] { controller->toggleSelectionMode(); });
    connect(m_refresh, &QToolButton::clicked, this, [controller] { controller->refresh(); });
    connect(m_bulkImport, &QToolButton::clicked, this,
            [this] { m_controller->tasks().start(openImport(), u"[MenuManagement] import"_s); });
    connect(m_banner->closeButton(), &QToolButton::clicked, this,
            [controller] { controller->clearError(); });
    connect(m_manageMenus, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(showMenusSheet(this, m_container), u"[MenuManagement] menus"_s);
    });
    connect(m_manageCategories, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(showCategoriesSheet(this, m_container),
                                    u"[MenuManagement] categories"_s);
    });
    connect(m_newItem, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->newItem(), u"[MenuManagement] new item"_s);
    });
    connect(m_search, &QLineEdit::textChanged, this,
            [controller](const QString &text) { controller->setQuery(text); });
    connect(m_menuField, &QComboBox::activated, this, [this](int index) {
        m_controller->setMenuFilter(menuManagementFieldValue(m_menuField, index));
    });
    connect(m_categoryField, &QComboBox::activated, this, [this](int index) {
        m_controller->setCategoryFilter(menuManagementFieldValue(m_categoryField, index));
    });
    connect(m_selectVisible, &QPushButton::clicked, this,
            [this] { m_controller->selectVisible(m_list->filterModel()->visibleIds()); });
    connect(m_clearSelection, &QPushButton::clicked, this,
            [controller] { controller->clearSelection(); });
    connect(m_deleteSelected, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->confirmBulkDelete(),
                                  u"[MenuManagement] bulk delete"_s);
    });
    connect(m_list, &MenuItemsListView::actionRequested, this, &MenuManagementScreen::runAction);
    connect(
        m_list, &MenuItemsListView::toggleRequested, this,
        [controller](const QString &id, bool selected) { controller->setSelected(id, selected); });
    connect(m_list, &MenuItemsListView::menuRequested, this,
            &MenuManagementScreen::openActionsMenu);

    // Thumbnails on the restaurant backend load with its headers once they are read.
    m_headersWatch = m_container.listen(
        restaurantImageHeadersProvider,
        [this](const auto *, const auto &) {
            ProviderContainer *store = &m_container;
            m_list->setPictureHeaders(
                [store](const QString &url) { return restaurantImageHeadersNow(*store, url); });
        },
        true);

    m_controller->setOnChanged([this] { showState(); });
    m_stateWatch =
        m_container.listen(menuAdminProvider, [this](const auto *, const auto &) { showState(); });
    placeFilters();
    showState();
    // After the first frame, and only while the page is still there.
    QTimer::singleShot(0, this, [this] { m_controller->start(); });
}

MenuManagementScreen::~MenuManagementScreen()
{
    m_headersWatch.close();
    m_stateWatch.close();
    m_controller->setOnChanged({});
    m_controller.reset();
}

QString MenuManagementScreen::bodyState() const
{
    switch (m_body->currentIndex()) {
    case menuBodyLoading:
        return u"loading"_s;
    case menuBodyEmpty:
        return u"empty"_s;
    default:
        return u"list"_s;
    }
}

QStringList MenuManagementScreen::visibleNames() const
{
    QStringList names;
    const MenuItemsFilterModel *filter = m_list->filterModel();
    for (int row = 0; row < filter->rowCount(); ++row)
        names.append(filter->itemAt(row).name());
    return names;
}

void MenuManagementScreen::showState()
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    MenuItemsFilterModel *filter = m_list->filterModel();
    m_list->itemsModel()->setItems(state.items);
    if (state.categories != m_shownCategoryRecords) {
        m_shownCategoryRecords = state.categories;
        m_list->itemsModel()->setCategories(state.categories);
        filter->setFilter(m_controller->filter(), state.categories);
    } else if (filter->filter() != m_controller->filter()) {
        filter->setFilter(m_controller->filter(), state.categories);
    }

    m_banner->showError(state.error);

    showFilters(state);
    showControls(state);

    if (state.isLoading && state.items.isEmpty())
        m_body->setCurrentIndex(menuBodyLoading);
    else
        m_body->setCurrentIndex(filter->rowCount() > 0 ? menuBodyList : menuBodyEmpty);
}

void MenuManagementScreen::showFilters(const MenuAdminState &state)
{
    const MenuItemFilter &chosen = m_controller->filter();
    QList<QPair<QString, QString>> menus;
    for (const RestaurantMenuModel &menu : state.menus)
        menus.append({menu.id(), menu.name()});
    menuManagementFillField(m_menuField, u"All menus"_s, menus, m_shownMenus);
    menuManagementPickField(m_menuField, chosen.menuId);

    QList<QPair<QString, QString>> categories;
    for (const MenuCategoryModel &category : menuFilterCategories(state.categories, chosen.menuId))
        categories.append({category.id(), category.name()});
    menuManagementFillField(m_categoryField, u"All categories"_s, categories, m_shownCategories);
    menuManagementPickField(m_categoryField, chosen.categoryId);
}

void MenuManagementScreen::showControls(const MenuAdminState &state)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool selectionMode = m_controller->selectionMode();
    const MenuItemSelection &selection = m_controller->selection();
    const MenuManagementControls controls = menuManagementControls(
        state, selectionMode, selection.size(), m_list->filterModel()->rowCount());

    m_selectionToggle->setEnabled(controls.selectionToggle);
    m_selectionToggle->setToolTip(selectionMode ? u"Cancel selection"_s : u"Select items"_s);
    m_selectionToggle->setIcon(lineIcon(selectionMode ? LineIcon::close : LineIcon::check,
                                        colors.onSurface, colors.outline));
    m_manageMenus->setEnabled(controls.manageMenus);
    m_manageCategories->setEnabled(controls.manageCategories);
    m_refresh->setEnabled(controls.refresh);
    m_bulkImport->setEnabled(controls.bulkImport);
    // The ring stands in for the icon while a load runs.
    m_refresh->setIcon(
        state.isLoading ? QIcon() : lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    m_refreshRing->move((m_refresh->width() - m_refreshRing->width()) / 2,
                        (m_refresh->height() - m_refreshRing->height()) / 2);
    m_refreshRing->setVisible(state.isLoading);
    m_newItem->setEnabled(controls.newItem);

    m_selectionBar->setVisible(selectionMode);
    m_selectedCount->setText(MenuManagementController::selectedCountText(selection.size()));
    m_refreshFirst->setVisible(state.bulkRefreshRequired);
    m_selectVisible->setEnabled(controls.selectVisible);
    m_clearSelection->setEnabled(controls.clearSelection);
    m_deleteSelected->setEnabled(controls.deleteSelected);
    m_list->setSelectionState(selectionMode, &selection, controls.rowToggles);
}

QCoro::Task<> MenuManagementScreen::openImport()
{
    QPointer<MenuManagementScreen> self(this);
    ProviderContainer *store = &m_container;
    auto showing =
        showMenuImportScreen(this, m_container, m_container.read(menuAdminProvider).menus);
    const bool imported = co_await std::move(showing);
    if (!imported || !self)
        co_return;
    auto loading = store->notifier(menuAdminProvider)->loadAll();
    co_await std::move(loading);
}

void MenuManagementScreen::runAction(const QString &action, const MenuItemModel &item)
{
    m_controller->tasks().start(m_controller->runItemAction(action, item),
                                u"[MenuManagement] "_s + action);
}

void MenuManagementScreen::openActionsMenu(const MenuItemModel &item, const QPoint &globalPos)
{
    if (m_actionsMenu)
        m_actionsMenu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(u"menuItemActions"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItemActionEntry &entry : menuItemActions(item, false)) {
        QAction *action = menu->addAction(entry.label);
        action->setData(entry.action);
        connect(action, &QAction::triggered, this,
                [this, item, name = entry.action] { runAction(name, item); });
    }
    m_actionsMenu = menu;
    menu->popup(globalPos);
}

void MenuManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFilters();
    placeNewItem();
    // The rows' trailing buttons follow the window's width.
    m_list->viewport()->update();
}

void MenuManagementScreen::placeFilters()
{
    auto *grid = static_cast<QGridLayout *>(m_filterBar->layout());
    const bool inRow = width() >= kFilterRowWidth;
    if (inRow == m_filtersInRow && grid->count() == 3)
        return;
    m_filtersInRow = inRow;
    for (QWidget *box : {m_searchBox, m_menuBox, m_categoryBox})
        grid->removeWidget(box);
    if (inRow) {
        grid->addWidget(m_searchBox, 0, 0, Qt::AlignBottom);
        grid->addWidget(m_menuBox, 0, 1);
        grid->addWidget(m_categoryBox, 0, 2);
        grid->setColumnStretch(0, 1);
        m_menuBox->setFixedWidth(kMenuManagementFieldWidth);
        m_categoryBox->setFixedWidth(kMenuManagementFieldWidth);
    } else {
        grid->addWidget(m_searchBox, 0, 0);
        grid->addWidget(m_menuBox, 1, 0);
        grid->addWidget(m_categoryBox, 2, 0);
        grid->setColumnStretch(0, 1);
        for (QWidget *box : {m_menuBox, m_categoryBox}) {
            box->setMinimumWidth(0);
            box->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
}

void MenuManagementScreen::placeNewItem()
{
    const QSize size = m_newItem->sizeHint().expandedTo(QSize(0, 48));
    m_newItem->setGeometry(width() - size.width() - kMenuManagementFabMargin,
                           height() - size.height() - kMenuManagementFabMargin, size.width(),
                           size.height());
    m_newItem->raise();
}

} // namespace kelvra

#include "moc_menu_management_screen.cpp"
