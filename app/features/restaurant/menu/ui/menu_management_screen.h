#pragma once
// The management hub's "Menu Items" page: the selected restaurant's items in a filtered list
// (menu, category, search), each with its actions (86 or available, duplicate, edit, adjust
// stock, delete), a multi-selection with bulk deletion, and the ways to the menus and
// categories sheets and the item editor. The page keeps only view state; every read and write
// goes through the menu administration holder, through the page's controller.

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/menu/state/menu_management_controller.h"
#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class MenuItemsListView;
class ProgressRing;
class ProviderContainer;
struct MenuAdminState;

// The bulk deletion's question: the title, the scrolling warning and names, "Cancel" and a
// filled "Delete items". Escape counts as no.
class MenuBulkDeleteDialog : public QDialog {
    Q_OBJECT
public:
    MenuBulkDeleteDialog(QWidget *parent, const MenuBulkDeleteQuestion &question);

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The texts under the title, in order: the warning, then the lines.
    QStringList texts() const;

private:
    QList<QLabel *> m_texts;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

class MenuManagementScreen : public QWidget {
    Q_OBJECT
public:
    // Below this width the filter fields stand one above the other.
    static constexpr int kFilterRowWidth = 640;

    explicit MenuManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~MenuManagementScreen() override;

    MenuManagementController &controller() { return *m_controller; }

    QToolButton *selectionToggle() const { return m_selectionToggle; }
    QToolButton *manageMenusButton() const { return m_manageMenus; }
    QToolButton *manageCategoriesButton() const { return m_manageCategories; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *bulkImportButton() const { return m_bulkImport; }
    QPushButton *newItemButton() const { return m_newItem; }
    RestaurantErrorBand *errorBanner() const { return m_banner; }
    QLineEdit *searchField() const { return m_search; }
    QComboBox *menuField() const { return m_menuField; }
    QComboBox *categoryField() const { return m_categoryField; }
    QWidget *selectionBar() const { return m_selectionBar; }
    QLabel *selectedCountLabel() const { return m_selectedCount; }
    QLabel *refreshFirstLabel() const { return m_refreshFirst; }
    QPushButton *selectVisibleButton() const { return m_selectVisible; }
    QPushButton *clearSelectionButton() const { return m_clearSelection; }
    QPushButton *deleteSelectedButton() const { return m_deleteSelected; }
    MenuItemsListView *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    // "loading", "empty" or "list".
    QString bodyState() const;
    // The row actions' menu while it is open.
    QMenu *actionsMenu() const { return m_actionsMenu; }

    // The names of the visible items in order.
    QStringList visibleNames() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showState();
    void showFilters(const MenuAdminState &state);
    void showControls(const MenuAdminState &state);
    void placeFilters();
    void placeNewItem();
    void openActionsMenu(const MenuItemModel &item, const QPoint &globalPos);
    void runAction(const QString &action, const MenuItemModel &item);
    QCoro::Task<> openImport();

    ProviderContainer &m_container;
    std::unique_ptr<MenuManagementController> m_controller;
    Subscription m_stateWatch;
    Subscription m_headersWatch;
    // What the fields and the list were last given, so a change of the holder's state that
    // leaves them alone keeps their popups and the list's rows.
    QList<QPair<QString, QString>> m_shownMenus;
    QList<QPair<QString, QString>> m_shownCategories;
    QList<MenuCategoryModel> m_shownCategoryRecords;

    QToolButton *m_selectionToggle = nullptr;
    QToolButton *m_manageMenus = nullptr;
    QToolButton *m_manageCategories = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_bulkImport = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QPushButton *m_newItem = nullptr;
    RestaurantErrorBand *m_banner = nullptr;
    QWidget *m_filterBar = nullptr;
    QWidget *m_searchBox = nullptr;
    QWidget *m_menuBox = nullptr;
    QWidget *m_categoryBox = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_menuField = nullptr;
    QComboBox *m_categoryField = nullptr;
    QWidget *m_selectionBar = nullptr;
    QLabel *m_selectedCount = nullptr;
    QLabel *m_refreshFirst = nullptr;
    QPushButton *m_selectVisible = nullptr;
    QPushButton *m_clearSelection = nullptr;
    QPushButton *m_deleteSelected = nullptr;
    QStackedWidget *m_body = nullptr;
    MenuItemsListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QPointer<QMenu> m_actionsMenu;
    bool m_filtersInRow = true;
};

} // namespace kelvra
