// The collection editor offscreen against the demo backend on loopback: a new collection's
// start and its title check, rule rows (a column change, a saved relation its column does not
// offer), creating with a pending image (create, upload, then the new collection's editor),
// the 5 MB limit, a save showing what the server kept, the preview, the products tab with its
// picker, the read-only tab and the image card. Pictured.

#include "features/products/ui/collection_editor_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/products/state/collections_admin_provider.h"
#include "features/products/ui/collection_products_tab.h"
#include "features/products/ui/collection_section_card.h"
#include "features/register/state/product_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kEditorCollections = u"/api/v1/collections"_s;

// Answers the file it was given, written to a folder of its own.
class EditorFilePicker final : public FilePicker {
public:
    void give(const QString &name, qsizetype size)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        file.close();
        answer = PickedFile{path, name, size};
    }
    QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *, QString, QStringList) override
    {
        co_return answer;
    }
    QCoro::Task<std::optional<QDate>> pickDate(QWidget *, QDate, QDate, QDate) override
    {
        co_return std::nullopt;
    }

    QTemporaryDir folder;
    std::optional<PickedFile> answer;
};

class CollectionEditorScreenTest : public SessionRestoreFixture {
protected:
    explicit CollectionEditorScreenTest(QStringList permissions = {"products:write"})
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
        // The register's first products, as the picker finds them.
        QList<ProductModel> held;
        for (int at = 0; at < 6; ++at)
            held.append(ProductModel::fromJson(demoCatalogueProductAt(at)));
        catalogue = held;
        container.overrideProvider(productsProvider,
                                   [this](Ref &) { return PagedRows<ProductModel>(catalogue); });
        router = makeAppRouter({}, {}, u"/backoffice/products/collections"_s);
        setFilePickerForTests(picker);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    ~CollectionEditorScreenTest() override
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

    CollectionEditorScreen *open(std::optional<QString> id)
    {
        router->push(id ? u"/backoffice/products/collections/"_s + *id + u"/edit"_s
                        : u"/backoffice/products/collections/new"_s);
        screen = std::make_unique<CollectionEditorScreen>(container, *router, id);
        screen->resize(1000, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(
            waitUntil([&] { return screen->view() != CollectionEditorScreen::View::loading; }));
        drainEvents();
        return screen.get();
    }
    // Waits until nothing runs: the screen's tasks and the controller.
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            return screen->tasks().isIdle() &&
                   !container.notifier(collectionCrudControllerProvider)->state().isLoading();
        }));
        drainEvents();
    }
    QList<RecordedRequest> writes()
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method != "GET")
                found.append(request);
        }
        return found;
    }
    void chooseColumn(CollectionRuleRow *row, const QString &label)
    {
        const int index = row->columnBox()->findText(label);
        ASSERT_GE(index, 0) << label.toStdString();
        row->columnBox()->setCurrentIndex(index);
        Q_EMIT row->columnBox()->activated(index);
    }
    // A collection of the demo store, made through the controller as the editor would.
    CollectionAdminModel made(CollectionAdminModel::Fields fields)
    {
        return await(container.notifier(collectionCrudControllerProvider)
                         ->create(CollectionAdminModel(std::move(fields)), true));
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<EditorFilePicker> picker = std::make_shared<EditorFilePicker>();
    QList<ProductModel> catalogue;
    std::unique_ptr<Router> router;
    std::unique_ptr<CollectionEditorScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

class CollectionEditorReadOnlyTest : public CollectionEditorScreenTest {
protected:
    CollectionEditorReadOnlyTest()
        : CollectionEditorScreenTest({"products:read"})
    {}
};

} // namespace

TEST_F(CollectionEditorScreenTest, ANewCollectionStartsManualAndABlankTitleSendsNothing)
{
    open(std::nullopt);
    ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
    EXPECT_EQ(screen->headerTitle()->text(), u"New collection"_s);
    EXPECT_EQ(screen->saveButton()->text(), u"Create"_s);
    EXPECT_EQ(screen->tabs()->count(), 1);
    EXPECT_FALSE(screen->tabs()->tabBar()->isVisible());
    EXPECT_TRUE(screen->manualChoice()->isChecked());
    EXPECT_EQ(screen->sortBox()->currentText(), u"Manually"_s);
    EXPECT_TRUE(screen->publishedSwitch()->isChecked());
    EXPECT_EQ(screen->publishedLine()->text(), u"Visible in storefront and POS"_s);
    EXPECT_FALSE(screen->rulesCard()->isVisible());
    EXPECT_FALSE(screen->seoCard()->isExpanded());
    EXPECT_NE(screen->pendingImageField(), nullptr);
    EXPECT_EQ(screen->productsTab(), nullptr);

    // Smart shows the default rule, all conditions; one rule cannot be removed.
    screen->smartChoice()->click();
    EXPECT_TRUE(screen->rulesCard()->isVisible());
    EXPECT_TRUE(screen->matchMode()->allButton()->isChecked());
    ASSERT_EQ(screen->ruleRows().size(), 1);
    CollectionRuleRow *first = screen->ruleRows().first();
    EXPECT_EQ(first->objectName(), u"rule-0"_s);
    EXPECT_EQ(first->columnBox()->currentText(), u"Tag"_s);
    EXPECT_EQ(first->relationBox()->currentText(), u"is equal to"_s);
    EXPECT_TRUE(first->valueField()->text().isEmpty());
    EXPECT_FALSE(first->removeButton()->isEnabled());
    screen->addRuleButton()->click();
    ASSERT_EQ(screen->ruleRows().size(), 2);
    EXPECT_TRUE(screen->ruleRows()[0]->removeButton()->isEnabled());
    EXPECT_TRUE(screen->ruleRows()[1]->removeButton()->isEnabled());

    screen->titleField()->setText(u"   "_s);
    screen->saveButton()->click();
    settle();
    EXPECT_TRUE(screen->titleError()->isVisible());
    EXPECT_EQ(screen->titleError()->text(), u"Required"_s);
    EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CollectionEditorScreenTest, AColumnChangeResetsTheRelationAndKeepsTheValue)
{
    open(std::nullopt);
    screen->smartChoice()->click();
    CollectionRuleRow *row = screen->ruleRows().first();
    row->relationBox()->setCurrentIndex(row->relationBox()->findText(u"contains"_s));
    Q_EMIT row->relationBox()->activated(row->relationBox()->currentIndex());
    QTest::keyClicks(row->valueField(), u" 12 "_s);
    ASSERT_EQ(screen->rules().first().relation(), u"contains"_s);

    chooseColumn(row, u"Price"_s);
    EXPECT_EQ(screen->rules().first().column(), u"price"_s);
    EXPECT_EQ(screen->rules().first().relation(), u"equals"_s);
    EXPECT_EQ(screen->rules().first().value(), std::optional<QString>(u" 12 "_s));
    EXPECT_EQ(row->relationBox()->currentText(), u"is equal to"_s);
    EXPECT_EQ(row->relationBox()->count(), 4);
    EXPECT_EQ(row->valueField()->text(), u" 12 "_s);

    // Sent as typed: the title trimmed, the value untouched.
    screen->titleField()->setText(u"  Price watch "_s);
    screen->saveButton()->click();
    settle();
    const QList<RecordedRequest> sent = retail.requests("POST", kEditorCollections);
    ASSERT_EQ(sent.size(), 1);
    const Json body = sent.first().json();
    EXPECT_EQ(fieldOf(body, "title"), Json("Price watch"));
    EXPECT_EQ(fieldOf(body, "rules"),
              Json::array({Json{{"column", "price"}, {"relation", "equals"}, {"value", " 12 "}}}));
}

TEST_F(CollectionEditorScreenTest, ASavedRelationItsColumnDoesNotOfferIsShownAndSavedAsItIs)
{
    retail.onJson(
        "GET", u"/api/v1/collections/c9"_s,
        Json{{"data",
              {{"id", "c9"},
               {"title", "Odd rules"},
               {"collection_type", "automated"},
               {"published_at", "2026-01-05T08:00:00Z"},
               {"rules",
                Json::array(
                    {Json{{"column", "price"}, {"relation", "contains"}, {"value", "<b>5</b>"}},
                     Json{{"column", "colour"}, {"relation", "equals"}, {"value", "red"}}})}}}});
    retail.onJson("GET", u"/api/v1/collections/c9/products"_s, Json{{"data", Json::array()}});
    retail.on("PUT", u"/api/v1/collections/c9"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  Json data = request.json();
                  data["id"] = "c9";
                  return FakeResponse::json(200, Json{{"data", data}});
              });
    open(u"c9"_s);
    ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
    ASSERT_EQ(screen->ruleRows().size(), 2);
    CollectionRuleRow *price = screen->ruleRows()[0];
    EXPECT_EQ(price->relationBox()->currentText(), u"contains (not offered)"_s);
    EXPECT_EQ(price->valueField()->text(), u"<b>5</b>"_s);
    // A column the editor does not know keeps its place, with nothing chosen in its box.
    CollectionRuleRow *colour = screen->ruleRows()[1];
    EXPECT_EQ(colour->columnBox()->currentIndex(), -1);
    EXPECT_EQ(colour->relationBox()->currentText(), u"is equal to"_s);

    screen->saveButton()->click();
    settle();
    const QList<RecordedRequest> sent = retail.requests("PUT", u"/api/v1/collections/c9"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(
        fieldOf(sent.first().json(), "rules"),
        Json::array({Json{{"column", "price"}, {"relation", "contains"}, {"value", "<b>5</b>"}},
                     Json{{"column", "colour"}, {"relation", "equals"}, {"value", "red"}}}));
    EXPECT_EQ(fieldOf(sent.first().json(), "disjunctive"), Json(false));
}

TEST_F(CollectionEditorScreenTest, CreatingWithAPendingImageCreatesUploadsAndOpensTheNewEditor)
{
    open(std::nullopt);
    CollectionPendingImageField *field = screen->pendingImageField();
    ASSERT_TRUE(field->urlField()->isVisible());
    field->urlField()->setText(u"https://example.test/a.png"_s);

    picker->give(u"A.JPG"_s, 1600);
    field->chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return field->nameLabel()->isVisible(); }));
    EXPECT_EQ(field->nameLabel()->text(), u"A.JPG"_s);
    EXPECT_EQ(field->sizeLine()->text(), u"2 KB · uploads after the collection is created"_s);
    EXPECT_TRUE(field->urlField()->text().isEmpty());
    EXPECT_FALSE(field->urlField()->isVisible());

    screen->titleField()->setText(u"Summer picks"_s);
    saveSnapshot(screen.get(), u"collection_editor_new"_s);
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router->location().endsWith(u"/edit"_s); }));
    settle();

    const QList<RecordedRequest> sent = writes();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].path, kEditorCollections);
    const Json body = sent[0].json();
    EXPECT_EQ(fieldOf(body, "title"), Json("Summer picks"));
    EXPECT_FALSE(body.contains("image_url"));
    EXPECT_FALSE(body.contains("rules"));
    EXPECT_TRUE(sent[1].path.startsWith(u"/api/v1/collections/"_s));
    EXPECT_TRUE(sent[1].path.endsWith(u"/image"_s));
    EXPECT_TRUE(sent[1].body.contains("name=\"image\""));
    EXPECT_TRUE(sent[1].body.contains("Content-Type: image/jpeg"));
    const QString created = sent[1].path.section(u'/', 4, 4);
    EXPECT_EQ(router->location(), u"/backoffice/products/collections/"_s + created + u"/edit"_s);
    EXPECT_EQ(shownSnack(screen->window()), u"Created \"Summer picks\""_s);
    // The new collection's editor took this page's place: back leads to the list.
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/backoffice/products/collections"_s);
}

TEST_F(CollectionEditorScreenTest, AFileOverFiveMegabytesIsRefusedAndOneAtTheLimitTaken)
{
    open(std::nullopt);
    CollectionPendingImageField *field = screen->pendingImageField();
    picker->give(u"big.png"_s, 5 * 1024 * 1024 + 1);
    field->chooseButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return shownSnack(screen.get()) == u"big.png is larger than 5 MB."_s; }));
    settle();
    EXPECT_FALSE(field->nameLabel()->isVisible());

    picker->give(u"edge.webp"_s, 5 * 1024 * 1024);
    field->chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return field->nameLabel()->isVisible(); }));
    EXPECT_EQ(field->nameLabel()->text(), u"edge.webp"_s);

    // Removing the file shows the address field again, empty.
    field->removeButton()->click();
    EXPECT_TRUE(field->urlField()->isVisible());
    EXPECT_TRUE(field->urlField()->text().isEmpty());
}

TEST_F(CollectionEditorScreenTest, AfterASaveTheFormShowsWhatTheServerKept)
{
    const CollectionAdminModel saved =
        made({.title = u"Sunny"_s, .description = u"Sunny days"_s, .seoTitle = u"Sun"_s});
    open(saved.id());
    ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
    EXPECT_EQ(screen->headerTitle()->text(), u"Sunny"_s);
    EXPECT_EQ(screen->saveButton()->text(), u"Save"_s);
    EXPECT_EQ(screen->tabs()->count(), 2);
    ASSERT_EQ(screen->descriptionField()->toPlainText(), u"Sunny days"_s);

    // A cleared field is left out of the request, so the server keeps it; the form says so.
    screen->descriptionField()->clear();
    screen->titleField()->setText(u"Sunny side"_s);
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()) == u"Collection saved"_s; }));
    settle();
    const QList<RecordedRequest> sent =
        retail.requests("PUT", u"/api/v1/collections/"_s + saved.id());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent.first().json().contains("description"));
    EXPECT_EQ(screen->descriptionField()->toPlainText(), u"Sunny days"_s);
    EXPECT_EQ(screen->seoTitleField()->text(), u"Sun"_s);
    // The bar keeps the title loaded when the editor opened.
    EXPECT_EQ(screen->headerTitle()->text(), u"Sunny"_s);
}

TEST_F(CollectionEditorScreenTest, APreviewShowsTheCountAndFiveSampleTitlesAsTyped)
{
    const struct {
        Json answer;
        const char *count;
        QStringList samples;
    } cases[] = {
        {Json{{"data",
               {{"matched_count", 1},
                {"sample", Json::array({Json{{"title", "<i>Reef</i> hat"}}, Json::object()})}}}},
         "1 matching product",
         {u"• <i>Reef</i> hat"_s, u"• —"_s}},
        {Json{{"data", {{"matched_count", 0}, {"sample", Json::array()}}}},
         "0 matching products",
         {}},
        {[] {
             Json sample = Json::array();
             for (int n = 1; n <= 10; ++n)
                 sample.push_back(Json{{"title", "P" + std::to_string(n)}});
             return Json{{"data", {{"matched_count", 40}, {"sample", sample}}}};
         }(),
         "40 matching products",
         {u"• P1"_s, u"• P2"_s, u"• P3"_s, u"• P4"_s, u"• P5"_s}},
    };
    open(std::nullopt);
    screen->smartChoice()->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        retail.onJson("POST", u"/api/v1/collections/preview-rules"_s, c.answer);
        screen->previewButton()->click();
        // A preview never makes the controller busy.
        EXPECT_FALSE(container.notifier(collectionCrudControllerProvider)->state().isLoading());
        settle();
        EXPECT_EQ(screen->previewPanel()->countLine()->text(), QString::fromUtf8(c.count));
        QStringList shown;
        for (QLabel *line : screen->previewPanel()->sampleLines()) {
            EXPECT_EQ(line->textFormat(), Qt::PlainText);
            shown << line->text();
        }
        EXPECT_EQ(shown, c.samples);
    }
    saveSnapshot(screen.get(), u"collection_editor_rules"_s);
    const QList<RecordedRequest> asked =
        retail.requests("POST", u"/api/v1/collections/preview-rules"_s);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(fieldOf(asked.first().json(), "limit"), Json(10));
    EXPECT_EQ(writes().size(), asked.size()) << "a preview changes nothing";
}

TEST_F(CollectionEditorScreenTest, TheProductsTabRemovesAndAddsWhatThePickerChose)
{
    const QString drinks = u"c-1"_s;
    open(drinks);
    ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
    CollectionProductsTab *tab = screen->productsTab();
    screen->tabs()->setCurrentWidget(tab);
    drainEvents();
    const int before = int(tab->rows().size());
    ASSERT_GE(before, 1);
    EXPECT_TRUE(tab->addButton()->isVisible());
    EXPECT_FALSE(tab->syncButton()->isVisible());
    const QString removed = tab->rows().first()->productId();
    const QString removedTitle = tab->rows().first()->titleLabel()->text();

    // Removed at the first tap, nothing asked.
    tab->rows().first()->removeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()).startsWith(u"Removed"_s); }));
    EXPECT_EQ(shownSnack(screen.get()), u"Removed \""_s + removedTitle + u"\""_s);
    ASSERT_TRUE(waitUntil([&] { return int(tab->rows().size()) == before - 1; }));
    const QList<RecordedRequest> removal =
        retail.requests("DELETE", u"/api/v1/collections/c-1/products"_s);
    ASSERT_EQ(removal.size(), 1);
    EXPECT_EQ(removal.first().json(),
              (Json{{"product_ids", Json::array({removed.toStdString()})}}));

    // Three picked, one hidden by a search, all three added in the order picked.
    tab->addButton()->click();
    auto *sheet = waitForTopLevel<CollectionProductPickerSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->setAnimated(false);
    drainEvents();
    const QStringList listed = sheet->listedTitles();
    ASSERT_GE(listed.size(), 3);
    QStringList picked;
    for (const ProductModel &product : catalogue) {
        if (QCheckBox *box = sheet->boxFor(product.id()); box && picked.size() < 3) {
            box->click();
            picked << product.id();
        }
    }
    ASSERT_EQ(picked.size(), 3);
    const QString lastTitle = [&] {
        for (const ProductModel &product : catalogue) {
            if (product.id() == picked.last())
                return product.title();
        }
        return QString();
    }();
    sheet->searchField()->setText(lastTitle);
    drainEvents();
    EXPECT_EQ(sheet->boxFor(picked.first()), nullptr) << "hidden by the search";
    EXPECT_EQ(sheet->addButton()->text(), u"Add 3"_s);
    saveSnapshot(sheet->panel(), u"collection_products_picker"_s);
    sheet->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()).startsWith(u"Added "_s); }));
    EXPECT_EQ(shownSnack(screen.get()), u"Added 3 products"_s);
    const QList<RecordedRequest> added =
        retail.requests("POST", u"/api/v1/collections/c-1/products"_s);
    ASSERT_EQ(added.size(), 1);
    Json ids = Json::array();
    for (const QString &id : picked)
        ids.push_back(id.toStdString());
    EXPECT_EQ(added.first().json(), (Json{{"product_ids", ids}}));
    ASSERT_TRUE(waitUntil([&] { return int(tab->rows().size()) == before + 2; }));
    saveSnapshot(screen.get(), u"collection_products"_s);
}

TEST_F(CollectionEditorScreenTest, ThePickerSearchesEveryWordOverAllTextsIgnoringAccents)
{
    Json hat = demoCatalogueProductAt(0);
    hat["id"] = "p-hat";
    hat["title"] = "Summer hat";
    hat["vendor"] = "Island Co";
    hat["tags"] = Json::array({"reef"});
    catalogue = {ProductModel::fromJson(hat), ProductModel::fromJson(demoCatalogueProductAt(1))};
    container.invalidate(productsProvider);
    retail.onJson("GET", u"/api/v1/collections/c-1/products"_s, Json{{"data", Json::array()}});
    open(u"c-1"_s);
    screen->tabs()->setCurrentWidget(screen->productsTab());
    screen->productsTab()->addButton()->click();
    auto *sheet = waitForTopLevel<CollectionProductPickerSheet>();
    ASSERT_NE(sheet, nullptr);
    const struct {
        const char *query;
        QStringList titles;
        const char *nothing; // the line when nothing is listed
    } cases[] = {
        {"REEF sümmer", {u"Summer hat"_s}, ""},
        {"island hat", {u"Summer hat"_s}, ""},
        {"reef winter", {}, "No matching products"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        sheet->searchField()->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(sheet->listedTitles(), c.titles);
        EXPECT_EQ(sheet->nothingLine()->isVisible(), c.titles.isEmpty());
        if (c.titles.isEmpty())
            EXPECT_EQ(sheet->nothingLine()->text(), QString::fromUtf8(c.nothing));
    }
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    sheet->cancelButton()->click();
    settle();
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/collections/c-1/products"_s).isEmpty());

    // Everything held already in the collection: the picker says so.
    catalogue = {ProductModel::fromJson(hat)};
    container.invalidate(productsProvider);
    retail.onJson("GET", u"/api/v1/collections/c-1/products"_s, Json{{"data", Json::array({hat})}});
    container.invalidate(collectionDetailProvider(u"c-1"_s));
    ASSERT_TRUE(waitUntil([&] { return screen->productsTab()->rows().size() == 1; }));
    screen->productsTab()->addButton()->click();
    sheet = waitForTopLevel<CollectionProductPickerSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->nothingLine()->isVisible());
    EXPECT_EQ(sheet->nothingLine()->text(), u"All products are already in this collection"_s);
    sheet->cancelButton()->click();
    settle();
}

TEST_F(CollectionEditorReadOnlyTest, WithoutTheWriteRightTheTabOffersNoChange)
{
    for (const char *id : {"c-1", "c-4"}) {
        SCOPED_TRACE(id);
        screen.reset();
        open(QString::fromUtf8(id));
        ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form)
            << screen->failureLine()->text().toStdString();
        CollectionProductsTab *tab = screen->productsTab();
        screen->tabs()->setCurrentWidget(tab);
        drainEvents();
        EXPECT_FALSE(tab->addButton()->isVisible());
        for (CollectionProductRow *row : tab->rows())
            EXPECT_EQ(row->removeButton(), nullptr);
        const bool smart = QString::fromUtf8(id) == u"c-4"_s;
        EXPECT_EQ(tab->syncButton()->isVisible(), smart);
        EXPECT_FALSE(tab->syncButton()->isEnabled());
        EXPECT_EQ(tab->infoBand()->isVisible(), smart);
    }
}

TEST_F(CollectionEditorScreenTest, TheImageCardUploadsAndRemovesOnlyWhenConfirmed)
{
    open(u"c-2"_s);
    ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
    CollectionImageSection *section = screen->imageSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->uploadButton()->text(), u"Upload image"_s);
    EXPECT_FALSE(section->removeButton()->isVisible());

    picker->give(u"beach.WEBP"_s, 400);
    section->uploadButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()) == u"Image uploaded"_s; }));
    settle();
    const QList<RecordedRequest> uploads =
        retail.requests("POST", u"/api/v1/collections/c-2/image"_s);
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads.first().body.contains("Content-Type: image/webp"));
    EXPECT_EQ(section->uploadButton()->text(), u"Replace"_s);
    EXPECT_TRUE(section->removeButton()->isVisible());
    EXPECT_TRUE(screen->imageUrlField()->text().startsWith(u"http://127.0.0.1:"_s));

    // Dismissed: the image stays.
    section->removeButton()->click();
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Remove image?"_s);
    question->cancelButton()->click();
    settle();
    EXPECT_TRUE(retail.requests("DELETE", u"/api/v1/collections/c-2/image"_s).isEmpty());

    section->removeButton()->click();
    question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()) == u"Image removed"_s; }));
    settle();
    EXPECT_EQ(retail.requests("DELETE", u"/api/v1/collections/c-2/image"_s).size(), 1);
    EXPECT_TRUE(screen->imageUrlField()->text().isEmpty());
    EXPECT_EQ(section->uploadButton()->text(), u"Upload image"_s);
    saveSnapshot(screen.get(), u"collection_editor"_s);
}

TEST_F(CollectionEditorScreenTest, APastedImageAddressIsSentOnlyWhenItIsAWebOne)
{
    const struct {
        const char *pasted;
        std::optional<std::string> sent;
    } cases[] = {
        {"https://example.test/a.png", "https://example.test/a.png"},
        {"  http://example.test/b.png ", "http://example.test/b.png"},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"example.test/c.png", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted);
        screen.reset();
        retail.clearRequests();
        open(std::nullopt);
        screen->titleField()->setText(u"With a picture"_s);
        screen->pendingImageField()->urlField()->setText(QString::fromUtf8(c.pasted));
        screen->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return router->location().endsWith(u"/edit"_s); }));
        settle();
        const QList<RecordedRequest> sent = retail.requests("POST", kEditorCollections);
        ASSERT_EQ(sent.size(), 1);
        const Json body = sent.first().json();
        if (c.sent)
            EXPECT_EQ(fieldOf(body, "image_url"), Json(*c.sent));
        else
            EXPECT_FALSE(body.contains("image_url"));
        router->go(u"/backoffice/products/collections"_s);
    }
}

TEST_F(CollectionEditorScreenTest, TheProductsHeaderCountsWhatTheServerHoldsBeyondThoseShown)
{
    Json products = Json::array();
    for (int at = 0; at < 100; ++at) {
        Json product = demoCatalogueProductAt(0);
        product["id"] = "p-many-" + std::to_string(at);
        products.push_back(product);
    }
    const struct {
        Json count;
        qsizetype shown;
        const char *header;
    } cases[] = {
        {250, 100, "250 products"},
        {nullptr, 100, "100 products"},
        {1, 1, "1 product"},
        {0, 0, "0 products"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        screen.reset();
        Json listed = Json::array();
        for (qsizetype at = 0; at < c.shown; ++at)
            listed.push_back(products[std::size_t(at)]);
        // A collection of its own each time, so no earlier load is shown.
        const QString id = u"c7-"_s + QString::fromUtf8(c.header).section(u' ', 0, 0) +
                           (c.count.is_null() ? u"-none"_s : QString());
        retail.onJson("GET", u"/api/v1/collections/"_s + id,
                      Json{{"data",
                            {{"id", id.toStdString()},
                             {"title", "Big"},
                             {"collection_type", "manual"},
                             {"products_count", c.count}}}});
        retail.onJson("GET", u"/api/v1/collections/"_s + id + u"/products"_s,
                      Json{{"data", listed}});
        open(id);
        ASSERT_EQ(screen->view(), CollectionEditorScreen::View::form);
        EXPECT_EQ(screen->productsTab()->header()->text(), QString::fromUtf8(c.header));
        EXPECT_EQ(screen->productsTab()->rows().size(), c.shown);
        if (c.shown == 0)
            EXPECT_EQ(screen->productsTab()->emptyLine()->text(),
                      u"No products yet. Add some to get started."_s);
    }
}

TEST_F(CollectionEditorScreenTest, ARefusedCreateKeepsTheFormAndAFailedUploadStillOpensTheNewOne)
{
    open(std::nullopt);
    retail.onJson("POST", kEditorCollections,
                  Json{{"message", "The slug has already been taken."},
                       {"errors", {{"slug", Json::array({"The slug has already been taken."})}}}},
                  422);
    screen->titleField()->setText(u"Summer picks"_s);
    screen->slugField()->setText(u"summer"_s);
    picker->give(u"a.gif"_s, 1000);
    screen->pendingImageField()->chooseButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->pendingImageField()->nameLabel()->isVisible(); }));
    EXPECT_EQ(screen->pendingImageField()->sizeLine()->text(),
              u"1 KB · uploads after the collection is created"_s);
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownSnack(screen.get()).startsWith(u"Save failed: "_s); }));
    settle();
    EXPECT_TRUE(shownSnack(screen.get()).contains(u"The slug has already been taken."_s));
    EXPECT_EQ(screen->titleField()->text(), u"Summer picks"_s);
    EXPECT_EQ(screen->slugField()->text(), u"summer"_s);
    EXPECT_TRUE(screen->pendingImageField()->nameLabel()->isVisible()) << "the image stays";
    EXPECT_EQ(router->location(), u"/backoffice/products/collections/new"_s);
    EXPECT_TRUE(retail.requests("POST", u"/api/v1/collections/:id/image"_s).isEmpty());

    // Created, then the upload refused: said, and the new collection's editor opens all the same.
    registerDemoCollectionRoutes(retail);
    retail.onJson("POST", u"/api/v1/collections/:id/image"_s,
                  Json{{"message", "The image could not be stored."}}, 500);
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router->location().endsWith(u"/edit"_s); }));
    settle();
    EXPECT_TRUE(shownSnack(screen->window()).startsWith(u"Created, but image upload failed: "_s));
}
