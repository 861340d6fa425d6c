// The inventory workspace's frames and pages offscreen against the demo backend: the shell's
// rail, bar and badge, the back office's location picker and tabs, the paged history, the
// overview's indicators and actions, and the levels tab.

#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/ui/inventory_adjust_sheet.h"
#include "features/inventory/ui/inventory_admin_screen.h"
#include "features/inventory/ui/inventory_batches_tab.h"
#include "features/inventory/ui/inventory_overview_screen.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "features/inventory/ui/inventory_screen_fixture.h"
#include "features/inventory/ui/inventory_screens.h"
#include "features/inventory/ui/inventory_shell_screen.h"
#include "features/inventory/ui/inventory_stock_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/keyed_host.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/shell/adaptive_bottom_nav_bar.h"

#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

ConfirmDialog *shownConfirm()
{
    ConfirmDialog *found = nullptr;
    waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<ConfirmDialog *>(top); dialog && dialog->isVisible())
                found = dialog;
            for (ConfirmDialog *child : top->findChildren<ConfirmDialog *>()) {
                if (child->isVisible())
                    found = child;
            }
        }
        return found != nullptr;
    });
    return found;
}

QStringList labelsOf(const QList<QLabel *> &labels)
{
    QStringList texts;
    for (QLabel *label : labels)
        texts << label->text();
    return texts;
}

// --- The shell ------------------------------------------------------------------------------

class InventoryShellTest : public InventoryScreenFixture {
protected:
    InventoryShellTest()
        : InventoryScreenFixture(false)
    {
        // Two on their way and one waiting to leave.
        retail.on("GET", u"/api/v1/stock-transfers"_s, [](const RecordedRequest &request, auto) {
            const bool moving = request.queryValue(u"status"_s) == u"in_transit"_s;
            return FakeResponse::json(
                200, Json{{"data", Json::array()}, {"meta", {{"total", moving ? 2 : 1}}}});
        });
    }

    InventoryShellScreen *show(const QString &location, int width)
    {
        view.reset();
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addInventoryScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(width, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view->findChild<InventoryShellScreen *>();
    }

    void TearDown() override
    {
        view.reset();
        InventoryScreenFixture::TearDown();
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;
};

TEST_F(InventoryShellTest, TheAddressPicksTheDestinationWhateverItsQuery)
{
    InventoryShellScreen *shell = show(u"/inventory/stock?x"_s, 900);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->currentIndex(), 1);
    ASSERT_EQ(shell->railItems().size(), 6);
    EXPECT_TRUE(shell->railItems()[1]->isChecked());
    EXPECT_FALSE(shell->railItems()[0]->isChecked());
    router->go(u"/inventory/stockx"_s);
    drainEvents();
    EXPECT_EQ(shell->currentIndex(), 0);
}

TEST_F(InventoryShellTest, TheFrameByWidth)
{
    struct Case {
        int width;
        bool rail;
        bool extended;
    };
    const Case cases[] = {
        {699, false, false}, {700, true, false}, {1199, true, false}, {1200, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        InventoryShellScreen *shell = show(u"/inventory/counts"_s, c.width);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->isRailShown(), c.rail);
        EXPECT_EQ(shell->isRailExtended(), c.extended);
        if (c.rail) {
            EXPECT_EQ(shell->bottomBar(), nullptr);
            ASSERT_NE(shell->exitButton(), nullptr);
            EXPECT_EQ(shell->exitButton()->toolTip(), u"Exit to POS"_s);
            EXPECT_EQ(qobject_cast<QToolButton *>(shell->railItems()[0])->toolButtonStyle(),
                      c.extended ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        } else {
            // Counts is not on the bar: none of its four is selected, "More" is.
            AdaptiveBottomNavBar *bar = shell->bottomBar();
            ASSERT_NE(bar, nullptr);
            ASSERT_EQ(bar->items().size(), 5);
            QStringList labels;
            for (QAbstractButton *item : bar->items())
                labels << item->text();
            EXPECT_EQ(labels.join(u'|'), u"Overview|Stock|Receive|Transfers|More"_s);
            EXPECT_EQ(bar->selectedIndex(), -1);
            EXPECT_TRUE(bar->isMoreSelected());
            saveSnapshot(view.get(), u"inventory_shell_narrow"_s);
        }
    }
}

TEST_F(InventoryShellTest, TheMoreSheetHoldsTheRestAndTheWayOut)
{
    InventoryShellScreen *shell = show(u"/inventory"_s, 480);
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->bottomBar(), nullptr);
    // The bar's badge as on the rail.
    ASSERT_TRUE(waitUntil([&] {
        shell = view->findChild<InventoryShellScreen *>();
        return shell->bottomBar() && shell->bottomBar()->items()[3]->property("badgeCount") == 3;
    }));
    shell->bottomBar()->moreItem()->click();
    ASSERT_TRUE(waitUntil([&] { return shell->moreSheet() && shell->moreSheet()->isVisible(); }));
    QStringList rows;
    for (QToolButton *row : shell->moreSheet()->findChildren<QToolButton *>())
        rows << row->text();
    EXPECT_EQ(rows.join(u'|'), u"Counts|Expiration|Exit to POS"_s);
    saveSnapshot(view.get(), u"inventory_shell_more"_s);
    shell->moreSheet()->findChild<QToolButton *>(u"moreRow_4"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/inventory/counts"_s; }));
}

TEST_F(InventoryShellTest, TheTransfersBadgeAddsBothCountsAndATapOnTheCurrentStays)
{
    InventoryShellScreen *shell = show(u"/inventory"_s, 1200);
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(waitUntil([&] { return shell->railItems()[3]->property("badgeCount") == 3; }));
    EXPECT_EQ(shell->railItems()[2]->property("badgeCount"), 0);
    saveSnapshot(view.get(), u"inventory_shell_rail"_s);

    int changes = 0;
    QObject::connect(router.get(), &Router::changed, [&] { ++changes; });
    shell->onTap(0);
    drainEvents();
    EXPECT_EQ(changes, 0);
    shell->railItems()[1]->click();
    drainEvents();
    EXPECT_EQ(router->location(), u"/inventory/stock"_s);
    shell = view->findChild<InventoryShellScreen *>();
    shell->exitButton()->click();
    drainEvents();
    EXPECT_EQ(router->location(), u"/"_s);
}

TEST_F(InventoryShellTest, TheOverviewsSelectionActionsStayOnTheOverview)
{
    InventoryShellScreen *shell = show(u"/inventory"_s, 1000);
    ASSERT_NE(shell, nullptr);
    auto *overview = view->findChild<InventoryOverviewScreen *>();
    ASSERT_NE(overview, nullptr);
    QPushButton *batches = nullptr;
    for (QPushButton *button : overview->quickActions()) {
        if (button->text() == u"View batches"_s)
            batches = button;
    }
    ASSERT_NE(batches, nullptr);
    batches->click();
    drainEvents();
    EXPECT_EQ(router->location(), u"/inventory"_s);
    EXPECT_EQ(container.read(inventoryStockTabProvider), 1);
    EXPECT_EQ(container.read(inventorySectionProvider), InventorySection::stock);

    overview->tiles()[1]->tap();
    drainEvents();
    EXPECT_EQ(router->location(), u"/inventory"_s);
    EXPECT_EQ(container.read(inventoryStockViewProvider), InventoryStockView::outOfStock);
    EXPECT_EQ(container.read(inventoryStockTabProvider), 0);
    // The stock destination opens on what the overview chose.
    shell->onTap(1);
    drainEvents();
    auto *levels = view->findChild<InventoryLevelsTab *>();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->outOfStockChip()->isChecked());
}

// --- The back office ------------------------------------------------------------------------

class InventoryAdminTest : public InventoryScreenFixture {
protected:
    InventoryAdminScreen *showAdmin()
    {
        router = makeAppRouter({}, {}, u"/backoffice/inventory"_s);
        ScreenRegistry registry;
        addInventoryScreens(registry, container);
        RouterPage page;
        page.screen = u"InventoryAdminScreen"_s;
        auto *admin =
            static_cast<InventoryAdminScreen *>(registry.registeredPages()(page, *router));
        hold(admin, 1100, 720);
        waitUntil([&] { return admin->picker()->isVisible() && admin->picker()->count() == 3; });
        return admin;
    }

    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    std::unique_ptr<Router> router;
};

TEST_F(InventoryAdminTest, AChangeOfLocationIsAskedAndRemakesThePages)
{
    InventoryAdminScreen *admin = showAdmin();
    QComboBox *picker = admin->picker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), u"All locations (read-only)"_s);
    EXPECT_EQ(picker->itemText(1), u"Main floor"_s);
    EXPECT_EQ(picker->itemText(2), u"Back store"_s);
    EXPECT_EQ(picker->currentData().toString(), u"loc-11-main"_s);
    EXPECT_FALSE(admin->offlineNotice()->isVisible());
    // Every tab of the back office, in section order.
    QStringList tabs;
    for (int i = 0; i < admin->tabs()->count(); ++i)
        tabs << admin->tabs()->tabText(i);
    EXPECT_EQ(tabs.join(u'|'), u"Overview|Receive|Transfers|Counts|Stock"_s);
    // The pending transfer and the one in transit.
    EXPECT_TRUE(waitUntil([&] { return admin->tabs()->tabData(2) == 2; }));
    EXPECT_EQ(admin->tabs()->tabData(0), QVariant());
    saveSnapshot(admin, u"inventory_admin"_s);

    // The one already chosen asks nothing.
    await(admin->chooseLocation(u"loc-11-main"_s));
    QWidget *pages = admin->pagesHost()->child();

    // Cancel, then a dismissal: nothing changes.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "dismissed");
        startDetached(admin->chooseLocation(u"loc-11-back"_s), u"test"_s);
        ConfirmDialog *question = shownConfirm();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->windowTitle(), u"Change inventory location?"_s);
        EXPECT_TRUE(labelsOf(question->findChildren<QLabel *>())
                        .contains(u"Unsaved receiving forms will be cleared. The register "
                                  u"location and open sales session will not change."_s));
        EXPECT_EQ(question->confirmButton()->text(), u"Change location"_s);
        if (cancel)
            question->cancelButton()->click();
        else
            question->reject();
        drainEvents();
        EXPECT_EQ(container.read(inventoryLocationSelectionProvider), std::nullopt);
        EXPECT_EQ(admin->pagesHost()->child(), pages);
    }

    startDetached(admin->chooseLocation(u"loc-11-back"_s), u"test"_s);
    ConfirmDialog *question = shownConfirm();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    drainEvents();
    EXPECT_EQ(container.read(inventoryLocationSelectionProvider), u"loc-11-back"_s);
    EXPECT_EQ(container.read(inventoryLocationIdProvider), u"loc-11-back"_s);
    EXPECT_NE(admin->pagesHost()->child(), pages);
    EXPECT_EQ(picker->currentData().toString(), u"loc-11-back"_s);
}

TEST_F(InventoryAdminTest, ThePickerIsShutWhileAnAdjustmentSaves)
{
    InventoryAdminScreen *admin = showAdmin();
    ASSERT_TRUE(admin->picker()->isEnabled());
    FakeResponse slow = FakeResponse::json(
        200, Json{{"data", {{"variant_id", "v-2"}, {"old_quantity", 50}, {"new_quantity", 49}}}});
    slow.delay = std::chrono::seconds(5);
    retail.on("POST", u"/api/v1/inventory/v-2/adjust"_s, slow);
    const auto controller = container.notifier(inventoryMutationControllerProvider);
    startDetached(
        controller->adjustQuantity(newInventoryQuantityAction(
            {u"v-2"_s, -1, AdjustmentReason::damaged, u"loc-11-main"_s, std::nullopt, 50})),
        u"test"_s);
    drainEvents();
    EXPECT_FALSE(admin->picker()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(6));
    EXPECT_TRUE(waitUntil([&] { return admin->picker()->isEnabled(); }));
}

TEST_F(InventoryAdminTest, TheTabsFollowTheSection)
{
    InventoryAdminScreen *admin = showAdmin();
    EXPECT_EQ(admin->tabs()->currentIndex(), 0);
    // The overview's out-of-stock tile opens the stock tab on its view.
    auto *overview = qobject_cast<InventoryOverviewScreen *>(admin->currentPage());
    ASSERT_NE(overview, nullptr);
    overview->tiles()[1]->tap();
    drainEvents();
    EXPECT_EQ(admin->tabs()->currentIndex(), 4);
    auto *stock = qobject_cast<InventoryStockScreen *>(admin->currentPage());
    ASSERT_NE(stock, nullptr);
    auto *levels = qobject_cast<InventoryLevelsTab *>(stock->currentTab());
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->outOfStockChip()->isChecked());
    // A tap on a tab writes the section.
    admin->tabs()->setCurrentIndex(0);
    EXPECT_EQ(container.read(inventorySectionProvider), InventorySection::overview);
}

// --- The paged list -------------------------------------------------------------------------

class InventoryPagedListTest : public InventoryScreenFixture {
protected:
    InventoryPagedListTest()
        : InventoryScreenFixture(false)
    {}

    using List = InventoryPagedList<InventoryAdjustment>;

    static List::PageProvider pagesOf(std::optional<QString> location)
    {
        return [location](int page) -> const List::PageEntry & {
            return adjustmentsProvider(AdjustmentsFilter{location, page, 50});
        };
    }

    List *showList(std::optional<QString> location)
    {
        const auto row = [](QWidget *parent, const InventoryAdjustment &adjustment) -> QWidget * {
            return new QLabel(adjustment.id(), parent);
        };
        return hold(new List(container, location.value_or(u"all"_s), pagesOf(location), row,
                             u"No adjustments"_s));
    }

    QStringList pagesAsked()
    {
        QStringList pages;
        for (const RecordedRequest &request :
             retail.requests("GET", u"/api/v1/inventory/adjustments"_s))
            pages << request.queryValue(u"location_id"_s) + u':' + request.queryValue(u"page"_s);
        return pages;
    }

    bool settled(List *list)
    {
        return waitUntil([&] { return !list->isLoadingShown(); });
    }
};

Json adjustmentsPage(int page, Json meta)
{
    Json rows = Json::array();
    for (int i = 0; i < 2; ++i)
        rows.push_back(
            Json{{"id", "A" + std::to_string(page) + std::to_string(i)}, {"variant_id", "V1"}});
    Json answer{{"data", rows}};
    if (!meta.is_null())
        answer["meta"] = meta;
    return answer;
}

TEST_F(InventoryPagedListTest, ThePagerMovesAndAFilterGoesBackToPageOne)
{
    retail.on("GET", u"/api/v1/inventory/adjustments"_s, [](const RecordedRequest &request, auto) {
        const int page = request.queryValue(u"page"_s).toInt();
        return FakeResponse::json(
            200, adjustmentsPage(page, {{"current_page", page}, {"last_page", 3}, {"total", 120}}));
    });
    List *list = showList(u"L1"_s);
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(list->pagerLabel()->text(), u"Page 1 of 3 · 120 records"_s);
    EXPECT_FALSE(list->previousButton()->isEnabled());
    EXPECT_TRUE(list->nextButton()->isEnabled());
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(qobject_cast<QLabel *>(list->rows()[0])->text(), u"A10"_s);

    list->nextButton()->click();
    ASSERT_TRUE(settled(list));
    list->nextButton()->click();
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(list->pagerLabel()->text(), u"Page 3 of 3 · 120 records"_s);
    EXPECT_TRUE(list->previousButton()->isEnabled());
    EXPECT_FALSE(list->nextButton()->isEnabled());

    // The same filter keeps the page; another starts on page 1.
    list->setFilter(u"L1"_s, pagesOf(u"L1"_s));
    drainEvents();
    EXPECT_EQ(list->page(), 3);
    list->setFilter(u"L2"_s, pagesOf(u"L2"_s));
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(pagesAsked(), QStringList({u"L1:1"_s, u"L1:2"_s, u"L1:3"_s, u"L2:1"_s}));
    EXPECT_EQ(list->pagerLabel()->text(), u"Page 1 of 3 · 120 records"_s);
}

TEST_F(InventoryPagedListTest, ARetryAsksForThePageThatFailed)
{
    retail.on("GET", u"/api/v1/inventory/adjustments"_s, [](const RecordedRequest &request, auto) {
        const int page = request.queryValue(u"page"_s).toInt();
        if (page == 2)
            return FakeResponse::json(500, Json{{"message", "History is down."}});
        return FakeResponse::json(
            200, adjustmentsPage(page, {{"current_page", page}, {"last_page", 3}, {"total", 120}}));
    });
    List *list = showList(u"L1"_s);
    ASSERT_TRUE(settled(list));
    list->nextButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->errorLabel()->isVisible(); }));
    EXPECT_TRUE(list->errorLabel()->text().startsWith(u"Unable to load inventory history: "_s));
    EXPECT_TRUE(list->errorLabel()->text().contains(u"History is down."_s));
    EXPECT_EQ(list->errorLabel()->textFormat(), Qt::PlainText);
    list->retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return pagesAsked().size() == 3; }));
    EXPECT_EQ(pagesAsked().last(), u"L1:2"_s);
}

TEST_F(InventoryPagedListTest, AnAnswerWithoutMetaIsOnePageOfNothing)
{
    retail.onJson("GET", u"/api/v1/inventory/adjustments"_s, Json{{"data", Json::array()}});
    List *list = showList(std::nullopt);
    ASSERT_TRUE(settled(list));
    EXPECT_EQ(list->pagerLabel()->text(), u"Page 1 of 1 · 0 records"_s);
    EXPECT_FALSE(list->previousButton()->isEnabled());
    EXPECT_FALSE(list->nextButton()->isEnabled());
    EXPECT_TRUE(list->emptyLabel()->isVisible());
    EXPECT_EQ(list->emptyLabel()->text(), u"No adjustments"_s);
    EXPECT_TRUE(list->rows().isEmpty());
}

TEST_F(InventoryPagedListTest, ALateAnswerForTheFilterLeftBehindDrawsNothing)
{
    retail.on("GET", u"/api/v1/inventory/adjustments"_s, [](const RecordedRequest &request, auto) {
        const bool old = request.queryValue(u"location_id"_s) == u"L1"_s;
        Json page = adjustmentsPage(old ? 7 : 8, Json::object());
        FakeResponse answer = FakeResponse::json(200, page);
        if (old)
            answer.delay = std::chrono::seconds(3);
        return answer;
    });
    List *list = showList(u"L1"_s);
    list->setFilter(u"L2"_s, pagesOf(u"L2"_s));
    ASSERT_TRUE(settled(list));
    // The slow answer is held from when the request lands; under load that is after the drain.
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(4));
    waitUntil([&] { return retail.pendingResponses() == 0; });
    drainEvents();
    ASSERT_EQ(list->rows().size(), 2);
    EXPECT_EQ(qobject_cast<QLabel *>(list->rows()[0])->text(), u"A80"_s);
}

// Pages ready as soon as they are asked for, as a page loaded before is: the list swaps its rows
// while it is on screen, with no loading between.
const Family<int, FutureProvider<PaginatedResult<InventoryAdjustment>>> readyAdjustmentPages(
    [](Ref &, const int &page) -> QCoro::Task<PaginatedResult<InventoryAdjustment>> {
        QList<InventoryAdjustment> rows;
        for (int i = 0; i < 3 + page; ++i)
            rows << InventoryAdjustment::fromJson(
                Json{{"id", "P" + std::to_string(page) + "-" + std::to_string(i)},
                     {"variant_id", "V1"}});
        co_return PaginatedResult<InventoryAdjustment>(std::move(rows), PaginatedMeta(page, 3, 18));
    });

TEST_F(InventoryPagedListTest, APageSwappedOnScreenShowsEachRowInOrder)
{
    const auto row = [](QWidget *parent, const InventoryAdjustment &adjustment) -> QWidget * {
        return new QLabel(adjustment.id(), parent);
    };
    List *list = hold(new List(
        container, u"ready"_s,
        [](int page) -> const List::PageEntry & { return readyAdjustmentPages(page); }, row,
        u"No adjustments"_s));
    ASSERT_TRUE(settled(list));
    for (int page : {2, 3}) {
        list->nextButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            return list->page() == page && !list->isLoadingShown() &&
                   list->rows().size() == 3 + page;
        }));
        drainEvents();
        int below = -1;
        for (int i = 0; i < list->rows().size(); ++i) {
            QWidget *shown = list->rows()[i];
            EXPECT_EQ(qobject_cast<QLabel *>(shown)->text(), u"P%1-%2"_s.arg(page).arg(i));
            EXPECT_TRUE(shown->isVisible()) << page << ":" << i;
            EXPECT_GT(shown->height(), 0) << page << ":" << i;
            EXPECT_GT(shown->geometry().top(), below) << page << ":" << i;
            below = shown->geometry().bottom();
        }
        EXPECT_FALSE(list->emptyLabel()->isVisible());
        EXPECT_EQ(list->pagerLabel()->text(), u"Page %1 of 3 · 18 records"_s.arg(page));
    }
}

TEST_F(InventoryPagedListTest, AnAdjustmentRowsIconFollowsTheTheme)
{
    const AppTheme before = appliedTheme();
    const InventoryAdjustment adjustment =
        InventoryAdjustment::fromJson(Json{{"id", "A1"}, {"variant_id", "V1"}});
    QWidget parent;
    const auto iconOf = [&] {
        QWidget *row = inventoryAdjustmentRow(&parent, adjustment, {});
        const QList<QLabel *> labels = row->findChildren<QLabel *>();
        for (QLabel *label : labels)
            if (!label->pixmap().isNull())
                return label->pixmap().toImage();
        return QImage();
    };
    // Drawn for the theme shown, each time as if drawn anew.
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark(), &AppTheme::light()}) {
        applyTheme(*qApp, *theme);
        const QImage expected =
            lineIconPixmap(LineIcon::history, theme->colors().onSurfaceVariant, 24, 1.0).toImage();
        EXPECT_EQ(iconOf(), expected);
        EXPECT_EQ(iconOf(), expected) << "the second row's";
    }
    applyTheme(*qApp, before);
}

// Adjustments of a history page as the server sends them: page 1 has three, page 2 four and
// page 3 two, so moving on refills every row drawn, makes one more, then drops two.
InventoryAdjustment historyAdjustment(int page, int i)
{
    const std::string id = std::to_string(page) + "-" + std::to_string(i);
    return InventoryAdjustment::fromJson(
        Json{{"id", "P" + id},
             {"variant_id", "V" + id},
             {"product_title", "Item " + id},
             {"reason", i % 2 ? "damaged" : "received"},
             {"quantity_before", 10},
             {"quantity_adjusted", i % 2 ? -page : page},
             {"quantity_after", i % 2 ? 10 - page : 10 + page},
             {"created_at", "2026-12-2" + id.substr(0, 1) + "T09:00:00Z"}});
}

int historyPageSize(int page)
{
    return page == 1 ? 3 : page == 2 ? 4 : 2;
}

const Family<int, FutureProvider<PaginatedResult<InventoryAdjustment>>> readyHistoryPages(
    [](Ref &, const int &page) -> QCoro::Task<PaginatedResult<InventoryAdjustment>> {
        QList<InventoryAdjustment> rows;
        for (int i = 0; i < historyPageSize(page); ++i)
            rows << historyAdjustment(page, i);
        co_return PaginatedResult<InventoryAdjustment>(std::move(rows), PaginatedMeta(page, 3, 9));
    });

// The list shows every adjustment of `page` (of `count`) in order, one under the other, each
// opening its own (as `opened` notes the taps), with one divider between each two and none left
// over from a longer page.
void expectAdjustmentRowsOfPage(const InventoryPagedList<InventoryAdjustment> *list, int page,
                                int count, const QStringList &opened)
{
    const QList<QWidget *> rows = list->rows();
    ASSERT_EQ(rows.size(), count) << page;
    int below = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const InventoryAdjustment expected = historyAdjustment(page, i);
        QWidget *row = rows[i];
        EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentTitle"_s)->text(),
                  adjustmentRowTitle(expected))
            << page << ":" << i;
        EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentSubtitle"_s)->text(),
                  adjustmentHistorySubtitle(expected));
        EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentTime"_s)->text(),
                  expected.createdAt().value_or(QString()));
        EXPECT_TRUE(row->isVisible()) << page << ":" << i;
        EXPECT_GT(row->geometry().top(), below) << page << ":" << i;
        below = row->geometry().bottom();
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_EQ(opened.value(opened.size() - 1), expected.id()) << page << ":" << i;
    }
    int dividers = 0;
    for (QFrame *frame : list->findChildren<QFrame *>())
        if (frame->property("divider") == true && frame->isVisible())
            ++dividers;
    EXPECT_EQ(dividers, rows.size() - 1) << page;
}

TEST_F(InventoryPagedListTest, ARowDrawnAgainShowsAndOpensItsNewAdjustment)
{
    QStringList opened;
    const auto tapOf = [&opened](const InventoryAdjustment &adjustment) {
        return [&opened, id = adjustment.id()] { opened << id; };
    };
    List *list = hold(new List(
        container, u"ready"_s,
        [](int page) -> const List::PageEntry & { return readyHistoryPages(page); },
        [&](QWidget *parent, const InventoryAdjustment &adjustment) {
            return inventoryAdjustmentRow(parent, adjustment, tapOf(adjustment));
        },
        u"No adjustments"_s));
    list->setItemRefill([&](QWidget *row, const InventoryAdjustment &adjustment) {
        return refillInventoryAdjustmentRow(row, adjustment, tapOf(adjustment));
    });
    ASSERT_TRUE(settled(list));
    QList<QWidget *> before = list->rows();
    for (int page : {2, 3}) {
        list->nextButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            return list->page() == page && !list->isLoadingShown() &&
                   list->rows().size() == historyPageSize(page);
        }));
        drainEvents();
        const QList<QWidget *> rows = list->rows();
        // The rows drawn before are filled again rather than made anew.
        const qsizetype kept = qMin(before.size(), rows.size());
        EXPECT_EQ(rows.mid(0, kept), before.mid(0, kept)) << page;
        expectAdjustmentRowsOfPage(list, page, historyPageSize(page), opened);
        before = rows;
    }
}

TEST_F(InventoryPagedListTest, ARefilledAdjustmentRowsIconFollowsTheTheme)
{
    const AppTheme before = appliedTheme();
    applyTheme(*qApp, AppTheme::light());
    QWidget parent;
    QWidget *row = inventoryAdjustmentRow(&parent, historyAdjustment(1, 0), {});
    // Refilled after a theme change, the row shows the icon as a row made anew would.
    for (const AppTheme *theme : {&AppTheme::dark(), &AppTheme::light()}) {
        applyTheme(*qApp, *theme);
        ASSERT_TRUE(refillInventoryAdjustmentRow(row, historyAdjustment(2, 1), {}));
        const QImage expected =
            lineIconPixmap(LineIcon::history, theme->colors().onSurfaceVariant, 24, 1.0).toImage();
        EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentIcon"_s)->pixmap().toImage(), expected);
    }
    // A row of another kind is left for the list to build anew.
    QLabel other(u"A1"_s, &parent);
    EXPECT_FALSE(refillInventoryAdjustmentRow(&other, historyAdjustment(1, 0), {}));
    applyTheme(*qApp, before);
}

TEST_F(InventoryPagedListTest, ARefilledPageLooksAsAPageBuiltAnewInBothThemes)
{
    const AppTheme before = appliedTheme();
    applyTheme(*qApp, AppTheme::light());
    // Side by side in one window: one list fills its rows again, the other builds them anew.
    auto *host = new QWidget;
    auto *line = new QHBoxLayout(host);
    const auto make = [&](bool refill) {
        auto *list = new List(
            container, u"ready"_s,
            [](int page) -> const List::PageEntry & { return readyHistoryPages(page); },
            [](QWidget *parent, const InventoryAdjustment &adjustment) {
                return inventoryAdjustmentRow(parent, adjustment, {});
            },
            u"No adjustments"_s, host);
        if (refill)
            list->setItemRefill([](QWidget *row, const InventoryAdjustment &adjustment) {
                return refillInventoryAdjustmentRow(row, adjustment, {});
            });
        line->addWidget(list);
        return list;
    };
    List *refilled = make(true);
    List *anew = make(false);
    hold(host, 1400);
    ASSERT_TRUE(settled(refilled) && settled(anew));
    // The second page in the light theme, the third after a switch to the dark one.
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        const int page = refilled->page() + 1;
        refilled->nextButton()->click();
        anew->nextButton()->click();
        ASSERT_TRUE(waitUntil([&] {
            return refilled->page() == page && anew->page() == page &&
                   refilled->rows().size() == historyPageSize(page) &&
                   anew->rows().size() == historyPageSize(page);
        }));
        drainEvents();
        ASSERT_EQ(refilled->size(), anew->size());
        EXPECT_EQ(render(refilled), render(anew)) << theme->name().toStdString();
    }
    applyTheme(*qApp, before);
}

// A page of 50 that lands when the gate is triggered, as a server's answer lands on a later
// turn of the event loop than the one that asked.
QAction *lateGate = nullptr;

QCoro::Task<PaginatedResult<InventoryAdjustment>> lateHistoryPage(int page)
{
    co_await qCoro(lateGate, &QAction::triggered);
    QList<InventoryAdjustment> rows;
    for (int i = 0; i < 50; ++i)
        rows << historyAdjustment(page, i);
    co_return PaginatedResult<InventoryAdjustment>(std::move(rows), PaginatedMeta(page, 3, 150));
}

const Family<int, FutureProvider<PaginatedResult<InventoryAdjustment>>>
    lateHistoryPages([](Ref &, const int &page) { return lateHistoryPage(page); });

class InventoryLongPageTest : public InventoryPagedListTest {
protected:
    InventoryLongPageTest() { lateGate = &gate; }
    ~InventoryLongPageTest() override { lateGate = nullptr; }

    // Paced as the adjustments tab paces it, or making a page's rows all in the turn it lands.
    List *makeList(QWidget *parent = nullptr, int round = 0, bool paced = true)
    {
        auto *list = new List(
            container, u"late"_s,
            [round](int page) -> const List::PageEntry & {
                return lateHistoryPages(round * 10 + page);
            },
            [this](QWidget *parent, const InventoryAdjustment &adjustment) {
                return inventoryAdjustmentRow(parent, adjustment,
                                              [this, id = adjustment.id()] { opened << id; });
            },
            u"No adjustments"_s, parent);
        list->setItemRefill([this](QWidget *row, const InventoryAdjustment &adjustment) {
            return refillInventoryAdjustmentRow(row, adjustment,
                                                [this, id = adjustment.id()] { opened << id; });
        });
        if (paced)
            list->setTurnBudget(kAdjustmentRowsTurnBudget);
        return list;
    }

    void expectWholePage(List *list, int page)
    {
        expectAdjustmentRowsOfPage(list, page, 50, opened);
    }

    // Lets the answer land and runs `seen` right after the turn it landed in, before any later.
    void land(const std::function<void()> &seen)
    {
        gate.trigger();
        // Queued behind the answer's own resumption, so it runs in the same pass of events.
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                seen();
                ran = true;
            },
            Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return ran; }));
    }

    static int heightOf(const QList<QWidget *> &rows)
    {
        int height = 0;
        for (QWidget *row : rows)
            height += row->sizeHint().height();
        return height;
    }

    QAction gate;
    QStringList opened;
};

TEST_F(InventoryLongPageTest, AFirstPageShowsTheRowsInViewAtOnceAndTheRestOnLaterTurns)
{
    List *list = hold(makeList());
    ASSERT_TRUE(list->isLoadingShown());
    // The turn the answer lands in fills the view and leaves the rows below it for later.
    QList<QWidget *> first;
    bool loading = true;
    land([&] {
        first = list->rows();
        loading = list->isLoadingShown();
    });
    ASSERT_FALSE(loading);
    EXPECT_LT(first.size(), 50);
    EXPECT_GE(heightOf(first), list->height() - list->pagerLabel()->height());
    EXPECT_EQ(list->pagerLabel()->text(), u"Page 1 of 3 · 150 records"_s);
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 50; }));
    drainEvents();
    EXPECT_EQ(list->rows().mid(0, first.size()), first);
    expectWholePage(list, 1);
}

TEST_F(InventoryLongPageTest, APageLeftBeforeItIsWholeAddsNoneOfItsRowsToTheNext)
{
    List *list = hold(makeList());
    qsizetype made = 0;
    // The next page is asked in the turn the first lands, so no later turn of it has run.
    land([&] {
        made = list->rows().size();
        list->nextButton()->click();
    });
    ASSERT_LT(made, 50);
    ASSERT_TRUE(list->isLoadingShown());
    // Nothing more of page 1 is made while page 2 is on its way.
    drainEvents();
    EXPECT_TRUE(list->isLoadingShown());
    EXPECT_EQ(list->rows().size(), made);
    gate.trigger();
    ASSERT_TRUE(waitUntil([&] { return list->rows().size() == 50; }));
    drainEvents();
    expectWholePage(list, 2);
    // Page 1 again, as it was.
    list->previousButton()->click();
    ASSERT_TRUE(waitUntil([&] { return list->page() == 1 && list->rows().size() == 50; }));
    drainEvents();
    expectWholePage(list, 1);
}

TEST_F(InventoryLongPageTest, TheAdjustmentsTabMakesItsFirstPageOverTurns)
{
    const std::optional<QString> location = container.read(inventoryLocationIdProvider);
    container.overrideProvider(adjustmentsProvider(AdjustmentsFilter{location, 1, 50}),
                               [](Ref &) { return lateHistoryPage(1); });
    auto *tab = hold(new InventoryAdjustmentsTab(container));
    qsizetype made = 0;
    land([&] { made = tab->list()->rows().size(); });
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 50);
    ASSERT_TRUE(waitUntil([&] { return tab->list()->rows().size() == 50; }));
}

TEST_F(InventoryLongPageTest, AFirstPageMadeOverSeveralTurnsLooksAsOneMadeAtOnceInBothThemes)
{
    const AppTheme before = appliedTheme();
    int round = 0;
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        // Side by side in one window, given the same answer: one list makes its rows a turn at
        // a time, the other all in the turn the answer lands.
        auto *host = new QWidget;
        auto *line = new QHBoxLayout(host);
        List *turns = makeList(host, round);
        List *atOnce = makeList(host, round, false);
        line->addWidget(turns);
        line->addWidget(atOnce);
        hold(host, 1400);
        land([&] {
            EXPECT_LT(turns->rows().size(), 50);
            EXPECT_EQ(atOnce->rows().size(), 50);
        });
        ASSERT_TRUE(waitUntil([&] { return turns->rows().size() == 50; }));
        drainEvents();
        ASSERT_EQ(turns->size(), atOnce->size());
        const std::string name = theme->name().toStdString();
        EXPECT_EQ(render(turns), render(atOnce)) << name;
        // The rows made on later turns, scrolled to.
        for (List *list : {turns, atOnce}) {
            QScrollBar *bar = list->findChild<QScrollArea *>()->verticalScrollBar();
            ASSERT_GT(bar->maximum(), 0) << name;
            bar->setValue(bar->maximum());
        }
        drainEvents();
        EXPECT_EQ(render(turns), render(atOnce)) << name << " scrolled";
        ++round;
    }
    applyTheme(*qApp, before);
}

// --- The overview ---------------------------------------------------------------------------

class InventoryOverviewTest : public InventoryScreenFixture {
protected:
    InventoryOverviewScreen *showOverview(int width = 1000)
    {
        router = makeAppRouter({}, {}, u"/inventory"_s);
        auto *overview = hold(new InventoryOverviewScreen(container, router.get()), width);
        return overview;
    }

    QStringList values(InventoryOverviewScreen *overview)
    {
        QStringList out;
        for (InventoryKpiTile *tile : overview->tiles())
            out << tile->value();
        return out;
    }

    void TearDown() override
    {
        closeScreens();
        router.reset();
        InventoryScreenFixture::TearDown();
    }

    std::unique_ptr<Router> router;
};

TEST_F(InventoryOverviewTest, TheIndicatorsActionsAndActivity)
{
    InventoryOverviewScreen *overview = showOverview();
    // Main floor: seven variants (the cola's cans and six-pack among them), the sun hat sold
    // out, four batches with stock expiring within the month, two transfers on their way.
    ASSERT_TRUE(waitUntil([&] {
        return values(overview) == QStringList({u"7"_s, u"1"_s, u"4"_s, u"2"_s});
    })) << values(overview).join(u',').toStdString();
    EXPECT_EQ(overview->tiles()[0]->label(), u"Active SKUs at this location"_s);
    const auto expiring = retail.requests("GET", u"/api/v1/inventory/batches"_s);
    ASSERT_FALSE(expiring.isEmpty());
    EXPECT_EQ(
        QString::fromUtf8(expiring.last().rawQuery),
        u"location_id=loc-11-main&expiring_within_days=30&with_stock=true&per_page=1&page=1"_s);
    QStringList actions;
    for (QPushButton *button : overview->quickActions())
        actions << button->text();
    EXPECT_EQ(actions.join(u'|'),
              u"Receive stock|Start count|New transfer|View batches|Cost corrections"_s);
    ASSERT_TRUE(waitUntil([&] { return overview->activityRows().size() == 10; }));
    auto *first = overview->activityRows()[0];
    EXPECT_EQ(first->findChild<QLabel *>(u"activityDate"_s)->text(), u"2026-12-29"_s);
    EXPECT_EQ(first->findChild<QLabel *>(u"activityTitle"_s)->text(),
              u"Coconut water · Received"_s);
    saveSnapshot(overview, u"inventory_overview"_s);

    // Every location: the other label, each location's sold-out level counted.
    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    ASSERT_TRUE(waitUntil([&] {
        return values(overview).mid(0, 2) == QStringList({u"7"_s, u"2"_s});
    })) << values(overview).join(u',').toStdString();
    EXPECT_EQ(overview->tiles()[0]->label(), u"Active SKUs across locations"_s);
    actions.clear();
    for (QPushButton *button : overview->quickActions())
        actions << button->text();
    EXPECT_EQ(actions.join(u'|'), u"New transfer|View batches|Cost corrections"_s);
}

TEST_F(InventoryOverviewTest, ANewLocationsLoadShowsTheDashNotTheLastFigures)
{
    InventoryOverviewScreen *overview = showOverview();
    ASSERT_TRUE(waitUntil([&] { return values(overview)[0] == u"7"_s; }));
    // The back store's levels are slow to come.
    retail.onFilter(
        "GET", u"/api/v1/inventory/locations/loc-11-back/levels"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(3);
            return answer;
        });
    container.notifier(inventoryLocationSelectionProvider)->select(u"loc-11-back"_s);
    drainEvents();
    EXPECT_EQ(values(overview)[0], u"–"_s);
    EXPECT_EQ(values(overview)[1], u"–"_s);
    // The slow answer is held from when the request lands; under load that is after the drain.
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(4));
    EXPECT_TRUE(waitUntil([&] { return values(overview)[0] == u"7"_s; }));
}

TEST_F(InventoryOverviewTest, AFailedSourceShowsTheDashAndTheActivityItsText)
{
    retail.onJson("GET", u"/api/v1/inventory/batches"_s, Json{{"message", "Batches down."}}, 500);
    retail.onJson("GET", u"/api/v1/inventory/adjustments"_s, Json{{"message", "<b>No</b>"}}, 500);
    InventoryOverviewScreen *overview = showOverview();
    ASSERT_TRUE(waitUntil([&] { return overview->activityMessage()->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] { return values(overview)[0] == u"7"_s; }));
    EXPECT_EQ(values(overview)[2], u"–"_s);
    EXPECT_TRUE(overview->activityMessage()->text().startsWith(u"Failed to load activity: "_s));
    EXPECT_TRUE(overview->activityMessage()->text().contains(u"<b>No</b>"_s));
    EXPECT_EQ(overview->activityMessage()->textFormat(), Qt::PlainText);
}

// --- The stock screen -----------------------------------------------------------------------

class InventoryStockTest : public InventoryScreenFixture {
protected:
    InventoryLevelsTab *levelsIn(InventoryStockScreen *screen)
    {
        auto *levels = qobject_cast<InventoryLevelsTab *>(screen->currentTab());
        if (levels)
            waitUntil([&] {
                return levels->isTableShown() || levels->isListShown() ||
                       levels->messageLabel()->isVisible();
            });
        return levels;
    }
};

TEST_F(InventoryStockTest, TheTableFromNineHundredAndTheListBelow)
{
    auto *screen = hold(new InventoryStockScreen(container), 899);
    InventoryLevelsTab *levels = levelsIn(screen);
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->isListShown());
    EXPECT_EQ(levels->searchField()->placeholderText(), u"Search SKU or product…"_s);
    EXPECT_EQ(levels->list()->model()->rowCount(), 7);
    EXPECT_EQ(levels->list()->model()->index(0, 0).data(Qt::UserRole + 1).toString(),
              u"330 ml · SKU: CW-330 · Location: Main floor · Avail 4 · Committed: 2 · "
              u"On hand: 6 · Incoming: 0 · Unit: pcs"_s);

    screen->resize(900, 700);
    drainEvents();
    EXPECT_TRUE(levels->isTableShown());
    saveSnapshot(screen, u"inventory_levels"_s);
    QAbstractItemModel *table = levels->table()->model();
    // The eight visible columns and the row's actions.
    EXPECT_EQ(table->columnCount(), 9);
    EXPECT_EQ(table->headerData(8, Qt::Horizontal).toString(), u"Actions"_s);
    EXPECT_EQ(table->headerData(5, Qt::Horizontal).toString(), u"On hand"_s);
    // Product title ascending first.
    EXPECT_EQ(table->index(0, 0).data().toString(), u"Basmati rice\n5 kg"_s);

    // On hand, then hidden: back to the product, ascending.
    levels->tapHeader(5);
    EXPECT_EQ(levels->sortColumn(), InventoryStockColumn::onHand);
    EXPECT_EQ(table->index(0, 0).data().toString(), u"Sun hat\nOne size"_s);
    levels->tapHeader(5);
    EXPECT_FALSE(levels->isAscending());
    container.notifier(inventoryStockColumnsProvider)->toggle(InventoryStockColumn::onHand);
    drainEvents();
    EXPECT_EQ(levels->sortColumn(), InventoryStockColumn::product);
    EXPECT_TRUE(levels->isAscending());
    EXPECT_EQ(table->index(0, 0).data().toString(), u"Basmati rice\n5 kg"_s);
    // The product column cannot be hidden.
    EXPECT_FALSE(levels->columnsMenu()->actions()[0]->isEnabled());
    EXPECT_TRUE(levels->columnsMenu()->actions()[0]->isChecked());
    EXPECT_FALSE(levels->columnsMenu()->actions()[5]->isChecked());

    // Search and the views.
    levels->searchField()->setText(u"  SUN "_s);
    EXPECT_EQ(levels->shownRows().size(), 2); // the hat and the sunscreen
    levels->searchField()->setText(u"sun HAT"_s);
    EXPECT_EQ(levels->shownRows().size(), 1);
    levels->searchField()->setText(u"zzz"_s);
    EXPECT_EQ(levels->messageLabel()->text(), u"No inventory matches."_s);
    levels->searchField()->clear();
    levels->outOfStockChip()->click();
    EXPECT_EQ(container.read(inventoryStockViewProvider), InventoryStockView::outOfStock);
    EXPECT_EQ(levels->shownRows().size(), 1);
    levels->lowStockChip()->click();
    EXPECT_FALSE(levels->outOfStockChip()->isChecked());
    EXPECT_EQ(levels->shownRows().size(), 1); // Coconut water, 4 of at most 5
    levels->lowStockChip()->click();
    EXPECT_EQ(container.read(inventoryStockViewProvider), InventoryStockView::all);
}

TEST_F(InventoryStockTest, TabsMakeTheirPageAfreshAndAllLocationsWriteNothing)
{
    auto *screen = hold(new InventoryStockScreen(container), 1000);
    InventoryLevelsTab *levels = levelsIn(screen);
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->writesAllowed());
    levels->searchField()->setText(u"tuna"_s);
    levels->tapHeader(3);

    screen->tabs()->tabBarClicked(2);
    drainEvents();
    EXPECT_EQ(container.read(inventoryStockTabProvider), 2);
    auto *history = qobject_cast<InventoryAdjustmentsTab *>(screen->currentTab());
    ASSERT_NE(history, nullptr);
    // The demo's sixty, fifty to a page.
    ASSERT_TRUE(waitUntil([&] { return history->list()->rows().size() == 50; }));
    EXPECT_EQ(history->list()->pagerLabel()->text(), u"Page 1 of 2 · 60 records"_s);
    history->list()->nextButton()->click();
    ASSERT_TRUE(waitUntil([&] { return history->list()->rows().size() == 10; }));

    screen->tabs()->tabBarClicked(0);
    drainEvents();
    levels = levelsIn(screen);
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->searchField()->text().isEmpty());
    EXPECT_EQ(levels->sortColumn(), InventoryStockColumn::product);

    container.notifier(inventoryLocationSelectionProvider)
        ->select(QString::fromLatin1(kAllInventoryLocations));
    ASSERT_TRUE(waitUntil([&] { return levels->shownRows().size() == 14; }));
    EXPECT_FALSE(levels->writesAllowed());
}

TEST_F(InventoryStockTest, TheNarrowListShowsAPackInWholePacksOfItsCans)
{
    // The register's catalogue: the cola's six-pack over its cans.
    const ProductModel cola = ProductModel::fromJson(
        Json{{"id", "p-7"},
             {"title", "Cola"},
             {"images",
              {{{"id", "i1"}, {"src", "http://127.0.0.1:9/cola.png"}},
               {{"id", "i2"}, {"src", "http://127.0.0.1:9/pack.png"}, {"variant_ids", {"v-9"}}}}},
             {"variants",
              {{{"id", "v-7"}, {"title", "Cola Zero 330 ml"}, {"price", 12}},
               {{"id", "v-9"},
                {"title", "Cola Zero 6 x 330 ml"},
                {"price", 66},
                {"is_pack_variant", true},
                {"parent_variant_id", "v-7"},
                {"pack_quantity", 6}}}}});
    container.overrideProvider(inventoryCatalogueProvider, [cola](Ref &) {
        return PagedRows<ProductModel>(QList<ProductModel>{cola});
    });
    auto *screen = hold(new InventoryStockScreen(container), 600);
    InventoryLevelsTab *levels = levelsIn(screen);
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->isListShown());
    const QAbstractItemModel *list = levels->list()->model();
    ASSERT_EQ(list->rowCount(), 7);
    // The cans: 60 on the floor; the pack: ten of six.
    EXPECT_TRUE(list->index(5, 0).data(Qt::UserRole + 1).toString().contains(u"Avail 60 · "_s));
    EXPECT_TRUE(list->index(6, 0).data(Qt::UserRole + 1).toString().contains(u"Avail 10 packs"_s));
    EXPECT_EQ(list->index(6, 0).data(Qt::UserRole + 2).toString(), u"10"_s);

    // The pack's own photo leads its round thumb, over the product's gallery; a level whose
    // product the catalogue lacks has only the box and opens nothing.
    const auto thumbOf = [&](int row) -> ProductImageThumb * {
        QWidget *tile = levels->list()->tileWidgetAt(row);
        return tile ? tile->findChild<ProductImageThumb *>() : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return thumbOf(6) != nullptr; }));
    saveSnapshot(screen, u"inventory_levels_narrow"_s);
    ProductImageThumb *pack = thumbOf(6);
    EXPECT_EQ(pack->image()->imageUrl(), u"http://127.0.0.1:9/pack.png"_s);
    EXPECT_EQ(pack->viewerUrls(),
              QStringList({u"http://127.0.0.1:9/pack.png"_s, u"http://127.0.0.1:9/cola.png"_s}));
    EXPECT_EQ(pack->size(), QSize(44, 44));
    QSignalSpy opened(pack, &ProductImageThumb::viewerRequested);
    QTest::mouseClick(pack, Qt::LeftButton);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(1).toString(), u"Cola"_s);
    drainEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<QDialog *>(top); viewer && viewer->isVisible())
            viewer->reject();
    ASSERT_NE(thumbOf(0), nullptr);
    EXPECT_FALSE(thumbOf(0)->isTappable());
    EXPECT_TRUE(thumbOf(0)->image()->imageUrl().isEmpty());
    // A row opens the adjustment sheet for its level; its flask button the batches by expiry.
    QWidget *tile = levels->list()->tileWidgetAt(6);
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() / 2));
    InventoryAdjustSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = screen->window()->findChild<InventoryAdjustSheet *>();
        return sheet && sheet->isVisible();
    }));
    sheet->close();
    drainEvents();
    auto *batches = tile->findChild<QToolButton *>(u"levelBatches"_s);
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(batches->toolTip(), u"View batches (FEFO)"_s);
    batches->click();
    VariantBatchesDialog *fefo = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        fefo = screen->window()->findChild<VariantBatchesDialog *>();
        return fefo && fefo->isVisible();
    }));
    fefo->reject();
}

TEST_F(InventoryStockTest, AnotherLocationsLoadNeverShowsTheRowsBefore)
{
    auto *screen = hold(new InventoryStockScreen(container), 1000);
    InventoryLevelsTab *levels = levelsIn(screen);
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->isTableShown());
    retail.onFilter(
        "GET", u"/api/v1/inventory/locations/loc-11-back/levels"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(3);
            return answer;
        });
    container.notifier(inventoryLocationSelectionProvider)->select(u"loc-11-back"_s);
    drainEvents();
    EXPECT_FALSE(levels->isTableShown());
    // The slow answer is held from when the request lands; under load that is after the drain.
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    clock.advance(std::chrono::seconds(4));
    ASSERT_TRUE(waitUntil([&] { return levels->isTableShown(); }));
    const InventoryLevel &first = levels->levels().levels()[levels->shownRows()[0]];
    EXPECT_EQ(first.locationName(), u"Back store"_s);
}

TEST_F(InventoryStockTest, AnAdjustmentsDetailSaysDashForWhatIsMissing)
{
    retail.onJson("GET", u"/api/v1/inventory/adjustments"_s,
                  Json{{"data",
                        {{{"id", "A1"},
                          {"variant_id", "V1"},
                          {"quantity_before", 10},
                          {"quantity_adjusted", -3},
                          {"quantity_after", 7},
                          {"created_at", "2026-12-28T09:00:00Z"}}}}});
    container.notifier(inventoryStockTabProvider)->select(2);
    auto *screen = hold(new InventoryStockScreen(container), 1000);
    auto *history = qobject_cast<InventoryAdjustmentsTab *>(screen->currentTab());
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitUntil([&] { return history->list()->rows().size() == 1; }));
    QWidget *row = history->list()->rows()[0];
    EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentTitle"_s)->text(), u"V1 · —"_s);
    EXPECT_EQ(row->findChild<QLabel *>(u"adjustmentSubtitle"_s)->text(), u" · 10 → 7 (-3)\n · "_s);
    QTest::mouseClick(row, Qt::LeftButton);
    QDialog *detail = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        detail = screen->findChild<QDialog *>(u"adjustmentDetail"_s);
        return detail && detail->isVisible();
    }));
    QStringList lines;
    for (QLabel *label : detail->findChildren<QLabel *>(u"adjustmentDetailLine"_s))
        lines << label->text();
    EXPECT_TRUE(lines.contains(u"Reason: -"_s));
    EXPECT_TRUE(lines.contains(u"Location: -"_s));
    EXPECT_EQ(detail->findChild<QLabel *>(u"adjustmentDetailTitle"_s)->text(),
              u"Inventory adjustment"_s);
    detail->accept();
}

} // namespace
} // namespace kelvra::test
