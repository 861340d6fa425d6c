#pragma once
// A checkout over the container of the replay's fixture: the customer display, the checkout's
// model bound to the container, and the sale's submission through the screen `Ui`.

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_submission.h"
#include "services/multi_window/multi_window_service.h"
#include "support/fake_multi_window_service.h"
#include "support/sync_engine_fixture.h"

#include <memory>
#include <vector>

namespace kelvra::test {

// The checkout's screen: always shown, its outcomes counted.
class CountedSaleUi final : public SaleSubmissionUi {
public:
    bool isShown() const override { return true; }
    QCoro::Task<bool> confirmOpenSession() override { co_return false; }
    void openRoute(QString) override {}
    QCoro::Task<> showOutcome(SaleOutcome) override
    {
        ++outcomes;
        co_return;
    }
    void showNotice(QString, SaleNoticeTone) override {}

    int outcomes = 0;
};

// The cash session `id` open with `balance` in the drawer, as the server answers it.
inline Json openCashSession(const char *id = "S1", double balance = 100)
{
    return {{"id", id},
            {"opening_balance", "100.00"},
            {"current_balance", QString::number(balance, 'f', 2).toStdString()},
            {"status", "open"}};
}

template<typename Ui> class SaleCheckoutFixture : public SyncEngineFixture {
protected:
    SaleCheckoutFixture()
    {
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
    }
    ~SaleCheckoutFixture() override { closeCheckout(); }

    // A checkout of its own: the one before (if any) goes, with what its sale left in it.
    void openCheckout()
    {
        submission.reset();
        bindings.clear();
        model = std::make_unique<CheckoutModel>(display);
        bindings = bindCheckoutModel(container, *model);
        submission = std::make_unique<SaleSubmission>(container, *model, ui);
    }
    void closeCheckout()
    {
        submission.reset();
        bindings.clear();
        model.reset();
    }

    std::shared_ptr<FakeMultiWindowService> display = std::make_shared<FakeMultiWindowService>();
    std::shared_ptr<Ui> ui = std::make_shared<Ui>();
    std::unique_ptr<CheckoutModel> model;
    std::vector<Subscription> bindings;
    std::unique_ptr<SaleSubmission> submission;
};

} // namespace kelvra::test
