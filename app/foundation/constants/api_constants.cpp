#include "foundation/constants/api_constants.h"

#include "foundation/constants/path_segment.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString prefix()
{
    return u"/api/v1"_s;
}

} // namespace

QString ApiConstants::order(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1);
}

QString ApiConstants::orderEvents(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/events"_s;
}

QString ApiConstants::orderFulfillments(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/fulfillments"_s;
}

QString ApiConstants::orderFulfillment(const QString &orderId, const QString &fulfillmentId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/fulfillments/"_s +
           pathSegment(fulfillmentId, "fulfillmentId"_L1);
}

QString ApiConstants::orderFulfillmentCancel(const QString &orderId, const QString &fulfillmentId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/fulfillments/"_s +
           pathSegment(fulfillmentId, "fulfillmentId"_L1) + u"/cancel"_s;
}

QString ApiConstants::orderCancel(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/cancel"_s;
}

QString ApiConstants::orderInvoice(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/invoice"_s;
}

QString ApiConstants::orderSendReceipt(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/send-receipt"_s;
}

QString ApiConstants::orderMarkPaid(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/mark-paid"_s;
}

QString ApiConstants::orderMarkReadyForPickup(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) +
           u"/mark-ready-for-pickup"_s;
}

QString ApiConstants::orderMarkPickedUp(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/mark-picked-up"_s;
}

QString ApiConstants::orderAssignCustomer(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/assign-customer"_s;
}

QString ApiConstants::orderRefund(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/refund"_s;
}

QString ApiConstants::orderPaymentProofs(const QString &orderId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/payment-proofs"_s;
}

QString ApiConstants::orderPaymentProof(const QString &orderId, const QString &paymentProofId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/payment-proofs/"_s +
           pathSegment(paymentProofId, "paymentProofId"_L1);
}

QString ApiConstants::orderPaymentProofApprove(const QString &orderId,
                                               const QString &paymentProofId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/payment-proofs/"_s +
           pathSegment(paymentProofId, "paymentProofId"_L1) + u"/approve"_s;
}

QString ApiConstants::orderPaymentProofReject(const QString &orderId, const QString &paymentProofId)
{
    return prefix() + u"/orders/"_s + pathSegment(orderId, "orderId"_L1) + u"/payment-proofs/"_s +
           pathSegment(paymentProofId, "paymentProofId"_L1) + u"/reject"_s;
}

QString ApiConstants::returnStatus(const QString &returnId)
{
    return prefix() + u"/returns/"_s + pathSegment(returnId, "returnId"_L1) + u"/status"_s;
}

QString ApiConstants::posSessionCashMovement(const QString &sessionId)
{
    return prefix() + u"/pos/sessions/"_s + pathSegment(sessionId, "sessionId"_L1) +
           u"/cash-movement"_s;
}

QString ApiConstants::posSessionClose(const QString &sessionId)
{
    return prefix() + u"/pos/sessions/"_s + pathSegment(sessionId, "sessionId"_L1) + u"/close"_s;
}

QString ApiConstants::posSessionForceClose(const QString &sessionId)
{
    return prefix() + u"/pos/sessions/"_s + pathSegment(sessionId, "sessionId"_L1) +
           u"/force-close"_s;
}

QString ApiConstants::posHeldOrder(const QString &heldOrderId)
{
    return prefix() + u"/pos/held-orders/"_s + pathSegment(heldOrderId, "heldOrderId"_L1);
}

QString ApiConstants::posSession(const QString &sessionId)
{
    return prefix() + u"/pos/sessions/"_s + pathSegment(sessionId, "sessionId"_L1);
}

QString ApiConstants::productByUuid(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1);
}

QString ApiConstants::productLookup(const QString &code)
{
    return prefix() + u"/products/lookup/"_s + pathSegment(code, "code"_L1);
}

QString ApiConstants::productPublish(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/publish"_s;
}

QString ApiConstants::productUnpublish(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/unpublish"_s;
}

QString ApiConstants::productVariants(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/variants"_s;
}

QString ApiConstants::productVariant(const QString &productId, const QString &variantId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/variants/"_s +
           pathSegment(variantId, "variantId"_L1);
}

QString ApiConstants::productImages(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/images"_s;
}

QString ApiConstants::productImagesReorder(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) +
           u"/images/reorder"_s;
}

QString ApiConstants::productImage(const QString &productId, const QString &imageId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/images/"_s +
           pathSegment(imageId, "imageId"_L1);
}

QString ApiConstants::productOptions(const QString &productId)
{
    return prefix() + u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/options"_s;
}

QString ApiConstants::collection(const QString &collectionId)
{
    return prefix() + u"/collections/"_s + pathSegment(collectionId, "collectionId"_L1);
}

QString ApiConstants::collectionProducts(const QString &collectionId)
{
    return prefix() + u"/collections/"_s + pathSegment(collectionId, "collectionId"_L1) +
           u"/products"_s;
}

QString ApiConstants::collectionImage(const QString &collectionId)
{
    return prefix() + u"/collections/"_s + pathSegment(collectionId, "collectionId"_L1) +
           u"/image"_s;
}

QString ApiConstants::collectionSync(const QString &collectionId)
{
    return prefix() + u"/collections/"_s + pathSegment(collectionId, "collectionId"_L1) +
           u"/sync"_s;
}

QString ApiConstants::collectionRestore(const QString &collectionId)
{
    return prefix() + u"/collections/"_s + pathSegment(collectionId, "collectionId"_L1) +
           u"/restore"_s;
}

QString ApiConstants::productImport(const QString &importId)
{
    return prefix() + u"/imports/products/"_s + pathSegment(importId, "importId"_L1);
}

QString ApiConstants::productImportRetry(const QString &importId)
{
    return prefix() + u"/imports/products/"_s + pathSegment(importId, "importId"_L1) + u"/retry"_s;
}

QString ApiConstants::productImportCancel(const QString &importId)
{
    return prefix() + u"/imports/products/"_s + pathSegment(importId, "importId"_L1) + u"/cancel"_s;
}

QString ApiConstants::productImportErrors(const QString &importId)
{
    return prefix() + u"/imports/products/"_s + pathSegment(importId, "importId"_L1) +
           u"/errors.csv"_s;
}

QString ApiConstants::customerImport(const QString &importId)
{
    return prefix() + u"/imports/customers/"_s + pathSegment(importId, "importId"_L1);
}

QString ApiConstants::customerImportErrors(const QString &importId)
{
    return prefix() + u"/imports/customers/"_s + pathSegment(importId, "importId"_L1) +
           u"/errors.csv"_s;
}

QString ApiConstants::inventoryByLocation(const QString &locationId)
{
    return prefix() + u"/inventory/locations/"_s + pathSegment(locationId, "locationId"_L1) +
           u"/levels"_s;
}

QString ApiConstants::inventoryLocation(const QString &locationId)
{
    return prefix() + u"/inventory/locations/"_s + pathSegment(locationId, "locationId"_L1);
}

QString ApiConstants::inventoryByVariant(const QString &variantId)
{
    return prefix() + u"/inventory/"_s + pathSegment(variantId, "variantId"_L1);
}

QString ApiConstants::inventoryVariantAdjust(const QString &variantId)
{
    return prefix() + u"/inventory/"_s + pathSegment(variantId, "variantId"_L1) + u"/adjust"_s;
}

QString ApiConstants::inventoryAdjustmentDetail(const QString &adjustmentId)
{
    return prefix() + u"/inventory/adjustments/"_s + pathSegment(adjustmentId, "adjustmentId"_L1);
}

QString ApiConstants::inventoryCountDetail(const QString &countId)
{
    return prefix() + u"/inventory/counts/"_s + pathSegment(countId, "countId"_L1);
}

QString ApiConstants::inventoryCountReverse(const QString &countId)
{
    return prefix() + u"/inventory/counts/"_s + pathSegment(countId, "countId"_L1) + u"/reverse"_s;
}

QString ApiConstants::inventoryBatchDetail(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1);
}

QString ApiConstants::inventoryBatchHistory(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) + u"/history"_s;
}

QString ApiConstants::inventoryBatchAffectedOrders(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) +
           u"/affected-orders"_s;
}

QString ApiConstants::inventoryBatchVariantSummary(const QString &variantId)
{
    return prefix() + u"/inventory/batches/variants/"_s + pathSegment(variantId, "variantId"_L1) +
           u"/summary"_s;
}

QString ApiConstants::inventoryBatchTransfer(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) +
           u"/transfer"_s;
}

QString ApiConstants::inventoryBatchRecall(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) + u"/recall"_s;
}

QString ApiConstants::inventoryBatchExpire(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) + u"/expire"_s;
}

QString ApiConstants::inventoryBatchRelease(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) + u"/release"_s;
}

QString ApiConstants::inventoryBatchQuarantine(const QString &batchId)
{
    return prefix() + u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1) +
           u"/quarantine"_s;
}

QString ApiConstants::stockTransferDetail(const QString &stockTransferId)
{
    return prefix() + u"/stock-transfers/"_s + pathSegment(stockTransferId, "stockTransferId"_L1);
}

QString ApiConstants::stockTransferSubmit(const QString &stockTransferId)
{
    return prefix() + u"/stock-transfers/"_s + pathSegment(stockTransferId, "stockTransferId"_L1) +
           u"/submit"_s;
}

QString ApiConstants::stockTransferShip(const QString &stockTransferId)
{
    return prefix() + u"/stock-transfers/"_s + pathSegment(stockTransferId, "stockTransferId"_L1) +
           u"/ship"_s;
}

QString ApiConstants::stockTransferReceive(const QString &stockTransferId)
{
    return prefix() + u"/stock-transfers/"_s + pathSegment(stockTransferId, "stockTransferId"_L1) +
           u"/receive"_s;
}

QString ApiConstants::stockTransferCancel(const QString &stockTransferId)
{
    return prefix() + u"/stock-transfers/"_s + pathSegment(stockTransferId, "stockTransferId"_L1) +
           u"/cancel"_s;
}

QString ApiConstants::customer(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1);
}

QString ApiConstants::customerOrders(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) + u"/orders"_s;
}

QString ApiConstants::customerCredit(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) + u"/credit"_s;
}

QString ApiConstants::customerCreditStatement(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/credit/statement"_s;
}

QString ApiConstants::customerCreditRepayments(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/credit-repayments"_s;
}

QString ApiConstants::customerAddresses(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) + u"/addresses"_s;
}

QString ApiConstants::customerAddress(const QString &customerId, const QString &addressId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/addresses/"_s + pathSegment(addressId, "addressId"_L1);
}

QString ApiConstants::customerAddressDefault(const QString &customerId, const QString &addressId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/addresses/"_s + pathSegment(addressId, "addressId"_L1) + u"/set-default"_s;
}

QString ApiConstants::customerInsurancePolicies(const QString &customerId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/insurance-policies"_s;
}

QString ApiConstants::customerInsurancePolicy(const QString &customerId, const QString &policyId)
{
    return prefix() + u"/customers/"_s + pathSegment(customerId, "customerId"_L1) +
           u"/insurance-policies/"_s + pathSegment(policyId, "policyId"_L1);
}

QString ApiConstants::insurancePayer(const QString &payerId)
{
    return prefix() + u"/insurance/payers/"_s + pathSegment(payerId, "payerId"_L1);
}

QString ApiConstants::insuranceClaimPayments(const QString &claimId)
{
    return prefix() + u"/insurance/claims/"_s + pathSegment(claimId, "claimId"_L1) + u"/payments"_s;
}

QString ApiConstants::loyaltyAccount(const QString &accountId)
{
    return prefix() + u"/loyalty/accounts/"_s + pathSegment(accountId, "accountId"_L1);
}

QString ApiConstants::loyaltyAccountTransactions(const QString &accountId)
{
    return prefix() + u"/loyalty/accounts/"_s + pathSegment(accountId, "accountId"_L1) +
           u"/transactions"_s;
}

QString ApiConstants::loyaltyAdjust(const QString &accountId)
{
    return prefix() + u"/loyalty/accounts/"_s + pathSegment(accountId, "accountId"_L1) +
           u"/adjust"_s;
}

QString ApiConstants::loyaltyEnroll(const QString &accountId)
{
    return prefix() + u"/loyalty/accounts/"_s + pathSegment(accountId, "accountId"_L1) +
           u"/enroll"_s;
}

QString ApiConstants::loyaltyReferrals(const QString &accountId)
{
    return prefix() + u"/loyalty/accounts/"_s + pathSegment(accountId, "accountId"_L1) +
           u"/referrals"_s;
}

QString ApiConstants::loyaltyTier(const QString &tierId)
{
    return prefix() + u"/loyalty/tiers/"_s + pathSegment(tierId, "tierId"_L1);
}

QString ApiConstants::loyaltyRule(const QString &ruleId)
{
    return prefix() + u"/loyalty/rules/"_s + pathSegment(ruleId, "ruleId"_L1);
}

QString ApiConstants::loyaltyReward(const QString &rewardId)
{
    return prefix() + u"/loyalty/rewards/"_s + pathSegment(rewardId, "rewardId"_L1);
}

QString ApiConstants::loyaltyRedeemReward(const QString &rewardId)
{
    return prefix() + u"/loyalty/rewards/"_s + pathSegment(rewardId, "rewardId"_L1) + u"/redeem"_s;
}

QString ApiConstants::loyaltyCancelRedemption(const QString &redemptionId)
{
    return prefix() + u"/loyalty/redemptions/"_s + pathSegment(redemptionId, "redemptionId"_L1) +
           u"/cancel"_s;
}

QString ApiConstants::expense(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1);
}

QString ApiConstants::expenseSubmit(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/submit"_s;
}

QString ApiConstants::expenseApprove(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/approve"_s;
}

QString ApiConstants::expenseReject(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/reject"_s;
}

QString ApiConstants::expenseVoid(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/void"_s;
}

QString ApiConstants::expensePayments(const QString &expenseId)
{
    return prefix() + u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/payments"_s;
}

QString ApiConstants::expenseCategory(const QString &expenseCategoryId)
{
    return prefix() + u"/expense-categories/"_s +
           pathSegment(expenseCategoryId, "expenseCategoryId"_L1);
}

QString ApiConstants::vendor(const QString &vendorId)
{
    return prefix() + u"/vendors/"_s + pathSegment(vendorId, "vendorId"_L1);
}

QString ApiConstants::recurringExpense(const QString &recurringExpenseId)
{
    return prefix() + u"/recurring-expenses/"_s +
           pathSegment(recurringExpenseId, "recurringExpenseId"_L1);
}

QString ApiConstants::quotation(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1);
}

QString ApiConstants::quotationSend(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) + u"/send"_s;
}

QString ApiConstants::quotationResend(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) + u"/resend"_s;
}

QString ApiConstants::quotationConvert(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/convert"_s;
}

QString ApiConstants::quotationAccept(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) + u"/accept"_s;
}

QString ApiConstants::quotationDecline(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/decline"_s;
}

QString ApiConstants::quotationApprove(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/approve"_s;
}

QString ApiConstants::quotationRejectApproval(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/reject-approval"_s;
}

QString ApiConstants::quotationSubmitForApproval(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/submit-for-approval"_s;
}

QString ApiConstants::quotationRegenerateToken(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/regenerate-token"_s;
}

QString ApiConstants::quotationDuplicate(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/duplicate"_s;
}

QString ApiConstants::quotationActivity(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) +
           u"/activity"_s;
}

QString ApiConstants::quotationPdf(const QString &quotationId)
{
    return prefix() + u"/quotations/"_s + pathSegment(quotationId, "quotationId"_L1) + u"/pdf"_s;
}

QString ApiConstants::reportsExport(const QString &report)
{
    return prefix() + u"/reports/"_s + pathSegment(report, "report"_L1);
}

QString ApiConstants::reportsZReport(const QString &id)
{
    return prefix() + u"/reports/z-report/"_s + pathSegment(id, "id"_L1);
}

QString ApiConstants::reportsZReportPdf(const QString &id)
{
    return prefix() + u"/reports/z-report/"_s + pathSegment(id, "id"_L1) + u"/pdf"_s;
}

QString ApiConstants::staffMember(const QString &staffId)
{
    return prefix() + u"/staff/"_s + pathSegment(staffId, "staffId"_L1);
}

QString ApiConstants::staffPin(const QString &staffId)
{
    return prefix() + u"/staff/"_s + pathSegment(staffId, "staffId"_L1) + u"/pin"_s;
}

QString ApiConstants::storeCurrency(const QString &currency)
{
    return prefix() + u"/currencies/store/"_s + pathSegment(currency, "currency"_L1);
}

QString ApiConstants::settingsNotificationTemplate(const QString &templateId)
{
    return prefix() + u"/settings/notifications/templates/"_s +
           pathSegment(templateId, "templateId"_L1);
}

QString ApiConstants::notificationRead(const QString &notificationId)
{
    return prefix() + u"/notifications/"_s + pathSegment(notificationId, "notificationId"_L1) +
           u"/read"_s;
}

QString ApiConstants::shippingZone(const QString &zoneId)
{
    return prefix() + u"/shipping/zones/"_s + pathSegment(zoneId, "zoneId"_L1);
}

QString ApiConstants::shippingZoneRates(const QString &zoneId)
{
    return prefix() + u"/shipping/zones/"_s + pathSegment(zoneId, "zoneId"_L1) + u"/rates"_s;
}

QString ApiConstants::shippingZoneRate(const QString &zoneId, const QString &rateId)
{
    return prefix() + u"/shipping/zones/"_s + pathSegment(zoneId, "zoneId"_L1) + u"/rates/"_s +
           pathSegment(rateId, "rateId"_L1);
}

QString ApiConstants::storefrontPage(const QString &pageId)
{
    return prefix() + u"/pages/"_s + pathSegment(pageId, "pageId"_L1);
}

QString ApiConstants::theme(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1);
}

QString ApiConstants::themeActivate(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/activate"_s;
}

QString ApiConstants::themePreviewUrl(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/preview-url"_s;
}

QString ApiConstants::themeSections(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/sections"_s;
}

QString ApiConstants::themeSection(const QString &themeId, const QString &sectionId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/sections/"_s +
           pathSegment(sectionId, "sectionId"_L1);
}

QString ApiConstants::themeSectionsReorder(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/sections/reorder"_s;
}

QString ApiConstants::themeSeedDefaults(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/seed-defaults"_s;
}

QString ApiConstants::themeFonts(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/fonts"_s;
}

QString ApiConstants::themeMedia(const QString &themeId)
{
    return prefix() + u"/themes/"_s + pathSegment(themeId, "themeId"_L1) + u"/media"_s;
}

QString ApiConstants::metaAccount(const QString &accountId)
{
    return prefix() + u"/integrations/meta/accounts/"_s + pathSegment(accountId, "accountId"_L1);
}

QString ApiConstants::aiImageProductComposeFromReference(const QString &productId)
{
    return prefix() + u"/ai-images/products/"_s + pathSegment(productId, "productId"_L1) +
           u"/compose-from-reference"_s;
}

QString ApiConstants::transferMonitorDevice(const QString &deviceId)
{
    return prefix() + u"/transfer-monitor/devices/"_s + pathSegment(deviceId, "deviceId"_L1);
}

QString ApiConstants::transferMonitorMatch(const QString &transferId)
{
    return prefix() + u"/transfer-monitor/transfers/"_s + pathSegment(transferId, "transferId"_L1) +
           u"/match"_s;
}

QString ApiConstants::transferMonitorIgnore(const QString &transferId)
{
    return prefix() + u"/transfer-monitor/transfers/"_s + pathSegment(transferId, "transferId"_L1) +
           u"/ignore"_s;
}

QString ApiConstants::transferMonitorCandidates(const QString &transferId)
{
    return prefix() + u"/transfer-monitor/transfers/"_s + pathSegment(transferId, "transferId"_L1) +
           u"/candidates"_s;
}

QString ApiConstants::transferMonitorAcknowledge(const QString &transferId)
{
    return prefix() + u"/transfer-monitor/transfers/"_s + pathSegment(transferId, "transferId"_L1) +
           u"/acknowledge"_s;
}

} // namespace kelvra
