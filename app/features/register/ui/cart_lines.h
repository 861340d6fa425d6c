#pragma once
// The lines of the sale as the cart panel and the phone cart show them: a list model keyed by
// the line id, which tells views exactly which row changed, and a scrolling column that holds
// line tiles for the rows on screen only, rebuilding just the tile of a row that changed.

#include "data/models/sale/cart_state.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;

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
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    // Draws the line again in the new theme's colours; not under a quantity being typed.
    void redrawForTheme();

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
    // Its icons and marks are painted in the theme's colours when built.
    ThemeRedraw m_themeRedraw{this, [this] { redrawForTheme(); }};
};

// The rows of a CartLinesModel in a scrolling column, with a tile only for the rows in view
// (and a few beyond): a 200-line sale costs what a screenful costs. A row's height is its
// tile's, measured once it was built; rows not built yet take the height of a built row of
// the same shape. A tile holding the focus is kept while it scrolls out of view.
class CartLinesView : public QScrollArea {
    Q_OBJECT
public:
    CartLinesView(CartLinesModel *model, CartLineTileStyle style, CartLineActions actions,
                  QWidget *parent = nullptr);
    ~CartLinesView() override;

    void setCurrency(const QString &currency);
    void setStyle(CartLineTileStyle style);
    // The tile of a row in view; null for a row scrolled away (scrollToRow brings it).
    CartLineTile *tileAt(int row) const;
    CartLineTile *tileFor(const QString &id) const;
    // The tiles that exist now: the rows in view and a few beyond.
    int tileCount() const;
    // Scrolls the row into view and answers its tile; null for a row that is not there.
    CartLineTile *scrollToRow(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row {
        CartLineTile *tile = nullptr;
        int height = 0;
        bool measured = false;
        // The shapes known when an unmeasured height was estimated (m_shapesVersion).
        int estimatedAt = -1;
    };
    void dropAllTiles();
    void dropTile(Row &row);
    int estimatedHeight(const CartItem &item) const;
    void measure(int row);
    void relayout();

    CartLinesModel *m_model;
    CartLineTileStyle m_style;
    CartLineActions m_actions;
    QString m_currency;
    QWidget *m_column = nullptr;
    std::vector<Row> m_rows;
    // The measured height of a row by its shape (see cartLineShape in the source).
    QHash<int, int> m_shapeHeights;
    // The title's width by shape, for telling how many lines a longer title takes.
    QHash<int, int> m_shapeTitleWidths;
    // Bumped when a shape's height or title width becomes known or changes.
    int m_shapesVersion = 0;
    int m_lastWidth = -1;
    bool m_relayingOut = false;
};

} // namespace kelvra
