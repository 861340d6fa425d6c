#include "features/sessions/ui/session_admin_text.h"

#include "data/api/failure_sentence.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

QString sessionAdminCurrency(const AuthState &auth)
{
    const auto &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->trimmed().isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QString sessionAdminMoney(double amount, const QString &currency)
{
    return sessionAdminMoneyCents(toCents(amount), currency);
}

QString sessionAdminMoneyCents(qint64 cents, const QString &currency)
{
    // The sign goes before the code, so the digits are of the magnitude.
    const QString digits =
        formatAmountSeparatedCents(cents < 0 ? subtractCents(0, cents) : cents, u","_s, u"."_s);
    const QString code = currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
    return (cents < 0 ? u"-"_s : QString()) + code + u" "_s + digits;
}

QString sessionAdminDateTime(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    return QLocale::c().toString(time.toLocalTime(), u"yyyy-MM-dd HH:mm"_s);
}

QString sessionAdminDuration(std::optional<std::int64_t> minutes, bool live)
{
    if (!minutes)
        return live ? u"live"_s : u"—"_s;
    const std::int64_t hours = *minutes / 60;
    std::int64_t rest = *minutes % 60;
    if (rest < 0)
        rest += 60;
    QString text = hours < 1 ? QString::number(rest) + u"m"_s
                             : QString::number(hours) + u"h "_s + QString::number(rest) + u"m"_s;
    if (live)
        text += u" (live)"_s;
    return text;
}

QString sessionAdminTitleize(const QString &code)
{
    if (code.isEmpty())
        return code;
    static const QRegularExpression separators(u"[_\\s]+"_s);
    QStringList pieces = code.split(separators);
    for (QString &piece : pieces) {
        if (!piece.isEmpty())
            piece[0] = piece[0].toUpper();
    }
    return pieces.join(u' ');
}

QString sessionAdminFailureText(std::exception_ptr failure)
{
    return failureSentence(
        failure, {.request = RequestSentence::errorUnder, .message = {.dropInnerPrefix = true}});
}

std::optional<QColor> sessionAdminVarianceColor(std::optional<double> variance)
{
    return sessionAdminVarianceColorCents(variance ? std::optional(toCents(*variance))
                                                   : std::nullopt);
}

std::optional<QColor> sessionAdminVarianceColorCents(std::optional<qint64> variance)
{
    if (!variance)
        return std::nullopt;
    const qint64 cents = *variance;
    if (cents > 0)
        return sessionAdminColors::orange();
    if (cents < 0)
        return sessionAdminColors::red();
    return std::nullopt;
}

QString sessionAdminVarianceText(std::optional<double> variance, const QString &currency,
                                 const QString &absentText)
{
    return sessionAdminVarianceTextCents(
        variance ? std::optional(toCents(*variance)) : std::nullopt, currency, absentText);
}

QString sessionAdminVarianceTextCents(std::optional<qint64> cents, const QString &currency,
                                      const QString &absentText)
{
    if (!cents)
        return absentText;
    const QString money = sessionAdminMoneyCents(*cents, currency);
    return *cents > 0 ? u"+"_s + money : money;
}

namespace sessionAdminColors {
QColor green()
{
    return QColor(0x2e, 0x7d, 0x32);
}
QColor orange()
{
    return QColor(0xef, 0x6c, 0x00);
}
QColor red()
{
    return QColor(0xc6, 0x28, 0x28);
}
QColor grey()
{
    return QColor(0x75, 0x75, 0x75);
}
QColor blue()
{
    return QColor(0x15, 0x65, 0xc0);
}
QColor blueGrey()
{
    return QColor(0x54, 0x6e, 0x7a);
}
} // namespace sessionAdminColors

} // namespace kelvra
