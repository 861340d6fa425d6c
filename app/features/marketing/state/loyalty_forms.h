#pragma once
// What the loyalty administration's cards and dialogs show and send, kept off the widgets: the
// number texts, the one-line summaries of rewards, rules and tiers, the bodies the editors
// send, the programme the settings card saves, and the entries' readings. Every value is sent
// as entered or as the field's default: the server decides.

#include "data/models/loyalty_model.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// "1,234,567"; the sign stays in front of the grouped digits.
QString loyaltyFormatInt(qint64 value);
// At most four decimals, trailing zeros and point dropped: 1 -> "1", 2.5 -> "2.5", 0.00004 -> "0".
QString loyaltyNumText(double value);
// The shortest text that reads back as the same number, never in exponent form:
// 0.00001 -> "0.00001", 1 -> "1".
QString loyaltyExactText(double value);
// The same with ".0" kept on a whole number (100 -> "100.0"), as the editors fill a field.
QString loyaltyDecimalText(double value);
// "first_order" -> "First Order".
QString loyaltyLabelize(const QString &text);
// The code shown with amounts: the store's, "MVR" when it has none.
QString loyaltyCurrencyCode(const std::optional<QString> &storeCurrency);

// Readings of the entries: a decimal or whole number (trimmed), none when it does not read.
std::optional<double> loyaltyDecimalEntry(const QString &text);
std::optional<qint64> loyaltyWholeEntry(const QString &text);
// The adjustment's points: an optional sign, 0 when the text is no whole number.
qint64 loyaltyPointsEntry(const QString &text);
// How the editors read a typed figure before a save, so that one that does not read is refused
// beside its field rather than sent as a default: an amount to the cent, a rate or multiplier to
// the millionth, points and counts whole, the adjustment's points with a sign.
TypedDecimalRule loyaltyAmountRule();
TypedDecimalRule loyaltyRateRule();
TypedDecimalRule loyaltyCountRule();
TypedDecimal loyaltyPointsReading(const QString &text);
// The filters of the number fields: digits, and one more "." where decimals are allowed.
QString loyaltyNumberFilter(const QString &text, bool wholeNumbers);

// The request key of one account dialog: made when it opens, sent with every "Save" in it.
QString loyaltyWriteKey();

// "Percentage • 200 points • 12.5%".
QString loyaltyRewardSummary(const LoyaltyReward &reward, const QString &currency);
QString loyaltyRewardValueSummary(const LoyaltyReward &reward, const QString &currency);
// "First Order • 50 fixed • priority 3".
QString loyaltyRuleSummary(const LoyaltyRule &rule);
// "USD 500.00 spend • 1000 points • 1.50x earn".
QString loyaltyTierSummary(const LoyaltyTier &tier, const QString &currency);
// An account's name (its customer's, else its customer id) and balances line.
QString loyaltyAccountName(const LoyaltyAccount &account);
QString loyaltyAccountBalances(const LoyaltyAccount &account);

struct LoyaltyChoice {
    QString value;
    QString label;
};
const QList<LoyaltyChoice> &loyaltyRuleTypes();
const QList<LoyaltyChoice> &loyaltyRewardTypes();
const QList<LoyaltyChoice> &loyaltyRedemptionModes();

// The editors' entries, as typed.
struct LoyaltyRewardEntries {
    QString name;
    QString type = QStringLiteral("fixed_amount");
    QString pointsCost;
    QString value = QStringLiteral("0");
    QString minimumOrderAmount;
    QString usageLimit;
    bool active = true;
    // The entries of a reward, or those of a new one.
    static LoyaltyRewardEntries of(const std::optional<LoyaltyReward> &reward);
    // "points_cost" 1 when empty or unreadable, the optional amounts null.
    Json body() const;
};

struct LoyaltyRuleEntries {
    QString name;
    QString type = QStringLiteral("spend");
    QString pointsPerCurrency;
    QString multiplier;
    QString fixedPoints;
    QString minimumAmount;
    QString priority = QStringLiteral("0");
    bool active = true;
    static LoyaltyRuleEntries of(const std::optional<LoyaltyRule> &rule);
    // A new rule targets every order; an edit leaves the server's targeting as it is.
    Json body(bool creating) const;
};

struct LoyaltyTierEntries {
    QString name;
    QString position = QStringLiteral("0");
    QString minimumSpend = QStringLiteral("0");
    QString minimumPoints = QStringLiteral("0");
    QString earnMultiplier = QStringLiteral("1");
    bool active = true;
    static LoyaltyTierEntries of(const std::optional<LoyaltyTier> &tier);
    Json body() const;
};

// The settings card's entries.
struct LoyaltySettingsEntries {
    QString id;
    bool enabled = false;
    QString pointsName;
    QString earnRate;
    QString redeemRate;
    QString minimumRedeem;
    QString expireDays;
    QString pendingDays;
    bool earnOnTax = false;
    bool earnOnShipping = false;
    bool earnOnDiscountedAmount = true;
    bool allowGuestIdentityForEarning = false;
    bool allowGuestIdentityForBurning = false;
    QString redemptionMode;
    // The rates in their exact form, so saving unchanged sends what was read; a mode this
    // client does not offer reads as the catalogue.
    static LoyaltySettingsEntries of(const LoyaltyProgram &program);
    // The programme to save: an empty name is "Points", unreadable rates 1 and 0.01, an empty
    // expiry none.
    LoyaltyProgram program() const;
};

} // namespace kelvra
