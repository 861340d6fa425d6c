#pragma once
// The entry of a 6-digit verification code: digits only (letters and a seventh digit are not
// taken), centred, widely spaced digits of equal width, "000000" as its hint.

#include <QtWidgets/QLineEdit>

namespace kelvra {

class VerificationCodeField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kDigits = 6;

    explicit VerificationCodeField(QWidget *parent = nullptr);

    // The message for the code as typed, or an empty text when it is whole.
    QString problem() const;
};

} // namespace kelvra
