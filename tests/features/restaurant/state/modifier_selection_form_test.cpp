// The modifier dialog's rules: what a group starts with, the lines of a group section, taps
// under single-choice, limited and open groups, and the confirmation's checks and prices.

#include "features/restaurant/orders/state/modifier_selection_form.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

struct SelectionOptionFlags {
    bool isDefault = false;
    bool active = true;
    bool gone = false; // 86'd
};

ModifierModel selectionOption(const QString &id, double price = 0, SelectionOptionFlags flags = {})
{
    return ModifierModel({.id = id,
                          .name = u"Option "_s + id,
                          .priceCents = toCents(price),
                          .isActive = flags.active,
                          .isDefault = flags.isDefault,
                          .is86d = flags.gone});
}

ModifierGroupModel selectionGroup(const QString &id, QList<ModifierModel> options, int maximum,
                                  int minimum = 0, bool required = false, int free = 0)
{
    return ModifierGroupModel({.id = id,
                               .name = u"Group "_s + id,
                               .isRequired = required,
                               .minSelections = minimum,
                               .freeSelections = free,
                               .maxSelections = maximum,
                               .modifiers = std::move(options)});
}

QStringList selectedIds(const ModifierSelectionForm &form, const QString &groupId)
{
    QStringList ids;
    for (const ModifierModel &option : form.selection(groupId))
        ids << option.id();
    return ids;
}

QList<ModifierModel> fourDefaults()
{
    QList<ModifierModel> options;
    for (const QString &id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s})
        options << selectionOption(id, 1, {.isDefault = true});
    return options;
}

} // namespace

TEST(ModifierSelectionFormTest, PreselectsAvailableActiveDefaultsUpToTheMaximum)
{
    struct Case {
        const char *name;
        int maximum;
        QStringList expected;
    };
    const Case cases[] = {
        {"single choice", 1, {u"a"_s}},
        {"two at most", 2, {u"a"_s, u"b"_s}},
        {"more than there are", 9, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"no maximum", 0, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModifierSelectionForm form({selectionGroup(u"g"_s, fourDefaults(), c.maximum)}, u"MVR"_s);
        EXPECT_EQ(selectedIds(form, u"g"_s), c.expected);
        EXPECT_FALSE(form.error());
    }

    // A default that is 86'd or inactive is neither shown nor chosen, and takes no place
    // under the maximum; a plain option is offered but not chosen.
    const ModifierGroupModel mixed = selectionGroup(
        u"m"_s,
        {selectionOption(u"gone"_s, 0, {.isDefault = true, .gone = true}),
         selectionOption(u"off"_s, 0, {.isDefault = true, .active = false}),
         selectionOption(u"plain"_s), selectionOption(u"on"_s, 0, {.isDefault = true})},
        1);
    ModifierSelectionForm form({mixed, selectionGroup(u"empty"_s, {}, 0)}, u"MVR"_s);
    EXPECT_EQ(selectedIds(form, u"m"_s), QStringList{u"on"_s});
    EXPECT_TRUE(form.selection(u"empty"_s).isEmpty());
    QStringList offered;
    for (const ModifierModel &option : ModifierSelectionForm::offeredOptions(mixed))
        offered << option.id();
    EXPECT_EQ(offered, (QStringList{u"plain"_s, u"on"_s}));
}

TEST(ModifierSelectionFormTest, SectionLinesFollowTheGroup)
{
    struct Case {
        const char *name;
        bool required;
        int minimum;
        int maximum;
        int free;
        QString hint;
        std::optional<QString> included;
    };
    const Case cases[] = {
        {"optional range", false, 1, 2, 0, u"Choose 1 to 2"_s, std::nullopt},
        {"required without minimum", true, 0, 3, 0, u"Choose 1 to 3"_s, std::nullopt},
        {"required keeps a higher minimum", true, 2, 0, 0, u"Choose 2 or more"_s, std::nullopt},
        {"open group", false, 0, 0, 2, u"Choose 0 or more"_s, u"First 2 choices included."_s},
        {"one included", false, 0, 1, 1, u"Choose 0 to 1"_s, u"First 1 choices included."_s},
        {"negative figures read as none", false, -2, -1, -1, u"Choose 0 or more"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ModifierGroupModel group = selectionGroup(u"g"_s, {selectionOption(u"a"_s)},
                                                        c.maximum, c.minimum, c.required, c.free);
        EXPECT_EQ(ModifierSelectionForm::choiceHint(group), c.hint);
        EXPECT_EQ(ModifierSelectionForm::includedHint(group), c.included);
    }

    struct LabelCase {
        double price;
        const char *label;
    };
    const LabelCase labels[] = {
        {0, "Extra cheese"},
        {0.004, "Extra cheese"}, // shows as 0.00: no surcharge
        {3.5, "Extra cheese (+USD 3.50)"},
        {5, "Extra cheese (+USD 5.00)"},
        {-1, "Extra cheese"},
    };
    for (const LabelCase &c : labels) {
        const ModifierModel cheese(
            {.id = u"x"_s, .name = u"Extra cheese"_s, .priceCents = toCents(c.price)});
        EXPECT_EQ(ModifierSelectionForm::chipLabel(cheese, u"USD"_s), QString::fromUtf8(c.label))
            << c.price;
    }
    ModifierSelectionForm form({}, u"MVR"_s);
    EXPECT_EQ(
        form.chipLabel(ModifierModel({.id = u"x"_s, .name = u"Extra cheese"_s, .priceCents = 500})),
        u"Extra cheese (+MVR 5.00)"_s);
}

TEST(ModifierSelectionFormTest, SingleChoiceGroupReplacesClearsAndMustBeAnswered)
{
    const ModifierModel small = selectionOption(u"s"_s);
    const ModifierModel large = selectionOption(u"l"_s, 2);
    ModifierSelectionForm form({selectionGroup(u"size"_s, {small, large}, 1, 0, true)}, u"MVR"_s);

    EXPECT_TRUE(form.toggle(u"size"_s, small));
    EXPECT_TRUE(form.toggle(u"size"_s, large));
    EXPECT_EQ(selectedIds(form, u"size"_s), QStringList{u"l"_s});
    EXPECT_TRUE(form.toggle(u"size"_s, large));
    EXPECT_TRUE(form.selection(u"size"_s).isEmpty());

    EXPECT_TRUE(form.canConfirm()); // it has options: the tap shows why it is refused
    EXPECT_FALSE(form.confirm());
    EXPECT_EQ(form.error(),
              u"Review selections for Group size: choose at least 1 and at most 1."_s);

    // A tap that changes the choice clears the message.
    EXPECT_TRUE(form.toggle(u"size"_s, small));
    EXPECT_FALSE(form.error());
    const auto chosen = form.confirm();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (QList<OrderItemModifier>{OrderItemModifier({.id = u"s"_s,
                                                                    .name = u"Option s"_s,
                                                                    .groupName = u"Group size"_s,
                                                                    .priceCents = 0,
                                                                    .quantity = 1})}));
}

TEST(ModifierSelectionFormTest, LimitedGroupRefusesBeyondItsMaximumOpenGroupDoesNot)
{
    const QList<ModifierModel> options = {selectionOption(u"a"_s), selectionOption(u"b"_s),
                                          selectionOption(u"c"_s)};
    ModifierSelectionForm form(
        {selectionGroup(u"top"_s, options, 2), selectionGroup(u"open"_s, options, 0)}, u"MVR"_s);
    form.toggle(u"top"_s, options[0]);
    form.toggle(u"top"_s, options[1]);

    EXPECT_FALSE(form.toggle(u"top"_s, options[2]));
    EXPECT_EQ(selectedIds(form, u"top"_s), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(form.error(), u"Choose at most 2 options for Group top."_s);

    // Removing one clears it.
    EXPECT_TRUE(form.toggle(u"top"_s, options[0]));
    EXPECT_FALSE(form.error());
    EXPECT_EQ(selectedIds(form, u"top"_s), QStringList{u"b"_s});

    for (const ModifierModel &option : options)
        EXPECT_TRUE(form.toggle(u"open"_s, option));
    EXPECT_EQ(selectedIds(form, u"open"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_FALSE(form.toggle(u"unknown"_s, options[0]));
}

TEST(ModifierSelectionFormTest, ConfirmChecksGroupsInOrderAndPricesInMenuOrder)
{
    const QList<ModifierModel> sides = {selectionOption(u"fries"_s, 2.5),
                                        selectionOption(u"salad"_s, 3),
                                        selectionOption(u"rice"_s, 4.75)};
    const QList<ModifierModel> sauces = {selectionOption(u"chili"_s, 1),
                                         selectionOption(u"mayo"_s, 0.5)};
    ModifierSelectionForm form({selectionGroup(u"sides"_s, sides, 0, 0, false, 2),
                                selectionGroup(u"sauce"_s, sauces, 0, 2),
                                selectionGroup(u"extra"_s, {selectionOption(u"egg"_s, 1)}, 3, 1)},
                               u"MVR"_s);
    // Tapped last, first, middle: menu order decides which two are included.
    form.toggle(u"sides"_s, sides[2]);
    form.toggle(u"sides"_s, sides[0]);
    form.toggle(u"sides"_s, sides[1]);
    form.toggle(u"sauce"_s, sauces[1]);

    // The first group out of bounds is named, without a maximum where it has none.
    EXPECT_FALSE(form.confirm());
    EXPECT_EQ(form.error(), u"Review selections for Group sauce: choose at least 2."_s);
    form.toggle(u"sauce"_s, sauces[0]);
    EXPECT_FALSE(form.confirm());
    EXPECT_EQ(form.error(),
              u"Review selections for Group extra: choose at least 1 and at most 3."_s);
    form.toggle(u"extra"_s, selectionOption(u"egg"_s, 1));

    const auto chosen = form.confirm();
    ASSERT_TRUE(chosen);
    const auto line = [](const char *id, const char *group, std::int64_t priceCents) {
        return OrderItemModifier({.id = QString::fromUtf8(id),
                                  .name = u"Option "_s + QString::fromUtf8(id),
                                  .groupName = u"Group "_s + QString::fromUtf8(group),
                                  .priceCents = priceCents,
                                  .quantity = 1});
    };
    EXPECT_EQ(*chosen,
              (QList<OrderItemModifier>{line("fries", "sides", 0), line("salad", "sides", 0),
                                        line("rice", "sides", 475), line("chili", "sauce", 100),
                                        line("mayo", "sauce", 50), line("egg", "extra", 100)}));
}

TEST(ModifierSelectionFormTest, GroupsWithoutChoicesToMake)
{
    // Nothing asked, nothing chosen: an empty list, not a refusal.
    {
        ModifierSelectionForm form(
            {selectionGroup(u"opt"_s, {selectionOption(u"a"_s), selectionOption(u"b"_s)}, 2)},
            u"MVR"_s);
        const auto chosen = form.confirm();
        ASSERT_TRUE(chosen);
        EXPECT_TRUE(chosen->isEmpty());
    }

    struct Case {
        const char *name;
        SelectionOptionFlags flags;
        bool required;
        int minimum;
        bool notice;
        bool canConfirm;
    };
    const Case cases[] = {
        {"required, all 86'd", {.gone = true}, true, 0, true, false},
        {"minimum 1, all 86'd", {.gone = true}, false, 1, true, false},
        {"optional, all 86'd", {.gone = true}, false, 0, true, true},
        {"required, all inactive", {.active = false}, true, 0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ModifierGroupModel group = selectionGroup(
            u"g"_s, {selectionOption(u"a"_s, 0, c.flags), selectionOption(u"b"_s, 0, c.flags)}, 1,
            c.minimum, c.required);
        EXPECT_TRUE(ModifierSelectionForm::offeredOptions(group).isEmpty());
        const std::optional<QString> expected =
            c.notice ? std::optional(u"No options available. Ask a manager to update this group."_s)
                     : std::nullopt;
        EXPECT_EQ(ModifierSelectionForm::unavailableNotice(group), expected);
        ModifierSelectionForm form({group}, u"MVR"_s);
        EXPECT_EQ(form.canConfirm(), c.canConfirm);
        // Whether or not the button is offered, the check itself holds.
        EXPECT_EQ(form.confirm().has_value(), !c.required && c.minimum == 0);
    }
}
