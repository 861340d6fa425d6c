// The price override dialog off screen: an empty reason shows its refusal under the price,
// a quick reason fills the field and the override reaches the cart holder; without the right
// only the refusal and Cancel are offered; over a short window it fits and scrolls.

#include "features/register/ui/price_override_dialog.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/cut_texts.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

CartItem priceOverrideDialogLine()
{
    return CartItem::fromJson(Json{{"id", "w1"},
                                   {"variant_id", "v1"},
                                   {"product_id", "p1"},
                                   {"title", "Basmati rice"},
                                   {"sku", "RICE-5"},
                                   {"price", 18.0},
                                   {"quantity", 1},
                                   {"sold_by_weight", true},
                                   {"weight", 1.5},
                                   {"weight_unit", "kg"},
                                   {"unit_price", 12.0},
                                   {"original_price", 15.0}});
}

QPushButton *priceOverrideButton(QWidget *root, const QString &text)
{
    for (auto *button : root->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(PriceOverrideDialogTest, RefusesAnEmptyReasonThenAppliesAQuickReason)
{
    QStringList applied;
    PriceOverrideDialog dialog(
        priceOverrideDialogLine(), QStringLiteral("MVR"), QStringLiteral("Aisha"), true,
        {[&](const QString &id, const QString &reason, const Money &price) {
             applied << id + u'|' + reason + u'|' + QString::number(price.toReal());
         },
         {}});
    auto shown = showModal(&dialog);
    drainEvents();
    EXPECT_EQ(dialog.priceField()->text(), "12.00");
    dialog.priceField()->setText(QStringLiteral("9.5"));
    dialog.applyButton()->click();
    drainEvents();
    const QStringList texts = shownTexts(&dialog);
    for (const char *text :
         {"Override Price", "SKU: RICE-5", "MVR 15.00/kg", "MVR 12.00/kg", "Overriding as: Aisha",
          "New Price (per unit)", "/kg", "Please provide a reason for the price override",
          "Reset to Original", "Cancel", "Apply Override"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    dialog.adjustSize();
    EXPECT_FALSE(saveSnapshot(&dialog, QStringLiteral("dialog_price_override")).isEmpty());
    EXPECT_TRUE(applied.isEmpty());

    priceOverrideButton(&dialog, QStringLiteral("Damaged"))->click();
    EXPECT_EQ(dialog.reasonField()->text(), "Damaged item");
    dialog.applyButton()->click();
    EXPECT_EQ(await(std::move(shown)), QDialog::Accepted);
    EXPECT_EQ(applied, QStringList{"w1|Damaged item|9.5"});
    EXPECT_EQ(dialog.confirmation(), "Price overridden to MVR 9.50/kg by Aisha");
}

TEST(PriceOverrideDialogTest, WithoutTheRightOnlyTheRefusalAndCancel)
{
    PriceOverrideDialog dialog(priceOverrideDialogLine(), QString(), QString(), false, {});
    auto shown = showModal(&dialog);
    drainEvents();
    const QStringList texts = shownTexts(&dialog);
    EXPECT_TRUE(texts.contains(PriceOverrideController::refusalText()));
    EXPECT_FALSE(texts.contains("Apply Override"));
    EXPECT_FALSE(texts.contains("Reset to Original"));
    EXPECT_EQ(dialog.priceField(), nullptr);
    priceOverrideButton(&dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(await(std::move(shown)), QDialog::Rejected);
}

// Over a 1280 x 720 till, in both themes: the dialog stays inside the window, its buttons
// show, and what does not fit scrolls.
TEST(PriceOverrideDialogTest, FitsAShortWindowAndScrollsWhatDoesNotFit)
{
    const QString sheet = qApp->styleSheet();
    const QPalette palette = QApplication::palette();
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        SCOPED_TRACE(theme->name().toStdString());
        applyTheme(*qApp, *theme);
        QWidget window;
        window.resize(1280, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        PriceOverrideDialog dialog(priceOverrideDialogLine(), QStringLiteral("MVR"),
                                   QStringLiteral("Aisha"), true, {}, &window);
        auto shown = showModal(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        drainEvents();
        EXPECT_LE(dialog.frameGeometry().height(), 720);
        EXPECT_TRUE(window.frameGeometry().contains(dialog.frameGeometry()))
            << dialog.frameGeometry().y() << " " << dialog.frameGeometry().height();
        for (QPushButton *button : {dialog.applyButton(), dialog.resetButton(),
                                    priceOverrideButton(&dialog, QStringLiteral("Cancel"))}) {
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(
                dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        }
        const QStringList cut = cutTexts(&dialog);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
        // The last quick reason can be scrolled into view and chosen.
        QPushButton *vip = priceOverrideButton(&dialog, QStringLiteral("VIP"));
        ASSERT_NE(vip, nullptr);
        if (auto *scroll = dialog.findChild<QScrollArea *>())
            scroll->ensureWidgetVisible(vip);
        drainEvents();
        EXPECT_FALSE(vip->visibleRegion().isEmpty());
        EXPECT_FALSE(
            saveSnapshot(&dialog, QStringLiteral("dialog_price_override_720_") + theme->name())
                .isEmpty());
        dialog.reject();
        EXPECT_EQ(await(std::move(shown)), QDialog::Rejected);
    }
    qApp->setStyleSheet(sheet);
    QApplication::setPalette(palette);
}
