#pragma once
// The counter: one large tile for each walk-in order type the restaurant's service profile
// offers; a tap opens order entry for a new order of that type on no table. With none offered
// a card says where to switch them on. The same unit holds the walk-in helpers the open
// orders list uses too: the type picker and the start of a walk-in order.

#include "data/models/restaurant/restaurant_order_model.h"
#include "foundation/state/subscription.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

namespace kelvra {

class ElidedLabel;
class ProviderContainer;
class Router;

// The picture of a walk-in order type on its tile and in the picker.
LineIcon walkInOrderIcon(RestaurantOrderType type);

// Pushes order entry for a new walk-in order of `type` at once: the path id "new", the
// placeholder table without an id, no order id.
void startWalkInOrder(Router &router, RestaurantOrderType type);

// "Choose order type": one option per type, in order; with no types only the text saying they
// are all switched off. Choosing an option closes it accepted with that type.
class WalkInOrderTypeDialog : public QDialog {
    Q_OBJECT
public:
    WalkInOrderTypeDialog(QList<RestaurantOrderType> types, QWidget *parent = nullptr);

    std::optional<RestaurantOrderType> chosen() const { return m_chosen; }
    // The option of `type`, or null when the dialog has none.
    QAbstractButton *option(RestaurantOrderType type) const;
    QList<QAbstractButton *> options() const { return m_options; }
    QLabel *emptyText() const { return m_empty; }

private:
    std::optional<RestaurantOrderType> m_chosen;
    QList<QAbstractButton *> m_options;
    QLabel *m_empty = nullptr;
};

// The type to start: a single type at once without asking; otherwise the user's choice in
// the dialog, none when it is closed without one (or `parent` goes away meanwhile).
QCoro::Task<std::optional<RestaurantOrderType>>
pickWalkInOrderType(QWidget *parent, QList<RestaurantOrderType> types);

// A card in the primary container colour, pressed as a whole: the type's large icon beside its
// label (one line) over its description (at most two lines).
class CounterServiceTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit CounterServiceTile(RestaurantOrderType type, QWidget *parent = nullptr);

    RestaurantOrderType type() const { return m_type; }
    ElidedLabel *titleLabel() const { return m_title; }
    ElidedLabel *descriptionLabel() const { return m_description; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void present();

    RestaurantOrderType m_type;
    QLabel *m_icon = nullptr;
    ElidedLabel *m_title = nullptr;
    ElidedLabel *m_description = nullptr;
    ThemeRedraw m_themeRedraw;
};

class CounterServiceScreen : public QWidget {
    Q_OBJECT
public:
    // `onOpenOrders` is what "Open orders" does; without one the button is not offered. The
    // container and the router outlive the screen.
    CounterServiceScreen(ProviderContainer &container, Router &router,
                         std::function<void()> onOpenOrders, QWidget *parent = nullptr);
    ~CounterServiceScreen() override;

    QList<CounterServiceTile *> tiles() const { return m_tiles; }
    int columns() const { return m_columns; }
    QPushButton *openOrdersButton() const { return m_openOrders; }
    // Shown while the profile offers no walk-in type.
    QFrame *emptyCard() const { return m_emptyCard; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void present();
    void placeTiles();
    void paintIcons();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    std::function<void()> m_onOpenOrders;
    Subscription m_profile;
    QList<RestaurantOrderType> m_types;
    QLabel *m_headerIcon = nullptr;
    QPushButton *m_openOrders = nullptr;
    QWidget *m_tileArea = nullptr;
    QGridLayout *m_grid = nullptr;
    QFrame *m_emptyCard = nullptr;
    QList<CounterServiceTile *> m_tiles;
    int m_columns = 0;
    ThemeRedraw m_themeRedraw;
};

} // namespace kelvra
