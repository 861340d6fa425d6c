#pragma once
// The navigation dialogs' building blocks: the link field with its "Select destination"
// button, the titled list with add, edit, move and remove, and the list of menu links built on
// it. None of them writes to the server. A list shows every change it reports, so its owner
// only stores what it is told. The menu item dialog is opened through a MenuItemOpener, so
// these pieces do not depend on it. MenuDestinationLoader comes from the state header.

#include "features/storefront/state/navigation_links.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class Clock;

// Opens the menu item dialog over `parent` for `item` (none: a new one) at nesting `depth`;
// gives the saved item, or none when it was cancelled.
using MenuItemOpener = std::function<QCoro::Task<std::optional<Json>>(
    QWidget *parent, std::optional<Json> item, int depth)>;

// The navigation dialogs' small texts: a muted, wrapping note, and a wrapping line in the
// error colour, hidden until it has something to say.
QLabel *menuFormNote(const QString &text, QWidget *parent);
QLabel *menuFormErrorLine(QWidget *parent);

// A link box captioned `label` with the "Select destination" button under it. A picked
// destination fills the box with its url and, when a label box is given and blank, that box
// with its title. `clock` paces the picker's search (the system clock when null).
class DestinationField : public QWidget {
    Q_OBJECT
public:
    DestinationField(const QString &label, const QString &text, MenuDestinationLoader load,
                     QLineEdit *labelField = nullptr, Clock *clock = nullptr,
                     QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    QPushButton *selectButton() const { return m_select; }
    // Shows the link rule's message under the box, or hides it; true when the link passes.
    bool validate();
    // The message on show, empty when none.
    QString errorText() const;
    QCoro::Task<> selectDestination();

Q_SIGNALS:
    void edited(const QString &text);

private:
    MenuDestinationLoader m_load;
    QPointer<QLineEdit> m_labelField;
    Clock *m_clock = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_select = nullptr;
    TaskScope m_tasks;
};

struct OrderedItemsHooks {
    std::function<QString(const Json &)> titleOf;
    std::function<QString(const Json &)> subtitleOf;
    std::function<void(int)> onEdit;
    std::function<void()> onAdd;
    // A moved or shortened list, already on show.
    std::function<void(QList<Json>)> onChanged;
};

// A titled list of cards with "Add", and per card edit, move up, move down and remove.
class OrderedItems : public QWidget {
    Q_OBJECT
public:
    OrderedItems(const QString &title, QList<Json> items, OrderedItemsHooks hooks,
                 QWidget *parent = nullptr);

    const QList<Json> &items() const { return m_items; }
    // Redraws the cards for `items`.
    void setItems(QList<Json> items);
    QPushButton *addButton() const { return m_add; }
    int count() const { return static_cast<int>(m_items.size()); }
    // The card at `index`'s buttons: "edit", "up", "down", "remove".
    QToolButton *cardButton(int index, const QString &which) const;
    // The card itself (a tap edits).
    QWidget *card(int index) const;
    // The "No items yet." line.
    QLabel *emptyLine() const { return m_empty; }

private:
    void redraw();
    void move(int index, int by);
    void remove(int index);
    QWidget *makeCard(int index);

    QList<Json> m_items;
    OrderedItemsHooks m_hooks;
    QPushButton *m_add = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QList<QWidget *> m_cardWidgets;
};

// Menu links at nesting `depth`, titled by their label; add and edit open the item dialog.
class LinkList : public QWidget {
    Q_OBJECT
public:
    LinkList(const QString &title, QList<Json> items, int depth, MenuItemOpener open,
             std::function<void(QList<Json>)> onChanged, QWidget *parent = nullptr);

    const QList<Json> &items() const { return m_list->items(); }
    int depth() const { return m_depth; }
    OrderedItems *list() const { return m_list; }
    // Opens the item dialog for the link at `index` (none: a new one).
    QCoro::Task<> edit(std::optional<int> index);

private:
    int m_depth = 1;
    MenuItemOpener m_open;
    std::function<void(QList<Json>)> m_onChanged;
    OrderedItems *m_list = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
