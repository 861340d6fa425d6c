#pragma once
// A transfer line's quantity as an exact decimal: whole millionths, so requested less received
// is the decimal the user sees (10 less 9.9 is 0.1, not 0.09999999999999964) and a typed "0.1"
// compares equal to it. Stock figures reach here as reals from the record; each is taken at its
// nearest millionth, which is exact for every quantity a shop types.

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class TransferQuantity {
public:
    static constexpr std::int64_t kScale = 1'000'000;

    constexpr TransferQuantity() = default;

    // A figure as the record read it; not finite reads 0, beyond the stock bound saturates.
    static TransferQuantity fromFigure(double figure);
    // Typed text, blanks around it ignored: digits with at most six decimals, no sign, no
    // exponent; none otherwise.
    static std::optional<TransferQuantity> parse(const QString &text);

    std::int64_t millionths() const { return m_millionths; }
    // For the request body: the nearest real, whole when the quantity is whole.
    double toDouble() const;
    // "6", "0.1", "2.5": no trailing zeros, no exponent.
    QString text() const;

    // Saturating.
    TransferQuantity operator-(TransferQuantity other) const;
    auto operator<=>(const TransferQuantity &) const = default;

private:
    explicit constexpr TransferQuantity(std::int64_t millionths)
        : m_millionths(millionths)
    {}

    std::int64_t m_millionths = 0;
};

} // namespace kelvra
