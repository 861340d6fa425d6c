// The weight dialog's rules without a widget: the entry keys, tare and price, the line the
// cart receives, and which scale readings are taken (on a fake clock).

#include "features/register/state/weight_entry_controller.h"

#include "foundation/utils/format/formatting.h"

#include "support/async_test.h"
#include "support/fake_clock.h"

#include <QtCore/Qt>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

VariantModel weightEntryVariant(const QString &unit, double price)
{
    return VariantModel::fromJson(Json{{"id", "v1"},
                                       {"title", "Loose"},
                                       {"price", 99.0},
                                       {"sell_by_weight", true},
                                       {"selling_unit_code", unit.toStdString()},
                                       {"unit_price", price}});
}

class WeightEntryTest : public ::testing::Test {
protected:
    std::unique_ptr<WeightEntryController> open(const QString &unit, double price = 12,
                                                std::shared_ptr<ScaleService> withScale = {})
    {
        return std::make_unique<WeightEntryController>(
            WeightEntryProductInfo{QStringLiteral("Apples"), QStringLiteral("http://img/a.png")},
            weightEntryVariant(unit, price), QStringLiteral("MVR"), std::move(withScale),
            [this](const WeightEntryLine &line) { lines.push_back(line); },
            [this](const QString &text, WeightEntryTone) { messages << text; });
    }

    std::shared_ptr<ScaleService> connectedScale(const QString &unit)
    {
        auto scale = std::make_shared<ScaleService>(clock);
        ScaleConfig config;
        config.defaultUnit = unit;
        config.autoRead = false;
        scale->setConfig(config);
        auto connecting = scale->connect();
        clock.advance(ScaleService::kScaleConnectDelay);
        await(std::move(connecting));
        drainEvents();
        return scale;
    }

    static void press(WeightEntryController &dialog, const std::vector<int> &keys)
    {
        for (int key : keys)
            dialog.handleKey(key);
    }

    FakeClock clock;
    std::vector<WeightEntryLine> lines;
    QStringList messages;
};

} // namespace

TEST_F(WeightEntryTest, KeysFollowTheEntryRules)
{
    struct Case {
        std::vector<int> keys;
        QString entry;
        QString shown;
    };
    const std::vector<Case> cases = {
        {{Qt::Key_1, Qt::Key_Period, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5},
         "1.234",
         "1.234 kg"},
        {{Qt::Key_Period, Qt::Key_Period, Qt::Key_5}, "0.5", "0.500 kg"},
        {{Qt::Key_1, Qt::Key_Period}, "1.", "1.000 kg"},
        {{Qt::Key_0, Qt::Key_0, Qt::Key_7}, "007", "7.000 kg"},
        {{Qt::Key_1, Qt::Key_2, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace},
         "",
         "0.000 kg"},
        {{Qt::Key_4, Qt::Key_2, Qt::Key_Delete}, "", "0.000 kg"},
    };
    for (const Case &c : cases) {
        auto dialog = open(QStringLiteral("kg"));
        press(*dialog, c.keys);
        EXPECT_EQ(dialog->entry(), c.entry) << c.entry.toStdString();
        EXPECT_EQ(dialog->weightText(), c.shown) << c.entry.toStdString();
    }
    auto emptied = open(QStringLiteral("kg"));
    press(*emptied, {Qt::Key_3, Qt::Key_Backspace});
    EXPECT_FALSE(emptied->canAdd());
    EXPECT_EQ(emptied->addButtonText(), "Enter Weight");
}

TEST_F(WeightEntryTest, TareLowersTheNetAndTheCartGetsTheNetAtTheUnitPrice)
{
    auto dialog = open(QStringLiteral("kg"), 12);
    press(*dialog, {Qt::Key_1, Qt::Key_Period, Qt::Key_5});
    EXPECT_EQ(dialog->addButtonText(), "Add MVR 18.00");
    dialog->clearEntry();
    press(*dialog, {Qt::Key_0, Qt::Key_Period, Qt::Key_2, Qt::Key_5, Qt::Key_T});
    EXPECT_EQ(dialog->tareButtonText(), "Clear Tare");
    dialog->clearEntry();
    press(*dialog, {Qt::Key_1, Qt::Key_Period, Qt::Key_5});

    EXPECT_EQ(dialog->tareText(), "Tare: 0.250 kg");
    EXPECT_EQ(dialog->netText(), "Net: 1.250 kg");
    EXPECT_EQ(dialog->addButtonText(), "Add MVR 15.00");
    EXPECT_EQ(dialog->handleKey(Qt::Key_Enter), WeightEntryKeyAction::added);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 1.25);
    EXPECT_EQ(lines[0].unitPrice.cents(), 1200);
    EXPECT_EQ(lines[0].unitCode, "kg");
    EXPECT_EQ(lines[0].productTitle, "Apples");
    EXPECT_EQ(lines[0].imageUrl, QStringLiteral("http://img/a.png"));
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(WeightEntryTest, NoNetIsRefusedWithTheQuantityName)
{
    auto weighed = open(QStringLiteral("kg"));
    weighed->setTare(); // at weight 0: nothing
    EXPECT_EQ(weighed->tare(), 0);
    press(*weighed, {Qt::Key_Period, Qt::Key_2, Qt::Key_T, Qt::Key_Return});
    EXPECT_EQ(weighed->net(), 0);
    EXPECT_FALSE(weighed->isClosed());

    auto counted = open(QStringLiteral("KG"));
    EXPECT_FALSE(counted->weighed());
    EXPECT_EQ(counted->title(), "Enter Quantity");
    press(*counted, {Qt::Key_S, Qt::Key_T, Qt::Key_Enter});
    EXPECT_EQ(counted->tare(), 0);

    EXPECT_EQ(messages,
              QStringList({"Please enter a valid weight", "Please enter a valid quantity"}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(WeightEntryTest, EscapeClosesWithoutALineAndLaterKeysChangeNothing)
{
    auto dialog = open(QStringLiteral("kg"));
    press(*dialog, {Qt::Key_2});
    EXPECT_EQ(dialog->handleKey(Qt::Key_Escape), WeightEntryKeyAction::closed);
    press(*dialog, {Qt::Key_3, Qt::Key_Enter, Qt::Key_S});
    EXPECT_EQ(dialog->entry(), "2");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WeightEntryTest, ReadingsInAnotherWeightUnitAreConvertedOthersNotTaken)
{
    struct Case {
        ScaleReading reading;
        QString dialogUnit;
        QString shown; // empty: not taken
    };
    const std::vector<Case> cases = {
        {{500, "g", true, false}, "kg", "0.500 kg"}, {{1.25, "kg", true, false}, "g", "1250.000 g"},
        {{1, "lb", true, false}, "kg", "0.454 kg"},  {{8, "oz", true, false}, "lb", "0.500 lb"},
        {{1, "kg", true, false}, "kg", "1.000 kg"},  {{1, "kg", false, false}, "kg", ""},
        {{1, "st", true, false}, "kg", ""},          {{1, "KG", true, false}, "kg", ""},
    };
    for (const Case &c : cases) {
        auto dialog = open(c.dialogUnit);
        dialog->takeReading(c.reading);
        const QString expected = c.shown.isEmpty() ? formatWeight(0, c.dialogUnit) : c.shown;
        EXPECT_EQ(dialog->weightText(), expected) << c.reading.toString().toStdString();
    }
}

TEST_F(WeightEntryTest, TheConnectedScaleStreamsAndIsReadInTheDialogUnit)
{
    auto scale = connectedScale(QStringLiteral("g"));
    auto dialog = open(QStringLiteral("kg"), 12, scale);
    EXPECT_TRUE(dialog->scaleConnected());
    EXPECT_EQ(dialog->statusText(), "Scale Connected");

    scale->setSimulatedWeight(500);
    drainEvents();
    EXPECT_EQ(dialog->entry(), "0.500");
    press(*dialog, {Qt::Key_7}); // three decimals already
    EXPECT_EQ(dialog->entry(), "0.500");

    dialog->clearEntry();
    dialog->handleKey(Qt::Key_S);
    ASSERT_TRUE(waitUntil([&] { return dialog->tasks().isIdle(); }));
    EXPECT_EQ(dialog->weightText(), "0.500 kg");
    EXPECT_FALSE(dialog->readInProgress());

    dialog->close();
    scale->setSimulatedWeight(900);
    drainEvents();
    EXPECT_EQ(dialog->entry(), "0.500");
}

TEST_F(WeightEntryTest, WithoutAConnectedScaleTheReadAsksForManualEntry)
{
    auto scale = std::make_shared<ScaleService>(clock);
    auto dialog = open(QStringLiteral("kg"), 12, scale);
    EXPECT_EQ(dialog->statusText(), "Manual Entry");
    dialog->handleKey(Qt::Key_S);
    EXPECT_EQ(messages, QStringList({"Scale not connected. Enter weight manually."}));
}

TEST(WeightEntryProductInfoTest, TakesTheTitleAndFirstImage)
{
    const auto product = ProductModel::fromJson(
        Json{{"id", "p1"},
             {"title", "Rice"},
             {"images", Json::array({Json{{"id", "i1"}, {"src", "http://img/1.png"}},
                                     Json{{"id", "i2"}, {"src", "http://img/2.png"}}})}});
    const auto info = WeightEntryProductInfo::fromProduct(product);
    EXPECT_EQ(info.name, "Rice");
    EXPECT_EQ(info.imageUrl, QStringLiteral("http://img/1.png"));
    const auto bare = WeightEntryProductInfo::fromLookupProduct(
        BarcodeLookupProduct::fromJson(Json{{"id", "p2"}, {"title", "Salt"}}));
    EXPECT_EQ(bare.name, "Salt");
    EXPECT_EQ(bare.imageUrl, std::nullopt);
}
