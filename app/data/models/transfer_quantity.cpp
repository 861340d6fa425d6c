#include "data/models/transfer_quantity.h"

#include "foundation/utils/format/parsing.h"

#include <cmath>
#include <limits>

namespace kelvra {

namespace {

// The stock figures' own bound, in millionths it still fits an int64.
constexpr double kTransferQuantityBound = 1e12;

} // namespace

TransferQuantity TransferQuantity::fromFigure(double figure)
{
    if (!std::isfinite(figure))
        return TransferQuantity();
    if (figure > kTransferQuantityBound)
        figure = kTransferQuantityBound;
    if (figure < -kTransferQuantityBound)
        figure = -kTransferQuantityBound;
    return TransferQuantity(std::llround(figure * double(kScale)));
}

std::optional<TransferQuantity> TransferQuantity::parse(const QString &text)
{
    // Read straight into millionths: through a real, the last decimals of a large quantity go.
    const std::optional<qint64> millionths =
        readTypedDecimal(text, {.decimals = 6, .maxWhole = qint64(kTransferQuantityBound)}).scaled;
    if (!millionths)
        return std::nullopt;
    return TransferQuantity(*millionths);
}

double TransferQuantity::toDouble() const
{
    const std::int64_t whole = m_millionths / kScale;
    const std::int64_t part = m_millionths % kScale;
    if (part == 0)
        return double(whole);
    // Through the decimal text, so 0.1 is the real nearest 0.1.
    return text().toDouble();
}

QString TransferQuantity::text() const
{
    const bool negative = m_millionths < 0;
    // Magnitudes stay far below the int64 limit (the bound above), so negation is safe.
    const std::int64_t magnitude = negative ? -m_millionths : m_millionths;
    QString out = QString::number(magnitude / kScale);
    std::int64_t part = magnitude % kScale;
    if (part != 0) {
        QString digits = QString::number(part).rightJustified(6, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        out += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + out : out;
}

TransferQuantity TransferQuantity::operator-(TransferQuantity other) const
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
    if (other.m_millionths < 0 && m_millionths > most + other.m_millionths)
        return TransferQuantity(most);
    if (other.m_millionths > 0 && m_millionths < least + other.m_millionths)
        return TransferQuantity(least);
    return TransferQuantity(m_millionths - other.m_millionths);
}

} // namespace kelvra
