#pragma once
// Paths of the restaurant backend that carry an identifier, relative to its base address and
// starting with "/api/v1". Flat paths name no restaurant (the restaurant connection sends the
// selected one in "X-Restaurant-Id"); restaurant-scoped ones start with the restaurant's own
// prefix. Paths without an identifier belong to the API classes that call them.
//
// Every identifier becomes exactly one percent-encoded segment, and an empty one (or "." or
// "..") throws InvalidPathArgument before a request exists: an id from a server, a guest or a
// scanner must never turn a signed-in request towards another resource. Ordinary ids give the
// backend's paths unchanged. Longer builders are built on shorter ones, so a resource's prefix
// is spelt once.

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

#include <concepts>
#include <type_traits>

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
    // The identifier as one path segment; throws InvalidPathArgument naming `name`.
    QString segment(QLatin1StringView name) const;

private:
    QString m_text;
};

class RestaurantApiEndpoints {
public:
    RestaurantApiEndpoints() = delete;

    // Orders and checks (flat)
    static QString order(const RestaurantPathId &orderId);
    static QString orderItems(const RestaurantPathId &orderId);
    static QString orderItem(const RestaurantPathId &orderId, const RestaurantPathId &itemId);
    static QString orderItemComp(const RestaurantPathId &orderId, const RestaurantPathId &itemId);
    static QString orderItemVoid(const RestaurantPathId &orderId, const RestaurantPathId &itemId);
    static QString orderItemRush(const RestaurantPathId &orderId, const RestaurantPathId &itemId);
    static QString orderSubmit(const RestaurantPathId &orderId);
    static QString orderClose(const RestaurantPathId &orderId);
    static QString orderPayment(const RestaurantPathId &orderId);
    static QString orderTransfer(const RestaurantPathId &orderId);
    static QString orderSplit(const RestaurantPathId &orderId);
    static QString orderTip(const RestaurantPathId &orderId);
    static QString orderDiscount(const RestaurantPathId &orderId);
    static QString orderFireCourse(const RestaurantPathId &orderId,
                                   const RestaurantPathId &courseId);
    static QString orderCheck(const RestaurantPathId &orderId);
    static QString orderChecks(const RestaurantPathId &orderId);
    static QString orderCheckByCheckId(const RestaurantPathId &orderId,
                                       const RestaurantPathId &checkId);
    static QString orderCheckPresent(const RestaurantPathId &orderId,
                                     const RestaurantPathId &checkId);
    static QString orderHoldCourse(const RestaurantPathId &orderId,
                                   const RestaurantPathId &courseId);
    static QString orderCheckEmail(const RestaurantPathId &orderId);
    static QString orderCheckPdf(const RestaurantPathId &orderId, const RestaurantPathId &checkId);
    static QString orderReceiptEmail(const RestaurantPathId &orderId);
    static QString orderReceiptPdf(const RestaurantPathId &orderId);
    static QString orderRefundReceiptEmail(const RestaurantPathId &orderId,
                                           const RestaurantPathId &refundId);
    static QString orderRefundReceiptPdf(const RestaurantPathId &orderId,
                                         const RestaurantPathId &refundId);

    // Payments, cash drawer and tips (flat)
    static QString payment(const RestaurantPathId &paymentId);
    static QString paymentRefund(const RestaurantPathId &paymentId);
    static QString cashDrawerForceClose(const RestaurantPathId &drawerSessionId);
    static QString cashDrawerXReport(const RestaurantPathId &drawerSessionId);
    static QString cashDrawerZReport(const RestaurantPathId &drawerSessionId);
    static QString tipsPoolDistribute(const RestaurantPathId &poolId);

    // Floor plan and tables (flat)
    static QString table(const RestaurantPathId &tableId);
    static QString tableStatus(const RestaurantPathId &tableId);
    static QString tableSeat(const RestaurantPathId &tableId);
    static QString tableQr(const RestaurantPathId &tableId);
    static QString floorPlan(const RestaurantPathId &floorPlanId);
    static QString section(const RestaurantPathId &sectionId);
    static QString sectionAssign(const RestaurantPathId &sectionId);

    // Menu (flat)
    static QString menu(const RestaurantPathId &menuId);
    static QString menuDuplicate(const RestaurantPathId &menuId);
    static QString menuCategory(const RestaurantPathId &categoryId);
    static QString menuItem(const RestaurantPathId &menuItemId);
    static QString menuItem86(const RestaurantPathId &menuItemId);
    static QString menuItemAvailable(const RestaurantPathId &menuItemId);
    static QString menuItemDuplicate(const RestaurantPathId &menuItemId);
    static QString modifierGroup(const RestaurantPathId &groupId);
    static QString modifierGroupOptions(const RestaurantPathId &groupId);
    static QString modifierGroupOption(const RestaurantPathId &groupId,
                                       const RestaurantPathId &optionId);
    static QString aiImagesMenuItem(const RestaurantPathId &menuItemId);

    // Kitchen (flat); the two lists are spelt here: the identified paths build on them, and
    // both kitchen clients ask for the stations.
    static QString kitchenTickets();
    static QString kitchenStations();
    static QString kitchenTicket(const RestaurantPathId &ticketId);
    static QString kitchenTicketStart(const RestaurantPathId &ticketId);
    static QString kitchenTicketReady(const RestaurantPathId &ticketId);
    static QString kitchenTicketBump(const RestaurantPathId &ticketId);
    static QString kitchenTicketRecall(const RestaurantPathId &ticketId);
    static QString kitchenTicketRequeue(const RestaurantPathId &ticketId);
    static QString kitchenTicketsByStation(const RestaurantPathId &stationId);

    // Staff, shifts and scheduling (flat)
    static QString staffMember(const RestaurantPathId &staffId);
    static QString staffPin(const RestaurantPathId &staffId);
    static QString staffInvitation(const RestaurantPathId &staffId);
    static QString shift(const RestaurantPathId &shiftId);
    static QString shiftClockIn(const RestaurantPathId &shiftId);
    static QString shiftClockOut(const RestaurantPathId &shiftId);
    static QString shiftBreakStart(const RestaurantPathId &shiftId);
    static QString shiftBreakEnd(const RestaurantPathId &shiftId);
    static QString shiftNoShow(const RestaurantPathId &shiftId);
    static QString shiftCancel(const RestaurantPathId &shiftId);
    static QString scheduleTemplate(const RestaurantPathId &templateId);
    static QString scheduleTemplateDuplicate(const RestaurantPathId &templateId);
    static QString scheduleTemplateApply(const RestaurantPathId &templateId);
    static QString timeOffRequest(const RestaurantPathId &timeOffId);
    static QString timeOffApprove(const RestaurantPathId &timeOffId);
    static QString timeOffDeny(const RestaurantPathId &timeOffId);

    // Guests (flat)
    static QString guestRequestAcknowledge(const RestaurantPathId &sessionId,
                                           const RestaurantPathId &requestId);
    static QString reservation(const RestaurantPathId &reservationId);
    static QString reservationConfirm(const RestaurantPathId &reservationId);
    static QString reservationSeat(const RestaurantPathId &reservationId);
    static QString reservationNoShow(const RestaurantPathId &reservationId);
    static QString waitlistEntry(const RestaurantPathId &waitlistEntryId);
    static QString waitlistSeat(const RestaurantPathId &waitlistEntryId);
    static QString waitlistNotify(const RestaurantPathId &waitlistEntryId);
    static QString customer(const RestaurantPathId &customerId);
    static QString customerOrders(const RestaurantPathId &customerId);
    static QString customerReservations(const RestaurantPathId &customerId);
    static QString customerToggleVip(const RestaurantPathId &customerId);
    static QString customerLoyaltyAdd(const RestaurantPathId &customerId);
    static QString customerLoyaltyRedeem(const RestaurantPathId &customerId);
    static QString deliveryEntry(const RestaurantPathId &deliveryId);
    static QString deliveryPickedUp(const RestaurantPathId &deliveryId);
    static QString deliveryInTransit(const RestaurantPathId &deliveryId);
    static QString deliveryArrived(const RestaurantPathId &deliveryId);
    static QString deliveryDelivered(const RestaurantPathId &deliveryId);
    static QString deliveryFailed(const RestaurantPathId &deliveryId);
    static QString cateringEvent(const RestaurantPathId &eventId);
    static QString cateringConfirm(const RestaurantPathId &eventId);
    static QString cateringStart(const RestaurantPathId &eventId);
    static QString cateringComplete(const RestaurantPathId &eventId);
    static QString cateringCancel(const RestaurantPathId &eventId);

    // Back office (flat)
    static QString purchaseOrder(const RestaurantPathId &purchaseOrderId);
    static QString purchaseOrderItems(const RestaurantPathId &purchaseOrderId);
    static QString purchaseOrderItem(const RestaurantPathId &purchaseOrderId,
                                     const RestaurantPathId &itemId);
    static QString purchaseOrderSubmit(const RestaurantPathId &purchaseOrderId);
    static QString purchaseOrderConfirm(const RestaurantPathId &purchaseOrderId);
    static QString purchaseOrderReceive(const RestaurantPathId &purchaseOrderId);
    static QString purchaseOrderCancel(const RestaurantPathId &purchaseOrderId);
    static QString supplier(const RestaurantPathId &supplierId);
    static QString ingredient(const RestaurantPathId &ingredientId);
    static QString foodSafetyBatch(const RestaurantPathId &batchId);
    static QString foodSafetyBatchQuarantine(const RestaurantPathId &batchId);
    static QString aiInsightDismiss(const RestaurantPathId &insightId);

    // Restaurant-scoped: each begins with rest()
    static QString hotelCharges(const RestaurantPathId &restaurantId);
    static QString hotelGuestLookup(const RestaurantPathId &restaurantId);
    static QString openShifts(const RestaurantPathId &restaurantId);
    static QString openShiftsAvailable(const RestaurantPathId &restaurantId);
    static QString openShift(const RestaurantPathId &restaurantId,
                             const RestaurantPathId &openShiftId);
    static QString openShiftCancel(const RestaurantPathId &restaurantId,
                                   const RestaurantPathId &openShiftId);
    static QString openShiftClaim(const RestaurantPathId &restaurantId,
                                  const RestaurantPathId &openShiftId);
    static QString openShiftClaimApprove(const RestaurantPathId &restaurantId,
                                         const RestaurantPathId &openShiftId,
                                         const RestaurantPathId &claimId);
    static QString openShiftClaimReject(const RestaurantPathId &restaurantId,
                                        const RestaurantPathId &openShiftId,
                                        const RestaurantPathId &claimId);
    static QString openShiftClaimWithdraw(const RestaurantPathId &restaurantId,
                                          const RestaurantPathId &openShiftId,
                                          const RestaurantPathId &claimId);
    static QString complianceViolations(const RestaurantPathId &restaurantId);
    static QString complianceViolationResolve(const RestaurantPathId &restaurantId,
                                              const RestaurantPathId &violationId);
    static QString complianceViolationAcknowledge(const RestaurantPathId &restaurantId,
                                                  const RestaurantPathId &violationId);
    static QString messagesInbox(const RestaurantPathId &restaurantId);
    static QString messagesUnreadCount(const RestaurantPathId &restaurantId);
    static QString tasks(const RestaurantPathId &restaurantId);
    static QString task(const RestaurantPathId &restaurantId, const RestaurantPathId &taskId);
    static QString taskStart(const RestaurantPathId &restaurantId, const RestaurantPathId &taskId);
    static QString taskComplete(const RestaurantPathId &restaurantId,
                                const RestaurantPathId &taskId);
    static QString announcements(const RestaurantPathId &restaurantId);
    static QString announcement(const RestaurantPathId &restaurantId,
                                const RestaurantPathId &announcementId);
    static QString announcementAcknowledge(const RestaurantPathId &restaurantId,
                                           const RestaurantPathId &announcementId);
    static QString staffCertifications(const RestaurantPathId &restaurantId);
    static QString staffCertificationsExpiring(const RestaurantPathId &restaurantId);
    static QString staffDocumentsExpiring(const RestaurantPathId &restaurantId);
    static QString timeClockStatus(const RestaurantPathId &restaurantId);
    static QString timeClockStaff(const RestaurantPathId &restaurantId);
    static QString timeClockClockIn(const RestaurantPathId &restaurantId);
    static QString timeClockClockOut(const RestaurantPathId &restaurantId);
    static QString timeClockBreakStart(const RestaurantPathId &restaurantId);
    static QString timeClockBreakEnd(const RestaurantPathId &restaurantId);
    static QString timeClockPinVerify(const RestaurantPathId &restaurantId);
    static QString timeClockPinSet(const RestaurantPathId &restaurantId);
    static QString timeClockPinReset(const RestaurantPathId &restaurantId,
                                     const RestaurantPathId &staffId);
    static QString timeClockEntries(const RestaurantPathId &restaurantId);
    static QString timeClockEntryClearFlag(const RestaurantPathId &restaurantId,
                                           const RestaurantPathId &entryId);
    static QString wasteReductionStatistics(const RestaurantPathId &restaurantId);
    static QString wasteReductionAnalyses(const RestaurantPathId &restaurantId);
    static QString wasteReductionRecommendations(const RestaurantPathId &restaurantId);
    static QString wasteReductionRecommendationAccept(const RestaurantPathId &restaurantId,
                                                      const RestaurantPathId &recommendationId);
    static QString wasteReductionRecommendationReject(const RestaurantPathId &restaurantId,
                                                      const RestaurantPathId &recommendationId);
    static QString wasteReductionRecommendationStart(const RestaurantPathId &restaurantId,
                                                     const RestaurantPathId &recommendationId);
    static QString
    wasteReductionRecommendationImplemented(const RestaurantPathId &restaurantId,
                                            const RestaurantPathId &recommendationId);

private:
    // "/api/v1/restaurants/{restaurantId}", the start of every restaurant-scoped path.
    static QString rest(const RestaurantPathId &restaurantId);
    // The order's courses, receipt and refund receipt, before their actions.
    static QString orderCourse(const RestaurantPathId &orderId, const RestaurantPathId &courseId);
    static QString orderReceipt(const RestaurantPathId &orderId);
    static QString orderRefundReceipt(const RestaurantPathId &orderId,
                                      const RestaurantPathId &refundId);
};

} // namespace kelvra
