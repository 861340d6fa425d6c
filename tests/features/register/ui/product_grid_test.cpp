// The register's grid: tile facts and taps through the model and view, pages appended as rows,
// endless scrolling (within 300 px of the end, never while filtered or loading), the grid
// area over the real product list on loopback, and the category chips.

#include "features/register/ui/category_chips.h"
#include "features/register/ui/product_grid.h"

#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json gridVariant(const std::string &id, Json extra = Json::object())
{
    Json variant{{"id", id}, {"title", "Default"}, {"price", 12.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        variant[it.key()] = it.value();
    return variant;
}

Json gridProduct(const std::string &id, const std::string &title, Json variants)
{
    return Json{{"id", id}, {"title", title}, {"status", "active"}, {"variants", variants}};
}

ProductModel gridModelProduct(const std::string &id, const std::string &title, Json variants)
{
    return ProductModel::fromJson(gridProduct(id, title, std::move(variants)));
}

QList<ProductModel> gridRange(int from, int to)
{
    QList<ProductModel> list;
    for (int n = from; n <= to; ++n)
        list.append(gridModelProduct("p" + std::to_string(n), "Item " + std::to_string(n),
                                     Json::array({gridVariant("v" + std::to_string(n))})));
    return list;
}

int gridRowOf(const ProductGridModel &model, const QString &id)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.productAt(row).id() == id)
            return row;
    return -1;
}

class ProductGridTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }
};

} // namespace

TEST_F(ProductGridTest, TilesStateStockAndIgnoreTapsWhenUnsellable)
{
    const QList<ProductModel> products = {
        gridModelProduct("gone", "No variants", Json::array()),
        gridModelProduct("ten", "Ten left",
                         Json::array({gridVariant("v10", {{"location_inventory_quantity", 10}})})),
        gridModelProduct("eleven", "Eleven left",
                         Json::array({gridVariant("v11", {{"location_inventory_quantity", 11}})})),
        gridModelProduct("three", "Three left",
                         Json::array({gridVariant("v3", {{"location_inventory_quantity", 3}})})),
        gridModelProduct("over", "Sold beyond stock",
                         Json::array({gridVariant("v0", {{"inventory_quantity", 0},
                                                         {"inventory_policy", "continue"}})})),
        gridModelProduct("empty", "Sold out",
                         Json::array({gridVariant("ve", {{"location_inventory_quantity", 0}})})),
        gridModelProduct("shirt", "Shirt",
                         Json::array({gridVariant("s", {{"location_inventory_quantity", 2}}),
                                      gridVariant("m", {{"location_inventory_quantity", 0}})})),
    };
    ProductGridView view;
    view.resize(900, 640);
    ProductListState state;
    state.products = products;
    view.setListState(state);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ProductGridModel &model = *view.gridModel();

    struct Case {
        const char *id;
        bool outOfStock;
        bool showsStock;
        const char *stock;
        TileStockTone tone;
    };
    const Case cases[] = {
        {"gone", true, false, "", TileStockTone::muted},
        {"ten", false, true, "10", TileStockTone::muted},
        {"eleven", false, false, "", TileStockTone::muted},
        {"three", false, true, "3", TileStockTone::low},
        {"over", false, true, "Oversell", TileStockTone::oversell},
        {"empty", true, false, "", TileStockTone::muted},
        {"shirt", false, false, "", TileStockTone::muted},
    };
    for (const Case &c : cases) {
        const ProductTileFacts facts = model.factsAt(gridRowOf(model, QString::fromUtf8(c.id)));
        EXPECT_EQ(facts.outOfStock, c.outOfStock) << c.id;
        EXPECT_EQ(facts.showsStock, c.showsStock) << c.id;
        EXPECT_EQ(facts.stockText, c.stock) << c.id;
        EXPECT_EQ(facts.stockTone, c.tone) << c.id;
    }
    EXPECT_EQ(model.factsAt(0).priceText, "MVR 0.00") << "no variant, no price_min";

    QSignalSpy activated(&view, &ProductGridView::productActivated);
    auto tap = [&](const char *id) {
        const QRect rect = view.visualRect(model.index(gridRowOf(model, QString::fromUtf8(id))));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    };
    tap("gone");
    tap("empty");
    EXPECT_EQ(activated.count(), 0) << "out-of-stock tiles ignore taps";
    tap("three");
    tap("shirt");
    ASSERT_EQ(activated.count(), 2);
    EXPECT_EQ(activated.at(0).at(0).value<ProductModel>().id(), "three");
    EXPECT_EQ(activated.at(1).at(0).value<ProductModel>().id(), "shirt");
    // By keyboard too, with the same rule.
    view.setCurrentIndex(model.index(gridRowOf(model, "gone")));
    QTest::keyClick(&view, Qt::Key_Return);
    view.setCurrentIndex(model.index(gridRowOf(model, "ten")));
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 3);
    EXPECT_EQ(activated.at(2).at(0).value<ProductModel>().id(), "ten");

    // Live levels, once loaded, decide a counted variant's figure.
    VariantStockLevels live;
    live.loaded = true;
    live.available = {{"v11", 2.5}};
    model.setStockLevels(live);
    const ProductTileFacts eleven = model.factsAt(gridRowOf(model, "eleven"));
    EXPECT_TRUE(eleven.showsStock);
    EXPECT_EQ(eleven.stockText, "2.500");
    saveSnapshot(&view, QStringLiteral("product_grid"));
}

TEST_F(ProductGridTest, APageIsInsertedAndMetricsFollowTheWidth)
{
    ProductGridView view;
    view.resize(640, 480);
    ProductListState state;
    state.products = gridRange(1, 50);
    view.setListState(state);
    view.show();
    QSignalSpy reset(view.gridModel(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.gridModel(), &QAbstractItemModel::rowsInserted);
    state.products = gridRange(1, 60);
    view.setListState(state);
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 50);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 59);

    EXPECT_TRUE(view.metrics().compact);
    EXPECT_EQ(view.metrics().gap, 8);
    // Every column fits: the first row's last tile ends inside the viewport.
    const int columns = view.metrics().columns;
    EXPECT_EQ(view.visualRect(view.gridModel()->index(columns)).top(),
              view.visualRect(view.gridModel()->index(0)).top() + view.gridSize().height());
    view.resize(1000, 480);
    drainEvents();
    EXPECT_FALSE(view.metrics().compact);
    EXPECT_EQ(view.metrics().gap, 12);
    EXPECT_GT(view.metrics().columns, columns);
}

TEST_F(ProductGridTest, EndlessScrollAsksWithin300PxOfTheEndOnlyWhenItMay)
{
    ProductGridView view;
    view.resize(900, 500);
    ProductListState state;
    state.products = gridRange(1, 100);
    state.hasMore = true;
    view.setListState(state);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar *bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 1000);
    QSignalSpy more(&view, &ProductGridView::loadMoreRequested);

    bar->setValue(bar->maximum() - 301);
    EXPECT_EQ(more.count(), 0);
    bar->setValue(bar->maximum() - 300);
    EXPECT_EQ(more.count(), 1);

    struct Case {
        const char *name;
        bool hasMore;
        bool loadingMore;
        std::optional<QString> search;
        std::optional<QString> collection;
    };
    const Case blocked[] = {
        {"no more pages", false, false, std::nullopt, std::nullopt},
        {"a page loading", true, true, std::nullopt, std::nullopt},
        {"a search shown", true, false, QStringLiteral("mug"), std::nullopt},
        {"a collection shown", true, false, std::nullopt, QStringLiteral("c1")},
    };
    for (const Case &c : blocked) {
        bar->setValue(0);
        ProductListState next = state;
        next.hasMore = c.hasMore;
        next.isLoadingMore = c.loadingMore;
        next.searchQuery = c.search;
        next.selectedCollectionId = c.collection;
        view.setListState(next);
        more.clear();
        bar->setValue(bar->maximum());
        EXPECT_EQ(more.count(), 0) << c.name;
    }
}

namespace {

class ProductGridAreaTest : public SessionRestoreFixture {
protected:
    ProductGridAreaTest()
        : session(overrideAuth(
              container, AuthState({.status = AuthStatus::staffLoggedIn,
                                    .selectedStore =
                                        StoreModel({.id = "s1", .name = "Mart", .currency = "USD"}),
                                    .selectedStoreBackend = StoreBackend::retail})))
    {
        retail.onJson("GET", QStringLiteral("/api/v1/collections"),
                      Json{{"data", Json::array({{{"id", "c1"}, {"title", "Drinks"}},
                                                 {{"id", "c2"}, {"title", "Snacks"}}})}});
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    static Json pageOf(int from, int to)
    {
        Json list = Json::array();
        for (int n = from; n <= to; ++n)
            list.push_back(gridProduct("p" + std::to_string(n), "Item " + std::to_string(n),
                                       Json::array({gridVariant("v" + std::to_string(n))})));
        return list;
    }

    void servePages(QList<Json> pages)
    {
        retail.on("GET", QStringLiteral("/api/v1/products"),
                  [pages](const RecordedRequest &request, const RouteParams &) {
                      const int page = request.queryValue(QStringLiteral("page")).toInt();
                      const Json data =
                          page >= 1 && page <= pages.size() ? pages[page - 1] : Json::array();
                      return FakeResponse::json(200, Json{{"data", data}});
                  });
    }

    void settle()
    {
        auto holder = container.notifier(productProvider);
        EXPECT_TRUE(waitUntil([&] {
            return holder->tasks().isIdle() && !holder->state().isLoading &&
                   !holder->state().isLoadingMore;
        }));
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(ProductGridAreaTest, ScrollingToTheEndLoadsOnePageButNotWhileFiltered)
{
    servePages({pageOf(1, 50), pageOf(51, 60)});
    retail.onJson("GET", QStringLiteral("/api/v1/collections/c1/products"),
                  Json{{"data", pageOf(1, 50)}});
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *chips = new CategoryChips(&window);
    chips->bind(container);
    auto *area = new ProductGridArea(container, &window);
    layout->addWidget(chips);
    layout->addWidget(area);
    window.resize(1000, 700);
    window.show();
    settle();
    ASSERT_EQ(area->page(), ProductGridArea::Page::grid);
    ProductGridView *grid = area->grid();
    EXPECT_EQ(grid->gridModel()->rowCount(), 50);
    EXPECT_EQ(grid->gridModel()->factsAt(0).priceText, "USD 12.50");
    ASSERT_EQ(chips->collectionChips().size(), 3);
    EXPECT_EQ(chips->selectedChipIndex(), 0);
    saveSnapshot(&window, QStringLiteral("register_product_grid"));

    ASSERT_GT(grid->verticalScrollBar()->maximum(), 300);
    // Page 2 comes from what the repository already holds: the list's page counter tells.
    QSignalSpy more(grid, &ProductGridView::loadMoreRequested);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() - 200);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(more.count(), 1) << "no second page while one loads";
    EXPECT_EQ(container.read(productProvider).currentPage, 2);

    // A collection: the end of its list asks for nothing.
    QSignalSpy chosen(chips, &CategoryChips::collectionChosen);
    QTest::mouseClick(chips->collectionChips().at(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), "c1");
    EXPECT_EQ(chips->selectedChipIndex(), 1);
    EXPECT_EQ(grid->gridModel()->rowCount(), 50);
    more.clear();
    grid->verticalScrollBar()->setValue(0);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(more.count(), 0);

    // Tapping the selected chip again does nothing; "All" reloads page 1.
    QTest::mouseClick(chips->collectionChips().at(1), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);
    QTest::mouseClick(chips->collectionChips().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_TRUE(chosen.at(1).at(0).toString().isEmpty());
    EXPECT_EQ(chips->selectedChipIndex(), 0);
    EXPECT_FALSE(container.read(productProvider).isFiltered());
}

TEST_F(ProductGridAreaTest, PagesOfTheAreaAndARefreshFromEmpty)
{
    // The first load falls back to the device's (empty) copy: the empty message.
    retail.on("GET", QStringLiteral("/api/v1/products"),
              FakeResponse::json(500, Json{{"message", "boom"}}));
    ProductGridArea area(container);
    area.resize(800, 600);
    area.show();
    settle();
    ASSERT_EQ(area.page(), ProductGridArea::Page::empty);
    EXPECT_TRUE(area.createProductButton()->isVisible()) << "the product editor is built";
    saveSnapshot(&area, QStringLiteral("product_grid_empty"));

    // What each state shows; an error while products are listed is not shown.
    ProductListState loading;
    loading.isLoading = true;
    ProductListState failed;
    failed.error = QStringLiteral("boom");
    ProductListState listedWithError;
    listedWithError.error = QStringLiteral("page 2 failed");
    listedWithError.isLoading = true;
    listedWithError.products = QList<ProductModel>{ProductModel::fromJson(pageOf(1, 1).at(0))};
    EXPECT_EQ(ProductGridArea::pageFor(loading), ProductGridArea::Page::loading);
    EXPECT_EQ(ProductGridArea::pageFor(failed), ProductGridArea::Page::error);
    EXPECT_EQ(ProductGridArea::pageFor(ProductListState()), ProductGridArea::Page::empty);
    EXPECT_EQ(ProductGridArea::pageFor(listedWithError), ProductGridArea::Page::grid);

    EXPECT_EQ(area.emptyTitleLabel()->text(), QStringLiteral("No products found"));
    EXPECT_EQ(area.emptyHintLabel()->text(),
              QStringLiteral("Create your first product to start selling"));

    // Pulling down refreshes the list (and the stock levels) and the grid appears.
    servePages({pageOf(1, 5)});
    await(area.refreshAll());
    settle();
    EXPECT_EQ(area.page(), ProductGridArea::Page::grid);
    EXPECT_EQ(area.grid()->gridModel()->rowCount(), 5);

    // A search that finds nothing says so, not that the shop has no products.
    retail.on("GET", QStringLiteral("/api/v1/products"),
              FakeResponse::json(200, Json{{"data", Json::array()}, {"meta", {{"last_page", 1}}}}));
    await(container.notifier(productProvider)->search(QStringLiteral("zz-nothing")));
    settle();
    ASSERT_EQ(area.page(), ProductGridArea::Page::empty);
    EXPECT_EQ(area.emptyTitleLabel()->text(), QStringLiteral("No products match"));
    EXPECT_EQ(area.emptyHintLabel()->text(), QStringLiteral("Try another name, code or SKU"));
    EXPECT_FALSE(area.createProductButton()->isVisible());
}

TEST_F(ProductGridTest, ChipsSelectionQuickPickAndSidewaysWheel)
{
    QList<CollectionModel> collections;
    for (int n = 1; n <= 12; ++n)
        collections.append(CollectionModel::fromJson(
            Json{{"id", "c" + std::to_string(n)}, {"title", "Collection " + std::to_string(n)}}));
    CategoryChips chips;
    chips.resize(420, CategoryChips::kBarHeight);
    chips.setCollections(collections);
    chips.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chips));
    EXPECT_EQ(chips.collectionChips().size(), 13);
    EXPECT_EQ(chips.collectionChips().at(0)->text(), "All");
    EXPECT_EQ(chips.selectedChipIndex(), 0);
    chips.setSelectedCollectionId(QStringLiteral("c3"));
    EXPECT_EQ(chips.selectedChipIndex(), 3);
    EXPECT_TRUE(chips.collectionChips().at(3)->isChecked());

    QSignalSpy quick(&chips, &CategoryChips::quickPickToggled);
    QTest::mouseClick(chips.quickPickChip(), Qt::LeftButton);
    ASSERT_EQ(quick.count(), 1);
    EXPECT_TRUE(quick.at(0).at(0).toBool());
    chips.setQuickPickMode(true);
    EXPECT_EQ(chips.selectedChipIndex(), -1);
    for (QAbstractButton *chip : chips.collectionChips())
        EXPECT_FALSE(chip->isChecked());
    // With quick pick on, "All" counts as a new choice.
    QSignalSpy chosen(&chips, &CategoryChips::collectionChosen);
    QTest::mouseClick(chips.collectionChips().at(0), Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 1);

    // The wheel scrolls the row sideways, clamped, and the offset survives new collections.
    QScrollBar *bar = chips.row()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto wheel = [&](QPoint angle) {
        const QPointF at(chips.row()->viewport()->rect().center());
        QWheelEvent event(at, chips.row()->viewport()->mapToGlobal(at), QPoint(), angle,
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(chips.row()->viewport(), &event);
    };
    wheel(QPoint(0, -120));
    EXPECT_EQ(bar->value(), 120);
    wheel(QPoint(-60, 0));
    EXPECT_EQ(bar->value(), 180) << "the horizontal delta when there is no vertical one";
    wheel(QPoint(0, 100000));
    EXPECT_EQ(bar->value(), 0);
    wheel(QPoint(0, -100000));
    EXPECT_EQ(bar->value(), bar->maximum());
    const int offset = bar->value();
    chips.setCollections(collections.mid(0, 11) + collections.mid(11));
    collections.append(CollectionModel::fromJson(Json{{"id", "c13"}, {"title", "New"}}));
    chips.setCollections(collections);
    EXPECT_EQ(bar->value(), offset);
    saveSnapshot(&chips, QStringLiteral("category_chips"));
}
