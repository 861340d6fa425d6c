#pragma once
// Request paths of the retail backend that carry an identifier. Each is relative and starts
// with "/api/v1"; the retail connection resolves it against the backend's base address.
// Paths without an identifier belong to the feature that calls them.
//
// Every identifier becomes exactly one percent-encoded segment, and an empty one (or "."
// or "..") throws InvalidPathArgument before a request exists: a scanned code must never
// turn a signed-in request towards another resource.

#include <QtCore/QString>

namespace kelvra {

class ApiConstants {
public:
    ApiConstants() = delete;

    // Orders and returns
    static QString order(const QString &orderId);
    static QString orderEvents(const QString &orderId);
    static QString orderFulfillments(const QString &orderId);
    static QString orderFulfillment(const QString &orderId, const QString &fulfillmentId);
    static QString orderFulfillmentCancel(const QString &orderId, const QString &fulfillmentId);
    static QString orderCancel(const QString &orderId);
    static QString orderInvoice(const QString &orderId);
    static QString orderSendReceipt(const QString &orderId);
    static QString orderMarkPaid(const QString &orderId);
    static QString orderMarkReadyForPickup(const QString &orderId);
    static QString orderMarkPickedUp(const QString &orderId);
    static QString orderAssignCustomer(const QString &orderId);
    static QString orderRefund(const QString &orderId);
    static QString orderPaymentProofs(const QString &orderId);
    static QString orderPaymentProof(const QString &orderId, const QString &paymentProofId);
    static QString orderPaymentProofApprove(const QString &orderId, const QString &paymentProofId);
    static QString orderPaymentProofReject(const QString &orderId, const QString &paymentProofId);
    static QString returnStatus(const QString &returnId);

    // Till sessions and held orders
    static QString posSessionCashMovement(const QString &sessionId);
    static QString posSessionClose(const QString &sessionId);
    static QString posSessionForceClose(const QString &sessionId);
    static QString posHeldOrder(const QString &heldOrderId);
    static QString posSession(const QString &sessionId);

    // Products and collections
    static QString productByUuid(const QString &productId);
    static QString productLookup(const QString &code);
    static QString productPublish(const QString &productId);
    static QString productUnpublish(const QString &productId);
    static QString productVariants(const QString &productId);
    static QString productVariant(const QString &productId, const QString &variantId);
    static QString productImages(const QString &productId);
    static QString productImagesReorder(const QString &productId);
    static QString productImage(const QString &productId, const QString &imageId);
    static QString productOptions(const QString &productId);
    static QString collection(const QString &collectionId);
    static QString collectionProducts(const QString &collectionId);
    static QString collectionImage(const QString &collectionId);
    static QString collectionSync(const QString &collectionId);
    static QString collectionRestore(const QString &collectionId);

    // Imports
    static QString productImport(const QString &importId);
    static QString productImportRetry(const QString &importId);
    static QString productImportCancel(const QString &importId);
    static QString productImportErrors(const QString &importId);
    static QString customerImport(const QString &importId);
    static QString customerImportErrors(const QString &importId);

    // Inventory and stock transfers
    static QString inventoryByLocation(const QString &locationId);
    static QString inventoryLocation(const QString &locationId);
    static QString inventoryByVariant(const QString &variantId);
    static QString inventoryVariantAdjust(const QString &variantId);
    static QString inventoryAdjustmentDetail(const QString &adjustmentId);
    static QString inventoryCountDetail(const QString &countId);
    static QString inventoryCountReverse(const QString &countId);
    static QString inventoryBatchDetail(const QString &batchId);
    static QString inventoryBatchHistory(const QString &batchId);
    static QString inventoryBatchAffectedOrders(const QString &batchId);
    static QString inventoryBatchVariantSummary(const QString &variantId);
    static QString inventoryBatchTransfer(const QString &batchId);
    static QString inventoryBatchRecall(const QString &batchId);
    static QString inventoryBatchExpire(const QString &batchId);
    static QString inventoryBatchRelease(const QString &batchId);
    static QString inventoryBatchQuarantine(const QString &batchId);
    static QString stockTransferDetail(const QString &stockTransferId);
    static QString stockTransferSubmit(const QString &stockTransferId);
    static QString stockTransferShip(const QString &stockTransferId);
    static QString stockTransferReceive(const QString &stockTransferId);
    static QString stockTransferCancel(const QString &stockTransferId);

    // Customers and insurance
    static QString customer(const QString &customerId);
    static QString customerOrders(const QString &customerId);
    static QString customerCredit(const QString &customerId);
    static QString customerCreditStatement(const QString &customerId);
    static QString customerCreditRepayments(const QString &customerId);
    static QString customerAddresses(const QString &customerId);
    static QString customerAddress(const QString &customerId, const QString &addressId);
    static QString customerAddressDefault(const QString &customerId, const QString &addressId);
    static QString customerInsurancePolicies(const QString &customerId);
    static QString customerInsurancePolicy(const QString &customerId, const QString &policyId);
    static QString insurancePayer(const QString &payerId);
    static QString insuranceClaimPayments(const QString &claimId);

    // Loyalty
    static QString loyaltyAccount(const QString &accountId);
    static QString loyaltyAccountTransactions(const QString &accountId);
    static QString loyaltyAdjust(const QString &accountId);
    static QString loyaltyEnroll(const QString &accountId);
    static QString loyaltyReferrals(const QString &accountId);
    static QString loyaltyTier(const QString &tierId);
    static QString loyaltyRule(const QString &ruleId);
    static QString loyaltyReward(const QString &rewardId);
    static QString loyaltyRedeemReward(const QString &rewardId);
    static QString loyaltyCancelRedemption(const QString &redemptionId);

    // Expenses
    static QString expense(const QString &expenseId);
    static QString expenseSubmit(const QString &expenseId);
    static QString expenseApprove(const QString &expenseId);
    static QString expenseReject(const QString &expenseId);
    static QString expenseVoid(const QString &expenseId);
    static QString expensePayments(const QString &expenseId);
    static QString expenseCategory(const QString &expenseCategoryId);
    static QString vendor(const QString &vendorId);
    static QString recurringExpense(const QString &recurringExpenseId);

    // Quotations
    static QString quotation(const QString &quotationId);
    static QString quotationSend(const QString &quotationId);
    static QString quotationResend(const QString &quotationId);
    static QString quotationConvert(const QString &quotationId);
    static QString quotationAccept(const QString &quotationId);
    static QString quotationDecline(const QString &quotationId);
    static QString quotationApprove(const QString &quotationId);
    static QString quotationRejectApproval(const QString &quotationId);
    static QString quotationSubmitForApproval(const QString &quotationId);
    static QString quotationRegenerateToken(const QString &quotationId);
    static QString quotationDuplicate(const QString &quotationId);
    static QString quotationActivity(const QString &quotationId);
    static QString quotationPdf(const QString &quotationId);

    // Reports
    static QString reportsExport(const QString &report);
    static QString reportsZReport(const QString &id);
    static QString reportsZReportPdf(const QString &id);

    // Store settings
    static QString staffMember(const QString &staffId);
    static QString staffPin(const QString &staffId);
    static QString storeCurrency(const QString &currency);
    static QString settingsNotificationTemplate(const QString &templateId);
    static QString notificationRead(const QString &notificationId);
    static QString shippingZone(const QString &zoneId);
    static QString shippingZoneRates(const QString &zoneId);
    static QString shippingZoneRate(const QString &zoneId, const QString &rateId);

    // Storefront, themes and images
    static QString storefrontPage(const QString &pageId);
    static QString theme(const QString &themeId);
    static QString themeActivate(const QString &themeId);
    static QString themePreviewUrl(const QString &themeId);
    static QString themeSections(const QString &themeId);
    static QString themeSection(const QString &themeId, const QString &sectionId);
    static QString themeSectionsReorder(const QString &themeId);
    static QString themeSeedDefaults(const QString &themeId);
    static QString themeFonts(const QString &themeId);
    static QString themeMedia(const QString &themeId);
    static QString metaAccount(const QString &accountId);
    static QString aiImageProductComposeFromReference(const QString &productId);

    // Bank-transfer capture
    static QString transferMonitorDevice(const QString &deviceId);
    static QString transferMonitorMatch(const QString &transferId);
    static QString transferMonitorIgnore(const QString &transferId);
    static QString transferMonitorCandidates(const QString &transferId);
    static QString transferMonitorAcknowledge(const QString &transferId);
};

} // namespace kelvra
