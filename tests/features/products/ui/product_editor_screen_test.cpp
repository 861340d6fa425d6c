// The product editor offscreen against the demo catalogue on loopback: a copy opened from the
// list's route arguments, the description's HTML read and written back through the safe
// document (no file read, no image written), the status and publication rules, the permission
// to delete, and the narrow layout's save bar. Pictured wide and narrow.

#include "features/products/ui/product_editor_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/products/ui/product_detail_fields.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/rich_text/safe_text_document.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json editorShirt()
{
    return Json{{"id", "P1"},
                {"title", "Shirt"},
                {"status", "active"},
                {"published_at", "2026-12-01T09:00:00Z"},
                {"vendor", "Reef Wear"},
                {"tags", {"cotton"}},
                {"description_html", "<p>a <strong>b</strong></p>"},
                {"options", {{{"id", "o1"}, {"name", "Size"}, {"values", {"S", "M"}}}}},
                {"variants",
                 {{{"id", "v1"}, {"title", "S"}, {"price", 150}, {"option1", "S"}},
                  {{"id", "v2"}, {"title", "M"}, {"price", 160}, {"option1", "M"}}}}};
}

class ProductEditorScreenTest : public SessionRestoreFixture {
protected:
    ProductEditorScreenTest()
        : auth(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        retail.onJson("GET", u"/api/v1/products/P1"_qs, Json{{"data", editorShirt()}});
        router = makeAppRouter({}, {}, QStringLiteral("/products"));
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~ProductEditorScreenTest() override
    {
        settleSuggestions();
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    ProductEditorScreen *show(std::optional<QString> id, std::optional<QString> source = {},
                              bool suppress = false, int width = 1280)
    {
        screen = std::make_unique<ProductEditorScreen>(container, *router, id, suppress, source);
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] {
            return screen->form().isReady() || !screen->loadErrorLabel()->text().isEmpty();
        }));
        drainEvents();
        return screen.get();
    }

    // The organisation fields' reads end while the connection they use is still there.
    void settleSuggestions()
    {
        if (!screen || !screen->form().isReady())
            return;
        waitUntil([&] {
            return retail.count("GET", u"/api/v1/vendors/names"_qs) > 0 &&
                   retail.count("GET", u"/api/v1/products/product-types"_qs) > 0 &&
                   retail.count("GET", u"/api/v1/products/tags"_qs) > 0 &&
                   retail.pendingResponses() == 0;
        });
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ProductEditorScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ProductEditorScreenTest, ACopyStartsAsADraftWithoutOpeningStock)
{
    // The arguments the list's "Duplicate" gives the route.
    const RouterPage page =
        router
            ->resolve(u"/products/new"_qs, QVariantMap{{u"duplicateFromId"_s, u"P1"_s},
                                                       {u"suppressOpeningStock"_s, true}})
            .back();
    EXPECT_EQ(page.screen, "ProductEditorScreen");
    show(std::nullopt, page.arguments.value(u"duplicateFromId"_s).toString(),
         page.arguments.value(u"suppressOpeningStock"_s).toBool());

    EXPECT_EQ(screen->titleLabel()->text(), "Duplicate product");
    EXPECT_EQ(screen->titleField()->text(), "Shirt (Copy)");
    EXPECT_EQ(screen->statusField()->currentText(), "Draft");
    EXPECT_FALSE(screen->publishedSwitch()->isChecked());
    EXPECT_FALSE(screen->publishAtButton()->isVisible());
    EXPECT_FALSE(screen->statusChip()->isVisible()) << "the chip is edit mode's";
    ASSERT_EQ(screen->variantRows().size(), 2);
    for (VariantRow *row : screen->variantRows())
        EXPECT_FALSE(row->openingStockField()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->variantRows()[1]->priceField()->text(), "160.00");
    EXPECT_EQ(screen->vendorField()->input()->text(), "Reef Wear");
    saveSnapshot(screen.get(), u"product_editor_duplicate_wide"_qs);
}

TEST_F(ProductEditorScreenTest, TheDescriptionRoundTripsAndLoadsNoFile)
{
    show(u"P1"_qs);
    SafeTextDocument *document = screen->descriptionEditor()->document();
    EXPECT_EQ(document->toPlainText(), "a b");
    EXPECT_EQ(whitelistHtml(*document), "<p>a <strong>b</strong></p>");

    // A picture on this machine, named by a file address: never read, never written back.
    const QString picture = QDir(tempHome()).filePath(u"secret.png"_qs);
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(solidPng(QSize(8, 8), Qt::red));
    }
    const QString url = QUrl::fromLocalFile(picture).toString();
    document->setSafeHtml(u"<p>x<img src=\""_s + url +
                          u"\"><img src=\"file:///etc/passwd\"></p>"_s);
    render(screen->descriptionEditor());
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(url)).isValid());
    EXPECT_FALSE(
        document->resource(QTextDocument::ImageResource, QUrl(u"file:///etc/passwd"_s)).isValid());
    EXPECT_EQ(whitelistHtml(*document), "<p>x</p>");

    document->setSafeHtml(u"<script>alert(1)</script><p>ok</p>"_s);
    EXPECT_EQ(whitelistHtml(*document).contains(u"script"_s), false);
}

TEST_F(ProductEditorScreenTest, StatusAndPublicationFollowEachOther)
{
    show(u"P1"_qs);
    EXPECT_EQ(screen->titleLabel()->text(), "Edit product");
    EXPECT_EQ(screen->statusChip()->text(), "Active");
    EXPECT_TRUE(screen->publishedSwitch()->isChecked());
    EXPECT_TRUE(screen->publishAtButton()->text().startsWith(u"Publish at 2026-12-01 "_s))
        << screen->publishAtButton()->text().toStdString();

    screen->statusField()->setCurrentIndex(2);
    Q_EMIT screen->statusField()->activated(2); // "Archived"
    EXPECT_FALSE(screen->publishedSwitch()->isChecked());
    EXPECT_FALSE(screen->publishAtButton()->isVisible());
    EXPECT_EQ(screen->publishedSubtitle()->text(), "Hidden from storefront.");

    screen->publishedSwitch()->click();
    EXPECT_EQ(screen->statusField()->currentText(), "Active");
    EXPECT_EQ(screen->publishedSubtitle()->text(),
              "Visible on storefront. Active status is required.");
}

TEST_F(ProductEditorScreenTest, DeletingNeedsThePermission)
{
    show(u"P1"_qs);
    screen->deleteButton()->click();
    EXPECT_TRUE(waitUntil([&] {
        return shownSnack(screen.get()) == "You do not have permission to delete products.";
    }));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/products/:id"_qs), 0);
}

TEST_F(ProductEditorScreenTest, AnEmptyTitleIsRequiredAndNothingIsSent)
{
    show(std::nullopt);
    screen->variantRows()[0]->priceField()->setText(u"abc"_s);
    retail.clearRequests();
    await(screen->save());
    EXPECT_EQ(screen->titleError()->text(), "Required");
    EXPECT_TRUE(screen->variantRows()[0]->priceError()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->variantRows()[0]->priceError()->text(),
              "Enter a valid price for this variant.");
    EXPECT_EQ(retail.count("POST", u"/api/v1/products"_qs), 0);
}

TEST_F(ProductEditorScreenTest, BelowSixHundredPixelsTheSaveBarTakesTheHeadersButtons)
{
    show(std::nullopt, {}, false, 599);
    EXPECT_TRUE(screen->stickySaveBar()->isVisible());
    EXPECT_FALSE(screen->headerSaveButton()->isVisible());
    EXPECT_EQ(screen->barSaveButton()->text(), "Create product");
    EXPECT_FALSE(screen->isWide());
    saveSnapshot(screen.get(), u"product_editor_narrow"_qs);

    screen->resize(600, 900);
    drainEvents();
    EXPECT_FALSE(screen->stickySaveBar()->isVisible());
    EXPECT_TRUE(screen->headerSaveButton()->isVisible());
}

TEST_F(ProductEditorScreenTest, AnUnknownProductOffersRetry)
{
    retail.onJson("GET", u"/api/v1/products/P404"_qs, Json{{"message", "Product not found."}}, 404);
    show(u"P404"_qs);
    EXPECT_EQ(screen->loadErrorLabel()->text(), "Product details could not be loaded.");
    EXPECT_TRUE(screen->retryButton()->isVisible());
    retail.onJson("GET", u"/api/v1/products/P404"_qs, Json{{"data", editorShirt()}});
    screen->retryButton()->click();
    EXPECT_TRUE(waitUntil([&] { return screen->form().isReady(); }));
    EXPECT_EQ(screen->titleField()->text(), "Shirt");
}
