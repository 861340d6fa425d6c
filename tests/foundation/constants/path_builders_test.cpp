#include "foundation/constants/api_constants.h"
#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kelvra;

namespace {

// Every builder takes one or two identifiers; one-argument builders ignore the second.
using Builder = std::function<QString(const QString &, const QString &)>;

struct BuilderCase {
    const char *name;
    Builder build;
    // "{1}" and "{2}" stand for the first and second identifier.
    const char *path;

    int arity() const { return QString::fromLatin1(path).contains(QLatin1String("{2}")) ? 2 : 1; }
    QString expected(const QString &first, const QString &second) const
    {
        return QString::fromLatin1(path)
            .replace(QLatin1String("{1}"), first)
            .replace(QLatin1String("{2}"), second);
    }
};

const std::vector<BuilderCase> &apiCases()
{
    static const std::vector<BuilderCase> cases{
        {"order", [](const QString &a, const QString &) { return ApiConstants::order(a); },
         "/api/v1/orders/{1}"},
        {"orderEvents",
         [](const QString &a, const QString &) { return ApiConstants::orderEvents(a); },
         "/api/v1/orders/{1}/events"},
        {"orderFulfillments",
         [](const QString &a, const QString &) { return ApiConstants::orderFulfillments(a); },
         "/api/v1/orders/{1}/fulfillments"},
        {"orderFulfillment",
         [](const QString &a, const QString &b) { return ApiConstants::orderFulfillment(a, b); },
         "/api/v1/orders/{1}/fulfillments/{2}"},
        {"orderFulfillmentCancel",
         [](const QString &a, const QString &b) {
             return ApiConstants::orderFulfillmentCancel(a, b);
         },
         "/api/v1/orders/{1}/fulfillments/{2}/cancel"},
        {"orderCancel",
         [](const QString &a, const QString &) { return ApiConstants::orderCancel(a); },
         "/api/v1/orders/{1}/cancel"},
        {"orderInvoice",
         [](const QString &a, const QString &) { return ApiConstants::orderInvoice(a); },
         "/api/v1/orders/{1}/invoice"},
        {"orderSendReceipt",
         [](const QString &a, const QString &) { return ApiConstants::orderSendReceipt(a); },
         "/api/v1/orders/{1}/send-receipt"},
        {"orderMarkPaid",
         [](const QString &a, const QString &) { return ApiConstants::orderMarkPaid(a); },
         "/api/v1/orders/{1}/mark-paid"},
        {"orderMarkReadyForPickup",
         [](const QString &a, const QString &) { return ApiConstants::orderMarkReadyForPickup(a); },
         "/api/v1/orders/{1}/mark-ready-for-pickup"},
        {"orderMarkPickedUp",
         [](const QString &a, const QString &) { return ApiConstants::orderMarkPickedUp(a); },
         "/api/v1/orders/{1}/mark-picked-up"},
        {"orderAssignCustomer",
         [](const QString &a, const QString &) { return ApiConstants::orderAssignCustomer(a); },
         "/api/v1/orders/{1}/assign-customer"},
        {"orderRefund",
         [](const QString &a, const QString &) { return ApiConstants::orderRefund(a); },
         "/api/v1/orders/{1}/refund"},
        {"orderPaymentProofs",
         [](const QString &a, const QString &) { return ApiConstants::orderPaymentProofs(a); },
         "/api/v1/orders/{1}/payment-proofs"},
        {"orderPaymentProof",
         [](const QString &a, const QString &b) { return ApiConstants::orderPaymentProof(a, b); },
         "/api/v1/orders/{1}/payment-proofs/{2}"},
        {"orderPaymentProofApprove",
         [](const QString &a, const QString &b) {
             return ApiConstants::orderPaymentProofApprove(a, b);
         },
         "/api/v1/orders/{1}/payment-proofs/{2}/approve"},
        {"orderPaymentProofReject",
         [](const QString &a, const QString &b) {
             return ApiConstants::orderPaymentProofReject(a, b);
         },
         "/api/v1/orders/{1}/payment-proofs/{2}/reject"},
        {"returnStatus",
         [](const QString &a, const QString &) { return ApiConstants::returnStatus(a); },
         "/api/v1/returns/{1}/status"},
        {"posSessionCashMovement",
         [](const QString &a, const QString &) { return ApiConstants::posSessionCashMovement(a); },
         "/api/v1/pos/sessions/{1}/cash-movement"},
        {"posSessionClose",
         [](const QString &a, const QString &) { return ApiConstants::posSessionClose(a); },
         "/api/v1/pos/sessions/{1}/close"},
        {"posSessionForceClose",
         [](const QString &a, const QString &) { return ApiConstants::posSessionForceClose(a); },
         "/api/v1/pos/sessions/{1}/force-close"},
        {"posHeldOrder",
         [](const QString &a, const QString &) { return ApiConstants::posHeldOrder(a); },
         "/api/v1/pos/held-orders/{1}"},
        {"posSession",
         [](const QString &a, const QString &) { return ApiConstants::posSession(a); },
         "/api/v1/pos/sessions/{1}"},
        {"productByUuid",
         [](const QString &a, const QString &) { return ApiConstants::productByUuid(a); },
         "/api/v1/products/{1}"},
        {"productLookup",
         [](const QString &a, const QString &) { return ApiConstants::productLookup(a); },
         "/api/v1/products/lookup/{1}"},
        {"productPublish",
         [](const QString &a, const QString &) { return ApiConstants::productPublish(a); },
         "/api/v1/products/{1}/publish"},
        {"productUnpublish",
         [](const QString &a, const QString &) { return ApiConstants::productUnpublish(a); },
         "/api/v1/products/{1}/unpublish"},
        {"productVariants",
         [](const QString &a, const QString &) { return ApiConstants::productVariants(a); },
         "/api/v1/products/{1}/variants"},
        {"productVariant",
         [](const QString &a, const QString &b) { return ApiConstants::productVariant(a, b); },
         "/api/v1/products/{1}/variants/{2}"},
        {"productImages",
         [](const QString &a, const QString &) { return ApiConstants::productImages(a); },
         "/api/v1/products/{1}/images"},
        {"productImagesReorder",
         [](const QString &a, const QString &) { return ApiConstants::productImagesReorder(a); },
         "/api/v1/products/{1}/images/reorder"},
        {"productImage",
         [](const QString &a, const QString &b) { return ApiConstants::productImage(a, b); },
         "/api/v1/products/{1}/images/{2}"},
        {"productOptions",
         [](const QString &a, const QString &) { return ApiConstants::productOptions(a); },
         "/api/v1/products/{1}/options"},
        {"collection",
         [](const QString &a, const QString &) { return ApiConstants::collection(a); },
         "/api/v1/collections/{1}"},
        {"collectionProducts",
         [](const QString &a, const QString &) { return ApiConstants::collectionProducts(a); },
         "/api/v1/collections/{1}/products"},
        {"collectionImage",
         [](const QString &a, const QString &) { return ApiConstants::collectionImage(a); },
         "/api/v1/collections/{1}/image"},
        {"collectionSync",
         [](const QString &a, const QString &) { return ApiConstants::collectionSync(a); },
         "/api/v1/collections/{1}/sync"},
        {"collectionRestore",
         [](const QString &a, const QString &) { return ApiConstants::collectionRestore(a); },
         "/api/v1/collections/{1}/restore"},
        {"productImport",
         [](const QString &a, const QString &) { return ApiConstants::productImport(a); },
         "/api/v1/imports/products/{1}"},
        {"productImportRetry",
         [](const QString &a, const QString &) { return ApiConstants::productImportRetry(a); },
         "/api/v1/imports/products/{1}/retry"},
        {"productImportCancel",
         [](const QString &a, const QString &) { return ApiConstants::productImportCancel(a); },
         "/api/v1/imports/products/{1}/cancel"},
        {"productImportErrors",
         [](const QString &a, const QString &) { return ApiConstants::productImportErrors(a); },
         "/api/v1/imports/products/{1}/errors.csv"},
        {"customerImport",
         [](const QString &a, const QString &) { return ApiConstants::customerImport(a); },
         "/api/v1/imports/customers/{1}"},
        {"customerImportErrors",
         [](const QString &a, const QString &) { return ApiConstants::customerImportErrors(a); },
         "/api/v1/imports/customers/{1}/errors.csv"},
        {"inventoryByLocation",
         [](const QString &a, const QString &) { return ApiConstants::inventoryByLocation(a); },
         "/api/v1/inventory/locations/{1}/levels"},
        {"inventoryLocation",
         [](const QString &a, const QString &) { return ApiConstants::inventoryLocation(a); },
         "/api/v1/inventory/locations/{1}"},
        {"inventoryByVariant",
         [](const QString &a, const QString &) { return ApiConstants::inventoryByVariant(a); },
         "/api/v1/inventory/{1}"},
        {"inventoryVariantAdjust",
         [](const QString &a, const QString &) { return ApiConstants::inventoryVariantAdjust(a); },
         "/api/v1/inventory/{1}/adjust"},
        {"inventoryAdjustmentDetail",
         [](const QString &a, const QString &) {
             return ApiConstants::inventoryAdjustmentDetail(a);
         },
         "/api/v1/inventory/adjustments/{1}"},
        {"inventoryCountDetail",
         [](const QString &a, const QString &) { return ApiConstants::inventoryCountDetail(a); },
         "/api/v1/inventory/counts/{1}"},
        {"inventoryCountReverse",
         [](const QString &a, const QString &) { return ApiConstants::inventoryCountReverse(a); },
         "/api/v1/inventory/counts/{1}/reverse"},
        {"inventoryBatchDetail",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchDetail(a); },
         "/api/v1/inventory/batches/{1}"},
        {"inventoryBatchHistory",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchHistory(a); },
         "/api/v1/inventory/batches/{1}/history"},
        {"inventoryBatchAffectedOrders",
         [](const QString &a, const QString &) {
             return ApiConstants::inventoryBatchAffectedOrders(a);
         },
         "/api/v1/inventory/batches/{1}/affected-orders"},
        {"inventoryBatchVariantSummary",
         [](const QString &a, const QString &) {
             return ApiConstants::inventoryBatchVariantSummary(a);
         },
         "/api/v1/inventory/batches/variants/{1}/summary"},
        {"inventoryBatchTransfer",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchTransfer(a); },
         "/api/v1/inventory/batches/{1}/transfer"},
        {"inventoryBatchRecall",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchRecall(a); },
         "/api/v1/inventory/batches/{1}/recall"},
        {"inventoryBatchExpire",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchExpire(a); },
         "/api/v1/inventory/batches/{1}/expire"},
        {"inventoryBatchRelease",
         [](const QString &a, const QString &) { return ApiConstants::inventoryBatchRelease(a); },
         "/api/v1/inventory/batches/{1}/release"},
        {"inventoryBatchQuarantine",
         [](const QString &a, const QString &) {
             return ApiConstants::inventoryBatchQuarantine(a);
         },
         "/api/v1/inventory/batches/{1}/quarantine"},
        {"stockTransferDetail",
         [](const QString &a, const QString &) { return ApiConstants::stockTransferDetail(a); },
         "/api/v1/stock-transfers/{1}"},
        {"stockTransferSubmit",
         [](const QString &a, const QString &) { return ApiConstants::stockTransferSubmit(a); },
         "/api/v1/stock-transfers/{1}/submit"},
        {"stockTransferShip",
         [](const QString &a, const QString &) { return ApiConstants::stockTransferShip(a); },
         "/api/v1/stock-transfers/{1}/ship"},
        {"stockTransferReceive",
         [](const QString &a, const QString &) { return ApiConstants::stockTransferReceive(a); },
         "/api/v1/stock-transfers/{1}/receive"},
        {"stockTransferCancel",
         [](const QString &a, const QString &) { return ApiConstants::stockTransferCancel(a); },
         "/api/v1/stock-transfers/{1}/cancel"},
        {"customer", [](const QString &a, const QString &) { return ApiConstants::customer(a); },
         "/api/v1/customers/{1}"},
        {"customerOrders",
         [](const QString &a, const QString &) { return ApiConstants::customerOrders(a); },
         "/api/v1/customers/{1}/orders"},
        {"customerCredit",
         [](const QString &a, const QString &) { return ApiConstants::customerCredit(a); },
         "/api/v1/customers/{1}/credit"},
        {"customerCreditStatement",
         [](const QString &a, const QString &) { return ApiConstants::customerCreditStatement(a); },
         "/api/v1/customers/{1}/credit/statement"},
        {"customerCreditRepayments",
         [](const QString &a, const QString &) {
             return ApiConstants::customerCreditRepayments(a);
         },
         "/api/v1/customers/{1}/credit-repayments"},
        {"customerAddresses",
         [](const QString &a, const QString &) { return ApiConstants::customerAddresses(a); },
         "/api/v1/customers/{1}/addresses"},
        {"customerAddress",
         [](const QString &a, const QString &b) { return ApiConstants::customerAddress(a, b); },
         "/api/v1/customers/{1}/addresses/{2}"},
        {"customerAddressDefault",
         [](const QString &a, const QString &b) {
             return ApiConstants::customerAddressDefault(a, b);
         },
         "/api/v1/customers/{1}/addresses/{2}/set-default"},
        {"customerInsurancePolicies",
         [](const QString &a, const QString &) {
             return ApiConstants::customerInsurancePolicies(a);
         },
         "/api/v1/customers/{1}/insurance-policies"},
        {"customerInsurancePolicy",
         [](const QString &a, const QString &b) {
             return ApiConstants::customerInsurancePolicy(a, b);
         },
         "/api/v1/customers/{1}/insurance-policies/{2}"},
        {"insurancePayer",
         [](const QString &a, const QString &) { return ApiConstants::insurancePayer(a); },
         "/api/v1/insurance/payers/{1}"},
        {"insuranceClaimPayments",
         [](const QString &a, const QString &) { return ApiConstants::insuranceClaimPayments(a); },
         "/api/v1/insurance/claims/{1}/payments"},
        {"loyaltyAccount",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyAccount(a); },
         "/api/v1/loyalty/accounts/{1}"},
        {"loyaltyAccountTransactions",
         [](const QString &a, const QString &) {
             return ApiConstants::loyaltyAccountTransactions(a);
         },
         "/api/v1/loyalty/accounts/{1}/transactions"},
        {"loyaltyAdjust",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyAdjust(a); },
         "/api/v1/loyalty/accounts/{1}/adjust"},
        {"loyaltyEnroll",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyEnroll(a); },
         "/api/v1/loyalty/accounts/{1}/enroll"},
        {"loyaltyReferrals",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyReferrals(a); },
         "/api/v1/loyalty/accounts/{1}/referrals"},
        {"loyaltyTier",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyTier(a); },
         "/api/v1/loyalty/tiers/{1}"},
        {"loyaltyRule",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyRule(a); },
         "/api/v1/loyalty/rules/{1}"},
        {"loyaltyReward",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyReward(a); },
         "/api/v1/loyalty/rewards/{1}"},
        {"loyaltyRedeemReward",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyRedeemReward(a); },
         "/api/v1/loyalty/rewards/{1}/redeem"},
        {"loyaltyCancelRedemption",
         [](const QString &a, const QString &) { return ApiConstants::loyaltyCancelRedemption(a); },
         "/api/v1/loyalty/redemptions/{1}/cancel"},
        {"expense", [](const QString &a, const QString &) { return ApiConstants::expense(a); },
         "/api/v1/expenses/{1}"},
        {"expenseSubmit",
         [](const QString &a, const QString &) { return ApiConstants::expenseSubmit(a); },
         "/api/v1/expenses/{1}/submit"},
        {"expenseApprove",
         [](const QString &a, const QString &) { return ApiConstants::expenseApprove(a); },
         "/api/v1/expenses/{1}/approve"},
        {"expenseReject",
         [](const QString &a, const QString &) { return ApiConstants::expenseReject(a); },
         "/api/v1/expenses/{1}/reject"},
        {"expenseVoid",
         [](const QString &a, const QString &) { return ApiConstants::expenseVoid(a); },
         "/api/v1/expenses/{1}/void"},
        {"expensePayments",
         [](const QString &a, const QString &) { return ApiConstants::expensePayments(a); },
         "/api/v1/expenses/{1}/payments"},
        {"expenseCategory",
         [](const QString &a, const QString &) { return ApiConstants::expenseCategory(a); },
         "/api/v1/expense-categories/{1}"},
        {"vendor", [](const QString &a, const QString &) { return ApiConstants::vendor(a); },
         "/api/v1/vendors/{1}"},
        {"recurringExpense",
         [](const QString &a, const QString &) { return ApiConstants::recurringExpense(a); },
         "/api/v1/recurring-expenses/{1}"},
        {"quotation", [](const QString &a, const QString &) { return ApiConstants::quotation(a); },
         "/api/v1/quotations/{1}"},
        {"quotationSend",
         [](const QString &a, const QString &) { return ApiConstants::quotationSend(a); },
         "/api/v1/quotations/{1}/send"},
        {"quotationResend",
         [](const QString &a, const QString &) { return ApiConstants::quotationResend(a); },
         "/api/v1/quotations/{1}/resend"},
        {"quotationConvert",
         [](const QString &a, const QString &) { return ApiConstants::quotationConvert(a); },
         "/api/v1/quotations/{1}/convert"},
        {"quotationAccept",
         [](const QString &a, const QString &) { return ApiConstants::quotationAccept(a); },
         "/api/v1/quotations/{1}/accept"},
        {"quotationDecline",
         [](const QString &a, const QString &) { return ApiConstants::quotationDecline(a); },
         "/api/v1/quotations/{1}/decline"},
        {"quotationApprove",
         [](const QString &a, const QString &) { return ApiConstants::quotationApprove(a); },
         "/api/v1/quotations/{1}/approve"},
        {"quotationRejectApproval",
         [](const QString &a, const QString &) { return ApiConstants::quotationRejectApproval(a); },
         "/api/v1/quotations/{1}/reject-approval"},
        {"quotationSubmitForApproval",
         [](const QString &a, const QString &) {
             return ApiConstants::quotationSubmitForApproval(a);
         },
         "/api/v1/quotations/{1}/submit-for-approval"},
        {"quotationRegenerateToken",
         [](const QString &a, const QString &) {
             return ApiConstants::quotationRegenerateToken(a);
         },
         "/api/v1/quotations/{1}/regenerate-token"},
        {"quotationDuplicate",
         [](const QString &a, const QString &) { return ApiConstants::quotationDuplicate(a); },
         "/api/v1/quotations/{1}/duplicate"},
        {"quotationActivity",
         [](const QString &a, const QString &) { return ApiConstants::quotationActivity(a); },
         "/api/v1/quotations/{1}/activity"},
        {"quotationPdf",
         [](const QString &a, const QString &) { return ApiConstants::quotationPdf(a); },
         "/api/v1/quotations/{1}/pdf"},
        {"reportsExport",
         [](const QString &a, const QString &) { return ApiConstants::reportsExport(a); },
         "/api/v1/reports/{1}"},
        {"reportsZReport",
         [](const QString &a, const QString &) { return ApiConstants::reportsZReport(a); },
         "/api/v1/reports/z-report/{1}"},
        {"reportsZReportPdf",
         [](const QString &a, const QString &) { return ApiConstants::reportsZReportPdf(a); },
         "/api/v1/reports/z-report/{1}/pdf"},
        {"staffMember",
         [](const QString &a, const QString &) { return ApiConstants::staffMember(a); },
         "/api/v1/staff/{1}"},
        {"staffPin", [](const QString &a, const QString &) { return ApiConstants::staffPin(a); },
         "/api/v1/staff/{1}/pin"},
        {"storeCurrency",
         [](const QString &a, const QString &) { return ApiConstants::storeCurrency(a); },
         "/api/v1/currencies/store/{1}"},
        {"settingsNotificationTemplate",
         [](const QString &a, const QString &) {
             return ApiConstants::settingsNotificationTemplate(a);
         },
         "/api/v1/settings/notifications/templates/{1}"},
        {"notificationRead",
         [](const QString &a, const QString &) { return ApiConstants::notificationRead(a); },
         "/api/v1/notifications/{1}/read"},
        {"shippingZone",
         [](const QString &a, const QString &) { return ApiConstants::shippingZone(a); },
         "/api/v1/shipping/zones/{1}"},
        {"shippingZoneRates",
         [](const QString &a, const QString &) { return ApiConstants::shippingZoneRates(a); },
         "/api/v1/shipping/zones/{1}/rates"},
        {"shippingZoneRate",
         [](const QString &a, const QString &b) { return ApiConstants::shippingZoneRate(a, b); },
         "/api/v1/shipping/zones/{1}/rates/{2}"},
        {"storefrontPage",
         [](const QString &a, const QString &) { return ApiConstants::storefrontPage(a); },
         "/api/v1/pages/{1}"},
        {"theme", [](const QString &a, const QString &) { return ApiConstants::theme(a); },
         "/api/v1/themes/{1}"},
        {"themeActivate",
         [](const QString &a, const QString &) { return ApiConstants::themeActivate(a); },
         "/api/v1/themes/{1}/activate"},
        {"themePreviewUrl",
         [](const QString &a, const QString &) { return ApiConstants::themePreviewUrl(a); },
         "/api/v1/themes/{1}/preview-url"},
        {"themeSections",
         [](const QString &a, const QString &) { return ApiConstants::themeSections(a); },
         "/api/v1/themes/{1}/sections"},
        {"themeSection",
         [](const QString &a, const QString &b) { return ApiConstants::themeSection(a, b); },
         "/api/v1/themes/{1}/sections/{2}"},
        {"themeSectionsReorder",
         [](const QString &a, const QString &) { return ApiConstants::themeSectionsReorder(a); },
         "/api/v1/themes/{1}/sections/reorder"},
        {"themeSeedDefaults",
         [](const QString &a, const QString &) { return ApiConstants::themeSeedDefaults(a); },
         "/api/v1/themes/{1}/seed-defaults"},
        {"themeFonts",
         [](const QString &a, const QString &) { return ApiConstants::themeFonts(a); },
         "/api/v1/themes/{1}/fonts"},
        {"themeMedia",
         [](const QString &a, const QString &) { return ApiConstants::themeMedia(a); },
         "/api/v1/themes/{1}/media"},
        {"metaAccount",
         [](const QString &a, const QString &) { return ApiConstants::metaAccount(a); },
         "/api/v1/integrations/meta/accounts/{1}"},
        {"aiImageProductComposeFromReference",
         [](const QString &a, const QString &) {
             return ApiConstants::aiImageProductComposeFromReference(a);
         },
         "/api/v1/ai-images/products/{1}/compose-from-reference"},
        {"transferMonitorDevice",
         [](const QString &a, const QString &) { return ApiConstants::transferMonitorDevice(a); },
         "/api/v1/transfer-monitor/devices/{1}"},
        {"transferMonitorMatch",
         [](const QString &a, const QString &) { return ApiConstants::transferMonitorMatch(a); },
         "/api/v1/transfer-monitor/transfers/{1}/match"},
        {"transferMonitorIgnore",
         [](const QString &a, const QString &) { return ApiConstants::transferMonitorIgnore(a); },
         "/api/v1/transfer-monitor/transfers/{1}/ignore"},
        {"transferMonitorCandidates",
         [](const QString &a, const QString &) {
             return ApiConstants::transferMonitorCandidates(a);
         },
         "/api/v1/transfer-monitor/transfers/{1}/candidates"},
        {"transferMonitorAcknowledge",
         [](const QString &a,
            const QString &) { return ApiConstants::transferMonitorAcknowledge(a); },
         "/api/v1/transfer-monitor/transfers/{1}/acknowledge"},
    };
    return cases;
}

const std::vector<BuilderCase> &routeCases()
{
    static const std::vector<BuilderCase> cases{
        {"customerDetailsFor",
         [](const QString &a, const QString &) { return AppRoutes::customerDetailsFor(a); },
         "/customers/{1}"},
        {"customerEditor",
         [](const QString &a, const QString &) { return AppRoutes::customerEditor(a); },
         "/customers/{1}/edit"},
        {"expenseDetailFor",
         [](const QString &a, const QString &) { return AppRoutes::expenseDetailFor(a); },
         "/expenses/{1}"},
        {"expenseEditFor",
         [](const QString &a, const QString &) { return AppRoutes::expenseEditFor(a); },
         "/expenses/{1}/edit"},
        {"inventoryBatchDetail",
         [](const QString &a, const QString &) { return AppRoutes::inventoryBatchDetail(a); },
         "/inventory/batches/{1}"},
        {"inventoryTransferDetail",
         [](const QString &a, const QString &) { return AppRoutes::inventoryTransferDetail(a); },
         "/inventory/transfers/{1}"},
        {"productEditor",
         [](const QString &a, const QString &) { return AppRoutes::productEditor(a); },
         "/products/{1}/edit"},
        {"productImportDetailFor",
         [](const QString &a, const QString &) { return AppRoutes::productImportDetailFor(a); },
         "/products/imports/{1}"},
        {"backofficeCollectionEditor",
         [](const QString &a, const QString &) { return AppRoutes::backofficeCollectionEditor(a); },
         "/backoffice/products/collections/{1}/edit"},
    };
    return cases;
}

// The source tree: KELVRA_SOURCE_ROOT (set by ctest), else the first folder above the test
// program that holds the sources (a build folder inside the checkout).
QString pathBuildersSourceRoot()
{
    const QString marker = QStringLiteral("app/foundation/constants/api_constants.h");
    const QString given = qEnvironmentVariable("KELVRA_SOURCE_ROOT");
    if (!given.isEmpty())
        return given;
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (dir.exists(marker))
            return dir.absolutePath();
    } while (dir.cdUp());
    return {};
}

// Every builder a header declares, by name, with its number of identifiers.
QMap<QString, int> pathBuildersDeclaredIn(const QString &header)
{
    QFile file(pathBuildersSourceRoot() + u'/' + header);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression declaration(
        QStringLiteral("static\\s+QString\\s+(\\w+)\\s*\\(([^)]*)\\)"));
    QMap<QString, int> declared;
    for (const QRegularExpressionMatch &match : declaration.globalMatch(text))
        declared.insert(match.captured(1), int(match.captured(2).count(QLatin1String("QString"))));
    return declared;
}

QMap<QString, int> pathBuildersTabled(const std::vector<BuilderCase> &cases)
{
    QMap<QString, int> tabled;
    for (const BuilderCase &c : cases)
        tabled.insert(QString::fromLatin1(c.name), c.arity());
    return tabled;
}

std::vector<BuilderCase> allCases()
{
    std::vector<BuilderCase> all = apiCases();
    all.insert(all.end(), routeCases().begin(), routeCases().end());
    return all;
}

} // namespace

TEST(PathBuilders, TheTablesHoldEveryBuilderTheHeadersDeclare)
{
    struct Header {
        const char *path;
        const std::vector<BuilderCase> &cases;
    };
    const Header headers[] = {{"app/foundation/constants/api_constants.h", apiCases()},
                              {"app/foundation/constants/app_routes.h", routeCases()}};
    for (const Header &header : headers) {
        SCOPED_TRACE(header.path);
        const QMap<QString, int> declared =
            pathBuildersDeclaredIn(QString::fromLatin1(header.path));
        ASSERT_FALSE(declared.isEmpty())
            << "header not found under \"" << pathBuildersSourceRoot().toStdString()
            << "\"; set KELVRA_SOURCE_ROOT";
        const QMap<QString, int> tabled = pathBuildersTabled(header.cases);
        for (auto it = declared.begin(); it != declared.end(); ++it) {
            EXPECT_TRUE(tabled.contains(it.key())) << it.key().toStdString() << " has no case";
            EXPECT_EQ(tabled.value(it.key(), it.value()), it.value())
                << it.key().toStdString() << ": identifiers in the case's path";
        }
        for (auto it = tabled.begin(); it != tabled.end(); ++it)
            EXPECT_TRUE(declared.contains(it.key()))
                << it.key().toStdString() << " is not declared";
        EXPECT_EQ(tabled.size(), qsizetype(header.cases.size())) << "a builder tabled twice";
    }
}

TEST(PathBuilders, EveryBuilderPutsItsIdentifiersInTheirPlaces)
{
    // Distinct values catch swapped arguments as well as a wrong text.
    for (const auto &c : allCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.build(QStringLiteral("12"), QStringLiteral("7")),
                  c.expected(QStringLiteral("12"), QStringLiteral("7")));
    }
}

TEST(PathBuilders, NestedResourcesExtendTheirParentPath)
{
    EXPECT_EQ(ApiConstants::orderFulfillmentCancel(QStringLiteral("12"), QStringLiteral("7")),
              QStringLiteral("/api/v1/orders/12/fulfillments/7/cancel"));
    const QString customer = QStringLiteral("c1");
    EXPECT_EQ(ApiConstants::customerInsurancePolicy(customer, QStringLiteral("p9")),
              ApiConstants::customerInsurancePolicies(customer) + QStringLiteral("/p9"));
    EXPECT_TRUE(ApiConstants::productImportErrors(QStringLiteral("i1"))
                    .endsWith(QLatin1String("/i1/errors.csv")));
    EXPECT_EQ(AppRoutes::backofficeCollectionEditor(QStringLiteral("k")),
              QStringLiteral("/backoffice/products/collections/k/edit"));
    EXPECT_EQ(AppRoutes::productEditor(QStringLiteral("k")), QStringLiteral("/products/k/edit"));
}

TEST(PathBuilders, IdentifiersAreEncodedAsOneSegmentInEveryBuilder)
{
    struct Encoding {
        const char *raw;
        const char *encoded;
    };
    const Encoding encodings[] = {
        {"a/b", "a%2Fb"},
        {"../../auth/logout", "..%2F..%2Fauth%2Flogout"},
        {"x?admin=1", "x%3Fadmin%3D1"},
        {"x#frag", "x%23frag"},
        {"50%2F", "50%252F"},
        {"two words", "two%20words"},
        {"+1 555", "%2B1%20555"},
        {"caf\xC3\xA9-\xE2\x82\xAC", "caf%C3%A9-%E2%82%AC"},
        {"a..b", "a..b"},
        {"AZaz09-._~", "AZaz09-._~"},
    };
    for (const auto &c : allCases()) {
        SCOPED_TRACE(c.name);
        for (const auto &e : encodings) {
            SCOPED_TRACE(e.raw);
            const QString raw = QString::fromUtf8(e.raw);
            const QString encoded = QString::fromLatin1(e.encoded);
            EXPECT_EQ(c.build(raw, QStringLiteral("7")), c.expected(encoded, QStringLiteral("7")));
            if (c.arity() == 2) {
                EXPECT_EQ(c.build(QStringLiteral("12"), raw),
                          c.expected(QStringLiteral("12"), encoded));
            }
        }
    }
}

TEST(PathBuilders, ScannedCodeCannotLeaveItsResourceOnceResolved)
{
    const QUrl base(QStringLiteral("https://retail.example/"));
    for (const char *code : {"../../auth/logout", "x?redirect=https://evil", "x#", "a/../.."}) {
        SCOPED_TRACE(code);
        const QUrl url =
            base.resolved(QUrl(ApiConstants::productLookup(QString::fromUtf8(code)) + u'/'));
        EXPECT_TRUE(
            url.path(QUrl::FullyEncoded).startsWith(QLatin1String("/api/v1/products/lookup/")));
        EXPECT_FALSE(url.hasQuery());
        EXPECT_FALSE(url.hasFragment());
        EXPECT_EQ(url.host(), QStringLiteral("retail.example"));
    }
}

TEST(PathBuilders, EmptyOrDotIdentifiersAreRefusedInEveryPosition)
{
    // "." and ".." are collapsed by URL resolution even when percent-encoded.
    for (const char *bad : {"", ".", ".."}) {
        SCOPED_TRACE(bad);
        const QString value = QString::fromLatin1(bad);
        for (const auto &c : allCases()) {
            SCOPED_TRACE(c.name);
            EXPECT_THROW(c.build(value, QStringLiteral("7")), InvalidPathArgument);
            if (c.arity() == 2) {
                EXPECT_THROW(c.build(QStringLiteral("12"), value), InvalidPathArgument);
            }
        }
    }
}

TEST(PathBuilders, RefusalNamesTheMissingArgument)
{
    try {
        ApiConstants::orderFulfillmentCancel(QStringLiteral("12"), QString());
        FAIL() << "no exception";
    } catch (const InvalidPathArgument &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot build the path: fulfillmentId is empty."));
        EXPECT_EQ(e.code(), QStringLiteral("invalid_path_argument"));
    }
}
