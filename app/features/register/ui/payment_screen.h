#pragma once
// The checkout of the retail register (route "/payment"): the order summary beside the tender
// column from 900 px, above it on narrower windows, the empty-cart view when the cart has no
// lines, and the keyboard shortcuts F1–F4, Enter and Escape. The state is one CheckoutModel;
// a sale leaves through one SaleSubmission.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class CheckoutModel;
class PaymentOrderCard;
class PaymentTenderColumn;
class ProviderContainer;
class RegisterDialogs;
class Router;
class SaleSubmission;
class WidgetSaleSubmissionUi;

// The wide layout from this window width on; narrower windows get the compact one.
inline constexpr int kPaymentWideLayoutFrom = 900;

class PaymentScreen : public QWidget {
    Q_OBJECT
public:
    PaymentScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~PaymentScreen() override;

    CheckoutModel &model() { return *m_model; }
    SaleSubmission &submission() { return *m_submission; }
    WidgetSaleSubmissionUi &submissionUi() { return *m_submissionUi; }
    TaskScope &tasks() { return m_tasks; }

    // What the option and insurance sections plug in. A change of cart customer runs both
    // hooks after the frame (the redemption one only while no sale runs and one is held).
    struct SectionHooks {
        std::function<void()> cancelAppliedLoyaltyRedemption;
        std::function<void()> refreshCustomerCreditSummary;
        // Redraws the sections after every redraw of the screen.
        std::function<void()> refreshSections;
        // The checkout is left (back, another route, closing), with or without a sale.
        std::function<void()> left;
    };
    void setSectionHooks(SectionHooks hooks) { m_hooks = std::move(hooks); }
    // The reward a held redemption is for, shown in the wide summary; none for points.
    void setLoyaltyRewardName(std::optional<QString> name);
    void addOptionSection(QWidget *section);
    void addInsuranceSection(QWidget *section);

    bool isWideLayout() const { return m_wide; }
    bool isShowingEmptyCart() const;
    QToolButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *shortcutsChip() const { return m_shortcuts; }
    // Each card, and the empty-cart page, is made when first shown or asked for.
    PaymentOrderCard *orderCard();
    PaymentOrderCard *compactOrderCard();
    QFrame *tenderCard() const { return m_tenderCard; }
    PaymentTenderColumn *tenderColumn() const { return m_tender; }
    QWidget *emptyCartView();
    QPushButton *startShoppingButton();

    // The current currency code: the selected store's, else "MVR".
    QString currency() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildTitleBar();
    void buildEmptyCart();
    PaymentOrderCard *card(bool compact);
    QWidget *buildContent();
    void applyLayout();
    void refresh();
    void onCustomerChanged(const std::optional<QString> &customerId);
    void startSimplePayment();
    void startPayment();
    void sendForPayment();
    void goBack();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    std::unique_ptr<CheckoutModel> m_model;
    std::shared_ptr<WidgetSaleSubmissionUi> m_submissionUi;
    std::unique_ptr<SaleSubmission> m_submission;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
    SectionHooks m_hooks;
    std::optional<QString> m_rewardName;
    QString m_orderKey;
    bool m_wide = true;
    bool m_layoutApplied = false;
    bool m_refreshing = false;
    // The screen shows its figures from its first show on, at the size it is shown at: a
    // refresh before it would lay out the cart for a width it never has.
    bool m_shown = false;

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_shortcuts = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    QPushButton *m_startShopping = nullptr;
    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_bodyLayout = nullptr;
    PaymentOrderCard *m_orderCard = nullptr;
    PaymentOrderCard *m_compactCard = nullptr;
    QFrame *m_tenderCard = nullptr;
    PaymentTenderColumn *m_tender = nullptr;
};

} // namespace kelvra
