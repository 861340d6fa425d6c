#include "features/sessions/ui/denomination_count.h"

#include "foundation/utils/format/formatting.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<Denomination> &tillDenominations()
{
    static const QList<Denomination> denominations{
        {u"5000"_s, 500000}, {u"1000"_s, 100000}, {u"500"_s, 50000}, {u"100"_s, 10000},
        {u"50"_s, 5000},     {u"20"_s, 2000},     {u"10"_s, 1000},   {u"5"_s, 500},
        {u"2"_s, 200},       {u"1"_s, 100},       {u"0.50"_s, 50},   {u"0.25"_s, 25},
        {u"0.10"_s, 10},     {u"0.05"_s, 5},      {u"0.01"_s, 1},
    };
    return denominations;
}

int denominationPieces(const QString &fieldText)
{
    bool ok = false;
    const qlonglong value = fieldText.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

DenominationTally::DenominationTally(const QStringList &fieldTexts)
{
    const QList<Denomination> &denominations = tillDenominations();
    m_subtotals.reserve(denominations.size());
    for (qsizetype row = 0; row < denominations.size(); ++row) {
        const int pieces = row < fieldTexts.size() ? denominationPieces(fieldTexts.at(row)) : 0;
        const qint64 subtotal = denominations.at(row).cents * pieces;
        m_subtotals.append(subtotal);
        if (pieces >= 1) {
            m_counts.append({denominations.at(row).text, pieces});
            m_totalCents += subtotal;
        }
    }
}

DenominationTally DenominationTally::of(const DenominationCounts &counts)
{
    return DenominationTally(denominationFieldTexts(counts));
}

qint64 DenominationTally::subtotalCents(qsizetype row) const
{
    return row >= 0 && row < m_subtotals.size() ? m_subtotals.at(row) : 0;
}

double DenominationTally::total() const
{
    return centsToDouble(m_totalCents);
}

QStringList denominationFieldTexts(const std::optional<DenominationCounts> &counts)
{
    QStringList texts;
    for (const Denomination &denomination : tillDenominations()) {
        QString text;
        if (counts) {
            for (const auto &[key, pieces] : *counts) {
                if (key == denomination.text && pieces >= 1)
                    text = QString::number(pieces);
            }
        }
        texts.append(text);
    }
    return texts;
}

Json denominationCountsJson(const DenominationCounts &counts)
{
    Json out = Json::object();
    for (const auto &[key, pieces] : counts)
        out[key.toStdString()] = pieces;
    return out;
}

} // namespace kelvra
