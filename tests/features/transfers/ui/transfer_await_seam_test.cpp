// The till's and the restaurant's way to the transfer wait: the payment screen's side of a sale
// hands the cashier's choice back as the sale expects it, and the wait is there in this build.

#include "data/models/auth_models.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/sale_submission_ui.h"
#include "features/transfers/ui/transfer_await_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/ref.h"
#include "session/session_context.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "ui_common/transfers/transfer_await_opener.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TransferAwaitSeamTest : public BackendSessionFixture {
protected:
    TransferAwaitSeamTest()
    {
        registerDemoRetailRoutes(retail);
        registerDemoTransferMonitorRoutes(retail, restaurant);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        container.overrideProvider(sessionContextProvider, [](Ref &) {
            AuthState state;
            return SessionContext(state.copyWith(
                {.selectedStore = StoreModel::fromJson(
                     Json{{"id", "11"}, {"name", "Kelvra Demo Mart"}, {"currency", "MVR"}}),
                 .selectedStoreBackend = StoreBackend::retail}));
        });
        window.resize(900, 700);
        window.show();
    }

    TransferAwaitDialog *shownDialog()
    {
        TransferAwaitDialog *found = nullptr;
        waitUntil([&] {
            for (TransferAwaitDialog *dialog : window.findChildren<TransferAwaitDialog *>()) {
                if (dialog->isVisible() &&
                    dialog->controller().state().phase != TransferAwaitPhase::checking &&
                    !dialog->controller().isChecking())
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    }

    QWidget window;
    CheckoutModel model;
};

} // namespace

TEST_F(TransferAwaitSeamTest, ThePaymentScreenGetsTheCashiersChoice)
{
    ASSERT_TRUE(transferAwaitAvailable());
    WidgetSaleSubmissionUi ui(&window, container, model);

    // The Mart's pending 1250.50 from Mohamed Ali, received 25 minutes ago, is outside the
    // window: the cashier confirms by hand.
    auto manual = ui.awaitTransfer(Money::fromCents(125050, u"MVR"_s));
    TransferAwaitDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->controller().state().phase, TransferAwaitPhase::waiting);
    dialog->manualButton()->click();
    EXPECT_EQ(await(std::move(manual)).kind, TransferAwaitResult::Kind::manual);

    auto dismissed = ui.awaitTransfer(Money::fromCents(125050, u"MVR"_s));
    dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->dismissButton()->click();
    EXPECT_EQ(await(std::move(dismissed)).kind, TransferAwaitResult::Kind::dismissed);

    retail.onJson("GET", u"/api/v1/transfer-monitor/transfers"_s,
                  {{"data",
                    {{{"id", "tr-new"},
                      {"status", "pending"},
                      {"amount", 1250.5},
                      {"currency", "MVR"},
                      {"received_at", clock.now().toUTC().toString(Qt::ISODate).toStdString()}}}}});
    auto matched = ui.awaitTransfer(Money::fromCents(125050, u"MVR"_s));
    dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->acceptButton(), nullptr);
    EXPECT_EQ(dialog->acceptButton()->text(), u"Complete sale"_s);
    dialog->acceptButton()->click();
    const TransferAwaitResult chosen = await(std::move(matched));
    EXPECT_EQ(chosen.kind, TransferAwaitResult::Kind::matched);
    ASSERT_TRUE(chosen.transfer);
    EXPECT_EQ(chosen.transfer->id, u"tr-new"_s);

    // A monitor that is off lets the sale go on as confirmed by hand, without the cashier.
    retail.onJson("GET", u"/api/v1/transfer-monitor/settings"_s,
                  {{"data", {{"settings", {{"enabled", false}}}}}});
    EXPECT_EQ(await(ui.awaitTransfer(Money::fromCents(125050, u"MVR"_s))).kind,
              TransferAwaitResult::Kind::manual);
}
