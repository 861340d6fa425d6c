#pragma once
// What the gift card and store credit dialogs know and decide, without a widget: the lookup
// of what is available, the amount proposed, the checks of the amount settled on against the
// balance and the amount to cover, and the answer for payment. Neither changes the cart nor
// charges anything; once closed, a lookup still on its way changes nothing.
//
// The answer says applied, removed or cancelled, so payment drops a tender only when the
// cashier pressed "Remove", never on a "Cancel" or a tap outside.

#include "data/models/checkout_credit_models.h"
#include "data/models/customer_model.h"
#include "data/repositories/gift_card_repository.h"
#include "data/repositories/store_credit_repository.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

enum class TenderDialogAnswer { applied, removed, cancelled };

template<typename Record> struct TenderDialogResult {
    TenderDialogAnswer answer = TenderDialogAnswer::cancelled;
    std::optional<Record> record; // only when applied

    static TenderDialogResult applied(Record record)
    {
        return {TenderDialogAnswer::applied, std::move(record)};
    }
    static TenderDialogResult removed() { return {TenderDialogAnswer::removed, std::nullopt}; }
    static TenderDialogResult cancelled() { return {TenderDialogAnswer::cancelled, std::nullopt}; }
};

using GiftCardDialogResult = TenderDialogResult<AppliedGiftCard>;
using StoreCreditDialogResult = TenderDialogResult<AppliedStoreCredit>;

// The code field keeps letters, digits and the hyphen; every other character is dropped.
QString giftCardCodeKeptPart(const QString &text);
// The amount fields keep the leading match of ^\d*\.?\d{0,2}, so ".5" stays.
QString tenderAmountKeptPart(const QString &text);

// The amount part both dialogs share: proposal, buttons, help line and the limits, all
// compared in cents.
class TenderAmountEntry {
public:
    TenderAmountEntry(QString currency, double amountToCover, QString coversFullText);

    const QString &currency() const { return m_currency; }
    double amountToCover() const { return m_amountToCover; }
    QString orderTotalText() const; // "MVR 20.00"

    const QString &amountText() const { return m_amountText; }
    void setAmountText(const QString &text) { m_amountText = text; }

    // The smaller of balance and amount to cover, two decimals.
    QString proposal(const Money &balance) const;
    // "Full Amount" when valid and the balance covers everything, else "Use Balance".
    QString fullAmountLabel(bool valid, const Money &balance) const;
    // Fills the field: the proposal, or 0.00 when not valid.
    void useFullAmount(bool valid, const Money &balance);
    // Only when the balance is above the amount to cover.
    bool offersOrderTotal(const Money &balance) const;
    void useOrderTotal();

    // "Remaining to pay: MVR 5.00", the covers-full text, or none.
    std::optional<QString> helperText(const Money &balance) const;

    // The amount to apply in the dialog's currency, or the refusal: `balanceWord` is
    // "gift card" or "store credit".
    struct Checked {
        std::optional<Money> amount;
        QString error;
    };
    Checked check(const Money &balance, const QString &balanceWord) const;

private:
    // The amount typed, to the cent, or why it is refused.
    TypedDecimal typedAmount() const;

    QString m_currency;
    double m_amountToCover = 0;
    QString m_coversFullText;
    QString m_amountText;
};

// What both entry controllers share: the dialog's callbacks, closing, and the one answer.
template<typename Result> class TenderEntryLifecycle {
public:
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    // Once an answer is settled ("Apply" or "Remove"): the dialog closes.
    void setOnFinished(std::function<void()> onFinished) { m_onFinished = std::move(onFinished); }
    bool isClosed() const { return m_closed; }
    // Applied or removed once settled; cancelled otherwise.
    Result result() const { return m_result.value_or(Result::cancelled()); }
    TaskScope &tasks() { return m_tasks; }
    // Nothing started before changes anything after.
    void close()
    {
        m_closed = true;
        m_tasks.end();
    }

protected:
    TenderEntryLifecycle() = default;
    ~TenderEntryLifecycle() = default;
    TenderEntryLifecycle(const TenderEntryLifecycle &) = delete;
    TenderEntryLifecycle &operator=(const TenderEntryLifecycle &) = delete;

    void changed()
    {
        if (!m_closed && m_onChanged)
            m_onChanged();
    }
    void settle(Result result)
    {
        if (m_closed)
            return;
        m_result = std::move(result);
        close();
        if (m_onFinished)
            m_onFinished();
    }

    bool m_closed = false;
    TaskScope m_tasks;

private:
    std::function<void()> m_onChanged;
    std::function<void()> m_onFinished;
    std::optional<Result> m_result;
};

class GiftCardEntryController : public TenderEntryLifecycle<GiftCardDialogResult> {
public:
    GiftCardEntryController(std::shared_ptr<GiftCardRepository> repository, QString currency,
                            std::optional<AppliedGiftCard> applied, double amountToCover);
    ~GiftCardEntryController();

    TenderAmountEntry &amount() { return m_amount; }
    const TenderAmountEntry &amount() const { return m_amount; }
    bool canRemove() const { return m_canRemove; }

    const QString &codeText() const { return m_codeText; }
    void setCodeText(const QString &text) { m_codeText = text; }
    bool validating() const { return m_validating; }
    bool codeLocked() const { return m_codeLocked; }
    const std::optional<GiftCardValidation> &validation() const { return m_validation; }
    const std::optional<QString> &error() const { return m_error; }

    bool showsAmountSection() const { return m_codeLocked && m_validation.has_value(); }
    QString balanceLine() const; // "Available Balance: MVR 50.00" in the card's currency
    Money balance() const { return m_validation ? m_validation->balance : Money(); }
    bool valid() const { return m_validation && m_validation->valid; }

    QCoro::Task<> validate();
    void changeCode();
    void useFullAmount();
    void useOrderTotal();
    std::optional<QString> helperText() const;
    // Closes with the card, or leaves an error.
    bool apply();
    void remove();

private:
    std::shared_ptr<GiftCardRepository> m_repository;
    TenderAmountEntry m_amount;
    bool m_canRemove = false;
    QString m_codeText;
    bool m_validating = false;
    bool m_codeLocked = false;
    std::optional<GiftCardValidation> m_validation;
    std::optional<QString> m_error;
};

class StoreCreditEntryController : public TenderEntryLifecycle<StoreCreditDialogResult> {
public:
    StoreCreditEntryController(std::shared_ptr<StoreCreditRepository> repository, QString currency,
                               CustomerModel customer, std::optional<AppliedStoreCredit> applied,
                               double amountToCover);
    ~StoreCreditEntryController();

    TenderAmountEntry &amount() { return m_amount; }
    const TenderAmountEntry &amount() const { return m_amount; }
    const CustomerModel &customer() const { return m_customer; }
    QString customerName() const { return m_customer.displayName(); }
    bool canRemove() const { return m_canRemove; }
    // The lookup starts when the dialog is shown, unless an applied credit was given.
    bool needsLookup() const { return !m_canRemove; }

    bool loading() const { return m_loading; }
    bool creditAvailable() const { return m_creditAvailable; }
    const std::optional<StoreCreditValidation> &validation() const { return m_validation; }
    const std::optional<QString> &message() const { return m_message; }

    bool showsAmountSection() const
    {
        return m_creditAvailable && m_validation.has_value() && !m_loading;
    }
    // Without usable credit: the large wallet and the message.
    bool showsEmptyState() const { return !m_loading && !m_creditAvailable && m_message; }
    // The messages of Apply, while credit is available.
    bool showsErrorBox() const { return m_creditAvailable && m_message; }
    QString balanceLine() const; // "Balance: MVR 75.50"
    Money balance() const { return m_validation ? m_validation->balance : Money(); }
    bool valid() const { return m_validation && m_validation->available; }

    QCoro::Task<> lookup();
    void useFullAmount();
    void useOrderTotal();
    std::optional<QString> helperText() const;
    bool apply();
    void remove();

private:
    std::shared_ptr<StoreCreditRepository> m_repository;
    TenderAmountEntry m_amount;
    CustomerModel m_customer;
    bool m_canRemove = false;
    bool m_loading = false;
    bool m_creditAvailable = false;
    std::optional<StoreCreditValidation> m_validation;
    std::optional<QString> m_message;
};

} // namespace kelvra
