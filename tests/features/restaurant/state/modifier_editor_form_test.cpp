// The modifier editor's form: the start values of each mode, the selection fields following
// the mode and the Required switch, the checks of typed numbers, and the bodies sent.

#include "features/restaurant/menu/state/modifier_editor_form.h"

#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

ModifierGroupModel modifierFormGroup(const char *json)
{
    return ModifierGroupModel::fromJson(Json::parse(json));
}

const char *const kModifierFormSizes = R"({"id": "g1", "name": "Sizes", "is_required": true,
    "min_selections": 1, "max_selections": 1, "options": [
        {"id": "o1", "name": "Small", "price": 0, "sort_order": 0},
        {"id": "o2", "name": "Large", "price": 1.5, "sort_order": 1, "is_default": true},
        {"id": "o3", "name": "Huge", "price": 3, "sort_order": 2, "is86d": true}]})";

const char *const kModifierFormUnlimited = R"({"id": "g2", "name": "Toppings",
    "selection_type": "multiple", "min_selections": 0, "max_selections": null})";

} // namespace

TEST(ModifierEditorFormTest, ANewGroupOpensSingleOptionalAndSendsItsDefaults)
{
    ModifierEditorForm form(std::nullopt, std::nullopt, false);
    EXPECT_EQ(form.title(), u"New modifier group"_s);
    EXPECT_EQ(form.nameLabel(), u"Group name"_s);
    EXPECT_EQ(form.nameHint(), u"e.g. Choose a size"_s);
    EXPECT_TRUE(form.single());
    EXPECT_FALSE(form.required());
    EXPECT_EQ(form.minimum(), u"0"_s);
    EXPECT_EQ(form.maximum(), u"1"_s);
    EXPECT_EQ(form.groupId(), std::nullopt);

    EXPECT_EQ(form.check().name, u"Enter a name"_s);
    form.setName(u"   "_s);
    EXPECT_EQ(form.check().name, u"Enter a name"_s) << "spaces alone are no name";
    form.setName(u"  Sauces "_s);
    ASSERT_TRUE(form.check().passed());
    EXPECT_EQ(form.body().dump(), R"({"name":"Sauces","selection_type":"single",)"
                                  R"("min_selections":0,"max_selections":1,"is_required":false})");
}

TEST(ModifierEditorFormTest, AGroupWithoutALimitOpensInMultipleWithABlankMaximum)
{
    ModifierEditorForm form(modifierFormGroup(kModifierFormUnlimited), std::nullopt, false);
    EXPECT_EQ(form.title(), u"Edit modifier group"_s);
    EXPECT_EQ(form.name(), u"Toppings"_s);
    EXPECT_FALSE(form.single());
    EXPECT_EQ(form.maximum(), QString());
    EXPECT_EQ(form.groupId(), u"g2"_s);
    ASSERT_TRUE(form.check().passed()) << "blank in multiple mode is no limit";
    EXPECT_EQ(form.body()["max_selections"], Json()) << "sent as null";
    EXPECT_EQ(form.body()["selection_type"], "multiple");

    form.setMaximum(u"2"_s);
    form.setMinimum(u"3"_s);
    EXPECT_EQ(form.check().maximum, u"Must be at least the minimum and 1"_s);
    form.setMinimum(u"0"_s);
    form.setMaximum(u"0"_s);
    EXPECT_EQ(form.check().maximum, u"Must be at least the minimum and 1"_s);

    // Back to single: both texts reset, even a larger minimum.
    form.setMinimum(u"4"_s);
    form.setSingle(true);
    EXPECT_EQ(form.maximum(), u"1"_s);
    EXPECT_EQ(form.minimum(), u"0"_s);
    form.setSingle(false);
    EXPECT_EQ(form.maximum(), u"1"_s) << "multiple changes no text";
    form.setRequired(true);
    form.setSingle(true);
    EXPECT_EQ(form.minimum(), u"1"_s);
}

TEST(ModifierEditorFormTest, TheMinimumFollowsRequiredAndTheMode)
{
    struct Case {
        bool required;
        bool single;
        QString minimum;
        std::optional<QString> message;
    };
    const QList<Case> cases{
        {true, true, u"0"_s, u"Enter 1 to 1"_s},
        {true, true, u"2"_s, u"Enter 1 to 1"_s},
        {true, true, u"1"_s, std::nullopt},
        {false, true, u"0"_s, std::nullopt},
        {false, true, u"2"_s, u"Enter 0 to 1"_s},
        {true, false, u"0"_s, u"Enter 1 or more"_s},
        {false, false, u"-1"_s, u"Enter 0 or more"_s},
        {false, false, u"1.5"_s, u"Enter 0 or more"_s},
        {false, false, u"x"_s, u"Enter 0 or more"_s},
    };
    for (const Case &c : cases) {
        ModifierEditorForm form(modifierFormGroup(kModifierFormUnlimited), std::nullopt, false);
        form.setName(u"Toppings"_s);
        form.setSingle(c.single);
        form.setRequired(c.required);
        form.setMinimum(c.minimum);
        if (!c.single)
            form.setMaximum(QString());
        EXPECT_EQ(form.check().minimum, c.message)
            << c.minimum.toStdString() << " required " << c.required << " single " << c.single;
    }

    ModifierEditorForm form(std::nullopt, std::nullopt, false);
    form.setRequired(true);
    EXPECT_EQ(form.minimum(), u"1"_s) << "Required lifts a minimum of 0";
    form.setRequired(false);
    EXPECT_EQ(form.minimum(), u"1"_s) << "turning it off changes nothing";
    form.setSingle(false);
    form.setMinimum(u"3"_s);
    form.setRequired(true);
    EXPECT_EQ(form.minimum(), u"3"_s) << "a minimum of 1 or more stays";
}

TEST(ModifierEditorFormTest, OptionsOpenFromTheirGroupAndSendTypedNumbers)
{
    const ModifierGroupModel group = modifierFormGroup(kModifierFormSizes);
    ModifierEditorForm added(group, std::nullopt, true);
    EXPECT_EQ(added.title(), u"Add modifier option"_s);
    EXPECT_EQ(added.nameLabel(), u"Option name"_s);
    EXPECT_EQ(added.nameHint(), u"e.g. Extra cheese"_s);
    EXPECT_EQ(added.price(), u"0.00"_s);
    EXPECT_EQ(added.position(), u"3"_s) << "goes last";
    EXPECT_FALSE(added.isDefault());
    EXPECT_TRUE(added.available());
    EXPECT_EQ(added.groupId(), u"g1"_s);
    EXPECT_EQ(added.optionId(), std::nullopt);

    ModifierEditorForm edited(group, group.modifiers().at(2), true);
    EXPECT_EQ(edited.title(), u"Edit modifier option"_s);
    EXPECT_EQ(edited.name(), u"Huge"_s);
    EXPECT_EQ(edited.price(), u"3.00"_s);
    EXPECT_EQ(edited.position(), u"2"_s);
    EXPECT_FALSE(edited.available()) << "an unavailable option opens switched off";
    EXPECT_EQ(edited.optionId(), u"o3"_s);

    for (const QString &price :
         {u"-1"_s, u"abc"_s, u"inf"_s, u"1e999"_s, u"1000000000.01"_s, QString()}) {
        added.setPrice(price);
        EXPECT_EQ(added.check().price, u"Enter a price of 0 or more"_s) << price.toStdString();
    }
    for (const QString &position : {u"-1"_s, u"1.5"_s, QString()}) {
        added.setPosition(position);
        EXPECT_EQ(added.check().position, u"Enter 0 or more"_s) << position.toStdString();
    }
    added.setName(u" Extra shot "_s);
    added.setPrice(u"1.5"_s);
    added.setPosition(u"4"_s);
    added.setDefault(true);
    added.setAvailable(false);
    ASSERT_TRUE(added.check().passed());
    EXPECT_EQ(added.body().dump(), R"({"name":"Extra shot","price_adjustment":1.5,"position":4,)"
                                   R"("is_default":true,"is_available":false})");
    // Typed decimals past the cent are rounded once, as every amount is.
    added.setPrice(u"0.125"_s);
    EXPECT_EQ(fieldOf(added.body(), "price_adjustment").dump(), "0.13");
    // On the digits as typed: 2.675 and 1.005 lie just below their halves as doubles.
    for (const auto &[typed, sent] :
         {std::pair{u"2.675"_s, "2.68"}, std::pair{u"1.005"_s, "1.01"}}) {
        added.setPrice(typed);
        EXPECT_EQ(fieldOf(added.body(), "price_adjustment").dump(), sent) << sent;
    }
}
