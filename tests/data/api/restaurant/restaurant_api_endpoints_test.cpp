#include "data/api/restaurant/restaurant_api_endpoints.h"

#include "foundation/constants/invalid_path_argument.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

using E = RestaurantApiEndpoints;
using RestaurantPathIds = std::vector<RestaurantPathId>;

// A builder and the path it must give, written out as the backend spells it: a word in braces
// stands for the identifier in that position.
struct RestaurantPathCase {
    const char *name;
    const char *pattern;
    std::function<QString(const RestaurantPathIds &)> build;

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
        {"order", "/api/v1/orders/{orderId}",
         [](const RestaurantPathIds &id) { return E::order(id[0]); }},
        {"orderItems", "/api/v1/orders/{orderId}/items",
         [](const RestaurantPathIds &id) { return E::orderItems(id[0]); }},
        {"orderItem", "/api/v1/orders/{orderId}/items/{itemId}",
         [](const RestaurantPathIds &id) { return E::orderItem(id[0], id[1]); }},
        {"orderItemComp", "/api/v1/orders/{orderId}/items/{itemId}/comp",
         [](const RestaurantPathIds &id) { return E::orderItemComp(id[0], id[1]); }},
        {"orderItemVoid", "/api/v1/orders/{orderId}/items/{itemId}/void",
         [](const RestaurantPathIds &id) { return E::orderItemVoid(id[0], id[1]); }},
        {"orderItemRush", "/api/v1/orders/{orderId}/items/{itemId}/rush",
         [](const RestaurantPathIds &id) { return E::orderItemRush(id[0], id[1]); }},
        {"orderSubmit", "/api/v1/orders/{orderId}/submit",
         [](const RestaurantPathIds &id) { return E::orderSubmit(id[0]); }},
        {"orderClose", "/api/v1/orders/{orderId}/close",
         [](const RestaurantPathIds &id) { return E::orderClose(id[0]); }},
        {"orderPayment", "/api/v1/orders/{orderId}/payment",
         [](const RestaurantPathIds &id) { return E::orderPayment(id[0]); }},
        {"orderTransfer", "/api/v1/orders/{orderId}/transfer",
         [](const RestaurantPathIds &id) { return E::orderTransfer(id[0]); }},
        {"orderSplit", "/api/v1/orders/{orderId}/split",
         [](const RestaurantPathIds &id) { return E::orderSplit(id[0]); }},
        {"orderTip", "/api/v1/orders/{orderId}/tip",
         [](const RestaurantPathIds &id) { return E::orderTip(id[0]); }},
        {"orderDiscount", "/api/v1/orders/{orderId}/discount",
         [](const RestaurantPathIds &id) { return E::orderDiscount(id[0]); }},
        {"orderFireCourse", "/api/v1/orders/{orderId}/courses/{courseId}/fire",
         [](const RestaurantPathIds &id) { return E::orderFireCourse(id[0], id[1]); }},
        {"orderCheck", "/api/v1/orders/{orderId}/check",
         [](const RestaurantPathIds &id) { return E::orderCheck(id[0]); }},
        {"orderChecks", "/api/v1/orders/{orderId}/checks",
         [](const RestaurantPathIds &id) { return E::orderChecks(id[0]); }},
        {"orderCheckByCheckId", "/api/v1/orders/{orderId}/checks/{checkId}",
         [](const RestaurantPathIds &id) { return E::orderCheckByCheckId(id[0], id[1]); }},
        {"orderCheckPresent", "/api/v1/orders/{orderId}/checks/{checkId}/present",
         [](const RestaurantPathIds &id) { return E::orderCheckPresent(id[0], id[1]); }},
        {"orderHoldCourse", "/api/v1/orders/{orderId}/courses/{courseId}/hold",
         [](const RestaurantPathIds &id) { return E::orderHoldCourse(id[0], id[1]); }},
        {"orderCheckEmail", "/api/v1/orders/{orderId}/check/email",
         [](const RestaurantPathIds &id) { return E::orderCheckEmail(id[0]); }},
        {"orderCheckPdf", "/api/v1/orders/{orderId}/checks/{checkId}/pdf",
         [](const RestaurantPathIds &id) { return E::orderCheckPdf(id[0], id[1]); }},
        {"orderReceiptEmail", "/api/v1/orders/{orderId}/receipt/email",
         [](const RestaurantPathIds &id) { return E::orderReceiptEmail(id[0]); }},
        {"orderReceiptPdf", "/api/v1/orders/{orderId}/receipt/pdf",
         [](const RestaurantPathIds &id) { return E::orderReceiptPdf(id[0]); }},
        {"orderRefundReceiptEmail", "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/email",
         [](const RestaurantPathIds &id) { return E::orderRefundReceiptEmail(id[0], id[1]); }},
        {"orderRefundReceiptPdf", "/api/v1/orders/{orderId}/receipt/refunds/{refundId}/pdf",
         [](const RestaurantPathIds &id) { return E::orderRefundReceiptPdf(id[0], id[1]); }},
        // Payments, cash drawer and tips (flat)
        {"payment", "/api/v1/payments/{paymentId}",
         [](const RestaurantPathIds &id) { return E::payment(id[0]); }},
        {"paymentRefund", "/api/v1/payments/{paymentId}/refund",
         [](const RestaurantPathIds &id) { return E::paymentRefund(id[0]); }},
        {"cashDrawerForceClose", "/api/v1/cash-drawer/{drawerSessionId}/force-close",
         [](const RestaurantPathIds &id) { return E::cashDrawerForceClose(id[0]); }},
        {"cashDrawerXReport", "/api/v1/cash-drawer/{drawerSessionId}/x-report",
         [](const RestaurantPathIds &id) { return E::cashDrawerXReport(id[0]); }},
        {"cashDrawerZReport", "/api/v1/cash-drawer/{drawerSessionId}/z-report",
         [](const RestaurantPathIds &id) { return E::cashDrawerZReport(id[0]); }},
        {"tipsPoolDistribute", "/api/v1/tips/pools/{poolId}/distribute",
         [](const RestaurantPathIds &id) { return E::tipsPoolDistribute(id[0]); }},
        // Floor plan and tables (flat)
        {"table", "/api/v1/tables/{tableId}",
         [](const RestaurantPathIds &id) { return E::table(id[0]); }},
        {"tableStatus", "/api/v1/tables/{tableId}/status",
         [](const RestaurantPathIds &id) { return E::tableStatus(id[0]); }},
        {"tableSeat", "/api/v1/tables/{tableId}/seat",
         [](const RestaurantPathIds &id) { return E::tableSeat(id[0]); }},
        {"floorPlan", "/api/v1/floor-plans/{floorPlanId}",
         [](const RestaurantPathIds &id) { return E::floorPlan(id[0]); }},
        {"section", "/api/v1/sections/{sectionId}",
         [](const RestaurantPathIds &id) { return E::section(id[0]); }},
        {"sectionAssign", "/api/v1/sections/{sectionId}/assign",
         [](const RestaurantPathIds &id) { return E::sectionAssign(id[0]); }},
        // Menu (flat)
        {"menu", "/api/v1/menus/{menuId}",
         [](const RestaurantPathIds &id) { return E::menu(id[0]); }},
        {"menuDuplicate", "/api/v1/menus/{menuId}/duplicate",
         [](const RestaurantPathIds &id) { return E::menuDuplicate(id[0]); }},
        {"menuCategory", "/api/v1/menu-categories/{categoryId}",
         [](const RestaurantPathIds &id) { return E::menuCategory(id[0]); }},
        {"menuItem", "/api/v1/menu-items/{menuItemId}",
         [](const RestaurantPathIds &id) { return E::menuItem(id[0]); }},
        {"menuItem86", "/api/v1/menu-items/{menuItemId}/86",
         [](const RestaurantPathIds &id) { return E::menuItem86(id[0]); }},
        {"menuItemAvailable", "/api/v1/menu-items/{menuItemId}/available",
         [](const RestaurantPathIds &id) { return E::menuItemAvailable(id[0]); }},
        {"menuItemDuplicate", "/api/v1/menu-items/{menuItemId}/duplicate",
         [](const RestaurantPathIds &id) { return E::menuItemDuplicate(id[0]); }},
        {"modifierGroup", "/api/v1/modifier-groups/{groupId}",
         [](const RestaurantPathIds &id) { return E::modifierGroup(id[0]); }},
        {"modifierGroupOptions", "/api/v1/modifier-groups/{groupId}/options",
         [](const RestaurantPathIds &id) { return E::modifierGroupOptions(id[0]); }},
        {"modifierGroupOption", "/api/v1/modifier-groups/{groupId}/options/{optionId}",
         [](const RestaurantPathIds &id) { return E::modifierGroupOption(id[0], id[1]); }},
        {"aiImagesMenuItem", "/api/v1/ai/images/menu-item/{menuItemId}",
         [](const RestaurantPathIds &id) { return E::aiImagesMenuItem(id[0]); }},
        // Kitchen (flat)
        {"kitchenTicket", "/api/v1/kitchen/tickets/{ticketId}",
         [](const RestaurantPathIds &id) { return E::kitchenTicket(id[0]); }},
        {"kitchenTicketStart", "/api/v1/kitchen/tickets/{ticketId}/start",
         [](const RestaurantPathIds &id) { return E::kitchenTicketStart(id[0]); }},
        {"kitchenTicketReady", "/api/v1/kitchen/tickets/{ticketId}/ready",
         [](const RestaurantPathIds &id) { return E::kitchenTicketReady(id[0]); }},
        {"kitchenTicketBump", "/api/v1/kitchen/tickets/{ticketId}/bump",
         [](const RestaurantPathIds &id) { return E::kitchenTicketBump(id[0]); }},
        {"kitchenTicketRecall", "/api/v1/kitchen/tickets/{ticketId}/recall",
         [](const RestaurantPathIds &id) { return E::kitchenTicketRecall(id[0]); }},
        {"kitchenTicketRequeue", "/api/v1/kitchen/tickets/{ticketId}/requeue",
         [](const RestaurantPathIds &id) { return E::kitchenTicketRequeue(id[0]); }},
        {"kitchenTicketsByStation", "/api/v1/kitchen/tickets/station/{stationId}",
         [](const RestaurantPathIds &id) { return E::kitchenTicketsByStation(id[0]); }},
        // Staff, shifts and scheduling (flat)
        {"staffMember", "/api/v1/staff/{staffId}",
         [](const RestaurantPathIds &id) { return E::staffMember(id[0]); }},
        {"staffPin", "/api/v1/staff/{staffId}/pin",
         [](const RestaurantPathIds &id) { return E::staffPin(id[0]); }},
        {"shift", "/api/v1/shifts/{shiftId}",
         [](const RestaurantPathIds &id) { return E::shift(id[0]); }},
        {"shiftClockIn", "/api/v1/shifts/{shiftId}/clock-in",
         [](const RestaurantPathIds &id) { return E::shiftClockIn(id[0]); }},
        {"shiftClockOut", "/api/v1/shifts/{shiftId}/clock-out",
         [](const RestaurantPathIds &id) { return E::shiftClockOut(id[0]); }},
        {"shiftBreakStart", "/api/v1/shifts/{shiftId}/break/start",
         [](const RestaurantPathIds &id) { return E::shiftBreakStart(id[0]); }},
        {"shiftBreakEnd", "/api/v1/shifts/{shiftId}/break/end",
         [](const RestaurantPathIds &id) { return E::shiftBreakEnd(id[0]); }},
        {"shiftNoShow", "/api/v1/shifts/{shiftId}/no-show",
         [](const RestaurantPathIds &id) { return E::shiftNoShow(id[0]); }},
        {"shiftCancel", "/api/v1/shifts/{shiftId}/cancel",
         [](const RestaurantPathIds &id) { return E::shiftCancel(id[0]); }},
        {"scheduleTemplate", "/api/v1/schedule-templates/{templateId}",
         [](const RestaurantPathIds &id) { return E::scheduleTemplate(id[0]); }},
        {"scheduleTemplateDuplicate", "/api/v1/schedule-templates/{templateId}/duplicate",
         [](const RestaurantPathIds &id) { return E::scheduleTemplateDuplicate(id[0]); }},
        {"scheduleTemplateApply", "/api/v1/schedule-templates/{templateId}/apply",
         [](const RestaurantPathIds &id) { return E::scheduleTemplateApply(id[0]); }},
        {"timeOffRequest", "/api/v1/time-off/{timeOffId}",
         [](const RestaurantPathIds &id) { return E::timeOffRequest(id[0]); }},
        {"timeOffApprove", "/api/v1/time-off/{timeOffId}/approve",
         [](const RestaurantPathIds &id) { return E::timeOffApprove(id[0]); }},
        {"timeOffDeny", "/api/v1/time-off/{timeOffId}/deny",
         [](const RestaurantPathIds &id) { return E::timeOffDeny(id[0]); }},
        // Guests (flat)
        {"reservation", "/api/v1/reservations/{reservationId}",
         [](const RestaurantPathIds &id) { return E::reservation(id[0]); }},
        {"reservationConfirm", "/api/v1/reservations/{reservationId}/confirm",
         [](const RestaurantPathIds &id) { return E::reservationConfirm(id[0]); }},
        {"reservationSeat", "/api/v1/reservations/{reservationId}/seat",
         [](const RestaurantPathIds &id) { return E::reservationSeat(id[0]); }},
        {"reservationNoShow", "/api/v1/reservations/{reservationId}/no-show",
         [](const RestaurantPathIds &id) { return E::reservationNoShow(id[0]); }},
        {"waitlistEntry", "/api/v1/waitlist/{waitlistEntryId}",
         [](const RestaurantPathIds &id) { return E::waitlistEntry(id[0]); }},
        {"waitlistSeat", "/api/v1/waitlist/{waitlistEntryId}/seat",
         [](const RestaurantPathIds &id) { return E::waitlistSeat(id[0]); }},
        {"waitlistNotify", "/api/v1/waitlist/{waitlistEntryId}/notify",
         [](const RestaurantPathIds &id) { return E::waitlistNotify(id[0]); }},
        {"customer", "/api/v1/customers/{customerId}",
         [](const RestaurantPathIds &id) { return E::customer(id[0]); }},
        {"customerOrders", "/api/v1/customers/{customerId}/orders",
         [](const RestaurantPathIds &id) { return E::customerOrders(id[0]); }},
        {"customerReservations", "/api/v1/customers/{customerId}/reservations",
         [](const RestaurantPathIds &id) { return E::customerReservations(id[0]); }},
        {"customerToggleVip", "/api/v1/customers/{customerId}/toggle-vip",
         [](const RestaurantPathIds &id) { return E::customerToggleVip(id[0]); }},
        {"customerLoyaltyAdd", "/api/v1/customers/{customerId}/loyalty/add",
         [](const RestaurantPathIds &id) { return E::customerLoyaltyAdd(id[0]); }},
        {"customerLoyaltyRedeem", "/api/v1/customers/{customerId}/loyalty/redeem",
         [](const RestaurantPathIds &id) { return E::customerLoyaltyRedeem(id[0]); }},
        {"deliveryEntry", "/api/v1/delivery/{deliveryId}",
         [](const RestaurantPathIds &id) { return E::deliveryEntry(id[0]); }},
        {"deliveryPickedUp", "/api/v1/delivery/{deliveryId}/picked-up",
         [](const RestaurantPathIds &id) { return E::deliveryPickedUp(id[0]); }},
        {"deliveryInTransit", "/api/v1/delivery/{deliveryId}/in-transit",
         [](const RestaurantPathIds &id) { return E::deliveryInTransit(id[0]); }},
        {"deliveryArrived", "/api/v1/delivery/{deliveryId}/arrived",
         [](const RestaurantPathIds &id) { return E::deliveryArrived(id[0]); }},
        {"deliveryDelivered", "/api/v1/delivery/{deliveryId}/delivered",
         [](const RestaurantPathIds &id) { return E::deliveryDelivered(id[0]); }},
        {"deliveryFailed", "/api/v1/delivery/{deliveryId}/failed",
         [](const RestaurantPathIds &id) { return E::deliveryFailed(id[0]); }},
        {"cateringEvent", "/api/v1/catering/{eventId}",
         [](const RestaurantPathIds &id) { return E::cateringEvent(id[0]); }},
        {"cateringConfirm", "/api/v1/catering/{eventId}/confirm",
         [](const RestaurantPathIds &id) { return E::cateringConfirm(id[0]); }},
        {"cateringStart", "/api/v1/catering/{eventId}/start",
         [](const RestaurantPathIds &id) { return E::cateringStart(id[0]); }},
        {"cateringComplete", "/api/v1/catering/{eventId}/complete",
         [](const RestaurantPathIds &id) { return E::cateringComplete(id[0]); }},
        {"cateringCancel", "/api/v1/catering/{eventId}/cancel",
         [](const RestaurantPathIds &id) { return E::cateringCancel(id[0]); }},
        // Back office (flat)
        {"purchaseOrder", "/api/v1/purchase-orders/{purchaseOrderId}",
         [](const RestaurantPathIds &id) { return E::purchaseOrder(id[0]); }},
        {"purchaseOrderItems", "/api/v1/purchase-orders/{purchaseOrderId}/items",
         [](const RestaurantPathIds &id) { return E::purchaseOrderItems(id[0]); }},
        {"purchaseOrderItem", "/api/v1/purchase-orders/{purchaseOrderId}/items/{itemId}",
         [](const RestaurantPathIds &id) { return E::purchaseOrderItem(id[0], id[1]); }},
        {"purchaseOrderSubmit", "/api/v1/purchase-orders/{purchaseOrderId}/submit",
         [](const RestaurantPathIds &id) { return E::purchaseOrderSubmit(id[0]); }},
        {"purchaseOrderConfirm", "/api/v1/purchase-orders/{purchaseOrderId}/confirm",
         [](const RestaurantPathIds &id) { return E::purchaseOrderConfirm(id[0]); }},
        {"purchaseOrderReceive", "/api/v1/purchase-orders/{purchaseOrderId}/receive",
         [](const RestaurantPathIds &id) { return E::purchaseOrderReceive(id[0]); }},
        {"purchaseOrderCancel", "/api/v1/purchase-orders/{purchaseOrderId}/cancel",
         [](const RestaurantPathIds &id) { return E::purchaseOrderCancel(id[0]); }},
        {"supplier", "/api/v1/suppliers/{supplierId}",
         [](const RestaurantPathIds &id) { return E::supplier(id[0]); }},
        {"ingredient", "/api/v1/ingredients/{ingredientId}",
         [](const RestaurantPathIds &id) { return E::ingredient(id[0]); }},
        {"foodSafetyBatch", "/api/v1/food-safety/batches/{batchId}",
         [](const RestaurantPathIds &id) { return E::foodSafetyBatch(id[0]); }},
        {"foodSafetyBatchQuarantine", "/api/v1/food-safety/batches/{batchId}/quarantine",
         [](const RestaurantPathIds &id) { return E::foodSafetyBatchQuarantine(id[0]); }},
        {"aiInsightDismiss", "/api/v1/ai/insights/{insightId}/dismiss",
         [](const RestaurantPathIds &id) { return E::aiInsightDismiss(id[0]); }},
        // Restaurant-scoped
        {"hotelCharges", "/api/v1/restaurants/{restaurantId}/hotel/charges",
         [](const RestaurantPathIds &id) { return E::hotelCharges(id[0]); }},
        {"hotelGuestLookup", "/api/v1/restaurants/{restaurantId}/hotel/guest-lookup",
         [](const RestaurantPathIds &id) { return E::hotelGuestLookup(id[0]); }},
        {"openShifts", "/api/v1/restaurants/{restaurantId}/open-shifts",
         [](const RestaurantPathIds &id) { return E::openShifts(id[0]); }},
        {"openShiftsAvailable", "/api/v1/restaurants/{restaurantId}/open-shifts/available",
         [](const RestaurantPathIds &id) { return E::openShiftsAvailable(id[0]); }},
        {"openShift", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}",
         [](const RestaurantPathIds &id) { return E::openShift(id[0], id[1]); }},
        {"openShiftCancel", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/cancel",
         [](const RestaurantPathIds &id) { return E::openShiftCancel(id[0], id[1]); }},
        {"openShiftClaim", "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claim",
         [](const RestaurantPathIds &id) { return E::openShiftClaim(id[0], id[1]); }},
        {"openShiftClaimApprove",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/approve",
         [](const RestaurantPathIds &id) { return E::openShiftClaimApprove(id[0], id[1], id[2]); }},
        {"openShiftClaimReject",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/reject",
         [](const RestaurantPathIds &id) { return E::openShiftClaimReject(id[0], id[1], id[2]); }},
        {"openShiftClaimWithdraw",
         "/api/v1/restaurants/{restaurantId}/open-shifts/{openShiftId}/claims/{claimId}/withdraw",
         [](const RestaurantPathIds &id) {
             return E::openShiftClaimWithdraw(id[0], id[1], id[2]);
         }},
        {"complianceViolations", "/api/v1/restaurants/{restaurantId}/compliance/violations",
         [](const RestaurantPathIds &id) { return E::complianceViolations(id[0]); }},
        {"complianceViolationResolve",
         "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/resolve",
         [](const RestaurantPathIds &id) { return E::complianceViolationResolve(id[0], id[1]); }},
        {"complianceViolationAcknowledge",
         "/api/v1/restaurants/{restaurantId}/compliance/violations/{violationId}/acknowledge",
         [](const RestaurantPathIds &id) {
             return E::complianceViolationAcknowledge(id[0], id[1]);
         }},
        {"messagesInbox", "/api/v1/restaurants/{restaurantId}/messages/inbox",
         [](const RestaurantPathIds &id) { return E::messagesInbox(id[0]); }},
        {"messagesUnreadCount", "/api/v1/restaurants/{restaurantId}/messages/unread-count",
         [](const RestaurantPathIds &id) { return E::messagesUnreadCount(id[0]); }},
        {"tasks", "/api/v1/restaurants/{restaurantId}/tasks",
         [](const RestaurantPathIds &id) { return E::tasks(id[0]); }},
        {"task", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}",
         [](const RestaurantPathIds &id) { return E::task(id[0], id[1]); }},
        {"taskStart", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/start",
         [](const RestaurantPathIds &id) { return E::taskStart(id[0], id[1]); }},
        {"taskComplete", "/api/v1/restaurants/{restaurantId}/tasks/{taskId}/complete",
         [](const RestaurantPathIds &id) { return E::taskComplete(id[0], id[1]); }},
        {"announcements", "/api/v1/restaurants/{restaurantId}/announcements",
         [](const RestaurantPathIds &id) { return E::announcements(id[0]); }},
        {"announcement", "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}",
         [](const RestaurantPathIds &id) { return E::announcement(id[0], id[1]); }},
        {"announcementAcknowledge",
         "/api/v1/restaurants/{restaurantId}/announcements/{announcementId}/acknowledge",
         [](const RestaurantPathIds &id) { return E::announcementAcknowledge(id[0], id[1]); }},
        {"staffCertifications", "/api/v1/restaurants/{restaurantId}/certifications",
         [](const RestaurantPathIds &id) { return E::staffCertifications(id[0]); }},
        {"staffCertificationsExpiring",
         "/api/v1/restaurants/{restaurantId}/certifications/expiring",
         [](const RestaurantPathIds &id) { return E::staffCertificationsExpiring(id[0]); }},
        {"staffDocumentsExpiring", "/api/v1/restaurants/{restaurantId}/documents/expiring",
         [](const RestaurantPathIds &id) { return E::staffDocumentsExpiring(id[0]); }},
        {"timeClockStatus", "/api/v1/restaurants/{restaurantId}/time-clock/status",
         [](const RestaurantPathIds &id) { return E::timeClockStatus(id[0]); }},
        {"timeClockStaff", "/api/v1/restaurants/{restaurantId}/time-clock/staff",
         [](const RestaurantPathIds &id) { return E::timeClockStaff(id[0]); }},
        {"timeClockClockIn", "/api/v1/restaurants/{restaurantId}/time-clock/clock-in",
         [](const RestaurantPathIds &id) { return E::timeClockClockIn(id[0]); }},
        {"timeClockClockOut", "/api/v1/restaurants/{restaurantId}/time-clock/clock-out",
         [](const RestaurantPathIds &id) { return E::timeClockClockOut(id[0]); }},
        {"timeClockBreakStart", "/api/v1/restaurants/{restaurantId}/time-clock/break/start",
         [](const RestaurantPathIds &id) { return E::timeClockBreakStart(id[0]); }},
        {"timeClockBreakEnd", "/api/v1/restaurants/{restaurantId}/time-clock/break/end",
         [](const RestaurantPathIds &id) { return E::timeClockBreakEnd(id[0]); }},
        {"timeClockPinVerify", "/api/v1/restaurants/{restaurantId}/time-clock/pin/verify",
         [](const RestaurantPathIds &id) { return E::timeClockPinVerify(id[0]); }},
        {"timeClockPinSet", "/api/v1/restaurants/{restaurantId}/time-clock/pin/set",
         [](const RestaurantPathIds &id) { return E::timeClockPinSet(id[0]); }},
        {"timeClockPinReset", "/api/v1/restaurants/{restaurantId}/time-clock/pin/reset/{staffId}",
         [](const RestaurantPathIds &id) { return E::timeClockPinReset(id[0], id[1]); }},
        {"timeClockEntries", "/api/v1/restaurants/{restaurantId}/time-clock/entries",
         [](const RestaurantPathIds &id) { return E::timeClockEntries(id[0]); }},
        {"timeClockEntryClearFlag",
         "/api/v1/restaurants/{restaurantId}/time-clock/entries/{entryId}/clear-flag",
         [](const RestaurantPathIds &id) { return E::timeClockEntryClearFlag(id[0], id[1]); }},
        {"wasteReductionStatistics",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/statistics",
         [](const RestaurantPathIds &id) { return E::wasteReductionStatistics(id[0]); }},
        {"wasteReductionAnalyses", "/api/v1/restaurants/{restaurantId}/waste-reduction/analyses",
         [](const RestaurantPathIds &id) { return E::wasteReductionAnalyses(id[0]); }},
        {"wasteReductionRecommendations",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations",
         [](const RestaurantPathIds &id) { return E::wasteReductionRecommendations(id[0]); }},
        {"wasteReductionRecommendationAccept",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"
         "accept",
         [](const RestaurantPathIds &id) {
             return E::wasteReductionRecommendationAccept(id[0], id[1]);
         }},
        {"wasteReductionRecommendationReject",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"
         "reject",
         [](const RestaurantPathIds &id) {
             return E::wasteReductionRecommendationReject(id[0], id[1]);
         }},
        {"wasteReductionRecommendationStart",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"
         "start",
         [](const RestaurantPathIds &id) {
             return E::wasteReductionRecommendationStart(id[0], id[1]);
         }},
        {"wasteReductionRecommendationImplemented",
         "/api/v1/restaurants/{restaurantId}/waste-reduction/recommendations/{recommendationId}/"
         "implemented",
         [](const RestaurantPathIds &id) {
             return E::wasteReductionRecommendationImplemented(id[0], id[1]);
         }},
    };
    return cases;
}

RestaurantPathIds restaurantPathIds(const QStringList &texts)
{
    RestaurantPathIds ids;
    for (const QString &text : texts)
        ids.emplace_back(text);
    return ids;
}

} // namespace

TEST(RestaurantApiEndpoints, EveryBuilderGivesTheBackendsPath)
{
    const QStringList ids{u"r1"_s, u"x2"_s, u"c3"_s};
    for (const RestaurantPathCase &c : restaurantPathCases()) {
        const QStringList used = ids.mid(0, c.placeholders().size());
        EXPECT_EQ(c.build(restaurantPathIds(used)), c.with(used)) << c.name;
    }
}

TEST(RestaurantApiEndpoints, EveryIdentifierBecomesOneEncodedSegment)
{
    const QStringList raw{u"a/1"_s, u"b?2#"_s, u"c 3%"_s};
    const QStringList encoded{u"a%2F1"_s, u"b%3F2%23"_s, u"c%203%25"_s};
    for (const RestaurantPathCase &c : restaurantPathCases()) {
        const qsizetype arity = c.placeholders().size();
        EXPECT_EQ(c.build(restaurantPathIds(raw.mid(0, arity))), c.with(encoded.mid(0, arity)))
            << c.name;
    }
}

// Each position of each builder, so no argument slips past the check.
TEST(RestaurantApiEndpoints, AnEmptyOrDotIdentifierIsRefusedInEveryPosition)
{
    for (const RestaurantPathCase &c : restaurantPathCases()) {
        const QStringList names = c.placeholders();
        for (qsizetype position = 0; position < names.size(); ++position) {
            for (const QString &bad : {QString(), u"."_s, u".."_s}) {
                QStringList ids{u"r1"_s, u"x2"_s, u"c3"_s};
                ids = ids.mid(0, names.size());
                ids[position] = bad;
                try {
                    c.build(restaurantPathIds(ids));
                    ADD_FAILURE() << c.name << " took \"" << bad.toStdString() << "\" as "
                                  << names.at(position).toStdString();
                } catch (const InvalidPathArgument &refused) {
                    EXPECT_TRUE(refused.message().contains(names.at(position)))
                        << c.name << ": " << refused.message().toStdString();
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
