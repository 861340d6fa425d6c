#pragma once
// The inventory section's views: the settings cards with "Save Settings", the locations table,
// the stock status card and the location editor. The settings panel keeps no document: each
// control hands a new section map back, and a number being typed stays where it is.

#include "features/admin_settings/state/inventory_settings_rules.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class DialogTextField;

struct InventorySettingsActions {
    std::function<void(Json)> change;
    // Each none while a write is under way (the save also while loading): disabled.
    std::function<void()> save;
    std::function<void()> create;
    std::function<void(Json)> edit;
    std::function<void(Json)> remove;
};

// "Costing Method": the three methods, the chosen one described below; a stored value outside
// them shows as "standard". Reports the chosen value.
class InventoryCostingMethodField : public QWidget {
    Q_OBJECT
public:
    explicit InventoryCostingMethodField(std::function<void(QString)> onChanged,
                                         QWidget *parent = nullptr);
    void setMethod(const Json &method);
    QComboBox *comboBox() const { return m_combo; }
    QString description() const;

private:
    QComboBox *m_combo;
    QLabel *m_description;
    std::function<void(QString)> m_onChanged;
};

// "Inventory Locations": the enriched locations with their figures and actions.
class InventoryLocationsPanel : public QWidget {
    Q_OBJECT
public:
    InventoryLocationsPanel(const QList<Json> &locations, const InventorySettingsActions &actions,
                            QWidget *parent = nullptr);
};

// "Current Inventory Status": four tiles, the healthy share bar and its percent.
class InventoryStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit InventoryStatusPanel(const Json &status, QWidget *parent = nullptr);
};

class InventorySettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit InventorySettingsPanel(QWidget *parent = nullptr);
    // `values` holds "settings" and "capabilities"; `locations` the enriched list with "status".
    void setInputs(const Json &values, const Json &locations, InventorySettingsActions actions);

    QLineEdit *lowStockField() const { return m_low; }
    QLineEdit *outOfStockField() const { return m_out; }
    QLineEdit *expirationField() const { return m_expiration; }
    QCheckBox *batchTracking() const { return m_batch; }
    QComboBox *pickingStrategy() const { return m_picking; }
    InventoryCostingMethodField *costingMethod() const { return m_costing; }
    QComboBox *costPolicy() const { return m_policy; }
    QWidget *policyCard() const { return m_policyCard; }
    QLabel *policyDescription() const { return m_policyText; }
    QWidget *batchFields() const { return m_batchFields; }
    QPushButton *saveButton() const { return m_save; }

private:
    void patch(const Json &changes);
    void report(Json next);

    Json m_values = Json::object();
    Json m_locationsShown;
    InventorySettingsActions m_actions;
    QLineEdit *m_low = nullptr;
    QLineEdit *m_out = nullptr;
    QLineEdit *m_expiration = nullptr;
    QCheckBox *m_batch = nullptr;
    QComboBox *m_picking = nullptr;
    QWidget *m_batchFields = nullptr;
    InventoryCostingMethodField *m_costing = nullptr;
    QWidget *m_policyCard = nullptr;
    QComboBox *m_policy = nullptr;
    QLabel *m_policyText = nullptr;
    QCheckBox *m_notify = nullptr;
    QLineEdit *m_email = nullptr;
    QPushButton *m_save = nullptr;
    QVBoxLayout *m_tables = nullptr;
};

// "New Inventory Location" / "Edit Inventory Location": closes with the location record, or
// with nothing.
class InventoryLocationEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit InventoryLocationEditorDialog(const std::optional<Json> &location,
                                           QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    QLineEdit *field(const QString &label) const;
    QCheckBox *pickupSwitch() const { return m_pickup; }
    QWidget *pickupSettings() const { return m_pickupCard; }
    QPushButton *submitButton() const { return m_submit; }

private:
    InventoryLocationDraft m_draft;
    std::optional<Json> m_result;
    QCheckBox *m_pickup = nullptr;
    QWidget *m_pickupCard = nullptr;
    DialogTextField *m_leadTime = nullptr;
    QPushButton *m_submit = nullptr;
};

} // namespace kelvra
