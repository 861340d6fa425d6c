// The walk-in draft on the order screen offscreen against the demo bistro on loopback: its
// footer (subtotal, hint, the send button's words and icon), the stepper taking the last line
// away, a takeout sent with one create, "Send & pay" at a counter opening the payment sheet,
// and a delivery whose details dialog was cancelled.

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/orders/ui/order_entry_menu_pane.h"
#include "features/restaurant/orders/ui/order_entry_order_pane.h"
#include "features/restaurant/orders/ui/order_item_row.h"
#include "features/restaurant/ui/order_payment_fixture.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ServiceDraftScreenTest : public OrderPaymentFixture {
protected:
    TableOrderScreen *openDraft(RestaurantOrderType type, int width = 1280)
    {
        TableModel::Fields counter;
        counter.seats = 1;
        RestaurantOrderEntryArgs args{TableModel(counter), std::nullopt, type};
        router->push(u"/restaurant/order/new"_s, args);
        TableOrderExtensions extensions;
        extensions.pay = openOrderPayment;
        extensions.serviceDetailsDialog = [this](TableOrderScreen &, ServiceOrderDetailsArgs given)
            -> QCoro::Task<std::optional<ServiceOrderDetailsAnswer>> {
            asked.push_back(given);
            co_return std::nullopt;
        };
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    void tapItem(const QString &name)
    {
        const std::size_t before = lineCount();
        QListView *grid = screen->menuPane()->grid();
        const QList<MenuItemModel> &items = screen->menuPane()->model()->items();
        for (int row = 0; row < items.size(); ++row) {
            if (items.at(row).name() != name)
                continue;
            const QModelIndex index = screen->menuPane()->model()->index(row);
            grid->scrollTo(index);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(index).center());
            EXPECT_TRUE(waitUntil([&] { return lineCount() > before && !adding(); }));
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no card " << name.toStdString();
    }
    std::size_t lineCount() const
    {
        std::size_t count = 0;
        for (const RestaurantOrderItemModel &line : screen->state().draftItems())
            count += std::size_t(line.quantity());
        return count;
    }
    bool adding() const { return screen->state().isAddingItem(); }
    QPushButton *send() const { return screen->orderPane()->sendButton(); }
    // The words as shown: "&&" is one "&" on a button.
    QString sendWords() const { return send()->text().replace(u"&&"_s, u"&"_s); }

    std::vector<ServiceOrderDetailsArgs> asked;
};

TEST_F(ServiceDraftScreenTest, ATakeoutDraftShowsItsFooterAndIsSentAsOneOrder)
{
    openDraft(RestaurantOrderType::takeout);
    tapItem(u"Lemon Tart"_s);
    tapItem(u"Diet Cola"_s);
    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(send());
    EXPECT_EQ(sendWords(), u"Send to kitchen"_s);
    EXPECT_FALSE(send()->property("payIcon").toBool());
    EXPECT_TRUE(send()->isEnabled());
    EXPECT_EQ(screen->orderPane()->totals(),
              (QList<QPair<QString, QString>>{{u"Items subtotal"_s, u"MVR 150.00"_s}}));
    ASSERT_TRUE(screen->orderPane()->draftHint());
    EXPECT_EQ(screen->orderPane()->draftHint()->text(), serviceDraftWalkInHint());
    const QList<OrderItemRow *> rows = screen->orderPane()->rows();
    ASSERT_EQ(rows.size(), 2);
    for (OrderItemRow *row : rows)
        EXPECT_FALSE(row->actionsButton()) << "a draft line has no item actions";
    saveSnapshot(screen.get(), u"service_draft_takeout"_s);

    QTest::mouseClick(send(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return screen->state().order().has_value() && !screen->state().sendingDraft() &&
               restaurant.count("POST", u"/api/v1/orders/:id/submit"_s) == 1;
    }));
    const QList<RecordedRequest> creates = restaurant.requests("POST", u"/api/v1/orders"_s);
    ASSERT_EQ(creates.size(), 1);
    EXPECT_EQ(creates.at(0).json()["type"], "takeout");
    EXPECT_EQ(creates.at(0).json()["guest_count"], 1);
    EXPECT_EQ(creates.at(0).json()["items"].size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->orderPane()->draftHint()) << "the order itself is shown now";
    EXPECT_FALSE(shownTopLevel<RestaurantPaymentSheet>()) << "table service pays later";
}

TEST_F(ServiceDraftScreenTest, LoweringTheLastLineFromOneBringsBackTheEmptyOrder)
{
    openDraft(RestaurantOrderType::pickup);
    tapItem(u"Diet Cola"_s);
    ASSERT_TRUE(send());
    EXPECT_EQ(sendWords(), u"Send to kitchen"_s) << "the Bar serves the cola";
    ASSERT_EQ(screen->orderPane()->rows().size(), 1);
    QTest::mouseClick(screen->orderPane()->rows().at(0)->decreaseButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->state().draftItems().isEmpty());
    EXPECT_FALSE(send()) << "the footer goes with the last line";
    EXPECT_TRUE(screen->orderPane()->emptyView());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders"_s), 0) << "all on the device";
}

TEST_F(ServiceDraftScreenTest, SendAndPayAtACounterOpensThePaymentSheet)
{
    container.notifier(restaurantServiceProfileProvider)->apply(Json{{"service_model", "counter"}});
    openDraft(RestaurantOrderType::takeout);
    tapItem(u"Lemon Tart"_s);
    ASSERT_TRUE(send());
    EXPECT_EQ(sendWords(), u"Send & pay"_s);
    EXPECT_TRUE(send()->property("payIcon").toBool());
    saveSnapshot(screen.get(), u"service_draft_send_and_pay"_s);

    QTest::mouseClick(send(), Qt::LeftButton);
    RestaurantPaymentSheet *sheet = waitForTopLevel<RestaurantPaymentSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/:id/submit"_s), 1);
    EXPECT_FALSE(screen->state().sendingDraft());
    ASSERT_TRUE(screen->state().order());
    animations.step(std::chrono::milliseconds(400));
    animations.step(std::chrono::milliseconds(400));
    saveOverHost(screen.get(), sheet, u"service_draft_payment"_s);
}

TEST_F(ServiceDraftScreenTest, ACancelledDeliveryDetailsDialogSendsNothing)
{
    openDraft(RestaurantOrderType::delivery, 760);
    tapItem(u"Lemon Tart"_s);
    screen->tabBar()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(send());
    EXPECT_EQ(sendWords(), u"Delivery details & send"_s);
    EXPECT_EQ(screen->orderPane()->draftHint()->text(), serviceDraftDeliveryHint());
    ASSERT_TRUE(screen->orderPane()->headerButton());
    EXPECT_EQ(screen->orderPane()->headerButton()->text(), u"Order details"_s);
    saveSnapshot(screen.get(), u"service_draft_delivery"_s);

    QTest::mouseClick(send(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !asked.empty() && !screen->state().sendingDraft(); }));
    EXPECT_EQ(asked.at(0).confirmLabel, u"Confirm & send"_s);
    QCoreApplication::processEvents();
    ASSERT_TRUE(send());
    EXPECT_TRUE(send()->isEnabled());
    EXPECT_EQ(sendWords(), u"Delivery details & send"_s);
    EXPECT_EQ(screen->state().draftItems().size(), 1);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders"_s), 0);
}

TEST_F(ServiceDraftScreenTest, UnloadedDeliveryAreaDefaultsAreSaidInARedSnackBar)
{
    restaurant.on("GET", u"/api/v1/restaurant"_s, [](const RecordedRequest &, const RouteParams &) {
        FakeResponse dropped;
        dropped.ending = FakeResponse::Ending::reset;
        return dropped;
    });
    openDraft(RestaurantOrderType::delivery);
    ASSERT_TRUE(screen->orderPane()->emptyView());
    QPushButton *details =
        screen->orderPane()->emptyView()->findChild<QPushButton *>(u"orderEmptyDetails"_s);
    ASSERT_TRUE(details);
    QTest::mouseClick(details, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked.at(0).confirmLabel, u"Save details"_s);
    EXPECT_EQ(asked.at(0).regionDefaults, Json::object());
    SnackBar *snack = snackOver(screen.get());
    ASSERT_TRUE(snack);
    EXPECT_TRUE(snack->text().startsWith(u"Could not load restaurant delivery-area defaults: "_s))
        << snack->text().toStdString();
    EXPECT_TRUE(snack->text().endsWith(u". Enter the area manually."_s));
    saveSnapshot(screen.get(), u"service_draft_area_failure"_s);
}

} // namespace
