#include "ui_common/phone/phone_number_field.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

PhoneNumberField::PhoneNumberField(QWidget *parent)
    : QWidget(parent)
    , m_country(defaultPhoneCountry())
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_countryButton = new QToolButton(this);
    m_countryButton->setObjectName(u"countryButton"_s);
    m_countryButton->setFixedWidth(112);
    m_countryButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_countryButton->setLayoutDirection(Qt::RightToLeft); // the arrow trails the code
    m_countryButton->setIcon(
        lineIcon(LineIcon::dropDown, colors.onSurface, colors.onSurfaceVariant));
    line->addWidget(m_countryButton);
    m_number = new QLineEdit(this);
    m_number->setObjectName(u"phoneField"_s);
    m_number->setPlaceholderText(u"Enter your phone number"_s);
    m_number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    line->addWidget(m_number, 1);
    connect(m_countryButton, &QToolButton::clicked, this, &PhoneNumberField::openCountryChooser);
    connect(m_number, &QLineEdit::textEdited, this, &PhoneNumberField::numberEdited);
    setCountry(m_country);
}

void PhoneNumberField::setCountry(const PhoneCountry &country)
{
    m_country = country;
    const QString code = dialCode();
    const QString text = country.flag + u" "_s + code;
    const int room = m_countryButton->width() - 40; // leaves the arrow and padding
    m_countryButton->setText(m_countryButton->fontMetrics().elidedText(text, Qt::ElideRight, room));
    m_countryButton->setToolTip(country.name + u" "_s + code);
}

QString PhoneNumberField::dialCode() const
{
    return u"+"_s + m_country.callingCode;
}

QString PhoneNumberField::national() const
{
    return m_number->text().trimmed();
}

bool PhoneNumberField::nationalLengthFits() const
{
    int digits = 0;
    for (const QChar c : national()) {
        if (c.isDigit())
            ++digits;
    }
    return digits >= m_country.minLength && digits <= m_country.maxLength;
}

void PhoneNumberField::openCountryChooser()
{
    if (!isEnabled())
        return;
    auto *sheet = new CountryChooserSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &CountryChooserSheet::chosen, this, [this](const PhoneCountry &country) {
        setCountry(country);
        Q_EMIT countryChosen(country);
    });
    sheet->open();
}

} // namespace kelvra

#include "moc_phone_number_field.cpp"
