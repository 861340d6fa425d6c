#include "foundation/constants/api_constants.h"
#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"

#include <QtCore/QMap>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;

namespace {

// What a builder must give, written out here rather than read from the table.
struct ExpectedPath {
    const char *name;
    // "{1}" and "{2}" stand for the first and second identifier.
    const char *path;

    int arity() const { return QString::fromLatin1(path).contains(QLatin1String("{2}")) ? 2 : 1; }
};

const std::vector<ExpectedPath> &expectedApiPaths()
{
    static const std::vector<ExpectedPath> cases{
        {"order", "/api/v1/orders/{1}"},
        {"orderEvents", "/api/v1/orders/{1}/events"},
        {"orderFulfillments", "/api/v1/orders/{1}/fulfillments"},
        {"orderFulfillment", "/api/v1/orders/{1}/fulfillments/{2}"},
        {"orderFulfillmentCancel", "/api/v1/orders/{1}/fulfillments/{2}/cancel"},
        {"orderCancel", "/api/v1/orders/{1}/cancel"},
        {"orderInvoice", "/api/v1/orders/{1}/invoice"},
        {"orderSendReceipt", "/api/v1/orders/{1}/send-receipt"},
        {"orderMarkPaid", "/api/v1/orders/{1}/mark-paid"},
        {"orderMarkReadyForPickup", "/api/v1/orders/{1}/mark-ready-for-pickup"},
        {"orderMarkPickedUp", "/api/v1/orders/{1}/mark-picked-up"},
        {"orderAssignCustomer", "/api/v1/orders/{1}/assign-customer"},
        {"orderRefund", "/api/v1/orders/{1}/refund"},
        {"orderRefundPreview", "/api/v1/orders/{1}/refund/preview"},
        {"orderPaymentProofs", "/api/v1/orders/{1}/payment-proofs"},
        {"orderPaymentProof", "/api/v1/orders/{1}/payment-proofs/{2}"},
        {"orderPaymentProofApprove", "/api/v1/orders/{1}/payment-proofs/{2}/approve"},
        {"orderPaymentProofReject", "/api/v1/orders/{1}/payment-proofs/{2}/reject"},
        {"returnStatus", "/api/v1/returns/{1}/status"},
        {"posSessionCashMovement", "/api/v1/pos/sessions/{1}/cash-movement"},
        {"posSessionClose", "/api/v1/pos/sessions/{1}/close"},
        {"posSessionForceClose", "/api/v1/pos/sessions/{1}/force-close"},
        {"posHeldOrder", "/api/v1/pos/held-orders/{1}"},
        {"posSession", "/api/v1/pos/sessions/{1}"},
        {"productByUuid", "/api/v1/products/{1}"},
        {"productLookup", "/api/v1/products/lookup/{1}"},
        {"productPublish", "/api/v1/products/{1}/publish"},
        {"productUnpublish", "/api/v1/products/{1}/unpublish"},
        {"productVariants", "/api/v1/products/{1}/variants"},
        {"productVariant", "/api/v1/products/{1}/variants/{2}"},
        {"productImages", "/api/v1/products/{1}/images"},
        {"productImagesReorder", "/api/v1/products/{1}/images/reorder"},
        {"productImage", "/api/v1/products/{1}/images/{2}"},
        {"productOptions", "/api/v1/products/{1}/options"},
        {"collection", "/api/v1/collections/{1}"},
        {"collectionProducts", "/api/v1/collections/{1}/products"},
        {"collectionImage", "/api/v1/collections/{1}/image"},
        {"collectionSync", "/api/v1/collections/{1}/sync"},
        {"collectionRestore", "/api/v1/collections/{1}/restore"},
        {"productImport", "/api/v1/imports/products/{1}"},
        {"productImportRetry", "/api/v1/imports/products/{1}/retry"},
        {"productImportCancel", "/api/v1/imports/products/{1}/cancel"},
        {"productImportErrors", "/api/v1/imports/products/{1}/errors.csv"},
        {"customerImport", "/api/v1/imports/customers/{1}"},
        {"customerImportErrors", "/api/v1/imports/customers/{1}/errors.csv"},
        {"inventoryByLocation", "/api/v1/inventory/locations/{1}/levels"},
        {"inventoryLocation", "/api/v1/inventory/locations/{1}"},
        {"inventoryByVariant", "/api/v1/inventory/{1}"},
        {"inventoryVariantAdjust", "/api/v1/inventory/{1}/adjust"},
        {"inventoryAdjustmentDetail", "/api/v1/inventory/adjustments/{1}"},
        {"inventoryCountDetail", "/api/v1/inventory/counts/{1}"},
        {"inventoryCountReverse", "/api/v1/inventory/counts/{1}/reverse"},
        {"inventoryBatchDetail", "/api/v1/inventory/batches/{1}"},
        {"inventoryBatchHistory", "/api/v1/inventory/batches/{1}/history"},
        {"inventoryBatchAffectedOrders", "/api/v1/inventory/batches/{1}/affected-orders"},
        {"inventoryBatchVariantSummary", "/api/v1/inventory/batches/variants/{1}/summary"},
        {"inventoryBatchTransfer", "/api/v1/inventory/batches/{1}/transfer"},
        {"inventoryBatchRecall", "/api/v1/inventory/batches/{1}/recall"},
        {"inventoryBatchExpire", "/api/v1/inventory/batches/{1}/expire"},
        {"inventoryBatchRelease", "/api/v1/inventory/batches/{1}/release"},
        {"inventoryBatchQuarantine", "/api/v1/inventory/batches/{1}/quarantine"},
        {"stockTransferDetail", "/api/v1/stock-transfers/{1}"},
        {"stockTransferSubmit", "/api/v1/stock-transfers/{1}/submit"},
        {"stockTransferShip", "/api/v1/stock-transfers/{1}/ship"},
        {"stockTransferReceive", "/api/v1/stock-transfers/{1}/receive"},
        {"stockTransferCancel", "/api/v1/stock-transfers/{1}/cancel"},
        {"customer", "/api/v1/customers/{1}"},
        {"customerOrders", "/api/v1/customers/{1}/orders"},
        {"customerCredit", "/api/v1/customers/{1}/credit"},
        {"customerCreditStatement", "/api/v1/customers/{1}/credit/statement"},
        {"customerCreditRepayments", "/api/v1/customers/{1}/credit-repayments"},
        {"customerAddresses", "/api/v1/customers/{1}/addresses"},
        {"customerAddress", "/api/v1/customers/{1}/addresses/{2}"},
        {"customerAddressDefault", "/api/v1/customers/{1}/addresses/{2}/set-default"},
        {"customerInsurancePolicies", "/api/v1/customers/{1}/insurance-policies"},
        {"customerInsurancePolicy", "/api/v1/customers/{1}/insurance-policies/{2}"},
        {"insurancePayer", "/api/v1/insurance/payers/{1}"},
        {"insuranceClaimPayments", "/api/v1/insurance/claims/{1}/payments"},
        {"loyaltyAccount", "/api/v1/loyalty/accounts/{1}"},
        {"loyaltyAccountTransactions", "/api/v1/loyalty/accounts/{1}/transactions"},
        {"loyaltyAdjust", "/api/v1/loyalty/accounts/{1}/adjust"},
        {"loyaltyEnroll", "/api/v1/loyalty/accounts/{1}/enroll"},
        {"loyaltyReferrals", "/api/v1/loyalty/accounts/{1}/referrals"},
        {"loyaltyTier", "/api/v1/loyalty/tiers/{1}"},
        {"loyaltyRule", "/api/v1/loyalty/rules/{1}"},
        {"loyaltyReward", "/api/v1/loyalty/rewards/{1}"},
        {"loyaltyRedeemReward", "/api/v1/loyalty/rewards/{1}/redeem"},
        {"loyaltyCancelRedemption", "/api/v1/loyalty/redemptions/{1}/cancel"},
        {"expense", "/api/v1/expenses/{1}"},
        {"expenseSubmit", "/api/v1/expenses/{1}/submit"},
        {"expenseApprove", "/api/v1/expenses/{1}/approve"},
        {"expenseReject", "/api/v1/expenses/{1}/reject"},
        {"expenseVoid", "/api/v1/expenses/{1}/void"},
        {"expensePayments", "/api/v1/expenses/{1}/payments"},
        {"expenseCategory", "/api/v1/expense-categories/{1}"},
        {"vendor", "/api/v1/vendors/{1}"},
        {"recurringExpense", "/api/v1/recurring-expenses/{1}"},
        {"discount", "/api/v1/discounts/{1}"},
        {"discountApplications", "/api/v1/discounts/{1}/applications"},
        {"giftCard", "/api/v1/gift-cards/{1}"},
        {"giftCardEnable", "/api/v1/gift-cards/{1}/enable"},
        {"giftCardDisable", "/api/v1/gift-cards/{1}/disable"},
        {"giftCardAdjustBalance", "/api/v1/gift-cards/{1}/adjust-balance"},
        {"giftCardTransactions", "/api/v1/gift-cards/{1}/transactions"},
        {"quotation", "/api/v1/quotations/{1}"},
        {"quotationSend", "/api/v1/quotations/{1}/send"},
        {"quotationResend", "/api/v1/quotations/{1}/resend"},
        {"quotationConvert", "/api/v1/quotations/{1}/convert"},
        {"quotationAccept", "/api/v1/quotations/{1}/accept"},
        {"quotationDecline", "/api/v1/quotations/{1}/decline"},
        {"quotationApprove", "/api/v1/quotations/{1}/approve"},
        {"quotationRejectApproval", "/api/v1/quotations/{1}/reject-approval"},
        {"quotationSubmitForApproval", "/api/v1/quotations/{1}/submit-for-approval"},
        {"quotationRegenerateToken", "/api/v1/quotations/{1}/regenerate-token"},
        {"quotationDuplicate", "/api/v1/quotations/{1}/duplicate"},
        {"quotationActivity", "/api/v1/quotations/{1}/activity"},
        {"quotationPdf", "/api/v1/quotations/{1}/pdf"},
        {"reportsExport", "/api/v1/reports/{1}"},
        {"reportsZReport", "/api/v1/reports/z-report/{1}"},
        {"reportsZReportPdf", "/api/v1/reports/z-report/{1}/pdf"},
        {"staffMember", "/api/v1/staff/{1}"},
        {"staffPin", "/api/v1/staff/{1}/pin"},
        {"storeCurrency", "/api/v1/currencies/store/{1}"},
        {"taxRate", "/api/v1/tax/rates/{1}"},
        {"settingsNotificationTemplate", "/api/v1/settings/notifications/templates/{1}"},
        {"notificationRead", "/api/v1/notifications/{1}/read"},
        {"shippingZone", "/api/v1/shipping/zones/{1}"},
        {"shippingZoneRates", "/api/v1/shipping/zones/{1}/rates"},
        {"shippingZoneRate", "/api/v1/shipping/zones/{1}/rates/{2}"},
        {"storefrontPage", "/api/v1/pages/{1}"},
        {"theme", "/api/v1/themes/{1}"},
        {"themeActivate", "/api/v1/themes/{1}/activate"},
        {"themePreviewUrl", "/api/v1/themes/{1}/preview-url"},
        {"themeSections", "/api/v1/themes/{1}/sections"},
        {"themeSection", "/api/v1/themes/{1}/sections/{2}"},
        {"themeSectionsReorder", "/api/v1/themes/{1}/sections/reorder"},
        {"themeSeedDefaults", "/api/v1/themes/{1}/seed-defaults"},
        {"themeFonts", "/api/v1/themes/{1}/fonts"},
        {"themeMedia", "/api/v1/themes/{1}/media"},
        {"metaAccount", "/api/v1/integrations/meta/accounts/{1}"},
        {"aiImageProductComposeFromReference",
         "/api/v1/ai-images/products/{1}/compose-from-reference"},
        {"transferMonitorDevice", "/api/v1/transfer-monitor/devices/{1}"},
        {"transferMonitorMatch", "/api/v1/transfer-monitor/transfers/{1}/match"},
        {"transferMonitorIgnore", "/api/v1/transfer-monitor/transfers/{1}/ignore"},
        {"transferMonitorCandidates", "/api/v1/transfer-monitor/transfers/{1}/candidates"},
        {"transferMonitorAcknowledge", "/api/v1/transfer-monitor/transfers/{1}/acknowledge"},
    };
    return cases;
}

const std::vector<ExpectedPath> &expectedRoutePaths()
{
    static const std::vector<ExpectedPath> cases{
        {"customerDetailsFor", "/customers/{1}"},
        {"customerEditor", "/customers/{1}/edit"},
        {"expenseDetailFor", "/expenses/{1}"},
        {"expenseEditFor", "/expenses/{1}/edit"},
        {"inventoryBatchDetail", "/inventory/batches/{1}"},
        {"inventoryTransferDetail", "/inventory/transfers/{1}"},
        {"productEditor", "/products/{1}/edit"},
        {"productImportDetailFor", "/products/imports/{1}"},
        {"backofficeCollectionEditor", "/backoffice/products/collections/{1}/edit"},
    };
    return cases;
}

// One builder of a table with the path it must give.
struct BuilderCase {
    const PathTemplate *builder;
    const ExpectedPath *path;

    const char *name() const { return builder->name(); }
    int arity() const { return path->arity(); }
    // One-identifier builders ignore the second.
    QString build(const QString &first, const QString &second) const
    {
        return arity() == 2 ? builder->build({first, second}) : builder->build({first});
    }
    QString expected(const QString &first, const QString &second) const
    {
        return QString::fromLatin1(path->path)
            .replace(QLatin1String("{1}"), first)
            .replace(QLatin1String("{2}"), second);
    }
};

// The table's builders that have an expected path of their number of identifiers; the
// table test reports the others.
std::vector<BuilderCase> casesOf(const QList<const PathTemplate *> &table,
                                 const std::vector<ExpectedPath> &expected)
{
    std::vector<BuilderCase> cases;
    for (const PathTemplate *builder : table) {
        for (const ExpectedPath &path : expected) {
            if (qstrcmp(path.name, builder->name()) == 0 && path.arity() == builder->arity())
                cases.push_back({builder, &path});
        }
    }
    return cases;
}

std::vector<BuilderCase> allCases()
{
    std::vector<BuilderCase> all = casesOf(ApiConstants::all(), expectedApiPaths());
    const std::vector<BuilderCase> routes = casesOf(AppRoutes::all(), expectedRoutePaths());
    all.insert(all.end(), routes.begin(), routes.end());
    return all;
}

} // namespace

TEST(PathBuilders, TheTablesHoldExactlyTheExpectedBuilders)
{
    struct Table {
        const char *name;
        const QList<const PathTemplate *> &builders;
        const std::vector<ExpectedPath> &expected;
    };
    const Table tables[] = {{"ApiConstants", ApiConstants::all(), expectedApiPaths()},
                            {"AppRoutes", AppRoutes::all(), expectedRoutePaths()}};
    for (const Table &table : tables) {
        SCOPED_TRACE(table.name);
        QMap<QString, int> tabled;
        for (const PathTemplate *builder : table.builders)
            tabled.insert(QString::fromLatin1(builder->name()), builder->arity());
        EXPECT_EQ(tabled.size(), table.builders.size()) << "a builder tabled twice";
        QMap<QString, int> expected;
        for (const ExpectedPath &path : table.expected)
            expected.insert(QString::fromLatin1(path.name), path.arity());
        for (auto it = tabled.begin(); it != tabled.end(); ++it) {
            EXPECT_TRUE(expected.contains(it.key())) << it.key().toStdString() << " has no case";
            EXPECT_EQ(expected.value(it.key(), it.value()), it.value())
                << it.key().toStdString() << ": identifiers in the case's path";
        }
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_TRUE(tabled.contains(it.key())) << it.key().toStdString() << " is not tabled";
        EXPECT_EQ(expected.size(), qsizetype(table.expected.size())) << "a case listed twice";
    }
    EXPECT_EQ(allCases().size(), expectedApiPaths().size() + expectedRoutePaths().size());
}

TEST(PathBuilders, EveryBuilderPutsItsIdentifiersInTheirPlaces)
{
    // Distinct values catch swapped arguments as well as a wrong text.
    for (const auto &c : allCases()) {
        SCOPED_TRACE(c.name());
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
        SCOPED_TRACE(c.name());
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
            SCOPED_TRACE(c.name());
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
