#pragma once
// The shipping section's views: the zones table with the selected zone, the selected zone's
// rates, and the zone, countries and rate editors. None keeps a document: each shows what it
// is given and reports by callback. Prices and conditions are in the store's currency.

#include "features/admin_settings/state/shipping_settings_rules.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

// Each action none while a write is under way: its controls are disabled.
struct ShippingSettingsActions {
    std::function<void(QString)> selectZone;
    std::function<void()> createZone;
    std::function<void(Json)> updateZone;
    std::function<void(Json)> deleteZone;
    // Bound to the zone whose rates are shown; none while they are not there.
    std::function<void()> createRate;
    std::function<void(Json)> updateRate;
    std::function<void(Json)> deleteRate;
};

class ShippingSettingsPanel : public QWidget {
    Q_OBJECT
public:
    ShippingSettingsPanel(const Json &sectionData, const std::optional<Json> &ratesAnswer,
                          const QString &currency, ShippingSettingsActions actions,
                          QWidget *parent = nullptr);
};

// "Select Countries": the nine countries with a search; "Apply" closes with the codes sorted.
class ShippingCountriesPicker : public QDialog {
    Q_OBJECT
public:
    explicit ShippingCountriesPicker(const QStringList &codes, QWidget *parent = nullptr);
    std::optional<QStringList> result() const { return m_result; }
    QLineEdit *search() const { return m_search; }
    // The check box of a country code, while the search shows it.
    QCheckBox *box(const QString &code) const;
    QPushButton *applyButton() const { return m_apply; }

private:
    void refilter();

    QStringList m_selected;
    std::optional<QStringList> m_result;
    QLineEdit *m_search;
    QVBoxLayout *m_list;
    QPushButton *m_apply;
};

class ShippingZoneEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShippingZoneEditorDialog(const std::optional<Json> &zone, QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    ShippingZoneDraft &draft() { return m_draft; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *submitButton() const { return m_submit; }
    // The write the submit runs while the dialog stays open (DialogWrite); without one the
    // dialog closes with the body at once.
    void setSubmit(DialogWrite::Submit submit) { m_write->setSubmit(std::move(submit)); }

private:
    void renderCountries();

    ShippingZoneDraft m_draft;
    std::optional<Json> m_result;
    QLineEdit *m_name;
    QWidget *m_countries;
    QPushButton *m_submit;
    DialogWrite *m_write;
};

class ShippingRateEditorDialog : public QDialog {
    Q_OBJECT
public:
    ShippingRateEditorDialog(const std::optional<Json> &rate, const QString &currency,
                             QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *priceField() const { return m_price; }
    QPushButton *submitButton() const { return m_submit; }
    void setType(const QString &type);
    // As the zone editor's.
    void setSubmit(DialogWrite::Submit submit) { m_write->setSubmit(std::move(submit)); }

private:
    ShippingRateDraft m_draft;
    std::optional<Json> m_result;
    QLineEdit *m_name;
    QLineEdit *m_price;
    QWidget *m_priceField;
    QPushButton *m_submit;
    DialogWrite *m_write;
};

QString shippingZoneDeleteQuestion(const Json &zone);
QString shippingRateDeleteQuestion(const Json &rate);

} // namespace kelvra
