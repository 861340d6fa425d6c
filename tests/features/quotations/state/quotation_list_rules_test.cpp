// The quotation list's rules without widgets: the statistics figures in every form the
// backend sends them, the chips' counts, the row texts and the expiry mark, the empty view's
// words and the bulk messages.

#include "features/quotations/state/quotation_list_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QuotationModel quotationRulesRecord(const Json &fields)
{
    Json quotation = {{"id", "q1"}, {"quotation_number", "Q-1001"}, {"status", "draft"}};
    if (fields.is_object())
        quotation.update(fields);
    return QuotationModel::fromJson(quotation);
}

} // namespace

TEST(QuotationListRulesTest, FiguresReadEveryFormAndShowCutTowardZero)
{
    const struct {
        const char *value;
        double number;
        int shown;
    } cases[] = {
        {"null", 0, 0},
        {"7", 7, 7},
        {"7.9", 7.9, 7},
        {"-2.5", -2.5, -2},
        {"\"7\"", 7, 7},
        {"\"7.9\"", 7.9, 7},
        {"\"seven\"", 0, 0},
        {"\"inf\"", 0, 0},
        {"{\"count\": 3}", 3, 3},
        {"{\"total\": \"4\"}", 4, 4},
        {"{\"value\": 5.5}", 5.5, 5},
        {"{\"count\": null, \"total\": 6}", 6, 6},
        {"{\"other\": 1}", 0, 0},
        {"true", 0, 0},
        {"[1]", 0, 0},
    };
    for (const auto &c : cases) {
        const Json value = Json::parse(c.value);
        EXPECT_DOUBLE_EQ(statNum(value), c.number) << c.value;
        EXPECT_EQ(statFigure(value), c.shown) << c.value;
    }
    EXPECT_EQ(statFigure(Json(1e12)), std::numeric_limits<int>::max());
}

TEST(QuotationListRulesTest, ByStatusReadsTheObjectAndTheListAlike)
{
    const Json object = Json::parse(R"({"draft": 7, "sent": "3"})");
    EXPECT_EQ(byStatusMap(object), object);

    const Json list = Json::parse(R"([
        {"status": "draft", "count": "7"},
        {"name": "sent", "total": 3},
        {"status": null, "name": "accepted", "value": 2},
        {"status": "", "count": 9},
        {"count": 9},
        "draft",
        {"status": "viewed", "count": 1},
        {"status": "viewed", "count": 4}
    ])");
    const Json map = byStatusMap(list);
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(statFigure(map.at("draft")), 7);
    EXPECT_EQ(statFigure(map.at("sent")), 3);
    EXPECT_EQ(statFigure(map.at("accepted")), 2) << "the whole element, read by its value";
    EXPECT_EQ(statFigure(map.at("viewed")), 4) << "a later element replaces an earlier one";

    EXPECT_TRUE(byStatusMap(Json("draft")).empty());
    EXPECT_TRUE(byStatusMap(Json(nullptr)).empty());
}

TEST(QuotationListRulesTest, TilesShowTheFiguresAndHighlightWhatNeedsAttention)
{
    const Json listForm = Json::parse(R"({"by_status": [{"status": "draft", "count": "7"},
        {"status": "sent", "count": 2.9}], "expiring_soon": 0, "pending_approval": 0})");
    const QList<QuotationStatTile> tiles = quotationStatTiles(QuotationStats::fromJson(listForm));
    EXPECT_EQ(tiles, (QList<QuotationStatTile>{{"Draft", 7, false},
                                               {"Sent", 2, false},
                                               {"Accepted", 0, false},
                                               {"Expiring", 0, false}}))
        << "no pending tile at 0, expiring not highlighted at 0";

    const Json objectForm = Json::parse(
        R"({"by_status": {"draft": 7, "sent": 2}, "expiring_soon": "3", "pending_approval": 1.5})");
    const QList<QuotationStatTile> more = quotationStatTiles(QuotationStats::fromJson(objectForm));
    ASSERT_EQ(more.size(), 5);
    EXPECT_EQ(more.mid(0, 2), tiles.mid(0, 2)) << "both forms give the same figures";
    EXPECT_EQ(more.at(3), (QuotationStatTile{"Expiring", 3, true}));
    EXPECT_EQ(more.at(4), (QuotationStatTile{"Pending approval", 1, true}));
}

TEST(QuotationListRulesTest, ChipsCarryTheCountsOfTheDocument)
{
    const QuotationStats stats = QuotationStats::fromJson(
        Json::parse(R"({"by_status": [{"status": "draft", "count": "7"}, {"status": "sent",
        "count": 5}]})"));
    EXPECT_EQ(quotationChipLabel(QuotationStatus::draft, stats), u"Draft 7"_qs);
    EXPECT_EQ(quotationChipLabel(QuotationStatus::pendingApproval, stats), u"Pending approval"_qs)
        << "no count without an entry";
    EXPECT_EQ(quotationChipLabel(std::nullopt, stats), u"All 12"_qs);
    EXPECT_EQ(quotationChipLabel(QuotationStatus::draft, std::nullopt), u"Draft"_qs);
    EXPECT_EQ(quotationChipLabel(std::nullopt, QuotationStats::fromJson(Json::object())),
              u"All"_qs);
}

TEST(QuotationListRulesTest, TheSearchTermIsTrimmedAndAbsentWhenBlank)
{
    EXPECT_EQ(quotationSearchTerm(u"  ab "_qs), std::optional<QString>(u"ab"_qs));
    EXPECT_EQ(quotationSearchTerm(u"   "_qs), std::nullopt);
    EXPECT_EQ(quotationSearchTerm(QString()), std::nullopt);
}

TEST(QuotationListRulesTest, ExpiresSoonIsLessThanFourWholeDaysAhead)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0), Qt::LocalTime);
    const auto iso = [](const QDateTime &moment) {
        return moment.toOffsetFromUtc(moment.offsetFromUtc()).toString(Qt::ISODate);
    };
    const struct {
        QString validUntil;
        bool soon;
    } cases[] = {
        {iso(now.addDays(3).addSecs(23 * 3600)), true},
        {iso(now.addDays(4)), false},
        {iso(now.addSecs(60)), true},
        {iso(now.addSecs(-60)), false},
        {iso(now), false},
        {u"2026-12-18"_qs, true},
        {u"2026-12-20"_qs, false},
        {u"not a date"_qs, false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        const QuotationModel quotation =
            quotationRulesRecord({{"valid_until", c.validUntil.toStdString()}});
        EXPECT_EQ(quotationExpiresSoon(quotation, now), c.soon) << c.validUntil.toStdString();
    }
    EXPECT_FALSE(quotationExpiresSoon(quotationRulesRecord({}), now));
}

TEST(QuotationListRulesTest, RowTextsFallBackInOrder)
{
    EXPECT_EQ(quotationTotalText(quotationRulesRecord({{"total", 1234.5}, {"currency", "EUR"}})),
              u"EUR 1,234.50"_qs);
    EXPECT_EQ(quotationTotalText(quotationRulesRecord({{"total", "99.999"}})), u"USD 100.00"_qs);
    EXPECT_EQ(quotationTotalText(quotationRulesRecord({{"total", 5}, {"currency", ""}})),
              u"USD 5.00"_qs);

    const struct {
        Json fields;
        QString shown;
    } customers[] = {
        {{{"customer_name", "Aminath"}, {"customer_email", "a@x.mv"}}, u"Aminath"_qs},
        {{{"customer_name", ""}, {"customer_email", "a@x.mv"}}, u"a@x.mv"_qs},
        {{{"customer_phone", "+960 777"}}, u"+960 777"_qs},
        {Json::object(), u"Walk-in"_qs},
    };
    for (const auto &c : customers)
        EXPECT_EQ(quotationCustomerText(quotationRulesRecord(c.fields)), c.shown);

    EXPECT_EQ(quotationIssuedText(quotationRulesRecord(
                  {{"issue_date", "2026-12-05"}, {"created_at", "2026-11-01T10:00:00Z"}})),
              u"Issued Dec 5, 2026"_qs);
    EXPECT_EQ(quotationIssuedText(quotationRulesRecord({{"created_at", "2026-11-01T10:00:00"}})),
              u"Issued Nov 1, 2026"_qs);
    EXPECT_EQ(quotationIssuedText(quotationRulesRecord({{"issue_date", "soon"}})),
              u"Issued \u2014"_qs);
    EXPECT_EQ(quotationValidUntilText(quotationRulesRecord({{"valid_until", "2027-01-09"}})),
              std::optional<QString>(u"Valid until Jan 9, 2027"_qs));
    EXPECT_EQ(quotationValidUntilText(quotationRulesRecord({})), std::nullopt);

    EXPECT_TRUE(quotationAwaitingApproval(
        quotationRulesRecord({{"status", "pending_approval"}, {"requires_approval", true}})));
    EXPECT_FALSE(quotationAwaitingApproval(
        quotationRulesRecord({{"status", "approved"}, {"requires_approval", true}})));
    EXPECT_FALSE(quotationAwaitingApproval(quotationRulesRecord({{"status", "pending_approval"}})));
}

TEST(QuotationListRulesTest, OnlyAStatusOrASearchMakesTheListFiltered)
{
    const QString filtered = u"No quotations match your filters"_qs;
    const QString none = u"No quotations yet"_qs;
    QuotationsFilter filter;
    EXPECT_EQ(quotationEmptyTexts(filter).title, none);
    EXPECT_EQ(quotationEmptyTexts(filter).line,
              u"Create a quotation to send a price proposal to a customer before turning it "
              u"into an order."_qs);
    filter.expiringSoon = true;
    EXPECT_EQ(quotationEmptyTexts(filter).title, none) << "expiring soon alone";
    filter.search = QString();
    EXPECT_EQ(quotationEmptyTexts(filter).title, none) << "an empty search";
    filter.search = u"ab"_qs;
    EXPECT_EQ(quotationEmptyTexts(filter).title, filtered);
    EXPECT_EQ(quotationEmptyTexts(filter).line, u"Try clearing the filters or search."_qs);
    QuotationsFilter byStatus;
    byStatus.status = QuotationStatus::sent;
    EXPECT_EQ(quotationEmptyTexts(byStatus).title, filtered);
}

TEST(QuotationListRulesTest, BulkMessagesNameTheActionAndTheCount)
{
    EXPECT_EQ(quotationBulkQueuedText(QuotationBulkAction::decline, 2),
              u"Bulk decline queued (2)"_qs);
    EXPECT_EQ(quotationBulkQueuedText(QuotationBulkAction::remove, 3),
              u"Bulk delete queued (3)"_qs);
    EXPECT_EQ(quotationBulkFailedText(QuotationBulkAction::send, u"AppException: x (code: 500)"_qs),
              u"Bulk send failed: AppException: x (code: 500)"_qs);
    EXPECT_EQ(quotationBulkDeleteQuestion(2), u"Delete 2 quotations?"_qs);
    EXPECT_EQ(quotationBulkDeleteQuestion(1), u"Delete 1 quotation?"_qs);
    EXPECT_EQ(quotationSelectionTitle(3), u"3 selected"_qs);
}
