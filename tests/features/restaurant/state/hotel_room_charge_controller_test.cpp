// The room charge page's rules over the restaurant client on loopback and the demo bistro's
// hotel: the lookup's body and answer, a charge sent to the room the guest was found in (an
// edited room lets go of the guest), the request id kept for the same charge sent again after
// a lost answer and a new one for another charge, a time-out shown as uncertain, confirmation
// texts, and a restaurant switch that drops a charge on its way and empties the page.

#include "features/restaurant/payments/state/hotel_room_charge_controller.h"

#include "foundation/constants/storage_keys.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kHotelLookupPath = u"/api/v1/restaurants/21/hotel/guest-lookup"_s;
const QString kHotelChargesPath = u"/api/v1/restaurants/21/hotel/charges"_s;

class HotelRoomChargeControllerTest : public SessionHolderFixture {
protected:
    HotelRoomChargeControllerTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        registerDemoRestaurantRoutes(restaurant);
        start(restaurantSession(u"21"_s));
        HotelRoomChargeController::Ui ui;
        ui.changed = [this] { ++redraws; };
        controller = std::make_unique<HotelRoomChargeController>(container, std::move(ui));
    }
    ~HotelRoomChargeControllerTest() override { controller.reset(); }

    static AuthState restaurantSession(const QString &id)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = id, .name = "Reef"}),
                          .selectedStoreBackend = StoreBackend::restaurant});
    }
    void lookUp(const QString &room, const QString &lastName = {})
    {
        controller->setRoomNumber(room);
        controller->setLastName(lastName);
        await(controller->runLookup());
    }
    QList<RecordedRequest> charges() const
    {
        return restaurant.requests("POST", kHotelChargesPath);
    }

    std::unique_ptr<HotelRoomChargeController> controller;
    int redraws = 0;
};

} // namespace

TEST_F(HotelRoomChargeControllerTest, TheLookupSendsTheGivenFieldsAndHoldsTheGuestFound)
{
    struct Case {
        QString room;
        QString lastName;
        Json body;
        QString shownName;
    };
    const Case cases[] = {
        {u" 204 "_s, u""_s, Json{{"room_number", "204"}}, u"Mariyam Hassan"_s},
        {u""_s, u" shareef"_s, Json{{"last_name", "shareef"}}, u"Ibrahim Shareef"_s},
        {u"512"_s, u"Brandt"_s, Json{{"room_number", "512"}, {"last_name", "Brandt"}},
         u"Lena Brandt"_s},
    };
    for (const Case &c : cases) {
        lookUp(c.room, c.lastName);
        EXPECT_EQ(restaurant.lastRequest().json(), c.body);
        EXPECT_FALSE(controller->isLookingUp());
        ASSERT_TRUE(controller->showsGuest()) << c.body.dump();
        EXPECT_EQ(controller->guestName(), c.shownName);
    }
    EXPECT_EQ(controller->guestRoomLine(), u"Room 512"_s);
    EXPECT_EQ(controller->guestCheckOutLine(), u"Check-out: 2026-12-23"_s);

    // Both fields empty: an empty object, and the server's refusal is the error.
    lookUp(u""_s, u""_s);
    EXPECT_EQ(restaurant.lastRequest().json(), Json::object());
    EXPECT_FALSE(controller->guest());
    EXPECT_EQ(controller->error(), u"Enter a room number or a last name."_s);
}

TEST_F(HotelRoomChargeControllerTest, TheGuestIsReadWhereverTheHotelPutsIt)
{
    struct Case {
        Json answer;
        bool shown;
        QString name;
        QString room;
        QString chargedTo;
    };
    const Case cases[] = {
        {Json{{"data", {{"id", 9}, {"name", "Lena Brandt"}, {"room_number", 512}}}}, true,
         u"Lena Brandt"_s, u"Room 512"_s, u"512"_s},
        {Json{{"guest", {{"guest_name", "Ali Shareef"}, {"name", ""}}}}, true, u"Ali Shareef"_s,
         u""_s, u"301"_s},
        {Json{{"name", "Top Level"}, {"room_number", " 7 "}}, true, u"Top Level"_s, u"Room  7 "_s,
         u"7"_s},
        // Found but nothing to show: held, so a charge may still go to the room looked up.
        {Json{{"data", Json::object()}}, false, u"—"_s, u""_s, u"301"_s},
        {Json{{"data", Json::array({1})}}, false, u"—"_s, u""_s, u"301"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        restaurant.onSequence("POST", kHotelLookupPath, {FakeResponse::json(200, c.answer)});
        lookUp(u"301"_s);
        ASSERT_TRUE(controller->guest());
        EXPECT_EQ(controller->showsGuest(), c.shown);
        EXPECT_EQ(controller->guestName(), c.name);
        EXPECT_EQ(controller->guestRoomLine(), c.room);
        EXPECT_EQ(controller->chargeRoom(), c.chargedTo);
    }
}

TEST_F(HotelRoomChargeControllerTest, AChargeGoesToTheGuestsRoomAndAnEditedRoomLetsGoOfTheGuest)
{
    // Found by last name alone: the guest's own room goes with the charge.
    lookUp(u""_s, u"Hassan"_s);
    controller->setOrderId(u" ord-7 "_s);
    ASSERT_TRUE(controller->canPost());
    await(controller->runPost());
    ASSERT_EQ(charges().size(), 1);
    const Json body = charges()[0].json();
    EXPECT_EQ(fieldOf(body, "order_id"), "ord-7");
    EXPECT_EQ(fieldOf(body, "room_number"), "204");
    EXPECT_EQ(fieldOf(body, "guest_id"), "hg-1001");
    EXPECT_TRUE(fieldOf(body, "request_id").is_string());
    EXPECT_EQ(charges()[0].header("Idempotency-Key"),
              QByteArray::fromStdString(fieldOf(body, "request_id").get<std::string>()));
    EXPECT_EQ(controller->confirmation(), u"RC-7001"_s);
    EXPECT_EQ(controller->orderId(), QString()) << "ready for the next order";
    EXPECT_TRUE(controller->showsGuest()) << "the same guest may be charged again at once";

    // Another room typed after the lookup: no guest to charge until it is looked up.
    const int before = redraws;
    controller->setRoomNumber(u"310"_s);
    EXPECT_GT(redraws, before);
    EXPECT_FALSE(controller->showsGuest());
    controller->setOrderId(u"ord-8"_s);
    await(controller->runPost());
    EXPECT_EQ(controller->error(), HotelRoomChargeController::lookUpFirstMessage());
    EXPECT_EQ(charges().size(), 1);
    EXPECT_EQ(controller->confirmation(), u"RC-7001"_s) << "the last confirmation stays";

    controller->setLastName(QString());
    await(controller->runLookup());
    await(controller->runPost());
    ASSERT_EQ(charges().size(), 2);
    EXPECT_EQ(charges()[1].json()["room_number"], "310");
    EXPECT_EQ(charges()[1].json()["guest_id"], "hg-1002");
    EXPECT_NE(charges()[1].json()["request_id"], fieldOf(body, "request_id"));
}

TEST_F(HotelRoomChargeControllerTest, ATimeOutIsUncertainAndTheSameChargeIsResentUnderItsId)
{
    lookUp(u"204"_s);
    controller->setOrderId(u"ord-9"_s);
    restaurant.on("POST", kHotelChargesPath,
                  FakeResponse::json(201, Json{{"data", {{"charge_id", 42}}}}).withDelay(90s));
    auto posting = controller->runPost();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(controller->isPosting());
    EXPECT_FALSE(controller->canPost());
    EXPECT_FALSE(controller->canLookUp());
    clock.advance(61s);
    await(std::move(posting));
    EXPECT_FALSE(controller->isPosting());
    EXPECT_EQ(controller->uncertain(), HotelRoomChargeController::uncertainMessage());
    EXPECT_EQ(controller->error(), std::nullopt) << "not shown as failed";
    EXPECT_EQ(controller->confirmation(), std::nullopt) << "not shown as posted";
    EXPECT_EQ(controller->orderId(), u"ord-9"_s);
    const std::optional<QString> kept = controller->keptRequestId();
    ASSERT_TRUE(kept);

    // A 503 is as uncertain; the same charge keeps its id through both.
    restaurant.on("POST", kHotelChargesPath,
                  FakeResponse::json(503, Json{{"message", "Hotel link down"}}));
    await(controller->runPost());
    EXPECT_EQ(controller->uncertain(), HotelRoomChargeController::uncertainMessage());

    restaurant.on("POST", kHotelChargesPath,
                  FakeResponse::json(201, Json{{"data", {{"charge_id", 42}}}}));
    await(controller->runPost());
    const QList<RecordedRequest> sent = charges();
    ASSERT_EQ(sent.size(), 3);
    for (const RecordedRequest &request : sent)
        EXPECT_EQ(request.json(), sent[0].json()) << "the same body every time";
    EXPECT_EQ(sent[2].json()["request_id"], kept->toStdString());
    EXPECT_EQ(controller->uncertain(), std::nullopt);
    EXPECT_EQ(controller->confirmation(), u"42"_s);
    EXPECT_EQ(controller->keptRequestId(), std::nullopt);
}

TEST_F(HotelRoomChargeControllerTest, ARefusalIsAnErrorAndAnotherChargeGetsANewId)
{
    lookUp(u"204"_s);
    restaurant.on("POST", kHotelChargesPath,
                  FakeResponse::json(422, Json{{"message", "The order is still open."}}));
    controller->setOrderId(u"ord-1"_s);
    await(controller->runPost());
    EXPECT_EQ(controller->error(), u"The order is still open."_s);
    EXPECT_EQ(controller->uncertain(), std::nullopt);
    EXPECT_EQ(controller->orderId(), u"ord-1"_s) << "kept for a retry";

    controller->setOrderId(u"ord-2"_s);
    await(controller->runPost());
    const QList<RecordedRequest> sent = charges();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_NE(sent[1].json()["request_id"], sent[0].json()["request_id"]);

    // Answers without a confirmation, or with an empty body.
    struct Case {
        FakeResponse answer;
        QString shown;
    };
    const Case cases[] = {
        {FakeResponse::json(201, Json{{"data", {{"charge_id", 42}}}}), u"42"_s},
        {FakeResponse::json(201, Json{{"id", 5}}), u"Posted"_s},
        {FakeResponse::empty(204), u"Posted"_s},
    };
    int order = 10;
    for (const Case &c : cases) {
        restaurant.on("POST", kHotelChargesPath, c.answer);
        controller->setOrderId(u"ord-"_s + QString::number(++order));
        await(controller->runPost());
        EXPECT_EQ(controller->confirmation(), c.shown);
        EXPECT_EQ(controller->error(), std::nullopt);
    }
    // An order id of blanks is no order.
    controller->setOrderId(u"   "_s);
    EXPECT_FALSE(controller->canPost());
}

TEST_F(HotelRoomChargeControllerTest, ARestaurantSwitchDropsTheChargeOnItsWayAndEmptiesThePage)
{
    lookUp(u"204"_s);
    controller->setOrderId(u"ord-3"_s);
    restaurant.on(
        "POST", kHotelChargesPath,
        FakeResponse::json(201, Json{{"data", {{"confirmation", "late"}}}}).withDelay(5s));
    auto posting = controller->runPost();
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    store->set(StorageKeys::selectedRestaurantId, u"a/b"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"a/b"_s, .name = "Annex"});
    });
    EXPECT_FALSE(controller->isPosting());
    EXPECT_FALSE(controller->guest());
    EXPECT_EQ(controller->roomNumber(), QString());
    EXPECT_EQ(controller->orderId(), QString());
    clock.advance(5s);
    await(std::move(posting));
    EXPECT_EQ(controller->confirmation(), std::nullopt) << "the old restaurant's answer";

    // The new restaurant's id is one encoded segment of the path.
    lookUp(u"204"_s);
    const RecordedRequest asked = restaurant.lastRequest();
    EXPECT_EQ(asked.rawPath, "/api/v1/restaurants/a%2Fb/hotel/guest-lookup");
}
