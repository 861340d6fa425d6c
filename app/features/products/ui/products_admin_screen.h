#pragma once
// The back office's product list ("/products", and the first tab of the products hub): a
// header with the count, the import, export and refresh actions; the search (350 ms after the
// last keystroke, on the clock); the status chips, which narrow what is loaded and never ask
// the server; the rows, paged as the end comes within 600 px; and the "New product" button.
// The rows are the back-office list holder's; every action goes through the product controller,
// which brings the list up to date itself.

#include "data/models/product_model.h"
#include "features/products/state/products_admin_rules.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QMap>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class CachedProductImage;
class ClockTimer;
class ListingExportButton;
class ProgressRing;
class ProviderContainer;
class Router;

// The loaded products as the chip shows them. "All" holds the list itself; another chip holds
// the positions of its products in it, so no product is copied, and the products' chips are
// known from the pages as they came. Pages appended to the list
// held insert their rows alone; the same products keep their rows (changed ones are told);
// anything else resets.
class ProductsAdminListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ProductsAdminListModel(QObject *parent = nullptr);

    void setProducts(const PagedRows<ProductModel> &products,
                     ProductStatusFilter filter = ProductStatusFilter::all);
    const ProductModel &productAt(int row) const;
    // The products shown, in a list of their own.
    QList<ProductModel> products() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    PagedRows<ProductModel> m_all;
    ProductStatusFilter m_filter = ProductStatusFilter::all;
    // The rows' positions in m_all under another chip than "All".
    std::vector<qsizetype> m_shown;
    // The chip of each product of m_all, read as its page came: a chip chosen looks at these
    // and not at the products themselves, each far apart in memory.
    std::vector<ProductStatusFilter> m_chips;
};

class ProductTile : public QFrame {
    Q_OBJECT
public:
    explicit ProductTile(QWidget *parent = nullptr);

    void showProduct(const ProductModel &product, const QString &currency);
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *priceLabel() const { return m_price; }
    QLabel *stockLabel() const { return m_stock; }
    QLabel *statusPill() const { return m_pill; }
    QToolButton *moreButton() const { return m_more; }

    std::function<void()> onTap;
    std::function<void(QToolButton *)> onMore;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CachedProductImage *m_picture = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_stock = nullptr;
    QLabel *m_pill = nullptr;
    QToolButton *m_more = nullptr;
};

class ProductsAdminListView : public PooledListView {
    Q_OBJECT
public:
    explicit ProductsAdminListView(ProductsAdminListModel *model, QWidget *parent = nullptr);

    void setCurrency(const QString &currency) { m_currency = currency; }
    std::function<void(const ProductModel &)> onTap;
    std::function<void(const ProductModel &, QToolButton *)> onMore;
    ProductTile *tileAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    ProductsAdminListModel *m_model;
    QString m_currency;
};

class ProductsAdminScreen : public QWidget {
    Q_OBJECT
public:
    ProductsAdminScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ProductsAdminScreen() override;

    enum class Body { loading, empty, list };
    Body body() const;
    ProductStatusFilter filter() const { return m_filter; }

    QLabel *countBadge() const { return m_count; }
    QToolButton *importButton() const { return m_import; }
    ListingExportButton *exportButton() const { return m_export; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearAction() const { return m_clear; }
    QPushButton *filterChip(ProductStatusFilter filter) const { return m_chips.value(filter); }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyLine() const { return m_emptyLine; }
    ProductsAdminListModel *model() const { return m_model; }
    ProductsAdminListView *list() const { return m_list; }
    QPushButton *newProductButton() const { return m_newProduct; }
    TaskScope &tasks() { return m_tasks; }

    // The menu a row's "More" opens, its entries by text.
    QMenu *menuFor(const ProductModel &product);
    // The actions of the menu, for the menu and for tests.
    QCoro::Task<> publish(QString productId);
    QCoro::Task<> schedulePublish(QString productId);
    QCoro::Task<> unpublish(QString productId);
    QCoro::Task<> confirmDelete(QString productId, QString title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void selectFilter(ProductStatusFilter filter);
    void searchChanged();
    void applySearch();
    void openEditor(const ProductModel &product);
    bool offers(const QString &location) const;
    bool canManage() const;
    bool canCreateOrders() const;
    QDateTime now() const;
    void snack(const QString &text);
    // Awaits a controller action: `success` when it ends well, "Failed: " and the error's text
    // when not, nothing once the screen is gone.
    QCoro::Task<> act(QCoro::Task<> action, QString success);
    void placeNewProduct();

    ProviderContainer &m_container;
    Router &m_router;
    ProductStatusFilter m_filter = ProductStatusFilter::all;
    QString m_appliedSearch;
    std::unique_ptr<ClockTimer> m_searchTimer;
    QLabel *m_count = nullptr;
    QToolButton *m_import = nullptr;
    ListingExportButton *m_export = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshing = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QMap<ProductStatusFilter, QPushButton *> m_chips;
    QStackedWidget *m_body = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    QLabel *m_emptyIcon = nullptr;
    ProductsAdminListModel *m_model = nullptr;
    ProductsAdminListView *m_list = nullptr;
    QPushButton *m_newProduct = nullptr;
    Subscription m_state;
    Subscription m_auth;
    TaskScope m_tasks;
};

} // namespace kelvra
