#include "data/api/restaurant/restaurant_api_endpoints.h"

#include "foundation/constants/invalid_path_argument.h"

#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

using E = RestaurantApiEndpoints;

// A builder and the path it must give, written out here as the backend spells it rather than
// read from the table: a word in braces stands for the identifier in that position.
struct RestaurantPathCase {
    const char *name;
    const char *pattern;

    QStringList placeholders() const
    {
        QStringList names;
        static const QRegularExpression braces(u"\\{(\\w+)\\}"_s);
        for (const auto &match : braces.globalMatch(QString::fromLatin1(pattern)))
            names << match.captured(1);
        return names;
    }
    // The pattern with `ids` (already in their path form) in its braces, in order.
    QString with(const QStringList &ids) const
    {
        QString path = QString::fromLatin1(pattern);
        const QStringList names = placeholders();
        for (qsizetype i = 0; i < names.size(); ++i)
            path.replace(u'{' + names.at(i) + u'}', ids.at(i));
        return path;
    }
};

const std::vector<RestaurantPathCase> &restaurantPathCases()
{
    static const std::vector<RestaurantPathCase> cases{
        // Orders and checks (flat)
        {"order", "/api/v1/orders/{orderId}"},
        {"orderItems", "/api/v1/orders/{orderId}/items"},
        {"orderItem", "/api/v1/orders/{orderId}/items/{itemId}"},
        {"orderItemComp", "/api/v1/orders/{orderId}/items/{itemId}/comp"},
        {"orderItemVoid", "/api/v1/orders/{orderId}/items/{itemId}/void"},
        {"orderItemRush", "/api/v1/orders/{orderId}/items/{itemId}/rush"},
        {"orderSubmit", "/api/v1/orders/{orderId}/submit"},
        {"orderClose", "/api/v1/orders/{orderId}/close"},
        {"orderPayment", "/api/v1/orders/{orderId}/payment"},
        {"orderTransfer", "/api/v1/orders/{orderId}/transfer"},
        {"orderSplit", "/api/v1/orders/{orderId}/split"},
        {"orderTip", "/api/v1/orders/{orderId}/tip"},
        {"orderDiscount", "/api/v1/orders/{orderId}/discount"},
        {"orderFireCourse", "/api/v1/orders/{orderId}/courses/{courseId}/fire"},
        {"orderCheck", "/api/v1/orders/{orderId}/check"},
        {"orderChecks", "/api/v1/orders/{orderId}/checks"},
        {"orderCheckByCheckId", "/api/v1/orders/{orderId}/checks/{checkId}"},
        {"orderCheckPresent", "/api/v1/orders/{orderId}/checks/{checkId}/present"},
        {"orderHoldCourse", "/api/v1/orders/{orderId}/courses/{courseId}/hold"},
        {"orderCheckEmail", "/api/v1/orders/{orderId}/check/email"},
        {"orderCheckPdf", "/api/v1/orders/{orderId}/checks/{checkId}/pdf"},
        {"orderReceiptEmail", "/api/v1/orders/{orderId}/receipt/email"},
        {"orderReceiptPdf", "/api/v1/orders/{orderId}/receipt/pdf"},
        {"orderRefundReceiptEmail", "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/email"},
        {"orderRefundReceiptPdf", "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/pdf"},
        // Payments, cash drawer and tips (flat)
        {"payment", "/api/v1/payments/{paymentId}"},
        {"paymentRefund", "/api/v1/payments/{paymentId}/refund"},
        {"cashDrawerForceClose", "/api/v1/cash-drawer/{drawerSessionId}/force-close"},
        {"cashDrawerXReport", "/api/v1/cash-drawer/{drawerSessionId}/x-report"},
        {"cashDrawerZReport", "/api/v1/cash-drawer/{drawerSessionId}/z-report"},
        {"tipsPoolDistribute", "/api/v1/tips/pools/{poolId}/distribute"},
        // Floor plan and tables (flat)
        {"table", "/api/v1/tables/{tableId}"},
        {"tableStatus", "/api/v1/tables/{tableId}/status"},
        {"tableSeat", "/api/v1/tables/{tableId}/seat"},
        {"tableQr", "/api/v1/tables/{tableId}/qr"},
        {"floorPlan", "/api/v1/floor-plans/{floorPlanId}"},
        {"section", "/api/v1/sections/{sectionId}"},
        {"sectionAssign", "/api/v1/sections/{sectionId}/assign"},
        // Menu (flat)
        {"menu", "/api/v1/menus/{menuId}"},
        {"menuDuplicate", "/api/v1/menus/{menuId}/duplicate"},
        {"menuCategory", "/api/v1/menu-categories/{categoryId}"},
        {"menuItem", "/api/v1/menu-items/{menuItemId}"},
        {"menuItem86", "/api/v1/menu-items/{menuItemId}/86"},
        {"menuItemAvailable", "/api/v1/menu-items/{menuItemId}/available"},
        {"menuItemDuplicate", "/api/v1/menu-items/{menuItemId}/duplicate"},
        {"modifierGroup", "/api/v1/modifier-groups/{groupId}"},
        {"modifierGroupOptions", "/api/v1/modifier-groups/{groupId}/options"},
        {"modifierGroupOption", "/api/v1/modifier-groups/{groupId}/options/{optionId}"},
        {"aiImagesMenuItem", "/api/v1/ai/images/menu-item/{menuItemId}"},
        // Kitchen (flat)
        {"kitchenTickets", "/api/v1/kitchen/tickets"},
        {"kitchenStations", "/api/v1/kitchen/stations"},
        {"kitchenStation", "/api/v1/kitchen/stations/{stationId}"},
        {"kitchenStationRouting", "/api/v1/kitchen/stations/{stationId}/routing"},
        {"kitchenTicket", "/api/v1/kitchen/tickets/{ticketId}"},
        {"kitchenTicketStart", "/api/v1/kitchen/tickets/{ticketId}/start"},
        {"kitchenTicketReady", "/api/v1/kitchen/tickets/{ticketId}/ready"},
        {"kitchenTicketBump", "/api/v1/kitchen/tickets/{ticketId}/bump"},
        {"kitchenTicketRecall", "/api/v1/kitchen/tickets/{ticketId}/recall"},
        {"kitchenTicketRequeue", "/api/v1/kitchen/tickets/{ticketId}/requeue"},
        {"kitchenTicketsByStation", "/api/v1/kitchen/tickets/station/{stationId}"},
        // Staff, shifts and scheduling (flat)
        {"staffMember", "/api/v1/staff/{staffId}"},
        {"staffPin", "/api/v1/staff/{staffId}/pin"},
        {"staffInvitation", "/api/v1/staff/{staffId}/invitation"},
        {"shift", "/api/v1/shifts/{shiftId}"},
        {"shiftClockIn", "/api/v1/shifts/{shiftId}/clock-in"},
        {"shiftClockOut", "/api/v1/shifts/{shiftId}/clock-out"},
        {"shiftBreakStart", "/api/v1/shifts/{shiftId}/break/start"},
        {"shiftBreakEnd", "/api/v1/shifts/{shiftId}/break/end"},
        {"shiftNoShow", "/api/v1/shifts/{shiftId}/no-show"},
        {"shiftCancel", "/api/v1/shifts/{shiftId}/cancel"},
        {"scheduleTemplate", "/api/v1/schedule-templates/{templateId}"},
        {"scheduleTemplateDuplicate", "/api/v1/schedule-templates/{templateId}/duplicate"},
        {"scheduleTemplateApply", "/api/v1/schedule-templates/{templateId}/apply"},
        {"timeOffRequest", "/api/v1/time-off/{timeOffId}"},
        {"timeOffApprove", "/api/v1/time-off/{timeOffId}/approve"},
        {"timeOffDeny", "/api/v1/time-off/{timeOffId}/deny"},
        // Guests (flat)
        {"guestRequestAcknowledge", "/api/v1/guest-requests/{sessionId}/{requestId}/acknowledge"},
        {"reservation", "/api/v1/reservations/{reservationId}"},
        {"reservationConfirm", "/api/v1/reservations/{reservationId}/confirm"},
        {"reservationSeat", "/api/v1/reservations/{reservationId}/seat"},
        {"reservationNoShow", "/api/v1/reservations/{reservationId}/no-show"},
        {"waitlistEntry", "/api/v1/waitlist/{waitlistEntryId}"},
        {"waitlistSeat", "/api/v1/waitlist/{waitlistEntryId}/seat"},
        {"waitlistNotify", "/api/v1/waitlist/{waitlistEntryId}/notify"},
        {"customer", "/api/v1/customers/{customerId}"},
        {"customerOrders", "/api/v1/customers/{customerId}/orders"},
        {"customerReservations", "/api/v1/customers/{customerId}/reservations"},
        {"customerToggleVip", "/api/v1/customers/{customerId}/toggle-vip"},
        {"customerLoyaltyAdd", "/api/v1/customers/{customerId}/loyalty/add"},
        {"customerLoyaltyRedeem", "/api/v1/customers/{customerId}/loyalty/redeem"},
        {"deliveryEntry", "/api/v1/delivery/{deliveryId}"},
        {"deliveryPickedUp", "/api/v1/delivery/{deliveryId}/picked-up"},
        {"deliveryInTransit", "/api/v1/delivery/{deliveryId}/in-transit"},
        {"deliveryArrived", "/api/v1/delivery/{deliveryId}/arrived"},
        {"deliveryDelivered", "/api/v1/delivery/{deliveryId}/delivered"},
        {"deliveryFailed", "/api/v1/delivery/{deliveryId}/failed"},
        {"cateringEvent", "/api/v1/catering/{eventId}"},
        {"cateringConfirm", "/api/v1/catering/{eventId}/confirm"},
        {"cateringStart", "/api/v1/catering/{eventId}/start"},
        {"cateringComplete", "/api/v1/catering/{eventId}/complete"},
        {"cateringCancel", "/api/v1/catering/{eventId}/cancel"},
        // Back office (flat)
        {"purchaseOrder", "/api/v1/purchase-orders/{purchaseOrderId}"},
        {"purchaseOrderItems", "/api/v1/purchase-orders/{purchaseOrderId}/items"},
        {"purchaseOrderItem", "/api/v1/purchase-orders/{purchaseOrderId}/items/{itemId}"},
        {"purchaseOrderSubmit", "/api/v1/purchase-orders/{purchaseOrderId}/submit"},
        {"purchaseOrderConfirm", "/api/v1/purchase-orders/{purchaseOrderId}/confirm"},
        {"purchaseOrderReceive", "/api/v1/purchase-orders/{purchaseOrderId}/receive"},
        {"purchaseOrderCancel", "/api/v1/purchase-orders/{purchaseOrderId}/cancel"},
        {"supplier", "/api/v1/suppliers/{supplierId}"},
        {"ingredient", "/api/v1/ingredients/{ingredientId}"},
        {"foodSafetyBatch", "/api/v1/food-safety/batches/{batchId}"},
        {"foodSafetyBatchQuarantine", "/api/v1/food-safety/batches/{batchId}/quarantine"},
        {"aiInsightDismiss", "/api/v1/ai/insights/{insightId}/dismiss"},
        // Restaurant-scoped
        {"hotelCharges", "/api/v1/restaurants/{restaurantId}/hotel/charges"},
        {"hotelGuestLookup", "/api/v1/restaurants/{restaurantId}/hotel/guest-lookup"},
        {"openShifts", "/api/v1/restaurants/{restaurantId}/open-shifts"},
        {"openShiftsAvailable", "/api/v1/restaurants/{restaurantId}/open-shifts/available"},
        {"openShift", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}"},
        {"openShiftCancel", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/cancel"},
        {"openShiftClaim", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claim"},
        {"openShiftClaimApprove",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/approve"},
        {"openShiftClaimReject",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/reject"},
        {"openShiftClaimWithdraw",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/withdraw"},
        {"complianceViolations", "/api/v1/restaurants/{restaurantId}/compliance/violations"},
        {"complianceViolationResolve",
         "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/resolve"},
        {"complianceViolationAcknowledge",
         "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/acknowledge"},
        {"messagesInbox", "/api/v1/restaurants/{restaurantId}/messages/inbox"},
        {"messagesUnreadCount", "/api/v1/restaurants/{restaurantId}/messages/unread-count"},
        {"tasks", "/api/v1/restaurants/{restaurantId}/tasks"},
        {"task", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}"},
        {"taskStart", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/start"},
        {"taskComplete", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/complete"},
        {"announcements", "/api/v1/restaurants/{restaurantId}/announcements"},
        {"announcement", "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}"},
        {"announcementAcknowledge",
         "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}/acknowledge"},
        {"staffCertifications", "/api/v1/restaurants/{restaurantId}/certifications"},
        {"staffCertificationsExpiring",
         "/api/v1/restaurants/{restaurantId}/certifications/expiring"},
        {"staffDocumentsExpiring", "/api/v1/restaurants/{restaurantId}/documents/expiring"},
        {"timeClockStatus", "/api/v1/restaurants/{restaurantId}/time-clock/status"},
        {"timeClockStaff", "/api/v1/restaurants/{restaurantId}/time-clock/staff"},
        {"timeClockClockIn", "/api/v1/restaurants/{restaurantId}/time-clock/clock-in"},
        {"timeClockClockOut", "/api/v1/restaurants/{restaurantId}/time-clock/clock-out"},
        {"timeClockBreakStart", "/api/v1/restaurants/{restaurantId}/time-clock/break/start"},
        {"timeClockBreakEnd", "/api/v1/restaurants/{restaurantId}/time-clock/break/end"},
        {"timeClockPinVerify", "/api/v1/restaurants/{restaurantId}/time-clock/pin/verify"},
        {"timeClockPinSet", "/api/v1/restaurants/{restaurantId}/time-clock/pin/set"},
        {"timeClockPinReset", "/api/v1/restaurants/{restaurantId}/time-clock/pin/reset/{staffId}"},
        {"timeClockEntries", "/api/v1/restaurants/{restaurantId}/time-clock/entries"},
        {"timeClockEntryClearFlag",
         "/api/v1/restaurants/{restaurantId}/time-clock/entries/{entryId}/clear-flag"},
        {"wasteReductionStatistics",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/statistics"},
        {"wasteReductionAnalyses", "/api/v1/restaurants/{restaurantId}/waste-reduction/analyses"},
        {"wasteReductionRecommendations",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations"},
        {"wasteReductionRecommendationAccept", "/api/v1/restaurants/{restaurantId}/waste-reduction/"
                                               "recommendations/{recommendationId}/accept"},
        {"wasteReductionRecommendationReject", "/api/v1/restaurants/{restaurantId}/waste-reduction/"
                                               "recommendations/{recommendationId}/reject"},
        {"wasteReductionRecommendationStart", "/api/v1/restaurants/{restaurantId}/waste-reduction/"
                                              "recommendations/{recommendationId}/start"},
        {"wasteReductionRecommendationImplemented",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"
         "implemented"},
    };
    return cases;
}

// A tabled builder with the path it must give.
struct TabledCase {
    const PathTemplate *builder;
    const RestaurantPathCase *expected;

    const char *name() const { return builder->name(); }
    QString build(const QStringList &ids) const
    {
        switch (ids.size()) {
        case 0:
            return builder->build({});
        case 1:
            return builder->build({ids[0]});
        case 2:
            return builder->build({ids[0], ids[1]});
        default:
            return builder->build({ids[0], ids[1], ids[2]});
        }
    }
};

// The table's builders that have a case of their number of identifiers; the table test
// reports the others.
std::vector<TabledCase> tabledCases()
{
    std::vector<TabledCase> tabled;
    for (const PathTemplate *builder : E::all()) {
        for (const RestaurantPathCase &c : restaurantPathCases()) {
            if (qstrcmp(c.name, builder->name()) == 0 &&
                c.placeholders().size() == builder->arity())
                tabled.push_back({builder, &c});
        }
    }
    return tabled;
}

} // namespace

TEST(RestaurantApiEndpoints, TheTableHoldsExactlyTheExpectedBuilders)
{
    QMap<QString, int> tabled;
    for (const PathTemplate *builder : E::all())
        tabled.insert(QString::fromLatin1(builder->name()), builder->arity());
    EXPECT_EQ(tabled.size(), E::all().size()) << "a builder tabled twice";
    QMap<QString, int> expected;
    for (const RestaurantPathCase &c : restaurantPathCases())
        expected.insert(QString::fromLatin1(c.name), int(c.placeholders().size()));
    EXPECT_EQ(expected.size(), qsizetype(restaurantPathCases().size())) << "a case listed twice";
    EXPECT_EQ(tabled, expected);
    EXPECT_EQ(tabledCases().size(), restaurantPathCases().size());
}

TEST(RestaurantApiEndpoints, EveryBuilderGivesTheBackendsPath)
{
    // Distinct values catch swapped arguments as well as a wrong text.
    const QStringList ids{u"r1"_s, u"x2"_s, u"c3"_s};
    for (const TabledCase &c : tabledCases()) {
        const QStringList used = ids.mid(0, c.builder->arity());
        EXPECT_EQ(c.build(used), c.expected->with(used)) << c.name();
    }
}

TEST(RestaurantApiEndpoints, EveryIdentifierBecomesOneEncodedSegment)
{
    const QStringList raw{u"a/1"_s, u"b?2#"_s, u"c 3%"_s};
    const QStringList encoded{u"a%2F1"_s, u"b%3F2%23"_s, u"c%203%25"_s};
    for (const TabledCase &c : tabledCases()) {
        const qsizetype arity = c.builder->arity();
        EXPECT_EQ(c.build(raw.mid(0, arity)), c.expected->with(encoded.mid(0, arity))) << c.name();
    }
}

// Each position of each builder, so no argument slips past the check.
TEST(RestaurantApiEndpoints, AnEmptyOrDotIdentifierIsRefusedInEveryPosition)
{
    for (const TabledCase &c : tabledCases()) {
        const QStringList names = c.expected->placeholders();
        for (qsizetype position = 0; position < names.size(); ++position) {
            for (const QString &bad : {QString(), u"."_s, u".."_s}) {
                QStringList ids{u"r1"_s, u"x2"_s, u"c3"_s};
                ids = ids.mid(0, names.size());
                ids[position] = bad;
                try {
                    c.build(ids);
                    ADD_FAILURE() << c.name() << " took \"" << bad.toStdString() << "\" as "
                                  << names.at(position).toStdString();
                } catch (const InvalidPathArgument &refused) {
                    const QString why =
                        bad.isEmpty() ? u"is empty"_s : u"cannot be \""_s + bad + u'"';
                    EXPECT_EQ(refused.message(),
                              u"Cannot build the path: "_s + names.at(position) + u' ' + why + u'.')
                        << c.name();
                }
            }
        }
    }
}

TEST(RestaurantApiEndpoints, NumbersAndTextsGiveTheSamePath)
{
    EXPECT_EQ(E::orderItem(u"o1"_s, 7), u"/api/v1/orders/o1/items/7"_s);
    EXPECT_EQ(E::orderItem(u"o1"_s, u"7"_s), u"/api/v1/orders/o1/items/7"_s);
    EXPECT_EQ(E::orderItem(42, qint64(9007199254740993)),
              u"/api/v1/orders/42/items/9007199254740993"_s);
    EXPECT_EQ(E::payment(0u), u"/api/v1/payments/0"_s);
    EXPECT_EQ(E::customer(-3), u"/api/v1/customers/-3"_s);
    EXPECT_EQ(E::order("o-1"), u"/api/v1/orders/o-1"_s);
    EXPECT_EQ(E::openShiftClaimApprove(5, u"s2"_s, 9u),
              u"/api/v1/restaurants/5/open-shifts/s2/claims/9/approve"_s);
    EXPECT_EQ(E::kitchenStations(), u"/api/v1/kitchen/stations"_s);
}

// An identifier never reaches another resource, and nothing is sent for an empty one.
TEST(RestaurantApiEndpoints, AnIdentifierCannotLeaveItsSegment)
{
    EXPECT_EQ(E::order(u"a/b"_s), u"/api/v1/orders/a%2Fb"_s);
    EXPECT_EQ(E::order(u"1?void=1"_s), u"/api/v1/orders/1%3Fvoid%3D1"_s);
    EXPECT_EQ(E::order(u" "_s), u"/api/v1/orders/%20"_s);
    EXPECT_EQ(E::orderItems(u"../payments"_s), u"/api/v1/orders/..%2Fpayments/items"_s);
    EXPECT_THROW(E::order(u""_s), InvalidPathArgument);
    EXPECT_THROW(E::orderItems(QString()), InvalidPathArgument);
    EXPECT_THROW(E::timeClockStatus(u".."_s), InvalidPathArgument);
}
