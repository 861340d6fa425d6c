#pragma once
// What the discount entry sheet knows and decides, without a widget: the code tab (a code the
// backend validates against the subtotal), the manual tab (a percentage or fixed amount the
// backend also approves), the active discount and its removal, the automatic-discount switch.
// Every change goes through the cart holder; once the sheet is closed an answer still on its
// way changes and tells nothing.

#include "data/models/discount_model.h"
#include "data/models/sale/cart_state.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;
struct EffectiveDiscountSummary;

inline constexpr auto kManualDiscountPrefix = "MANUAL:";

// A stored discount text that is a manual discount, not a code.
bool isManualDiscountCode(const QString &code);

enum class DiscountEntryType { percentage, fixed };

// The cart's text of a manual discount, from the value as entered: "MANUAL:13%" for 12.5 %,
// "MANUAL:MVR50.00", with " (<reason>)" when the trimmed reason is not empty.
QString manualDiscountCodeText(DiscountEntryType type, double value, const QString &currency,
                               const QString &reason);

// What the badge in the cart totals shows.
struct DiscountBadgeFacts {
    bool active = false; // a code in the cart and an effective total above 0
    bool manual = false; // orange with a pencil; else green with a tag
    QString code;        // the stored text
    QString amountText;  // "-MVR 5.00"
};
DiscountBadgeFacts discountBadgeFacts(const CartState &cart,
                                      const EffectiveDiscountSummary &summary,
                                      const QString &currency);

class DiscountEntryController {
public:
    // A message for the floating bar once the sheet closes by itself.
    struct Finished {
        QString message;
        bool success = true; // green with a check; else plain
    };

    // Reads the store's currency, the staff name and the cart's code now.
    explicit DiscountEntryController(ProviderContainer &container);
    ~DiscountEntryController();
    DiscountEntryController(const DiscountEntryController &) = delete;
    DiscountEntryController &operator=(const DiscountEntryController &) = delete;

    // After every change of what is shown (a field's own text excepted).
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    // When a discount was applied or removed: the sheet closes and shows the message.
    void setOnFinished(std::function<void(const Finished &)> onFinished)
    {
        m_onFinished = std::move(onFinished);
    }

    const QString &currency() const { return m_currency; }
    const QString &staffName() const { return m_staffName; }
    bool isClosed() const { return m_closed; }

    // The active discount, as the cart has it now.
    bool hasActiveDiscount() const;
    QString activeCodeText() const;
    QString activeAmountText() const; // "-MVR 5.00"
    bool skipAutomatic() const;
    void setSkipAutomatic(bool skip);

    // Code tab.
    QString codeLabel() const; // "Replace with new code" / "Enter code"
    const QString &codeText() const { return m_codeText; }
    void setCodeText(const QString &text);
    bool validating() const { return m_validating; }
    const std::optional<QString> &codeError() const { return m_codeError; }
    const std::optional<ValidateDiscountResponse> &validation() const { return m_validation; }
    bool codeValid() const { return m_validation && m_validation->valid(); }
    std::optional<QString> discountTypeText() const; // "Percentage" / "Fixed Amount"
    std::optional<QString> valueText() const;        // "10%" / "MVR 5.00"
    QString youSaveText() const;                     // "MVR 5.00"
    QCoro::Task<> validateCode();
    void applyCode();

    // Manual tab.
    QString staffLine() const; // "Applying as: Aisha"
    DiscountEntryType type() const { return m_type; }
    void setType(DiscountEntryType type);
    QString amountLabel() const; // "Percentage Off" / "Amount Off"
    QString amountHint() const;  // "e.g., 10" / "e.g., 50.00"
    const QString &amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    const QString &reasonText() const { return m_reasonText; }
    void setReasonText(const QString &text) { m_reasonText = text; }
    // "-MVR 1.25" for the entry as typed, no limit applied; none while the field is empty.
    std::optional<QString> previewText() const;
    const std::optional<QString> &manualError() const { return m_manualError; }
    bool applying() const { return m_applying; }
    QCoro::Task<> applyManual();

    void removeDiscount();
    // The sheet went away: whatever arrives later is dropped.
    void close();

    TaskScope &tasks() { return m_tasks; }

private:
    CartState cart() const;
    void changed();
    void finish(Finished finished);

    ProviderContainer &m_container;
    QString m_currency;
    QString m_staffName;
    std::function<void()> m_onChanged;
    std::function<void(const Finished &)> m_onFinished;
    bool m_closed = false;

    QString m_codeText;
    bool m_validating = false;
    std::optional<QString> m_codeError;
    std::optional<ValidateDiscountResponse> m_validation;

    DiscountEntryType m_type = DiscountEntryType::percentage;
    QString m_amountText;
    QString m_reasonText;
    std::optional<QString> m_manualError;
    bool m_applying = false;

    Subscription m_cartWatch;
    Subscription m_skipWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
