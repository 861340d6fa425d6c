// The collections list offscreen on loopback: the tiles' texts and pills, each tile's menu, the
// read-only view without "products:write", archiving through the demo backend (asked first),
// and the failed and empty bodies. Pictured.

#include "features/products/ui/collections_admin_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/products/state/collections_admin_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/product_image.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCollectionsRoute = u"/api/v1/collections"_s;

// Three collections the way the server writes them: a manual one with children, an archived
// smart one whose title holds markup, and a smart draft.
Json threeCollections()
{
    return Json{{"data", Json::array({Json{{"id", "c1"},
                                           {"title", "Reef picks"},
                                           {"collection_type", "manual"},
                                           {"sort_order", "best-selling"},
                                           {"products_count", 1},
                                           {"children_count", 2},
                                           {"published_at", "2026-01-05T08:00:00Z"}},
                                      Json{{"id", "c2"},
                                           {"title", "<b>Old</b> rules"},
                                           {"collection_type", "automated"},
                                           {"sort_order", "manual"},
                                           {"products_count", 0},
                                           {"published_at", "2026-01-05T08:00:00Z"},
                                           {"deleted_at", "2026-02-01T08:00:00Z"}},
                                      Json{{"id", "c3"},
                                           {"title", "Monsoon"},
                                           {"collection_type", "automated"},
                                           {"sort_order", "price-asc"},
                                           {"products_count", 12},
                                           {"image_url", "javascript:alert(1)"}}})}};
}

class CollectionsAdminScreenTest : public SessionRestoreFixture {
protected:
    explicit CollectionsAdminScreenTest(QStringList permissions = {"products:write"})
        : auth(overrideAuth(container, retailStaffSession(std::move(permissions))))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        registerDemoCollectionRoutes(retail);
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
        router = makeAppRouter({}, {}, u"/backoffice/products/collections"_s);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~CollectionsAdminScreenTest() override
    {
        if (screen)
            waitUntil([&] { return screen->tasks().isIdle(); });
        drainEvents();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    CollectionsAdminScreen *show()
    {
        screen = std::make_unique<CollectionsAdminScreen>(container, *router);
        screen->resize(900, 700);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
        return screen.get();
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            return screen->body() != CollectionsAdminScreen::Body::loading &&
                   screen->tasks().isIdle() &&
                   !container.notifier(collectionsAdminProvider)->state().isLoading;
        }));
        drainEvents();
    }
    CollectionTile *tile(const QString &id)
    {
        for (CollectionTile *tile : screen->tiles()) {
            if (tile->collectionId() == id)
                return tile;
        }
        return nullptr;
    }
    QStringList menuTexts(const QString &id)
    {
        for (const CollectionAdminModel &collection :
             container.notifier(collectionsAdminProvider)->state().collections) {
            if (collection.id() == id) {
                QMenu *menu = screen->menuFor(collection);
                QStringList texts;
                for (QAction *action : menu->actions())
                    texts << action->text();
                menu->deleteLater();
                return texts;
            }
        }
        return {};
    }
    int requestsOf(const QByteArray &method, const QString &path)
    {
        return int(retail.requests(method, path).size());
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<CollectionsAdminScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

class CollectionsAdminReadOnlyTest : public CollectionsAdminScreenTest {
protected:
    CollectionsAdminReadOnlyTest()
        : CollectionsAdminScreenTest({"products:read"})
    {}
};

} // namespace

TEST_F(CollectionsAdminScreenTest, TilesShowTheirCountsPillsAndTheMenuTheirStateAllows)
{
    retail.onJson("GET", kCollectionsRoute, threeCollections());
    show();
    ASSERT_EQ(screen->body(), CollectionsAdminScreen::Body::list);
    EXPECT_EQ(screen->countBadge()->text(), u"3"_s);
    EXPECT_TRUE(screen->countBadge()->isVisible());
    EXPECT_TRUE(screen->syncAllButton()->isVisible());
    EXPECT_TRUE(screen->newCollectionButton()->isVisible());

    const struct {
        const char *id;
        const char *title;
        const char *subtitle;
        const char *status; // empty: no pill
        const char *type;
        QStringList menu;
    } cases[] = {
        {"c1",
         "Reef picks",
         "1 product · Best selling · 2 sub-collections",
         "",
         "Manual",
         {u"Edit"_s, u"Delete"_s}},
        {"c2",
         "<b>Old</b> rules",
         "0 products · Manually",
         "Archived",
         "Smart",
         {u"Edit"_s, u"Restore"_s}},
        {"c3",
         "Monsoon",
         "12 products · Price: low to high",
         "Draft",
         "Smart",
         {u"Edit"_s, u"Sync now"_s, u"Delete"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        CollectionTile *shown = tile(QString::fromUtf8(c.id));
        ASSERT_NE(shown, nullptr);
        // A title is shown as typed, never as markup.
        EXPECT_EQ(shown->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(shown->titleLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(shown->subtitleLabel()->text(), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(shown->statusPill()->isVisibleTo(shown), *c.status != '\0');
        if (*c.status)
            EXPECT_EQ(shown->statusPill()->text(), QString::fromUtf8(c.status));
        EXPECT_EQ(shown->typePill()->text(), QString::fromUtf8(c.type));
        ASSERT_NE(shown->moreButton(), nullptr);
        EXPECT_EQ(menuTexts(shown->collectionId()), c.menu);
    }
    // An address that is no web one is never fetched.
    EXPECT_TRUE(tile(u"c3"_s)->image()->imageUrl().isEmpty());
    saveSnapshot(screen.get(), u"collections_admin"_s);

    // A tap opens the collection's editor.
    QTest::mouseClick(tile(u"c1"_s), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(router->location(), u"/backoffice/products/collections/c1/edit"_s);
}

TEST_F(CollectionsAdminReadOnlyTest, WithoutTheWriteRightNothingChangesAnything)
{
    show();
    ASSERT_EQ(screen->body(), CollectionsAdminScreen::Body::list);
    ASSERT_FALSE(screen->tiles().isEmpty());
    EXPECT_FALSE(screen->newCollectionButton()->isVisible());
    EXPECT_FALSE(screen->syncAllButton()->isVisible());
    EXPECT_TRUE(screen->searchField()->isVisible());
    EXPECT_TRUE(screen->typeChip(2)->isVisible());
    for (CollectionTile *shown : screen->tiles())
        EXPECT_EQ(shown->moreButton(), nullptr);
    const QString before = router->location();
    QTest::mouseClick(screen->tiles().first(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(router->location(), before);
    saveSnapshot(screen.get(), u"collections_admin_read_only"_s);

    // The empty list offers no first collection either.
    screen->searchField()->setText(u"nothing like it"_s);
    settle();
    EXPECT_EQ(screen->messageTitle()->text(), u"No collections match your filters"_s);
    EXPECT_FALSE(screen->createFirstButton()->isVisible());
}

TEST_F(CollectionsAdminScreenTest, DeleteAsksFirstThenArchivesAndTheListDropsIt)
{
    show();
    ASSERT_NE(tile(u"c-2"_s), nullptr);
    const int loadsBefore = requestsOf("GET", kCollectionsRoute);

    // Cancelled: nothing is sent.
    screen->tasks().start(screen->confirmDelete(u"c-2"_s, u"Beach"_s), u"test delete"_s);
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Delete collection?"_s);
    EXPECT_TRUE(
        shownTexts(question).contains(u"\"Beach\" will be archived. Products are not deleted."_s));
    question->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(requestsOf("DELETE", u"/api/v1/collections/:id"_s), 0);

    screen->tasks().start(screen->confirmDelete(u"c-2"_s, u"Beach"_s), u"test delete"_s);
    question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()) == u"Collection archived"_s; }));
    settle();
    EXPECT_EQ(requestsOf("DELETE", u"/api/v1/collections/:id"_s), 1);
    EXPECT_EQ(requestsOf("GET", kCollectionsRoute), loadsBefore + 1);
    EXPECT_EQ(tile(u"c-2"_s), nullptr);
}

TEST_F(CollectionsAdminScreenTest, ASmartCollectionSyncsAndReportsItsMatches)
{
    show();
    screen->tasks().start(screen->syncCollection(u"c-4"_s), u"test sync"_s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()).startsWith(u"Synced — "_s); }));
    EXPECT_TRUE(shownSnack(screen.get()).endsWith(u" products match"_s));

    // A refused sync says so with the server's words.
    retail.onJson("POST", u"/api/v1/collections/:id/sync"_s,
                  Json{{"message", "Rules are <i>broken</i>."}}, 422);
    screen->tasks().start(screen->syncCollection(u"c-4"_s), u"test sync"_s);
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()).startsWith(u"Sync failed: "_s); }));
}

TEST_F(CollectionsAdminScreenTest, AFailedFirstLoadOffersRetryAndAnEmptyListSaysWhy)
{
    retail.onJson("GET", kCollectionsRoute, Json{{"message", "Server error"}}, 500);
    show();
    ASSERT_EQ(screen->body(), CollectionsAdminScreen::Body::error);
    EXPECT_EQ(screen->messageTitle()->text(), u"Could not load collections"_s);
    EXPECT_FALSE(screen->messageLine()->text().isEmpty());
    EXPECT_TRUE(screen->retryButton()->isVisible());

    retail.onJson("GET", kCollectionsRoute, Json{{"data", Json::array()}});
    screen->retryButton()->click();
    settle();
    ASSERT_EQ(screen->body(), CollectionsAdminScreen::Body::empty);
    EXPECT_EQ(screen->messageTitle()->text(), u"No collections yet"_s);
    EXPECT_TRUE(screen->createFirstButton()->isVisible());
    EXPECT_FALSE(screen->countBadge()->isVisible());

    // A chip, the chosen one again too, loads again and the empty text names the filter.
    const int loads = requestsOf("GET", kCollectionsRoute);
    screen->typeChip(1)->click();
    settle();
    screen->typeChip(1)->click();
    settle();
    EXPECT_EQ(requestsOf("GET", kCollectionsRoute), loads + 2);
    EXPECT_TRUE(screen->typeChip(1)->isChecked());
    EXPECT_EQ(screen->messageTitle()->text(), u"No collections match your filters"_s);
    EXPECT_EQ(screen->messageLine()->text(), u"Try clearing the search or type filter."_s);
    EXPECT_FALSE(screen->createFirstButton()->isVisible());
}
