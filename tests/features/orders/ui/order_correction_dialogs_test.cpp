// The order corrections off screen over the loopback demo backend: the item adjustment and the
// delivery address dialogs previewed then committed, what each commit sends, how an edit, a
// time-out and a refusal leave the dialog, the product picker's pages, and pictures at
// 1280 x 800 in both themes.

#include "features/orders/ui/adjustment_product_picker.h"
#include "features/orders/ui/delivery_address_dialog.h"
#include "features/orders/ui/order_adjustment_dialog.h"

#include "features/auth/state/auth_provider.h"
#include "features/orders/state/order_correction_calls.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/order_dialog_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kDialogsOrderPath = u"/api/v1/orders/o-7"_s;
const QString kAdjustmentPreviewPath = u"/api/v1/orders/o-7/adjustments/preview"_s;
const QString kAdjustmentCommitPath = u"/api/v1/orders/o-7/adjustments"_s;
const QString kAddressPreviewPath = u"/api/v1/orders/o-7/delivery-address/preview"_s;
const QString kAddressCommitPath = u"/api/v1/orders/o-7/delivery-address"_s;

Json correctionDialogsOrder(bool delivered)
{
    const auto line = [](const char *id, const char *title, double quantity, double price) {
        return Json{{"id", id},
                    {"title", title},
                    {"quantity", quantity},
                    {"price", price},
                    {"fulfillment_status", nullptr}};
    };
    Json tea = line("L1", "Green tea", 3, 12.5);
    tea["variant_title"] = "250 g";
    return {{"id", "o-7"},
            {"order_number", 1042},
            {"order_name", "#1042"},
            {"customer_id", "c-1"},
            {"source_name", "web"},
            {"financial_status", "paid"},
            {"is_paid", true},
            {"fulfillment_status", delivered ? Json("delivered") : Json()},
            {"currency", "MVR"},
            {"subtotal_price", 117.5},
            {"total_price", 117.5},
            {"line_items", Json::array({tea, line("L2", "Honey jar", 1, 80)})},
            {"transactions",
             Json::array({{{"kind", "sale"}, {"status", "success"}, {"amount", 117.5}}})},
            {"created_at", "2026-12-15T06:00:00Z"},
            {"updated_at", "2026-12-15T07:00:00.000000Z"}};
}

Json correctionDialogsProduct(int number, int stock)
{
    const std::string id = "p-" + std::to_string(number);
    return {{"id", id},
            {"title", "Product " + std::to_string(number)},
            {"variants", Json::array({{{"id", "v-" + std::to_string(number)},
                                       {"title", "Default"},
                                       {"price", 4.5},
                                       {"sku", "SKU-" + std::to_string(number)},
                                       {"location_inventory_quantity", stock}}})}};
}

class OrderCorrectionDialogsTest : public OrderDialogFixture {
protected:
    OrderCorrectionDialogsTest()
    {
        serveOrder(false);
        // Page 1 of any search holds 20 products, page 2 holds 19; "slow" answers after 5 s.
        retail.on("GET", u"/api/v1/products"_s,
                  [](const RecordedRequest &request, const RouteParams &) {
                      const int page = request.query.queryItemValue(u"page"_s).toInt();
                      const QString search = request.query.queryItemValue(u"search"_s);
                      Json products = Json::array();
                      const int count = page == 2 ? 19 : 20;
                      for (int n = 1; n <= count; ++n)
                          products.push_back(correctionDialogsProduct((page - 1) * 20 + n, n % 3));
                      if (search == u"slow"_s)
                          products = Json::array({correctionDialogsProduct(900, 5)});
                      if (search == u"fast"_s)
                          products = Json::array({correctionDialogsProduct(901, 5)});
                      FakeResponse answer = FakeResponse::json(200, {{"data", products}});
                      return search == u"slow"_s ? answer.withDelay(5s) : answer;
                  });
    }
    void SetUp() override
    {
        OrderDialogFixture::SetUp();
        showWindow();
    }

    void serveOrder(bool delivered)
    {
        retail.clearRoutes();
        retail.onJson("GET", kDialogsOrderPath, {{"data", correctionDialogsOrder(delivered)}});
        registerDemoOrderCorrectionRoutes(retail);
    }
    OrderModel order(bool delivered = false)
    {
        return OrderModel::fromJson(correctionDialogsOrder(delivered));
    }
    OrderAdjustmentInputs adjustmentInputs(bool exchange)
    {
        const OrderAdjustmentCalls calls = orderAdjustmentCalls(container, u"o-7"_s);
        return {order(exchange),
                exchange,
                u"A"_s,
                u"Order location"_s,
                u"MVR"_s,
                calls.calls.preview,
                calls.calls.commit,
                calls.searchProducts};
    }
    DeliveryAddressInputs addressInputs()
    {
        const PreviewCommitCalls calls = deliveryAddressCalls(container, u"o-7"_s);
        return {order(), u"MVR"_s, calls.preview, calls.commit};
    }
    // The first commit of a path is answered only after `delay`; the backend has stored it
    // already, as a server that commits and then loses the link.
    void delayFirstCommit(const QString &path, std::chrono::milliseconds delay)
    {
        auto first = std::make_shared<bool>(true);
        retail.onFilter("POST", path,
                        [first, delay](const RecordedRequest &, const RouteParams &,
                                       const FakeBackend::Next &next) {
                            FakeResponse answer = next();
                            if (*first) {
                                *first = false;
                                return answer.withDelay(delay);
                            }
                            return answer;
                        });
    }
    QList<QByteArray> rawBodies(const QString &path)
    {
        QList<QByteArray> out;
        for (const RecordedRequest &request : retail.requests("POST", path))
            out << request.body;
        return out;
    }
    Json servedOrder() { return servedOrderAt(kDialogsOrderPath); }
    // `dialog` drawn over the dimmed window, as the user sees it.
    QString saveOverWindow(QDialog *dialog, const QString &name)
    {
        return saveShownOver(&window, dialog, name);
    }
};

void typeIntoCorrectionField(QLineEdit *field, const QString &text)
{
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace

TEST_F(OrderCorrectionDialogsTest, AmendCommitsThePreviewedPayloadAndAnEditReturnsToReview)
{
    OrderAdjustmentDialog dialog(adjustmentInputs(false), &window);
    dialog.show();
    EXPECT_EQ(dialog.titleLabel()->text(), "Edit items #1042");
    EXPECT_EQ(dialog.quantityField(u"L1"_s)->text(), "3");
    EXPECT_EQ(dialog.restockBox(), nullptr);

    // Nothing is sent until the reason is given.
    dialog.pressPrimary();
    drainEvents();
    EXPECT_EQ(dialog.reasonError()->text(), "Enter a reason.");
    EXPECT_EQ(retail.count("POST", kAdjustmentPreviewPath), 0);

    typeIntoCorrectionField(dialog.quantityField(u"L1"_s), u"2"_s);
    typeIntoCorrectionField(dialog.reasonField(), u"Customer asked"_s);
    dialog.pressPrimary();
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm"; }));
    EXPECT_EQ(retail.count("POST", kAdjustmentPreviewPath), 1) << "a second press while busy";
    EXPECT_EQ(json::dump(retail.requests("POST", kAdjustmentPreviewPath)[0].json()),
              R"({"mode":"amend","reason":"Customer asked","restock":false,)"
              R"("items":[{"line_item_id":"L1","quantity":2}],"additions":[]})");
    EXPECT_EQ(dialog.previewTexts(),
              QStringList({u"Original total: MVR 117.50"_s, u"New total: MVR 105.00"_s,
                           u"Discounts: MVR 0.00"_s, u"Tax: MVR 0.00"_s, u"Payment due: MVR 0.00"_s,
                           u"Refund due: MVR 12.50"_s, u"Credit-account adjustment: MVR 0.00"_s}));
    EXPECT_TRUE(dialog.previewSection()->isVisibleTo(&dialog));

    // Any edit drops the preview; the next review prices the new payload.
    QTest::keyClicks(dialog.reasonField(), u"."_s);
    EXPECT_EQ(dialog.primaryButton()->text(), "Review changes");
    EXPECT_FALSE(dialog.previewSection()->isVisibleTo(&dialog));
    dialog.addChoice({std::nullopt, u"Product 3"_s,
                      VariantModel::fromJson({{"id", "v-3"}, {"title", "Default"}})});
    dialog.addChoice({std::nullopt, u"Product 3"_s,
                      VariantModel::fromJson({{"id", "v-3"}, {"title", "Default"}})});
    EXPECT_EQ(dialog.additionIds(), QStringList({u"v-3"_s}));
    EXPECT_EQ(dialog.additionQuantityField(u"v-3"_s)->text(), "2");
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm"; }));
    const Json previewed = retail.requests("POST", kAdjustmentPreviewPath).last().json();
    EXPECT_EQ(json::member(previewed, "additions"),
              Json::array({{{"variant_id", "v-3"}, {"quantity", 2}}}));

    for (const bool dark : {false, true}) {
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_s : u"light"_s;
        EXPECT_FALSE(saveOverWindow(&dialog, u"order_adjustment_"_s + theme).isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());

    const QStringList priced = dialog.previewTexts();
    const QString token = dialog.controller()->preview()->token;
    EXPECT_FALSE(token.isEmpty());
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.result().has_value(); }));
    // The commit books the dues the preview showed.
    EXPECT_TRUE(
        priced.contains(u"Refund due: "_s +
                        correctionMoney(json::member(*dialog.result(), "refund_due"), u"MVR"_s)))
        << priced.join(u'|').toStdString();
    EXPECT_TRUE(
        priced.contains(u"Payment due: "_s +
                        correctionMoney(json::member(*dialog.result(), "amount_due"), u"MVR"_s)));
    ASSERT_EQ(retail.count("POST", kAdjustmentCommitPath), 1);
    const Json commit = retail.requests("POST", kAdjustmentCommitPath).at(0).json();
    EXPECT_EQ(json::member(commit, "preview_token"), Json(token.toStdString()));
    // The commit is the previewed payload unchanged, then the token and the key.
    Json withoutCorrection = commit;
    withoutCorrection.erase("preview_token");
    withoutCorrection.erase("idempotency_key");
    EXPECT_EQ(json::dump(withoutCorrection), json::dump(previewed));
    QStringList keys;
    for (auto it = commit.begin(); it != commit.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, QStringList({u"mode"_s, u"reason"_s, u"restock"_s, u"items"_s, u"additions"_s,
                                 u"preview_token"_s, u"idempotency_key"_s}));
    EXPECT_TRUE(json::member(commit, "preview_token").is_string());
    EXPECT_EQ(json::toQString(json::member(commit, "idempotency_key")),
              dialog.controller()->idempotencyKey());
    EXPECT_EQ(json::member(json::member(servedOrder(), "line_items")[0], "quantity"), Json(2));
}

TEST_F(OrderCorrectionDialogsTest, ATimedOutCommitLocksOnRetryAndResendsTheSameBody)
{
    serveOrder(true);
    delayFirstCommit(kAdjustmentCommitPath, 90s);
    OrderAdjustmentDialog dialog(adjustmentInputs(true), &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.titleLabel()->text(), "Exchange #1042");
    EXPECT_EQ(dialog.quantityField(u"L1"_s)->text(), "0");
    typeIntoCorrectionField(dialog.quantityField(u"L1"_s), u"1"_s);
    typeIntoCorrectionField(dialog.reasonField(), u"Wrong size"_s);
    dialog.restockBox()->click();
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm"; }));
    EXPECT_EQ(dialog.previewTexts().at(4), "Return credit: MVR 12.50");

    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kAdjustmentCommitPath) == 1; }));
    drainEvents();
    // While the first attempt runs, the button already reads as the retry and does nothing.
    EXPECT_EQ(dialog.primaryButton()->text(), "Retry confirm");
    EXPECT_FALSE(dialog.primaryButton()->isEnabled());
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    clock.advance(61s);
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->isEnabled(); }));
    EXPECT_EQ(dialog.primaryButton()->text(), "Retry confirm");
    EXPECT_TRUE(dialog.errorLabel()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.errorLabel()->text().contains(u"timed out"_s))
        << dialog.errorLabel()->text().toStdString();
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_FALSE(dialog.reasonField()->isEnabled());
    EXPECT_FALSE(dialog.addProductButton()->isEnabled());
    EXPECT_FALSE(dialog.restockBox()->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    drainEvents();
    EXPECT_TRUE(dialog.isVisible()) << "neither Escape nor closing leaves an unknown outcome";
    const QString shown = saveOverWindow(&dialog, u"order_adjustment_retry_light"_s);
    EXPECT_FALSE(shown.isEmpty());

    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.result().has_value(); }));
    const QList<QByteArray> sent = rawBodies(kAdjustmentCommitPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], sent[1]) << "the retry is byte for byte the first attempt";
    // The backend stored the exchange once: one unit of the tea went back.
    EXPECT_EQ(json::member(json::member(servedOrder(), "line_items")[0], "quantity"), Json(2.0));
}

TEST_F(OrderCorrectionDialogsTest, AValidationRefusalUnlocksWithTheServersMessage)
{
    auto refusals = std::make_shared<int>(1);
    retail.onFilter(
        "POST", kAdjustmentCommitPath,
        [refusals](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            if ((*refusals)-- > 0)
                return FakeResponse::json(422, {{"message", "X"}});
            return next();
        });
    OrderAdjustmentDialog dialog(adjustmentInputs(false), &window);
    dialog.show();
    typeIntoCorrectionField(dialog.quantityField(u"L2"_s), u"0"_s);
    typeIntoCorrectionField(dialog.reasonField(), u"Out of stock"_s);
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm"; }));
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Review changes"; }));
    EXPECT_TRUE(dialog.errorLabel()->text().contains(u"X"_s))
        << dialog.errorLabel()->text().toStdString();
    EXPECT_TRUE(dialog.cancelButton()->isEnabled());
    EXPECT_TRUE(dialog.reasonField()->isEnabled());
    EXPECT_FALSE(dialog.previewSection()->isVisibleTo(&dialog));

    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm"; }));
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.result().has_value(); }));
    const QList<RecordedRequest> commits = retail.requests("POST", kAdjustmentCommitPath);
    ASSERT_EQ(commits.size(), 2);
    EXPECT_EQ(json::member(commits[0].json(), "idempotency_key"),
              json::member(commits[1].json(), "idempotency_key"));
    EXPECT_NE(json::member(commits[0].json(), "preview_token"),
              json::member(commits[1].json(), "preview_token"));
}

TEST_F(OrderCorrectionDialogsTest, ThePickerPagesAndShowsOnlyTheLatestSearch)
{
    const OrderAdjustmentCalls calls = orderAdjustmentCalls(container, u"o-7"_s);
    AdjustmentProductPicker picker({calls.searchProducts, u"A"_s, u"Order location"_s, u"MVR"_s},
                                   &window);
    picker.show();
    ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
    const RecordedRequest first = retail.requests("GET", u"/api/v1/products"_s).at(0);
    EXPECT_EQ(first.query.queryItemValue(u"location_id"_s), "A");
    EXPECT_EQ(first.query.queryItemValue(u"per_page"_s), "20");
    EXPECT_FALSE(first.query.hasQueryItem(u"search"_s));
    // Every third product has no stock at the location and is left out while "In stock" holds.
    EXPECT_EQ(picker.rows().size(), 14);
    EXPECT_EQ(picker.rows().at(0).subtitle, "SKU SKU-1 · 1 available");
    EXPECT_FALSE(picker.previousButton()->isEnabled());
    EXPECT_TRUE(picker.nextButton()->isEnabled()) << "a page of 20 may have a next one";

    picker.nextButton()->click();
    EXPECT_EQ(picker.page(), 1) << "the page changes with the answer";
    ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
    EXPECT_EQ(picker.page(), 2);
    EXPECT_FALSE(picker.nextButton()->isEnabled()) << "19 products: the last page";
    picker.inStockChip()->click();
    ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
    EXPECT_EQ(picker.page(), 1);
    EXPECT_EQ(picker.rows().size(), 20);
    EXPECT_FALSE(picker.rows().at(2).selectable);

    // An older, slower search answers last and is dropped.
    typeIntoCorrectionField(picker.searchField(), u"slow"_s);
    picker.search(1);
    typeIntoCorrectionField(picker.searchField(), u"fast"_s);
    QTest::keyClick(picker.searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !picker.isLoading(); }));
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 0; }));
    drainEvents();
    ASSERT_EQ(picker.rows().size(), 1);
    EXPECT_EQ(picker.rows().at(0).product.id(), "p-901");
    picker.chooseRow(0);
    ASSERT_TRUE(picker.choice().has_value());
    EXPECT_EQ(picker.choice()->variant.id(), "v-901");
    EXPECT_EQ(picker.choice()->title, "Product 901");
}

TEST_F(OrderCorrectionDialogsTest, DeliveryAddressIsReviewedThenStoredOnce)
{
    delayFirstCommit(kAddressCommitPath, 90s);
    DeliveryAddressDialog dialog(addressInputs(), &window);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.titleLabel()->text(), "Add delivery address · #1042");
    EXPECT_EQ(dialog.countryField()->text(), QString());
    EXPECT_EQ(dialog.countryField()->placeholderText(), "Select country");

    dialog.pressPrimary();
    drainEvents();
    EXPECT_EQ(dialog.countryError()->text(), "Select a country");
    EXPECT_EQ(dialog.fieldError(u"address1"_s)->text(), "Required");
    EXPECT_EQ(dialog.fieldError(u"city"_s)->text(), "Required");
    EXPECT_EQ(dialog.reasonError()->text(), "Required");
    EXPECT_TRUE(dialog.fieldError(u"first_name"_s)->isHidden());
    EXPECT_EQ(retail.count("POST", kAddressPreviewPath), 0);

    typeIntoCorrectionField(dialog.field(u"first_name"_s), u"Aisha"_s);
    typeIntoCorrectionField(dialog.field(u"address1"_s), u"Majeedhee Magu 4"_s);
    typeIntoCorrectionField(dialog.field(u"city"_s), u"Male"_s);
    typeIntoCorrectionField(dialog.field(u"province_code"_s), u"ab"_s);
    EXPECT_EQ(dialog.field(u"province_code"_s)->text(), "AB");
    typeIntoCorrectionField(dialog.field(u"zip"_s), u"   "_s);
    typeIntoCorrectionField(dialog.reasonField(), u"Customer wants delivery"_s);
    dialog.chooseCountry(u"Sri Lanka"_s, u"LK"_s);
    EXPECT_EQ(dialog.countryField()->text(), "Sri Lanka (LK)");
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm address"; }));
    const Json address =
        json::member(retail.requests("POST", kAddressPreviewPath).at(0).json(), "shipping_address");
    EXPECT_EQ(json::member(address, "province_code"), "AB");
    EXPECT_EQ(json::member(address, "zip"), nullptr);
    EXPECT_EQ(json::member(address, "country_code"), "LK");

    // Another country drops the preview at once.
    dialog.chooseCountry(u"Maldives"_s, u"MV"_s);
    EXPECT_EQ(dialog.primaryButton()->text(), "Review totals");
    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->text() == "Confirm address"; }));
    EXPECT_EQ(
        dialog.previewTexts(),
        QStringList({u"Current total: MVR 117.50"_s, u"New total: MVR 126.90"_s,
                     u"Current tax: MVR 0.00"_s, u"New tax: MVR 9.40"_s,
                     u"Shipping (unchanged): MVR 0.00"_s, u"Additional payment due: MVR 9.40"_s}));
    for (const bool dark : {false, true}) {
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_s : u"light"_s;
        EXPECT_FALSE(saveOverWindow(&dialog, u"order_adjustment_address_"_s + theme).isEmpty());
    }
    applyTheme(*qApp, AppTheme::light());

    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kAddressCommitPath) == 1; }));
    clock.advance(61s);
    ASSERT_TRUE(waitUntil([&] { return dialog.primaryButton()->isEnabled(); }));
    EXPECT_EQ(dialog.primaryButton()->text(), "Retry confirmation");
    EXPECT_FALSE(dialog.cancelButton()->isEnabled());
    EXPECT_FALSE(dialog.countryField()->isEnabled());
    dialog.pickCountry();
    EXPECT_EQ(dialog.countryChooser(), nullptr);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    dialog.pressPrimary();
    ASSERT_TRUE(waitUntil([&] { return dialog.result().has_value(); }));
    const QList<QByteArray> sent = rawBodies(kAddressCommitPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(json::member(*dialog.result(), "amount_due"), Json(9.4));
    EXPECT_EQ(json::member(json::member(servedOrder(), "shipping_address"), "city"), "Male");
}
