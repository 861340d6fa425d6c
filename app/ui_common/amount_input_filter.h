#pragma once
// Money as a cashier types it: a leading run of digits, an optional point and at most two
// decimals. Whatever follows the first stretch that fits is dropped as it is typed or
// pasted, so "12.345" stays "12.34", and ".5" or "-1" leave nothing (the text must start
// with a digit).

#include <QtCore/QString>
#include <QtGui/QValidator>

class QLineEdit;

namespace kelvra {

class AmountInputFilter : public QValidator {
    Q_OBJECT
public:
    explicit AmountInputFilter(QObject *parent = nullptr);

    // The part of `text` the field keeps.
    static QString keptPart(const QString &text);

    // Always lets the edit through, trimmed to the kept part; the form's own validator judges
    // the amount on submit.
    State validate(QString &input, int &pos) const override;
};

// Fits the filter to `field` (owned by it) with a number-friendly input hint.
AmountInputFilter *applyAmountFilter(QLineEdit *field);

} // namespace kelvra
