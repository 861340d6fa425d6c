#pragma once
// How the back-office session screens write money, times, durations and codes, and the
// tints of their badges and variance. Shared by the list and the detail so both read alike.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstdint>
#include <exception>
#include <optional>

namespace kelvra {

class AuthState;

// The selected store's currency code, else "MVR".
QString sessionAdminCurrency(const AuthState &auth);
// "MVR 1,520.50"; a negative amount "-MVR 12.50" (sign before the code). Rounded to cents.
QString sessionAdminMoney(double amount, const QString &currency);
QString sessionAdminMoneyCents(qint64 cents, const QString &currency);
// "2025-03-07 09:05" in local time.
QString sessionAdminDateTime(const QDateTime &time);
// "45m", "2h 5m", with " (live)" for a running session; no minutes: "live" or "—".
QString sessionAdminDuration(std::optional<std::int64_t> minutes, bool live);
// "bank_transfer" -> "Bank Transfer"; capitals kept ("POS_card" -> "POS Card").
QString sessionAdminTitleize(const QString &code);
// The failure's own sentence: a request's mapped error, without a leading "Exception: ".
QString sessionAdminFailureText(std::exception_ptr failure);

// Variance colour: orange above zero, red below, none (ordinary text) at zero or absent.
std::optional<QColor> sessionAdminVarianceColor(std::optional<double> variance);
std::optional<QColor> sessionAdminVarianceColorCents(std::optional<qint64> cents);
// "+MVR 12.50" above zero, "-MVR 3.00" below, "MVR 0.00"; "–" for none in the list and
// `absentText` elsewhere.
QString sessionAdminVarianceText(std::optional<double> variance, const QString &currency,
                                 const QString &absentText);
QString sessionAdminVarianceTextCents(std::optional<qint64> cents, const QString &currency,
                                      const QString &absentText);

// Badge tints of the screens' palette.
namespace sessionAdminColors {
QColor green();
QColor orange();
QColor red();
QColor grey();
QColor blue();
QColor blueGrey();
} // namespace sessionAdminColors

} // namespace kelvra
