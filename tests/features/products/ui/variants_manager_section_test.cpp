// A saved product's variants, options and stock offscreen, against the demo backend on
// loopback: the variant editor's bodies and checks, reordering and deleting, the generator,
// option writes, and the stock sheet's figures and request ids. Pictured as the user sees
// the dialogs.

#include "features/products/ui/variants_manager_section.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/navigation/state/app_router.h"
#include "features/products/state/product_editor_lookup.h"
#include "features/products/ui/adjust_stock_sheet.h"
#include "features/products/ui/options_manager_section.h"
#include "features/products/ui/product_editor_screen.h"
#include "features/products/ui/variant_editor_dialog.h"
#include "features/register/state/product_provider.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/network_access.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/manual_animation_driver.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class VariantSectionsPicker final : public FilePicker {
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

// Labels whose text holds markup must show it as typed.
QStringList richLabels(QWidget *root)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && label->text().contains(u'<') &&
            label->textFormat() != Qt::PlainText)
            out << label->text();
    }
    return out;
}

class VariantSectionsTest : public SessionRestoreFixture {
protected:
    VariantSectionsTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~VariantSectionsTest() override
    {
        setFilePickerForTests(nullptr);
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        // A read the last action started ends before the sections it reports to go.
        waitUntil(
            [] {
                return runningBackgroundTasks() == 0 && repliesInFlight() == 0 &&
                       workThreadPool().activeThreadCount() == 0;
            },
            std::chrono::seconds(2));
        drainEvents();
        section.reset();
        options.reset();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The owner at Kelvra Demo Outlet (one location, no batches) or Demo Mart (two locations,
    // batches, derived pack costs).
    void signIn(const char *storeId,
                QStringList permissions = {u"products:write"_s, u"inventory:read"_s,
                                           u"inventory:write"_s})
    {
        AuthState state = retailStaffSession(std::move(permissions));
        AuthState::Fields fields = state.fields();
        fields.selectedStore = StoreModel({.id = QString::fromLatin1(storeId),
                                           .name = u"Demo"_s,
                                           .currency = u"MVR"_s,
                                           .currencySymbol = u"Rf"_s});
        auth = overrideAuth(container, AuthState(fields));
        seed({{"auth_token", storeId == std::string(demo::kMartId) ? "demo-retail.1001.11"
                                                                   : "demo-retail.1001.12"},
              {"user_id", "1001"}});
        registerDemoRetailRoutes(retail);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    VariantsManagerSection *showVariants(const char *productId)
    {
        rememberProduct(
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(productId))));
        section = std::make_unique<VariantsManagerSection>(
            container, QString::fromLatin1(productId),
            [this](const QString &text) { messages << text; });
        section->resize(760, 700);
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
        drainEvents();
        return section.get();
    }

    OptionsManagerSection *showOptions(const char *productId)
    {
        rememberProduct(
            ProductModel::fromJson(demoCatalogueProduct(QString::fromLatin1(productId))));
        options = std::make_unique<OptionsManagerSection>(
            container, QString::fromLatin1(productId),
            [this](const QString &text) { messages << text; });
        options->resize(760, 400);
        options->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(options.get()));
        drainEvents();
        return options.get();
    }

    VariantEditorDialog *waitForEditor()
    {
        EXPECT_TRUE(waitUntil([&] { return section->openDialog() != nullptr; }));
        VariantEditorDialog *dialog = section->openDialog();
        // The settings decide the cost controls.
        EXPECT_TRUE(waitUntil([&] {
            const AsyncValue<InventorySettings> settings =
                container.read(inventorySettingsProvider);
            return settings.hasValue() || settings.hasError();
        }));
        drainEvents();
        return dialog;
    }

    // The bodies of the requests to `path` by that method, in order.
    QList<Json> bodies(const QByteArray &method, const QString &path) const
    {
        QList<Json> out;
        for (const RecordedRequest &request : retail.requests()) {
            if (request.method == method && request.path == path)
                out << request.json();
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<VariantsManagerSection> section;
    std::unique_ptr<OptionsManagerSection> options;
    std::unique_ptr<ProductEditorScreen> screen;
    QStringList messages;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(VariantSectionsTest, ASavedProductsEditorShowsItsOptionsAndVariants)
{
    signIn(demo::kOutletId);
    auto router = makeAppRouter({}, {}, u"/products"_s);
    rememberProduct(ProductModel::fromJson(demoCatalogueProduct(u"p-8"_s)));
    screen =
        std::make_unique<ProductEditorScreen>(container, *router, u"p-8"_s, false, std::nullopt);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->form().isReady(); }));
    auto *variants = screen->findChild<VariantsManagerSection *>();
    ASSERT_NE(variants, nullptr);
    ASSERT_NE(screen->findChild<OptionsManagerSection *>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return variants->tiles().size() == 3; }));
    EXPECT_EQ(variants->tiles()[0]->titleLabel()->text(), "S");
    EXPECT_EQ(variants->tiles()[0]->metaLabel()->text(),
              "Rf 150.00  •  Stops at zero  •  SKU TEE-S  •  Barcode 8901234500103");
    EXPECT_TRUE(waitUntil([&] {
        return variants->tiles()[0]->stockChip()->text().endsWith(u"6 in stock"_s);
    })) << variants->tiles()[0]->stockChip()->text().toStdString();
    EXPECT_EQ(screen->findChild<LocalOptionsSection *>(), nullptr) << "a new product's";
}

TEST_F(VariantSectionsTest, DraggingTheFirstToTheEndWritesEveryPlaceInTurn)
{
    signIn(demo::kOutletId);
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    const int readsBefore = retail.count("GET", u"/api/v1/products/p-8"_s);

    // A drop as the handle's drag makes it, at a point of the section.
    const auto dropAt = [&](int from, QPoint at) {
        QMimeData mime;
        mime.setData(VariantExpansionTile::dragMimeType(), QByteArray::number(from));
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(section.get(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(section.get(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(section.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    };
    const QList<VariantExpansionTile *> tiles = section->tiles();
    const auto centre = [&](VariantExpansionTile *tile) {
        return tile->mapTo(section.get(), tile->rect().center());
    };
    dropAt(1, centre(tiles[1]) + QPoint(0, 2)); // onto its own place
    drainEvents();
    EXPECT_EQ(retail.count("PUT", u"/api/v1/products/:id/variants/:variant"_s), 0);

    // Below the last tile: the first goes to the end.
    dropAt(0, centre(tiles[2]) + QPoint(0, tiles[2]->height() / 2 + 4));
    ASSERT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/products/p-8"_s) == readsBefore + 3 &&
               retail.pendingResponses() == 0;
    }));
    QStringList sequence;
    for (const RecordedRequest &request : retail.requests()) {
        if (request.method == "PUT" ||
            (request.method == "GET" && request.path == u"/api/v1/products/p-8"_s))
            sequence << QString::fromLatin1(request.method) + u' ' + request.path + u' ' +
                            (request.method == "PUT" ? json::dump(request.json()) : QString());
    }
    const QStringList expected{
        u"PUT /api/v1/products/p-8/variants/v-11 {\"position\":0}"_s,
        u"GET /api/v1/products/p-8 "_s,
        u"PUT /api/v1/products/p-8/variants/v-12 {\"position\":1}"_s,
        u"GET /api/v1/products/p-8 "_s,
        u"PUT /api/v1/products/p-8/variants/v-10 {\"position\":2}"_s,
        u"GET /api/v1/products/p-8 "_s,
    };
    EXPECT_EQ(sequence.mid(sequence.size() - 6), expected);
    ASSERT_TRUE(waitUntil([&] { return section->tiles()[0]->titleLabel()->text() == "M"; }));
    EXPECT_EQ(section->tiles()[2]->titleLabel()->text(), "S") << "as the server answered";
}

TEST_F(VariantSectionsTest, TheLastVariantIsNotDeletedAndOthersAreAfterAQuestion)
{
    signIn(demo::kOutletId);
    showVariants("p-1");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 1; }));
    EXPECT_FALSE(section->tiles()[0]->dragHandle()->isEnabled()) << "nothing to reorder";
    Q_EMIT section->tiles()[0]->deleteRequested();
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.last(), "Cannot delete the last variant of a product.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no question asked";

    section.reset();
    messages.clear();
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    Q_EMIT section->tiles()[2]->deleteRequested();
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = section->findChild<ConfirmDialog *>();
        return question && question->isVisible();
    }));
    EXPECT_TRUE(shownTexts(question).contains(u"Remove \"L\"? This cannot be undone."_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Variant deleted"_s); }));
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/products/p-8/variants/v-12"_s), 1);
    EXPECT_TRUE(waitUntil([&] { return section->tiles().size() == 2; }));
}

TEST_F(VariantSectionsTest, EditingADerivedPackResendsItsStoredCostWithoutACostMode)
{
    signIn(demo::kMartId);
    showVariants("p-7");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    VariantExpansionTile *pack = section->tiles()[2];
    EXPECT_EQ(pack->packChip()->text(), "Pack × 6");
    Q_EMIT pack->editRequested();
    VariantEditorDialog *dialog = waitForEditor();
    EXPECT_EQ(dialog->windowTitle(), "Edit variant");
    EXPECT_TRUE(dialog->derivedCostBox()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->costField()->isVisibleTo(dialog));
    drainEvents();
    saveOverHost(section.get(), dialog, u"variant_editor_derived_pack"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Variant updated"_s); }))
        << messages.join(u"; "_s).toStdString();
    const QList<Json> sent = bodies("PUT", u"/api/v1/products/p-7/variants/v-9"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(fieldOf(sent[0], "cost_price"), 39.6);
    EXPECT_FALSE(sent[0].contains("cost_mode"));
    EXPECT_FALSE(sent[0].contains("packaging_cost"));
    EXPECT_FALSE(sent[0].contains("inventory_quantity"));
}

TEST_F(VariantSectionsTest, AddedUnitItemsSendTheirUnitsAndAWeighedOneItsTare)
{
    signIn(demo::kOutletId);
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    struct Case {
        const char *unit;
        bool weighed;
    };
    for (const Case &c : {Case{"each", false}, Case{"kg", true}}) {
        messages.clear();
        section->tasks().start(section->openEditor(std::nullopt), u"add"_s);
        VariantEditorDialog *dialog = waitForEditor();
        EXPECT_EQ(dialog->windowTitle(), "Add variant");
        EXPECT_EQ(dialog->costingNotice()->text(),
                  "Costing method is not reported by the server; verify settings before relying "
                  "on cost behavior.");
        EXPECT_FALSE(dialog->costModeField()->isVisibleTo(dialog)) << "no derived pack costs";
        dialog->titleField()->setText(u"Rope "_s + QString::fromLatin1(c.unit));
        dialog->priceField()->setText(u"3"_s);
        dialog->sellByUnitSwitch()->click();
        dialog->unitPriceField()->setText(u"2.5"_s);
        dialog->baseUnitField()->setCurrentText(QString::fromLatin1(c.unit));
        Q_EMIT dialog->baseUnitField()->activated(dialog->baseUnitField()->currentIndex());
        EXPECT_EQ(dialog->tareRow()->isVisibleTo(dialog), c.weighed) << c.unit;
        dialog->tareField()->setText(u"0.1"_s);
        if (c.weighed) {
            drainEvents();
            saveOverHost(section.get(), dialog, u"variant_editor_weighed"_s);
        }
        dialog->saveButton()->click();
        ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Variant added"_s); }))
            << messages.join(u"; "_s).toStdString();
    }
    const QList<Json> sent = bodies("POST", u"/api/v1/products/p-8/variants"_s);
    ASSERT_EQ(sent.size(), 2);
    const Json &each = sent[0];
    EXPECT_EQ(fieldOf(each, "sell_by_weight"), false);
    EXPECT_EQ(fieldOf(each, "unit_price"), 2.5);
    EXPECT_EQ(fieldOf(each, "base_unit_code"), "each");
    EXPECT_EQ(fieldOf(each, "selling_unit_code"), "each");
    EXPECT_EQ(fieldOf(each, "price_unit_code"), "each");
    for (const char *key : {"tare_weight", "tare_value", "tare_unit_code", "weight_unit"})
        EXPECT_FALSE(each.contains(key)) << key;
    const Json &weighed = sent[1];
    EXPECT_EQ(fieldOf(weighed, "sell_by_weight"), true);
    EXPECT_EQ(fieldOf(weighed, "tare_weight"), 0.1);
    EXPECT_EQ(fieldOf(weighed, "tare_value"), 0.1);
    EXPECT_EQ(fieldOf(weighed, "tare_unit_code"), "kg");
}

TEST_F(VariantSectionsTest, TheEditorNamesAnOpeningStockItCannotSendBesideIt)
{
    signIn(demo::kMartId);
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    section->tasks().start(section->openEditor(std::nullopt), u"add"_s);
    VariantEditorDialog *dialog = waitForEditor();
    dialog->titleField()->setText(u"Single"_s);
    dialog->priceField()->setText(u"10"_s);
    dialog->openingField()->setText(u"99999999999"_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->errorOf(dialog->openingField()), "Enter 1000000000 or less.");
    EXPECT_TRUE(dialog->isVisible()) << "never saved without the stock typed";
    dialog->openingField()->setText(u"12"_s);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->errorOf(dialog->openingField()), QString());
}

TEST_F(VariantSectionsTest, TheEditorRefusesBadPackSizesALonelyDerivedCostAndLargeImages)
{
    signIn(demo::kMartId); // derived pack costs on
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    section->tasks().start(section->openEditor(std::nullopt), u"add"_s);
    VariantEditorDialog *dialog = waitForEditor();
    auto *chip = dialog->findChild<QLabel *>(u"costPriceAutoManagedChip"_s);
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->text().endsWith(u"Auto-managed by receipts"_s)) << "weighted average cost";
    EXPECT_TRUE(chip->toolTip().startsWith(u"Weighted Average Cost is enabled."_s));
    dialog->titleField()->setText(u"Six pack"_s);
    dialog->priceField()->setText(u"10"_s);
    dialog->packSwitch()->click();
    ASSERT_TRUE(dialog->costModeField()->isVisibleTo(dialog));
    dialog->parentField()->setCurrentIndex(0);
    Q_EMIT dialog->parentField()->activated(0);
    for (const char *size : {"0", "10001"}) {
        dialog->packSizeField()->setText(QString::fromLatin1(size));
        dialog->saveButton()->click();
        EXPECT_EQ(dialog->errorOf(dialog->packSizeField()), "Enter 1–10000") << size;
        EXPECT_TRUE(dialog->isVisible());
    }
    dialog->packSizeField()->setText(u"6"_s);
    dialog->costModeField()->setCurrentIndex(1);
    Q_EMIT dialog->costModeField()->activated(1);
    EXPECT_FALSE(dialog->costField()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->packagingCostField()->isVisibleTo(dialog));
    dialog->packSwitch()->click(); // off again, derived still chosen
    dialog->saveButton()->click();
    EXPECT_EQ(shownSnack(dialog), "Derived cost requires a linked pack variant.");
    EXPECT_TRUE(dialog->isVisible());

    // 5 MB is the limit: one byte over is refused unread, the limit itself is taken.
    const QString path = QDir(tempHome()).filePath(u"exact.png"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5'242'880, 'x'));
    }
    auto picker = std::make_shared<VariantSectionsPicker>();
    picker->files = {PickedFile{u"/nowhere/big.png"_s, u"big.png"_s, 5'242'881}};
    setFilePickerForTests(picker);
    await(dialog->pickImage());
    EXPECT_EQ(shownSnack(dialog), "big.png is larger than 5 MB.");
    EXPECT_FALSE(dialog->form().pickedImage.has_value());
    picker->files = {PickedFile{path, u"exact.png"_s, 5'242'880}};
    await(dialog->pickImage());
    ASSERT_TRUE(dialog->form().pickedImage.has_value());
    EXPECT_EQ(dialog->form().pickedImage->bytes.size(), 5'242'880);
    EXPECT_TRUE(dialog->imageSlot()->discardButton()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->imageSlot()->discardButton()->toolTip(), "Discard new image");
    drainEvents();
    saveOverHost(section.get(), dialog, u"variant_editor_pack"_s);
    dialog->reject();
}

TEST_F(VariantSectionsTest, ATitleAndAServerMessageShowAsTyped)
{
    signIn(demo::kOutletId);
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    retail.onJson("PUT", u"/api/v1/products/:id/variants/:variant"_s,
                  Json{{"message", "<b>Locked</b> by the server"}}, 422);
    section->tasks().start(section->openEditor(section->tiles()[0]->variant()), u"edit"_s);
    VariantEditorDialog *dialog = waitForEditor();
    dialog->titleField()->setText(u"<i>S</i>"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.last(), "Failed: <b>Locked</b> by the server");

    // The server keeps a title and a value with markup; they show as typed.
    Json product = demoCatalogueProduct(u"p-8"_s);
    product["variants"][0]["title"] = "<b>Bold</b>";
    product["variants"][0]["option1"] = nullptr;
    product["options"][0]["values"] = {"<i>S</i>", "M", "L"};
    container.notifier(adminProductProvider)->upsertProduct(ProductModel::fromJson(product));
    ASSERT_TRUE(
        waitUntil([&] { return section->tiles()[0]->titleLabel()->text() == "<b>Bold</b>"; }));
    EXPECT_TRUE(richLabels(section.get()).isEmpty())
        << richLabels(section.get()).join(u", "_s).toStdString();
    showOptions("p-8");
    ASSERT_TRUE(waitUntil([&] { return shownTexts(options.get()).contains(u"<i>S</i>"_s); }));
    EXPECT_TRUE(richLabels(options.get()).isEmpty());
}

TEST_F(VariantSectionsTest, GeneratedRowsAreAddedInTurnAndARefusedOneIsCounted)
{
    signIn(demo::kOutletId);
    showOptions("p-8");
    ASSERT_TRUE(options->generateButton()->isVisible());
    options->tasks().start(options->openGenerator(), u"generate"_s);
    ASSERT_TRUE(waitUntil([&] { return options->openDialog() != nullptr; }));
    auto *dialog = qobject_cast<GenerateVariantsDialog *>(options->openDialog());
    ASSERT_NE(dialog, nullptr);
    // Every size already has its variant.
    EXPECT_EQ(dialog->summaryLine()->text(),
              "3 combinations (0 new). Untick rows you don't want; edit price and SKU inline "
              "before generating.");
    EXPECT_FALSE(dialog->selectAllBox()->isEnabled());
    EXPECT_FALSE(dialog->generateButton()->isEnabled());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return options->openDialog() == nullptr; }));

    // A second option: three sizes by one colour are all new.
    options->tasks().start(options->openEditor(std::nullopt), u"add"_s);
    ASSERT_TRUE(waitUntil([&] { return options->openDialog() != nullptr; }));
    auto *editor = qobject_cast<OptionEditorDialog *>(options->openDialog());
    ASSERT_NE(editor, nullptr);
    editor->nameField()->setText(u" size "_s);
    editor->valueField()->setText(u"Red"_s);
    editor->save();
    EXPECT_EQ(editor->nameError()->text(), "Name already used");
    editor->nameField()->setText(u"Colour"_s);
    editor->save();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Option added"_s); }));
    EXPECT_EQ(bodies("PUT", u"/api/v1/products/p-8/options"_s).last(),
              Json::parse(R"({"options":[{"name":"Size","values":["S","M","L"],"position":1},
                  {"name":"Colour","values":["Red"],"position":2}]})"));

    ASSERT_TRUE(waitUntil([&] { return options->generateButton()->isEnabled(); }));
    options->tasks().start(options->openGenerator(), u"generate"_s);
    ASSERT_TRUE(waitUntil([&] { return options->openDialog() != nullptr; }));
    dialog = qobject_cast<GenerateVariantsDialog *>(options->openDialog());
    ASSERT_NE(dialog, nullptr);
    VariantGeneratorModel *model = dialog->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole), "S / Red");
    EXPECT_TRUE(dialog->selectAllBox()->isChecked());
    // One SKU is already another variant's: the server refuses that row.
    model->setData(model->index(1, VariantGeneratorModel::skuColumn), u"TEE-S"_s, Qt::EditRole);
    drainEvents();
    saveOverHost(options.get(), dialog, u"variant_generator"_s);
    dialog->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.size() >= 2; }));
    EXPECT_EQ(messages.last(), "Generated 2, skipped 1 (already exists?)");
    const QList<Json> added = bodies("POST", u"/api/v1/products/p-8/variants"_s);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added[0], Json::parse(R"({"title":"S / Red","price":150.0,"taxable":true,
        "inventory_policy":"deny","option1":"S","option2":"Red"})"));
}

TEST_F(VariantSectionsTest, RemovingTheLastOptionSendsAnEmptyList)
{
    signIn(demo::kOutletId);
    showOptions("p-8");
    options->tasks().start(options->confirmDelete(0), u"remove"_s);
    ConfirmDialog *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = options->findChild<ConfirmDialog *>();
        return question && question->isVisible();
    }));
    EXPECT_TRUE(shownTexts(question).contains(
        u"Remove option \"Size\"? Variant values for this option will be cleared on the next save."_s));
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Option removed"_s); }));
    EXPECT_EQ(bodies("PUT", u"/api/v1/products/p-8/options"_s),
              (QList<Json>{Json::parse(R"({"options":[]})")}));
    EXPECT_TRUE(waitUntil([&] { return options->emptyCard()->isVisible(); }));
}

TEST_F(VariantSectionsTest, TheStockChipSumsEveryLocation)
{
    signIn(demo::kMartId);
    const auto levels = [](double available) {
        return Json{{"data",
                     {{{"variant_id", "v-10"},
                       {"product_id", "p-8"},
                       {"available", available},
                       {"on_hand", available}}}},
                    {"meta", {{"current_page", 1}, {"last_page", 1}, {"per_page", 100}}}};
    };
    retail.onJson("GET", u"/api/v1/inventory/locations/loc-11-main/levels"_s, levels(3));
    retail.onJson("GET", u"/api/v1/inventory/locations/loc-11-back/levels"_s, levels(1));
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    EXPECT_TRUE(waitUntil([&] {
        return section->tiles()[0]->stockChip()->text().endsWith(u"Low stock · 4"_s);
    })) << section->tiles()[0]->stockChip()->text().toStdString();
    EXPECT_TRUE(section->tiles()[1]->stockChip()->text().endsWith(u"Out of stock"_s))
        << "no level anywhere";
}

TEST_F(VariantSectionsTest, AnAdjustmentCountsFromOnHandAndRereadsTheLocation)
{
    signIn(demo::kOutletId);
    showVariants("p-2"); // 48 available and 2 committed at Outlet floor: 50 on hand
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 1; }));
    VariantExpansionTile *tile = section->tiles()[0];
    tile->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return tile->body()->adjustButtons().size() == 1; }));
    QToolButton *adjust = tile->body()->adjustButtons()[0];
    EXPECT_EQ(adjust->toolTip(), "Adjust stock at Outlet floor");
    adjust->click();
    ASSERT_TRUE(waitUntil([&] { return tile->body()->openSheet() != nullptr; }));
    AdjustStockSheet *sheet = tile->body()->openSheet();
    EXPECT_EQ(sheet->contextLine()->text(), "SKU TF-185 · Outlet floor · On hand 50");
    sheet->quantityField()->setText(u"-49"_s);
    EXPECT_EQ(sheet->previewLine()->text(), "50 → 1");
    EXPECT_TRUE(sheet->submitButton()->isEnabled()) << "on hand stays above 0";
    sheet->quantityField()->setText(u"-51"_s);
    EXPECT_FALSE(sheet->submitButton()->isEnabled());
    sheet->quantityField()->setText(u"-1"_s);
    sheet->reasonField()->setCurrentIndex(1);
    Q_EMIT sheet->reasonField()->activated(1); // "Damaged"
    drainEvents();
    saveSnapshot(sheet, u"variant_stock_adjust"_s);
    const int reads = retail.count("GET", u"/api/v1/inventory/locations/loc-12-main/levels"_s);
    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Stock updated: 50 → 49"_s); }))
        << shownSnack(sheet->window()).toStdString();
    const QList<Json> sent = bodies("POST", u"/api/v1/inventory/v-2/adjust"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], Json::parse(R"({"adjustment":-1,"reason":"damaged",
        "location_id":"loc-12-main","expected_on_hand":50})"));
    bool productRead = false;
    for (const RecordedRequest &request :
         retail.requests("GET", u"/api/v1/inventory/locations/loc-12-main/levels"_s))
        productRead = productRead || request.queryValue(u"product_id"_s) == "p-2";
    EXPECT_TRUE(productRead);
    EXPECT_GT(retail.count("GET", u"/api/v1/inventory/locations/loc-12-main/levels"_s), reads);
    EXPECT_TRUE(waitUntil([&] { return tile->body()->openSheet() == nullptr; }));
}

TEST_F(VariantSectionsTest, ARetryAfterNoAnswerSendsTheSameRequestIdAndWaitsMeanwhile)
{
    signIn(demo::kOutletId);
    int calls = 0;
    retail.on("POST", u"/api/v1/inventory/:variant/adjust"_s,
              [&calls](const RecordedRequest &, const RouteParams &) {
                  ++calls;
                  if (calls == 1)
                      return FakeResponse::json(503, Json{{"message", "Try again."}});
                  if (calls == 2)
                      return FakeResponse::json(422, Json{{"message", "Stock changed."}});
                  return FakeResponse::json(
                      200, Json{{"data", {{"old_quantity", 50}, {"new_quantity", 48}}}});
              });
    showVariants("p-2");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 1; }));
    VariantExpansionTile *tile = section->tiles()[0];
    tile->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return tile->body()->adjustButtons().size() == 1; }));
    tile->body()->adjustButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return tile->body()->openSheet() != nullptr; }));
    AdjustStockSheet *sheet = tile->body()->openSheet();
    sheet->quantityField()->setText(u"-2"_s);
    sheet->submitButton()->click();
    EXPECT_FALSE(sheet->submitButton()->isEnabled());
    EXPECT_FALSE(sheet->cancelButton()->isEnabled());
    EXPECT_FALSE(sheet->minusButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return calls == 1 && !sheet->isBusy(); }));
    EXPECT_TRUE(shownSnack(sheet->window()).startsWith(u"Failed: "_s))
        << shownSnack(sheet->window()).toStdString();
    EXPECT_TRUE(sheet->isVisible()) << "the typed values stay";
    sheet->submitButton()->click(); // the retry
    ASSERT_TRUE(waitUntil([&] { return calls == 2 && !sheet->isBusy(); }));
    // After a refusal the changed figure is a new write.
    sheet->quantityField()->setText(u"-3"_s);
    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Stock updated: 50 → 48"_s); }));
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/inventory/v-2/adjust"_s);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_NE(sent[2].header("idempotency-key"), sent[1].header("idempotency-key"));
}

TEST_F(VariantSectionsTest, BatchTrackedStockAndPacksAreNotAdjustedHere)
{
    ManualAnimationDriver animations;
    signIn(demo::kMartId);
    showVariants("p-7");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    VariantExpansionTile *pack = section->tiles()[2];
    pack->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return pack->body()->adjustButtons().size() == 2; }));
    EXPECT_TRUE(pack->body()->packNotice()->isVisible());
    for (QToolButton *button : pack->body()->adjustButtons()) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), "Adjust stock (permission required)");
    }
    animations.step(100ms);
    animations.step(100ms);
    animations.step(100ms);
    drainEvents();
    saveSnapshot(section.get(), u"variant_stock_pack"_s);
    pack->setExpanded(false);
    EXPECT_TRUE(pack->body()->isVisible()) << "fading out";
    animations.step(100ms);
    EXPECT_TRUE(pack->body()->isVisible()) << "fading out";
    animations.step(100ms);
    animations.step(100ms);
    EXPECT_FALSE(pack->body()->isVisible());

    VariantExpansionTile *base = section->tiles()[0];
    base->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return base->body()->adjustButtons().size() == 2; }));
    ASSERT_TRUE(base->body()->adjustButtons()[0]->isEnabled());
    base->body()->adjustButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.last(),
              "Batch-tracked stock must be adjusted by batch in Inventory → Stock.");
    EXPECT_EQ(base->body()->openSheet(), nullptr);
}

TEST_F(VariantSectionsTest, ANewProductsOptionsGenerateItsDraftRows)
{
    signIn(demo::kOutletId);
    auto router = makeAppRouter({}, {}, u"/products"_s);
    screen = std::make_unique<ProductEditorScreen>(container, *router, std::nullopt, false,
                                                   std::nullopt);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->form().isReady(); }));
    auto *local = screen->findChild<LocalOptionsSection *>();
    auto *generate = screen->findChild<DraftGenerateButton *>();
    ASSERT_NE(local, nullptr);
    ASSERT_NE(generate, nullptr);
    EXPECT_EQ(screen->findChild<VariantsManagerSection *>(), nullptr) << "a saved product's";
    EXPECT_FALSE(generate->isVisibleTo(screen.get())) << "no option yet";

    local->tasks().start(local->openEditor(std::nullopt), u"add"_s);
    ASSERT_TRUE(waitUntil([&] { return local->openDialog() != nullptr; }));
    auto *editor = qobject_cast<OptionEditorDialog *>(local->openDialog());
    ASSERT_NE(editor, nullptr);
    editor->nameField()->setText(u"Size"_s);
    editor->valueField()->setText(u"S, M,,S"_s);
    editor->commitValue();
    EXPECT_EQ(editor->values(), (QStringList{"S", "M"}));
    editor->save();
    ASSERT_TRUE(waitUntil([&] { return screen->form().localOptions.size() == 1; }));
    EXPECT_EQ(screen->form().localOptions[0].position(), 1);
    EXPECT_TRUE(generate->isVisibleTo(screen.get()));

    generate->tasks().start(generate->generate(), u"generate"_s);
    ASSERT_TRUE(waitUntil([&] { return generate->openDialog() != nullptr; }));
    auto *dialog = qobject_cast<GenerateVariantsDialog *>(generate->openDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->generateButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->variantRows().size() == 2; }));
    EXPECT_EQ(screen->form().drafts[0].option1, u"S"_s) << "the empty draft gave way";
    EXPECT_EQ(screen->form().drafts[1].option1, u"M"_s);
    EXPECT_EQ(screen->form().drafts[1].price, "0.00");
}

TEST_F(VariantSectionsTest, SettingAQuantityWritesTheCountAndTheLocationListsIt)
{
    signIn(demo::kOutletId);
    showVariants("p-8");
    ASSERT_TRUE(waitUntil([&] { return section->tiles().size() == 3; }));
    VariantExpansionTile *tile = section->tiles()[0]; // S: 6 at Outlet floor
    tile->setExpanded(true);
    ASSERT_TRUE(waitUntil([&] { return tile->body()->adjustButtons().size() == 1; }));
    tile->body()->adjustButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return tile->body()->openSheet() != nullptr; }));
    AdjustStockSheet *sheet = tile->body()->openSheet();
    sheet->setSegment()->click();
    EXPECT_EQ(sheet->quantityLabel()->text(), "New quantity");
    EXPECT_FALSE(sheet->minusButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->quantityField()->text(), "1") << "the typed text stays";
    sheet->quantityField()->setText(u"0"_s);
    EXPECT_TRUE(sheet->submitButton()->isEnabled()) << "a count of 0 is allowed";
    sheet->quantityField()->setText(u"7"_s);
    EXPECT_EQ(sheet->submitButton()->text(), "Set quantity");
    sheet->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return messages.contains(u"Stock updated: 6 → 7"_s); }))
        << shownSnack(sheet->window()).toStdString();
    EXPECT_EQ(bodies("PUT", u"/api/v1/inventory/v-10"_s),
              (QList<Json>{Json::parse(R"({"quantity":7,"reason":"correction",
                  "location_id":"loc-12-main","expected_on_hand":6})")}));
    EXPECT_TRUE(waitUntil([&] { return tile->stockChip()->text().endsWith(u"7 in stock"_s); }))
        << tile->stockChip()->text().toStdString();
}

namespace {

struct CostCorrectionsEntry {
    const char *name;
    QStringList permissions;
    bool pageBuilt;
    bool offered;
};

class VariantCostCorrectionsEntryTest : public VariantSectionsTest,
                                        public ::testing::WithParamInterface<CostCorrectionsEntry> {
};

const QStringList kAllCostRights{u"products:write"_s, u"inventory:read"_s, u"inventory:write"_s};

INSTANTIATE_TEST_SUITE_P(
    Cases, VariantCostCorrectionsEntryTest,
    ::testing::Values(CostCorrectionsEntry{"RightAndPage", kAllCostRights, true, true},
                      CostCorrectionsEntry{"NoProductWrites",
                                           {u"inventory:read"_s, u"inventory:write"_s},
                                           true,
                                           false},
                      CostCorrectionsEntry{"NoPage", kAllCostRights, false, false}),
    [](const ::testing::TestParamInfo<CostCorrectionsEntry> &info) {
        return std::string(info.param.name);
    });

} // namespace

TEST_P(VariantCostCorrectionsEntryTest, ADerivedPacksCostOpensCostCorrectionsOnlyWhereReachable)
{
    const CostCorrectionsEntry &c = GetParam();
    container.overrideProvider(builtScreensProvider, [built = c.pageBuilt](Ref &) {
        return built ? BuiltScreens::everything() : BuiltScreens(QSet<QString>{});
    });
    signIn(demo::kMartId, c.permissions);
    auto router = makeAppRouter({}, {}, u"/products"_s);
    rememberProduct(ProductModel::fromJson(demoCatalogueProduct(u"p-7"_s)));
    screen =
        std::make_unique<ProductEditorScreen>(container, *router, u"p-7"_s, false, std::nullopt);
    screen->resize(1280, 900);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return screen->form().isReady(); }));
    auto *variants = screen->findChild<VariantsManagerSection *>();
    ASSERT_NE(variants, nullptr);
    ASSERT_TRUE(waitUntil([&] { return variants->tiles().size() == 3; }));
    Q_EMIT variants->tiles()[2]->editRequested();
    ASSERT_TRUE(waitUntil([&] { return variants->openDialog() != nullptr; }));
    QPointer<VariantEditorDialog> dialog = variants->openDialog();
    ASSERT_TRUE(waitUntil([&] {
        const AsyncValue<InventorySettings> settings = container.read(inventorySettingsProvider);
        return settings.hasValue() || settings.hasError();
    }));
    drainEvents();
    ASSERT_TRUE(dialog->derivedCostBox()->isVisibleTo(dialog));
    EXPECT_TRUE(shownTexts(dialog).contains(
        u"To update derived packaging cost or switch this pack to manual, use Inventory > Cost "
        u"Corrections and apply a preview."_s));
    ASSERT_EQ(dialog->costCorrectionsButton()->isVisibleTo(dialog), c.offered);
    if (!c.offered) {
        dialog->cancelButton()->click();
        ASSERT_TRUE(waitUntil([&] { return variants->openDialog() == nullptr; }));
        EXPECT_EQ(router->location(), "/products");
        return;
    }
    EXPECT_EQ(dialog->costCorrectionsButton()->text(), "Open Cost Corrections");
    // The page comes once the dialog has gone, and nothing is saved.
    std::optional<bool> dialogShownAtPush;
    QObject::connect(router.get(), &Router::changed, screen.get(), [&] {
        if (!dialogShownAtPush)
            dialogShownAtPush = dialog && dialog->isVisible();
    });
    dialog->costCorrectionsButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router->location() == u"/inventory/cost-corrections"_s; }));
    EXPECT_EQ(dialogShownAtPush, std::optional<bool>(false));
    drainEvents();
    EXPECT_EQ(retail.count("PUT", u"/api/v1/products/p-7/variants/v-9"_s), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u"; "_s).toStdString();
}
