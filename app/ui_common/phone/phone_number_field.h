#pragma once
// One phone number entry: a country button (flag and calling code, opening the searchable
// country chooser) before the national number. Sign-in and registration use the same one.

#include "ui_common/phone/phone_country.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLineEdit;
class QToolButton;

namespace kelvra {

class PhoneNumberField : public QWidget {
    Q_OBJECT
public:
    explicit PhoneNumberField(QWidget *parent = nullptr);

    const PhoneCountry &country() const { return m_country; }
    void setCountry(const PhoneCountry &country);
    // "+" and the country's calling code: "+960".
    QString dialCode() const;
    // The typed number, trimmed.
    QString national() const;
    // The typed number's digits lie within the country's shortest and longest number.
    bool nationalLengthFits() const;

    QLineEdit *numberField() const { return m_number; }
    QToolButton *countryButton() const { return m_countryButton; }

Q_SIGNALS:
    void numberEdited(const QString &text);
    // Another country was picked in the chooser.
    void countryChosen(const kelvra::PhoneCountry &country);

private:
    void openCountryChooser();

    PhoneCountry m_country;
    QToolButton *m_countryButton = nullptr;
    QLineEdit *m_number = nullptr;
};

} // namespace kelvra
