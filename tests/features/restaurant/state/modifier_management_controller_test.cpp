// The modifier screens' texts: a group card's summary, an option's detail line, the card key
// and the delete questions.

#include "features/restaurant/menu/state/modifier_management_controller.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

ModifierGroupModel modifierTextsGroup(Json fields)
{
    Json group{{"id", "g1"}, {"name", "Sizes"}};
    group.update(fields);
    return ModifierGroupModel::fromJson(group);
}

Json modifierTextsOptions(int count)
{
    Json options = Json::array();
    for (int i = 0; i < count; ++i)
        options.push_back(Json{{"id", "o" + std::to_string(i)}, {"name", "Option"}});
    return options;
}

} // namespace

TEST(ModifierManagementTextsTest, GroupSummaries)
{
    struct Case {
        Json fields;
        QString summary;
    };
    const QList<Case> cases{
        {Json{{"is_required", true},
              {"min_selections", 1},
              {"max_selections", 1},
              {"options", modifierTextsOptions(3)}},
         u"Required | Single choice | 1-1 selections | 3 options"_s},
        {Json{{"min_selections", 0}, {"max_selections", 1}},
         u"Optional | Single choice | 0-1 selections | 0 options"_s},
        {Json{{"selection_type", "multiple"},
              {"min_selections", 0},
              {"max_selections", nullptr},
              {"options", modifierTextsOptions(1)}},
         u"Optional | Multiple choices | 0-unlimited selections | 1 options"_s},
        {Json{{"is_required", true}, {"min_selections", 2}, {"max_selections", 4}},
         u"Required | Multiple choices | 2-4 selections | 0 options"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modifierGroupSummary(modifierTextsGroup(c.fields)), c.summary) << c.fields.dump();
}

TEST(ModifierManagementTextsTest, OptionDetailsAndQuestions)
{
    struct Case {
        Json option;
        QString detail;
    };
    const QList<Case> cases{
        {Json{{"price", 1.5}, {"is_default", true}}, u"+1.50 | Default"_s},
        {Json{{"price", 0}}, u"No charge"_s},
        {Json{{"price", 0}, {"is_default", true}, {"is86d", true}},
         u"No charge | Default | Unavailable"_s},
        {Json{{"price_adjustment", "2"}, {"is_available", false}}, u"+2.00 | Unavailable"_s},
    };
    for (const Case &c : cases) {
        Json option{{"id", "o1"}, {"name", "Large"}};
        option.update(c.option);
        EXPECT_EQ(modifierOptionDetail(ModifierModel::fromJson(option)), c.detail)
            << c.option.dump();
    }

    const ModifierGroupModel group = modifierTextsGroup(Json{
        {"name", "<b>Sizes</b>"}, {"options", Json::array({{{"id", "o1"}, {"name", "Large"}}})}});
    const ModifierDeleteQuestion ofGroup = modifierDeleteQuestion(group, std::nullopt);
    EXPECT_EQ(ofGroup.title, u"Delete group?"_s);
    EXPECT_EQ(ofGroup.body,
              u"<b>Sizes</b>\nGroups assigned to menu items must be unassigned first."_s);
    const ModifierDeleteQuestion ofOption = modifierDeleteQuestion(group, group.modifiers().at(0));
    EXPECT_EQ(ofOption.title, u"Delete option?"_s);
    EXPECT_EQ(ofOption.body, u"Large"_s);

    EXPECT_EQ(modifierCardKey(u"21"_s, u"g1"_s), u"21:g1"_s);
    EXPECT_NE(modifierCardKey(u"21"_s, u"g1"_s), modifierCardKey(u"22"_s, u"g1"_s));
}
