#pragma once
// The widget-free state of the discount editor, the gift card editor and the balance adjuster:
// their start values, their checks and the bodies they send. Amounts typed are read into whole
// hundredths and written as a JSON number once, in the body. The gift card editor and the
// adjuster make one Idempotency-Key when they open and keep it for every try, so a save or an
// adjustment pressed again after a failure is recorded once.

#include "data/models/marketing_management_models.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// A choice's value and its label, in the order offered.
struct MarketingChoice {
    QString value;
    QString label;
};
using MarketingChoices = QList<MarketingChoice>;

const MarketingChoices &discountTriggerChoices();
const MarketingChoices &discountTypeChoices();
const MarketingChoices &discountStatusChoices();
const MarketingChoices &discountScopeChoices();
const MarketingChoices &discountEligibilityChoices();
const MarketingChoices &discountCombinationChoices();
const MarketingChoices &discountChannelChoices();
const MarketingChoices &discountBuyTargetChoices();
const MarketingChoices &discountGetTargetChoices();
const QStringList &giftCardCurrencies();

// "" for none; a whole number as digits ("100"), hundredths as a decimal with at least one
// place ("10.0", "12.5").
QString marketingIntegerText(const std::optional<std::int64_t> &value);
QString marketingDecimalText(const std::optional<std::int64_t> &hundredths);
// "2024-03-05 09:07" in local time; "" for none.
QString marketingDateInput(const std::optional<QDateTime> &moment);
// "2024-03-05T09:07:00.000" as the moment is held, with "Z" only for one held in UTC.
std::optional<QString> marketingDatePayload(const std::optional<QDateTime> &moment);
// "Enter a number", "Must be zero or greater", or none for a valid number.
std::optional<QString> marketingRequiredNumber(const QString &text);
// "collections", "products", "items".
QString discountTargetNoun(const QString &kind);
// The chosen options first, in their order, then the other results in the server's; a result
// with a chosen id takes that option's place.
QList<MarketingSelectionOption>
mergeMarketingOptions(const QList<MarketingSelectionOption> &results,
                      const QList<MarketingSelectionOption> &chosen);

class DiscountEditorForm {
public:
    // The field a check refused, with its message.
    struct Problem {
        QString field; // "code", "value", "customer_tags", "buy_quantity", ...
        QString message;
        bool operator==(const Problem &) const = default;
    };

    DiscountEditorForm();
    explicit DiscountEditorForm(const AdminDiscountCode &discount);

    bool isNew() const { return !m_id; }
    const std::optional<QString> &id() const { return m_id; }

    QString trigger = QStringLiteral("code");
    QString type = QStringLiteral("percentage");
    QString status = QStringLiteral("active");
    QString eligibility = QStringLiteral("all");
    QString buyTarget = QStringLiteral("any");
    QString getTarget = QStringLiteral("same");
    bool oncePerCustomer = false;
    bool exclusive = false;
    QStringList combinesWith;
    QStringList channels;
    QList<MarketingSelectionOption> targets;
    std::optional<QDateTime> startsAt;
    std::optional<QDateTime> endsAt;
    QString code;
    QString title;
    QString value;
    QString minimumAmount;
    QString minimumQuantity;
    QString usageLimit;
    QString customerTags;
    QString priority = QStringLiteral("0");
    QString buyQuantity = QStringLiteral("1");
    QString getQuantity = QStringLiteral("1");
    QString getDiscountPercent = QStringLiteral("100");
    QString maxUsesPerOrder = QStringLiteral("0");

    const QString &appliesTo() const { return m_appliesTo; }
    // Another scope empties the chosen targets; the same one keeps them.
    void setAppliesTo(const QString &scope);
    bool showsCode() const { return trigger == QStringLiteral("code"); }
    bool showsValue() const;
    bool showsTags() const { return eligibility == QStringLiteral("customer_tags"); }
    bool showsBuyXGetY() const { return type == QStringLiteral("buy_x_get_y"); }

    // Split at ",", trimmed, empty and repeated ones dropped, in order.
    QStringList customerTagsList() const;
    // The shown fields' refusals, in the form's order.
    QList<Problem> problems() const;
    // "Select at least one products." while a scope names targets and none is chosen.
    std::optional<QString> missingTargets() const;
    Json payload() const;

private:
    std::optional<QString> m_id;
    QString m_appliesTo = QStringLiteral("all");
};

class GiftCardEditorForm {
public:
    // A new card in the store's currency.
    explicit GiftCardEditorForm(const QString &currency);
    explicit GiftCardEditorForm(const AdminGiftCard &card);

    bool isNew() const { return !m_id; }
    const std::optional<QString> &id() const { return m_id; }
    const QString &idempotencyKey() const { return m_idempotencyKey; }

    QString code;
    QString initialValue;
    QString currency;
    std::optional<QDateTime> expiresAt;
    QString note;
    QString status = QStringLiteral("active");

    const std::optional<MarketingSelectionOption> &customer() const { return m_customer; }
    // Any report of the customer field counts as a change, "Use customer" on the same one too.
    void setCustomer(std::optional<MarketingSelectionOption> customer);

    // A new card's initial value only.
    std::optional<QString> initialValueProblem() const;
    Json payload() const;

private:
    std::optional<QString> m_id;
    QString m_idempotencyKey;
    std::optional<MarketingSelectionOption> m_customer;
    bool m_customerChanged = false;
};

class GiftCardAdjustmentForm {
public:
    GiftCardAdjustmentForm();

    const QString &idempotencyKey() const { return m_idempotencyKey; }
    bool credit = true;

    // "Enter an amount greater than zero." (checked first), "Enter a reason.", or none.
    std::optional<QString> problem(const QString &amount, const QString &reason) const;
    // The amount, negated for a debit.
    std::int64_t signedCents(const QString &amount) const;

private:
    QString m_idempotencyKey;
};

} // namespace kelvra
