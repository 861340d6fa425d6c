// The stock adjustment dialog offscreen over the real session holder and the restaurant
// client on loopback: invalid quantities refused before anything is sent, a timed-out send
// that locks the inputs until "Retry same adjustment" resends the very same request, and a
// restaurant switch while the dialog is open that sends nothing and says so.

#include "features/restaurant/menu/ui/menu_stock_adjustment_dialog.h"

#include "features/restaurant/menu/state/menu_stock_adjustment.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kStockDialogPath = u"/api/v1/menu-items/I2/stock-adjustments"_s;

class MenuStockAdjustmentDialogTest : public SessionHolderFixture {
protected:
    MenuStockAdjustmentDialogTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        restaurant.onJson("GET", u"/api/v1/menu-items"_s, Json{{"data", Json::array()}});
        host.resize(900, 700);
        host.show();
    }
    ~MenuStockAdjustmentDialogTest() override
    {
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    static MenuItemModel soup()
    {
        MenuItemModel::Fields fields;
        fields.id = u"I2"_s;
        fields.name = u"<b>Soup</b>"_s;
        fields.stockQuantity = 12;
        return MenuItemModel(fields);
    }

    // Opens the dialog; `result` is set once it ends.
    MenuStockAdjustmentDialog *open()
    {
        startDetached(
            [](QWidget *parent, ProviderContainer &c, std::optional<bool> &out) -> QCoro::Task<> {
                auto showing = showMenuStockAdjustmentDialog(parent, c, soup());
                out = co_await std::move(showing);
            }(&host, container, result),
            u"test stock dialog"_s);
        MenuStockAdjustmentDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = host.findChild<MenuStockAdjustmentDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    static void fill(MenuStockAdjustmentDialog *dialog, const QString &quantity,
                     const QString &reason)
    {
        dialog->quantityField()->setText(quantity);
        dialog->reasonField()->setText(reason);
    }
    QList<Json> sentBodies() const
    {
        QList<Json> out;
        for (const RecordedRequest &request : restaurant.requests("POST", kStockDialogPath))
            out.append(request.json());
        return out;
    }

    QWidget host;
    std::optional<bool> result;

private:
    QString m_sheet;
};

TEST_F(MenuStockAdjustmentDialogTest, RefusesBadQuantitiesThenRetriesATimedOutSendUnchanged)
{
    restaurant.onSequence(
        "POST", kStockDialogPath,
        {FakeResponse::json(200, Json{{"data", {{"id", "I2"}, {"stock_quantity", 7}}}})
             .withDelay(90s),
         FakeResponse::json(200, Json{{"data", {{"id", "I2"}, {"stock_quantity", 7}}}})});
    MenuStockAdjustmentDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Adjust <b>Soup</b> stock"_s);
    EXPECT_EQ(dialog->titleLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog->currentStockLabel()->text(), u"Current stock: 12"_s);
    EXPECT_EQ(dialog->submitButton()->text(), u"Adjust stock"_s);
    EXPECT_EQ(dialog->reasonField()->maxLength(), 255);

    for (const auto &[quantity, reason] : std::initializer_list<std::pair<QString, QString>>{
             {u"0"_s, u"Spoiled"_s}, {u"2.5"_s, u"Spoiled"_s}, {u"5"_s, u"   "_s}}) {
        fill(dialog, quantity, reason);
        dialog->submitButton()->click();
        ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisibleTo(dialog); }));
        EXPECT_EQ(dialog->errorLabel()->text(), u"Enter a positive quantity and a reason."_s)
            << quantity.toStdString();
        EXPECT_TRUE(dialog->quantityField()->isEnabled());
    }
    saveOverHost(&host, dialog, u"menu_stock_adjustment_invalid"_s);
    drainEvents();
    EXPECT_TRUE(sentBodies().isEmpty()) << "nothing is sent for a refused entry";

    dialog->removeSwitch()->click();
    fill(dialog, u" 5 "_s, u"Spoiled"_s);
    EXPECT_EQ(dialog->reasonCounter()->text(), u"7/255"_s);
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", kStockDialogPath) == 1; }));
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    EXPECT_FALSE(dialog->closeButton()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(dialog->isVisible()) << "it cannot be left while the send runs";

    clock.advance(61s);
    ASSERT_TRUE(waitUntil([&] { return dialog->submitButton()->isEnabled(); }));
    EXPECT_EQ(dialog->submitButton()->text(), u"Retry same adjustment"_s);
    EXPECT_EQ(dialog->errorLabel()->text(), MenuStockAdjustmentController::uncertainMessage());
    EXPECT_FALSE(dialog->removeSwitch()->isEnabled());
    EXPECT_FALSE(dialog->quantityField()->isEnabled());
    EXPECT_FALSE(dialog->reasonField()->isEnabled());
    EXPECT_TRUE(dialog->closeButton()->isEnabled());
    saveOverHost(&host, dialog, u"menu_stock_adjustment_uncertain"_s);

    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    const QList<Json> sent = sentBodies();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(fieldOf(sent[0], "quantity"), -5);
    EXPECT_EQ(fieldOf(sent[0], "reason"), "Spoiled");
    EXPECT_TRUE(fieldOf(sent[0], "request_id").is_string());
    EXPECT_EQ(sent[1], sent[0]) << "the retry carries the same request id, quantity and reason";
    clock.advance(90s);
}

TEST_F(MenuStockAdjustmentDialogTest, ARestaurantSwitchWhileOpenSendsNothingAndSaysSo)
{
    MenuStockAdjustmentDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    fill(dialog, u"3"_s, u"Delivery"_s);
    store->set(StorageKeys::selectedRestaurantId, u"22"_s);
    holder->update([](AuthState::Fields &f) {
        f.selectedStore = StoreModel({.id = u"22"_s, .name = "Cafe"});
    });
    ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisibleTo(dialog); }));
    EXPECT_EQ(dialog->errorLabel()->text(), u"Restaurant changed. Stock adjustment cancelled."_s);
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    EXPECT_FALSE(dialog->quantityField()->isEnabled());
    EXPECT_FALSE(dialog->reasonField()->isEnabled());
    saveOverHost(&host, dialog, u"menu_stock_adjustment_restaurant_changed"_s);
    QTest::keyClick(dialog->reasonField(), Qt::Key_Return);
    dialog->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, false);
    EXPECT_EQ(restaurant.count("POST", kStockDialogPath), 0);
}

} // namespace
} // namespace kelvra::test
