// The drawer's bills and coins as read from the server, and the counts sent back keyed by
// denomination.

#include "data/models/restaurant/cash_drawer_model.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(preset.bills(), (QList<double>{100, 500, 50}));
    EXPECT_EQ(preset.coins(), (QList<double>{0.5, 1, 0.25}));
    EXPECT_EQ(preset.all(), (QList<double>{500, 100, 50, 1, 0.5, 0.25}));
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cashDrawerModelTestFailure(c.payload), c.failure);
    }
}

TEST(CashDrawerModelTest, CountsAreKeyedByTheShortestTextOfEachValueZerosIncluded)
{
    const QList<double> values{1000, 500, 100, 0.5, 0.25, 0.1};
    EXPECT_EQ(cashDrawerCountsJson(values, {0, 2, 0, 3}).dump(),
              R"({"1000":0,"500":2,"100":0,"0.5":3,"0.25":0,"0.1":0})");
    EXPECT_EQ(cashDrawerCountedCents(values, {0, 2, 0, 3, 1, 7}), 100000 + 150 + 25 + 70);
}

} // namespace kelvra
