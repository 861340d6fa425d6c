// The product editor offscreen against the demo catalogue on loopback: a copy opened from the
// list's route arguments, the description's HTML read and written back through the safe
// document (no file read, no image written), the status and publication rules, the permission
// to delete, and the narrow layout's save bar. Pictured wide and narrow.

#include "features/products/ui/product_editor_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/products/ui/product_detail_fields.h"
#include "features/register/state/product_provider.h"
#include "foundation/html/safe_html_document.h"
#include "foundation/html/safe_html_export.h"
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
#include "ui_common/file_picker.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Answers the files a test names.
class EditorRowPicker final : public FilePicker {
public:
    QList<PickedFile> files;
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<QList<PickedFile>> pickFiles(QWidget *, QString, QStringList, bool) override
    {
        co_return files;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }
};

void chooseUnit(QComboBox *box, const QString &code)
{
    ASSERT_NE(box, nullptr);
    const int at = box->findText(code);
    ASSERT_GE(at, 0) << code.toStdString();
    box->setCurrentIndex(at);
    Q_EMIT box->activated(at);
}

// The last create the editor sent.
RecordedRequest sentCreate(const FakeBackend &backend)
{
    RecordedRequest found;
    for (const RecordedRequest &request : backend.requests()) {
        if (request.method == "POST" && request.path == u"/api/v1/products"_s)
            found = request;
    }
    return found;
}

QStringList unitItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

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
        // The reads asked, noted apart from the request log, which a test clears before the
        // write it counts. The signal comes queued, after later requests may have come in.
        m_noting = QObject::connect(&retail, &FakeBackend::requestReceived, &retail, [this] {
            for (const RecordedRequest &request : retail.requests())
                if (request.method == "GET")
                    m_asked.insert(request.path);
        });
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~ProductEditorScreenTest() override
    {
        setFilePickerForTests(nullptr);
        settleSuggestions();
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
        QObject::disconnect(m_noting);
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
            return m_asked.contains(u"/api/v1/vendors/names"_s) &&
                   m_asked.contains(u"/api/v1/products/product-types"_s) &&
                   m_asked.contains(u"/api/v1/products/tags"_s) && retail.pendingResponses() == 0;
        });
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ProductEditorScreen> screen;

private:
    QSet<QString> m_asked;
    QMetaObject::Connection m_noting;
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
    SafeHtmlDocument *document = screen->descriptionEditor()->document();
    EXPECT_EQ(document->toPlainText(), "a b");
    EXPECT_EQ(exportSafeHtml(*document, compactSafeHtml()), "<p>a <strong>b</strong></p>");

    // A picture on this machine, named by a file address: never read, never written back.
    const QString picture = QDir(tempHome()).filePath(u"secret.png"_qs);
    {
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(solidPng(QSize(8, 8), Qt::red));
    }
    const QString url = QUrl::fromLocalFile(picture).toString();
    document->setHtml(u"<p>x<img src=\""_s + url + u"\"><img src=\"file:///etc/passwd\"></p>"_s);
    render(screen->descriptionEditor());
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(url)).isValid());
    EXPECT_FALSE(
        document->resource(QTextDocument::ImageResource, QUrl(u"file:///etc/passwd"_s)).isValid());
    EXPECT_EQ(exportSafeHtml(*document, compactSafeHtml()), "<p>x</p>");

    document->setHtml(u"<script>alert(1)</script><p>ok</p>"_s);
    EXPECT_EQ(exportSafeHtml(*document, compactSafeHtml()).contains(u"script"_s), false);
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

TEST_F(ProductEditorScreenTest, ARowSoldByMeasureOffersItsUnitsAndTheCreateSendsThem)
{
    struct Case {
        const char *base;
        const char *selling;
        QStringList family;
        bool tare;
        Json expected;
    };
    const std::vector<Case> cases{
        {"l",
         "ml",
         {"ml", "l"},
         false,
         Json{{"sell_by_unit", true},
              {"sell_by_weight", false},
              {"base_unit_code", "l"},
              {"selling_unit_code", "ml"},
              {"price_unit_code", "ml"},
              {"unit_price", 12.5},
              {"plu_code", "4011"}}},
        {"kg",
         "g",
         {"kg", "g", "lb", "oz"},
         true,
         Json{{"sell_by_unit", true},
              {"sell_by_weight", true},
              {"base_unit_code", "kg"},
              {"selling_unit_code", "g"},
              {"weight_unit", "g"},
              {"weight_unit_price", 12.5},
              {"tare_value", 0.2},
              {"tare_weight", 0.2},
              {"tare_unit_code", "kg"},
              {"plu_code", "4011"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        show(std::nullopt);
        screen->titleField()->setText(u"Rice"_s);
        VariantRow *row = screen->variantRows()[0];
        row->priceField()->setText(u"12.5"_s);
        EXPECT_EQ(row->priceLabel()->text(), "Price *");
        EXPECT_EQ(row->soldByUnitLine()->text(), "Cashier sells whole items.");
        EXPECT_EQ(row->baseUnitField(), nullptr) << "units only when sold by measure";
        row->soldByUnitSwitch()->click();
        row = screen->variantRows()[0];
        chooseUnit(row->baseUnitField(), QString::fromUtf8(c.base));
        EXPECT_EQ(unitItems(row->sellingUnitField()), c.family);
        chooseUnit(row->sellingUnitField(), QString::fromUtf8(c.selling));
        chooseUnit(row->priceUnitField(), QString::fromUtf8(c.selling));
        EXPECT_EQ(row->soldByUnitLine()->text(),
                  u"Cashier enters quantity in %1; stock is kept in %2."_s.arg(
                      QString::fromUtf8(c.selling), QString::fromUtf8(c.base)));
        EXPECT_EQ(row->priceLabel()->text(), u"Price per %1 *"_s.arg(QString::fromUtf8(c.selling)));
        EXPECT_EQ(row->openingStockLabel()->text(),
                  u"Opening qty (%1)"_s.arg(QString::fromUtf8(c.base)));
        EXPECT_EQ(row->tareField() != nullptr, c.tare) << "tare only for weight units";
        row->pluField()->setText(u"4011"_s);
        if (c.tare)
            row->tareField()->setText(u"0.2"_s);

        retail.clearRequests();
        await(screen->save());
        ASSERT_EQ(retail.count("POST", u"/api/v1/products"_qs), 1);
        const Json body = sentCreate(retail).json();
        ASSERT_EQ(fieldOf(body, "variants").size(), 1u);
        const Json &variant = fieldOf(body, "variants").at(0);
        for (const auto &[key, value] : c.expected.items())
            EXPECT_EQ(fieldOf(variant, key), value) << key;
        if (!c.tare) {
            for (const char *key : {"tare_value", "tare_weight", "tare_unit_code", "weight_unit"})
                EXPECT_TRUE(fieldOf(variant, key).is_null()) << key;
        }
        settleSuggestions();
        screen.reset();
        drainEvents();
    }
}

TEST_F(ProductEditorScreenTest, ARowPutsThePolicyBelowThePriceWhenNarrow)
{
    struct Case {
        int width;
        bool suppress;
        bool wide;
    };
    for (const Case c : {Case{520, false, true}, Case{519, false, false}, Case{700, true, true}}) {
        SCOPED_TRACE(c.width);
        VariantDraft draft;
        TaskScope tasks;
        VariantRow row(draft, 0, false, c.suppress, tasks, {});
        row.resize(c.width, 600);
        row.show();
        drainEvents();
        EXPECT_EQ(row.isWideLayout(), c.wide);
        const int priceTop = row.priceField()->mapTo(&row, QPoint()).y();
        const int policyTop = row.policyField()->mapTo(&row, QPoint()).y();
        EXPECT_EQ(policyTop == priceTop, c.wide);
        EXPECT_EQ(row.openingStockField()->isVisibleTo(&row), !c.suppress);
        tasks.end();
    }
}

TEST_F(ProductEditorScreenTest, ARowsPictureIsRefusedOver5MbAndSentWithTheCreate)
{
    const QString small = QDir(tempHome()).filePath(u"lemon.png"_qs);
    {
        QFile file(small);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(solidPng(QSize(8, 8), Qt::yellow));
    }
    auto picker = std::make_shared<EditorRowPicker>();
    setFilePickerForTests(picker);
    show(std::nullopt);
    VariantRow *row = screen->variantRows()[0];
    EXPECT_FALSE(row->removeImageButton()->isVisibleTo(row));

    picker->files = {PickedFile{small, u"lemon.png"_qs, QFileInfo(small).size()}};
    await(row->pickImage());
    EXPECT_TRUE(row->removeImageButton()->isVisibleTo(row));
    EXPECT_EQ(screen->form().drafts[0].image->filename, "lemon.png");

    // The system reports a file past the limit: refused, and the picture chosen stays.
    picker->files = {PickedFile{small, u"huge.png"_qs, 5 * 1024 * 1024 + 1}};
    await(row->pickImage());
    EXPECT_TRUE(
        waitUntil([&] { return shownSnack(screen.get()) == "huge.png is larger than 5 MB."; }));
    EXPECT_EQ(screen->form().drafts[0].image->filename, "lemon.png");

    screen->titleField()->setText(u"Soap"_s);
    row->priceField()->setText(u"3"_s);
    retail.clearRequests();
    await(screen->save());
    ASSERT_EQ(retail.count("POST", u"/api/v1/products"_qs), 1);
    EXPECT_TRUE(sentCreate(retail).header("content-type").startsWith("multipart/"));

    show(std::nullopt);
    row = screen->variantRows()[0];
    picker->files = {PickedFile{small, u"lemon.png"_qs, QFileInfo(small).size()}};
    await(row->pickImage());
    row->removeImageButton()->click();
    EXPECT_FALSE(screen->form().drafts[0].image.has_value());
    EXPECT_FALSE(row->removeImageButton()->isVisibleTo(row));
}

TEST_F(ProductEditorScreenTest, ACopiedPackShowsItsBadge)
{
    Json shirt = editorShirt();
    shirt["variants"].push_back(Json{{"id", "v3"},
                                     {"title", "Pack of 6"},
                                     {"price", 800},
                                     {"is_pack_variant", true},
                                     {"parent_variant_id", "v1"},
                                     {"pack_quantity", 6}});
    retail.onJson("GET", u"/api/v1/products/P1"_qs, Json{{"data", shirt}});
    show(std::nullopt, u"P1"_qs);
    ASSERT_EQ(screen->variantRows().size(), 3);
    EXPECT_FALSE(screen->variantRows()[0]->packBadge()->isVisibleTo(screen.get()));
    EXPECT_TRUE(screen->variantRows()[2]->packBadge()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->variantRows()[2]->packBadge()->text(), u"Pack \u00d7 6"_s);
}

TEST_F(ProductEditorScreenTest, AProductArrivingInAListFillsTheFormWhileTheLoaderWaits)
{
    // Each case its own product: the one the first case read is held by the repository, and a
    // second read of it would be answered there without asking the backend.
    struct Case {
        bool edit;
        const NotifierProvider<ProductNotifier> *list;
        const char *title;
        const char *id;
    };
    for (const Case &c : {Case{true, &productProvider, "Shirt", "P-EDITED"},
                          Case{false, &adminProductProvider, "Shirt (Copy)", "P-COPIED"}}) {
        SCOPED_TRACE(c.title);
        const QString id = QString::fromUtf8(c.id);
        const QString path = u"/api/v1/products/"_s + id;
        Json shirt = editorShirt();
        shirt["id"] = c.id;
        FakeResponse slow = FakeResponse::json(200, Json{{"data", shirt}});
        slow.delay = 60s;
        retail.on("GET", path, slow);
        screen = std::make_unique<ProductEditorScreen>(
            container, *router, c.edit ? std::optional<QString>(id) : std::nullopt, false,
            c.edit ? std::nullopt : std::optional<QString>(id));
        screen->resize(1280, 900);
        screen->show();
        ASSERT_TRUE(waitUntil([&] { return retail.count("GET", path) > 0; }));
        EXPECT_FALSE(screen->form().isReady());

        auto holder = container.notifier(*c.list);
        ASSERT_TRUE(waitUntil([&] { return holder->tasks().isIdle(); }));
        holder->upsertProduct(ProductModel::fromJson(shirt));
        EXPECT_TRUE(screen->form().isReady()) << "filled at once, the read still waiting";
        EXPECT_EQ(screen->titleField()->text(), QString::fromUtf8(c.title));

        // Filled once: a later change of the list leaves the form alone.
        Json renamed = shirt;
        renamed["title"] = "Renamed";
        holder->upsertProduct(ProductModel::fromJson(renamed));
        EXPECT_EQ(screen->titleField()->text(), QString::fromUtf8(c.title));
        clock.advance(61s);
        EXPECT_TRUE(
            waitUntil([&] { return retail.pendingResponses() == 0 && screen->tasks().isIdle(); }));
        EXPECT_EQ(screen->titleField()->text(), QString::fromUtf8(c.title));
        settleSuggestions();
        screen.reset();
        drainEvents();
        holder->removeProduct(id);
        retail.clearRequests();
    }
}

TEST_F(ProductEditorScreenTest, TheDescriptionBeginsEachTypedSentenceWithACapital)
{
    show(std::nullopt);
    QTextEdit *editor = screen->descriptionEditor()->editor();
    struct Case {
        const char *typed;
        const char *shown;
    };
    for (const Case c : {Case{"soft cotton. washes well! dries fast? yes",
                              "Soft cotton. Washes well! Dries fast? Yes"},
                         Case{"size 2.5cm, e.g.small", "Size 2.5cm, e.g.small"},
                         Case{"  indented", "  Indented"}}) {
        SCOPED_TRACE(c.typed);
        screen->descriptionEditor()->document()->clear();
        editor->setFocus();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(c.shown));
    }
    // A new paragraph begins a sentence too.
    screen->descriptionEditor()->document()->clear();
    QTest::keyClicks(editor, u"one"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, u"two"_s);
    EXPECT_EQ(editor->toPlainText(), "One\nTwo");
}
