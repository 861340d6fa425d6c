#include "features/products/ui/products_admin_screen.h"

#include "features/products/state/product_crud_provider.h"
#include "features/register/state/product_provider.h"
#include "foundation/constants/app_routes.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kProductsSearchDelay{350};
constexpr int kProductsNearEnd = 600;
constexpr int kProductsPictureSize = 48;

const QString kProductsNewLocation = u"/products/new"_s;
const QString kProductsImportLocation = u"/products/imports"_s;
const QString kProductsOrderLocation = u"/orders/new"_s;

QString productsCurrency(const AuthState &auth)
{
    if (auth.selectedStore() && auth.selectedStore()->currency() &&
        !auth.selectedStore()->currency()->isEmpty())
        return *auth.selectedStore()->currency();
    return u"MVR"_s;
}

QColor productsPillColor(const QString &status)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString lower = status.toLower();
    if (lower == u"active"_s)
        return QColor::fromRgb(0x2E7D32);
    if (lower == u"archived"_s)
        return colors.error;
    return colors.onSurfaceVariant;
}

// A product action whose answer the list does not need: the controller puts it in the lists.
QCoro::Task<> productsActionDone(QCoro::Task<ProductModel> action)
{
    co_await std::move(action);
}

// A tile shown again mostly keeps its looks: a style sheet set anew polishes the label again.
void productsRestyle(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace

// ---- rows

ProductsAdminListModel::ProductsAdminListModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void ProductsAdminListModel::setProducts(const PagedRows<ProductModel> &products,
                                         ProductStatusFilter filter)
{
    const qsizetype held = rowCount();
    const bool all = filter == ProductStatusFilter::all;
    const bool extendsHeld = products.extends(m_all);
    const bool grows = filter == m_filter && extendsHeld;
    // The rows held keep their chips; the rows after them, or a new list, are read. What is
    // held is taken over, not copied: the new state replaces it below in every case.
    std::vector<ProductStatusFilter> chips;
    if (extendsHeld)
        chips = std::move(m_chips);
    chips.reserve(std::size_t(products.size()));
    for (qsizetype at = qsizetype(chips.size()); at < products.size(); ++at)
        chips.push_back(productStatusChip(products.at(at)));
    std::vector<qsizetype> shown;
    if (!all) {
        if (grows)
            shown = std::move(m_shown);
        for (qsizetype at = grows ? m_all.size() : 0; at < products.size(); ++at) {
            if (chips[std::size_t(at)] == filter)
                shown.push_back(at);
        }
    }
    const qsizetype count = all ? products.size() : qsizetype(shown.size());
    const auto take = [&] {
        m_all = products;
        m_filter = filter;
        m_shown = std::move(shown);
        m_chips = std::move(chips);
    };
    if (grows) {
        if (count > held) {
            beginInsertRows(QModelIndex(), int(held), int(count - 1));
            take();
            endInsertRows();
        } else {
            take();
        }
        return;
    }
    const auto next = [&](qsizetype row) -> const ProductModel & {
        return products.at(all ? row : shown[std::size_t(row)]);
    };
    bool samePrefix = count >= held;
    for (qsizetype row = 0; samePrefix && row < held; ++row)
        samePrefix = next(row).id() == productAt(int(row)).id();
    if (samePrefix && count > held) {
        beginInsertRows(QModelIndex(), int(held), int(count - 1));
        take();
        endInsertRows();
        return;
    }
    if (samePrefix) {
        QList<int> changed;
        for (qsizetype row = 0; row < held; ++row) {
            if (!(next(row) == productAt(int(row))))
                changed.append(int(row));
        }
        take();
        for (const int row : std::as_const(changed))
            Q_EMIT dataChanged(index(row), index(row));
        return;
    }
    beginResetModel();
    take();
    endResetModel();
}

const ProductModel &ProductsAdminListModel::productAt(int row) const
{
    return m_filter == ProductStatusFilter::all ? m_all.at(row)
                                                : m_all.at(m_shown[std::size_t(row)]);
}

QList<ProductModel> ProductsAdminListModel::products() const
{
    QList<ProductModel> shown;
    for (int row = 0; row < rowCount(); ++row)
        shown.append(productAt(row));
    return shown;
}

int ProductsAdminListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_filter == ProductStatusFilter::all ? m_all.size() : qsizetype(m_shown.size()));
}

QVariant ProductsAdminListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProductModel &product = productAt(index.row());
    if (role == IdRole)
        return product.id();
    if (role == Qt::DisplayRole)
        return product.title();
    return {};
}

ProductTile::ProductTile(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"productTile"_s);
    setProperty("card", true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    m_picture = new CachedProductImage(this);
    m_picture->setBoxSize(kProductsPictureSize, kProductsPictureSize);
    m_picture->setCornerRadius(8);
    m_picture->setPlaceholderIcon(LineIcon::productBox);
    row->addWidget(m_picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"productTileTitle"_s);
    m_title->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(m_title);
    m_subtitle = plainLabel(QString(), this);
    m_subtitle->setProperty("muted", true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    m_price = plainLabel(QString(), this);
    m_price->setObjectName(u"productTilePrice"_s);
    m_price->setAlignment(Qt::AlignRight);
    figures->addWidget(m_price);
    m_stock = plainLabel(QString(), this);
    m_stock->setAlignment(Qt::AlignRight);
    figures->addWidget(m_stock);
    row->addLayout(figures);
    m_pill = plainLabel(QString(), this);
    m_pill->setObjectName(u"productTileStatus"_s);
    row->addWidget(m_pill);
    m_more = new QToolButton(this);
    m_more->setObjectName(u"productTileMore"_s);
    m_more->setToolTip(u"More"_s);
    m_more->setIcon(lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurfaceVariant));
    m_more->setAutoRaise(true);
    connect(m_more, &QToolButton::clicked, this, [this] {
        if (onMore)
            onMore(m_more);
    });
    row->addWidget(m_more);
}

void ProductTile::showProduct(const ProductModel &product, const QString &currency)
{
    m_picture->setImageUrl(productPictureUrl(product));
    m_title->setText(product.title());
    m_subtitle->setText(productSubtitle(product));
    const std::optional<QString> price = productPriceLabel(product, currency);
    m_price->setText(price.value_or(QString()));
    m_price->setVisible(price.has_value());
    const std::optional<int> stock = product.totalInventory();
    m_stock->setVisible(stock.has_value());
    if (stock) {
        m_stock->setText(QString::number(*stock) + u" in stock"_s);
        productsRestyle(m_stock, *stock < 1
                                     ? u"color: %1;"_s.arg(appliedTheme().colors().error.name())
                                     : QString());
    }
    const QColor pill = productsPillColor(product.status());
    m_pill->setText(productStatusPillText(product.status()));
    productsRestyle(m_pill, u"color: %1; border: 1px solid %1; border-radius: 10px; "
                            u"padding: 2px 8px;"_s.arg(pill.name()));
}

void ProductTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
        onTap();
}

ProductsAdminListView::ProductsAdminListView(ProductsAdminListModel *model, QWidget *parent)
    : PooledListView(model,
                     PooledListOptions{.objectName = u"productsList"_s,
                                       .nearEnd = kProductsNearEnd,
                                       .estimate = 72,
                                       .loadMoreText = u"Load more"_s},
                     parent)
    , m_model(model)
{}

ProductTile *ProductsAdminListView::tileAt(int row) const
{
    return qobject_cast<ProductTile *>(tileWidgetAt(row));
}

QWidget *ProductsAdminListView::createTile(int row)
{
    auto *tile = new ProductTile(column());
    bindTile(tile, row);
    return tile;
}

void ProductsAdminListView::bindTile(QWidget *tile, int row)
{
    auto *productTile = static_cast<ProductTile *>(tile);
    const ProductModel product = m_model->productAt(row);
    productTile->showProduct(product, m_currency);
    productTile->onTap = [this, product] {
        if (onTap)
            onTap(product);
    };
    productTile->onMore = [this, product](QToolButton *anchor) {
        if (onMore)
            onMore(product, anchor);
    };
}

// ---- screen

ProductsAdminScreen::ProductsAdminScreen(ProviderContainer &container, Router &router,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_searchTimer(container.read(clockProvider)->createTimer())
{
    setObjectName(u"productsAdminScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Products"_s,
                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s, .stretch = 0});
    m_count = plainLabel(QString(), bar);
    m_count->setObjectName(u"productsCount"_s);
    bar->addSpacing(8);
    bar->addWidget(m_count);
    bar->addStretch(1);
    m_import = bar->addButton(AppBarButton{
        .objectName = u"productsImport"_s, .icon = LineIcon::uploadFile, .toolTip = u"Import"_s});
    connect(m_import, &QToolButton::clicked, this,
            [this] { m_router.push(kProductsImportLocation); });
    m_import->setVisible(offers(kProductsImportLocation));
    m_export = new ListingExportButton(
        container,
        [this](QString format) -> QCoro::Task<ReportExportBytes> {
            // The chip and the search as they are when the format is chosen.
            auto exporting =
                exportProductList(m_container, m_filter, m_search->text(), std::move(format));
            co_return co_await std::move(exporting);
        },
        u"Export"_s, true, bar);
    bar->addWidget(m_export);
    m_refresh = bar->addButton(AppBarButton{.objectName = u"productsRefresh"_s,
                                            .icon = LineIcon::refresh,
                                            .toolTip = u"Refresh"_s,
                                            .mutedWhenDisabled = true});
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(adminProductProvider)->refresh(), u"products refresh"_s);
    });
    m_refreshing = new ProgressRing(18, 2.0, QColor(), bar);
    m_refreshing->hide();
    bar->addWidget(m_refreshing);
    layout->addWidget(bar);

    auto *filters = new QWidget(this);
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(12, 4, 12, 8);
    filterColumn->setSpacing(8);
    m_search = new QLineEdit(filters);
    m_search->setObjectName(u"productsSearch"_s);
    m_search->setPlaceholderText(u"Search by name, vendor, SKU, or barcode"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(u"productsSearchClear"_s);
    m_clear->setToolTip(u"Clear"_s);
    m_clear->setVisible(false);
    filterColumn->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    connect(m_clear, &QAction::triggered, this, [this] {
        m_searchTimer->stop();
        m_search->blockSignals(true);
        m_search->clear();
        m_search->blockSignals(false);
        m_clear->setVisible(false);
        if (!m_appliedSearch.isEmpty()) {
            m_appliedSearch.clear();
            m_tasks.start(m_container.notifier(adminProductProvider)->search(QString()),
                          u"products search"_s);
        }
        sync();
    });

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const ProductStatusFilter filter :
         {ProductStatusFilter::all, ProductStatusFilter::active, ProductStatusFilter::draft,
          ProductStatusFilter::archived}) {
        auto *button = new QPushButton(productStatusFilterLabel(filter), filters);
        button->setObjectName(u"productsFilterChip"_s);
        button->setProperty("filterChip", true);
        button->setCheckable(true);
        button->setChecked(filter == m_filter);
        button->setMinimumHeight(32);
        group->addButton(button);
        chips->addWidget(button);
        m_chips.insert(filter, button);
        connect(button, &QPushButton::clicked, this, [this, filter] { selectFilter(filter); });
    }
    chips->addStretch(1);
    filterColumn->addLayout(chips);
    layout->addWidget(filters);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"productsBody"_s);
    const ListMessagePage empty = addLoadingAndMessagePages(m_body);
    m_emptyIcon = empty.icon;
    m_emptyTitle = empty.title;
    m_emptyTitle->setObjectName(u"productsEmptyTitle"_s);
    m_emptyLine = empty.line;
    m_model = new ProductsAdminListModel(this);
    m_list = new ProductsAdminListView(m_model, m_body);
    m_body->addWidget(m_list);
    layout->addWidget(m_body, 1);
    m_list->onTap = [this](const ProductModel &product) {
        if (canManage())
            openEditor(product);
    };
    m_list->onMore = [this](const ProductModel &product, QToolButton *anchor) {
        QMenu *menu = menuFor(product);
        menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    };
    auto *pull = new PullToRefreshWatcher(m_list);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_tasks.start(m_container.notifier(adminProductProvider)->refresh(), u"products pull"_s);
    });
    connect(m_list, &PooledListView::nearEnd, this, [this] {
        const ProductListState &state = m_container.notifier(adminProductProvider)->state();
        if (state.hasMore && !state.isLoadingMore && !state.isFiltered())
            m_tasks.start(m_container.notifier(adminProductProvider)->loadMore(),
                          u"products next page"_s);
    });
    connect(m_list, &PooledListView::loadMoreRequested, this, [this] {
        m_tasks.start(m_container.notifier(adminProductProvider)->loadMore(),
                      u"products load more"_s);
    });

    m_newProduct = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                              u"New product"_s, this);
    m_newProduct->setObjectName(u"productsNew"_s);
    connect(m_newProduct, &QPushButton::clicked, this,
            [this] { m_router.push(kProductsNewLocation); });

    m_state =
        m_container.listen(adminProductProvider,
                           [this](const ProductListState *, const ProductListState &) { sync(); });
    m_auth = m_container.listen(sessionContextProvider,
                                [this](const AuthState *, const AuthState &) { sync(); });
    sync();
}

ProductsAdminScreen::~ProductsAdminScreen()
{
    m_searchTimer->stop();
    m_state.close();
    m_auth.close();
    m_tasks.end();
}

bool ProductsAdminScreen::offers(const QString &location) const
{
    return m_container.read(builtScreensProvider).offers(m_router, location);
}

bool ProductsAdminScreen::canManage() const
{
    return m_container.read(canManageProductsProvider);
}

bool ProductsAdminScreen::canCreateOrders() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    return (session.isAdmin() || session.hasPermission(u"orders:create"_s) ||
            session.hasPermission(u"orders:write"_s)) &&
           offers(kProductsOrderLocation);
}

QDateTime ProductsAdminScreen::now() const
{
    return m_container.read(clockProvider)->now();
}

void ProductsAdminScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

ProductsAdminScreen::Body ProductsAdminScreen::body() const
{
    switch (m_body->currentIndex()) {
    case 0:
        return Body::loading;
    case 1:
        return Body::empty;
    default:
        return Body::list;
    }
}

void ProductsAdminScreen::sync()
{
    const ProductListState &state = m_container.notifier(adminProductProvider)->state();
    m_list->setCurrency(productsCurrency(m_container.read(sessionContextProvider)));
    m_model->setProducts(state.products, m_filter);
    const int shown = m_model->rowCount();
    m_count->setText(productsCountBadge(shown, state.hasMore, state.isFiltered()));
    m_count->setVisible(!m_count->text().isEmpty());
    m_refresh->setEnabled(!state.isLoading);
    m_refresh->setVisible(!state.isLoading);
    m_refreshing->setVisible(state.isLoading);
    m_list->setHasMore((state.hasMore || state.isLoadingMore) && !state.isFiltered());
    m_list->setLoadingMore(state.isLoadingMore);
    const bool searching = !m_search->text().trimmed().isEmpty();
    const ColorScheme &colors = appliedTheme().colors();
    m_emptyIcon->setPixmap(
        lineIcon(searching ? LineIcon::search : LineIcon::productBox, colors.onSurfaceVariant)
            .pixmap(48, 48));
    m_emptyTitle->setText(searching ? u"No matching products"_s : u"No products yet"_s);
    m_emptyLine->setText(searching ? u"Try a different search term or status filter."_s
                                   : u"Tap \"New product\" to add your first item."_s);
    if (state.isLoading && state.products.isEmpty())
        m_body->setCurrentIndex(0);
    else if (shown == 0)
        m_body->setCurrentIndex(1);
    else
        m_body->setCurrentIndex(2);
    m_newProduct->setVisible(canManage() && offers(kProductsNewLocation));
    placeNewProduct();
}

void ProductsAdminScreen::selectFilter(ProductStatusFilter filter)
{
    m_filter = filter;
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        it.value()->setChecked(it.key() == filter);
    sync();
}

void ProductsAdminScreen::searchChanged()
{
    m_clear->setVisible(!m_search->text().isEmpty());
    sync();
    QPointer<ProductsAdminScreen> self = this;
    m_searchTimer->start(kProductsSearchDelay, false, [self] {
        if (self)
            self->applySearch();
    });
}

void ProductsAdminScreen::applySearch()
{
    const QString text = m_search->text().trimmed();
    if (text == m_appliedSearch)
        return;
    m_appliedSearch = text;
    m_tasks.start(m_container.notifier(adminProductProvider)->search(text), u"products search"_s);
}

void ProductsAdminScreen::openEditor(const ProductModel &product)
{
    m_router.push(AppRoutes::productEditor(product.id()));
}

QMenu *ProductsAdminScreen::menuFor(const ProductModel &product)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"productMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ProductMenuEntries entries =
        productMenuEntries(product, canManage(), m_container.read(canDeleteProductsProvider),
                           canCreateOrders(), now());
    const QString id = product.id();
    if (entries.edit)
        menu->addAction(u"Edit"_s, this, [this, product] { openEditor(product); });
    if (entries.duplicate)
        menu->addAction(u"Duplicate"_s, this, [this, id] {
            m_router.push(kProductsNewLocation, QVariantMap{{u"duplicateFromId"_s, id}});
        });
    if (entries.createOrder)
        menu->addAction(u"Create order"_s, this, [this, id] {
            m_router.push(kProductsOrderLocation, QVariantMap{{u"productId"_s, id}});
        });
    if (entries.publishNow)
        menu->addAction(u"Publish now"_s, this,
                        [this, id] { m_tasks.start(publish(id), u"products publish"_s); });
    if (entries.schedulePublish)
        menu->addAction(u"Schedule publish..."_s, this,
                        [this, id] { m_tasks.start(schedulePublish(id), u"products schedule"_s); });
    if (entries.unpublish)
        menu->addAction(u"Unpublish"_s, this,
                        [this, id] { m_tasks.start(unpublish(id), u"products unpublish"_s); });
    if (entries.remove) {
        QAction *remove = menu->addAction(u"Delete"_s, this, [this, id, title = product.title()] {
            m_tasks.start(confirmDelete(id, title), u"products delete"_s);
        });
        remove->setObjectName(u"productMenuDelete"_s);
    }
    return menu;
}

QCoro::Task<> ProductsAdminScreen::act(QCoro::Task<> action, QString success)
{
    QPointer<ProductsAdminScreen> self = this;
    try {
        co_await std::move(action);
    } catch (...) {
        if (self)
            snack(u"Failed: "_s + describe(std::current_exception()));
        co_return;
    }
    if (self)
        snack(success);
}

QCoro::Task<> ProductsAdminScreen::publish(QString productId)
{
    auto controller = m_container.notifier(productCrudControllerProvider);
    auto acting = act(productsActionDone(controller->publish(productId)), u"Product published"_s);
    co_await std::move(acting);
}

QCoro::Task<> ProductsAdminScreen::schedulePublish(QString productId)
{
    QPointer<ProductsAdminScreen> self = this;
    const QDateTime start = now();
    auto picking = filePicker().pickDate(this, start.date(), start.date(),
                                         QDate(start.date().year() + 5, 1, 1));
    const std::optional<QDate> day = co_await std::move(picking);
    if (!self || !day)
        co_return;
    const QTime inAnHour = start.addSecs(3600).time();
    auto timing =
        pickTimeOfDay(this, QTime(inAnHour.hour(), inAnHour.minute()), u"productScheduleTime"_s);
    const std::optional<QTime> time = co_await std::move(timing);
    if (!self || !time)
        co_return;
    const ProductSchedule schedule =
        productSchedule(QDateTime(*day, QTime(time->hour(), time->minute())), now());
    auto controller = m_container.notifier(productCrudControllerProvider);
    auto acting = act(productsActionDone(controller->publish(productId, schedule.publishedAt)),
                      schedule.message);
    co_await std::move(acting);
}

QCoro::Task<> ProductsAdminScreen::unpublish(QString productId)
{
    auto controller = m_container.notifier(productCrudControllerProvider);
    auto acting =
        act(productsActionDone(controller->unpublish(productId)), u"Product unpublished"_s);
    co_await std::move(acting);
}

QCoro::Task<> ProductsAdminScreen::confirmDelete(QString productId, QString title)
{
    QPointer<ProductsAdminScreen> self = this;
    auto asking = confirm(this, u"Delete product?"_s, u"Permanently remove \""_s + title + u"\"?"_s,
                          u"Delete"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    auto acting = act(controller->deleteProduct(productId), u"Product deleted"_s);
    co_await std::move(acting);
}

void ProductsAdminScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNewProduct();
}

void ProductsAdminScreen::placeNewProduct()
{
    placeFloatingButton(m_newProduct);
}

} // namespace kelvra

#include "moc_products_admin_screen.cpp"
