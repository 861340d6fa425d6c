#include "foundation/utils/card_number.h"

#include <QtCore/QList>

namespace kelvra {

namespace {

constexpr int kMinCardDigits = 13;
constexpr int kMaxCardDigits = 19;

bool isSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-');
}

bool passesLuhn(const QList<int> &digits)
{
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits[i];
        if (twice) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// A run of digits starting at `from` with single separators between them: its end (one past
// its last digit) and its digits.
qsizetype digitRun(const QString &text, qsizetype from, QList<int> &digits)
{
    digits.clear();
    qsizetype end = from;
    qsizetype i = from;
    while (i < text.size()) {
        if (text[i].isDigit() && text[i].unicode() < 128) {
            digits << text[i].digitValue();
            end = ++i;
            continue;
        }
        if (isSeparator(text[i]) && i + 1 < text.size() && text[i + 1].isDigit() &&
            text[i + 1].unicode() < 128 && !digits.isEmpty()) {
            ++i;
            continue;
        }
        break;
    }
    return end;
}

bool isCardRun(const QList<int> &digits)
{
    return digits.size() >= kMinCardDigits && digits.size() <= kMaxCardDigits && passesLuhn(digits);
}

} // namespace

bool looksLikeCardNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !trimmed[0].isDigit())
        return false;
    QList<int> digits;
    return digitRun(trimmed, 0, digits) == trimmed.size() && isCardRun(digits);
}

QString maskCardNumbers(const QString &text, const QString &mask)
{
    QString out;
    QList<int> digits;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool starts = text[i].isDigit() && text[i].unicode() < 128 &&
                            (i == 0 || !(text[i - 1].isDigit() && text[i - 1].unicode() < 128));
        if (!starts) {
            out += text[i++];
            continue;
        }
        const qsizetype end = digitRun(text, i, digits);
        out += isCardRun(digits) ? mask : text.mid(i, end - i);
        i = end;
    }
    return out;
}

std::optional<QString> paymentReferenceRefusal(const QString &reference)
{
    if (!looksLikeCardNumber(reference))
        return std::nullopt;
    return QStringLiteral("The reference looks like a card number. Enter the terminal's approval "
                          "or transaction reference instead, never the card number.");
}

} // namespace kelvra
