#pragma once
// The menu items page's list: a model of every item of the restaurant, a filter model over it
// that keeps the items the filter bar admits, and a view whose delegate paints one card per
// row in view (avatar or checkbox, name, subtitle, the action buttons or the overflow button),
// so a menu of thousands holds no widget per item. Thumbnails come from the shared product
// image loader (http and https only); one that fails leaves the plain avatar.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/menu_management_controller.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QSortFilterProxyModel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>

namespace kelvra {

class MenuItemsModel : public PagedRowsModel<MenuItemModel> {
    Q_OBJECT
public:
    explicit MenuItemsModel(QObject *parent = nullptr);

    void setItems(const QList<MenuItemModel> &items) { setRows(items); }
    const QList<MenuItemModel> &items() const { return rows(); }
    const MenuItemModel &itemAt(int row) const { return rows().at(row); }
    // The names the subtitles show; every row is shown again.
    void setCategories(const QList<MenuCategoryModel> &categories);
    const QHash<QString, MenuCategoryModel> &categoryIndex() const { return m_index; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QHash<QString, MenuCategoryModel> m_index;
};

class MenuItemsFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit MenuItemsFilterModel(MenuItemsModel *source, QObject *parent = nullptr);

    // Filters the rows again; the categories decide which belong to a chosen menu.
    void setFilter(const MenuItemFilter &filter, const QList<MenuCategoryModel> &categories);
    const MenuItemFilter &filter() const { return m_filter; }

    const MenuItemModel &itemAt(int row) const;
    QStringList visibleIds() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    MenuItemsModel *m_source;
    MenuItemFilter m_filter;
    MenuItemMatcher m_matcher;
};

class MenuItemsListView;

// Paints a row as a card; the view answers what the page's state says about it.
class MenuItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 76;

    explicit MenuItemDelegate(MenuItemsListView *view);

    // The parts of a row at `row` (the item's rectangle in the viewport).
    static QRect cardRect(const QRect &row);
    static QRect leadingRect(const QRect &row);
    // The trailing buttons from the first to the last.
    static QList<QRect> buttonRects(const QRect &row, int count);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintAvatar(QPainter *painter, const QRect &box, const MenuItemModel &item) const;

    MenuItemsListView *m_view;
};

class MenuItemsListView : public QListView {
    Q_OBJECT
public:
    // Below this window width a row has the overflow button instead of the button row.
    static constexpr int kWideWindow = 600;

    explicit MenuItemsListView(QWidget *parent = nullptr);
    ~MenuItemsListView() override;

    MenuItemsModel *itemsModel() const { return m_items; }
    MenuItemsFilterModel *filterModel() const { return m_filter; }

    // What the rows show of the page's state.
    void setSelectionState(bool selectionMode, const MenuItemSelection *selection, bool toggles);
    bool selectionMode() const { return m_selectionMode; }
    bool togglesOpen() const { return m_toggles; }
    bool isSelected(const QString &id) const;
    // The button row, or the overflow button, by the window's width.
    bool isWide() const;
    // The row's trailing entries: the buttons when wide, else the one overflow entry.
    QList<MenuItemActionEntry> trailingEntries(const MenuItemModel &item) const;

    // Room kept below the last card for the floating button.
    void setBottomInset(int inset);
    // The headers each picture's request carries (the restaurant backend's own pictures);
    // setting them again retries the pictures that failed.
    void setPictureHeaders(std::function<QMap<QByteArray, QByteArray>(const QString &)> headersFor);

    // For tests and the keyboard: the row's rectangle and a trailing entry's, in the
    // viewport; empty when not shown.
    QRect rowRect(int row) const;
    QRect entryRect(int row, const QString &action) const;

    // The thumbnail decoded for a row's avatar, or none until it is loaded (loads it).
    std::optional<QPixmap> picture(const QString &url, int size) const;

Q_SIGNALS:
    void actionRequested(const QString &action, const kelvra::MenuItemModel &item);
    void toggleRequested(const QString &id, bool selected);
    // The row's actions as a menu: the overflow button, a right click, or a key.
    void menuRequested(const kelvra::MenuItemModel &item, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void updateGeometries() override;

private:
    void requestPicture(const QString &url, int size) const;

    MenuItemsModel *m_items = nullptr;
    MenuItemsFilterModel *m_filter = nullptr;
    bool m_selectionMode = false;
    const MenuItemSelection *m_selection = nullptr;
    bool m_toggles = true;
    int m_bottomInset = 0;
    mutable QSet<QString> m_requested;
    mutable QSet<QString> m_failed;
    std::function<QMap<QByteArray, QByteArray>(const QString &)> m_pictureHeaders;
    mutable TaskScope m_tasks;
};

} // namespace kelvra
