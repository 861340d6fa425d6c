#pragma once
// One line of a restaurant order on the order screen (or of a walk-in draft): the status chip,
// the name, the line total, its modifiers, notes, course and seat, the unit price, and the few
// changes a line allows before it goes to preparation: the quantity stepper, a swipe towards
// the start to remove it, and the item actions button. The row keeps no state: every change
// goes back to its owner. The owner keeps a row across a change of its line (follow) and
// makes a new one only where the line's details changed.

#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace kelvra {

class OrderItemRow : public QFrame {
    Q_OBJECT
public:
    struct Callbacks {
        // The current quantity plus or minus one, on a tap of the stepper.
        std::function<void(std::int64_t quantity)> onQuantityChanged;
        // Awaited when a swipe completes; the row springs back either way.
        std::function<QCoro::Task<>()> onRemove;
        // Given: the row shows the "Item actions" button.
        std::function<void()> onActions;
    };

    OrderItemRow(RestaurantOrderItemModel item, QString currency, Callbacks callbacks,
                 bool disabled, QWidget *parent = nullptr);
    ~OrderItemRow() override;

    // What a pass over the rows of one parent works out once instead of per row: the part of
    // the parent in view (in its coordinates) and its window.
    struct Sight {
        QRect shown;
        const QWidget *window = nullptr;
    };
    static Sight sightOf(const QWidget *parent);

    // The line as the row holds it (shown or not yet, see isBehind).
    const RestaurantOrderItemModel &item() const { return m_item; }
    // Shows the line as it now reads, in place: its status, name, amounts, quantity and whether
    // it is edited in the row. False, and nothing changed, where its modifiers, notes, course,
    // seat or the presence of its actions differ: those take a new row.
    bool follow(RestaurantOrderItemModel item, Callbacks callbacks);
    // As above, for a row whose parent's sight is given: a shown row out of it takes the line
    // (its callbacks, whether it may be swiped or stepped) and shows it once catchUp is called.
    // A send changes every line it fires, and on a long check most of their rows are out of
    // view.
    bool follow(RestaurantOrderItemModel item, Callbacks callbacks, const Sight &sight);
    // The row holds a line it does not show yet.
    bool isBehind() const;
    // Shows the line held (a row coming into view).
    void catchUp();
    const QString &currency() const;
    bool hasActions() const;
    // While the order saves, the row's changes wait: the stepper, the swipe and the actions.
    void setEditingDisabled(bool disabled);
    // As above, for a row whose parent's sight is given.
    void setEditingDisabled(bool disabled, const Sight &sight);
    // Editable in the row (not fired, pending) and not disabled.
    bool swipeAllowed() const;

    // The parts below show the line held (a row behind catches up first).
    QLabel *statusChip() const;
    QLabel *nameLabel() const;
    QLabel *totalLabel() const;
    // Null for a line that is not editable in the row.
    QToolButton *decreaseButton() const;
    QToolButton *increaseButton() const;
    // The quantity box of the stepper, or "Qty: N" for any other line.
    QLabel *quantityLabel() const;
    // Null without onActions.
    QToolButton *actionsButton() const;
    // The part that moves under a swipe.
    QWidget *swipeArea() const;
    // How far the swipe area stands from its place (negative towards the start); 0 at rest.
    double swipeOffset() const;
    // A completed swipe whose onRemove has not answered yet.
    bool isRemoving() const;
    // The total on its own line under the name (a narrow window or large text).
    bool isNarrow() const;

private:
    // The buttons switch in full when seen; out of view, by their flags alone.
    void switchEditing(bool disabled, bool seen, const QWidget *window);
    bool take(RestaurantOrderItemModel item, Callbacks callbacks, bool later);

    struct Parts;
    // The parts, showing the line held.
    const Parts &shown() const;
    RestaurantOrderItemModel m_item;
    std::unique_ptr<Parts> m_parts;
};

} // namespace kelvra
