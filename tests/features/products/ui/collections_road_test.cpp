// The collections as the back office reaches them, through the router and the registered
// screens over the demo backend: the products hub's "Collections" tab lists the store's
// collections, "New collection" creates "Summer picks" with an image and two products, and
// "Sync now" on the smart one reports its matches.

#include "features/backoffice/ui/backoffice_screens.h"
#include "features/backoffice/ui/hub_tabs.h"
#include "features/backoffice/ui/products_hub_screen.h"
#include "features/navigation/state/app_router.h"
#include "features/products/state/collections_admin_provider.h"
#include "features/products/ui/collection_editor_screen.h"
#include "features/products/ui/collection_products_tab.h"
#include "features/products/ui/collections_admin_screen.h"
#include "features/products/ui/products_screens.h"
#include "features/register/state/product_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// Gives one picture file.
class RoadFilePicker final : public FilePicker {
public:
    RoadFilePicker()
    {
        path = folder.filePath(u"summer.png"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'p'));
    }
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return PickedFile{path, u"summer.png"_s, 2048};
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }

    QTemporaryDir folder;
    QString path;
};

class CollectionsRoadTest : public SessionRestoreFixture {
protected:
    CollectionsRoadTest()
        : auth(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        registerDemoCollectionRoutes(retail);
        retail.onJson("GET", u"/api/v1/analytics/dashboard"_s,
                      {{"data", {{"top_products", Json::array()}}}});
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
        QList<ProductModel> held;
        for (int at = 0; at < 6; ++at)
            held.append(ProductModel::fromJson(demoCatalogueProductAt(at)));
        container.overrideProvider(productsProvider,
                                   [held](Ref &) { return PagedRows<ProductModel>(held); });
        setFilePickerForTests(std::make_shared<RoadFilePicker>());
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~CollectionsRoadTest() override
    {
        setFilePickerForTests(nullptr);
        waitUntil([&] {
            return !container.notifier(collectionCrudControllerProvider)->state().isLoading();
        });
        drainEvents();
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    template<typename Screen> Screen *shown()
    {
        for (Screen *screen : view->findChildren<Screen *>()) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    }
    template<typename Screen> Screen *waitShown()
    {
        Screen *found = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (found = shown<Screen>()) != nullptr; }));
        return found;
    }
    QString snack() { return shownSnack(view->window()); }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CollectionsRoadTest, TheHubListsCreatesWithAnImageAndProductsAndSyncsTheSmartOne)
{
    router = makeAppRouter({}, {}, u"/backoffice/products"_s);
    ScreenRegistry registry;
    addBackOfficeScreens(registry, container);
    addProductScreens(registry, container);
    view = std::make_unique<RouterView>(*router, registry);
    view->resize(1100, 900);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));

    auto *hub = waitShown<ProductsHubScreen>();
    ASSERT_NE(hub, nullptr);
    ASSERT_GE(hub->tabs()->count(), 2);
    EXPECT_EQ(hub->tabs()->tabText(1), u"Collections"_s);
    hub->tabs()->setCurrentIndex(1);
    auto *list = waitShown<CollectionsAdminScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->body() == CollectionsAdminScreen::Body::list; }));
    QStringList titles;
    for (CollectionTile *tile : list->tiles())
        titles << tile->titleLabel()->text();
    EXPECT_EQ(titles, (QStringList{u"Drinks"_s, u"Beach"_s, u"Pantry and fresh"_s,
                                   u"Reef Wear and coconut"_s, u"Monsoon specials"_s}));

    // A new one with an image and two products.
    list->newCollectionButton()->click();
    auto *editor = waitShown<CollectionEditorScreen>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isNew());
    editor->titleField()->setText(u"Summer picks"_s);
    editor->pendingImageField()->chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->pendingImageField()->nameLabel()->isVisible(); }));
    editor->saveButton()->click();
    CollectionEditorScreen *saved = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        saved = shown<CollectionEditorScreen>();
        return saved && !saved->isNew() && saved->view() == CollectionEditorScreen::View::form;
    }));
    EXPECT_EQ(saved->headerTitle()->text(), u"Summer picks"_s);
    ASSERT_NE(saved->imageSection(), nullptr);
    EXPECT_EQ(saved->imageSection()->uploadButton()->text(), u"Replace"_s);
    saved->tabs()->setCurrentWidget(saved->productsTab());
    saved->productsTab()->addButton()->click();
    auto *sheet = waitForTopLevel<CollectionProductPickerSheet>();
    ASSERT_NE(sheet, nullptr);
    QStringList picked;
    for (int at = 0; at < 2; ++at) {
        const QString id =
            QString::fromStdString(demoCatalogueProductAt(at).at("id").get<std::string>());
        ASSERT_NE(sheet->boxFor(id), nullptr);
        sheet->boxFor(id)->click();
        picked << id;
    }
    sheet->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Added 2 products"_s; }));
    ASSERT_TRUE(waitUntil([&] { return saved->productsTab()->rows().size() == 2; }));
    EXPECT_EQ(saved->productsTab()->header()->text(), u"2 products"_s);

    // Back on the list: the new one is there, and the smart one reports its matches.
    saved->backButton()->click();
    list = waitShown<CollectionsAdminScreen>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        for (CollectionTile *tile : list->tiles()) {
            if (tile->titleLabel()->text() == u"Summer picks"_s)
                return tile->subtitleLabel()->text().startsWith(u"2 products"_s);
        }
        return false;
    }));
    QMenu *menu = nullptr;
    for (const CollectionAdminModel &collection :
         container.notifier(collectionsAdminProvider)->state().collections) {
        if (collection.isAutomated())
            menu = list->menuFor(collection);
    }
    ASSERT_NE(menu, nullptr);
    QAction *syncNow = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Sync now"_s)
            syncNow = action;
    }
    ASSERT_NE(syncNow, nullptr);
    syncNow->trigger();
    menu->deleteLater();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Synced — 4 products match"_s; }));
}
