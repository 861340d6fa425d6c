// The section and dialog building blocks as drawn offscreen: what a text field starts with, a
// masked field's one line, a dialog card without subtitle, and controls without a callback.

#include "features/admin_settings/ui/admin_settings_blocks.h"

#include "support/shown_texts.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

TEST(AdminSettingsBlocks, TextFieldsStartWithTheValuesTextAndReportEveryKeystroke)
{
    struct Case {
        Json value;
        QString shown;
    } cases[] = {{Json(12.5), u"12.5"_s},
                 {Json(7), u"7"_s},
                 {Json(), QString()},
                 {Json("acct_1"), u"acct_1"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump());
        PaymentTextField field(u"Account"_s, c.value, {});
        EXPECT_EQ(field.text(), c.shown);
    }

    QStringList typed;
    PaymentTextFieldOptions masked;
    masked.masked = true;
    masked.maxLines = 3;
    PaymentTextField secret(
        u"Secret key"_s, Json("sk"), [&typed](QString text) { typed << text; }, masked);
    EXPECT_FALSE(secret.isMultiLine()) << "a masked field keeps one line";
    auto *line = secret.findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    QTest::keyClicks(line, u"_9"_s);
    EXPECT_EQ(typed, (QStringList{u"sk_"_s, u"sk_9"_s}));

    PaymentTextFieldOptions notes;
    notes.maxLines = 3;
    notes.wide = true;
    PaymentTextField wide(u"Instructions"_s, Json("Pay at the counter"), {}, notes);
    EXPECT_TRUE(wide.isMultiLine());
    EXPECT_EQ(wide.width(), kSectionWideControlWidth);
    EXPECT_EQ(2 * kSectionControlWidth + 20, kSectionWideControlWidth);
}

TEST(AdminSettingsBlocks, ControlsWithoutACallbackAreDisabled)
{
    PaymentSwitchRow row(u"Enable"_s, u"Take card payments"_s, true, {});
    EXPECT_TRUE(row.toggle()->isChecked());
    EXPECT_FALSE(row.toggle()->isEnabled());
    DialogSwitch toggle(u"Active"_s, std::nullopt, false, {}, 260);
    EXPECT_FALSE(toggle.toggle()->isEnabled());

    ActionBand idle(LineIcon::play, u"Process abandoned carts now"_s, u"Process"_s, {});
    EXPECT_FALSE(idle.findChild<QPushButton *>()->isEnabled());
    int runs = 0;
    ActionBand ready(LineIcon::play, u"Process abandoned carts now"_s, u"Process"_s,
                     [&runs] { ++runs; });
    QTest::mouseClick(ready.findChild<QPushButton *>(), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST(AdminSettingsBlocks, ADialogCardStartsExpandedAndShowsItsTitleAloneWithoutSubtitle)
{
    auto *name = new QLineEdit;
    DialogSectionCard card(520, u"Rate"_s, std::nullopt, {new DialogTextField(name, u"Name"_s)});
    auto *header = card.findChild<QToolButton *>(u"adminSettingsDialogCardHeader"_s);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), u"Rate"_s);
    EXPECT_TRUE(card.isExpanded());
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(card.isExpanded());

    DialogSectionCard titled(520, u"Rate"_s, u"Applied at checkout"_s, {});
    EXPECT_EQ(titled.findChild<QToolButton *>()->text(), u"Rate\nApplied at checkout"_s);
}
