#pragma once
// An on-screen number pad for amounts and weights: digits, a decimal point and a backspace.
// What a key does to the text is a plain rule, so it is shared with physical keys and tested
// without a widget.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLineEdit;
class QPushButton;

namespace kelvra {

struct DecimalKeypadRules {
    int maxDecimals = 2;      // 0: whole numbers only, the point key does nothing
    int maxIntegerDigits = 9; // digits before the point
};

// "0" then "5" is "5" (no leading zeros); a digit past the allowed decimals or integer
// digits is ignored.
QString keypadAppendDigit(const QString &text, int digit, const DecimalKeypadRules &rules = {});
// One point at most; on empty text it gives "0.".
QString keypadAppendPoint(const QString &text, const DecimalKeypadRules &rules = {});
QString keypadBackspace(const QString &text);

class DecimalKeypad : public QWidget {
    Q_OBJECT
public:
    explicit DecimalKeypad(DecimalKeypadRules rules = {}, QWidget *parent = nullptr);

    // With a target, keys edit the field's text (its own filter still applies); without one
    // the keypad keeps the text itself.
    void setTarget(QLineEdit *field);
    QString text() const;
    void setText(const QString &text);
    const DecimalKeypadRules &rules() const { return m_rules; }

    // The buttons, for tests and focus order: "0".."9", "." and "backspace".
    QPushButton *key(const QString &name) const;

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void apply(const QString &next);

    DecimalKeypadRules m_rules;
    QPointer<QLineEdit> m_target;
    QString m_text;
};

} // namespace kelvra
