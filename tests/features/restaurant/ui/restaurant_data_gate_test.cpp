// The data gate's three faces by its two flags, and the retry button of the empty face.

#include "ui_common/themed_widget_test.h"

#include "features/restaurant/common/ui/restaurant_data_gate.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class RestaurantDataGateTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
};

} // namespace

TEST_F(RestaurantDataGateTest, LoadedContentWinsOverASpinnerAndTheEmptyFaceRetries)
{
    struct Case {
        bool isLoading;
        bool hasLoaded;
        RestaurantDataGate::Face face;
    };
    const Case cases[] = {
        {true, true, RestaurantDataGate::Face::content}, // a reload never blanks the content
        {false, true, RestaurantDataGate::Face::content},
        {true, false, RestaurantDataGate::Face::loading},
        {false, false, RestaurantDataGate::Face::empty},
    };
    int retries = 0;
    auto *content = new QLabel(QStringLiteral("Tables"));
    RestaurantDataGate gate(
        false, false, [&retries] { ++retries; }, content);
    gate.resize(480, 320);
    gate.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gate));
    for (const Case &c : cases) {
        gate.setFlags(c.isLoading, c.hasLoaded);
        EXPECT_EQ(gate.face(), c.face) << c.isLoading << c.hasLoaded;
        EXPECT_EQ(content->isVisible(), c.face == RestaurantDataGate::Face::content);
        EXPECT_EQ(gate.retryButton()->isVisible(), c.face == RestaurantDataGate::Face::empty);
    }

    gate.setFlags(false, false);
    auto *text = gate.findChild<QLabel *>(QStringLiteral("restaurantDataGateText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Data has not been loaded."));
    EXPECT_EQ(gate.retryButton()->text(), QStringLiteral("Retry"));
    saveSnapshot(&gate, QStringLiteral("restaurant_shell_data_gate_empty"));
    QTest::mouseClick(gate.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(gate.face(), RestaurantDataGate::Face::empty) << "the gate holds no load of its own";
}
