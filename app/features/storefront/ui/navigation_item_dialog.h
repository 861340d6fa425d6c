#pragma once
// Adds or edits one storefront menu item at a nesting level: its label, its link (typed or
// picked from the store's destinations), its dropdown links below level 3 and, at the top
// level, its mega menu (switch, width and columns). Every edit stays in the dialog until
// "Save item"; the saved item goes back to the opener, nothing is written to the server.

#include "features/storefront/state/menu_editor_rules.h"
#include "features/storefront/ui/navigation_links.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class Clock;
class SwitchToggle;

class NavigationItemDialog : public QDialog {
    Q_OBJECT
public:
    // `item` none adds a new item; `depth` 1 is a top-level item, 2 its dropdown links, 3 below.
    // `clock` paces the destination searches (the system clock when null).
    NavigationItemDialog(std::optional<Json> item, int depth, MenuDestinationLoader load,
                         Clock *clock = nullptr, QWidget *parent = nullptr);

    // The saved item, once "Save item" succeeded.
    const std::optional<Json> &result() const { return m_result; }
    const NavigationItemDraft &draft() const { return m_draft; }

    // Validates and, when nothing is wrong, closes with the built item.
    void save();
    // Opens the column dialog for the column at `index` (none: a new one).
    QCoro::Task<> editColumn(std::optional<int> index);

    QLineEdit *labelEdit() const { return m_label; }
    DestinationField *linkField() const { return m_link; }
    // Null from level 3.
    LinkList *childLinks() const { return m_children; }
    // Null below the top level.
    SwitchToggle *megaSwitch() const { return m_enabled; }
    QComboBox *widthBox() const { return m_width; }
    OrderedItems *columnList() const { return m_columns; }
    QPushButton *saveButton() const { return m_save; }
    // The message at the foot of the form, empty when none.
    QString errorText() const;

private:
    QWidget *megaMenuControls(QWidget *parent);
    void showMegaMenu();
    void showError(const std::optional<QString> &text);

    NavigationItemDraft m_draft;
    MenuDestinationLoader m_load;
    Clock *m_clock = nullptr;
    std::optional<Json> m_result;
    QLineEdit *m_label = nullptr;
    QLabel *m_labelError = nullptr;
    DestinationField *m_link = nullptr;
    LinkList *m_children = nullptr;
    SwitchToggle *m_enabled = nullptr;
    QWidget *m_megaBox = nullptr;
    QComboBox *m_width = nullptr;
    OrderedItems *m_columns = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    TaskScope m_tasks;
};

// Opens the dialog over `parent` and gives the saved item, or none when it was cancelled or
// `parent` went meanwhile.
QCoro::Task<std::optional<Json>> openNavigationItem(QWidget *parent, std::optional<Json> item,
                                                    int depth, MenuDestinationLoader load,
                                                    Clock *clock = nullptr);
// The opener the menu editor and the link lists open the dialog through.
MenuItemOpener navigationItemOpener(MenuDestinationLoader load, Clock *clock = nullptr);

} // namespace kelvra
