#include "foundation/utils/colour_text.h"

namespace kelvra {

namespace {

bool colourTextIsHex(const QString &digits)
{
    for (const QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

QString colourTextWithoutHash(QString text)
{
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text.remove(hash, 1);
    return text;
}

QColor colourFromAlphaHexDigits(const QString &digits)
{
    // Past eight digits only the low 32 bits count, as a wider number would be cut.
    if (!colourTextIsHex(digits) || digits.size() > 16)
        return QColor::fromRgba(kUnreadableColourRgb);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return QColor::fromRgba(kUnreadableColourRgb);
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

} // namespace

QColor colourFromHexText(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    if (digits.size() != 6 || !colourTextIsHex(digits))
        return QColor::fromRgba(kUnreadableColourRgb);
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | digits.toUInt(nullptr, 16)));
}

QColor colourFromAlphaHexText(const QString &text)
{
    if (text.isEmpty())
        return QColor::fromRgba(kUnreadableColourRgb);
    return colourFromAlphaHexDigits(QStringLiteral("ff") + colourTextWithoutHash(text));
}

QColor colourFromSettingText(const QString &text)
{
    QString digits = QStringLiteral("ff") + colourTextWithoutHash(text);
    while (digits.endsWith(u' '))
        digits.chop(1);
    return colourFromAlphaHexDigits(digits);
}

QString colourHexText(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return QStringLiteral("#%1%2%3")
        .arg(qRed(rgb), 2, 16, QLatin1Char('0'))
        .arg(qGreen(rgb), 2, 16, QLatin1Char('0'))
        .arg(qBlue(rgb), 2, 16, QLatin1Char('0'));
}

} // namespace kelvra
