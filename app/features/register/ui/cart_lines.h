#pragma once
// The lines of the sale as the cart panel and the phone cart show them: a list model keyed by
// the line id, which tells views exactly which row changed, and a scrolling column of line
// tiles that rebuilds only the tile of the row that changed.

#include "data/models/sale/cart_state.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class Clock;
class InlineQuantityField;
class LongPressFilter;
class VelocityTracker;
class SwipeToDeleteTracker;

// The cart's lines in order. setItems compares by id: a line whose record changed is one
// dataChanged for its row, new lines are inserted, gone lines removed, moved lines moved.
class CartLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, QuantityRole };

    explicit CartLinesModel(QObject *parent = nullptr);

    void setItems(const QList<CartItem> &items);
    const QList<CartItem> &items() const { return m_items; }
    const CartItem &itemAt(int row) const { return m_items.at(row); }
    // -1 for an unknown id.
    int rowOf(const QString &id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<CartItem> m_items;
};

// What the panel and the phone cart draw a line with.
struct CartLineTileStyle {
    int thumbnail = 48;
    int titleLines = 1;
    bool compact = false;
    // The phone cart offers "Choose batch" beside "Remove item" on a weighed line too.
    bool batchOnWeighedLines = false;
    int quantityWidth = 36;
};

// What a tile's controls do; each gets the line as the tile showed it. An empty action hides
// its control (the batch picker, the price override dialog when not offered).
struct CartLineActions {
    std::function<void(const QString &id)> remove;
    std::function<void(const QString &id)> increment;
    std::function<void(const QString &id)> decrement;
    std::function<void(const QString &id, int quantity)> setQuantity;
    std::function<void(const QString &id)> clearBatch;
    std::function<void(const CartItem &item)> chooseBatch;
    std::function<void(const CartItem &item)> overridePrice;
    // Times the long press; nullptr: the system clock.
    Clock *clock = nullptr;
};

// The texts of a line's price area, worked out without a widget.
struct CartLinePriceText {
    QString struck; // original price of an overridden line, else empty
    QString price;  // the price text (orange when struck is set)
    bool weighed = false;
};
CartLinePriceText cartLinePriceText(const CartItem &item, const QString &currency);
// Sold by weight with a weight above 0: only "Remove item" (and, on the phone, "Choose batch").
bool cartLineIsWeighed(const CartItem &item);

// One line: thumbnail, title, price, reason and batch rows, trailing controls. Swiping it from
// the end towards the start removes it; a long press, a right click or the menu key asks
// for a price override.
class CartLineTile : public QFrame {
    Q_OBJECT
public:
    CartLineTile(const CartItem &item, QString currency, CartLineTileStyle style,
                 const CartLineActions *actions, QWidget *parent = nullptr);
    ~CartLineTile() override;

    const CartItem &item() const { return m_item; }
    void setItem(const CartItem &item);
    // How often the tile was rebuilt for a changed line; for tests of row-only repaints.
    int rebuildCount() const { return m_rebuilds; }

    QToolButton *removeButton() const { return m_remove; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QToolButton *batchButton() const { return m_batch; }
    InlineQuantityField *quantityField() const { return m_quantity; }
    QLabel *priceLabel() const { return m_price; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build();

    CartItem m_item;
    QString m_currency;
    CartLineTileStyle m_style;
    const CartLineActions *m_actions;
    QFrame *m_content = nullptr;
    QLabel *m_price = nullptr;
    QToolButton *m_remove = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_batch = nullptr;
    InlineQuantityField *m_quantity = nullptr;
    std::unique_ptr<SwipeToDeleteTracker> m_swipe;
    std::unique_ptr<VelocityTracker> m_velocity;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_swiping = false;
    int m_rebuilds = 0;
};

// The tiles of a CartLinesModel in a scrolling column; follows the model's row signals.
class CartLinesView : public QScrollArea {
    Q_OBJECT
public:
    CartLinesView(CartLinesModel *model, CartLineTileStyle style, CartLineActions actions,
                  QWidget *parent = nullptr);

    void setCurrency(const QString &currency);
    void setStyle(CartLineTileStyle style);
    CartLineTile *tileAt(int row) const;
    CartLineTile *tileFor(const QString &id) const;
    int tileCount() const { return int(m_tiles.size()); }

private:
    void rebuildAll();
    void insertTiles(int first, int last);

    CartLinesModel *m_model;
    CartLineTileStyle m_style;
    CartLineActions m_actions;
    QString m_currency;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<CartLineTile *> m_tiles;
};

} // namespace kelvra
