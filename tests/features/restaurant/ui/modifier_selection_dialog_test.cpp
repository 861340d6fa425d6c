// The modifier dialog offscreen: chip taps under single-choice and limited groups, the notice
// and disabled "Add to Order" of a required group with nothing left, and what the awaited
// dialog hands back on Cancel and on Add to Order.

#include "features/restaurant/orders/ui/modifier_selection_dialog.h"

#include "features/restaurant/orders/state/modifier_selection_form.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

ModifierModel dialogOption(const QString &id, const QString &name, double price = 0,
                           bool isDefault = false, bool gone = false)
{
    return ModifierModel({.id = id,
                          .name = name,
                          .priceCents = toCents(price),
                          .isDefault = isDefault,
                          .is86d = gone});
}

MenuItemModel dialogBurger()
{
    return MenuItemModel({.id = u"I1"_s, .name = u"Reef <b>Burger</b>"_s, .priceCents = 8500});
}

// Size: one of three, required. Toppings: two at most, the first one included.
QList<ModifierGroupModel> burgerGroups()
{
    return {
        ModifierGroupModel({.id = u"size"_s,
                            .name = u"Size"_s,
                            .description = u"Patty <i>weight</i>"_s,
                            .isRequired = true,
                            .maxSelections = 1,
                            .modifiers = {dialogOption(u"s"_s, u"Single"_s, 0, true),
                                          dialogOption(u"d"_s, u"Double"_s, 25),
                                          dialogOption(u"t"_s, u"Triple"_s, 40)}}),
        ModifierGroupModel({.id = u"top"_s,
                            .name = u"Toppings"_s,
                            .freeSelections = 1,
                            .maxSelections = 2,
                            .modifiers = {dialogOption(u"cheese"_s, u"Extra cheese"_s, 5),
                                          dialogOption(u"egg"_s, u"Fried egg"_s, 7.5),
                                          dialogOption(u"onion"_s, u"Onion rings"_s, 3.5),
                                          dialogOption(u"bacon"_s, u"Bacon"_s, 12, false, true)}}),
    };
}

class ModifierSelectionDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        host.resize(900, 700);
        host.show();
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    std::unique_ptr<ModifierSelectionDialog> open(QList<ModifierGroupModel> groups)
    {
        auto dialog = std::make_unique<ModifierSelectionDialog>(dialogBurger(), std::move(groups),
                                                                u"MVR"_s, &host);
        dialog->show();
        drainEvents();
        return dialog;
    }

    // Awaits the dialog as order entry does; `result` is set once it ends.
    ModifierSelectionDialog *openAwaited(bool &ended,
                                         std::optional<QList<OrderItemModifier>> &result)
    {
        startDetached(
            [](QWidget *parent, bool &done,
               std::optional<QList<OrderItemModifier>> &out) -> QCoro::Task<> {
                auto showing =
                    showModifierSelectionDialog(parent, dialogBurger(), burgerGroups(), u"MVR"_s);
                out = co_await std::move(showing);
                done = true;
            }(&host, ended, result),
            u"test modifier dialog"_s);
        ModifierSelectionDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = host.findChild<ModifierSelectionDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    QWidget host;
};

QLabel *groupLabel(QWidget *dialog, const QString &objectName)
{
    return dialog->findChild<QLabel *>(objectName);
}

TEST_F(ModifierSelectionDialogTest, ChipTapsFollowTheGroupsLimits)
{
    auto dialog = open(burgerGroups());
    EXPECT_EQ(dialog->windowTitle(), u"Reef <b>Burger</b>"_s);
    EXPECT_EQ(dialog->findChild<QLabel *>(u"modifierDialogTitle"_s)->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog->width(), 448);
    QAbstractButton *single = dialog->chip(u"size"_s, u"s"_s);
    QAbstractButton *triple = dialog->chip(u"size"_s, u"t"_s);
    ASSERT_TRUE(single && triple);
    EXPECT_TRUE(single->isChecked()); // the default
    EXPECT_EQ(dialog->chip(u"top"_s, u"bacon"_s), nullptr) << "86'd: no chip";
    EXPECT_EQ(dialog->chip(u"top"_s, u"cheese"_s)->text(), u"Extra cheese (+MVR 5.00)"_s);
    EXPECT_EQ(dialog->chip(u"top"_s, u"onion"_s)->text(), u"Onion rings (+MVR 3.50)"_s);
    EXPECT_EQ(single->text(), u"Single"_s);
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    saveSnapshot(dialog.get(), "order_modifier_dialog");

    // Single choice: a second tap replaces the first.
    QTest::mouseClick(triple, Qt::LeftButton);
    EXPECT_TRUE(triple->isChecked());
    EXPECT_FALSE(single->isChecked());

    // Two at most: the third tap changes nothing and says why.
    QAbstractButton *cheese = dialog->chip(u"top"_s, u"cheese"_s);
    QAbstractButton *egg = dialog->chip(u"top"_s, u"egg"_s);
    QAbstractButton *onion = dialog->chip(u"top"_s, u"onion"_s);
    QTest::mouseClick(cheese, Qt::LeftButton);
    QTest::mouseClick(egg, Qt::LeftButton);
    QTest::mouseClick(onion, Qt::LeftButton);
    EXPECT_FALSE(onion->isChecked());
    EXPECT_TRUE(cheese->isChecked() && egg->isChecked());
    EXPECT_EQ(dialog->form().selection(u"top"_s).size(), 2);
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(dialog->errorLabel()->text(), u"Choose at most 2 options for Toppings."_s);
    EXPECT_EQ(dialog->errorLabel()->textFormat(), Qt::PlainText);
    saveSnapshot(dialog.get(), "order_modifier_dialog_limit");

    QTest::mouseClick(egg, Qt::LeftButton);
    EXPECT_FALSE(dialog->errorLabel()->isVisible());
    EXPECT_FALSE(egg->isChecked());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ModifierSelectionDialogTest, RequiredGroupWithNothingLeftCannotBeAdded)
{
    QList<ModifierGroupModel> groups = burgerGroups();
    groups.append(
        ModifierGroupModel({.id = u"sauce"_s,
                            .name = u"Sauce"_s,
                            .isRequired = true,
                            .modifiers = {dialogOption(u"bbq"_s, u"BBQ"_s, 0, true, true)}}));
    auto dialog = open(groups);

    QLabel *notice = groupLabel(dialog.get(), u"modifierGroupNotice"_s);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), u"No options available. Ask a manager to update this group."_s);
    EXPECT_EQ(dialog->chip(u"sauce"_s, u"bbq"_s), nullptr);
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    // Taps elsewhere do not bring it back.
    QTest::mouseClick(dialog->chip(u"top"_s, u"egg"_s), Qt::LeftButton);
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->result());
    saveSnapshot(dialog.get(), "order_modifier_dialog_unavailable");
}

TEST_F(ModifierSelectionDialogTest, AwaitedDialogGivesNothingOnCancelAndThePricedListOnAdd)
{
    {
        bool ended = false;
        std::optional<QList<OrderItemModifier>> result;
        ModifierSelectionDialog *dialog = openAwaited(ended, result);
        ASSERT_TRUE(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return ended; }));
        EXPECT_FALSE(result);
    }

    bool ended = false;
    std::optional<QList<OrderItemModifier>> result;
    ModifierSelectionDialog *dialog = openAwaited(ended, result);
    ASSERT_TRUE(dialog);
    // Tapped onion before cheese: cheese is first in the menu, so it is the included one.
    QTest::mouseClick(dialog->chip(u"size"_s, u"d"_s), Qt::LeftButton);
    QTest::mouseClick(dialog->chip(u"top"_s, u"onion"_s), Qt::LeftButton);
    QTest::mouseClick(dialog->chip(u"top"_s, u"cheese"_s), Qt::LeftButton);
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    ASSERT_TRUE(result);
    const auto line = [](const QString &id, const QString &name, const QString &group,
                         std::int64_t priceCents) {
        return OrderItemModifier(
            {.id = id, .name = name, .groupName = group, .priceCents = priceCents, .quantity = 1});
    };
    EXPECT_EQ(*result,
              (QList<OrderItemModifier>{line(u"d"_s, u"Double"_s, u"Size"_s, 2500),
                                        line(u"cheese"_s, u"Extra cheese"_s, u"Toppings"_s, 0),
                                        line(u"onion"_s, u"Onion rings"_s, u"Toppings"_s, 350)}));
}

TEST_F(ModifierSelectionDialogTest, EmptyRequiredGroupIsReviewedAndSmallWindowKeepsItsInsets)
{
    host.resize(400, 360);
    QList<ModifierGroupModel> groups = burgerGroups();
    groups[0] = groups[0].copyWith(
        {.modifiers = QList<ModifierModel>{dialogOption(u"s"_s, u"Single"_s),
                                           dialogOption(u"d"_s, u"Double"_s, 25)}});
    auto dialog = open(groups);
    EXPECT_EQ(dialog->width(), 400 - 2 * 16);
    EXPECT_LE(dialog->height(), 360 - 2 * 24);
    auto *scroll = dialog->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the groups scroll";
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    EXPECT_TRUE(dialog->addButton()->isEnabled());
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->result());
    EXPECT_EQ(dialog->errorLabel()->text(),
              u"Review selections for Size: choose at least 1 and at most 1."_s);
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "the message is brought into view";
}

} // namespace
} // namespace kelvra::test
