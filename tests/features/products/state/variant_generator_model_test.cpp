// The variant generator's rows and the option editor's rules without widgets: combinations in
// order with the existing ones locked, the rows kept and their prices, the value input, the
// name checks and the option lists each write sends.

#include "features/products/state/variant_generator_model.h"

#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kSep(QChar(0x0001));

QStringList labels(const VariantGeneratorModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0), Qt::DisplayRole).toString();
    return out;
}

ProductOption option(const char *id, const char *name, QStringList values)
{
    return ProductOption({.id = QString::fromLatin1(id),
                          .name = QString::fromLatin1(name),
                          .position = 1,
                          .values = std::move(values)});
}

Json sent(const QList<ProductOptionInput> &options)
{
    return SetProductOptionsRequest({.options = options}).toJson();
}

} // namespace

TEST(VariantGeneratorModelTest, TheFirstOptionVariesSlowestAndExistingRowsAreLocked)
{
    const QSet<QString> existing{combinationKey(u"S"_s, u"Blue"_s, std::nullopt)};
    VariantGeneratorModel model({{u"S"_s, u"M"_s}, {u"Red"_s, u"Blue"_s}}, existing, 15000);
    EXPECT_EQ(labels(model), (QStringList{"S / Red", "S / Blue", "M / Red", "M / Blue"}));
    EXPECT_EQ(model.summary(), "4 combinations (3 new). Untick rows you don't want; edit price "
                               "and SKU inline before generating.");
    EXPECT_TRUE(model.row(1).exists);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEnabled);
    EXPECT_FALSE(model.setData(model.index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.flags(model.index(1, VariantGeneratorModel::priceColumn)) &
                 Qt::ItemIsEditable);
    EXPECT_EQ(model.row(0).price, "150.00");
    EXPECT_TRUE(model.allNewSelected());

    model.selectAllNew(false);
    EXPECT_FALSE(model.canGenerate());
    EXPECT_TRUE(model.row(1).exists) << "an existing row stays checked";
    model.setSelected(2, true);
    EXPECT_FALSE(model.allNewSelected());
    ASSERT_EQ(model.generated().rows.size(), 1);
    EXPECT_EQ(model.generated().rows.front().title, "M / Red");
}

TEST(VariantGeneratorModelTest, KeysAndCombinationsAtTheirEdges)
{
    EXPECT_EQ(combinationKey(u"S"_s, std::nullopt, std::nullopt), u"S"_s + kSep + kSep);
    EXPECT_EQ(combinationKey(std::nullopt, std::nullopt, std::nullopt), kSep + kSep);
    EXPECT_TRUE(cartesianValues({}).isEmpty());
    EXPECT_TRUE(cartesianValues({{u"S"_s}, {}}).isEmpty());
    EXPECT_EQ(cartesianValues({{u"S"_s, u"M"_s, u"L"_s}}).size(), 3);
    EXPECT_EQ(
        cartesianValues({QStringList(10, u"a"_s), QStringList(10, u"b"_s), QStringList(10, u"c"_s)})
            .size(),
        1000);

    const ProductModel product = ProductModel::fromJson(
        Json{{"id", "p"},
             {"title", "T"},
             {"variants",
              {{{"id", "a"}, {"title", "a"}, {"price", 1}},
               {{"id", "b"}, {"title", "b"}, {"price", 1}, {"option1", "S"}}}}});
    VariantGeneratorModel model({{u"S"_s, u"M"_s}}, existingCombinationKeys(product), 0);
    EXPECT_TRUE(model.row(0).exists) << "matched by S";
    EXPECT_FALSE(model.row(1).exists) << "a variant without values matches no row";
}

TEST(VariantGeneratorModelTest, PricesAreTypedDigitsAndABlankOneGeneratesAtZero)
{
    VariantGeneratorModel model({{u"S"_s, u"M"_s, u"L"_s}}, {}, 1000);
    model.setData(model.index(0, VariantGeneratorModel::priceColumn), u"1.2.3"_s, Qt::EditRole);
    model.setData(model.index(1, VariantGeneratorModel::priceColumn), u"12a.5"_s, Qt::EditRole);
    model.setData(model.index(2, VariantGeneratorModel::priceColumn), QString(), Qt::EditRole);
    model.setData(model.index(2, VariantGeneratorModel::skuColumn), u" TEE-L "_s, Qt::EditRole);
    EXPECT_EQ(model.row(1).price, "12.5") << "only digits and the point are kept";
    EXPECT_TRUE(model.generated().rows.isEmpty()) << "an unreadable price is never made 0";
    model.setData(model.index(0, VariantGeneratorModel::priceColumn), u"7"_s, Qt::EditRole);
    const VariantGeneration generation = model.generated();
    EXPECT_EQ(generation.problem, std::nullopt);
    const QList<GeneratedVariant> &rows = generation.rows;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].priceCents, 700);
    EXPECT_EQ(rows[1].priceCents, 1250);
    EXPECT_EQ(rows[2].priceCents, 0);
    EXPECT_EQ(rows[2].sku, "TEE-L");
    EXPECT_EQ(generatedVariantRequest(rows[2]).toJson(),
              Json::parse(R"({"title":"L","price":0.0,"sku":"TEE-L","barcode":null,
                  "plu_code":null,"compare_at_price":null,"cost_price":null,"taxable":true,
                  "inventory_quantity":null,"inventory_policy":"deny","option1":"L",
                  "option2":null,"option3":null,"parent_variant_id":null,"pack_quantity":null,
                  "sell_by_weight":null,"sell_by_unit":null,"weight_unit_price":null,
                  "weight_unit":null,"selling_unit":null,"tare_weight":null,
                  "base_unit_code":null,"selling_unit_code":null,"price_unit_code":null,
                  "unit_price":null,"tare_value":null,"tare_unit_code":null})"));
}

TEST(VariantGeneratorModelTest, AnUnreadablePriceHoldsTheGenerationBackWithItsReason)
{
    VariantGeneratorModel model({{u"S"_s, u"M"_s}}, {}, 1000);
    const auto price = [&model](int row, const char *typed) {
        model.setData(model.index(row, VariantGeneratorModel::priceColumn),
                      QString::fromLatin1(typed), Qt::EditRole);
    };
    const struct {
        const char *typed;
        std::optional<const char *> problem;
    } cases[] = {
        {"12.5", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", "S: Enter a number."},
        {".", "S: Enter a number."},
        {"1000000001", "S: Enter 1000000000 or less."},
        {"1.0000001", "S: Use at most 6 decimals."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        price(0, c.typed);
        const std::optional<QString> problem =
            c.problem ? std::optional(QString::fromLatin1(*c.problem)) : std::nullopt;
        EXPECT_EQ(model.priceProblem(), problem);
        // The model itself holds the generation back, whoever asks for it.
        const VariantGeneration generation = model.generated();
        EXPECT_EQ(generation.problem, problem);
        EXPECT_EQ(generation.rows.size(), problem ? 0 : 2);
    }
    // An unticked row is not generated, so its price holds nothing back.
    model.setData(model.index(0, VariantGeneratorModel::labelColumn), int(Qt::Unchecked),
                  Qt::CheckStateRole);
    EXPECT_EQ(model.priceProblem(), std::nullopt);
    EXPECT_EQ(model.generated().rows.size(), 1);
    price(1, "abc.");
    EXPECT_EQ(model.priceProblem(), u"M: Enter a number."_s);
    EXPECT_EQ(model.generated().problem, u"M: Enter a number."_s);
    EXPECT_TRUE(model.generated().rows.isEmpty());
}

TEST(VariantGeneratorModelTest, TheMessageCountsWhatWasGeneratedAndSkipped)
{
    EXPECT_EQ(generationMessage(2, 1), "Generated 2, skipped 1 (already exists?)");
    EXPECT_EQ(generationMessage(1, 0), "Generated 1 variant");
    EXPECT_EQ(generationMessage(3, 0), "Generated 3 variants");
}

TEST(VariantGeneratorModelTest, TheValueInputSplitsAtCommasAndSkipsExactRepeats)
{
    EXPECT_EQ(commitOptionValues({}, u"S, M,,L"_s), (QStringList{"S", "M", "L"}));
    EXPECT_EQ(commitOptionValues({u"S"_s, u"M"_s}, u"M"_s), (QStringList{"S", "M"}));
    EXPECT_EQ(commitOptionValues({u"Red"_s}, u"red"_s), (QStringList{"Red", "red"}));
    EXPECT_EQ(commitOptionValues({u"S"_s}, u" , "_s), std::nullopt);
}

TEST(VariantGeneratorModelTest, OptionNamesAreCheckedTrimmedAndWithoutCase)
{
    const QList<ProductOption> options{option("o1", "Size", {u"S"_s})};
    const QSet<QString> refused = otherOptionNames(options, std::nullopt);
    struct Case {
        QString name;
        std::optional<QString> error;
    };
    const std::vector<Case> cases{{u"   "_s, u"Required"_s},
                                  {QString(51, u'a'), u"Max 50 characters"_s},
                                  {QString(50, u'a'), std::nullopt},
                                  {u" size "_s, u"Name already used"_s},
                                  {u"Colour"_s, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(optionNameError(c.name, refused), c.error) << c.name.toStdString();
    EXPECT_EQ(optionNameError(u"Size"_s, otherOptionNames(options, 0)), std::nullopt)
        << "an option keeps its own name";
}

TEST(VariantGeneratorModelTest, OptionWritesSendTheWholeListNumberedFromOne)
{
    const QList<ProductOption> options{option("o1", "Size", {u"S"_s, u"M"_s}),
                                       option("o2", "Colour", {u"Red"_s})};
    EXPECT_EQ(sent(optionsWithEdit(options, std::nullopt, u"Fit"_s, {u"Slim"_s})),
              Json::parse(R"({"options":[{"name":"Size","values":["S","M"],"position":1},
                  {"name":"Colour","values":["Red"],"position":2},
                  {"name":"Fit","values":["Slim"],"position":3}]})"));
    EXPECT_EQ(sent(optionsWithEdit(options, 1, u"Color"_s, {u"Blue"_s})),
              Json::parse(R"({"options":[{"name":"Size","values":["S","M"],"position":1},
                  {"name":"Color","values":["Blue"],"position":2}]})"));
    EXPECT_EQ(sent(optionsWithout(options, u"o1"_s)),
              Json::parse(R"({"options":[{"name":"Colour","values":["Red"],"position":1}]})"));
    EXPECT_EQ(sent(optionsWithout({options[0]}, u"o1"_s)), Json::parse(R"({"options":[]})"));
}

TEST(VariantGeneratorModelTest, GeneratedDraftsReplaceALoneDraftWithoutAPriceOnly)
{
    const QList<GeneratedVariant> rows{{u"S"_s, 1250, u"TEE-S"_s, u"S"_s, {}, {}}};
    VariantDraft skuOnly;
    skuOnly.sku = u"OLD"_s;
    VariantDraft priced;
    priced.price = u"9.5"_s;
    priced.option1 = u"M"_s;
    struct Case {
        QList<VariantDraft> drafts;
        qsizetype count;
        const char *firstSku;
    };
    const std::vector<Case> cases{
        {{skuOnly}, 1, "TEE-S"}, {{priced}, 2, ""}, {{skuOnly, skuOnly}, 3, "OLD"}};
    for (const Case &c : cases) {
        const QList<VariantDraft> out = draftsWithGenerated(c.drafts, rows);
        ASSERT_EQ(out.size(), c.count);
        EXPECT_EQ(out.first().sku, QString::fromLatin1(c.firstSku));
        EXPECT_EQ(out.last().price, "12.50");
        EXPECT_EQ(out.last().option1, u"S"_s);
    }
    VariantDraft free;
    free.price = u"abc"_s;
    EXPECT_EQ(draftDefaultPriceCents({free, skuOnly, priced}), 950) << "the first price above 0";
    EXPECT_EQ(draftCombinationKeys({skuOnly, priced}),
              QSet<QString>{combinationKey(u"M"_s, std::nullopt, std::nullopt)});
}
