#include "features/register/ui/payment_screens.h"

#include "features/register/ui/checkout_credit_section.h"
#include "features/register/ui/checkout_credits_section.h"
#include "features/register/ui/checkout_insurance_section.h"
#include "features/register/ui/checkout_loyalty_section.h"
#include "features/register/ui/checkout_tip_section.h"
#include "features/register/ui/payment_screen.h"
#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>

namespace kelvra {

namespace {

// The options panel in its order (gift card, store credit, loyalty, customer credit, tip) and
// the insurance section; the insurance section's customer search is the one they share.
void addPaymentSections(PaymentScreen *screen, ProviderContainer &container)
{
    CheckoutModel &model = screen->model();
    auto *insurance = new CheckoutInsuranceSection(container, model, {});
    QPointer<CheckoutInsuranceSection> insuranceRef(insurance);
    const auto search = [insuranceRef]() -> QCoro::Task<std::optional<CustomerModel>> {
        if (!insuranceRef)
            co_return std::nullopt;
        auto picking = insuranceRef->selectInsuranceCustomer();
        co_return co_await std::move(picking);
    };
    auto *giftCard = new CheckoutGiftCardSection(container, model);
    auto *storeCredit =
        new CheckoutStoreCreditSection(container, model, CheckoutStoreCreditHooks{search});
    QPointer<PaymentScreen> screenRef(screen);
    auto *loyalty = new CheckoutLoyaltySection(
        container, model,
        CheckoutLoyaltyHooks{.selectCustomer = search,
                             .rewardNameChanged = [screenRef](std::optional<QString> name) {
                                 if (screenRef)
                                     screenRef->setLoyaltyRewardName(std::move(name));
                             }});
    auto *credit = new CheckoutCreditSection(container, model);
    auto *tip = new CheckoutTipSection(container, model);
    screen->addInsuranceSection(insurance);
    for (QWidget *section : {static_cast<QWidget *>(giftCard), static_cast<QWidget *>(storeCredit),
                             static_cast<QWidget *>(loyalty), static_cast<QWidget *>(credit),
                             static_cast<QWidget *>(tip)})
        screen->addOptionSection(section);

    QPointer<CheckoutLoyaltySection> loyaltyRef(loyalty);
    QPointer<CheckoutCreditSection> creditRef(credit);
    screen->setSectionHooks(PaymentScreen::SectionHooks{
        .cancelAppliedLoyaltyRedemption =
            [loyaltyRef] {
                if (loyaltyRef)
                    loyaltyRef->cancelAppliedLoyaltyRedemption();
            },
        .refreshCustomerCreditSummary =
            [creditRef] {
                if (creditRef)
                    creditRef->refreshSummary();
            },
        .refreshSections =
            [insuranceRef, giftCard = QPointer<CheckoutGiftCardSection>(giftCard),
             storeCredit = QPointer<CheckoutStoreCreditSection>(storeCredit), loyaltyRef, creditRef,
             tip = QPointer<CheckoutTipSection>(tip)] {
                if (insuranceRef)
                    insuranceRef->refresh();
                if (giftCard)
                    giftCard->refresh();
                if (storeCredit)
                    storeCredit->refresh();
                if (loyaltyRef)
                    loyaltyRef->refresh();
                if (creditRef)
                    creditRef->refresh();
                if (tip)
                    tip->refresh();
            },
        // Best effort and not awaited; a recorded sale keeps its redemption.
        .left =
            [loyaltyRef] {
                if (loyaltyRef)
                    loyaltyRef->cancelPendingRedemption();
            },
    });
}

} // namespace

void addPaymentScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(QStringLiteral("PaymentScreen"),
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           auto *screen = new PaymentScreen(container, router);
                           addPaymentSections(screen, container);
                           return screen;
                       });
}

} // namespace kelvra
