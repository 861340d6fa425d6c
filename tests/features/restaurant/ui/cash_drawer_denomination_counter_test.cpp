// The drawer's cash count by bills and coins: its rows, the counts it reports by denomination
// (zeros included) and the total, by button and by typing.

#include "features/restaurant/payments/ui/cash_drawer_denomination_counter.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

struct CashCountReport {
    Json counts;
    qint64 totalCents = 0;
};

class CashDrawerDenominationCounterTest : public ::testing::Test {
protected:
    CashDrawerDenominationCounterTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        counter = std::make_unique<CashDrawerDenominationCounter>(
            DenominationPreset(u"MVR"_s, {50000, 10000}, {50}),
            [this](const Json &counts, qint64 total) {
                reports.append({counts, total});
            });
        counter->show();
    }
    ~CashDrawerDenominationCounterTest() override
    {
        counter.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // Sized once the style sheet's fonts apply.
    QString snapshot(const QString &name)
    {
        counter->adjustSize();
        counter->resize(std::max(440, counter->width()), counter->height());
        drainEvents();
        return saveSnapshot(counter.get(), name);
    }

    std::unique_ptr<CashDrawerDenominationCounter> counter;
    QList<CashCountReport> reports;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CashDrawerDenominationCounterTest, CountingTwoBillsAndThreeHalvesReportsEveryDenomination)
{
    // The first report comes right after the first frame, before any input.
    EXPECT_TRUE(reports.isEmpty());
    drainEvents();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.last().counts.dump(), R"({"500":0,"100":0,"0.5":0})");
    EXPECT_EQ(reports.last().totalCents, 0);

    QTest::mouseClick(counter->plusButton(0), Qt::LeftButton);
    QTest::mouseClick(counter->plusButton(0), Qt::LeftButton);
    counter->countField(2)->selectAll();
    QTest::keyClicks(counter->countField(2), u"3"_s);

    EXPECT_EQ(reports.last().counts.dump(), R"({"500":2,"100":0,"0.5":3})");
    EXPECT_EQ(reports.last().totalCents, 100150);
    EXPECT_EQ(counter->countField(0)->text(), u"2"_s);
    EXPECT_EQ(counter->subtotalLabel(0)->text(), u"1000.00"_s);
    EXPECT_EQ(counter->subtotalLabel(2)->text(), u"1.50"_s);
    EXPECT_EQ(counter->totalLabel()->text(), u"MVR 1001.50"_s);
    EXPECT_FALSE(snapshot(u"cash_drawer_denominations_counted"_s).isEmpty());
}

TEST_F(CashDrawerDenominationCounterTest, MinusStopsAtZeroAndAClearedFieldCountsAsZero)
{
    drainEvents();
    EXPECT_FALSE(counter->minusButton(1)->isEnabled());
    QTest::mouseClick(counter->plusButton(1), Qt::LeftButton);
    EXPECT_TRUE(counter->minusButton(1)->isEnabled());
    QTest::mouseClick(counter->minusButton(1), Qt::LeftButton);
    EXPECT_EQ(counter->countField(1)->text(), u"0"_s);
    EXPECT_FALSE(counter->minusButton(1)->isEnabled());

    QTest::keyClicks(counter->countField(0), u"4"_s); // "04"
    EXPECT_EQ(reports.last().counts["500"], 4);
    counter->countField(0)->selectAll();
    QTest::keyClick(counter->countField(0), Qt::Key_Backspace);
    EXPECT_EQ(counter->countField(0)->text(), QString()) << "left as typed";
    EXPECT_EQ(reports.last().counts["500"], 0);
    EXPECT_EQ(reports.last().totalCents, 0);
    EXPECT_FALSE(snapshot(u"cash_drawer_denominations_empty"_s).isEmpty());
}

} // namespace kelvra::test
