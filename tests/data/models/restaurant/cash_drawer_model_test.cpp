// The drawer's bills and coins as read from the server, and the counts sent back keyed by
// denomination.

#include "data/models/restaurant/cash_drawer_model.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString cashDrawerModelTestFailure(const Json &payload)
{
    try {
        DenominationPreset::fromJson(payload);
    } catch (const FormatException &failure) {
        return failure.message();
    }
    return u"read"_s;
}

} // namespace

TEST(CashDrawerModelTest, NumbersAndNumericTextsReadAndAllRunsFromTheLargestBill)
{
    const DenominationPreset preset = DenominationPreset::fromJson(
        Json{{"currency", "MVR"}, {"bills", {100, "500", 50}}, {"coins", {"0.5", 1, 0.25}}});
    EXPECT_EQ(preset.currency(), u"MVR"_s);
    EXPECT_EQ(preset.billCents(), (QList<qint64>{10000, 50000, 5000}));
    EXPECT_EQ(preset.coinCents(), (QList<qint64>{50, 100, 25}));
    EXPECT_EQ(preset.allCents(), (QList<qint64>{50000, 10000, 5000, 100, 50, 25}));
}

TEST(CashDrawerModelTest, ABadSetFailsWithItsReason)
{
    const struct {
        const char *name;
        Json payload;
        QString failure;
    } cases[] = {
        {"a coin of 0",
         {{"currency", "MVR"}, {"bills", {5}}, {"coins", {0}}},
         u"Invalid denomination."_s},
        {"a negative bill",
         {{"currency", "MVR"}, {"bills", {-5}}, {"coins", Json::array()}},
         u"Invalid denomination."_s},
        {"a word",
         {{"currency", "MVR"}, {"bills", {"five"}}, {"coins", Json::array()}},
         u"Invalid denomination."_s},
        {"lower-case currency",
         {{"currency", "mvr"}, {"bills", {5}}, {"coins", {1}}},
         u"Missing drawer currency."_s},
        {"four letters",
         {{"currency", "MVRR"}, {"bills", {5}}, {"coins", {1}}},
         u"Missing drawer currency."_s},
        {"no coin list", {{"currency", "MVR"}, {"bills", {5}}}, u"Missing denominations."_s},
        // Below a cent no coin is; beyond the shop's range no bill is.
        {"a coin below a cent",
         {{"currency", "MVR"}, {"bills", {5}}, {"coins", {0.004}}},
         u"Invalid denomination."_s},
        {"a bill past the range",
         {{"currency", "MVR"}, {"bills", {1e10}}, {"coins", Json::array()}},
         u"Invalid denomination."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cashDrawerModelTestFailure(c.payload), c.failure);
    }
}

TEST(CashDrawerModelTest, CountsAreKeyedByTheShortestTextOfEachValueZerosIncluded)
{
    const QList<qint64> values{100000, 50000, 10000, 50, 25, 10};
    EXPECT_EQ(cashDrawerCountsJson(values, {0, 2, 0, 3}).dump(),
              R"({"1000":0,"500":2,"100":0,"0.5":3,"0.25":0,"0.1":0})");
    EXPECT_EQ(cashDrawerCountedCents(values, {0, 2, 0, 3, 1, 7}), 100000 + 150 + 25 + 70);

    // Counts read back by key, each within the counter's reach; the rest count 0.
    const Json stored{{"1000", 4},  {"500", -1},   {"100", 100000},
                      {"0.5", 2.5}, {"0.25", "3"}, {"0.1", kCashDrawerMaxCount}};
    EXPECT_EQ(cashDrawerCountsFromJson(values, stored),
              (QList<int>{4, 0, 0, 0, 0, kCashDrawerMaxCount}));

    // A sum past the range saturates instead of wrapping.
    const qint64 huge = std::numeric_limits<qint64>::max() / 2;
    EXPECT_EQ(cashDrawerCountedCents({huge, huge}, {2, 2}), std::numeric_limits<qint64>::max());
}

} // namespace kelvra

namespace kelvra {

TEST(CashDrawerModelTest, ASessionReadsItsFiguresAndMovementsInCents)
{
    const Json session{{"id", "cds-1"},
                       {"status", "open"},
                       {"currency", "MVR"},
                       {"opened_at", "2026-01-05T09:00:00"},
                       {"opened_by_staff", {{"name", ""}}},
                       {"transactions",
                        {{{"id", 7},
                          {"type", "paid_in"},
                          {"amount", "12.345"},
                          {"reason", "Float"},
                          {"performed_by", {{"name", "Aishath"}}},
                          {"created_at_local", "2026-01-05T10:00:00+05:00"},
                          {"created_at", "2026-01-05T05:00:00Z"}},
                         "not a movement",
                         {{"type", "cash_out"}, {"amount", "lots"}}}}};
    const CashDrawerSession read = CashDrawerSession::fromJson(session);
    EXPECT_EQ(read.id(), u"cds-1"_s);
    EXPECT_EQ(read.openedAt(), u"2026-01-05T09:00:00"_s);
    EXPECT_EQ(read.openedBy(), u"Staff"_s);
    ASSERT_EQ(read.movements().size(), 2) << "newest first, a non-object dropped";
    EXPECT_EQ(read.movements().at(0).type(), u"cash_out"_s);
    EXPECT_EQ(read.movements().at(0).amountCents(), 0) << "unreadable reads 0";
    const CashDrawerMovement &paidIn = read.movements().at(1);
    EXPECT_EQ(paidIn.id(), u"7"_s);
    EXPECT_EQ(paidIn.amountCents(), 1235);
    EXPECT_EQ(paidIn.amount(u"MVR"_s).toText(), u"MVR 12.35"_s);
    EXPECT_EQ(paidIn.performedBy(), u"Aishath"_s);
    EXPECT_EQ(paidIn.createdAt(), u"2026-01-05T10:00:00+05:00"_s);
    EXPECT_TRUE(paidIn.isInward());
    EXPECT_FALSE(paidIn.isSale());

    const CashDrawerFigures figures = CashDrawerFigures::fromJson(Json{{"expected_amount", 1114.5},
                                                                       {"variance", " -2.5 "},
                                                                       {"paid_in", nullptr},
                                                                       {"drops", true}});
    EXPECT_EQ(figures.cents(u"expected_amount"_s), 111450);
    EXPECT_EQ(figures.cents(u"variance"_s), -250);
    EXPECT_EQ(figures.cents(u"paid_in"_s), std::nullopt) << "null is left out";
    EXPECT_EQ(figures.cents(u"drops"_s), 0) << "present but unreadable reads 0";
    EXPECT_EQ(figures.amount(u"refunds"_s, u"MVR"_s), Money::fromCents(0, u"MVR"_s));
}

TEST(CashDrawerModelTest, AnAmountBeyondTheShopsRangeFailsTheRead)
{
    EXPECT_THROW(CashDrawerFigures::fromJson(Json{{"expected_amount", 1e12}}), AppException);
    EXPECT_THROW(CashDrawerFigures::fromJson(Json{{"variance", "-1000000000.01"}}), AppException);
    EXPECT_EQ(CashDrawerFigures::fromJson(Json{{"variance", -1e9}}).cents(u"variance"_s),
              -100'000'000'000);
    EXPECT_THROW(CashDrawerSession::fromJson(
                     Json{{"transactions", {{{"type", "paid_in"}, {"amount", 2e9}}}}}),
                 AppException);
}

} // namespace kelvra

namespace kelvra {

TEST(CashDrawerModelTest, TheConfigurationKeepsItsThresholdInCentsAndItsTerminals)
{
    const CashDrawerConfiguration configuration = CashDrawerConfiguration::fromJson(Json{
        {"mode", "terminal"},
        {"can_manage", true},
        {"variance_threshold", "2.5"},
        {"terminals", {{{"id", "t1"}, {"name", "Bar"}}, {{"id", 7}}, "loose", {{"name", "X"}}}}});
    EXPECT_EQ(configuration.varianceThresholdCents(), 250);
    EXPECT_TRUE(configuration.canManage());
    EXPECT_TRUE(configuration.terminalsListed());
    ASSERT_EQ(configuration.terminals().size(), 3) << "objects only";
    EXPECT_TRUE(configuration.registers(u"t1"_s));
    EXPECT_TRUE(configuration.registers(u"7"_s)) << "a number id registers as its text";
    EXPECT_FALSE(configuration.terminals().at(1).idIsText);
    EXPECT_FALSE(configuration.registers(QString())) << "a terminal without an id registers none";

    EXPECT_EQ(CashDrawerConfiguration::fromJson(Json::object()).varianceThresholdCents(), 500);
    EXPECT_EQ(CashDrawerConfiguration::fromJson(Json{{"variance_threshold", "lots"}})
                  .varianceThresholdCents(),
              500)
        << "unreadable keeps the default";
    EXPECT_FALSE(CashDrawerConfiguration::fromJson(Json{{"terminals", "none"}}).terminalsListed());
    EXPECT_THROW(CashDrawerConfiguration::fromJson(Json{{"variance_threshold", 1e10}}),
                 AppException);
}

} // namespace kelvra

namespace kelvra {

TEST(CashDrawerModelTest, AHistoryPageHoldsItsLastPageFromOneAndRefusesAnAnswerWithoutIt)
{
    const Json entries = Json::array({Json{{"id", 4}, {"expected_amount", "12.345"}}, "loose"});
    const struct {
        const char *name;
        Json lastPage;
        int read;
    } pages[] = {
        {"a whole count", 4, 4},
        {"nothing found still shows one page", 0, 1},
        {"a negative count", -3, 1},
        {"a real is truncated", 2.9, 2},
        {"beyond a billion", 1e300, 1'000'000'000},
        {"beyond the integers", Json(std::numeric_limits<std::uint64_t>::max()), 1'000'000'000},
    };
    for (const auto &c : pages) {
        SCOPED_TRACE(c.name);
        const CashDrawerHistoryPage page = readCashDrawerHistoryPage(
            Json{{"data", {{"data", entries}, {"meta", {{"last_page", c.lastPage}}}}}});
        EXPECT_EQ(page.lastPage, c.read);
        ASSERT_EQ(page.entries.size(), 1) << "objects only";
        EXPECT_EQ(page.entries.first().expectedCents(), 1235);
    }

    const Json refused[] = {
        Json{{"data", {{"data", entries}, {"meta", {{"last_page", "4"}}}}}},
        Json{{"data", {{"data", entries}, {"meta", Json::object()}}}},
        Json{{"data", {{"data", "none"}, {"meta", {{"last_page", 1}}}}}},
        Json{{"data", Json::array()}},
    };
    for (const Json &answer : refused) {
        SCOPED_TRACE(answer.dump());
        EXPECT_THROW(readCashDrawerHistoryPage(answer), FormatException);
    }
}

} // namespace kelvra
