#include "ui_common/amount_input_filter.h"

#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace kelvra {

AmountInputFilter::AmountInputFilter(QObject *parent)
    : QValidator(parent)
{}

QString AmountInputFilter::keptPart(const QString &text)
{
    // ^\d+\.?\d{0,2}, walked by hand: ASCII digits only, as the parsing module reads them.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype end = 0;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    if (end == 0)
        return QString();
    if (end < text.size() && text.at(end) == u'.') {
        ++end;
        for (int decimals = 0; decimals < 2 && end < text.size() && isDigit(text.at(end));
             ++decimals)
            ++end;
    }
    return text.left(end);
}

QValidator::State AmountInputFilter::validate(QString &input, int &pos) const
{
    const QString kept = keptPart(input);
    if (kept.size() != input.size()) {
        input = kept;
        pos = std::min(pos, static_cast<int>(kept.size()));
    }
    return Acceptable;
}

AmountInputFilter *applyAmountFilter(QLineEdit *field)
{
    auto *filter = new AmountInputFilter(field);
    field->setValidator(filter);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return filter;
}

} // namespace kelvra

#include "moc_amount_input_filter.cpp"
