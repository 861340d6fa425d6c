// The restaurant pages' failure band: shown with a failure's text as it came, hidden again once
// there is none.

#include "features/restaurant/common/ui/restaurant_error_band.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

TEST(RestaurantErrorBandTest, ShowsAFailureAsPlainTextAndHidesWithoutOne)
{
    QWidget page;
    auto *band = new RestaurantErrorBand(u"tips"_s, &page);
    page.show();
    EXPECT_FALSE(band->isVisible()) << "hidden until there is a failure";
    EXPECT_EQ(band->objectName(), u"tipsError"_s);
    EXPECT_EQ(band->closeButton()->objectName(), u"tipsErrorClose"_s);

    band->showError(u"<b>Server</b> is down"_s);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text()->objectName(), u"tipsErrorText"_s);
    EXPECT_EQ(band->text()->text(), u"<b>Server</b> is down"_s);
    EXPECT_EQ(band->text()->textFormat(), Qt::PlainText);

    band->showError(std::nullopt);
    EXPECT_FALSE(band->isVisible());
    EXPECT_TRUE(band->text()->text().isEmpty()) << "no stale text behind the hidden band";
}

} // namespace
} // namespace kelvra::test
