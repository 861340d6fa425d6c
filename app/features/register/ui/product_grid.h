#pragma once
// The register's product grid: a list model over the register's product list, a QListView in
// icon mode painting tiles with the shared tile delegate, and the grid area that shows
// loading, failure, the empty message or the grid for the list's state. Endless scrolling
// asks for the next page within 300 px of the end, never while a search or collection is
// shown. A tap on a sellable tile is reported (productActivated); the register decides what
// it adds.

#include "data/models/product_model.h"
#include "features/register/state/product_provider.h"
#include "features/register/state/variant_selection_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/product_tile.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSize>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace kelvra {

class ProductImageLoader;
class ProviderContainer;
class PullToRefresh;

class ProductGridModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The product record itself (QVariant of ProductModel).
    static constexpr int kProductRole = Qt::UserRole + 60;

    explicit ProductGridModel(QObject *parent = nullptr);
    ~ProductGridModel() override;

    // A list that extends the shown one (a further page) only inserts the new rows.
    void setProducts(const PagedRows<ProductModel> &products);
    void setCurrency(const QString &currency);
    void setStockLevels(const VariantStockLevels &stock);
    // Photos are asked of the loader at this size (pixels) as rows are painted.
    void setImageLoader(ProductImageLoader *loader);
    void setImageDecodeSize(QSize size);

    const PagedRows<ProductModel> &products() const { return m_products; }
    const ProductModel &productAt(int row) const { return m_products.at(row); }
    ProductTileFacts factsAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void requestImage(const QString &url) const;
    void onImageReady(const QString &url, QSize size);
    void markFailed(const QString &url);
    void notifyRowsOf(const QString &url, int role);

    PagedRows<ProductModel> m_products;
    QString m_currency;
    VariantStockLevels m_stock;
    LiveAvailability m_live;
    QPointer<ProductImageLoader> m_loader;
    QSize m_decodeSize;
    mutable std::vector<std::optional<ProductTileFacts>> m_facts;
    mutable QHash<QString, bool> m_requested;   // addresses asked of the loader
    QSet<QString> m_failed;                     // addresses whose photo could not be had
    mutable QCache<QString, QPixmap> m_pixmaps; // by address, cost in KiB
    QHash<QString, QList<int>> m_rowsByUrl;     // made when a photo arrives
    mutable TaskScope m_tasks;
};

class ProductGridView : public QListView {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 300;

    explicit ProductGridView(QWidget *parent = nullptr);

    ProductGridModel *gridModel() const { return m_model; }
    ProductTileDelegate *tileDelegate() const { return m_delegate; }
    const ProductGridMetrics &metrics() const { return m_delegate->metrics(); }

    // Paging flags of the shown list; the products go to the model.
    void setListState(const ProductListState &state);
    // Zoom buttons open the viewer through this loader (the shared one when unset).
    void setImageLoader(ProductImageLoader *loader);
    // Whether the scroll position is within reach of the end with a page to load.
    bool wantsMore() const;

Q_SIGNALS:
    void productActivated(const kelvra::ProductModel &product);
    void loadMoreRequested();
    // The zoom button of a tile: all of the product's photos and its title.
    void imagesRequested(const QStringList &urls, const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Enter or Space on the current tile taps it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activateRow(int row);
    void relayoutTiles();
    void checkLoadMore();

    ProductGridModel *m_model = nullptr;
    ProductTileDelegate *m_delegate = nullptr;
    bool m_hasMore = false;
    bool m_isLoadingMore = false;
    bool m_isFiltered = false;
    int m_laidOutWidth = -1;
    QPointer<ProductImageLoader> m_loader;
    TaskScope m_tasks;
};

// The grid area of the register bound to the app's container: the list state picks the page
// (loading, "Failed to load products" with Retry, "No products found" with Create Product, or
// the grid); pulling down refreshes the list and the location's stock together; a small
// indicator stands under the grid while a page loads.
class ProductGridArea : public QWidget {
    Q_OBJECT
public:
    enum class Page { loading, error, empty, grid };

    explicit ProductGridArea(ProviderContainer &container, QWidget *parent = nullptr);
    ~ProductGridArea() override;

    Page page() const { return m_page; }
    // Loading with nothing listed, failed with nothing listed, nothing, or the grid.
    static Page pageFor(const ProductListState &state);
    ProductGridView *grid() const { return m_grid; }
    QPushButton *retryButton() const { return m_retry; }
    // Hidden when the new-product editor is not built.
    QPushButton *createProductButton() const { return m_create; }
    QLabel *errorLabel() const { return m_errorText; }
    // "No products found" for an empty catalogue, "No products match" for a search that
    // found nothing; the hint below it says what to do.
    QLabel *emptyTitleLabel() const { return m_emptyTitle; }
    QLabel *emptyHintLabel() const { return m_emptyHint; }
    QWidget *loadingMoreIndicator() const { return m_loadingMore; }
    PullToRefresh *gridPull() const { return m_gridPull; }

    // Pull to refresh: the list and the stock levels, done when both are.
    QCoro::Task<> refreshAll();

Q_SIGNALS:
    void productActivated(const kelvra::ProductModel &product);

private:
    void apply(const ProductListState &state);

    ProviderContainer &m_container;
    Page m_page = Page::loading;
    QStackedWidget *m_stack = nullptr;
    ProductGridView *m_grid = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_create = nullptr;
    bool m_createOffered = false;
    QLabel *m_errorText = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyHint = nullptr;
    QWidget *m_loadingMore = nullptr;
    PullToRefresh *m_gridPull = nullptr;
    PullToRefresh *m_emptyPull = nullptr;
    std::vector<Subscription> m_subscriptions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::ProductModel)
