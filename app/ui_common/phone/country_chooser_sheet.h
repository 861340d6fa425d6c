#pragma once
// The country chooser: a bottom sheet listing every country with its flag and, for phone
// fields, its calling code, the Maldives pinned on top as favourite, with a search over name,
// ISO code and (for phone fields) calling code. Choosing a row emits `chosen` and closes the
// sheet. Address forms use it without calling codes.

#include "ui_common/bottom_sheet.h"
#include "ui_common/phone/phone_country.h"

class QLineEdit;
class QListWidget;

namespace kelvra {

class CountryChooserSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class Mode { withCallingCodes, namesOnly };

    explicit CountryChooserSheet(QWidget *parent, Mode mode = Mode::withCallingCodes);

    Mode mode() const { return m_mode; }

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // The ISO codes of the rows shown, top to bottom.
    QStringList shownCodes() const;
    // As if the row of `isoCode` was tapped; false when it is not shown.
    bool choose(const QString &isoCode);

Q_SIGNALS:
    void chosen(const kelvra::PhoneCountry &country);

private:
    void fill(const QString &filter);

    Mode m_mode;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace kelvra
