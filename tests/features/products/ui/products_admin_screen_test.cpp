// The back office's product list offscreen on loopback: the search waiting 350 ms on the clock
// after the last keystroke, the count badge, the status chips over what is loaded and the
// empty states, the menu each right gives, and publishing at a chosen time (in UTC, and at
// once for a time already gone). Pictured.

#include "features/products/ui/products_admin_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/products/ui/product_editor_screen.h"
#include "features/register/state/product_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/scoped_time_zone.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/listing_export_button.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTimeEdit>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json adminListProduct(int n, const char *status)
{
    return Json{{"id", "a" + std::to_string(n)},
                {"title", "Item " + std::to_string(n)},
                {"status", status},
                {"vendor", "Reef Wear"},
                {"price_min", 10},
                {"price_max", n == 1 ? 10.01 : 10.004},
                {"total_inventory", n % 5},
                {"variants", Json::array({{{"id", "av" + std::to_string(n)},
                                           {"title", "Default"},
                                           {"sku", "SKU-" + std::to_string(n)},
                                           {"price", 10}}})}};
}

// Answers a date and counts what it was asked.
class AdminListPicker final : public FilePicker {
public:
    QDate answer;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate initial, QDate first,
                                               QDate last) override
    {
        asked = {initial, first, last};
        co_return answer;
    }
    std::tuple<QDate, QDate, QDate> asked;
};

class ProductsAdminScreenTest : public SessionRestoreFixture {
protected:
    ProductsAdminScreenTest()
        : auth(overrideAuth(container, retailStaffSession({"products:write", "products:delete"})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        router = makeAppRouter({}, {}, QStringLiteral("/products"));
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~ProductsAdminScreenTest() override
    {
        setFilePickerForTests(nullptr);
        if (screen)
            waitUntil([&] { return screen->tasks().isIdle(); });
        drainEvents();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // Page 1: 50 products, 12 of them drafts; a search finds 12.
    void serveFiftyWithTwelveDrafts()
    {
        retail.on(
            "GET", u"/api/v1/products"_qs, [](const RecordedRequest &request, const RouteParams &) {
                Json data = Json::array();
                const bool searching = !request.queryValue(u"search"_s).isEmpty();
                const int count = searching ? 12 : request.queryValue(u"page"_s) == u"1"_s ? 50 : 0;
                for (int n = 1; n <= count; ++n)
                    data.push_back(adminListProduct(n, n <= 12 ? "draft" : "active"));
                return FakeResponse::json(200, Json{{"data", data}});
            });
        retail.on("GET", u"/api/v1/products/search"_qs,
                  [](const RecordedRequest &, const RouteParams &) {
                      Json data = Json::array();
                      for (int n = 1; n <= 12; ++n)
                          data.push_back(adminListProduct(n, "draft"));
                      return FakeResponse::json(200, Json{{"data", data}});
                  });
    }

    ProductsAdminScreen *show()
    {
        screen = std::make_unique<ProductsAdminScreen>(container, *router);
        screen->resize(1000, 800);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            return screen->body() != ProductsAdminScreen::Body::loading && screen->tasks().isIdle();
        }));
        drainEvents();
        return screen.get();
    }
    int searches()
    {
        int found = 0;
        for (const RecordedRequest &request : retail.requests()) {
            if (!request.queryValue(u"search"_s).isEmpty() || request.path.endsWith(u"/search"_s))
                ++found;
        }
        return found;
    }
    QStringList menuTexts(const QString &id)
    {
        for (const ProductModel &product : screen->model()->products()) {
            if (product.id() == id) {
                QMenu *menu = screen->menuFor(product);
                QStringList texts;
                for (QAction *action : menu->actions())
                    texts << action->text();
                menu->deleteLater();
                return texts;
            }
        }
        return {};
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ProductsAdminScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ProductsAdminScreenTest, ThreeQuickKeystrokesMakeOneSearchAfterTheLast)
{
    serveFiftyWithTwelveDrafts();
    show();
    ASSERT_EQ(searches(), 0);

    QTest::keyClicks(screen->searchField(), u"I"_s);
    clock.advance(200ms);
    QTest::keyClicks(screen->searchField(), u"t"_s);
    clock.advance(200ms);
    QTest::keyClicks(screen->searchField(), u"e"_s);
    clock.advance(349ms);
    drainEvents();
    EXPECT_EQ(searches(), 0) << "349 ms after the last keystroke";
    clock.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return searches() == 1; }));

    // A letter typed and taken back within the wait searches nothing new.
    QTest::keyClicks(screen->searchField(), u"m"_s);
    clock.advance(100ms);
    QTest::keyClick(screen->searchField(), Qt::Key_Backspace);
    clock.advance(400ms);
    drainEvents();
    EXPECT_EQ(searches(), 1);
}

TEST_F(ProductsAdminScreenTest, TheBadgeCountsWhatIsShownAndTheChipsNarrowIt)
{
    serveFiftyWithTwelveDrafts();
    show();
    EXPECT_EQ(screen->countBadge()->text(), "50+");

    screen->filterChip(ProductStatusFilter::draft)->click();
    EXPECT_EQ(screen->model()->rowCount(), 12);
    EXPECT_EQ(screen->countBadge()->text(), "12+");
    saveSnapshot(screen.get(), u"products_admin_drafts"_qs);

    screen->searchField()->setText(u"Item"_s);
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] {
        return screen->tasks().isIdle() && screen->model()->rowCount() == 12 &&
               screen->countBadge()->text() == u"12"_s;
    })) << screen->countBadge()->text().toStdString();

    // Tile texts: a single price within a cent, a range beyond it.
    screen->filterChip(ProductStatusFilter::archived)->click();
    EXPECT_EQ(screen->body(), ProductsAdminScreen::Body::empty);
    EXPECT_EQ(screen->emptyTitle()->text(), "No matching products");
    screen->clearAction()->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(screen->emptyTitle()->text(), "No products yet");
}

TEST_F(ProductsAdminScreenTest, TheFooterLoadsTheNextPageAndSoDoesTheListsEnd)
{
    // Pages 1 and 2 full, page 3 the last; the later pages come after a second.
    retail.on("GET", u"/api/v1/products"_qs,
              [](const RecordedRequest &request, const RouteParams &) {
                  const int page = request.queryValue(u"page"_s).toInt();
                  Json data = Json::array();
                  const int count = page <= 2 ? 50 : page == 3 ? 20 : 0;
                  for (int n = 1; n <= count; ++n)
                      data.push_back(adminListProduct((page - 1) * 50 + n, "active"));
                  FakeResponse response = FakeResponse::json(200, Json{{"data", data}});
                  if (page > 1)
                      response.delay = 1s;
                  return response;
              });
    show();
    ASSERT_EQ(screen->model()->rowCount(), 50);
    QPushButton *loadMore = screen->list()->loadMoreButton();
    ASSERT_NE(loadMore, nullptr);
    EXPECT_EQ(loadMore->text(), "Load more");
    EXPECT_TRUE(loadMore->isVisibleTo(screen->list()));

    loadMore->click();
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    EXPECT_FALSE(loadMore->isVisibleTo(screen->list())) << "a ring while the page loads";
    EXPECT_TRUE(screen->list()->footer()->isVisibleTo(screen->list()));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return screen->model()->rowCount() == 100; }));
    EXPECT_TRUE(loadMore->isVisibleTo(screen->list()));

    // Within 600 px of the end, the next page comes without a tap.
    QScrollBar *bar = screen->list()->verticalScrollBar();
    bar->setValue(bar->maximum() - 500);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return screen->model()->rowCount() == 120; }));
    EXPECT_FALSE(loadMore->isVisibleTo(screen->list())) << "the last page came";
    EXPECT_FALSE(screen->list()->footer()->isVisibleTo(screen->list()));
    EXPECT_EQ(screen->countBadge()->text(), "120");
}

TEST_F(ProductsAdminScreenTest, RowsShowPriceStockAndStatus)
{
    serveFiftyWithTwelveDrafts();
    show();
    const QStringList prices{
        productPriceLabel(screen->model()->products().at(0), u"MVR"_s).value_or(QString()),
        productPriceLabel(screen->model()->products().at(1), u"MVR"_s).value_or(QString())};
    EXPECT_EQ(prices, QStringList({u"MVR 10.00\u201310.01"_s, u"MVR 10.00"_s}));
    ProductTile *tile = screen->list()->tileAt(0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->subtitleLabel()->text(), u"Reef Wear \u00b7 1 variant \u00b7 SKU SKU-1"_s);
    EXPECT_EQ(tile->stockLabel()->text(), "1 in stock");
    EXPECT_EQ(tile->statusPill()->text(), "Draft");
    saveSnapshot(screen.get(), u"products_admin_list"_qs);
}

TEST_F(ProductsAdminScreenTest, EachRightGivesItsMenuEntries)
{
    show();
    // p-1 is active and published since before the demo's today.
    EXPECT_EQ(menuTexts(u"p-1"_s), QStringList({"Edit", "Duplicate", "Unpublish", "Delete"}));
    EXPECT_EQ(menuTexts(u"p-9"_s),
              QStringList({"Edit", "Duplicate", "Publish now", "Schedule publish...", "Delete"}))
        << "a draft";
    EXPECT_TRUE(screen->newProductButton()->isVisible());

    // An owner without "products:write": orders yes, editing no.
    auth->set(retailStaffSession({}).copyWith(
        {.staff = StaffModel({.id = "4", .name = "Aisha", .role = u"owner"_s})}));
    drainEvents();
    EXPECT_EQ(menuTexts(u"p-1"_s), QStringList({"Create order"}));
    EXPECT_FALSE(screen->newProductButton()->isVisible());
}

TEST_F(ProductsAdminScreenTest, ASchedulePublishesInUtcAndAPastTimePublishesNow)
{
    ScopedTimeZone zone("Indian/Maldives"); // UTC+5
    show();
    auto picker = std::make_shared<AdminListPicker>();
    setFilePickerForTests(picker);
    const auto answerTime = [&](QTime time) {
        QDialog *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == u"productScheduleTime"_s && top->isVisible())
                    dialog = qobject_cast<QDialog *>(top);
            }
            return dialog != nullptr;
        }));
        if (!dialog)
            return;
        dialog->findChild<QTimeEdit *>()->setTime(time);
        dialog->accept();
    };

    const QDate today = clock.now().date();
    picker->answer = today.addDays(2);
    screen->tasks().start(screen->schedulePublish(u"p-9"_s), u"test schedule"_s);
    answerTime(QTime(14, 30));
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(std::get<1>(picker->asked), today);
    EXPECT_EQ(std::get<2>(picker->asked), QDate(today.year() + 5, 1, 1));
    const Json sent = retail.requests("POST", u"/api/v1/products/:id/publish"_qs).last().json();
    const QDateTime local(today.addDays(2), QTime(14, 30));
    EXPECT_EQ(fieldOf(sent, "published_at"),
              local.toUTC().toString(Qt::ISODateWithMs).toStdString());
    EXPECT_TRUE(fieldOf(sent, "published_at").get<std::string>().find("T09:30:00") !=
                std::string::npos);
    EXPECT_EQ(shownSnack(screen.get()),
              u"Publish scheduled for "_s + local.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s));

    // Earlier today: published at once.
    picker->answer = today;
    screen->tasks().start(screen->schedulePublish(u"p-10"_s), u"test schedule"_s);
    answerTime(QTime(8, 0));
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    const RecordedRequest now = retail.requests("POST", u"/api/v1/products/:id/publish"_qs).last();
    EXPECT_EQ(now.path, "/api/v1/products/p-10/publish");
    EXPECT_FALSE(now.json().contains("published_at"));
    EXPECT_EQ(shownSnack(screen.get()), "Product published");
}

TEST_F(ProductsAdminScreenTest, TheExportSendsTheChipsStatusAndTheTrimmedSearch)
{
    show();
    screen->filterChip(ProductStatusFilter::draft)->click();
    screen->searchField()->setText(u"  Gift "_s);
    retail.clearRequests();
    screen->exportButton()->startExport(u"csv"_s);
    ASSERT_TRUE(waitUntil([&] { return !screen->exportButton()->lastSavedPath().isEmpty(); }));
    const RecordedRequest sent = retail.requests("GET", u"/api/v1/products"_qs).first();
    EXPECT_EQ(sent.queryValue(u"status"_s), "draft");
    EXPECT_EQ(sent.queryValue(u"search"_s), "Gift");
    EXPECT_EQ(sent.queryValue(u"format"_s), "csv");
    QFile saved(screen->exportButton()->lastSavedPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "title,status,vendor,product_type,price_min,price_max\n"
                               "Gift wrap,draft,Demo Supplies,Household,25.0,25.0\n");

    screen->filterChip(ProductStatusFilter::all)->click();
    screen->searchField()->clear();
    retail.clearRequests();
    screen->exportButton()->startExport(u"pdf"_s);
    ASSERT_TRUE(
        waitUntil([&] { return screen->exportButton()->lastSavedPath().endsWith(u".pdf"_s); }));
    const RecordedRequest all = retail.requests("GET", u"/api/v1/products"_qs).first();
    EXPECT_EQ(all.queryValue(u"status"_s), "all");
    EXPECT_FALSE(all.hasQueryItem(u"search"_s));
}

TEST_F(ProductsAdminScreenTest, AProductMadeInTheEditorIsListedCopiedAndDeleted)
{
    show();
    Subscription till = container.listen(productProvider,
                                         [](const ProductListState *, const ProductListState &) {});
    const auto listed = [&](const QString &title) {
        for (const ProductModel &product : screen->model()->products()) {
            if (product.title() == title)
                return std::optional<ProductModel>(product);
        }
        return std::optional<ProductModel>();
    };
    ASSERT_FALSE(listed(u"Bar Soap"_s));

    // "New product" opens the editor; two variants priced, then created.
    screen->newProductButton()->click();
    EXPECT_EQ(router->location(), "/products/new");
    auto editor = std::make_unique<ProductEditorScreen>(container, *router, std::nullopt, false,
                                                        std::nullopt);
    editor->resize(1280, 900);
    editor->show();
    editor->titleField()->setText(u"Bar Soap"_s);
    editor->addVariantButton()->click();
    ASSERT_EQ(editor->variantRows().size(), 2);
    editor->variantRows()[0]->priceField()->setText(u"12.50"_s);
    editor->variantRows()[1]->priceField()->setText(u"13"_s);
    await(editor->save());
    EXPECT_EQ(router->location(), "/products") << "the editor closed";
    waitUntil([&] { return retail.pendingResponses() == 0 && editor->tasks().isIdle(); });
    editor.reset();

    // The list and the till show it, and the till's search finds it.
    ASSERT_TRUE(waitUntil([&] { return listed(u"Bar Soap"_s).has_value(); }));
    const ProductModel soap = *listed(u"Bar Soap"_s);
    EXPECT_EQ(soap.variants().size(), 2);
    auto tillHolder = container.notifier(productProvider);
    ASSERT_TRUE(
        waitUntil([&] { return tillHolder->tasks().isIdle() && !tillHolder->state().isLoading; }));
    await(tillHolder->search(u"bar soap"_s));
    ASSERT_EQ(tillHolder->state().products.size(), 1);
    EXPECT_EQ(tillHolder->state().products.first().id(), soap.id());

    // "Duplicate" opens its copy.
    QMenu *menu = screen->menuFor(soap);
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Duplicate"_s)
            action->trigger();
    }
    menu->deleteLater();
    EXPECT_EQ(router->location(), "/products/new");
    auto copy =
        std::make_unique<ProductEditorScreen>(container, *router, std::nullopt, false, soap.id());
    copy->resize(1280, 900);
    copy->show();
    ASSERT_TRUE(waitUntil([&] { return copy->form().isReady(); }));
    EXPECT_EQ(copy->titleField()->text(), "Bar Soap (Copy)");
    EXPECT_EQ(copy->variantRows().size(), 2);
    waitUntil([&] { return retail.pendingResponses() == 0 && copy->tasks().isIdle(); });
    copy.reset();
    router->pop();

    // "Delete" asks, then removes it from the list.
    screen->tasks().start(screen->confirmDelete(soap.id(), soap.title()), u"test delete"_s);
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle() && !listed(u"Bar Soap"_s); }));
    EXPECT_EQ(shownSnack(screen.get()), "Product deleted");
}
