#include "features/register/ui/product_grid.h"

#include "data/images/product_image_loader.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/inventory/state/variant_stock_levels_provider.h"
#include "features/navigation/state/router_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/product_image_viewer.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"
#include "ui_common/touch_gestures.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString productGridImageUrl(const ProductModel &product)
{
    return product.images().isEmpty() ? QString() : product.images().front().src();
}

QLabel *productGridIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, label->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *productGridText(const QString &text, QWidget *parent, bool title = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (title)
        label->setStyleSheet(u"font-size: 18px; font-weight: 600;"_s);
    else
        label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().onSurfaceVariant.name()));
    return label;
}

// A small round busy indicator (24 by 24, stroke 2).
class ProductGridSpinner : public QWidget {
public:
    explicit ProductGridSpinner(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override { m_timer.start(); }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(appliedTheme().colors().primary, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

} // namespace

// --- ProductGridModel -----------------------------------------------------------------------

ProductGridModel::ProductGridModel(QObject *parent)
    : QAbstractListModel(parent)
{
    m_live = [this](const VariantModel &variant) -> std::optional<double> {
        if (!m_stock.loaded)
            return std::nullopt;
        return m_stock.availableFor(variant.id());
    };
    m_pixmaps.setMaxCost(64 * 1024); // KiB
}

ProductGridModel::~ProductGridModel() = default;

void ProductGridModel::setProducts(const PagedRows<ProductModel> &products)
{
    const qsizetype shown = m_products.size();
    // Pages appended to the ones shown: the new rows are inserted, the shown ones not compared.
    if (shown > 0 && products.extends(m_products)) {
        if (products.size() > shown) {
            beginInsertRows({}, int(shown), int(products.size() - 1));
            m_products = products;
            m_facts.resize(size_t(m_products.size()));
            m_rowsByUrl.clear();
            endInsertRows();
        }
        return;
    }
    bool extends = products.size() >= shown && shown > 0;
    for (qsizetype i = 0; extends && i < shown; ++i)
        extends = products.at(i).id() == m_products.at(i).id();
    if (!extends) {
        beginResetModel();
        m_products = products;
        m_facts.assign(size_t(m_products.size()), std::nullopt);
        m_rowsByUrl.clear();
        endResetModel();
        return;
    }
    // A further page, or a product changed in place: only those rows are touched.
    QList<int> changed;
    for (qsizetype i = 0; i < shown; ++i) {
        if (!(products.at(i) == m_products.at(i)))
            changed.append(int(i));
    }
    const bool grows = products.size() > shown;
    if (grows)
        beginInsertRows({}, int(shown), int(products.size() - 1));
    m_products = products;
    m_facts.resize(size_t(m_products.size()));
    for (const int row : std::as_const(changed))
        m_facts[size_t(row)].reset();
    if (!changed.isEmpty() || grows)
        m_rowsByUrl.clear();
    if (grows)
        endInsertRows();
    for (const int row : std::as_const(changed)) {
        const QModelIndex at = index(row);
        Q_EMIT dataChanged(at, at);
    }
}

void ProductGridModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    m_facts.assign(size_t(m_products.size()), std::nullopt);
    if (!m_products.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_products.size()) - 1), {kProductTileFactsRole});
}

void ProductGridModel::setStockLevels(const VariantStockLevels &stock)
{
    if (stock.loaded == m_stock.loaded && stock.available == m_stock.available)
        return;
    m_stock = stock;
    m_facts.assign(size_t(m_products.size()), std::nullopt);
    if (!m_products.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_products.size()) - 1), {kProductTileFactsRole});
}

void ProductGridModel::setImageLoader(ProductImageLoader *loader)
{
    if (m_loader == loader)
        return;
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = loader;
    m_requested.clear();
    m_failed.clear();
    m_pixmaps.clear();
    if (loader)
        connect(loader, &ProductImageLoader::imageReady, this, &ProductGridModel::onImageReady);
}

void ProductGridModel::setImageDecodeSize(QSize size)
{
    if (size == m_decodeSize)
        return;
    m_decodeSize = size;
    m_requested.clear();
    m_failed.clear();
    m_pixmaps.clear();
}

ProductTileFacts ProductGridModel::factsAt(int row) const
{
    std::optional<ProductTileFacts> &slot = m_facts[size_t(row)];
    if (!slot)
        slot = productTileFacts(m_products.at(row), m_currency, m_live);
    return *slot;
}

int ProductGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

Qt::ItemFlags ProductGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Out-of-stock tiles stay enabled for painting; the delegate ignores their taps.
    return Qt::ItemIsEnabled;
}

QVariant ProductGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const int row = index.row();
    switch (role) {
    case kProductTileFactsRole:
        return QVariant::fromValue(factsAt(row));
    case kProductRole:
        return QVariant::fromValue(m_products.at(row));
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_products.at(row).title();
    case kProductTileImageFailedRole: {
        const QString url = productGridImageUrl(m_products.at(row));
        return !url.isEmpty() &&
               (m_failed.contains(url) || !ProductImageLoader::isFetchable(QUrl(url)));
    }
    case kProductTileImageRole: {
        const QString url = productGridImageUrl(m_products.at(row));
        if (url.isEmpty() || !m_loader)
            return {};
        if (const QPixmap *pixmap = m_pixmaps.object(url))
            return *pixmap;
        if (const std::optional<QImage> image = m_loader->cached(url, m_decodeSize)) {
            auto *pixmap = new QPixmap(QPixmap::fromImage(*image));
            const QPixmap copy = *pixmap;
            m_pixmaps.insert(url, pixmap, std::max<int>(1, int(image->sizeInBytes() / 1024)));
            return copy;
        }
        requestImage(url);
        return {};
    }
    default:
        return {};
    }
}

void ProductGridModel::requestImage(const QString &url) const
{
    if (m_requested.contains(url) || !m_loader)
        return;
    m_requested.insert(url, true);
    // Completion arrives through imageReady; a failure leaves the placeholder.
    // A decoded photo arrives through imageReady; a failed one is marked here.
    m_tasks.start(
        [](QPointer<ProductGridModel> self, QPointer<ProductImageLoader> loader, QString address,
           QSize size) -> QCoro::Task<> {
            if (!loader)
                co_return;
            const QImage image = co_await loader->load(address, size);
            if (self && image.isNull())
                self->markFailed(address);
        }(QPointer<ProductGridModel>(const_cast<ProductGridModel *>(this)), m_loader, url,
                       m_decodeSize),
        u"[ProductGrid] photo"_s);
}

void ProductGridModel::markFailed(const QString &url)
{
    m_failed.insert(url);
    notifyRowsOf(url, kProductTileImageFailedRole);
}

void ProductGridModel::onImageReady(const QString &url, QSize size)
{
    if (size != m_decodeSize)
        return;
    notifyRowsOf(url, kProductTileImageRole);
}

void ProductGridModel::notifyRowsOf(const QString &url, int role)
{
    if (m_rowsByUrl.isEmpty())
        for (int row = 0; row < m_products.size(); ++row)
            if (const QString address = productGridImageUrl(m_products.at(row)); !address.isEmpty())
                m_rowsByUrl[address].append(row);
    for (const int row : m_rowsByUrl.value(url)) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed, {role});
    }
}

// --- ProductGridView ------------------------------------------------------------------------

ProductGridView::ProductGridView(QWidget *parent)
    : QListView(parent)
{
    setUpTileGridView(*this);
    setSpacing(0);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);

    m_model = new ProductGridModel(this);
    m_delegate = new ProductTileDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    m_model->setImageLoader(&ProductImageLoader::shared());

    connect(m_delegate, &ProductTileDelegate::tileActivated, this,
            [this](const QModelIndex &index) { activateRow(index.isValid() ? index.row() : -1); });
    connect(m_delegate, &ProductTileDelegate::zoomRequested, this,
            [this](const QModelIndex &index) {
                if (!index.isValid() || index.row() >= m_model->rowCount())
                    return;
                const ProductModel product = m_model->productAt(index.row());
                QStringList urls;
                for (const ProductImage &image : product.images())
                    urls.append(image.src());
                Q_EMIT imagesRequested(urls, product.title());
                ProductImageViewerOptions options;
                options.loader = m_loader;
                m_tasks.start(showProductImageViewer(this, urls, product.title(), options),
                              u"[ProductGrid] photo viewer"_s);
            });
    // Only scrolling asks for more; the vertical bar's moves are the scroll notifications.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ProductGridView::checkLoadMore);
    relayoutTiles();
}

void ProductGridView::activateRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const ProductModel product = m_model->productAt(row);
    if (product.variants().isEmpty() || m_model->factsAt(row).outOfStock)
        return;
    Q_EMIT productActivated(product);
}

void ProductGridView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        currentIndex().isValid()) {
        activateRow(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ProductGridView::setListState(const ProductListState &state)
{
    m_hasMore = state.hasMore;
    m_isLoadingMore = state.isLoadingMore;
    m_isFiltered = state.isFiltered();
    m_model->setProducts(state.products);
}

void ProductGridView::setImageLoader(ProductImageLoader *loader)
{
    m_loader = loader;
    m_model->setImageLoader(loader ? loader : &ProductImageLoader::shared());
}

bool ProductGridView::wantsMore() const
{
    if (!m_hasMore || m_isLoadingMore || m_isFiltered)
        return false;
    const QScrollBar *bar = verticalScrollBar();
    return bar->value() >= bar->maximum() - kLoadMoreDistance;
}

void ProductGridView::checkLoadMore()
{
    if (wantsMore())
        Q_EMIT loadMoreRequested();
}

void ProductGridView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    relayoutTiles();
}

void ProductGridView::relayoutTiles()
{
    const int width = viewport()->width();
    if (width == m_laidOutWidth)
        return;
    m_laidOutWidth = width;
    // Cells are a tile plus a gap; a row of them fills the width exactly.
    const ProductGridMetrics probe = productGridMetrics(std::max(1, width));
    ProductGridMetrics metrics = productGridMetrics(std::max(1, width - probe.gap));
    m_delegate->setMetrics(metrics);
    setGridSize(QSize(metrics.tileWidth + metrics.gap, metrics.tileHeight + metrics.gap));
    const double ratio = devicePixelRatioF();
    m_model->setImageDecodeSize(
        QSize(int(metrics.tileWidth * ratio), int(metrics.tileWidth * ratio)));
    doItemsLayout();
}

// --- ProductGridArea ------------------------------------------------------------------------

ProductGridArea::ProductGridArea(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    // Loading.
    auto *loading = new QWidget(m_stack);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *busy = new QProgressBar(loading);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedWidth(160);
    loadingLayout->addStretch();
    loadingLayout->addWidget(busy, 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    m_stack->addWidget(loading);

    // Failed.
    auto *error = new QWidget(m_stack);
    auto *errorLayout = new QVBoxLayout(error);
    errorLayout->addStretch();
    errorLayout->addWidget(productGridIcon(LineIcon::error, colors.error, 48, error));
    errorLayout->addWidget(productGridText(tr("Failed to load products"), error, true));
    m_errorText = productGridText(QString(), error);
    errorLayout->addWidget(m_errorText);
    m_retry = makeButton(ButtonKind::filled, lineIcon(LineIcon::refresh, colors.onPrimary),
                         tr("Retry"), error);
    errorLayout->addWidget(m_retry, 0, Qt::AlignCenter);
    errorLayout->addStretch();
    m_stack->addWidget(error);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(productProvider)->refresh(), u"[ProductGrid] retry"_s);
    });

    // Nothing to show: fills the height and can be pulled down.
    auto *emptyScroll = new QScrollArea(m_stack);
    emptyScroll->setFrameShape(QFrame::NoFrame);
    emptyScroll->setWidgetResizable(true);
    auto *empty = new QWidget(emptyScroll);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    emptyLayout->addWidget(
        productGridIcon(LineIcon::productBox, colors.onSurfaceVariant, 64, empty));
    m_emptyTitle = productGridText(tr("No products found"), empty, true);
    emptyLayout->addWidget(m_emptyTitle);
    m_emptyHint = productGridText(tr("Create your first product to start selling"), empty);
    emptyLayout->addWidget(m_emptyHint);
    m_create = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                          tr("Create Product"), empty);
    emptyLayout->addWidget(m_create, 0, Qt::AlignCenter);
    emptyLayout->addWidget(productGridText(tr("Pull down to refresh"), empty));
    emptyLayout->addStretch();
    emptyScroll->setWidget(empty);
    m_stack->addWidget(emptyScroll);
    {
        const std::shared_ptr<Router> router = container.read(routerProvider);
        m_createOffered =
            router && container.read(builtScreensProvider).offers(*router, u"/products/new"_s);
        m_create->setVisible(m_createOffered);
        connect(m_create, &QPushButton::clicked, this, [this] {
            if (const std::shared_ptr<Router> r = m_container.read(routerProvider))
                r->push(u"/products/new"_s);
        });
    }
    m_emptyPull = new PullToRefresh(emptyScroll);
    connect(m_emptyPull, &PullToRefresh::refreshRequested, this, [this] {
        m_tasks.start(
            [](QPointer<ProductGridArea> self, std::weak_ptr<bool> alive,
               std::shared_ptr<ProductNotifier> notifier) -> QCoro::Task<> {
                co_await notifier->refresh();
                if (!alive.expired() && self)
                    self->m_emptyPull->finishRefresh();
            }(QPointer<ProductGridArea>(this), m_alive, m_container.notifier(productProvider)),
            u"[ProductGrid] pull to refresh"_s);
    });

    // The grid, with the page indicator under it.
    auto *gridPage = new QWidget(m_stack);
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(4);
    m_grid = new ProductGridView(gridPage);
    gridLayout->addWidget(m_grid, 1);
    m_loadingMore = new ProductGridSpinner(gridPage);
    m_loadingMore->hide();
    gridLayout->addWidget(m_loadingMore, 0, Qt::AlignHCenter);
    m_stack->addWidget(gridPage);
    connect(m_grid, &ProductGridView::productActivated, this, &ProductGridArea::productActivated);
    connect(m_grid, &ProductGridView::loadMoreRequested, this, [this] {
        m_tasks.start(m_container.notifier(productProvider)->loadMore(),
                      u"[ProductGrid] next page"_s);
    });
    m_gridPull = new PullToRefresh(m_grid);
    connect(m_gridPull, &PullToRefresh::refreshRequested, this, [this] {
        m_tasks.start(
            [](QPointer<ProductGridArea> self, std::weak_ptr<bool> alive,
               QCoro::Task<> refresh) -> QCoro::Task<> {
                co_await std::move(refresh);
                if (!alive.expired() && self)
                    self->m_gridPull->finishRefresh();
            }(QPointer<ProductGridArea>(this), m_alive, refreshAll()),
            u"[ProductGrid] pull to refresh"_s);
    });

    auto currencyOf = [](const AuthState &auth) {
        const std::optional<StoreModel> &store = auth.selectedStore();
        return store && store->currency() ? *store->currency() : QString();
    };
    m_grid->gridModel()->setCurrency(currencyOf(container.read(sessionContextProvider)));
    m_subscriptions.push_back(container.listenSelect(
        sessionContextProvider, currencyOf, [this](const QString *, const QString &currency) {
            m_grid->gridModel()->setCurrency(currency);
        }));
    m_subscriptions.push_back(container.listen(
        variantStockLevelsProvider,
        [this](const VariantStockLevels *, const VariantStockLevels &stock) {
            m_grid->gridModel()->setStockLevels(stock);
        },
        true));
    m_subscriptions.push_back(container.listen(
        productProvider,
        [this](const ProductListState *, const ProductListState &state) { apply(state); }, true));
}

ProductGridArea::~ProductGridArea() = default;

ProductGridArea::Page ProductGridArea::pageFor(const ProductListState &state)
{
    if (state.isLoading && state.products.isEmpty())
        return Page::loading;
    if (state.error && state.products.isEmpty())
        return Page::error;
    if (state.products.isEmpty())
        return Page::empty;
    return Page::grid;
}

void ProductGridArea::apply(const ProductListState &state)
{
    const Page page = pageFor(state);
    m_page = page;
    m_errorText->setText(state.error.value_or(QString()));
    // A search that found nothing is not an empty catalogue: no "create your first product".
    const bool searched = state.searchQuery && !state.searchQuery->trimmed().isEmpty();
    m_emptyTitle->setText(searched ? tr("No products match") : tr("No products found"));
    m_emptyHint->setText(searched ? tr("Try another name, code or SKU")
                                  : tr("Create your first product to start selling"));
    m_create->setVisible(!searched && m_createOffered);
    m_grid->setListState(state);
    m_loadingMore->setVisible(state.isLoadingMore);
    m_stack->setCurrentIndex(int(page));
}

QCoro::Task<> ProductGridArea::refreshAll()
{
    // Both at once; the indicator stays until both are done.
    auto notifier = m_container.notifier(productProvider);
    const auto refreshStock = m_container.read(refreshInventoryProvider);
    QCoro::Task<> list = notifier->refresh();
    QCoro::Task<> stock = refreshStock ? refreshStock() : []() -> QCoro::Task<> { co_return; }();
    co_await std::move(list);
    try {
        co_await std::move(stock);
    } catch (...) {
        // The stock views keep their last levels; the list's own failure shows in its state.
    }
}

} // namespace kelvra

#include "moc_product_grid.cpp"
