// The order sheet's fulfilment groups, fulfilment rows and customer assignment off screen
// over the loopback backend (its demo fulfilment routes laid over the orders a test serves):
// what each write sends, that it is sent once however often it is pressed, what a refusal
// shows, and pictures of each part at 1280 x 800 in both themes.

#include "features/orders/ui/assign_customer_dialog.h"
#include "features/orders/ui/change_fulfillment_location_dialog.h"
#include "features/orders/ui/edit_fulfillment_dialog.h"
#include "features/orders/ui/order_fulfillment_groups.h"
#include "features/orders/ui/order_fulfillment_tile.h"

#include "features/auth/state/auth_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/order_dialog_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kFulfilmentOrderPath = u"/api/v1/orders/o-7"_s;
const QString kMovePath = u"/api/v1/orders/o-7/fulfillment-location"_s;
const QString kAssignPath = u"/api/v1/orders/o-7/assign-customer"_s;
const QString kTrackingPath = u"/api/v1/orders/o-7/fulfillments/f-1"_s;
const QString kCancelPath = u"/api/v1/orders/o-7/fulfillments/f-1/cancel"_s;
const QString kSearchPath = u"/api/v1/customers/search"_s;

Json fulfilmentTestLine(const char *id, const char *title, Json location, Json status = nullptr)
{
    Json line = {{"id", id},
                 {"title", title},
                 {"quantity", 2},
                 {"price", 12.5},
                 {"fulfillment_status", status}};
    if (location.is_object()) {
        line["location_id"] = location["id"];
        line["location"] = location;
    }
    return line;
}

Json fulfilmentTestLocation(const char *id, const char *name, bool online = true)
{
    return {{"id", id}, {"name", name}, {"is_active", true}, {"fulfills_online_orders", online}};
}

// An online order over two locations and one line without any.
Json fulfilmentTestOrder()
{
    Json a = fulfilmentTestLocation("A", "A");
    Json b = fulfilmentTestLocation("B", "B");
    Json tea = fulfilmentTestLine("l-1", "Green tea", a);
    tea["variant_title"] = "250 g";
    return {{"id", "o-7"},
            {"order_number", 1042},
            {"order_name", "#1042"},
            {"source_name", "web"},
            {"financial_status", "paid"},
            {"is_paid", true},
            {"fulfillment_status", "partial"},
            {"fulfillment_type", "shipping"},
            {"supports_location_fulfillment", true},
            {"currency", "MVR"},
            {"line_items", Json::array({tea, fulfilmentTestLine("l-2", "Honey jar", a, "fulfilled"),
                                        fulfilmentTestLine("l-3", "Rice 5 kg", b),
                                        fulfilmentTestLine("l-4", "Gift wrap", nullptr)})},
            {"created_at", "2026-12-15T06:00:00Z"},
            {"updated_at", "2026-12-15T07:00:00.000000Z"}};
}

Json fulfilmentTestRecord()
{
    return {{"id", "f-1"},
            {"status", "success"},
            {"tracking_company", "DHL"},
            {"tracking_number", "TN1"},
            {"tracking_url", "https://track.example/TN1"},
            {"location", fulfilmentTestLocation("A", "A")},
            {"notify_customer", true},
            {"created_at", "2026-12-15T07:30:00Z"}};
}

class OrderFulfillmentWidgetsTest : public OrderDialogFixture {
protected:
    OrderFulfillmentWidgetsTest()
    {
        retail.onJson("GET", kFulfilmentOrderPath, {{"data", fulfilmentTestOrder()}});
        retail.onJson("GET", u"/api/v1/orders/o-7/fulfillments"_s,
                      {{"data", Json::array({fulfilmentTestRecord()})}});
        retail.onJson("GET", u"/api/v1/inventory/locations"_s,
                      {{"data", Json::array({fulfilmentTestLocation("A", "A"),
                                             fulfilmentTestLocation("B", "B"),
                                             fulfilmentTestLocation("C", "Counter", false)})}});
        retail.onJson("GET", u"/api/v1/customers/:id"_s,
                      {{"data",
                        {{"id", 4},
                         {"first_name", "Aliya"},
                         {"last_name", "Rasheed"},
                         {"email", "aliya@example.com"},
                         {"phone", "+960 777 1234"}}}});
        retail.onJson("GET", kSearchPath,
                      {{"data",
                        {{"customers", Json::array({Json{{"id", 3}, {"email", "ali@example.com"}},
                                                    Json{{"id", 4},
                                                         {"first_name", "Aliya"},
                                                         {"last_name", "Rasheed"},
                                                         {"email", "aliya@example.com"},
                                                         {"phone", "+960 777 1234"}}})}}}});
        retail.onJson("GET", u"/api/v1/loyalty/settings"_s, {{"data", {{"enabled", true}}}});
        registerDemoOrderFulfilmentRoutes(retail);
    }
    void SetUp() override
    {
        OrderDialogFixture::SetUp();
        column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
    }

    OrderModel order() { return OrderModel::fromJson(fulfilmentTestOrder()); }
    void showWindow()
    {
        column->addStretch(1);
        OrderDialogFixture::showWindow();
    }
    template<typename D> D *shownDialog(std::function<bool(D *)> ready = {})
    {
        D *dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible())
                    dialog = d;
            }
            return dialog && (!ready || ready(dialog));
        }));
        return dialog;
    }
    static bool locationsLoaded(ChangeFulfillmentLocationDialog *d)
    {
        return !d->loadingBar()->isVisibleTo(d);
    }
    QString snackText()
    {
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            for (SnackBar *bar : w->findChildren<SnackBar *>())
                texts << bar->text();
        }
        return texts.join(u'|');
    }
    QList<Json> bodies(const QByteArray &method, const QString &path)
    {
        QList<Json> out;
        for (const RecordedRequest &request : retail.requests(method, path))
            out << request.json();
        return out;
    }
    // The order as the backend serves it now.
    Json servedOrder() { return servedOrderAt(kFulfilmentOrderPath); }
    // `host` dimmed with `dialog` drawn over its middle, as the user sees it.
    static QString saveOverWindow(QWidget *host, QDialog *dialog, const QString &name)
    {
        const QString path = saveShownOver(host, dialog, name);
        dialog->hide();
        return path;
    }

    QVBoxLayout *column = nullptr;
};

} // namespace

TEST_F(OrderFulfillmentWidgetsTest, MoveReservationSendsTheGroupsOutstandingLinesOnce)
{
    QList<QStringList> fulfilled;
    auto *groups = new OrderFulfillmentGroups(
        container, order(), true,
        [&fulfilled](QList<LineItemModel> lines, QString location) -> QCoro::Task<bool> {
            QStringList ids;
            for (const LineItemModel &line : lines)
                ids << line.id();
            fulfilled << (ids << location);
            co_return true;
        },
        &window);
    int changed = 0;
    QObject::connect(groups, &OrderFulfillmentGroups::changed, [&changed] { ++changed; });
    column->addWidget(groups);
    showWindow();

    ASSERT_EQ(groups->groupHeadings().size(), 3);
    EXPECT_EQ(groups->groupHeadings()[0]->text(), "Fulfill from: A");
    EXPECT_EQ(groups->groupHeadings()[2]->text(), "Fulfill from: Location not recorded");
    EXPECT_FALSE(groups->serverNotice()->isVisibleTo(groups));

    QPushButton *change = groups->changeLocationButtons()[0];
    ASSERT_NE(change, nullptr);
    change->click();
    change->click();
    groups->changeGroupLocation(1);
    auto *dialog = shownDialog<ChangeFulfillmentLocationDialog>(locationsLoaded);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(groups->isBusy());
    EXPECT_FALSE(change->isEnabled());
    // An online order: "Counter" serves only the till, "A" holds the lines now.
    ASSERT_EQ(dialog->eligibleLocations().size(), 1);
    EXPECT_EQ(dialog->eligibleLocations()[0].name(), "B");
    EXPECT_FALSE(dialog->moveButton()->isEnabled());
    dialog->selectLocation(u"B"_s);
    ASSERT_TRUE(dialog->moveButton()->isEnabled());
    dialog->moveButton()->click();
    dialog->moveButton()->click();

    ASSERT_TRUE(waitUntil([&] { return changed == 1 && !groups->isBusy(); }));
    EXPECT_EQ(bodies("PATCH", kMovePath),
              QList<Json>({Json{{"line_item_ids", {"l-1"}},
                                {"location_id", "B"},
                                {"reason", "Fulfillment reassigned to B"},
                                {"expected_updated_at", "2026-12-15T07:00:00.000000Z"}}}));
    EXPECT_EQ(snackText(), "Fulfillment updated");
    drainEvents();
    EXPECT_EQ(retail.count("PATCH", kMovePath), 1) << "pressed four times, sent once";

    // The move shows in the next copy of the order; the old copy is now refused.
    const Json reloaded = servedOrder();
    groups->setOrder(OrderModel::fromJson(reloaded));
    // Groups follow the line order: the moved first line now opens B's group.
    EXPECT_EQ(groups->groupHeadings()[0]->text(), "Fulfill from: B");
    EXPECT_EQ(groups->groupHeadings()[1]->text(), "Fulfill from: A");
    EXPECT_EQ(groups->changeLocationButtons()[1], nullptr) << "A holds only a fulfilled line";

    groups->fulfillButtons()[0]->click();
    ASSERT_TRUE(waitUntil([&] { return changed == 2; }));
    EXPECT_EQ(fulfilled, QList<QStringList>({{"l-1", "l-3", "B"}}));
}

TEST_F(OrderFulfillmentWidgetsTest, ACancelledMoveSendsNothingAndARefusalIsShown)
{
    auto *groups = new OrderFulfillmentGroups(container, order(), true, {}, &window);
    int changed = 0;
    QObject::connect(groups, &OrderFulfillmentGroups::changed, [&changed] { ++changed; });
    column->addWidget(groups);
    showWindow();
    EXPECT_EQ(groups->fulfillButtons()[0], nullptr) << "no fulfil action given";

    groups->changeLocationButtons()[0]->click();
    auto *dialog = shownDialog<ChangeFulfillmentLocationDialog>(locationsLoaded);
    ASSERT_NE(dialog, nullptr);
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !groups->isBusy(); }));
    drainEvents();
    EXPECT_EQ(retail.count("PATCH", kMovePath), 0);
    EXPECT_EQ(snackText(), "");

    retail.onJson("PATCH", kMovePath, {{"message", "Not enough stock at B."}}, 422);
    groups->changeLocationButtons()[0]->click();
    dialog = shownDialog<ChangeFulfillmentLocationDialog>(locationsLoaded);
    ASSERT_NE(dialog, nullptr);
    dialog->selectLocation(u"B"_s);
    dialog->moveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !groups->isBusy(); }));
    EXPECT_TRUE(snackText().startsWith(u"Fulfillment failed: "_s)) << snackText().toStdString();
    EXPECT_TRUE(snackText().contains(u"Not enough stock at B."_s));
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(groups->changeLocationButtons()[0]->isEnabled());
}

TEST_F(OrderFulfillmentWidgetsTest, TheLocationChooserRetriesAFailedLoad)
{
    retail.onSequence(
        "GET", u"/api/v1/inventory/locations"_s,
        {FakeResponse::json(500, {{"message", "Locations are down."}}),
         FakeResponse::json(
             200, {{"data", Json::array({fulfilmentTestLocation("C", "Counter", false)})}})});
    showWindow();
    // A till order may be served from a location that does not serve online orders.
    Json till = fulfilmentTestOrder();
    till["source_name"] = "pos";
    ChangeFulfillmentLocationDialog dialog(container, OrderModel::fromJson(till), u"A"_s, &window);
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return dialog.retryButton()->isVisibleTo(&dialog); }));
    EXPECT_TRUE(dialog.messageLabel()->text().startsWith(u"Could not load locations: "_s));
    EXPECT_TRUE(dialog.messageLabel()->text().contains(u"Locations are down."_s));
    EXPECT_FALSE(dialog.moveButton()->isEnabled());
    dialog.retryButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.locationField()->isVisibleTo(&dialog); }));
    EXPECT_EQ(dialog.locationField()->itemText(0), "Counter");
    EXPECT_FALSE(dialog.retryButton()->isVisibleTo(&dialog));
}

TEST_F(OrderFulfillmentWidgetsTest, ATrackingEditSendsWhatChangedAndACancelAsksFirst)
{
    auto *tile = new OrderFulfillmentTile(
        container, u"o-7"_s, FulfillmentModel::fromJson(fulfilmentTestRecord()), true, &window);
    QList<FulfillmentModel> changes;
    QObject::connect(tile, &OrderFulfillmentTile::changed,
                     [&changes](const FulfillmentModel &f) { changes << f; });
    column->addWidget(tile);
    showWindow();
    EXPECT_EQ(tile->titleLabel()->text(), "Success");
    const QStringList shown = tile->detailTexts();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.mid(0, 3), QStringList({"From: A", "DHL · TN1", "https://track.example/TN1"}));
    ASSERT_NE(tile->menuButton(), nullptr);

    // Saved untouched: nothing to send.
    tile->editTracking();
    auto *edit = shownDialog<EditFulfillmentDialog>();
    ASSERT_NE(edit, nullptr);
    edit->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snackText() == u"No changes"_s; }));
    EXPECT_EQ(retail.count("PATCH", kTrackingPath), 0);
    EXPECT_TRUE(changes.isEmpty());

    // A cleared field is sent as null, so the server forgets it.
    tile->editTracking();
    edit = shownDialog<EditFulfillmentDialog>();
    ASSERT_NE(edit, nullptr);
    edit->urlField()->clear();
    edit->numberField()->setText(u"  TN2 "_s);
    edit->saveButton()->click();
    edit->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1 && !tile->isBusy(); }));
    EXPECT_EQ(bodies("PATCH", kTrackingPath),
              QList<Json>({Json{{"tracking_number", "TN2"}, {"tracking_url", nullptr}}}));
    EXPECT_EQ(snackText(), "Update tracking succeeded");
    EXPECT_EQ(tile->detailTexts().mid(0, 2), QStringList({"From: A", "DHL · TN2"}));
    EXPECT_EQ(tile->detailTexts().size(), 3) << "the URL is gone";

    // "Keep" sends nothing.
    tile->cancelFulfillment();
    auto *question = shownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), "Cancel fulfillment?");
    question->cancelButton()->click();
    drainEvents();
    EXPECT_EQ(retail.count("POST", kCancelPath), 0);

    tile->cancelFulfillment();
    question = shownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }));
    EXPECT_EQ(retail.count("POST", kCancelPath), 1);
    EXPECT_EQ(snackText(), "Cancel fulfillment succeeded");
    EXPECT_TRUE(tile->fulfillment().isCancelled());
    tile->titleLabel()->ensurePolished();
    EXPECT_TRUE(tile->titleLabel()->font().strikeOut());
    EXPECT_EQ(tile->menuButton(), nullptr) << "a cancelled fulfilment offers nothing";

    // Without the permission a row has no menu at all.
    OrderFulfillmentTile readOnly(container, u"o-7"_s,
                                  FulfillmentModel::fromJson(fulfilmentTestRecord()), false);
    EXPECT_EQ(readOnly.menuButton(), nullptr);
}

TEST_F(OrderFulfillmentWidgetsTest, AssigningSearchesFromTwoCharactersAndSendsTheChoiceOnce)
{
    showWindow();
    std::optional<std::optional<OrderModel>> outcome;
    auto run = [&]() -> QCoro::Task<> {
        auto assigning = assignOrderCustomer(&window, container, order());
        outcome = co_await std::move(assigning);
    };
    auto running = run();
    auto *dialog = shownDialog<AssignCustomerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Assign customer");
    EXPECT_EQ(dialog->currentLabel()->text(), "Current: Walk-in");
    ASSERT_NE(dialog->awardLoyaltyBox(), nullptr) << "a paid order, loyalty enabled";
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    QTest::keyClicks(dialog->searchField(), u" a"_s);
    dialog->searchButton()->click();
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kSearchPath), 0) << "one character is not searched";
    EXPECT_TRUE(dialog->emptyLabel()->isVisibleTo(dialog));

    QTest::keyClicks(dialog->searchField(), u"l"_s);
    dialog->searchButton()->click();
    dialog->searchButton()->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->results().size() == 2 && !dialog->isSearching(); }));
    ASSERT_EQ(retail.count("GET", kSearchPath), 1);
    const RecordedRequest search = retail.requests("GET", kSearchPath).front();
    EXPECT_EQ(search.queryValue(u"q"_s), "al");
    EXPECT_EQ(search.queryValue(u"limit"_s), "25");
    EXPECT_EQ(dialog->results()[0].displayName(), "ali@example.com");
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    dialog->selectResult(1);
    ASSERT_TRUE(dialog->saveButton()->isEnabled());
    dialog->awardLoyaltyBox()->setChecked(true);
    dialog->saveButton()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(bodies("POST", kAssignPath), QList<Json>({Json{{"customer_id", "4"},
                                                             {"sync_contact_from_customer", true},
                                                             {"award_loyalty", true}}}));
    ASSERT_TRUE(outcome->has_value());
    EXPECT_EQ((*outcome)->customerId(), u"4"_s);
    EXPECT_EQ(snackText(), "Assign customer succeeded");
}

TEST_F(OrderFulfillmentWidgetsTest, ChangingTheCustomerOfAnUnpaidOrderOffersNoLoyalty)
{
    retail.onJson("POST", kAssignPath, {{"message", "Customer is blocked."}}, 422);
    showWindow();
    Json unpaid = fulfilmentTestOrder();
    unpaid["financial_status"] = "pending";
    unpaid["is_paid"] = false;
    unpaid["customer_id"] = 3;
    unpaid["customer"] = {{"id", 3}, {"name", "  "}};
    unpaid["customer_name"] = "Old name";
    std::optional<std::optional<OrderModel>> outcome;
    auto run = [&]() -> QCoro::Task<> {
        auto assigning = assignOrderCustomer(&window, container, OrderModel::fromJson(unpaid));
        outcome = co_await std::move(assigning);
    };
    auto running = run();
    auto *dialog = shownDialog<AssignCustomerDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Change customer");
    EXPECT_EQ(dialog->currentLabel()->text(), "Current: Walk-in") << "a blank embedded name";
    EXPECT_EQ(dialog->awardLoyaltyBox(), nullptr);
    EXPECT_EQ(retail.count("GET", u"/api/v1/loyalty/settings"_s), 0);
    QTest::keyClicks(dialog->searchField(), u"aliya"_s);
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialog->results().size() == 2; }));
    // A tap on the second row (the list holds a divider between the rows).
    QListWidget *list = dialog->resultList();
    QWidget *row = list->itemWidget(list->item(2));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    ASSERT_TRUE(dialog->selectedCustomer().has_value());
    EXPECT_EQ(dialog->selectedCustomer()->id(), u"4"_s);
    dialog->syncContactBox()->setChecked(false);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(bodies("POST", kAssignPath), QList<Json>({Json{{"customer_id", "4"},
                                                             {"sync_contact_from_customer", false},
                                                             {"award_loyalty", false}}}));
    EXPECT_FALSE(outcome->has_value());
    EXPECT_TRUE(snackText().startsWith(u"Change customer failed: "_s)) << snackText().toStdString();
    EXPECT_TRUE(snackText().contains(u"Customer is blocked."_s));
}

// The groups and rows as the sheet places them, and each dialog over them.
TEST_F(OrderFulfillmentWidgetsTest, ScreenshotsInBothThemes)
{
    window.hide();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        const QString theme = dark ? u"dark"_s : u"light"_s;
        QWidget host;
        host.setGeometry(0, 0, 1280, 800);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(12);
        QLabel *section = new QLabel(u"Fulfillment locations"_s, &host);
        section->setProperty("textStyle", u"titleMedium"_s);
        layout->addWidget(section);
        layout->addWidget(new OrderFulfillmentGroups(
            container, order(), true,
            [](QList<LineItemModel>, QString) -> QCoro::Task<bool> { co_return false; }, &host));
        QLabel *records = new QLabel(u"Fulfillments"_s, &host);
        records->setProperty("textStyle", u"titleMedium"_s);
        layout->addWidget(records);
        Json cancelled = fulfilmentTestRecord();
        cancelled["id"] = "f-0";
        cancelled["status"] = "cancelled";
        cancelled["notify_customer"] = false;
        cancelled.erase("tracking_url");
        layout->addWidget(new OrderFulfillmentTile(
            container, u"o-7"_s, FulfillmentModel::fromJson(fulfilmentTestRecord()), true, &host));
        layout->addWidget(new OrderFulfillmentTile(
            container, u"o-7"_s, FulfillmentModel::fromJson(cancelled), true, &host));
        layout->addStretch(1);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_FALSE(saveSnapshot(&host, u"order_sheet_fulfilment_"_s + theme).isEmpty());

        ChangeFulfillmentLocationDialog location(container, order(), u"A"_s, &host);
        location.show();
        ASSERT_TRUE(waitUntil([&] { return locationsLoaded(&location); }));
        location.selectLocation(u"B"_s);
        EXPECT_FALSE(saveOverWindow(&host, &location, u"order_sheet_fulfilment_location_"_s + theme)
                         .isEmpty());

        EditFulfillmentDialog edit(FulfillmentModel::fromJson(fulfilmentTestRecord()), &host);
        EXPECT_FALSE(
            saveOverWindow(&host, &edit, u"order_sheet_fulfilment_edit_"_s + theme).isEmpty());

        AssignCustomerDialog assign(container, order(), true, &host);
        assign.show();
        assign.searchField()->setText(u"ali"_s);
        assign.runSearch();
        ASSERT_TRUE(waitUntil([&] { return assign.results().size() == 2; }));
        assign.selectResult(1);
        EXPECT_FALSE(saveOverWindow(&host, &assign, u"order_sheet_assign_"_s + theme).isEmpty());
    }
}
