// The hold dialog and the held orders sheet without widgets, on a loopback backend: the hold
// that fails keeps the cart and its retry sends the dialog's key again, the sheet's texts and
// ages on the fake clock, loading, deletion and recall.

#include "features/register/state/held_orders_controller.h"

#include "foundation/errors/exceptions.h"
#include "support/failure_of.h"
#include "support/register_dialog_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kHeldControllerPath = QStringLiteral("/api/v1/pos/held-orders");

class HeldOrdersControllerTest : public RegisterDialogFixture {};

} // namespace

TEST_F(HeldOrdersControllerTest, AFailedHoldKeepsTheCartAndItsRetrySendsTheSameKey)
{
    cart->addItemDirectly(dialogLine("a", "1", 2.0, 2));
    cart->addItemDirectly(dialogLine("b", "2", 1.5, 3));
    HoldCartController controller(container);
    int changes = 0;
    controller.onChanged = [&] { ++changes; };
    EXPECT_EQ(controller.explanation(), "Save this order to recall later. The cart has 5 item(s).");

    // A 500 may have parked it: no local copy, the error shown, the cart untouched.
    backend.onSequence("POST", kHeldControllerPath,
                       {FakeResponse::json(500, Json{{"message", "Server busy"}}),
                        FakeResponse::json(201, Json{{"data", Json{{"id", 7}}}})});
    EXPECT_FALSE(await(controller.hold(QStringLiteral("   "))));
    EXPECT_FALSE(controller.isSaving());
    EXPECT_FALSE(controller.error().isEmpty());
    EXPECT_EQ(cart->state().items().size(), 2);
    EXPECT_GE(changes, 2);

    EXPECT_TRUE(await(controller.hold(QStringLiteral("  Table 5 "))));
    EXPECT_TRUE(controller.error().isEmpty());
    EXPECT_TRUE(cart->state().isEmpty());

    const QList<RecordedRequest> posts = backend.requests("POST", kHeldControllerPath);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_FALSE(posts[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(posts[0].header("idempotency-key"), controller.idempotencyKey().toUtf8());
    EXPECT_FALSE(posts[0].json().contains("name")) << "blanks only give no name";
    EXPECT_EQ(posts[1].json()["name"], "Table 5");
    EXPECT_DOUBLE_EQ(posts[1].json()["cart"]["total"].get<double>(), 8.5);
}

TEST_F(HeldOrdersControllerTest, AgesCountWholeUnitsThenGiveTheDate)
{
    const QDateTime now(QDate(2026, 11, 11), QTime(12, 0), Qt::LocalTime);
    struct AgeCase {
        qint64 secondsAgo;
        const char *text;
    };
    for (const AgeCase &c :
         {AgeCase{-30, "Just now"}, AgeCase{59, "Just now"}, AgeCase{60, "1m ago"},
          AgeCase{59 * 60 + 59, "59m ago"}, AgeCase{61 * 60, "1h ago"},
          AgeCase{23 * 3600 + 3599, "23h ago"}, AgeCase{24 * 3600, "1d ago"},
          AgeCase{6 * 86400 + 86399, "6d ago"}, AgeCase{8 * 86400, "3/11/2026"}})
        EXPECT_EQ(heldOrderAgeText(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
    EXPECT_EQ(heldOrderAgeText(std::nullopt, now), "Unknown time");
}

TEST_F(HeldOrdersControllerTest, TileTextsCountHeldLinesAtTheStoredTotal)
{
    const auto held = [](int lines, Json name) {
        QList<CartItem> items;
        for (int i = 0; i < lines; ++i)
            items << dialogLine("x", std::to_string(i).c_str(), 1.0, 2);
        return HeldOrderData::fromJson(
            Json{{"id", 1},
                 {"name", name},
                 {"cart_data",
                  HeldOrdersRepository::heldCartMap(items, std::nullopt, 0, 99.0, 0, 12.5)}});
    };
    EXPECT_EQ(heldOrderSummary(held(1, nullptr), QString()), "1 item \u2022 MVR 12.50");
    EXPECT_EQ(heldOrderSummary(held(3, nullptr), QString()), "3 items \u2022 MVR 12.50");
    EXPECT_EQ(heldOrderTitle(held(1, nullptr)), "Held Order");
    EXPECT_EQ(heldOrderTitle(held(1, "Table 5")), "Table 5");
    EXPECT_EQ(heldOrderDeleteQuestion(held(1, nullptr)),
              "Are you sure you want to delete \"this order\"? This action cannot be undone.");
    EXPECT_EQ(heldOrderDeleteQuestion(held(1, "Table 5")),
              "Are you sure you want to delete \"Table 5\"? This action cannot be undone.");
}

TEST_F(HeldOrdersControllerTest, TheSheetLoadsDeletesAndRecallsWithCustomerCodeAndNote)
{
    online = false;
    cart->addItemDirectly(dialogLine("a", "1", 2.0, 1));
    cart->addItemDirectly(dialogLine("b", "1", 2.0, 2));
    cart->applyOrderDiscount(QStringLiteral("SAVE5"), Money::fromReal(1.0));
    HoldCartController hold(container);
    ASSERT_TRUE(await(hold.hold(QStringLiteral("Kept"))));
    ASSERT_TRUE(await(hold.hold(QString()))) << "an empty cart holds too";

    HeldOrdersSheetController sheet(container, clock);
    EXPECT_TRUE(sheet.isLoading());
    EXPECT_FALSE(sheet.orders());
    await(sheet.load());
    EXPECT_FALSE(sheet.isLoading());
    ASSERT_TRUE(sheet.orders());
    ASSERT_EQ(sheet.orders()->size(), 2);
    EXPECT_EQ(sheet.ageText(sheet.orders()->at(0)), "Just now");
    clock.advance(std::chrono::minutes(61));
    EXPECT_EQ(sheet.ageText(sheet.orders()->at(0)), "1h ago");

    await(sheet.remove(sheet.orders()->at(1)));
    // The reload runs on its own after the deletion.
    ASSERT_TRUE(waitUntil([&] { return sheet.orders() && sheet.orders()->size() == 1; }))
        << "the list is loaded again after a deletion";

    cart->addItemDirectly(dialogLine("mine", "9", 5.0, 1));
    EXPECT_TRUE(sheet.recallReplacesLines());
    await(sheet.recall(sheet.orders()->at(0)));
    const CartState &now = cart->state();
    ASSERT_EQ(now.items().size(), 1) << "the recalled cart replaces the lines";
    EXPECT_EQ(now.items()[0].quantity(), 3);
    EXPECT_EQ(now.discountCode(), QStringLiteral("SAVE5"));
    await(sheet.load());
    EXPECT_TRUE(sheet.orders()->isEmpty()) << "recalled means deleted";

    // A server order offline: its delete fails first, so the cart is left as it was.
    const HeldOrderData server = HeldOrderData::fromJson(Json{{"id", 42}, {"name", "S"}});
    const CartState before = cart->state();
    const std::exception_ptr failure = failureOf(sheet.recall(server));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failureTextForm(failure), "Exception: Cannot delete server held order while offline");
    EXPECT_EQ(cart->state(), before);
}
