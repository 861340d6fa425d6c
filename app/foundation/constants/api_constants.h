#pragma once
// Request paths of the retail backend that carry an identifier. Each is relative and starts
// with "/api/v1"; the retail connection resolves it against the backend's base address.
// Paths without an identifier belong to the feature that calls them.
//
// Every identifier becomes exactly one percent-encoded segment, and an empty one (or "."
// or "..") throws InvalidPathArgument before a request exists: a scanned code must never
// turn a signed-in request towards another resource.
//
// One line per builder: its name and its pattern (see path_builder.h). A builder is called
// like a function, `ApiConstants::order(orderId)`; all() walks the table.

#include "foundation/constants/path_builder.h"

#include <QtCore/QList>

#define KELVRA_API_PATHS(X)                                                                        \
    /* Orders and returns */                                                                       \
    X(order, "/api/v1/orders/{orderId}")                                                           \
    X(orderEvents, "/api/v1/orders/{orderId}/events")                                              \
    X(orderFulfillments, "/api/v1/orders/{orderId}/fulfillments")                                  \
    X(orderFulfillment, "/api/v1/orders/{orderId}/fulfillments/{fulfillmentId}")                   \
    X(orderFulfillmentCancel, "/api/v1/orders/{orderId}/fulfillments/{fulfillmentId}/cancel")      \
    X(orderCancel, "/api/v1/orders/{orderId}/cancel")                                              \
    X(orderInvoice, "/api/v1/orders/{orderId}/invoice")                                            \
    X(orderSendReceipt, "/api/v1/orders/{orderId}/send-receipt")                                   \
    X(orderMarkPaid, "/api/v1/orders/{orderId}/mark-paid")                                         \
    X(orderMarkReadyForPickup, "/api/v1/orders/{orderId}/mark-ready-for-pickup")                   \
    X(orderMarkPickedUp, "/api/v1/orders/{orderId}/mark-picked-up")                                \
    X(orderAssignCustomer, "/api/v1/orders/{orderId}/assign-customer")                             \
    X(orderRefund, "/api/v1/orders/{orderId}/refund")                                              \
    X(orderRefundPreview, "/api/v1/orders/{orderId}/refund/preview")                               \
    X(orderPaymentProofs, "/api/v1/orders/{orderId}/payment-proofs")                               \
    X(orderPaymentProof, "/api/v1/orders/{orderId}/payment-proofs/{paymentProofId}")               \
    X(orderPaymentProofApprove,                                                                    \
      "/api/v1/orders/{orderId}/payment-proofs/{paymentProofId}/approve")                          \
    X(orderPaymentProofReject, "/api/v1/orders/{orderId}/payment-proofs/{paymentProofId}/reject")  \
    X(returnStatus, "/api/v1/returns/{returnId}/status")                                           \
    /* Till sessions and held orders */                                                            \
    X(posSessionCashMovement, "/api/v1/pos/sessions/{sessionId}/cash-movement")                    \
    X(posSessionClose, "/api/v1/pos/sessions/{sessionId}/close")                                   \
    X(posSessionForceClose, "/api/v1/pos/sessions/{sessionId}/force-close")                        \
    X(posHeldOrder, "/api/v1/pos/held-orders/{heldOrderId}")                                       \
    X(posSession, "/api/v1/pos/sessions/{sessionId}")                                              \
    /* Products and collections */                                                                 \
    X(productByUuid, "/api/v1/products/{productId}")                                               \
    X(productLookup, "/api/v1/products/lookup/{code}")                                             \
    X(productPublish, "/api/v1/products/{productId}/publish")                                      \
    X(productUnpublish, "/api/v1/products/{productId}/unpublish")                                  \
    X(productVariants, "/api/v1/products/{productId}/variants")                                    \
    X(productVariant, "/api/v1/products/{productId}/variants/{variantId}")                         \
    X(productImages, "/api/v1/products/{productId}/images")                                        \
    X(productImagesReorder, "/api/v1/products/{productId}/images/reorder")                         \
    X(productImage, "/api/v1/products/{productId}/images/{imageId}")                               \
    X(productOptions, "/api/v1/products/{productId}/options")                                      \
    X(collection, "/api/v1/collections/{collectionId}")                                            \
    X(collectionProducts, "/api/v1/collections/{collectionId}/products")                           \
    X(collectionImage, "/api/v1/collections/{collectionId}/image")                                 \
    X(collectionSync, "/api/v1/collections/{collectionId}/sync")                                   \
    X(collectionRestore, "/api/v1/collections/{collectionId}/restore")                             \
    /* Imports */                                                                                  \
    X(productImport, "/api/v1/imports/products/{importId}")                                        \
    X(productImportRetry, "/api/v1/imports/products/{importId}/retry")                             \
    X(productImportCancel, "/api/v1/imports/products/{importId}/cancel")                           \
    X(productImportErrors, "/api/v1/imports/products/{importId}/errors.csv")                       \
    X(customerImport, "/api/v1/imports/customers/{importId}")                                      \
    X(customerImportErrors, "/api/v1/imports/customers/{importId}/errors.csv")                     \
    /* Inventory and stock transfers */                                                            \
    X(inventoryByLocation, "/api/v1/inventory/locations/{locationId}/levels")                      \
    X(inventoryLocation, "/api/v1/inventory/locations/{locationId}")                               \
    X(inventoryByVariant, "/api/v1/inventory/{variantId}")                                         \
    X(inventoryVariantAdjust, "/api/v1/inventory/{variantId}/adjust")                              \
    X(inventoryAdjustmentDetail, "/api/v1/inventory/adjustments/{adjustmentId}")                   \
    X(inventoryCountDetail, "/api/v1/inventory/counts/{countId}")                                  \
    X(inventoryCountReverse, "/api/v1/inventory/counts/{countId}/reverse")                         \
    X(inventoryBatchDetail, "/api/v1/inventory/batches/{batchId}")                                 \
    X(inventoryBatchHistory, "/api/v1/inventory/batches/{batchId}/history")                        \
    X(inventoryBatchAffectedOrders, "/api/v1/inventory/batches/{batchId}/affected-orders")         \
    X(inventoryBatchVariantSummary, "/api/v1/inventory/batches/variants/{variantId}/summary")      \
    X(inventoryBatchTransfer, "/api/v1/inventory/batches/{batchId}/transfer")                      \
    X(inventoryBatchRecall, "/api/v1/inventory/batches/{batchId}/recall")                          \
    X(inventoryBatchExpire, "/api/v1/inventory/batches/{batchId}/expire")                          \
    X(inventoryBatchRelease, "/api/v1/inventory/batches/{batchId}/release")                        \
    X(inventoryBatchQuarantine, "/api/v1/inventory/batches/{batchId}/quarantine")                  \
    X(stockTransferDetail, "/api/v1/stock-transfers/{stockTransferId}")                            \
    X(stockTransferSubmit, "/api/v1/stock-transfers/{stockTransferId}/submit")                     \
    X(stockTransferShip, "/api/v1/stock-transfers/{stockTransferId}/ship")                         \
    X(stockTransferReceive, "/api/v1/stock-transfers/{stockTransferId}/receive")                   \
    X(stockTransferCancel, "/api/v1/stock-transfers/{stockTransferId}/cancel")                     \
    /* Customers and insurance */                                                                  \
    X(customer, "/api/v1/customers/{customerId}")                                                  \
    X(customerOrders, "/api/v1/customers/{customerId}/orders")                                     \
    X(customerCredit, "/api/v1/customers/{customerId}/credit")                                     \
    X(customerCreditStatement, "/api/v1/customers/{customerId}/credit/statement")                  \
    X(customerCreditRepayments, "/api/v1/customers/{customerId}/credit-repayments")                \
    X(customerAddresses, "/api/v1/customers/{customerId}/addresses")                               \
    X(customerAddress, "/api/v1/customers/{customerId}/addresses/{addressId}")                     \
    X(customerAddressDefault, "/api/v1/customers/{customerId}/addresses/{addressId}/set-default")  \
    X(customerInsurancePolicies, "/api/v1/customers/{customerId}/insurance-policies")              \
    X(customerInsurancePolicy, "/api/v1/customers/{customerId}/insurance-policies/{policyId}")     \
    X(insurancePayer, "/api/v1/insurance/payers/{payerId}")                                        \
    X(insuranceClaimPayments, "/api/v1/insurance/claims/{claimId}/payments")                       \
    /* Loyalty */                                                                                  \
    X(loyaltyAccount, "/api/v1/loyalty/accounts/{accountId}")                                      \
    X(loyaltyAccountTransactions, "/api/v1/loyalty/accounts/{accountId}/transactions")             \
    X(loyaltyAdjust, "/api/v1/loyalty/accounts/{accountId}/adjust")                                \
    X(loyaltyEnroll, "/api/v1/loyalty/accounts/{accountId}/enroll")                                \
    X(loyaltyReferrals, "/api/v1/loyalty/accounts/{accountId}/referrals")                          \
    X(loyaltyTier, "/api/v1/loyalty/tiers/{tierId}")                                               \
    X(loyaltyRule, "/api/v1/loyalty/rules/{ruleId}")                                               \
    X(loyaltyReward, "/api/v1/loyalty/rewards/{rewardId}")                                         \
    X(loyaltyRedeemReward, "/api/v1/loyalty/rewards/{rewardId}/redeem")                            \
    X(loyaltyCancelRedemption, "/api/v1/loyalty/redemptions/{redemptionId}/cancel")                \
    /* Expenses */                                                                                 \
    X(expense, "/api/v1/expenses/{expenseId}")                                                     \
    X(expenseSubmit, "/api/v1/expenses/{expenseId}/submit")                                        \
    X(expenseApprove, "/api/v1/expenses/{expenseId}/approve")                                      \
    X(expenseReject, "/api/v1/expenses/{expenseId}/reject")                                        \
    X(expenseVoid, "/api/v1/expenses/{expenseId}/void")                                            \
    X(expensePayments, "/api/v1/expenses/{expenseId}/payments")                                    \
    X(expenseCategory, "/api/v1/expense-categories/{expenseCategoryId}")                           \
    X(vendor, "/api/v1/vendors/{vendorId}")                                                        \
    X(recurringExpense, "/api/v1/recurring-expenses/{recurringExpenseId}")                         \
    /* Discounts and gift cards */                                                                 \
    X(discount, "/api/v1/discounts/{discountId}")                                                  \
    X(discountApplications, "/api/v1/discounts/{discountId}/applications")                         \
    X(giftCard, "/api/v1/gift-cards/{giftCardId}")                                                 \
    X(giftCardEnable, "/api/v1/gift-cards/{giftCardId}/enable")                                    \
    X(giftCardDisable, "/api/v1/gift-cards/{giftCardId}/disable")                                  \
    X(giftCardAdjustBalance, "/api/v1/gift-cards/{giftCardId}/adjust-balance")                     \
    X(giftCardTransactions, "/api/v1/gift-cards/{giftCardId}/transactions")                        \
    /* Quotations */                                                                               \
    X(quotation, "/api/v1/quotations/{quotationId}")                                               \
    X(quotationSend, "/api/v1/quotations/{quotationId}/send")                                      \
    X(quotationResend, "/api/v1/quotations/{quotationId}/resend")                                  \
    X(quotationConvert, "/api/v1/quotations/{quotationId}/convert")                                \
    X(quotationAccept, "/api/v1/quotations/{quotationId}/accept")                                  \
    X(quotationDecline, "/api/v1/quotations/{quotationId}/decline")                                \
    X(quotationApprove, "/api/v1/quotations/{quotationId}/approve")                                \
    X(quotationRejectApproval, "/api/v1/quotations/{quotationId}/reject-approval")                 \
    X(quotationSubmitForApproval, "/api/v1/quotations/{quotationId}/submit-for-approval")          \
    X(quotationRegenerateToken, "/api/v1/quotations/{quotationId}/regenerate-token")               \
    X(quotationDuplicate, "/api/v1/quotations/{quotationId}/duplicate")                            \
    X(quotationActivity, "/api/v1/quotations/{quotationId}/activity")                              \
    X(quotationPdf, "/api/v1/quotations/{quotationId}/pdf")                                        \
    /* Reports */                                                                                  \
    X(reportsExport, "/api/v1/reports/{report}")                                                   \
    X(reportsZReport, "/api/v1/reports/z-report/{id}")                                             \
    X(reportsZReportPdf, "/api/v1/reports/z-report/{id}/pdf")                                      \
    /* Store settings */                                                                           \
    X(staffMember, "/api/v1/staff/{staffId}")                                                      \
    X(staffPin, "/api/v1/staff/{staffId}/pin")                                                     \
    X(storeCurrency, "/api/v1/currencies/store/{currency}")                                        \
    X(taxRate, "/api/v1/tax/rates/{rateId}")                                                       \
    X(settingsNotificationTemplate, "/api/v1/settings/notifications/templates/{templateId}")       \
    X(notificationRead, "/api/v1/notifications/{notificationId}/read")                             \
    X(shippingZone, "/api/v1/shipping/zones/{zoneId}")                                             \
    X(shippingZoneRates, "/api/v1/shipping/zones/{zoneId}/rates")                                  \
    X(shippingZoneRate, "/api/v1/shipping/zones/{zoneId}/rates/{rateId}")                          \
    /* Storefront, themes and images */                                                            \
    X(storefrontPage, "/api/v1/pages/{pageId}")                                                    \
    X(theme, "/api/v1/themes/{themeId}")                                                           \
    X(themeActivate, "/api/v1/themes/{themeId}/activate")                                          \
    X(themePreviewUrl, "/api/v1/themes/{themeId}/preview-url")                                     \
    X(themeSections, "/api/v1/themes/{themeId}/sections")                                          \
    X(themeSection, "/api/v1/themes/{themeId}/sections/{sectionId}")                               \
    X(themeSectionsReorder, "/api/v1/themes/{themeId}/sections/reorder")                           \
    X(themeSeedDefaults, "/api/v1/themes/{themeId}/seed-defaults")                                 \
    X(themeFonts, "/api/v1/themes/{themeId}/fonts")                                                \
    X(themeMedia, "/api/v1/themes/{themeId}/media")                                                \
    X(metaAccount, "/api/v1/integrations/meta/accounts/{accountId}")                               \
    X(aiImageProductComposeFromReference,                                                          \
      "/api/v1/ai-images/products/{productId}/compose-from-reference")                             \
    /* Bank-transfer capture */                                                                    \
    X(transferMonitorDevice, "/api/v1/transfer-monitor/devices/{deviceId}")                        \
    X(transferMonitorMatch, "/api/v1/transfer-monitor/transfers/{transferId}/match")               \
    X(transferMonitorIgnore, "/api/v1/transfer-monitor/transfers/{transferId}/ignore")             \
    X(transferMonitorCandidates, "/api/v1/transfer-monitor/transfers/{transferId}/candidates")     \
    X(transferMonitorAcknowledge, "/api/v1/transfer-monitor/transfers/{transferId}/acknowledge")

namespace kelvra {

class ApiConstants {
public:
    ApiConstants() = delete;

#define KELVRA_API_PATH_BUILDER(name, pattern)                                                     \
    static constexpr PathBuilder<pathArity(pattern)> name{#name, pattern};
    KELVRA_API_PATHS(KELVRA_API_PATH_BUILDER)
#undef KELVRA_API_PATH_BUILDER

    // Every builder above, in the table's order.
    static const QList<const PathTemplate *> &all();
};

} // namespace kelvra
