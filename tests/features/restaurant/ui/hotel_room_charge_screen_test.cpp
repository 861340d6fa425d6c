// The room charge page offscreen over the real session and the demo bistro's hotel on
// loopback: a guest looked up by room and an order posted to that room, the room edited after
// the lookup hiding the guest, a time-out shown as uncertain and the same charge sent again,
// and the fields emptied by a restaurant switch.

#include "features/restaurant/payments/ui/hotel_room_charge_screen.h"

#include "features/restaurant/payments/state/hotel_room_charge_controller.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kHotelScreenChargesPath = u"/api/v1/restaurants/21/hotel/charges"_s;

class HotelRoomChargeScreenTest : public SessionHolderFixture {
protected:
    HotelRoomChargeScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        registerDemoRestaurantRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~HotelRoomChargeScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    HotelRoomChargeScreen *open()
    {
        screen = std::make_unique<HotelRoomChargeScreen>(container);
        screen->resize(900, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    void lookUp(const QString &room)
    {
        screen->roomField()->clear();
        QTest::keyClicks(screen->roomField(), room);
        QTest::mouseClick(screen->lookupButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !screen->controller().isLookingUp(); }));
        drainEvents();
    }

    std::unique_ptr<HotelRoomChargeScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(HotelRoomChargeScreenTest, LooksUpTheGuestAndPostsAnOrderToTheRoom)
{
    HotelRoomChargeScreen *page = open();
    EXPECT_FALSE(page->guestCard()->isVisible());
    EXPECT_FALSE(page->errorCard()->isVisible());
    saveSnapshot(page, u"hotel_charges_start"_s);

    lookUp(u"204"_s);
    ASSERT_TRUE(page->guestCard()->isVisible());
    EXPECT_EQ(page->guestName()->text(), u"Mariyam Hassan"_s);
    EXPECT_EQ(page->guestRoom()->text(), u"Room 204"_s);
    EXPECT_EQ(page->guestCheckOut()->text(), u"Check-out: 2026-12-20"_s);
    EXPECT_FALSE(page->postButton()->isEnabled()) << "no order yet";
    QTest::keyClicks(page->orderField(), u"  "_s);
    EXPECT_FALSE(page->postButton()->isEnabled()) << "blanks are no order";
    QTest::keyClicks(page->orderField(), u"ord-4107"_s);
    EXPECT_TRUE(page->postButton()->isEnabled());
    saveSnapshot(page, u"hotel_charges_guest"_s);

    QTest::mouseClick(page->postButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->confirmationCard()->isVisible(); }));
    EXPECT_EQ(page->confirmationText()->text(), u"RC-7001"_s);
    EXPECT_TRUE(shownTexts(page).contains(u"Charge posted"_s));
    EXPECT_EQ(page->orderField()->text(), QString());
    EXPECT_TRUE(page->guestCard()->isVisible());
    const Json body = restaurant.requests("POST", kHotelScreenChargesPath).first().json();
    EXPECT_EQ(fieldOf(body, "order_id"), "ord-4107");
    EXPECT_EQ(fieldOf(body, "room_number"), "204");
    EXPECT_EQ(fieldOf(body, "guest_id"), "hg-1001");
    saveSnapshot(page, u"hotel_charges_posted"_s);

    // Another room typed: the guest card goes until that room is looked up.
    QTest::keyClicks(page->roomField(), u"1"_s);
    EXPECT_FALSE(page->guestCard()->isVisible());
    lookUp(u"999"_s);
    EXPECT_TRUE(page->errorCard()->isVisible());
    EXPECT_EQ(page->errorText()->text(), u"No checked-in guest matches."_s);
    EXPECT_TRUE(page->confirmationCard()->isVisible()) << "the last confirmation stays";
    saveSnapshot(page, u"hotel_charges_no_guest"_s);
}

TEST_F(HotelRoomChargeScreenTest, ATimeOutIsShownAsUncertainAndTheSameChargeIsSentAgain)
{
    HotelRoomChargeScreen *page = open();
    lookUp(u"310"_s);
    QTest::keyClicks(page->orderField(), u"ord-4110"_s);
    restaurant.on(
        "POST", kHotelScreenChargesPath,
        FakeResponse::json(201, Json{{"data", {{"confirmation", "late"}}}}).withDelay(120s));
    QTest::mouseClick(page->postButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_FALSE(page->postButton()->isEnabled());
    EXPECT_FALSE(page->lookupButton()->isEnabled());
    clock.advance(61s);
    ASSERT_TRUE(waitUntil([&] { return page->uncertainCard()->isVisible(); }));
    EXPECT_FALSE(page->errorCard()->isVisible());
    EXPECT_FALSE(page->confirmationCard()->isVisible());
    EXPECT_EQ(page->orderField()->text(), u"ord-4110"_s);
    EXPECT_TRUE(page->postButton()->isEnabled());
    drainEvents();
    auto *said = page->uncertainCard()->findChild<QLabel *>(u"hotelChargeUncertainText"_s);
    ASSERT_NE(said, nullptr);
    EXPECT_GE(said->height(), said->heightForWidth(said->width())) << "every line shows";
    saveSnapshot(page, u"hotel_charges_uncertain"_s);

    restaurant.clearRoutes();
    registerDemoRestaurantRoutes(restaurant);
    QTest::mouseClick(page->postButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->confirmationCard()->isVisible(); }));
    EXPECT_FALSE(page->uncertainCard()->isVisible());
    const QList<RecordedRequest> sent = restaurant.requests("POST", kHotelScreenChargesPath);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].json(), sent[0].json()) << "the same charge under the same request id";

    // A restaurant switch empties the page.
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe"});
    });
    drainEvents();
    EXPECT_EQ(page->roomField()->text(), QString());
    EXPECT_FALSE(page->guestCard()->isVisible());
    EXPECT_FALSE(page->confirmationCard()->isVisible());
}

} // namespace kelvra::test
