#pragma once
// The one place numbers, money and dates become text on screen: C-locale digits, no
// grouping, two decimals rounded the way QString::number(v, 'f', 2) rounds (half away from
// zero on the value the double really holds, so 0.125 -> "0.13" and 1.005 -> "1.00").

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>

#include <optional>

namespace kelvra {

inline constexpr const char *kDefaultCurrency = "MVR";

// "MVR 1520.50"; an empty currency reads as "MVR". Negative amounts keep the code first:
// "MVR -5.00". An amount that rounds to zero is "MVR 0.00", never "MVR -0.00".
QString formatMoney(double amount, const QString &currency = QString());
QString formatMoneyCents(qint64 cents, const QString &currency = QString());
// The simple currency form of the expense screens: grouped, two decimals, the symbol before
// the amount for the codes that have a short one ("$1,234.50" for USD, "€" EUR, "£" GBP, "₹"
// INR, "¥" CNY), else the upper-cased code and a blank ("MVR 1,234.50"); an empty code is
// "USD". Negative amounts put the sign first: "-$5.00".
QString formatSimpleCurrencyCents(qint64 cents, const QString &currencyCode);
// Whole units for small marks where cents would crowd the text: "MVR 58" for 57.6. Halves round
// away from zero on the value the double holds (2.5 -> 3, -2.5 -> -3); a value that rounds to
// zero is "MVR 0"; not-a-number and infinities read as 0.
QString formatMoneyWhole(double amount, const QString &currency = QString());
// The same from whole cents: 5760 is "MVR 58", 250 is "MVR 3", -250 is "MVR -3".
QString formatMoneyWholeCents(qint64 cents, const QString &currency = QString());

// A weighed or measured amount: three decimals, a blank and the unit code, "0.500 kg"; no
// blank when the unit is empty. A value that rounds to zero is "0.000", never "-0.000";
// not-a-number and infinities read as 0.
QString formatWeight(double value, const QString &unit);

// "1520.50", same rounding and sign rules, no currency.
QString formatAmount(double amount);
QString formatAmountCents(qint64 cents);

// The same digits grouped for a printed receipt: `thousandSeparator` between groups of three
// (an empty one inserts nothing) and `decimalSeparator` before the cents. The sign is the
// amount's own, not the rounded text's: -0.001 gives "-0.00".
QString formatAmountSeparated(double amount, const QString &thousandSeparator,
                              const QString &decimalSeparator);
// The same from whole cents; zero has no sign.
QString formatAmountSeparatedCents(qint64 cents, const QString &thousandSeparator,
                                   const QString &decimalSeparator);

// A figure written with six decimals, rounded, then trailing zeros and a trailing point
// dropped; no grouping: 2.5 -> "2.5", 3 -> "3", 0.1234567 -> "0.123457". Not-a-number and
// infinities read as 0; a value that rounds to zero is "0", never "-0".
QString formatTrimmedDecimal(double value);
// The same digits grouped by three with "," (the en_US "#,##0.######"): 1234.5 -> "1,234.5".
QString formatGroupedDecimal(double value);

// An exact figure held times 10^decimals, written with every digit it has and at least
// `minDecimals` of them: (12995000, 6, 2) -> "12.995", (12500000, 6, 2) -> "12.50",
// (6000000, 6, 1) -> "6.0", (1500, 3, 0) -> "1.5".
QString formatScaledDecimal(qint64 scaled, int decimals, int minDecimals = 0);

// Minor units, agreeing digit for digit with formatAmount. Not-a-number and infinities give
// 0; values beyond the qint64 range saturate.
qint64 toCents(double amount);
double centsToDouble(qint64 cents);

// The most a shop handles either way: an amount of money in the currency (and a sum of them in
// cents) and a line's quantity. Readers and entry fields refuse more, so no real answer is.
inline constexpr double kMaxMoneyAmount = 1e9;
inline constexpr qint64 kMaxMoneyCents = 100'000'000'000;
inline constexpr qint64 kMaxLineQuantity = 1'000'000;

// Finite and within ±kMaxMoneyAmount.
bool isMoneyInRange(double amount);
bool isCentsInRange(qint64 cents);

// Checked cent arithmetic for sums: a result past the qint64 range saturates instead of
// overflowing, so a sum of amounts out of range stays out of range (isCentsInRange tells).
qint64 addCents(qint64 a, qint64 b);
qint64 subtractCents(qint64 a, qint64 b);

// English month abbreviations, 24-hour clock: "5 Dec 2026", "15 Dec 2026, 14:05", "14:05".
// An invalid value gives an empty text.
QString formatDate(const QDate &date);
QString formatDateTime(const QDateTime &dateTime);
QString formatTime(const QTime &time);
QString formatTime(const QDateTime &dateTime);

// A moment told against `now` by calendar day in local time: "Today 14:05", "Yesterday
// 09:30", "3d ago" for 2 to 6 days back, else the day and month "5 Dec" (also for a future
// day). None or an invalid moment gives "—".
QString formatRelativeDay(const std::optional<QDateTime> &moment, const QDateTime &now);

// Time passed since `moment`: "Just now" under a minute (also for a moment ahead of `now`),
// then whole minutes under an hour, whole hours up to 23, else whole days. Compact: "5m ago",
// "1h ago", "2d ago"; in words: "5 minutes ago", "1 hours ago", "2 days ago".
enum class ElapsedStyle { compact, words };
QString formatTimeAgo(const QDateTime &moment, const QDateTime &now,
                      ElapsedStyle style = ElapsedStyle::compact);

} // namespace kelvra
