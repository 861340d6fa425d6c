// The quotation page's rules without widgets: what each status offers to a user who may or
// may not write, and the page's texts (money in the quotation's currency, dates, line
// subtitles, totals, activity rows and the PDF's file name).

#include "features/quotations/state/quotation_action_rules.h"
#include "features/quotations/state/quotation_detail_rules.h"
#include "features/quotations/state/quotation_list_rules.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::ScopedTimeZone;
using namespace Qt::StringLiterals;

namespace {

QuotationModel rulesQuotation(Json members)
{
    Json quotation = {{"id", "q1"},
                      {"quotation_number", "Q-1"},
                      {"status", "draft"},
                      {"public_url", "https://shop.example/q/abc"},
                      {"subtotal", 100},
                      {"total_tax", 0},
                      {"total_discount", 0},
                      {"total", 100},
                      {"items", Json::array()}};
    for (auto it = members.begin(); it != members.end(); ++it)
        quotation[it.key()] = it.value();
    return QuotationModel::fromJson(quotation);
}

QStringList rulesControlLabels(const QuotationModel &quotation, bool mayWrite)
{
    QStringList labels;
    for (const QuotationControl control : quotationControls(quotation, mayWrite))
        labels << quotationControlLabel(control);
    return labels;
}

QStringList rulesMenuLabels(const QuotationModel &quotation, bool mayWrite)
{
    QStringList labels;
    for (const QuotationMenuItem item : quotationMenuItems(quotation, mayWrite))
        labels << quotationMenuItemLabel(item);
    return labels;
}

struct StatusCase {
    const char *status;
    bool requiresApproval;
    QStringList controls;
    QStringList menu;
};

TEST(QuotationActionRulesTest, EachStatusOffersItsControlsAndMenuItemsInBarOrder)
{
    const QStringList common{"Duplicate", "Regenerate link"};
    const std::vector<StatusCase> cases = {
        {"draft",
         false,
         {"PDF", "Copy link", "Edit", "More", "Send"},
         common + QStringList{"Delete"}},
        {"draft",
         true,
         {"PDF", "Copy link", "Edit", "More", "Send"},
         common + QStringList{"Submit for approval", "Delete"}},
        {"pending_approval",
         true,
         {"PDF", "Copy link", "Edit", "More"},
         common + QStringList{"Approve", "Reject approval", "Delete"}},
        {"approved",
         false,
         {"PDF", "Copy link", "Edit", "More", "Decline", "Accept", "Send"},
         common + QStringList{"Delete"}},
        {"sent",
         false,
         {"PDF", "Copy link", "Edit", "More", "Decline", "Accept", "Resend"},
         common + QStringList{"Delete"}},
        {"viewed",
         false,
         {"PDF", "Copy link", "Edit", "More", "Decline", "Accept", "Resend"},
         common + QStringList{"Delete"}},
        {"accepted",
         false,
         {"PDF", "Copy link", "More", "Convert to order"},
         common + QStringList{"Delete"}},
        {"declined", true, {"PDF", "Copy link", "More"}, common + QStringList{"Delete"}},
        {"partially_converted", false, {"PDF", "Copy link", "More", "Convert to order"}, common},
        {"converted", false, {"PDF", "Copy link", "More"}, common},
        {"expired", false, {"PDF", "Copy link", "More"}, common + QStringList{"Delete"}},
        {"cancelled", false, {"PDF", "Copy link", "More"}, common + QStringList{"Delete"}},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.requiresApproval ? " requiring approval" : ""));
        const QuotationModel quotation =
            rulesQuotation({{"status", c.status}, {"requires_approval", c.requiresApproval}});
        EXPECT_EQ(rulesControlLabels(quotation, true), c.controls);
        EXPECT_EQ(rulesMenuLabels(quotation, true), c.menu);
        // Whoever may not write sees the document and its link, nothing else.
        EXPECT_EQ(rulesControlLabels(quotation, false), (QStringList{"PDF", "Copy link"}));
        EXPECT_TRUE(quotationMenuItems(quotation, false).isEmpty());
    }
}

TEST(QuotationActionRulesTest, CopyLinkNeedsAPublicLinkAndOnlyThreeControlsAreFilled)
{
    for (const Json &link : {Json(nullptr), Json("")}) {
        const QuotationModel quotation = rulesQuotation({{"status", "sent"}, {"public_url", link}});
        EXPECT_FALSE(quotationControls(quotation, true).contains(QuotationControl::copyLink));
        EXPECT_EQ(rulesControlLabels(quotation, false), QStringList{"PDF"});
    }
    QStringList filled;
    for (const QuotationControl control :
         {QuotationControl::pdf, QuotationControl::copyLink, QuotationControl::edit,
          QuotationControl::more, QuotationControl::decline, QuotationControl::accept,
          QuotationControl::convert, QuotationControl::resend, QuotationControl::send}) {
        if (quotationControlIsFilled(control))
            filled << quotationControlLabel(control);
    }
    EXPECT_EQ(filled, (QStringList{"Accept", "Convert to order", "Send"}));
    EXPECT_EQ(quotationMenuItemValue(QuotationMenuItem::remove), "delete");
}

TEST(QuotationDetailRulesTest, MoneyIsGroupedInTheQuotationsCurrencyWithUsdWhenItHasNone)
{
    EXPECT_EQ(formatQuotationMoney(1234.5, u"EUR"_s), QStringLiteral("EUR 1,234.50"));
    EXPECT_EQ(formatQuotationMoney(1234567.891, u"EUR"_s), QStringLiteral("EUR 1,234,567.89"));
    EXPECT_EQ(formatQuotationMoney(-0.001, u"EUR"_s), QStringLiteral("EUR 0.00"));
    EXPECT_EQ(formatQuotationMoney(-1500, u"EUR"_s), QStringLiteral("EUR -1,500.00"));
    EXPECT_EQ(quotationCurrency(rulesQuotation({{"currency", "EUR"}})), "EUR");
    for (const Json &none : {Json(nullptr), Json("")})
        EXPECT_EQ(quotationCurrency(rulesQuotation({{"currency", none}})), "USD");

    const QuotationModel quotation = rulesQuotation(
        {{"total", 1234.5}, {"issue_date", "2026-12-13"}, {"valid_until", "not a date"}});
    EXPECT_EQ(quotationHeaderFacts(quotation),
              (QList<QuotationFact>{{"Issued", "Dec 13, 2026"},
                                    {"Valid until", QStringLiteral("\u2014")},
                                    {"Total", "USD 1,234.50"}}));
}

TEST(QuotationDetailRulesTest, DatesReadDaysAndMomentsAndShowADashOtherwise)
{
    EXPECT_EQ(formatQuotationDate(u"2026-12-13"_s), "Dec 13, 2026");
    EXPECT_EQ(formatQuotationDate(u"2026-01-05T23:30:00.000"_s), "Jan 5, 2026");
    EXPECT_EQ(formatQuotationDate(u"2026-03-01 08:00:00"_s), "Mar 1, 2026");
    for (const std::optional<QString> &none :
         {std::optional<QString>(), std::optional<QString>(u""_s),
          std::optional<QString>(u"13/12/2026"_s)})
        EXPECT_EQ(formatQuotationDate(none), QStringLiteral("\u2014"));
}

TEST(QuotationDetailRulesTest, ADaySentAsMidnightUtcIsThatDayInEveryZone)
{
    for (const char *zone : {"America/New_York", "Pacific/Kiritimati", "Asia/Kolkata"}) {
        SCOPED_TRACE(zone);
        const ScopedTimeZone inZone(zone);
        for (const QString &text :
             {u"2027-01-12T00:00:00Z"_s, u"2027-01-12T00:00:00.000000Z"_s, u"2027-01-12"_s}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(formatQuotationDate(text), "Jan 12, 2027");
            EXPECT_EQ(parseQuotationDay(text), QDate(2027, 1, 12));
            EXPECT_EQ(
                quotationValidUntilText(rulesQuotation({{"valid_until", text.toStdString()}})),
                u"Valid until Jan 12, 2027"_s);
        }
    }
}

TEST(QuotationDetailRulesTest, HeaderFactsNameApprovalAndTheConvertedOrder)
{
    const auto labels = [](const QuotationModel &quotation) {
        QStringList out;
        for (const QuotationFact &fact : quotationHeaderFacts(quotation))
            out << fact.label + u'=' + fact.value;
        return out;
    };
    EXPECT_EQ(labels(rulesQuotation({{"requires_approval", true},
                                     {"converted_order_id", "SO-9"},
                                     {"is_partially_converted", true}}))
                  .mid(3),
              (QStringList{"Requires approval=Yes", "Partially converted=SO-9"}));
    EXPECT_EQ(labels(rulesQuotation({{"converted_order_id", "SO-9"}})).mid(3),
              QStringList{"Converted to order=SO-9"});
    EXPECT_EQ(labels(rulesQuotation({})).size(), 3);
}

struct LineCase {
    const char *name;
    Json members;
    const char *subtitle;
};

TEST(QuotationDetailRulesTest, LineSubtitlesShowVariantSkuAndTheQuantityAsItIs)
{
    const std::vector<LineCase> cases = {
        {"weighed without a unit",
         {{"sold_by_weight", true}, {"quantity", 1.25}},
         "1.250 kg \u00d7 EUR 4.00"},
        {"weighed in grams",
         {{"sold_by_weight", true}, {"quantity", 250}, {"weight_unit", "g"}},
         "250.000 g \u00d7 EUR 4.00"},
        {"half pieces are not rounded up", {{"quantity", 2.5}}, "2.5 \u00d7 EUR 4.00"},
        {"whole pieces have no decimals", {{"quantity", 2.0}}, "2 \u00d7 EUR 4.00"},
        {"default title and no sku leave the quantity",
         {{"variant_title", "Default Title"}, {"sku", ""}, {"quantity", 3}},
         "3 \u00d7 EUR 4.00"},
        {"variant and sku first",
         {{"variant_title", "Large"}, {"sku", "TS-L"}, {"quantity", 1}},
         "Large \u2022 SKU TS-L \u2022 1 \u00d7 EUR 4.00"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        Json item = {{"id", "l1"}, {"title", "Tea"}, {"unit_price", 4}, {"line_total", 10}};
        for (auto it = c.members.begin(); it != c.members.end(); ++it)
            item[it.key()] = it.value();
        EXPECT_EQ(quotationLineSubtitle(QuotationItemModel::fromJson(item), u"EUR"_s),
                  QString::fromUtf8(c.subtitle));
    }
}

TEST(QuotationDetailRulesTest, TotalsShowDiscountsCouponAndPaymentOnlyWhenAboveZero)
{
    const auto rows = [](const QuotationModel &quotation) {
        QStringList out;
        for (const QuotationTotalsRow &row : quotationTotalsRows(quotation))
            out << row.label + u'=' + row.amount + (row.isTotal ? u"!"_s : QString());
        return out;
    };
    EXPECT_EQ(rows(rulesQuotation({{"currency", "EUR"},
                                   {"subtotal", 1200},
                                   {"total_discount", 50},
                                   {"coupon_code", "SAVE10"},
                                   {"coupon_discount", 10},
                                   {"total_tax", 12.5},
                                   {"total", 1152.5},
                                   {"paid_amount", 100},
                                   {"balance_due", 1052.5}})),
              (QStringList{"Subtotal=EUR 1,200.00", "Discount=- EUR 50.00",
                           "Coupon SAVE10=- EUR 10.00", "Tax=EUR 12.50", "Total=EUR 1,152.50!",
                           "Paid=EUR 100.00", "Balance due=EUR 1,052.50"}));
    EXPECT_EQ(rows(rulesQuotation({{"coupon_discount", 0}, {"paid_amount", 0}})),
              (QStringList{"Subtotal=USD 100.00", "Tax=USD 0.00", "Total=USD 100.00!"}));
    EXPECT_EQ(rows(rulesQuotation({{"coupon_discount", 5}, {"paid_amount", 20}})),
              (QStringList{"Subtotal=USD 100.00", "Coupon =- USD 5.00", "Tax=USD 0.00",
                           "Total=USD 100.00!", "Paid=USD 20.00", "Balance due=USD 0.00"}))
        << "no code leaves the blank; no balance reads 0";
}

TEST(QuotationDetailRulesTest, CustomerAndActivityTextsAreTheServersOwn)
{
    EXPECT_EQ(quotationCustomerLines(rulesQuotation({{"customer_email", ""}})),
              QStringList{"Walk-in"});
    EXPECT_EQ(quotationCustomerLines(rulesQuotation({{"customer_name", "Aisha"},
                                                     {"customer_email", "a@example.mv"},
                                                     {"customer_phone", "+9607700000"}})),
              (QStringList{"Aisha", "a@example.mv", "+9607700000"}));

    const auto full = QuotationActivityEntry::fromJson(
        {{"event", "sent"}, {"created_at", "2026-12-13T10:00:00Z"}});
    const auto fallback =
        QuotationActivityEntry::fromJson({{"action", "viewed"}, {"at", "yesterday"}});
    const auto neither = QuotationActivityEntry::fromJson({{"note", "x"}});
    EXPECT_EQ(QuotationActivityEntry::fromJson({{"event", 3}}).title, "3") << "its JSON text";
    EXPECT_EQ(quotationActivityTitle(full), "sent");
    EXPECT_EQ(quotationActivitySubtitle(full), "2026-12-13T10:00:00Z");
    EXPECT_EQ(quotationActivityTitle(fallback), "viewed");
    EXPECT_EQ(quotationActivitySubtitle(fallback), "yesterday");
    EXPECT_EQ(quotationActivityTitle(neither), "");
    EXPECT_EQ(quotationActivitySubtitle(neither), "");
}

TEST(QuotationDetailRulesTest, ThePdfIsNamedAfterTheNumberAsOneCleanComponent)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {u"Q-2024-7"_s, u"Q-2024-7.pdf"_s}, {u"Q/2024:7"_s, u"Q_2024_7.pdf"_s},
        {u"..\\..\\x"_s, u"_.._x.pdf"_s},   {u""_s, u"quotation.pdf"_s},
        {u".."_s, u"quotation.pdf"_s},      {u"CON"_s, u"_CON.pdf"_s},
    };
    for (const auto &[number, name] : cases)
        EXPECT_EQ(quotationPdfFileName(number), name) << number.toStdString();
}

} // namespace
