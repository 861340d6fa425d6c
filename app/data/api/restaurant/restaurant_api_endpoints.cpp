#include "data/api/restaurant/restaurant_api_endpoints.h"

#include "foundation/constants/path_segment.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString RestaurantPathId::segment(QLatin1StringView name) const
{
    return pathSegment(m_text, name);
}

QString RestaurantApiEndpoints::order(const RestaurantPathId &orderId)
{
    return u"/api/v1/orders/"_s + orderId.segment("orderId"_L1);
}

QString RestaurantApiEndpoints::orderItems(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/items"_s;
}

QString RestaurantApiEndpoints::orderItem(const RestaurantPathId &orderId,
                                          const RestaurantPathId &itemId)
{
    return orderItems(orderId) + u'/' + itemId.segment("itemId"_L1);
}

QString RestaurantApiEndpoints::orderItemComp(const RestaurantPathId &orderId,
                                              const RestaurantPathId &itemId)
{
    return orderItem(orderId, itemId) + u"/comp"_s;
}

QString RestaurantApiEndpoints::orderItemVoid(const RestaurantPathId &orderId,
                                              const RestaurantPathId &itemId)
{
    return orderItem(orderId, itemId) + u"/void"_s;
}

QString RestaurantApiEndpoints::orderItemRush(const RestaurantPathId &orderId,
                                              const RestaurantPathId &itemId)
{
    return orderItem(orderId, itemId) + u"/rush"_s;
}

QString RestaurantApiEndpoints::orderSubmit(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/submit"_s;
}

QString RestaurantApiEndpoints::orderClose(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/close"_s;
}

QString RestaurantApiEndpoints::orderPayment(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/payment"_s;
}

QString RestaurantApiEndpoints::orderTransfer(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/transfer"_s;
}

QString RestaurantApiEndpoints::orderSplit(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/split"_s;
}

QString RestaurantApiEndpoints::orderTip(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/tip"_s;
}

QString RestaurantApiEndpoints::orderDiscount(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/discount"_s;
}

QString RestaurantApiEndpoints::orderCourse(const RestaurantPathId &orderId,
                                            const RestaurantPathId &courseId)
{
    return order(orderId) + u"/courses/"_s + courseId.segment("courseId"_L1);
}

QString RestaurantApiEndpoints::orderFireCourse(const RestaurantPathId &orderId,
                                                const RestaurantPathId &courseId)
{
    return orderCourse(orderId, courseId) + u"/fire"_s;
}

QString RestaurantApiEndpoints::orderHoldCourse(const RestaurantPathId &orderId,
                                                const RestaurantPathId &courseId)
{
    return orderCourse(orderId, courseId) + u"/hold"_s;
}

QString RestaurantApiEndpoints::orderCheck(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/check"_s;
}

QString RestaurantApiEndpoints::orderChecks(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/checks"_s;
}

QString RestaurantApiEndpoints::orderCheckByCheckId(const RestaurantPathId &orderId,
                                                    const RestaurantPathId &checkId)
{
    return orderChecks(orderId) + u'/' + checkId.segment("checkId"_L1);
}

QString RestaurantApiEndpoints::orderCheckPresent(const RestaurantPathId &orderId,
                                                  const RestaurantPathId &checkId)
{
    return orderCheckByCheckId(orderId, checkId) + u"/present"_s;
}

QString RestaurantApiEndpoints::orderCheckEmail(const RestaurantPathId &orderId)
{
    return orderCheck(orderId) + u"/email"_s;
}

QString RestaurantApiEndpoints::orderCheckPdf(const RestaurantPathId &orderId,
                                              const RestaurantPathId &checkId)
{
    return orderCheckByCheckId(orderId, checkId) + u"/pdf"_s;
}

QString RestaurantApiEndpoints::orderReceipt(const RestaurantPathId &orderId)
{
    return order(orderId) + u"/receipt"_s;
}

QString RestaurantApiEndpoints::orderReceiptEmail(const RestaurantPathId &orderId)
{
    return orderReceipt(orderId) + u"/email"_s;
}

QString RestaurantApiEndpoints::orderReceiptPdf(const RestaurantPathId &orderId)
{
    return orderReceipt(orderId) + u"/pdf"_s;
}

QString RestaurantApiEndpoints::orderRefundReceipt(const RestaurantPathId &orderId,
                                                   const RestaurantPathId &refundId)
{
    return orderReceipt(orderId) + u"/refunds/"_s + refundId.segment("refundId"_L1);
}

QString RestaurantApiEndpoints::orderRefundReceiptEmail(const RestaurantPathId &orderId,
                                                        const RestaurantPathId &refundId)
{
    return orderRefundReceipt(orderId, refundId) + u"/email"_s;
}

QString RestaurantApiEndpoints::orderRefundReceiptPdf(const RestaurantPathId &orderId,
                                                      const RestaurantPathId &refundId)
{
    return orderRefundReceipt(orderId, refundId) + u"/pdf"_s;
}

QString RestaurantApiEndpoints::payment(const RestaurantPathId &paymentId)
{
    return u"/api/v1/payments/"_s + paymentId.segment("paymentId"_L1);
}

QString RestaurantApiEndpoints::paymentRefund(const RestaurantPathId &paymentId)
{
    return payment(paymentId) + u"/refund"_s;
}

QString RestaurantApiEndpoints::cashDrawerForceClose(const RestaurantPathId &drawerSessionId)
{
    return u"/api/v1/cash-drawer/"_s + drawerSessionId.segment("drawerSessionId"_L1) +
           u"/force-close"_s;
}

QString RestaurantApiEndpoints::cashDrawerXReport(const RestaurantPathId &drawerSessionId)
{
    return u"/api/v1/cash-drawer/"_s + drawerSessionId.segment("drawerSessionId"_L1) +
           u"/x-report"_s;
}

QString RestaurantApiEndpoints::cashDrawerZReport(const RestaurantPathId &drawerSessionId)
{
    return u"/api/v1/cash-drawer/"_s + drawerSessionId.segment("drawerSessionId"_L1) +
           u"/z-report"_s;
}

QString RestaurantApiEndpoints::tipsPoolDistribute(const RestaurantPathId &poolId)
{
    return u"/api/v1/tips/pools/"_s + poolId.segment("poolId"_L1) + u"/distribute"_s;
}

QString RestaurantApiEndpoints::table(const RestaurantPathId &tableId)
{
    return u"/api/v1/tables/"_s + tableId.segment("tableId"_L1);
}

QString RestaurantApiEndpoints::tableStatus(const RestaurantPathId &tableId)
{
    return table(tableId) + u"/status"_s;
}

QString RestaurantApiEndpoints::tableSeat(const RestaurantPathId &tableId)
{
    return table(tableId) + u"/seat"_s;
}

QString RestaurantApiEndpoints::tableQr(const RestaurantPathId &tableId)
{
    return table(tableId) + u"/qr"_s;
}

QString RestaurantApiEndpoints::guestRequestAcknowledge(const RestaurantPathId &sessionId,
                                                        const RestaurantPathId &requestId)
{
    return u"/api/v1/guest-requests/"_s + sessionId.segment("sessionId"_L1) + u'/' +
           requestId.segment("requestId"_L1) + u"/acknowledge"_s;
}

QString RestaurantApiEndpoints::floorPlan(const RestaurantPathId &floorPlanId)
{
    return u"/api/v1/floor-plans/"_s + floorPlanId.segment("floorPlanId"_L1);
}

QString RestaurantApiEndpoints::section(const RestaurantPathId &sectionId)
{
    return u"/api/v1/sections/"_s + sectionId.segment("sectionId"_L1);
}

QString RestaurantApiEndpoints::sectionAssign(const RestaurantPathId &sectionId)
{
    return section(sectionId) + u"/assign"_s;
}

QString RestaurantApiEndpoints::menu(const RestaurantPathId &menuId)
{
    return u"/api/v1/menus/"_s + menuId.segment("menuId"_L1);
}

QString RestaurantApiEndpoints::menuDuplicate(const RestaurantPathId &menuId)
{
    return menu(menuId) + u"/duplicate"_s;
}

QString RestaurantApiEndpoints::menuCategory(const RestaurantPathId &categoryId)
{
    return u"/api/v1/menu-categories/"_s + categoryId.segment("categoryId"_L1);
}

QString RestaurantApiEndpoints::menuItem(const RestaurantPathId &menuItemId)
{
    return u"/api/v1/menu-items/"_s + menuItemId.segment("menuItemId"_L1);
}

QString RestaurantApiEndpoints::menuItem86(const RestaurantPathId &menuItemId)
{
    return menuItem(menuItemId) + u"/86"_s;
}

QString RestaurantApiEndpoints::menuItemAvailable(const RestaurantPathId &menuItemId)
{
    return menuItem(menuItemId) + u"/available"_s;
}

QString RestaurantApiEndpoints::menuItemDuplicate(const RestaurantPathId &menuItemId)
{
    return menuItem(menuItemId) + u"/duplicate"_s;
}

QString RestaurantApiEndpoints::modifierGroup(const RestaurantPathId &groupId)
{
    return u"/api/v1/modifier-groups/"_s + groupId.segment("groupId"_L1);
}

QString RestaurantApiEndpoints::modifierGroupOptions(const RestaurantPathId &groupId)
{
    return modifierGroup(groupId) + u"/options"_s;
}

QString RestaurantApiEndpoints::modifierGroupOption(const RestaurantPathId &groupId,
                                                    const RestaurantPathId &optionId)
{
    return modifierGroupOptions(groupId) + u'/' + optionId.segment("optionId"_L1);
}

QString RestaurantApiEndpoints::aiImagesMenuItem(const RestaurantPathId &menuItemId)
{
    return u"/api/v1/ai/images/menu-item/"_s + menuItemId.segment("menuItemId"_L1);
}

QString RestaurantApiEndpoints::kitchenTickets()
{
    return u"/api/v1/kitchen/tickets"_s;
}

QString RestaurantApiEndpoints::kitchenStations()
{
    return u"/api/v1/kitchen/stations"_s;
}

QString RestaurantApiEndpoints::kitchenTicket(const RestaurantPathId &ticketId)
{
    return kitchenTickets() + u'/' + ticketId.segment("ticketId"_L1);
}

QString RestaurantApiEndpoints::kitchenTicketStart(const RestaurantPathId &ticketId)
{
    return kitchenTicket(ticketId) + u"/start"_s;
}

QString RestaurantApiEndpoints::kitchenTicketReady(const RestaurantPathId &ticketId)
{
    return kitchenTicket(ticketId) + u"/ready"_s;
}

QString RestaurantApiEndpoints::kitchenTicketBump(const RestaurantPathId &ticketId)
{
    return kitchenTicket(ticketId) + u"/bump"_s;
}

QString RestaurantApiEndpoints::kitchenTicketRecall(const RestaurantPathId &ticketId)
{
    return kitchenTicket(ticketId) + u"/recall"_s;
}

QString RestaurantApiEndpoints::kitchenTicketRequeue(const RestaurantPathId &ticketId)
{
    return kitchenTicket(ticketId) + u"/requeue"_s;
}

QString RestaurantApiEndpoints::kitchenTicketsByStation(const RestaurantPathId &stationId)
{
    return kitchenTickets() + u"/station/"_s + stationId.segment("stationId"_L1);
}

QString RestaurantApiEndpoints::staffMember(const RestaurantPathId &staffId)
{
    return u"/api/v1/staff/"_s + staffId.segment("staffId"_L1);
}

QString RestaurantApiEndpoints::staffPin(const RestaurantPathId &staffId)
{
    return staffMember(staffId) + u"/pin"_s;
}

QString RestaurantApiEndpoints::staffInvitation(const RestaurantPathId &staffId)
{
    return staffMember(staffId) + u"/invitation"_s;
}

QString RestaurantApiEndpoints::shift(const RestaurantPathId &shiftId)
{
    return u"/api/v1/shifts/"_s + shiftId.segment("shiftId"_L1);
}

QString RestaurantApiEndpoints::shiftClockIn(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/clock-in"_s;
}

QString RestaurantApiEndpoints::shiftClockOut(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/clock-out"_s;
}

QString RestaurantApiEndpoints::shiftBreakStart(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/break/start"_s;
}

QString RestaurantApiEndpoints::shiftBreakEnd(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/break/end"_s;
}

QString RestaurantApiEndpoints::shiftNoShow(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/no-show"_s;
}

QString RestaurantApiEndpoints::shiftCancel(const RestaurantPathId &shiftId)
{
    return shift(shiftId) + u"/cancel"_s;
}

QString RestaurantApiEndpoints::scheduleTemplate(const RestaurantPathId &templateId)
{
    return u"/api/v1/schedule-templates/"_s + templateId.segment("templateId"_L1);
}

QString RestaurantApiEndpoints::scheduleTemplateDuplicate(const RestaurantPathId &templateId)
{
    return scheduleTemplate(templateId) + u"/duplicate"_s;
}

QString RestaurantApiEndpoints::scheduleTemplateApply(const RestaurantPathId &templateId)
{
    return scheduleTemplate(templateId) + u"/apply"_s;
}

QString RestaurantApiEndpoints::timeOffRequest(const RestaurantPathId &timeOffId)
{
    return u"/api/v1/time-off/"_s + timeOffId.segment("timeOffId"_L1);
}

QString RestaurantApiEndpoints::timeOffApprove(const RestaurantPathId &timeOffId)
{
    return timeOffRequest(timeOffId) + u"/approve"_s;
}

QString RestaurantApiEndpoints::timeOffDeny(const RestaurantPathId &timeOffId)
{
    return timeOffRequest(timeOffId) + u"/deny"_s;
}

QString RestaurantApiEndpoints::reservation(const RestaurantPathId &reservationId)
{
    return u"/api/v1/reservations/"_s + reservationId.segment("reservationId"_L1);
}

QString RestaurantApiEndpoints::reservationConfirm(const RestaurantPathId &reservationId)
{
    return reservation(reservationId) + u"/confirm"_s;
}

QString RestaurantApiEndpoints::reservationSeat(const RestaurantPathId &reservationId)
{
    return reservation(reservationId) + u"/seat"_s;
}

QString RestaurantApiEndpoints::reservationNoShow(const RestaurantPathId &reservationId)
{
    return reservation(reservationId) + u"/no-show"_s;
}

QString RestaurantApiEndpoints::waitlistEntry(const RestaurantPathId &waitlistEntryId)
{
    return u"/api/v1/waitlist/"_s + waitlistEntryId.segment("waitlistEntryId"_L1);
}

QString RestaurantApiEndpoints::waitlistSeat(const RestaurantPathId &waitlistEntryId)
{
    return waitlistEntry(waitlistEntryId) + u"/seat"_s;
}

QString RestaurantApiEndpoints::waitlistNotify(const RestaurantPathId &waitlistEntryId)
{
    return waitlistEntry(waitlistEntryId) + u"/notify"_s;
}

QString RestaurantApiEndpoints::customer(const RestaurantPathId &customerId)
{
    return u"/api/v1/customers/"_s + customerId.segment("customerId"_L1);
}

QString RestaurantApiEndpoints::customerOrders(const RestaurantPathId &customerId)
{
    return customer(customerId) + u"/orders"_s;
}

QString RestaurantApiEndpoints::customerReservations(const RestaurantPathId &customerId)
{
    return customer(customerId) + u"/reservations"_s;
}

QString RestaurantApiEndpoints::customerToggleVip(const RestaurantPathId &customerId)
{
    return customer(customerId) + u"/toggle-vip"_s;
}

QString RestaurantApiEndpoints::customerLoyaltyAdd(const RestaurantPathId &customerId)
{
    return customer(customerId) + u"/loyalty/add"_s;
}

QString RestaurantApiEndpoints::customerLoyaltyRedeem(const RestaurantPathId &customerId)
{
    return customer(customerId) + u"/loyalty/redeem"_s;
}

QString RestaurantApiEndpoints::deliveryEntry(const RestaurantPathId &deliveryId)
{
    return u"/api/v1/delivery/"_s + deliveryId.segment("deliveryId"_L1);
}

QString RestaurantApiEndpoints::deliveryPickedUp(const RestaurantPathId &deliveryId)
{
    return deliveryEntry(deliveryId) + u"/picked-up"_s;
}

QString RestaurantApiEndpoints::deliveryInTransit(const RestaurantPathId &deliveryId)
{
    return deliveryEntry(deliveryId) + u"/in-transit"_s;
}

QString RestaurantApiEndpoints::deliveryArrived(const RestaurantPathId &deliveryId)
{
    return deliveryEntry(deliveryId) + u"/arrived"_s;
}

QString RestaurantApiEndpoints::deliveryDelivered(const RestaurantPathId &deliveryId)
{
    return deliveryEntry(deliveryId) + u"/delivered"_s;
}

QString RestaurantApiEndpoints::deliveryFailed(const RestaurantPathId &deliveryId)
{
    return deliveryEntry(deliveryId) + u"/failed"_s;
}

QString RestaurantApiEndpoints::cateringEvent(const RestaurantPathId &eventId)
{
    return u"/api/v1/catering/"_s + eventId.segment("eventId"_L1);
}

QString RestaurantApiEndpoints::cateringConfirm(const RestaurantPathId &eventId)
{
    return cateringEvent(eventId) + u"/confirm"_s;
}

QString RestaurantApiEndpoints::cateringStart(const RestaurantPathId &eventId)
{
    return cateringEvent(eventId) + u"/start"_s;
}

QString RestaurantApiEndpoints::cateringComplete(const RestaurantPathId &eventId)
{
    return cateringEvent(eventId) + u"/complete"_s;
}

QString RestaurantApiEndpoints::cateringCancel(const RestaurantPathId &eventId)
{
    return cateringEvent(eventId) + u"/cancel"_s;
}

QString RestaurantApiEndpoints::purchaseOrder(const RestaurantPathId &purchaseOrderId)
{
    return u"/api/v1/purchase-orders/"_s + purchaseOrderId.segment("purchaseOrderId"_L1);
}

QString RestaurantApiEndpoints::purchaseOrderItems(const RestaurantPathId &purchaseOrderId)
{
    return purchaseOrder(purchaseOrderId) + u"/items"_s;
}

QString RestaurantApiEndpoints::purchaseOrderItem(const RestaurantPathId &purchaseOrderId,
                                                  const RestaurantPathId &itemId)
{
    return purchaseOrderItems(purchaseOrderId) + u'/' + itemId.segment("itemId"_L1);
}

QString RestaurantApiEndpoints::purchaseOrderSubmit(const RestaurantPathId &purchaseOrderId)
{
    return purchaseOrder(purchaseOrderId) + u"/submit"_s;
}

QString RestaurantApiEndpoints::purchaseOrderConfirm(const RestaurantPathId &purchaseOrderId)
{
    return purchaseOrder(purchaseOrderId) + u"/confirm"_s;
}

QString RestaurantApiEndpoints::purchaseOrderReceive(const RestaurantPathId &purchaseOrderId)
{
    return purchaseOrder(purchaseOrderId) + u"/receive"_s;
}

QString RestaurantApiEndpoints::purchaseOrderCancel(const RestaurantPathId &purchaseOrderId)
{
    return purchaseOrder(purchaseOrderId) + u"/cancel"_s;
}

QString RestaurantApiEndpoints::supplier(const RestaurantPathId &supplierId)
{
    return u"/api/v1/suppliers/"_s + supplierId.segment("supplierId"_L1);
}

QString RestaurantApiEndpoints::ingredient(const RestaurantPathId &ingredientId)
{
    return u"/api/v1/ingredients/"_s + ingredientId.segment("ingredientId"_L1);
}

QString RestaurantApiEndpoints::foodSafetyBatch(const RestaurantPathId &batchId)
{
    return u"/api/v1/food-safety/batches/"_s + batchId.segment("batchId"_L1);
}

QString RestaurantApiEndpoints::foodSafetyBatchQuarantine(const RestaurantPathId &batchId)
{
    return foodSafetyBatch(batchId) + u"/quarantine"_s;
}

QString RestaurantApiEndpoints::aiInsightDismiss(const RestaurantPathId &insightId)
{
    return u"/api/v1/ai/insights/"_s + insightId.segment("insightId"_L1) + u"/dismiss"_s;
}

QString RestaurantApiEndpoints::rest(const RestaurantPathId &restaurantId)
{
    return u"/api/v1/restaurants/"_s + restaurantId.segment("restaurantId"_L1);
}

QString RestaurantApiEndpoints::hotelCharges(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/hotel/charges"_s;
}

QString RestaurantApiEndpoints::hotelGuestLookup(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/hotel/guest-lookup"_s;
}

QString RestaurantApiEndpoints::openShifts(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/open-shifts"_s;
}

QString RestaurantApiEndpoints::openShiftsAvailable(const RestaurantPathId &restaurantId)
{
    return openShifts(restaurantId) + u"/available"_s;
}

QString RestaurantApiEndpoints::openShift(const RestaurantPathId &restaurantId,
                                          const RestaurantPathId &openShiftId)
{
    return openShifts(restaurantId) + u'/' + openShiftId.segment("openShiftId"_L1);
}

QString RestaurantApiEndpoints::openShiftCancel(const RestaurantPathId &restaurantId,
                                                const RestaurantPathId &openShiftId)
{
    return openShift(restaurantId, openShiftId) + u"/cancel"_s;
}

QString RestaurantApiEndpoints::openShiftClaim(const RestaurantPathId &restaurantId,
                                               const RestaurantPathId &openShiftId)
{
    return openShift(restaurantId, openShiftId) + u"/claim"_s;
}

QString RestaurantApiEndpoints::openShiftClaimApprove(const RestaurantPathId &restaurantId,
                                                      const RestaurantPathId &openShiftId,
                                                      const RestaurantPathId &claimId)
{
    return openShift(restaurantId, openShiftId) + u"/claims/"_s + claimId.segment("claimId"_L1) +
           u"/approve"_s;
}

QString RestaurantApiEndpoints::openShiftClaimReject(const RestaurantPathId &restaurantId,
                                                     const RestaurantPathId &openShiftId,
                                                     const RestaurantPathId &claimId)
{
    return openShift(restaurantId, openShiftId) + u"/claims/"_s + claimId.segment("claimId"_L1) +
           u"/reject"_s;
}

QString RestaurantApiEndpoints::openShiftClaimWithdraw(const RestaurantPathId &restaurantId,
                                                       const RestaurantPathId &openShiftId,
                                                       const RestaurantPathId &claimId)
{
    return openShift(restaurantId, openShiftId) + u"/claims/"_s + claimId.segment("claimId"_L1) +
           u"/withdraw"_s;
}

QString RestaurantApiEndpoints::complianceViolations(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/compliance/violations"_s;
}

QString RestaurantApiEndpoints::complianceViolationResolve(const RestaurantPathId &restaurantId,
                                                           const RestaurantPathId &violationId)
{
    return complianceViolations(restaurantId) + u'/' + violationId.segment("violationId"_L1) +
           u"/resolve"_s;
}

QString RestaurantApiEndpoints::complianceViolationAcknowledge(const RestaurantPathId &restaurantId,
                                                               const RestaurantPathId &violationId)
{
    return complianceViolations(restaurantId) + u'/' + violationId.segment("violationId"_L1) +
           u"/acknowledge"_s;
}

QString RestaurantApiEndpoints::messagesInbox(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/messages/inbox"_s;
}

QString RestaurantApiEndpoints::messagesUnreadCount(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/messages/unread-count"_s;
}

QString RestaurantApiEndpoints::tasks(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/tasks"_s;
}

QString RestaurantApiEndpoints::task(const RestaurantPathId &restaurantId,
                                     const RestaurantPathId &taskId)
{
    return tasks(restaurantId) + u'/' + taskId.segment("taskId"_L1);
}

QString RestaurantApiEndpoints::taskStart(const RestaurantPathId &restaurantId,
                                          const RestaurantPathId &taskId)
{
    return task(restaurantId, taskId) + u"/start"_s;
}

QString RestaurantApiEndpoints::taskComplete(const RestaurantPathId &restaurantId,
                                             const RestaurantPathId &taskId)
{
    return task(restaurantId, taskId) + u"/complete"_s;
}

QString RestaurantApiEndpoints::announcements(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/announcements"_s;
}

QString RestaurantApiEndpoints::announcement(const RestaurantPathId &restaurantId,
                                             const RestaurantPathId &announcementId)
{
    return announcements(restaurantId) + u'/' + announcementId.segment("announcementId"_L1);
}

QString RestaurantApiEndpoints::announcementAcknowledge(const RestaurantPathId &restaurantId,
                                                        const RestaurantPathId &announcementId)
{
    return announcement(restaurantId, announcementId) + u"/acknowledge"_s;
}

QString RestaurantApiEndpoints::staffCertifications(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/certifications"_s;
}

QString RestaurantApiEndpoints::staffCertificationsExpiring(const RestaurantPathId &restaurantId)
{
    return staffCertifications(restaurantId) + u"/expiring"_s;
}

QString RestaurantApiEndpoints::staffDocumentsExpiring(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/documents/expiring"_s;
}

QString RestaurantApiEndpoints::timeClockStatus(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/status"_s;
}

QString RestaurantApiEndpoints::timeClockStaff(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/staff"_s;
}

QString RestaurantApiEndpoints::timeClockClockIn(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/clock-in"_s;
}

QString RestaurantApiEndpoints::timeClockClockOut(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/clock-out"_s;
}

QString RestaurantApiEndpoints::timeClockBreakStart(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/break/start"_s;
}

QString RestaurantApiEndpoints::timeClockBreakEnd(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/break/end"_s;
}

QString RestaurantApiEndpoints::timeClockPinVerify(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/pin/verify"_s;
}

QString RestaurantApiEndpoints::timeClockPinSet(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/pin/set"_s;
}

QString RestaurantApiEndpoints::timeClockPinReset(const RestaurantPathId &restaurantId,
                                                  const RestaurantPathId &staffId)
{
    return rest(restaurantId) + u"/time-clock/pin/reset/"_s + staffId.segment("staffId"_L1);
}

QString RestaurantApiEndpoints::timeClockEntries(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/time-clock/entries"_s;
}

QString RestaurantApiEndpoints::timeClockEntryClearFlag(const RestaurantPathId &restaurantId,
                                                        const RestaurantPathId &entryId)
{
    return timeClockEntries(restaurantId) + u'/' + entryId.segment("entryId"_L1) + u"/clear-flag"_s;
}

QString RestaurantApiEndpoints::wasteReductionStatistics(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/waste-reduction/statistics"_s;
}

QString RestaurantApiEndpoints::wasteReductionAnalyses(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/waste-reduction/analyses"_s;
}

QString RestaurantApiEndpoints::wasteReductionRecommendations(const RestaurantPathId &restaurantId)
{
    return rest(restaurantId) + u"/waste-reduction/recommendations"_s;
}

QString
RestaurantApiEndpoints::wasteReductionRecommendationAccept(const RestaurantPathId &restaurantId,
                                                           const RestaurantPathId &recommendationId)
{
    return wasteReductionRecommendations(restaurantId) + u'/' +
           recommendationId.segment("recommendationId"_L1) + u"/accept"_s;
}

QString
RestaurantApiEndpoints::wasteReductionRecommendationReject(const RestaurantPathId &restaurantId,
                                                           const RestaurantPathId &recommendationId)
{
    return wasteReductionRecommendations(restaurantId) + u'/' +
           recommendationId.segment("recommendationId"_L1) + u"/reject"_s;
}

QString
RestaurantApiEndpoints::wasteReductionRecommendationStart(const RestaurantPathId &restaurantId,
                                                          const RestaurantPathId &recommendationId)
{
    return wasteReductionRecommendations(restaurantId) + u'/' +
           recommendationId.segment("recommendationId"_L1) + u"/start"_s;
}

QString RestaurantApiEndpoints::wasteReductionRecommendationImplemented(
    const RestaurantPathId &restaurantId, const RestaurantPathId &recommendationId)
{
    return wasteReductionRecommendations(restaurantId) + u'/' +
           recommendationId.segment("recommendationId"_L1) + u"/implemented"_s;
}

} // namespace kelvra
