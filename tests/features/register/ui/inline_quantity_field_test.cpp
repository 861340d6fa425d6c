// The inline quantity box: the commit rules on their own, then the widget's focus life — a
// committed edit reports once, a refusal by the owner shows its quantity again once the box
// is left, and an outside change never overwrites what is being typed.

#include "features/register/ui/inline_quantity_field.h"

#include "support/async_test.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct InlineQuantityCase {
    const char *typed;
    int quantity;
    std::optional<int> changed;
    const char *shown;
};

// Names the case by what was typed, so test names stay the same from build to build.
void PrintTo(const InlineQuantityCase &c, std::ostream *out)
{
    *out << '"' << c.typed << "\" over " << c.quantity;
}

class InlineQuantityRules : public ::testing::TestWithParam<InlineQuantityCase> {};

TEST_P(InlineQuantityRules, CommitAsTheOwnerExpects)
{
    const InlineQuantityCase &c = GetParam();
    const InlineQuantityCommit commit =
        inlineQuantityCommit(QString::fromLatin1(c.typed), c.quantity, 9999);
    EXPECT_EQ(commit.changed, c.changed) << c.typed;
    EXPECT_EQ(commit.text, QString::fromLatin1(c.shown)) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InlineQuantityRules,
    ::testing::Values(InlineQuantityCase{"007", 3, 7, "7"}, InlineQuantityCase{"0", 3, {}, "3"},
                      InlineQuantityCase{"", 3, {}, "3"}, InlineQuantityCase{"  ", 3, {}, "3"},
                      InlineQuantityCase{"3", 3, {}, "3"}, InlineQuantityCase{" 12 ", 3, 12, "12"},
                      InlineQuantityCase{"12000", 3, 9999, "9999"},
                      InlineQuantityCase{"9999", 9999, {}, "9999"},
                      InlineQuantityCase{"-4", 3, {}, "3"}),
    [](const ::testing::TestParamInfo<InlineQuantityCase> &info) {
        return "case" + std::to_string(info.index);
    });

class InlineQuantityFieldTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        auto *column = new QVBoxLayout(&window);
        field = new InlineQuantityField(3, 9999, &window);
        other = new QLineEdit(&window);
        column->addWidget(field);
        column->addWidget(other);
        QObject::connect(field, &InlineQuantityField::quantityChanged,
                         [this](int value) { reported.append(value); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }
    void edit(const char *typed)
    {
        field->setFocus(Qt::TabFocusReason);
        drainEvents();
        EXPECT_TRUE(field->hasSelectedText()) << "typing replaces the number";
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
    }

    QWidget window;
    InlineQuantityField *field = nullptr;
    QLineEdit *other = nullptr;
    QList<int> reported;
};

} // namespace

TEST_F(InlineQuantityFieldTest, EnterCommitsOnceWithoutLeadingZerosAndLeavesTheBox)
{
    EXPECT_EQ(field->height(), 32);
    EXPECT_EQ(field->maxLength(), 4);
    edit("0a07x");
    EXPECT_EQ(field->text(), "007") << "only digits can be typed";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(reported, QList<int>{7});
    EXPECT_FALSE(field->hasFocus());
    field->setQuantity(7); // the owner took it
    EXPECT_EQ(field->text(), "7");

    // Leaving a "0" restores the quantity and reports nothing.
    edit("0");
    other->setFocus();
    EXPECT_EQ(field->text(), "7");
    // The same value reports nothing either.
    edit("7");
    other->setFocus();
    EXPECT_EQ(reported, QList<int>{7});
}

TEST_F(InlineQuantityFieldTest, ARefusedValueGivesWayToTheOwnersQuantityOnceLeft)
{
    edit("50");
    // A change from outside (the plus button) while typing keeps the typed text.
    field->setQuantity(4);
    EXPECT_EQ(field->text(), "50");
    other->setFocus();
    EXPECT_EQ(reported, QList<int>{50});
    // The owner refused 50 and still holds 4.
    EXPECT_EQ(field->text(), "4");
    field->setQuantity(5);
    EXPECT_EQ(field->text(), "5");
}
