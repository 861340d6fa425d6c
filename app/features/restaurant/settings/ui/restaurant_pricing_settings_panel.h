#pragma once
// The "Tax & Discounts" form of the restaurant settings: tax label and rates, service charge,
// discount cap, tip presets and auto-gratuity. Its form checks the entries and builds the
// update body, which it hands to the host's save action; the host says when a save runs.

#include "features/restaurant/settings/state/restaurant_pricing_form.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProgressRing;

class RestaurantPricingSettingsPanel : public QWidget {
    Q_OBJECT
public:
    // Completes when the host's write is over, whatever its outcome.
    using SaveAction = std::function<QCoro::Task<>(Json body)>;

    static const QStringList &orderTypes();
    static QString refusalText();

    RestaurantPricingSettingsPanel(RestaurantTaxConfig taxConfig, RestaurantTipConfig tipConfig,
                                   RestaurantServiceSettings settings, bool saving, SaveAction save,
                                   QWidget *parent = nullptr);
    ~RestaurantPricingSettingsPanel() override;

    // Fills every entry again from the stored values; unsaved edits are dropped.
    void load(const RestaurantTaxConfig &taxConfig, const RestaurantTipConfig &tipConfig,
              const RestaurantServiceSettings &settings);
    void showForm(const RestaurantPricingForm &form);
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }

    // Checks the entries and, when they pass, hands the body to the save action.
    void save();
    // The entries as shown.
    RestaurantPricingForm form() const;

    QLineEdit *taxLabelField() const { return m_taxLabel; }
    QLabel *taxLabelCounter() const { return m_taxLabelCounter; }
    QLineEdit *taxRateField() const { return m_taxRate; }
    QLineEdit *alcoholRateField() const { return m_alcoholRate; }
    QCheckBox *inclusiveSwitch() const { return m_inclusive; }
    QLineEdit *serviceChargeField() const { return m_serviceCharge; }
    QComboBox *serviceChargeBasisBox() const { return m_basis; }
    QList<QPushButton *> orderTypeChips() const { return m_chips; }
    QCheckBox *serviceChargeTaxableSwitch() const { return m_taxable; }
    QLineEdit *maxDiscountField() const { return m_maxDiscount; }
    QLineEdit *tipPresetsField() const { return m_tipPresets; }
    QLineEdit *partySizeField() const { return m_partySize; }
    QLineEdit *autoGratuityField() const { return m_autoGratuity; }
    QPushButton *saveButton() const { return m_save; }

private:
    QCoro::Task<> runSave(Json body);
    void showBasis(const QString &basis);
    void showSaving();

    SaveAction m_saveAction;
    TaskScope m_tasks;
    bool m_saving = false;
    QString m_basisValue;
    QStringList m_serviceChargeTypes; // in the order chosen
    QLineEdit *m_taxLabel = nullptr;
    QLabel *m_taxLabelCounter = nullptr;
    QLineEdit *m_taxRate = nullptr;
    QLineEdit *m_alcoholRate = nullptr;
    QCheckBox *m_inclusive = nullptr;
    QLineEdit *m_serviceCharge = nullptr;
    QComboBox *m_basis = nullptr;
    QList<QPushButton *> m_chips;
    QCheckBox *m_taxable = nullptr;
    QLineEdit *m_maxDiscount = nullptr;
    QLineEdit *m_tipPresets = nullptr;
    QLineEdit *m_partySize = nullptr;
    QLineEdit *m_autoGratuity = nullptr;
    QPushButton *m_save = nullptr;
    ProgressRing *m_saveRing = nullptr;
};

} // namespace kelvra
