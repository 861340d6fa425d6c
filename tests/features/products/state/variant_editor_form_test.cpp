// The variant editor's rules without its widgets: start values from the stored variant, the
// unit family kept, the checks, and the body the result becomes for an add and an update.

#include "features/products/state/variant_editor_form.h"

#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

VariantModel storedVariant(Json fields)
{
    Json base{{"id", "v1"}, {"title", "Loose"}, {"price", 12.5}};
    for (auto &[key, value] : fields.items())
        base[key] = value;
    return VariantModel::fromJson(base);
}

Json addBody(const VariantEditorForm &form, bool derivedPackCosts = false)
{
    return form.result(derivedPackCosts).request.toJson();
}

// The keys the repository sends: nulls are dropped before the request leaves.
Json sentKeys(Json body)
{
    Json out = Json::object();
    for (auto &[key, value] : body.items()) {
        if (!value.is_null())
            out[key] = value;
    }
    return out;
}

VariantModel parent()
{
    return storedVariant(Json{{"id", "base"}, {"title", "Single"}});
}

} // namespace

TEST(VariantEditorFormTest, AVariantStoredOutOfLineWithItsBaseOpensInTheBasesFamily)
{
    const VariantEditorForm form(
        storedVariant(
            Json{{"sell_by_unit", true}, {"base_unit_code", "kg"}, {"selling_unit_code", "ml"}}),
        {}, {});
    EXPECT_EQ(form.baseUnitCode(), "kg");
    EXPECT_EQ(form.sellingUnitCode(), "kg");
    EXPECT_EQ(form.priceUnitCode(), "kg");
    EXPECT_EQ(form.tareUnitCode(), "kg");
    EXPECT_EQ(form.price, "12.50");
    EXPECT_EQ(form.weightUnitPrice, "12.50") << "the price stands in for a missing unit price";
}

TEST(VariantEditorFormTest, ChangingTheBaseKeepsOrResetsTheOtherUnits)
{
    VariantEditorForm form(std::nullopt, {}, {});
    form.setSellingUnitCode(u"g"_s);
    form.setBaseUnitCode(u"lb"_s);
    EXPECT_EQ(form.sellingUnitCode(), "g") << "lb and g are both weights";
    form.setBaseUnitCode(u"ml"_s);
    EXPECT_EQ(form.sellingUnitCode(), "ml");
    EXPECT_EQ(form.priceUnitCode(), "ml");
    EXPECT_EQ(form.tareUnitCode(), "ml");
    EXPECT_FALSE(form.selectedUnitIsWeight());
}

TEST(VariantEditorFormTest, ANewVariantStartsAsACountItemThatStopsAtZero)
{
    VariantEditorForm form(std::nullopt, {}, {});
    form.title = u"Plain"_s;
    form.price = u"0"_s;
    EXPECT_FALSE(form.validate().any()) << "a price of 0 is accepted";
    EXPECT_EQ(sentKeys(addBody(form)), Json::parse(R"({"title":"Plain","price":0,"taxable":true,
        "inventory_policy":"deny","sell_by_weight":false,"sell_by_unit":false})"));
}

TEST(VariantEditorFormTest, AUnitItemSendsItsUnitsAndOnlyAWeighedOneATare)
{
    struct Case {
        const char *unit;
        const char *tare;
        Json expected;
    };
    const std::vector<Case> cases{
        {"each", "0.1", Json::parse(R"({"title":"Rope","price":3,"plu_code":"4011",
            "taxable":true,"inventory_policy":"deny","sell_by_weight":false,"sell_by_unit":true,
            "base_unit_code":"each","selling_unit_code":"each","price_unit_code":"each",
            "unit_price":2.5})")},
        {"kg", "0.1", Json::parse(R"({"title":"Rope","price":3,"plu_code":"4011",
            "taxable":true,"inventory_policy":"deny","sell_by_weight":true,"sell_by_unit":true,
            "weight_unit_price":2.5,"weight_unit":"kg","tare_weight":0.1,"base_unit_code":"kg",
            "selling_unit_code":"kg","price_unit_code":"kg","unit_price":2.5,"tare_value":0.1,
            "tare_unit_code":"kg"})")},
        {"ml", "0.1", Json::parse(R"({"title":"Rope","price":3,"plu_code":"4011",
            "taxable":true,"inventory_policy":"deny","sell_by_weight":false,"sell_by_unit":true,
            "base_unit_code":"ml","selling_unit_code":"ml","price_unit_code":"ml",
            "unit_price":2.5})")},
    };
    for (const Case &c : cases) {
        VariantEditorForm form(std::nullopt, {}, {});
        form.title = u" Rope "_s;
        form.price = u"3"_s;
        form.sellByUnit = true;
        form.pluCode = u"4011"_s;
        form.weightUnitPrice = u"2.5"_s;
        form.tareWeight = QString::fromLatin1(c.tare);
        form.setBaseUnitCode(QString::fromLatin1(c.unit));
        EXPECT_FALSE(form.validate().any()) << c.unit;
        EXPECT_EQ(sentKeys(addBody(form)), c.expected) << c.unit;
    }
}

TEST(VariantEditorFormTest, TheChecksNameEachFieldThatFails)
{
    struct Case {
        const char *what;
        std::function<void(VariantEditorForm &)> change;
        std::optional<QString> VariantFormErrors::*field;
        const char *message; // none: passes
    };
    const std::vector<Case> cases{
        {"blank title", [](auto &f) { f.title = u"  "_s; }, &VariantFormErrors::title, "Required"},
        {"two points", [](auto &f) { f.price = u"1.2.3"_s; }, &VariantFormErrors::price,
         "Enter a valid price"},
        {"bad cost", [](auto &f) { f.costPrice = u"."_s; }, &VariantFormErrors::cost,
         "Enter a valid cost"},
        {"pack of 0", [](auto &f) { f.packQuantity = u"0"_s; }, &VariantFormErrors::packSize,
         "Enter 1–10000"},
        {"pack of 10001", [](auto &f) { f.packQuantity = u"10001"_s; },
         &VariantFormErrors::packSize, "Enter 1–10000"},
        {"pack of 10000", [](auto &f) { f.packQuantity = u"10000"_s; },
         &VariantFormErrors::packSize, nullptr},
        {"pack of 1", [](auto &f) { f.packQuantity = u"1"_s; }, &VariantFormErrors::packSize,
         nullptr},
        {"no parent", [](auto &f) { f.parentVariantId = u"gone"_s; }, &VariantFormErrors::parent,
         "Pick a parent"},
        {"unit price 0",
         [](auto &f) {
             f.sellByUnit = true;
             f.weightUnitPrice = u"0"_s;
         },
         &VariantFormErrors::unitPrice, "Required for unit items"},
        {"unit price off the unit item", [](auto &f) { f.weightUnitPrice = u"0"_s; },
         &VariantFormErrors::unitPrice, nullptr},
    };
    for (const Case &c : cases) {
        VariantEditorForm form(std::nullopt, {}, {parent()});
        form.title = u"Six pack"_s;
        form.price = u"10"_s;
        form.setPack(true);
        form.parentVariantId = u"base"_s;
        form.packQuantity = u"6"_s;
        c.change(form);
        const VariantFormErrors errors = form.validate();
        if (c.message)
            EXPECT_EQ(errors.*c.field, QString::fromUtf8(c.message)) << c.what;
        else
            EXPECT_EQ(errors.*c.field, std::nullopt) << c.what;
    }
}

// A figure that does not read is named beside its field, never sent as 0 or left out.
TEST(VariantEditorFormTest, AFigureThatDoesNotReadIsNamedNotSentAsZeroOrLeftOut)
{
    struct Case {
        const char *what;
        std::function<void(VariantEditorForm &)> change;
        std::optional<QString> VariantFormErrors::*field;
        const char *message; // none: passes
    };
    const std::vector<Case> cases{
        {"price past the shop's range", [](auto &f) { f.price = u"1000000001"_s; },
         &VariantFormErrors::price, "Enter a valid price"},
        {"cost past the shop's range", [](auto &f) { f.costPrice = u"1000000001"_s; },
         &VariantFormErrors::cost, "Enter a valid cost"},
        {"unit price past the shop's range", [](auto &f) { f.weightUnitPrice = u"1000000001"_s; },
         &VariantFormErrors::unitPrice, "Required for unit items"},
        {"opening stock past a billion", [](auto &f) { f.openingQuantity = u"99999999999"_s; },
         &VariantFormErrors::opening, "Enter 1000000000 or less."},
        {"opening stock of 12", [](auto &f) { f.openingQuantity = u"12"_s; },
         &VariantFormErrors::opening, nullptr},
        {"a tare of two points", [](auto &f) { f.tareWeight = u"0.1.2"_s; },
         &VariantFormErrors::tare, "Enter a number."},
        {"a tare of a seventh decimal", [](auto &f) { f.tareWeight = u"0.0000001"_s; },
         &VariantFormErrors::tare, "Use at most 6 decimals."},
        {"a tare of 0.05", [](auto &f) { f.tareWeight = u"0.05"_s; }, &VariantFormErrors::tare,
         nullptr},
        {"a tare off a weighed item",
         [](auto &f) {
             f.tareWeight = u"0.1.2"_s;
             f.setBaseUnitCode(u"each"_s);
         },
         &VariantFormErrors::tare, nullptr},
    };
    for (const Case &c : cases) {
        VariantEditorForm form(std::nullopt, {}, {});
        form.title = u"Rope"_s;
        form.price = u"3"_s;
        form.sellByUnit = true;
        form.weightUnitPrice = u"2.5"_s;
        form.setBaseUnitCode(u"kg"_s);
        c.change(form);
        const VariantFormErrors errors = form.validate();
        if (c.message)
            EXPECT_EQ(errors.*c.field, QString::fromUtf8(c.message)) << c.what;
        else
            EXPECT_EQ(errors.*c.field, std::nullopt) << c.what;
        EXPECT_EQ(errors.any(), c.message != nullptr) << c.what;
    }
}

TEST(VariantEditorFormTest, ADerivedCostNeedsThePackItWasChosenFor)
{
    VariantEditorForm form(std::nullopt, {}, {parent()});
    form.title = u"Six pack"_s;
    form.price = u"10"_s;
    form.setPack(true);
    form.costMode = u"derived"_s;
    form.packagingCost = u"1.5"_s;
    form.setPack(false);
    EXPECT_EQ(form.saveRefusal(true), u"Derived cost requires a linked pack variant."_s);
    EXPECT_EQ(form.saveRefusal(false), std::nullopt) << "without derived pack costs it saves";

    form.setPack(true);
    form.parentVariantId = u"base"_s;
    form.packQuantity = u"6"_s;
    form.openingQuantity = u"5"_s;
    const Json body = sentKeys(addBody(form, true));
    EXPECT_EQ(fieldOf(body, "cost_mode"), "derived");
    EXPECT_EQ(fieldOf(body, "packaging_cost"), 1.5);
    EXPECT_FALSE(body.contains("cost_price"));
    EXPECT_FALSE(body.contains("inventory_quantity")) << "a pack holds no stock of its own";
    EXPECT_EQ(fieldOf(body, "parent_variant_id"), "base");
    EXPECT_EQ(fieldOf(body, "pack_quantity"), 6);
}

TEST(VariantEditorFormTest, EditingADerivedPackResendsItsStoredCostWithoutACostMode)
{
    const VariantModel pack = storedVariant(Json{{"cost_mode", "derived"},
                                                 {"cost_price", 7.25},
                                                 {"packaging_cost", 1.5},
                                                 {"is_pack_variant", true},
                                                 {"parent_variant_id", "base"},
                                                 {"pack_quantity", 6}});
    VariantEditorForm form(pack, {}, {parent()});
    EXPECT_TRUE(form.costReadOnly());
    form.costPrice = u"99"_s;
    form.costMode = u"manual"_s;
    const Json body = sentKeys(form.result(true).toUpdateRequest(pack).toJson());
    EXPECT_EQ(fieldOf(body, "cost_price"), 7.25);
    EXPECT_FALSE(body.contains("cost_mode"));
    EXPECT_FALSE(body.contains("packaging_cost"));
    EXPECT_FALSE(body.contains("inventory_quantity"));
    EXPECT_FALSE(body.contains("position"));
}

TEST(VariantEditorFormTest, PoliciesAndOptionValuesAreKeptAsStored)
{
    for (const char *policy : {"", "later", "deny"}) {
        const VariantEditorForm form(storedVariant(Json{{"inventory_policy", policy}}), {}, {});
        EXPECT_EQ(form.inventoryPolicy, "deny") << policy;
    }
    VariantEditorForm form(storedVariant(Json{{"option1", "XL"}, {"option2", " "}}), {}, {});
    form.writeOption(2, u" Red "_s);
    form.writeOption(3, u"ignored"_s);
    const Json body = addBody(form);
    EXPECT_EQ(fieldOf(body, "option1"), "XL");
    EXPECT_TRUE(fieldOf(body, "option2").is_null()) << "a blank value is absent";
    EXPECT_EQ(fieldOf(body, "option3"), " Red ") << "kept untrimmed";
}
