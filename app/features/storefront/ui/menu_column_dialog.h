#pragma once
// "Add column" / "Edit column": one column of a top-level item's mega menu, its heading, where
// its links come from (custom links, chosen collections, a parent's child collections or
// product types), its link limit and its "view all" link. Collections are picked through the
// destination picker limited to collections. Nothing is sent to the server.

#include "features/storefront/state/navigation_links.h"
#include "features/storefront/ui/navigation_links.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class Clock;
class SwitchToggle;

class MenuColumnDialog : public QDialog {
    Q_OBJECT
public:
    MenuColumnDialog(const std::optional<Json> &column, MenuDestinationLoader load,
                     MenuItemOpener open, Clock *clock = nullptr, QWidget *parent = nullptr);
    ~MenuColumnDialog() override;

    // The column saved, once accepted.
    const std::optional<Json> &saved() const { return m_saved; }
    const MenuColumnDraft &draft() const { return m_draft; }

    QLineEdit *headingBox() const { return m_heading; }
    QComboBox *sourceBox() const { return m_source; }
    LinkList *links() const { return m_links; }
    QPushButton *selectCollectionButton() const { return m_selectCollection; }
    QLineEdit *maxLinksBox() const { return m_max; }
    QLabel *maxLinksError() const { return m_maxError; }
    DestinationField *viewAllField() const { return m_viewAll; }
    SwitchToggle *descendantsSwitch() const { return m_descendants; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    // The captions of the chosen collections' rows, in order.
    QStringList collectionRows() const;
    // Removes the chosen collection at `index`, as its close button does.
    void removeCollectionAt(int index);
    QCoro::Task<> pickCollection();
    void save();

private:
    void chooseSource(const QString &source);
    void redraw();
    void setError(const std::optional<QString> &error);

    MenuColumnDraft m_draft;
    MenuDestinationLoader m_load;
    Clock *m_clock = nullptr;
    std::optional<Json> m_saved;

    QLineEdit *m_heading = nullptr;
    QComboBox *m_source = nullptr;
    QWidget *m_static = nullptr;
    LinkList *m_links = nullptr;
    QWidget *m_collectionsPart = nullptr;
    QVBoxLayout *m_collectionRows = nullptr;
    QList<QWidget *> m_collectionRowWidgets;
    QWidget *m_childPart = nullptr;
    QLabel *m_parentLine = nullptr;
    SwitchToggle *m_descendants = nullptr;
    QPushButton *m_selectCollection = nullptr;
    QWidget *m_maxPart = nullptr;
    QLineEdit *m_max = nullptr;
    QLabel *m_maxError = nullptr;
    DestinationField *m_viewAll = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    TaskScope m_tasks;
};

// Opens the column dialog over `parent` for `column` (none: a new one) and waits: the saved
// column, or none when it was cancelled. `open` opens the item dialog for the column's custom
// links; `clock` paces the pickers' search (the system clock when null).
QCoro::Task<std::optional<Json>> editMenuColumn(QWidget *parent, std::optional<Json> column,
                                                MenuDestinationLoader load, MenuItemOpener open,
                                                Clock *clock = nullptr);

} // namespace kelvra
