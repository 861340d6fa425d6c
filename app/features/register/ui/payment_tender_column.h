#pragma once
// The checkout's tender column: the progress card, the payment methods with their F1–F4
// badges, the amount field with quick amounts and the reference field, the change previews,
// the legs of a split payment, the options panel, the order's custom fields, the error banner
// and the action buttons. It only draws the CheckoutModel and calls it; the sale itself is
// started through the actions the screen hands in.
//
// Option sections (tips, customer credit, loyalty, gift card, store credit) go into
// optionSectionsSlot(), insurance cover into insuranceSlot(); each slot, and the options
// panel with it, stays hidden while it holds nothing.

#include "data/models/split_payment_model.h"
#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>

#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CheckoutModel;
class OrderCustomFieldsWidget;
class PaymentErrorBanner;
class PaymentProgressCard;
class ProgressRing;
class ProviderContainer;

// The method colours of the legs: cash green, card blue, transfer purple, credit orange.
QColor paymentMethodColor(SplitPaymentMethod method);

// Children laid out in one row of equal parts from `equalFrom` pixels wide, else wrapped at
// their natural widths (centred when asked).
class PaymentFlow : public QWidget {
    Q_OBJECT
public:
    PaymentFlow(int spacing, int equalFrom, bool centred, QWidget *parent = nullptr);

    void setItems(const QList<QWidget *> &items);
    // Places the items again, after one changed its size.
    void relayout();
    const QList<QWidget *> &items() const { return m_items; }
    bool isEqualRow() const { return m_equal; }
    void setOnModeChanged(std::function<void(bool equalRow)> onChanged)
    {
        m_onModeChanged = std::move(onChanged);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    void fitHeight();

    QList<QWidget *> m_items;
    int m_spacing;
    int m_equalFrom;
    bool m_centred;
    bool m_equal = false;
    std::function<void(bool)> m_onModeChanged;
};

// One method button: icon and label, the key hint in a badge at the top right when shown.
class PaymentMethodButton : public QPushButton {
    Q_OBJECT
public:
    PaymentMethodButton(SplitPaymentMethod method, QString hint, QWidget *parent = nullptr);

    SplitPaymentMethod method() const { return m_method; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QString hint() const { return m_hint; }
    bool showsHint() const { return m_showHint; }
    void setShowHint(bool show);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();
    void fitLabel();

    SplitPaymentMethod m_method;
    QString m_hint;
    bool m_selected = false;
    bool m_showHint = false;
    bool m_showIcon = true; // off when the name alone needs the room
};

struct PaymentTenderActions {
    std::function<void()> processSimplePayment;
    std::function<void()> processPayment;
    // "Create Order & Send for Payment".
    std::function<void()> sendForPayment;
};

class PaymentTenderColumn : public QWidget {
    Q_OBJECT
public:
    PaymentTenderColumn(ProviderContainer &container, CheckoutModel &model,
                        PaymentTenderActions actions, QWidget *parent = nullptr);
    ~PaymentTenderColumn() override;

    // Redraws from the model; `windowWidth` decides the quick amounts' form.
    void refresh(const QString &currency, int windowWidth);

    QWidget *insuranceSlot() const { return m_insuranceSlot; }
    QWidget *optionSectionsSlot()
    {
        ensureOptionsPanel();
        return m_optionSlot;
    }
    // Adds a section to a slot and shows the slot.
    void addInsuranceSection(QWidget *section);
    void addOptionSection(QWidget *section);

    PaymentProgressCard *progressCard() const { return m_progress; }
    PaymentFlow *methodRow() const { return m_methodRow; }
    QList<PaymentMethodButton *> methodButtons() const { return m_methodButtons; }
    QLabel *amountHeading() const { return m_amountHeading; }
    QLineEdit *amountField() const { return m_amount; }
    QWidget *quickAmounts() const { return m_quickHost; }
    QList<QPushButton *> quickAmountButtons() const;
    bool quickAmountsScroll() const { return m_quickScrolls; }
    // The reference box, the change preview and the error banner are made when first shown,
    // or when asked for here.
    QWidget *referenceBox() { return referencePart(m_referenceBox); }
    QLineEdit *referenceField() { return referencePart(m_reference); }
    QLabel *referenceLabel() { return referencePart(m_referenceLabel); }
    QLabel *referenceError() { return referencePart(m_referenceError); }
    QWidget *simpleChangePreview()
    {
        ensureSimpleChange();
        return m_simpleChange;
    }
    QLabel *simpleChangeAmount()
    {
        ensureSimpleChange();
        return m_simpleChangeAmount;
    }
    // The split payment's parts and the options panel are made at their first use, or when
    // asked for here.
    QWidget *paymentsSection() { return splitPart(m_payments); }
    QPushButton *clearAllButton() { return splitPart(m_clearAll); }
    QList<QToolButton *> removeLegButtons();
    QLabel *totalPaidLabel() { return splitPart(m_totalPaid); }
    QWidget *changeCard() { return splitPart(m_changeCard); }
    QLabel *changeAmountLabel() { return splitPart(m_changeAmount); }
    QWidget *optionsPanel() { return optionsPart(m_options); }
    QPushButton *optionsHeader() { return optionsPart(m_optionsHeader); }
    QLabel *optionsTitle() { return optionsPart(m_optionsTitle); }
    QLabel *optionsSubtitle() { return optionsPart(m_optionsSubtitle); }
    QWidget *optionsContent() { return optionsPart(m_optionsContent); }
    QFrame *customFieldsCard()
    {
        ensureCustomFields();
        return m_customFields;
    }
    PaymentErrorBanner *errorBanner()
    {
        ensureErrorBanner();
        return m_error;
    }
    QPushButton *splitButton() const { return m_split; }
    QPushButton *payButton() const { return m_pay; }
    QLabel *payLabel() const { return m_payText; }
    QLabel *payAmountPill() const { return m_payPill; }
    QLabel *enterHint() const { return m_enterHint; }
    QPushButton *addButton() { return splitPart(m_add); }
    QPushButton *completeButton() { return splitPart(m_complete); }
    QPushButton *cancelSplitButton() { return splitPart(m_cancelSplit); }
    QPushButton *sendForPaymentButton() const { return m_sendForPayment; }

    // Enter in the amount field.
    void submitAmount();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildMethodSection();
    QWidget *buildAmountSection();
    QWidget *buildPaymentsSection();
    QWidget *buildOptionsPanel();
    QWidget *buildActionButtons();
    void refreshMethods();
    void refreshAmount(const QString &currency, int windowWidth);
    void refreshQuickAmounts(const QString &currency, bool scrolls);
    void rebuildQuickAmounts(qint64 base, const QString &currency, bool scrolls);
    void ensureReference();
    void refreshReference();
    template<typename T> T *referencePart(T *&part)
    {
        ensureReference();
        return part;
    }
    void ensureSimpleChange();
    void refreshSimpleChange();
    void ensureErrorBanner();
    void ensureCustomFields();
    void buildSplitParts();
    void ensureSplitParts();
    void ensureOptionsPanel();
    template<typename T> T *splitPart(T *&part)
    {
        ensureSplitParts();
        return part;
    }
    template<typename T> T *optionsPart(T *&part)
    {
        ensureOptionsPanel();
        return part;
    }
    void refreshSplitParts(const QString &currency);
    void refreshPayments(const QString &currency);
    void refreshOptions();
    void refreshCustomFields();
    void refreshActions(const QString &currency);
    void placePayBlock();
    void pressPay();
    bool splitShown() const;

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    PaymentTenderActions m_actions;
    Subscription m_customFieldsWatch;
    QString m_quickKey;
    QString m_currency; // of the last redraw; null before it

    PaymentProgressCard *m_progress = nullptr;
    QWidget *m_insuranceSlot = nullptr;
    QVBoxLayout *m_insuranceLayout = nullptr;
    PaymentFlow *m_methodRow = nullptr;
    QList<PaymentMethodButton *> m_methodButtons;
    QWidget *m_amountSection = nullptr;
    QWidget *m_actionsSection = nullptr;
    QLabel *m_amountIcon = nullptr;
    QLabel *m_amountHeading = nullptr;
    QLabel *m_amountPrefix = nullptr;
    QLineEdit *m_amount = nullptr;
    QWidget *m_quickHost = nullptr;
    QVBoxLayout *m_quickLayout = nullptr;
    QList<QPushButton *> m_quickButtons;
    QPointer<PaymentFlow> m_quickFlow;
    bool m_quickScrolls = false;
    QWidget *m_referenceBox = nullptr;
    QLabel *m_referenceLabel = nullptr;
    QLabel *m_referenceError = nullptr;
    QLineEdit *m_reference = nullptr;
    QFrame *m_simpleChange = nullptr;
    QLabel *m_simpleChangeAmount = nullptr;
    QFrame *m_payments = nullptr;
    QPushButton *m_clearAll = nullptr;
    QVBoxLayout *m_legsLayout = nullptr;
    QLabel *m_totalPaid = nullptr;
    QFrame *m_changeCard = nullptr;
    QLabel *m_changeAmount = nullptr;
    QFrame *m_options = nullptr;
    QPushButton *m_optionsHeader = nullptr;
    QLabel *m_optionsIcon = nullptr;
    QLabel *m_optionsTitle = nullptr;
    QLabel *m_optionsSubtitle = nullptr;
    QLabel *m_optionsChevron = nullptr;
    QWidget *m_optionsContent = nullptr;
    QWidget *m_optionSlot = nullptr;
    QVBoxLayout *m_optionLayout = nullptr;
    QFrame *m_customFields = nullptr;
    OrderCustomFieldsWidget *m_customFieldsForm = nullptr;
    PaymentErrorBanner *m_error = nullptr;
    QWidget *m_simpleActions = nullptr;
    QPushButton *m_split = nullptr;
    QPushButton *m_pay = nullptr;
    QLabel *m_payIcon = nullptr;
    QLabel *m_payText = nullptr;
    QLabel *m_payPill = nullptr;
    QBoxLayout *m_payBlock = nullptr; // the pay text and its amount
    ProgressRing *m_payRing = nullptr;
    QLabel *m_enterHint = nullptr;
    QWidget *m_splitActions = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_complete = nullptr;
    ProgressRing *m_completeRing = nullptr;
    QPushButton *m_cancelSplit = nullptr;
    QPushButton *m_sendForPayment = nullptr;
};

} // namespace kelvra
