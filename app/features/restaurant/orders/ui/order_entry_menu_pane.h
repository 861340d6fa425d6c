#pragma once
// The menu side of the order screen: the search field, the "Menu unavailable" line with Retry,
// the category chips and the item grid. The grid is a list view over OrderEntryMenuModel whose
// delegate paints each item as its menu card does (no widget per item). The pane reads the
// menu state itself and asks the menu holder for categories and reloads; what a search and a
// tapped item do is the order screen's, through the hooks.

#include "data/models/restaurant/menu_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace kelvra {

class ProductImageLoader;
class ProviderContainer;

// The items the grid shows, in list order. A list equal to the shown one changes nothing.
class OrderEntryMenuModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The item (QVariant of MenuItemModel).
    static constexpr int kMenuItemRole = Qt::UserRole + 70;
    // The item's picture (QPixmap) once it is loaded; nothing while it loads, without one, or
    // when it could not be had. Asking starts the load.
    static constexpr int kPictureRole = Qt::UserRole + 71;

    explicit OrderEntryMenuModel(QObject *parent = nullptr);
    ~OrderEntryMenuModel() override;

    void setItems(QList<MenuItemModel> items);
    void setCurrency(const QString &currency);
    // Off: no card takes a tap (an add or a send is running, or the order is closed).
    void setTapsEnabled(bool enabled);
    // Pictures come from this loader (the shared one unless set), decoded to cover `size`
    // (pixels); none are asked for before a size is set.
    void setImageLoader(ProductImageLoader *loader);
    void setImageDecodeSize(QSize size);

    const QList<MenuItemModel> &items() const { return m_items; }
    const QString &currency() const { return m_currency; }
    bool tapsEnabled() const { return m_tapsEnabled; }
    // A card takes a tap: taps are on and the item is not sold out.
    bool takesTap(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Images;
    QList<MenuItemModel> m_items;
    QString m_currency;
    bool m_tapsEnabled = true;
    std::unique_ptr<Images> m_images;
};

class OrderEntryMenuPane : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // Every change of the search field, as typed.
        std::function<void(const QString &text)> onSearchChanged;
        // The field's clear button.
        std::function<void()> onClearSearch;
        // A card that takes taps was tapped.
        std::function<void(const MenuItemModel &item)> onItemTapped;
    };

    // `container` outlives the pane.
    OrderEntryMenuPane(ProviderContainer &container, Hooks hooks, QWidget *parent = nullptr);
    ~OrderEntryMenuPane() override;

    // The screen's search text while it is not empty: shows the clear button and hides the
    // chips; none empties the field.
    void setSearchQuery(const std::optional<QString> &query);
    void setCurrency(const QString &currency);
    void setTapsEnabled(bool enabled);

    OrderEntryMenuModel *model() const;
    QListView *grid() const;
    QLineEdit *searchField() const;
    QAbstractButton *clearSearchButton() const;
    // Null while the menu has no error.
    QLabel *errorLabel() const;
    QPushButton *retryButton() const;
    // The chips in order: "All items" first.
    QList<QAbstractButton *> categoryChips() const;
    // The sideways row that holds the chips.
    QWidget *categoryRow() const;
    // The indicator shown instead of the grid while the menu loads.
    QWidget *progressIndicator() const;
    // The message shown instead of the grid, empty while the grid shows.
    QString emptyMessage() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace kelvra
