#pragma once
// The theme editor's navigation panel: the storefront menu's top-level items as cards that are
// dragged into order, added and edited through the item dialog and removed at once, and the
// save. It edits a working copy and reports each changed list to its host (the editor screen),
// which keeps the unsaved menu and hands it back, so leaving the panel loses nothing.

#include "features/storefront/ui/navigation_links.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvra {

struct MenuEditorHooks {
    // Saves the whole top-level list.
    std::function<void(QList<Json> items)> onSave;
    // Receives each changed list.
    std::function<void(QList<Json> items)> onChanged;
    // Opens the item dialog; none when cancelled.
    MenuItemOpener openItem;
};

class MenuEditor : public QWidget {
    Q_OBJECT
public:
    MenuEditor(QList<Json> items, bool busy, MenuEditorHooks hooks, bool dirty,
               QWidget *parent = nullptr);

    // The host's newest list, busy flag and unsaved flag; a list other than the working one
    // replaces it.
    void showState(const QList<Json> &items, bool busy, bool dirty);
    const QList<Json> &items() const { return m_items; }

    // A drag of the entry at `from` to Qt's drop row; ignored while busy.
    void moveItem(int from, int dropRow);
    void removeItem(int index);
    // Opens the item dialog for the entry at `index`, or for a new item.
    QCoro::Task<> editItem(std::optional<int> index);

private:
    void redraw();
    void changed();
    QWidget *card(int index, QWidget *parent);

    QList<Json> m_items;
    bool m_busy = false;
    MenuEditorHooks m_hooks;
    QPushButton *m_add = nullptr;
    QLabel *m_empty = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_dirty = nullptr;
    QPushButton *m_save = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
