#pragma once
// Paths of the restaurant backend that carry an identifier, relative to its base address and
// starting with "/api/v1". Flat paths name no restaurant (the restaurant connection sends the
// selected one in "X-Restaurant-Id"); restaurant-scoped ones start with the restaurant's own
// prefix. Paths without an identifier belong to the API classes that call them, except the
// two kitchen lists, which both kitchen clients ask for.
//
// Every identifier becomes exactly one percent-encoded segment, and an empty one (or "." or
// "..") throws InvalidPathArgument naming its placeholder before a request exists: an id from
// a server, a guest or a scanner must never turn a signed-in request towards another resource.
//
// One line per builder, as in the retail table (api_constants.h); the restaurant backend has
// its own base, so its own table. A builder is called like a function,
// `RestaurantApiEndpoints::orderItem(orderId, itemId)`; all() walks the table.

#include "foundation/constants/path_builder.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <concepts>
#include <type_traits>

#define KELVRA_RESTAURANT_API_PATHS(X)                                                             \
    /* Orders and checks (flat) */                                                                 \
    X(order, "/api/v1/orders/{orderId}")                                                           \
    X(orderItems, "/api/v1/orders/{orderId}/items")                                                \
    X(orderItem, "/api/v1/orders/{orderId}/items/{itemId}")                                        \
    X(orderItemComp, "/api/v1/orders/{orderId}/items/{itemId}/comp")                               \
    X(orderItemVoid, "/api/v1/orders/{orderId}/items/{itemId}/void")                               \
    X(orderItemRush, "/api/v1/orders/{orderId}/items/{itemId}/rush")                               \
    X(orderSubmit, "/api/v1/orders/{orderId}/submit")                                              \
    X(orderClose, "/api/v1/orders/{orderId}/close")                                                \
    X(orderPayment, "/api/v1/orders/{orderId}/payment")                                            \
    X(orderTransfer, "/api/v1/orders/{orderId}/transfer")                                          \
    X(orderSplit, "/api/v1/orders/{orderId}/split")                                                \
    X(orderTip, "/api/v1/orders/{orderId}/tip")                                                    \
    X(orderDiscount, "/api/v1/orders/{orderId}/discount")                                          \
    X(orderFireCourse, "/api/v1/orders/{orderId}/courses/{courseId}/fire")                         \
    X(orderCheck, "/api/v1/orders/{orderId}/check")                                                \
    X(orderChecks, "/api/v1/orders/{orderId}/checks")                                              \
    X(orderCheckByCheckId, "/api/v1/orders/{orderId}/checks/{checkId}")                            \
    X(orderCheckPresent, "/api/v1/orders/{orderId}/checks/{checkId}/present")                      \
    X(orderHoldCourse, "/api/v1/orders/{orderId}/courses/{courseId}/hold")                         \
    X(orderCheckEmail, "/api/v1/orders/{orderId}/check/email")                                     \
    X(orderCheckPdf, "/api/v1/orders/{orderId}/checks/{checkId}/pdf")                              \
    X(orderReceiptEmail, "/api/v1/orders/{orderId}/receipt/email")                                 \
    X(orderReceiptPdf, "/api/v1/orders/{orderId}/receipt/pdf")                                     \
    X(orderRefundReceiptEmail, "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/email")        \
    X(orderRefundReceiptPdf, "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/pdf")            \
    /* Payments, cash drawer and tips (flat) */                                                    \
    X(payment, "/api/v1/payments/{paymentId}")                                                     \
    X(paymentRefund, "/api/v1/payments/{paymentId}/refund")                                        \
    X(cashDrawerForceClose, "/api/v1/cash-drawer/{drawerSessionId}/force-close")                   \
    X(cashDrawerXReport, "/api/v1/cash-drawer/{drawerSessionId}/x-report")                         \
    X(cashDrawerZReport, "/api/v1/cash-drawer/{drawerSessionId}/z-report")                         \
    X(tipsPoolDistribute, "/api/v1/tips/pools/{poolId}/distribute")                                \
    /* Floor plan and tables (flat) */                                                             \
    X(table, "/api/v1/tables/{tableId}")                                                           \
    X(tableStatus, "/api/v1/tables/{tableId}/status")                                              \
    X(tableSeat, "/api/v1/tables/{tableId}/seat")                                                  \
    X(tableQr, "/api/v1/tables/{tableId}/qr")                                                      \
    X(floorPlan, "/api/v1/floor-plans/{floorPlanId}")                                              \
    X(section, "/api/v1/sections/{sectionId}")                                                     \
    X(sectionAssign, "/api/v1/sections/{sectionId}/assign")                                        \
    /* Menu (flat) */                                                                              \
    X(menu, "/api/v1/menus/{menuId}")                                                              \
    X(menuDuplicate, "/api/v1/menus/{menuId}/duplicate")                                           \
    X(menuCategory, "/api/v1/menu-categories/{categoryId}")                                        \
    X(menuItem, "/api/v1/menu-items/{menuItemId}")                                                 \
    X(menuItem86, "/api/v1/menu-items/{menuItemId}/86")                                            \
    X(menuItemAvailable, "/api/v1/menu-items/{menuItemId}/available")                              \
    X(menuItemDuplicate, "/api/v1/menu-items/{menuItemId}/duplicate")                              \
    X(modifierGroup, "/api/v1/modifier-groups/{groupId}")                                          \
    X(modifierGroupOptions, "/api/v1/modifier-groups/{groupId}/options")                           \
    X(modifierGroupOption, "/api/v1/modifier-groups/{groupId}/options/{optionId}")                 \
    X(aiImagesMenuItem, "/api/v1/ai/images/menu-item/{menuItemId}")                                \
    /* Kitchen (flat) */                                                                           \
    X(kitchenTickets, "/api/v1/kitchen/tickets")                                                   \
    X(kitchenStations, "/api/v1/kitchen/stations")                                                 \
    X(kitchenStation, "/api/v1/kitchen/stations/{stationId}")                                      \
    X(kitchenStationRouting, "/api/v1/kitchen/stations/{stationId}/routing")                       \
    X(kitchenTicket, "/api/v1/kitchen/tickets/{ticketId}")                                         \
    X(kitchenTicketStart, "/api/v1/kitchen/tickets/{ticketId}/start")                              \
    X(kitchenTicketReady, "/api/v1/kitchen/tickets/{ticketId}/ready")                              \
    X(kitchenTicketBump, "/api/v1/kitchen/tickets/{ticketId}/bump")                                \
    X(kitchenTicketRecall, "/api/v1/kitchen/tickets/{ticketId}/recall")                            \
    X(kitchenTicketRequeue, "/api/v1/kitchen/tickets/{ticketId}/requeue")                          \
    X(kitchenTicketsByStation, "/api/v1/kitchen/tickets/station/{stationId}")                      \
    /* Staff, shifts and scheduling (flat) */                                                      \
    X(staffMember, "/api/v1/staff/{staffId}")                                                      \
    X(staffPin, "/api/v1/staff/{staffId}/pin")                                                     \
    X(staffInvitation, "/api/v1/staff/{staffId}/invitation")                                       \
    X(shift, "/api/v1/shifts/{shiftId}")                                                           \
    X(shiftClockIn, "/api/v1/shifts/{shiftId}/clock-in")                                           \
    X(shiftClockOut, "/api/v1/shifts/{shiftId}/clock-out")                                         \
    X(shiftBreakStart, "/api/v1/shifts/{shiftId}/break/start")                                     \
    X(shiftBreakEnd, "/api/v1/shifts/{shiftId}/break/end")                                         \
    X(shiftNoShow, "/api/v1/shifts/{shiftId}/no-show")                                             \
    X(shiftCancel, "/api/v1/shifts/{shiftId}/cancel")                                              \
    X(scheduleTemplate, "/api/v1/schedule-templates/{templateId}")                                 \
    X(scheduleTemplateDuplicate, "/api/v1/schedule-templates/{templateId}/duplicate")              \
    X(scheduleTemplateApply, "/api/v1/schedule-templates/{templateId}/apply")                      \
    X(timeOffRequest, "/api/v1/time-off/{timeOffId}")                                              \
    X(timeOffApprove, "/api/v1/time-off/{timeOffId}/approve")                                      \
    X(timeOffDeny, "/api/v1/time-off/{timeOffId}/deny")                                            \
    /* Guests (flat) */                                                                            \
    X(guestRequestAcknowledge, "/api/v1/guest-requests/{sessionId}/{requestId}/acknowledge")       \
    X(reservation, "/api/v1/reservations/{reservationId}")                                         \
    X(reservationConfirm, "/api/v1/reservations/{reservationId}/confirm")                          \
    X(reservationSeat, "/api/v1/reservations/{reservationId}/seat")                                \
    X(reservationNoShow, "/api/v1/reservations/{reservationId}/no-show")                           \
    X(waitlistEntry, "/api/v1/waitlist/{waitlistEntryId}")                                         \
    X(waitlistSeat, "/api/v1/waitlist/{waitlistEntryId}/seat")                                     \
    X(waitlistNotify, "/api/v1/waitlist/{waitlistEntryId}/notify")                                 \
    X(customer, "/api/v1/customers/{customerId}")                                                  \
    X(customerOrders, "/api/v1/customers/{customerId}/orders")                                     \
    X(customerReservations, "/api/v1/customers/{customerId}/reservations")                         \
    X(customerToggleVip, "/api/v1/customers/{customerId}/toggle-vip")                              \
    X(customerLoyaltyAdd, "/api/v1/customers/{customerId}/loyalty/add")                            \
    X(customerLoyaltyRedeem, "/api/v1/customers/{customerId}/loyalty/redeem")                      \
    X(deliveryEntry, "/api/v1/delivery/{deliveryId}")                                              \
    X(deliveryPickedUp, "/api/v1/delivery/{deliveryId}/picked-up")                                 \
    X(deliveryInTransit, "/api/v1/delivery/{deliveryId}/in-transit")                               \
    X(deliveryArrived, "/api/v1/delivery/{deliveryId}/arrived")                                    \
    X(deliveryDelivered, "/api/v1/delivery/{deliveryId}/delivered")                                \
    X(deliveryFailed, "/api/v1/delivery/{deliveryId}/failed")                                      \
    X(cateringEvent, "/api/v1/catering/{eventId}")                                                 \
    X(cateringConfirm, "/api/v1/catering/{eventId}/confirm")                                       \
    X(cateringStart, "/api/v1/catering/{eventId}/start")                                           \
    X(cateringComplete, "/api/v1/catering/{eventId}/complete")                                     \
    X(cateringCancel, "/api/v1/catering/{eventId}/cancel")                                         \
    /* Back office (flat) */                                                                       \
    X(purchaseOrder, "/api/v1/purchase-orders/{purchaseOrderId}")                                  \
    X(purchaseOrderItems, "/api/v1/purchase-orders/{purchaseOrderId}/items")                       \
    X(purchaseOrderItem, "/api/v1/purchase-orders/{purchaseOrderId}/items/{itemId}")               \
    X(purchaseOrderSubmit, "/api/v1/purchase-orders/{purchaseOrderId}/submit")                     \
    X(purchaseOrderConfirm, "/api/v1/purchase-orders/{purchaseOrderId}/confirm")                   \
    X(purchaseOrderReceive, "/api/v1/purchase-orders/{purchaseOrderId}/receive")                   \
    X(purchaseOrderCancel, "/api/v1/purchase-orders/{purchaseOrderId}/cancel")                     \
    X(supplier, "/api/v1/suppliers/{supplierId}")                                                  \
    X(ingredient, "/api/v1/ingredients/{ingredientId}")                                            \
    X(foodSafetyBatch, "/api/v1/food-safety/batches/{batchId}")                                    \
    X(foodSafetyBatchQuarantine, "/api/v1/food-safety/batches/{batchId}/quarantine")               \
    X(aiInsightDismiss, "/api/v1/ai/insights/{insightId}/dismiss")                                 \
    /* Restaurant-scoped */                                                                        \
    X(hotelCharges, "/api/v1/restaurants/{restaurantId}/hotel/charges")                            \
    X(hotelGuestLookup, "/api/v1/restaurants/{restaurantId}/hotel/guest-lookup")                   \
    X(openShifts, "/api/v1/restaurants/{restaurantId}/open-shifts")                                \
    X(openShiftsAvailable, "/api/v1/restaurants/{restaurantId}/open-shifts/available")             \
    X(openShift, "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}")                   \
    X(openShiftCancel, "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/cancel")      \
    X(openShiftClaim, "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claim")        \
    X(openShiftClaimApprove,                                                                       \
      "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/approve")     \
    X(openShiftClaimReject,                                                                        \
      "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/reject")      \
    X(openShiftClaimWithdraw,                                                                      \
      "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/withdraw")    \
    X(complianceViolations, "/api/v1/restaurants/{restaurantId}/compliance/violations")            \
    X(complianceViolationResolve,                                                                  \
      "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/resolve")            \
    X(complianceViolationAcknowledge,                                                              \
      "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/acknowledge")        \
    X(messagesInbox, "/api/v1/restaurants/{restaurantId}/messages/inbox")                          \
    X(messagesUnreadCount, "/api/v1/restaurants/{restaurantId}/messages/unread-count")             \
    X(tasks, "/api/v1/restaurants/{restaurantId}/tasks")                                           \
    X(task, "/api/v1/restaurants/{restaurantId}/tasks/{taskId}")                                   \
    X(taskStart, "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/start")                        \
    X(taskComplete, "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/complete")                  \
    X(announcements, "/api/v1/restaurants/{restaurantId}/announcements")                           \
    X(announcement, "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}")           \
    X(announcementAcknowledge,                                                                     \
      "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}/acknowledge")             \
    X(staffCertifications, "/api/v1/restaurants/{restaurantId}/certifications")                    \
    X(staffCertificationsExpiring, "/api/v1/restaurants/{restaurantId}/certifications/expiring")   \
    X(staffDocumentsExpiring, "/api/v1/restaurants/{restaurantId}/documents/expiring")             \
    X(timeClockStatus, "/api/v1/restaurants/{restaurantId}/time-clock/status")                     \
    X(timeClockStaff, "/api/v1/restaurants/{restaurantId}/time-clock/staff")                       \
    X(timeClockClockIn, "/api/v1/restaurants/{restaurantId}/time-clock/clock-in")                  \
    X(timeClockClockOut, "/api/v1/restaurants/{restaurantId}/time-clock/clock-out")                \
    X(timeClockBreakStart, "/api/v1/restaurants/{restaurantId}/time-clock/break/start")            \
    X(timeClockBreakEnd, "/api/v1/restaurants/{restaurantId}/time-clock/break/end")                \
    X(timeClockPinVerify, "/api/v1/restaurants/{restaurantId}/time-clock/pin/verify")              \
    X(timeClockPinSet, "/api/v1/restaurants/{restaurantId}/time-clock/pin/set")                    \
    X(timeClockPinReset, "/api/v1/restaurants/{restaurantId}/time-clock/pin/reset/{staffId}")      \
    X(timeClockEntries, "/api/v1/restaurants/{restaurantId}/time-clock/entries")                   \
    X(timeClockEntryClearFlag,                                                                     \
      "/api/v1/restaurants/{restaurantId}/time-clock/entries/{entryId}/clear-flag")                \
    X(wasteReductionStatistics, "/api/v1/restaurants/{restaurantId}/waste-reduction/statistics")   \
    X(wasteReductionAnalyses, "/api/v1/restaurants/{restaurantId}/waste-reduction/analyses")       \
    X(wasteReductionRecommendations,                                                               \
      "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations")                        \
    X(wasteReductionRecommendationAccept, "/api/v1/restaurants/{restaurantId}/waste-reduction/"    \
                                          "recommendations/{recommendationId}/accept")             \
    X(wasteReductionRecommendationReject, "/api/v1/restaurants/{restaurantId}/waste-reduction/"    \
                                          "recommendations/{recommendationId}/reject")             \
    X(wasteReductionRecommendationStart, "/api/v1/restaurants/{restaurantId}/waste-reduction/"     \
                                         "recommendations/{recommendationId}/start")               \
    X(wasteReductionRecommendationImplemented,                                                     \
      "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"     \
      "implemented")

namespace kelvra {

// An identifier as the backend gave it: a text, or a whole number written as its decimal
// digits (7 and "7" give the same path).
class RestaurantPathId {
    template<typename T>
    static constexpr bool isCharacterType =
        std::same_as<std::remove_cv_t<T>, bool> || std::same_as<std::remove_cv_t<T>, char> ||
        std::same_as<std::remove_cv_t<T>, char8_t> || std::same_as<std::remove_cv_t<T>, char16_t> ||
        std::same_as<std::remove_cv_t<T>, char32_t> || std::same_as<std::remove_cv_t<T>, wchar_t>;

public:
    RestaurantPathId(const QString &text)
        : m_text(text)
    {}
    RestaurantPathId(const char *text)
        : m_text(QString::fromUtf8(text))
    {}
    template<std::integral Number>
    requires(!isCharacterType<Number>) RestaurantPathId(Number number)
        : m_text(QString::number(number))
    {}

    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// A restaurant pattern called like a function of its identifiers, each a text or a number.
template<int Arity> class RestaurantPathBuilder : public PathTemplate {
public:
    constexpr RestaurantPathBuilder(const char *name, const char *pattern)
        : PathTemplate(name, pattern, Arity)
    {}

    QString operator()() const requires(Arity == 0) { return build({}); }
    QString operator()(const RestaurantPathId &first) const requires(Arity == 1)
    {
        return build({first.text()});
    }
    QString operator()(const RestaurantPathId &first, const RestaurantPathId &second) const
        requires(Arity == 2)
    {
        return build({first.text(), second.text()});
    }
    QString operator()(const RestaurantPathId &first, const RestaurantPathId &second,
                       const RestaurantPathId &third) const requires(Arity == 3)
    {
        return build({first.text(), second.text(), third.text()});
    }
};

class RestaurantApiEndpoints {
public:
    RestaurantApiEndpoints() = delete;

#define KELVRA_RESTAURANT_API_PATH_BUILDER(name, pattern)                                          \
    static constexpr RestaurantPathBuilder<pathArity(pattern)> name{#name, pattern};
    KELVRA_RESTAURANT_API_PATHS(KELVRA_RESTAURANT_API_PATH_BUILDER)
#undef KELVRA_RESTAURANT_API_PATH_BUILDER

    // Every builder above, in the table's order.
    static const QList<const PathTemplate *> &all();
};

} // namespace kelvra
