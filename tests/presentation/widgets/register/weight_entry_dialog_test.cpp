// The weight dialog off screen: the pad and the keyboard drive it, the add button follows the
// price, and it ends with the line handed over or with nothing.

#include "presentation/widgets/register/weight_entry_dialog.h"

#include "presentation/widgets/common/decimal_keypad.h"
#include "presentation/widgets/common/show_modal.h"
#include "support/async_test.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

std::unique_ptr<WeightEntryDialog> weightDialogFor(std::vector<WeightEntryLine> &lines)
{
    const auto variant = VariantModel::fromJson(Json{{"id", "v1"},
                                                     {"title", "Loose"},
                                                     {"price", 12.0},
                                                     {"sell_by_weight", true},
                                                     {"weight_unit", "kg"}});
    return std::make_unique<WeightEntryDialog>(
        WeightEntryProductInfo{QStringLiteral("Red apples"), std::nullopt}, variant,
        QStringLiteral("MVR"), nullptr,
        [&lines](const WeightEntryLine &line) { lines.push_back(line); });
}

void typeWeightKey(QWidget *dialog, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dialog, &press);
}

} // namespace

TEST(WeightEntryDialogTest, PadAndKeysPriceTheLineAndEnterAddsIt)
{
    std::vector<WeightEntryLine> lines;
    auto dialog = weightDialogFor(lines);
    dialog->resize(460, 760);
    auto shown = showModal(dialog.get());
    drainEvents();

    EXPECT_FALSE(dialog->addButton()->isEnabled());
    EXPECT_EQ(dialog->addButton()->text(), "Enter Weight");
    dialog->keypad()->key(QStringLiteral("1"))->click();
    dialog->keypad()->key(QStringLiteral("."))->click();
    typeWeightKey(dialog.get(), Qt::Key_5);
    EXPECT_TRUE(dialog->addButton()->isEnabled());
    EXPECT_EQ(dialog->addButton()->text(), "Add MVR 18.00");
    typeWeightKey(dialog.get(), Qt::Key_T);
    dialog->keypad()->key(QStringLiteral("backspace"))->click();
    typeWeightKey(dialog.get(), Qt::Key_Delete);
    for (int key : {Qt::Key_2, Qt::Key_Period, Qt::Key_2, Qt::Key_5})
        typeWeightKey(dialog.get(), key);

    const QStringList texts = shownTexts(dialog.get());
    for (const char *text : {"Enter Weight", "Sold by weight", "MVR 12.00 / kg", "2.250 kg",
                             "Tare: 1.500 kg", "Net: 0.750 kg", "MVR 9.00", "Manual Entry",
                             "Clear Tare", "Add MVR 9.00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    drainEvents(); // lets the layout catch up with the new texts
    EXPECT_FALSE(saveSnapshot(dialog.get(), QStringLiteral("dialog_weight")).isEmpty());

    typeWeightKey(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(await(std::move(shown)), QDialog::Accepted);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 0.75);
}

TEST(WeightEntryDialogTest, EscapeEndsWithoutALine)
{
    std::vector<WeightEntryLine> lines;
    auto dialog = weightDialogFor(lines);
    auto shown = showModal(dialog.get());
    drainEvents();
    typeWeightKey(dialog.get(), Qt::Key_4);
    typeWeightKey(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(await(std::move(shown)), QDialog::Rejected);
    typeWeightKey(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(lines.empty());
}
