// The sale's customer picker without widgets, over the real customer repository and cart on
// loopback: the checks of the create form and its messages, a creation offline, picking and
// removing, and nothing changing once the picker has closed.

#include "features/register/state/customer_search_form.h"

#include "features/auth/state/auth_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/customers/state/customer_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomerFormFieldsRoute = QStringLiteral("/api/v1/pos/app-config/customer-fields");
const QString kCustomerFormCreateRoute = QStringLiteral("/api/v1/customers");
const QString kCustomerFormSearchRoute = QStringLiteral("/api/v1/customers/search");

CustomerModel customerFormCustomer(Json json)
{
    if (!json.contains("id"))
        json["id"] = 1;
    return CustomerModel::fromJson(json);
}

class CustomerSearchFormTest : public SessionRestoreFixture {
protected:
    CustomerSearchFormTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        registerDemoCustomerFieldRoutes(retail);
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // A form whose field list has arrived, and which records its answers.
    std::unique_ptr<CustomerSearchForm> openForm(CustomerPickFor pickFor = CustomerPickFor::sale)
    {
        auto form = std::make_unique<CustomerSearchForm>(container, pickFor);
        form->setOnClosed(
            [this](const std::optional<CustomerModel> &answer) { answers.push_back(answer); });
        await(form->loadFields());
        return form;
    }
    int creates() { return retail.count("POST", kCustomerFormCreateRoute); }
    std::optional<CustomerModel> cartCustomer() { return container.read(cartProvider).customer(); }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<ConnectivityService> connectivity;
    std::vector<std::optional<CustomerModel>> answers;
};

} // namespace

TEST(CustomerSearchRowTest, InitialsNamesAndBadges)
{
    struct Case {
        Json customer;
        const char *initials;
    };
    const Case cases[] = {
        {{{"first_name", "aminath"}, {"last_name", "shareef"}}, "AS"},
        {{{"last_name", "shareef"}}, "S"},
        {{{"first_name", ""}, {"last_name", ""}, {"email", "mina@example.com"}}, "M"},
        {{{"phone", "+9607771234"}}, "?"},
        {Json::object(), "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(customerInitials(customerFormCustomer(c.customer)), c.initials)
            << c.customer.dump();

    CustomerRowView row = customerRowView(
        {customerFormCustomer({{"first_name", "Ali"}, {"orders_count", 1}, {"phone", "777"}}),
         QStringLiteral("  Gold ")});
    EXPECT_EQ(row.name, "Ali");
    EXPECT_EQ(row.ordersBadge, "1 orders");
    EXPECT_EQ(row.tier, "Gold");
    EXPECT_EQ(row.phone, "777");
    EXPECT_TRUE(row.email.isEmpty());
    row = customerRowView({customerFormCustomer({{"orders_count", 0}}), QStringLiteral("  ")});
    EXPECT_TRUE(row.ordersBadge.isEmpty());
    EXPECT_TRUE(row.tier.isEmpty());
    EXPECT_EQ(row.name, "Guest");
}

TEST(CustomerSearchRowTest, FieldAnswersKeepOnlyObjectsAndFailOnTheWrongShape)
{
    const QList<OrderCustomFieldModel> fields = customerFieldsFromAnswer(
        Json{{"data",
              {{"custom_fields", Json::array({Json{{"key", "a"}, {"label", "A"}}, 5, "x",
                                              Json{{"key", "b"}, {"label", "B"}}})}}}});
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].key(), "a");
    EXPECT_EQ(fields[1].key(), "b");
    EXPECT_TRUE(customerFieldsFromAnswer(Json::object()).isEmpty());
    EXPECT_TRUE(customerFieldsFromAnswer(Json{{"data", Json::object()}}).isEmpty());
    EXPECT_THROW(customerFieldsFromAnswer(Json{{"data", Json::array()}}), FormatException);
    EXPECT_THROW(customerFieldsFromAnswer(Json{{"data", {{"custom_fields", 1}}}}), FormatException);
}

TEST_F(CustomerSearchFormTest, OpeningForgetsAnOldQueryAndTheButtonWaitsForTheFields)
{
    container.notifier(customerSearchQueryProvider)->set(QStringLiteral("old query"));
    CustomerSearchForm form(container);
    EXPECT_EQ(container.read(customerSearchQueryProvider), "");
    EXPECT_EQ(form.resultsView(), CustomerResultsView::prompt);
    EXPECT_TRUE(form.fieldsLoading());
    EXPECT_FALSE(form.canCreate());
    EXPECT_EQ(form.createButtonText(), "Loading fields...");
    form.setPhone(QStringLiteral("7771234"));
    await(form.create());
    EXPECT_EQ(creates(), 0) << "nothing is created while the fields load";

    await(form.loadFields());
    EXPECT_FALSE(form.fieldsLoading());
    EXPECT_EQ(form.createButtonText(), "Create Customer");
    ASSERT_EQ(form.fields().size(), 4);
    EXPECT_EQ(form.fields()[0].key(), "loyalty_card");
}

TEST_F(CustomerSearchFormTest, FieldsThatFailToLoadLeaveTheStandardForm)
{
    retail.onJson("GET", kCustomerFormFieldsRoute, Json{{"message", "down"}}, 500);
    auto form = openForm();
    EXPECT_TRUE(form->fields().isEmpty());
    EXPECT_EQ(form->createButtonText(), "Create Customer");
    EXPECT_TRUE(form->canCreate());
}

TEST_F(CustomerSearchFormTest, ContactAndCustomFieldMessagesComeAndGoAsTyped)
{
    auto form = openForm();
    form->address = QStringLiteral("Majeedhee Magu");
    await(form->create());
    EXPECT_EQ(form->banner(), QStringLiteral("Provide at least an email or phone."));
    EXPECT_TRUE(form->customError("loyalty_card").isEmpty()) << "fields are not checked yet";
    EXPECT_EQ(creates(), 0);

    form->setPhone(QStringLiteral("7771234"));
    EXPECT_FALSE(form->banner()) << "no field has a message to fall back to";

    form->setCustomText(QStringLiteral("birthday"), QStringLiteral("someday"));
    await(form->create());
    EXPECT_EQ(form->customError("loyalty_card"), "Loyalty card is required");
    EXPECT_EQ(form->customError("birthday"), "Please enter a valid date (YYYY-MM-DD)");
    EXPECT_EQ(form->banner(), QStringLiteral("Loyalty card is required"));
    EXPECT_EQ(creates(), 0);

    // Typing a contact falls back to the first field message; fixing a field moves it on.
    form->setEmail(QStringLiteral("a"));
    EXPECT_EQ(form->banner(), QStringLiteral("Loyalty card is required"));
    form->setCustomText(QStringLiteral("loyalty_card"), QStringLiteral("LC-1"));
    EXPECT_TRUE(form->customError("loyalty_card").isEmpty());
    EXPECT_EQ(form->banner(), QStringLiteral("Please enter a valid date (YYYY-MM-DD)"));
    form->setCustomText(QStringLiteral("birthday"), QStringLiteral("1990-02-03"));
    EXPECT_FALSE(form->banner());

    // Switching to the tabs and back keeps what was typed.
    form->showCreateForm();
    form->backToSearch();
    form->showCreateForm();
    EXPECT_EQ(form->customText("loyalty_card"), "LC-1");
    EXPECT_EQ(form->phone(), "7771234");
}

TEST_F(CustomerSearchFormTest, AnOnlineCreationSendsTheTrimmedFormAndPicksTheCustomer)
{
    retail.onJson("POST", kCustomerFormCreateRoute,
                  Json{{"data", {{"id", 42}, {"first_name", "Hawwa"}, {"phone", "7771234"}}}});
    auto form = openForm();
    form->firstName = QStringLiteral("  Hawwa ");
    form->setPhone(QStringLiteral(" 7771234 "));
    form->setCustomText(QStringLiteral("loyalty_card"), QStringLiteral(" LC-9 "));
    await(form->create());

    ASSERT_EQ(creates(), 1);
    const Json body = retail.requests("POST", kCustomerFormCreateRoute).at(0).json();
    EXPECT_EQ(fieldOf(body, "first_name"), "Hawwa");
    EXPECT_EQ(fieldOf(body, "phone"), "7771234");
    EXPECT_FALSE(body.contains("email"));
    EXPECT_FALSE(body.contains("last_name"));
    EXPECT_EQ(fieldOf(body, "custom_fields"), (Json{{"loyalty_card", "LC-9"}}));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->id(), "42");
    EXPECT_EQ(cartCustomer()->id(), "42");
    EXPECT_TRUE(form->isClosed());
}

TEST_F(CustomerSearchFormTest, OfflineTheCreatedCustomerIsTheCartsAndHeadsRecent)
{
    container.notifier(recentCustomersProvider)
        ->addRecent({customerFormCustomer({{"id", 5}, {"first_name", "Earlier"}}), std::nullopt});
    connectivity->setForcedOffline(true);
    auto form = openForm();
    form->firstName = QStringLiteral("Mariyam");
    form->setEmail(QStringLiteral("mariyam@example.com"));
    form->setCustomText(QStringLiteral("loyalty_card"), QStringLiteral("LC-2"));
    await(form->create());

    EXPECT_EQ(creates(), 0);
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_TRUE(answers[0]->id().startsWith("offline_"));
    ASSERT_TRUE(cartCustomer());
    EXPECT_EQ(cartCustomer()->id(), answers[0]->id());
    const QList<CustomerSearchResult> recent = container.read(recentCustomersProvider);
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].customer.id(), answers[0]->id());
    EXPECT_FALSE(recent[0].loyaltyTierName);
}

TEST_F(CustomerSearchFormTest, AFailedCreationShowsTheServersTextUntilAContactChanges)
{
    retail.onJson("POST", kCustomerFormCreateRoute,
                  Json{{"message", "Phone number is already taken"}}, 422);
    auto form = openForm();
    form->setPhone(QStringLiteral("7771234"));
    form->setCustomText(QStringLiteral("loyalty_card"), QStringLiteral("LC-3"));
    await(form->create());
    EXPECT_EQ(form->banner(), QStringLiteral("Phone number is already taken"));
    EXPECT_FALSE(form->isClosed());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(cartCustomer());
    form->setPhone(QStringLiteral("7771235"));
    EXPECT_FALSE(form->banner());
}

TEST_F(CustomerSearchFormTest, ACreationEndingAfterTheCloseChangesNothing)
{
    retail.on("POST", kCustomerFormCreateRoute,
              FakeResponse::json(201, Json{{"data", {{"id", 77}, {"first_name", "Late"}}}})
                  .withDelay(2s));
    auto form = openForm();
    form->setPhone(QStringLiteral("7771234"));
    form->setCustomText(QStringLiteral("loyalty_card"), QStringLiteral("LC-4"));
    auto creating = form->create();
    ASSERT_TRUE(waitUntil([&] { return creates() == 1; }));
    EXPECT_EQ(form->createButtonText(), "Creating...");
    EXPECT_FALSE(form->canCreate());
    form->dismiss();
    clock.advance(2s);
    await(std::move(creating));

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]) << "dismissed: no answer, and none later";
    EXPECT_FALSE(cartCustomer());
    EXPECT_TRUE(container.read(recentCustomersProvider).isEmpty());
}

TEST_F(CustomerSearchFormTest, PickingAndRemovingSetTheCartsCustomer)
{
    auto form = openForm();
    form->select(
        {customerFormCustomer({{"id", 9}, {"first_name", "Ali"}}), QStringLiteral("Gold")});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->id(), "9");
    EXPECT_EQ(cartCustomer()->id(), "9");
    EXPECT_EQ(container.read(recentCustomersProvider).at(0).loyaltyTierName, "Gold");
    form->select({customerFormCustomer({{"id", 10}}), std::nullopt});
    EXPECT_EQ(answers.size(), 1u) << "a closed form picks nothing more";
    EXPECT_EQ(cartCustomer()->id(), "9");

    answers.clear();
    auto again = openForm();
    EXPECT_EQ(again->currentCustomer()->id(), "9");
    again->removeCustomer();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(cartCustomer());
}

TEST_F(CustomerSearchFormTest, APickForAnotherScreenNeverReachesTheSalesCart)
{
    auto sale = openForm();
    sale->select({customerFormCustomer({{"id", 9}, {"first_name", "Ali"}}), std::nullopt});
    ASSERT_EQ(cartCustomer()->id(), "9");

    answers.clear();
    auto order = openForm(CustomerPickFor::caller);
    EXPECT_FALSE(order->currentCustomer()) << "the till's customer is not the order's";
    order->select({customerFormCustomer({{"id", 12}, {"first_name", "Mira"}}), std::nullopt});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->id(), "12") << "the screen that asked gets the pick";
    EXPECT_EQ(cartCustomer()->id(), "9") << "and the sale keeps its customer";

    auto removing = openForm(CustomerPickFor::caller);
    removing->removeCustomer();
    EXPECT_EQ(cartCustomer()->id(), "9");
}

TEST_F(CustomerSearchFormTest, TheResultsTabFollowsTheSearch)
{
    retail.onSequence(
        "GET", kCustomerFormSearchRoute,
        {FakeResponse::json(
             200, Json{{"data",
                        {{"customers", Json::array({Json{{"id", 3}, {"first_name", "Ali"}}})}}}}),
         FakeResponse::json(200, Json{{"data", {{"customers", Json::array()}}}})});
    auto form = openForm();
    form->setQuery(QStringLiteral("a"));
    EXPECT_EQ(form->resultsView(), CustomerResultsView::prompt);
    form->setQuery(QStringLiteral("al"));
    EXPECT_EQ(form->resultsView(), CustomerResultsView::searching);
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return form->resultsView() != CustomerResultsView::searching; }));
    ASSERT_EQ(form->resultsView(), CustomerResultsView::hits);
    EXPECT_EQ(form->hits().at(0).customer.id(), "3");

    form->setQuery(QStringLiteral("zz"));
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return form->resultsView() != CustomerResultsView::searching; }));
    EXPECT_EQ(form->resultsView(), CustomerResultsView::empty);
    EXPECT_EQ(retail.count("GET", kCustomerFormSearchRoute), 2);
}
