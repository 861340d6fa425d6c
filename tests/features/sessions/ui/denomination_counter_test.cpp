// Counting the till by notes and coins: the figures in cents, the count fields' input, and
// the sheet's answer for each way of closing it.

#include "features/sessions/ui/denomination_counter.h"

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

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDenominationSheetTitle = QStringLiteral("Count opening float by denomination");

QStringList denominationTexts(std::initializer_list<std::pair<const char *, const char *>> typed)
{
    QStringList texts = denominationFieldTexts(std::nullopt);
    for (const auto &[denomination, count] : typed) {
        for (qsizetype row = 0; row < tillDenominations().size(); ++row) {
            if (tillDenominations().at(row).text == QLatin1String(denomination))
                texts[row] = QString::fromLatin1(count);
        }
    }
    return texts;
}

class DenominationSheetTest : public ::testing::Test {
protected:
    DenominationSheetTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        window.resize(520, 900);
        window.show();
    }
    ~DenominationSheetTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<DenominationCounterSheet *>(w))
                delete w;
        }
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // Opens the sheet without waiting for its answer.
    DenominationCounterSheet *open(std::optional<DenominationCounts> initial = std::nullopt)
    {
        answered = false;
        answer.reset();
        [](DenominationSheetTest *self, std::optional<DenominationCounts> counts) -> QCoro::Task<> {
            auto sheet = showDenominationCounterSheet(&self->window, QStringLiteral("MVR"),
                                                      std::move(counts), kDenominationSheetTitle);
            self->answer = co_await std::move(sheet);
            self->answered = true;
        }(this, std::move(initial));
        DenominationCounterSheet *sheet = nullptr;
        waitUntil([&] {
            sheet = window.findChild<DenominationCounterSheet *>();
            return sheet && sheet->isVisible();
        });
        if (sheet)
            sheet->setAnimated(false);
        return sheet;
    }
    void type(DenominationCounterSheet *sheet, const char *denomination, const QString &text)
    {
        QTest::keyClicks(sheet->counter()->countField(QString::fromLatin1(denomination)), text);
    }

    QWidget window;
    bool answered = false;
    std::optional<DenominationCountResult> answer;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST(DenominationTallyTest, AddsInCentsAndKeepsTheListOrder)
{
    const DenominationTally small(denominationTexts({{"0.05", "1"}, {"0.10", "3"}}));
    EXPECT_EQ(small.totalCents(), 35);
    EXPECT_EQ(small.total(), 0.35);
    const DenominationCounts expected{{QStringLiteral("0.10"), 3}, {QStringLiteral("0.05"), 1}};
    EXPECT_EQ(small.counts(), expected);
    EXPECT_EQ(denominationCountsJson(small.counts()).dump(), R"({"0.10":3,"0.05":1})");

    const DenominationTally large(denominationTexts({{"5000", "2"}, {"0.01", "1"}}));
    EXPECT_EQ(large.subtotalCents(0), 1000000);
    EXPECT_EQ(large.subtotalCents(14), 1);
    EXPECT_EQ(large.total(), 10000.01);

    // Leading zeros count; a zero or an empty field leaves the denomination out.
    const DenominationTally odd(denominationTexts({{"100", "00012"}, {"50", "0"}, {"20", ""}}));
    EXPECT_EQ(odd.counts(), (DenominationCounts{{QStringLiteral("100"), 12}}));
    EXPECT_EQ(odd.totalCents(), 120000);

    // Earlier counts fill the fields they came from.
    EXPECT_EQ(denominationFieldTexts(expected), denominationTexts({{"0.10", "3"}, {"0.05", "1"}}));
}

TEST_F(DenominationSheetTest, CountingShowsSubtotalsAndTheTotalToUse)
{
    DenominationCounterSheet *sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use this total"));
    EXPECT_EQ(sheet->counter()->totalLabel()->text(), QStringLiteral("MVR 0.00"));

    type(sheet, "0.10", QStringLiteral("3"));
    type(sheet, "0.05", QStringLiteral("1"));
    EXPECT_EQ(sheet->counter()->subtotalLabel(QStringLiteral("0.10"))->text(),
              QStringLiteral("MVR 0.30"));
    EXPECT_EQ(sheet->counter()->subtotalLabel(QStringLiteral("1"))->text(), QStringLiteral("—"));
    EXPECT_EQ(sheet->counter()->totalLabel()->text(), QStringLiteral("MVR 0.35"));
    EXPECT_TRUE(sheet->useButton()->isEnabled());
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use MVR 0.35"));

    // Only digits, at most five of them.
    QLineEdit *field = sheet->counter()->countField(QStringLiteral("5000"));
    QTest::keyClicks(field, QStringLiteral("a-.1234567"));
    EXPECT_EQ(field->text(), QStringLiteral("12345"));
    field->clear();
    drainEvents();
    saveSnapshot(sheet->content(), QStringLiteral("session_count_sheet"));

    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->total, 0.35);
    EXPECT_EQ(answer->counts,
              (DenominationCounts{{QStringLiteral("0.10"), 3}, {QStringLiteral("0.05"), 1}}));
}

TEST_F(DenominationSheetTest, EarlierCountsShowAtOnceAndClearEmptiesThem)
{
    const DenominationCounts earlier{{QStringLiteral("100"), 12}, {QStringLiteral("0.50"), 1}};
    DenominationCounterSheet *sheet = open(earlier);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->counter()->countField(QStringLiteral("100"))->text(), QStringLiteral("12"));
    EXPECT_EQ(sheet->counter()->totalLabel()->text(), QStringLiteral("MVR 1200.50"));
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use MVR 1200.50"));

    QTest::mouseClick(sheet->counter()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->counter()->countField(QStringLiteral("100"))->text().isEmpty());
    EXPECT_EQ(sheet->counter()->totalLabel()->text(), QStringLiteral("MVR 0.00"));
    EXPECT_FALSE(sheet->useButton()->isEnabled());
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use this total"));
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(answered) << "a disabled total cannot be taken";

    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(answer);
}

TEST_F(DenominationSheetTest, EarlierCountsAreAnsweredUnchangedAndEscapeAnswersNone)
{
    const DenominationCounts earlier{{QStringLiteral("20"), 2}};
    DenominationCounterSheet *sheet = open(earlier);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->counts, earlier);
    EXPECT_EQ(answer->total, 40.0);

    sheet = open();
    ASSERT_NE(sheet, nullptr);
    type(sheet, "1", QStringLiteral("4"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(answer);
}
