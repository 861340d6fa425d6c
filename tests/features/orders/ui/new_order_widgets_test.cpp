// The new order screen's controls offscreen against the loopback backend on a fake clock: the
// product picker's pause, query and labels with the out-of-stock refusal, the line card's and
// custom item's number rules, the totals rows, the location chooser's narrowing, the saved
// addresses sheet, the shipping method card and the rates sheet; pictured in both themes.

#include "features/orders/state/new_order_pickers.h"
#include "features/orders/state/order_perms.h"
#include "features/orders/ui/new_order_address_widgets.h"
#include "features/orders/ui/new_order_choosers.h"
#include "features/orders/ui/new_order_line_widgets.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/line_icon.h"
#include "ui_common/product_image.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kNewOrderWidgetsSearch = QStringLiteral("/api/v1/products/search");
const QString kNewOrderWidgetsRates = QStringLiteral("/api/v1/shipping/calculate");

QString newOrderWidgetsMoney(qint64 cents)
{
    return u"MVR "_qs + formatAmountCents(cents);
}

Json newOrderWidgetsProduct(const std::string &id, Json variants)
{
    return {{"id", id}, {"title", "Product " + id}, {"variants", std::move(variants)}};
}

Json newOrderWidgetsWithImages(Json product)
{
    product["images"] = Json::array({{{"id", "i-1"}, {"src", "https://img.test/rice-1.jpg"}},
                                     {{"id", "i-2"}, {"src", "https://img.test/rice-2.jpg"}}});
    return product;
}

class NewOrderWidgetsTest : public SessionRestoreFixture {
protected:
    NewOrderWidgetsTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        auth->set(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = "11", .name = "Demo", .currency = u"MVR"_qs})}));
        window.resize(1000, 800);
        window.show();
    }
    ~NewOrderWidgetsTest() override
    {
        window.close();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    static QMessageBox *openBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }
    static QStringList rowTitles(QListWidget *list)
    {
        QStringList titles;
        for (int i = 0; i < list->count(); ++i) {
            if (auto *label =
                    list->itemWidget(list->item(i))->findChild<QLabel *>(u"newOrderPickerTitle"_qs))
                titles << label->text();
        }
        return titles;
    }
    static QString rowSubtitle(QListWidget *list, int row)
    {
        auto *label =
            list->itemWidget(list->item(row))->findChild<QLabel *>(u"newOrderPickerSubtitle"_qs);
        return label ? label->text() : QString();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    QWidget window;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(NewOrderWidgetsTest, TheProductPickerSearchesAfterAPauseAtTheLocationAndRefusesNoStock)
{
    retail.onJson(
        "GET", kNewOrderWidgetsSearch,
        {{"data",
          Json::array(
              {newOrderWidgetsProduct("backorder", Json::array({{{"id", "v-b"},
                                                                 {"title", "Default"},
                                                                 {"price", 5},
                                                                 {"inventory_policy", "continue"},
                                                                 {"sku", "BO-1"}}})),
               newOrderWidgetsProduct("unknown", Json::array({{{"id", "v-u"},
                                                               {"title", "Default"},
                                                               {"price", 7},
                                                               {"inventory_policy", "deny"}}})),
               newOrderWidgetsWithImages(newOrderWidgetsProduct(
                   "rice", Json::array({{{"id", "v-r"},
                                         {"title", "Loose"},
                                         {"price", 3},
                                         {"sell_by_weight", true},
                                         {"inventory_selling_quantity", 2.5},
                                         {"inventory_selling_unit_code", "kg"}},
                                        {{"id", "v-r2"},
                                         {"title", "Bag"},
                                         {"price", 9},
                                         {"location_inventory_quantity", 0}}})))})}});
    auto *picker =
        new NewOrderProductPicker(container, clock, u"L1"_qs, newOrderWidgetsMoney, &window);
    picker->show();
    std::optional<NewOrderLine> picked;
    QObject::connect(picker, &NewOrderProductPicker::picked,
                     [&](const NewOrderLine &line) { picked = line; });
    EXPECT_EQ(picker->searchField()->placeholderText(), u"Search by name, SKU or barcode"_qs);
    EXPECT_EQ(picker->emptyLabel()->text(), u"Start typing to find products."_qs);

    picker->searchField()->setText(u"   "_qs);
    clock.advance(300ms);
    drainEvents();
    EXPECT_EQ(picker->emptyLabel()->text(), u"No matches."_qs);
    EXPECT_EQ(retail.count("GET", kNewOrderWidgetsSearch), 0) << "blanks send nothing";

    picker->searchField()->setText(u"ri"_qs);
    clock.advance(200ms);
    picker->searchField()->setText(u"rice"_qs);
    clock.advance(299ms);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kNewOrderWidgetsSearch), 0);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return picker->list()->count() == 3; }))
        << retail.count("GET", kNewOrderWidgetsSearch) << " busy " << picker->search().isBusy();
    ASSERT_EQ(retail.count("GET", kNewOrderWidgetsSearch), 1);
    // Each row leads with its product's thumbnail, which opens the product's photos.
    const auto *riceRow = picker->list()->itemWidget(picker->list()->item(2));
    ASSERT_NE(riceRow, nullptr);
    const auto *thumb = riceRow->findChild<ProductImageThumb *>();
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->viewerUrls(),
              (QStringList{u"https://img.test/rice-1.jpg"_qs, u"https://img.test/rice-2.jpg"_qs}));
    const RecordedRequest sent = retail.requests("GET", kNewOrderWidgetsSearch).first();
    EXPECT_EQ(sent.queryValue(u"q"_qs), u"rice"_qs);
    EXPECT_EQ(sent.queryValue(u"limit"_qs), u"20"_qs);
    EXPECT_EQ(sent.queryValue(u"location_id"_qs), u"L1"_qs);
    EXPECT_EQ(rowSubtitle(picker->list(), 0), u"BO-1 · Backorder OK"_qs);
    EXPECT_EQ(rowSubtitle(picker->list(), 1), u"Stock unknown at this location"_qs);
    EXPECT_EQ(rowSubtitle(picker->list(), 2), u"2 variants · 2.500 kg in stock"_qs);

    auto refused = picker->choose(1);
    ASSERT_TRUE(waitUntil([] { return openBox() != nullptr; }));
    EXPECT_EQ(openBox()->windowTitle(), u"Out of stock"_qs);
    openBox()->button(QMessageBox::Ok)->click();
    await(std::move(refused));
    EXPECT_FALSE(picked);

    await(picker->choose(0));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->variantId, u"v-b"_qs);
    EXPECT_EQ(picked->title, u"Product backorder"_qs);
    EXPECT_EQ(picked->priceCents, 500);
}

TEST_F(NewOrderWidgetsTest, TheVariantPickerDisablesWhatCannotBeSold)
{
    const ProductModel product = ProductModel::fromJson(newOrderWidgetsProduct(
        "tee",
        Json::array(
            {{{"id", "a"}, {"title", "Small"}, {"price", 10}, {"location_inventory_quantity", 0}},
             {{"id", "b"},
              {"title", "Large"},
              {"price", 12},
              {"location_inventory_quantity", 5}}})));
    NewOrderVariantPicker picker(product, newOrderWidgetsMoney,
                                 [](const VariantModel &v) { return newOrderVariantSellable(v); });
    std::optional<int> chosen;
    QObject::connect(&picker, &NewOrderVariantPicker::chosen, [&](int i) { chosen = i; });
    ASSERT_EQ(picker.list()->count(), 2);
    EXPECT_FALSE(picker.list()->item(0)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(picker.list()->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(rowSubtitle(picker.list(), 0), u"Out of stock"_qs);
    EXPECT_EQ(rowSubtitle(picker.list(), 1), u"5 in stock"_qs);
    Q_EMIT picker.list()->itemClicked(picker.list()->item(0));
    EXPECT_FALSE(chosen);
    Q_EMIT picker.list()->itemClicked(picker.list()->item(1));
    EXPECT_EQ(chosen, 1);
}

TEST_F(NewOrderWidgetsTest, TheLineCardAndCustomItemIgnoreNumbersOutOfRange)
{
    NewOrderLine line = newOrderCustomLine(u"Alteration"_qs, 1250, 1.5);
    NewOrderLineTile tile(line, newOrderWidgetsMoney, false);
    EXPECT_EQ(tile.qtyField()->text(), u"1.500"_qs);
    EXPECT_EQ(tile.priceField()->text(), u"12.50"_qs);
    EXPECT_FALSE(tile.priceField()->isReadOnly()) << "a custom line's price is its own";
    QList<double> qtys;
    QList<qint64> prices;
    QObject::connect(&tile, &NewOrderLineTile::qtyChanged, [&](double q) { qtys << q; });
    QObject::connect(&tile, &NewOrderLineTile::priceChanged, [&](qint64 p) { prices << p; });
    tile.qtyField()->clear();
    QTest::keyClicks(tile.qtyField(), u"0"_qs);
    tile.priceField()->clear();
    QTest::keyClicks(tile.priceField(), u"0"_qs);
    EXPECT_TRUE(qtys.isEmpty());
    EXPECT_EQ(prices, QList<qint64>({0}));
    tile.priceField()->clear();
    QTest::keyClicks(tile.priceField(), u"12.345"_qs);
    EXPECT_EQ(prices.last(), 1235) << "a typed price becomes cents once, as the total shows it";

    NewOrderLine product;
    product.variantId = u"v"_qs;
    product.title = u"Tee"_qs;
    product.priceCents = 1000;
    NewOrderLineTile fixed(product, newOrderWidgetsMoney, false);
    EXPECT_TRUE(fixed.priceField()->isReadOnly()) << "without the price override right";
    NewOrderLineTile open(product, newOrderWidgetsMoney, true);
    EXPECT_FALSE(open.priceField()->isReadOnly());
    EXPECT_EQ(open.totalLabel()->text(), u"MVR 10.00"_qs);

    NewOrderCustomLineDialog dialog(&window);
    dialog.descriptionField()->setText(u"  Gift wrap  "_qs);
    dialog.submit();
    EXPECT_FALSE(dialog.result()) << "an empty price does nothing";
    dialog.priceField()->setText(u"4"_qs);
    dialog.qtyField()->clear();
    dialog.submit();
    ASSERT_TRUE(dialog.result());
    EXPECT_EQ(dialog.result()->title, u"Gift wrap"_qs);
    EXPECT_EQ(dialog.result()->qty, 1);
    EXPECT_TRUE(dialog.result()->isCustom);
}

TEST_F(NewOrderWidgetsTest, TheCustomItemTakesOnlyFiguresThatReadAndRoundsThePriceAsTyped)
{
    const struct {
        const char *price;
        const char *qty;
        std::optional<qint64> priceCents; // none: the dialog stays open
        double qty_;
        const char *priceProblem = "";
        const char *qtyProblem = "";
    } cases[] = {
        {"4", "1.2.3", std::nullopt, 0, "", "Enter a number."},
        {"4", "1.2345", std::nullopt, 0, "", "Use at most 3 decimals."},
        {"4", "..", std::nullopt, 0, "", "Enter a number."},
        {"1.2.3", "1", std::nullopt, 0, "Enter a number.", ""},
        {"", "1", std::nullopt, 0, "Enter a number.", ""},
        {"4.005", "2", 401, 2},
        {"10.075", "0.5", 1008, 0.5},
        {" 4 ", "", 400, 1},
        {"4", "1.125", 400, 1.125},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.price) + " x " + c.qty);
        NewOrderCustomLineDialog dialog(&window);
        dialog.descriptionField()->setText(u"Gift wrap"_qs);
        dialog.priceField()->setText(QString::fromLatin1(c.price));
        dialog.qtyField()->setText(QString::fromLatin1(c.qty));
        dialog.submit();
        EXPECT_EQ(dialog.priceProblem()->text(), QString::fromLatin1(c.priceProblem));
        EXPECT_EQ(dialog.qtyProblem()->text(), QString::fromLatin1(c.qtyProblem));
        EXPECT_EQ(dialog.qtyProblem()->isVisibleTo(&dialog), *c.qtyProblem != '\0');
        ASSERT_EQ(dialog.result().has_value(), c.priceCents.has_value());
        if (!c.priceCents)
            continue;
        EXPECT_EQ(dialog.result()->priceCents, *c.priceCents);
        EXPECT_EQ(dialog.result()->qty, c.qty_);
    }
}

TEST_F(NewOrderWidgetsTest, TheTotalsCardShowsOnlyTheRowsThatCarryAnAmount)
{
    NewOrderTotalsCard card;
    const auto money = [](qint64 cents) { return newOrderWidgetsMoney(cents); };
    card.setTotals({.subtotal = 3000, .shippingLabel = std::nullopt, .total = 3000}, money);
    EXPECT_EQ(card.rows(), (QList<QPair<QString, QString>>{{u"Subtotal"_qs, u"MVR 30.00"_qs},
                                                           {u"Total"_qs, u"MVR 30.00"_qs}}));
    card.setTotals({.subtotal = 10000,
                    .automaticDiscount = 1000,
                    .manualDiscount = 1250,
                    .shipping = 0,
                    .shippingLabel = u"Pickup courier"_qs,
                    .total = 7750,
                    .busy = true},
                   money);
    EXPECT_EQ(card.rows(),
              (QList<QPair<QString, QString>>{{u"Subtotal"_qs, u"MVR 100.00"_qs},
                                              {u"Automatic discount"_qs, u"- MVR 10.00"_qs},
                                              {u"Manual discount"_qs, u"- MVR 12.50"_qs},
                                              {u"Shipping · Pickup courier"_qs, u"Free"_qs},
                                              {u"Total"_qs, u"MVR 77.50"_qs}}));
    EXPECT_FALSE(card.busyBar()->isHidden());
}

TEST_F(NewOrderWidgetsTest, ChoosersNarrowLocationsAndShowTheCustomerAndChips)
{
    NewOrderLocationDropdown pickup(u"Pickup location"_qs, LineIcon::storefront, true);
    const QList<LocationModel> none = {
        LocationModel::fromJson({{"id", "L1"}, {"name", "Male"}}),
        LocationModel::fromJson({{"id", "L2"}, {"name", "Hulhumale"}, {"is_active", false}})};
    pickup.setSource({.loading = false, .error = std::nullopt, .locations = none}, u"L9"_qs);
    EXPECT_EQ(pickup.offeredIds(), QStringList{u"L1"_qs}) << "no pickup location: all active";
    EXPECT_EQ(pickup.combo()->currentIndex(), -1) << "an unknown location chooses nothing";
    pickup.setSource({.loading = false,
                      .error = std::nullopt,
                      .locations = {LocationModel::fromJson(
                          {{"id", "L2"}, {"name", "H"}, {"is_active", false}})}},
                     std::nullopt);
    EXPECT_EQ(pickup.stateLabel()->text(), u"No active locations available."_qs);
    pickup.setSource({.loading = false, .error = u"boom"_qs, .locations = {}}, std::nullopt);
    EXPECT_EQ(pickup.stateLabel()->text(), u"Could not load locations"_qs);

    NewOrderCustomerCard card;
    EXPECT_EQ(card.title()->text(), u"Pick or create a customer"_qs);
    card.setCustomer(CustomerModel::fromJson({{"id", "c"}, {"email", "x@y.mv"}}));
    EXPECT_EQ(card.badge()->text(), u"?"_qs);
    EXPECT_EQ(card.subtitle()->text(), u"x@y.mv"_qs);
    EXPECT_EQ(card.clearButton()->toolTip(), u"Remove customer"_qs);

    NewOrderChips chips;
    chips.setOptions(newOrderChannelOptions(), int(OrderSourceChannel::phone));
    QList<int> chosen;
    QObject::connect(&chips, &NewOrderChips::chosen, [&](int v) { chosen << v; });
    chips.chip(u"Phone call"_qs)->click();
    chips.chip(u"WhatsApp"_qs)->click();
    const QList<int> expected{int(OrderSourceChannel::phone), int(OrderSourceChannel::whatsapp)};
    EXPECT_EQ(chosen, expected);
    chips.setOptions(newOrderPaymentOptions({NewOrderPayment::unpaid, NewOrderPayment::cash}),
                     int(NewOrderPayment::unpaid));
    EXPECT_EQ(chips.selectedLabel(), u"Unpaid (send later)"_qs);

    NewOrderPickupCard time;
    EXPECT_EQ(time.row()->text(), u"Set pickup time (optional)"_qs);
    time.setPickupAt(QDateTime(QDate(2026, 12, 18), QTime(9, 5)));
    EXPECT_EQ(time.row()->text(), u"Fri 18 Dec, 09:05"_qs);
}

TEST_F(NewOrderWidgetsTest, SavedAddressesAndTheShippingMethodCardReadTheirAddresses)
{
    const QList<CustomerAddress> addresses{
        CustomerAddress::fromJson({{"id", "a1"}, {"first_name", "Ali"}, {"address1", "One"}}),
        CustomerAddress::fromJson({{"id", "a2"}, {"address1", "Two"}, {"city", "Male"}}),
        CustomerAddress::fromJson({{"id", "a3"}, {"country", "Maldives"}}),
    };
    NewOrderSavedAddressPicker picker(addresses, u"a2"_qs, u"a3"_qs);
    const auto rowOf = [&](int i) { return picker.list()->itemWidget(picker.list()->item(i)); };
    EXPECT_EQ(rowOf(0)->findChild<QLabel *>(u"newOrderSavedTitle"_qs)->text(), u"Ali"_qs);
    EXPECT_EQ(rowOf(2)->findChild<QLabel *>(u"newOrderSavedTitle"_qs)->text(), u"Address 3"_qs);
    EXPECT_TRUE(rowOf(1)->findChild<QLabel *>(u"newOrderSavedDefault"_qs));
    EXPECT_FALSE(rowOf(0)->findChild<QLabel *>(u"newOrderSavedDefault"_qs));
    EXPECT_TRUE(rowOf(2)->findChild<QLabel *>(u"newOrderSavedCurrent"_qs));

    EXPECT_EQ(newOrderAddressTitle(addresses[2]), u"(no street)"_qs);
    EXPECT_EQ(newOrderAddressLines(addresses[2]), u"Maldives"_qs);

    NewOrderShippingMethodCard method;
    method.setValues(std::nullopt, u"MVR"_qs, false);
    EXPECT_EQ(method.subtitleLabel()->text(), u"Add address and items first"_qs);
    EXPECT_FALSE(method.row()->isEnabled());
    method.setValues(std::nullopt, u"MVR"_qs, true);
    EXPECT_EQ(method.subtitleLabel()->text(), u"Choose from configured rates"_qs);
    method.setValues(SelectedShippingMethod::fromRate(
                         ShippingRate::fromJson({{"id", "r"}, {"name", "Courier"}})),
                     u"MVR"_qs, true);
    EXPECT_EQ(method.subtitleLabel()->text(), u"Free"_qs);
    EXPECT_EQ(method.removeButton()->toolTip(), u"Remove shipping"_qs);

    NewOrderBillingSection billing;
    billing.setValues(true, false, addresses[0], true);
    EXPECT_TRUE(billing.card()->isHidden()) << "same as shipping shows no billing card";
    EXPECT_TRUE(billing.hintLabel()->text().startsWith(u"Turn off to capture"_qs));
}

TEST_F(NewOrderWidgetsTest, TheRatesSheetAsksOnceAndMarksTheChosenRate)
{
    retail.onJson("POST", kNewOrderWidgetsRates,
                  {{"data",
                    {{"rates", Json::array({{{"id", "r1"},
                                             {"name", "Standard"},
                                             {"price", 10},
                                             {"calculated_price", 12.5},
                                             {"estimated_days_min", 2},
                                             {"estimated_days_max", 4}},
                                            {{"id", "r2"},
                                             {"name", "Courier"},
                                             {"price", 60},
                                             {"estimated_days_min", 0},
                                             {"estimated_days_max", 0},
                                             {"description", "Before 6 pm"}}})}}}});
    const auto current = SelectedShippingMethod::fromRate(
        ShippingRate::fromJson({{"id", "r2"}, {"name", "Courier"}, {"price", 60}}));
    NewOrderShippingPicker picker(container, u"MV"_qs, u"K"_qs, 150, u"MVR"_qs, current);
    EXPECT_EQ(picker.destinationLabel()->text(), u"Destination: MV · K"_qs);
    ASSERT_TRUE(
        waitUntil([&] { return picker.quote().phase() == NewOrderShippingQuote::Phase::loaded; }));
    const QList<NewOrderShippingPicker::RateRow> rows = picker.rateRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].price, u"MVR 12.50"_qs);
    EXPECT_EQ(rows[0].detail, u"2–4 days"_qs);
    EXPECT_FALSE(rows[0].checked);
    EXPECT_EQ(rows[1].detail, u"Same day · Before 6 pm"_qs);
    EXPECT_TRUE(rows[1].checked);
    const Json body = retail.requests("POST", kNewOrderWidgetsRates).first().json();
    EXPECT_EQ(body, Json::parse(R"({"country_code": "MV", "province_code": "K",
                                    "order_total": 150.0})"));
    std::optional<SelectedShippingMethod> chosen;
    QObject::connect(&picker, &NewOrderShippingPicker::chosen,
                     [&](const SelectedShippingMethod &m) { chosen = m; });
    Q_EMIT picker.list()->itemClicked(picker.list()->item(0));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->priceCents(), 1250);
    EXPECT_EQ(chosen->code(), u"standard"_qs);
    EXPECT_EQ(retail.count("POST", kNewOrderWidgetsRates), 1);

    retail.onJson("POST", kNewOrderWidgetsRates, {{"data", {{"rates", Json::array()}}}});
    NewOrderShippingPicker empty(container, u"MV"_qs, std::nullopt, 0, u"MVR"_qs, std::nullopt);
    EXPECT_EQ(empty.destinationLabel()->text(), u"Destination: MV"_qs);
    ASSERT_TRUE(
        waitUntil([&] { return empty.quote().phase() == NewOrderShippingQuote::Phase::loaded; }));
    EXPECT_TRUE(empty.emptyLabel()->text().startsWith(u"No shipping rates available"_qs));
}
