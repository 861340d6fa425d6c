#include "ui_common/verification_code_field.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace kelvra {

VerificationCodeField::VerificationCodeField(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(u"codeField"_s);
    setPlaceholderText(u"000000"_s);
    setMaxLength(kDigits);
    setAlignment(Qt::AlignCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,6}"_s), this));
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (font().pointSizeF() > 0)
        digits.setPointSizeF(font().pointSizeF() * 1.5);
    else
        digits.setPixelSize(qRound(font().pixelSize() * 1.5));
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    setFont(digits);
}

QString VerificationCodeField::problem() const
{
    const QString code = text().trimmed();
    if (code.isEmpty())
        return u"Please enter the code"_s;
    if (code.size() < kDigits)
        return u"Enter all 6 digits"_s;
    return {};
}

} // namespace kelvra

#include "moc_verification_code_field.cpp"
