#pragma once
// The tax section's views: the settings form (collection, store tax information, EU VAT), the
// rates table, the rate editor, and the country drop-down and status icon they share. None
// keeps a document: each shows what it is given and reports edits by callback.

#include "features/admin_settings/state/tax_rate_rules.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvra {

// A green check when the value is exactly true, else a muted remove mark; 20 pixels.
class BooleanStatusIcon : public QLabel {
    Q_OBJECT
public:
    explicit BooleanStatusIcon(const Json &value, QWidget *parent = nullptr);
    bool isOn() const { return m_on; }

private:
    bool m_on;
};

// A labelled drop-down of the nine countries with the help text below. A stored code outside
// them is offered first (after "All countries" where that is allowed). Without the
// all-countries entry an empty code shows Maldives, reporting nothing.
class CountryDropdownField : public QWidget {
    Q_OBJECT
public:
    CountryDropdownField(const QString &label, const std::optional<QString> &code,
                         std::function<void(std::optional<QString>)> onChanged,
                         const QString &helpText, bool allowAll, QWidget *parent = nullptr);
    QComboBox *comboBox() const { return m_combo; }
    void setCode(const std::optional<QString> &code);

private:
    QComboBox *m_combo;
    bool m_allowAll;
    std::function<void(std::optional<QString>)> m_onChanged;
};

// The tax settings form; every control hands back a copy of the document with its key set.
class TaxSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaxSettingsPanel(std::function<void(Json)> onChanged, QWidget *parent = nullptr);
    void setValues(const Json &sectionData);
    QLineEdit *vatNumber() const { return m_vat; }

private:
    void change(const char *key, Json value);

    std::function<void(Json)> m_onChanged;
    Json m_data = Json::object();
    QCheckBox *m_included = nullptr;
    QCheckBox *m_shipping = nullptr;
    QCheckBox *m_euB2b = nullptr;
    CountryDropdownField *m_country = nullptr;
    QLineEdit *m_vat = nullptr;
};

struct TaxRatesPanelActions {
    std::function<void()> create;
    std::function<void(Json)> edit;
    std::function<void(Json)> remove;
};

// "Tax Rates": the table of the rates answer; a missing action disables its buttons.
class TaxRatesPanel : public QWidget {
    Q_OBJECT
public:
    TaxRatesPanel(const Json &ratesAnswer, TaxRatesPanelActions actions, QWidget *parent = nullptr);
};

// "New Tax Rate" / "Edit Tax Rate": closes with the rate body, or with nothing.
class TaxRateEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaxRateEditorDialog(const std::optional<Json> &rate, QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *rateField() const { return m_rate; }
    QLineEdit *zipField() const { return m_zip; }
    QLineEdit *priorityField() const { return m_priority; }
    CountryDropdownField *countryField() const { return m_country; }
    QPushButton *submitButton() const { return m_submit; }
    // The write the submit runs while the dialog stays open (DialogWrite); without one the
    // dialog closes with the body at once.
    void setSubmit(DialogWrite::Submit submit) { m_write->setSubmit(std::move(submit)); }

private:
    TaxRateDraft m_draft;
    std::optional<Json> m_result;
    DialogWrite *m_write;
    DialogTextField *m_rateField;
    QLineEdit *m_name;
    QLineEdit *m_rate;
    QLineEdit *m_zip;
    QLineEdit *m_priority;
    CountryDropdownField *m_country;
    QPushButton *m_submit;
};

// "Delete " + the rate's name (or "this tax rate") + "?".
QString taxRateDeleteQuestion(const Json &rate);

} // namespace kelvra
