#pragma once
// Creates or edits a modifier group's own settings, or one option of a group. The fields,
// checks and body are the form's; the save goes through the modifier holder for the
// restaurant selected when the dialog opened, and is refused unsent once another one is.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/modifier_editor_form.h"
#include "features/restaurant/menu/state/modifier_management_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class ModifierEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `optionMode` edits one option of `group` (then always given): `option`, or a new one.
    ModifierEditorDialog(QWidget *parent, ProviderContainer &container,
                         std::optional<ModifierGroupModel> group,
                         std::optional<ModifierModel> option, bool optionMode);
    ~ModifierEditorDialog() override;

    const ModifierEditorForm &form() const { return m_form; }
    bool isSaving() const { return m_saving; }
    std::optional<QString> errorText() const { return m_errorText; }

    QLabel *errorLabel() const { return m_error; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameCounter() const { return m_nameCounter; }
    QLabel *nameError() const { return m_nameError; }
    // Option mode.
    QLineEdit *priceField() const { return m_price; }
    QLabel *priceError() const { return m_priceError; }
    QLineEdit *positionField() const { return m_position; }
    QLabel *positionError() const { return m_positionError; }
    QCheckBox *defaultBox() const { return m_default; }
    QCheckBox *availableSwitch() const { return m_available; }
    // Group mode.
    QComboBox *modeBox() const { return m_mode; }
    QLineEdit *minimumField() const { return m_minimum; }
    QLabel *minimumError() const { return m_minimumError; }
    QLineEdit *maximumField() const { return m_maximum; }
    QLabel *maximumError() const { return m_maximumError; }
    QCheckBox *requiredBox() const { return m_required; }

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    void save();
    // Refused while a save runs.
    void reject() override;

private:
    QCoro::Task<> runSave();
    QLineEdit *addField(QVBoxLayout *column, const QString &label, const QString &objectName,
                        const QString &text, QLabel **error, const QString &note = {});
    void showForm();
    void refresh();

    ModifierManagementController m_controller;
    ModifierEditorForm m_form;
    std::optional<QString> m_restaurant;
    TaskScope m_tasks;
    Subscription m_restaurantWatch;
    bool m_saving = false;
    std::optional<QString> m_errorText;
    QList<QWidget *> m_inputs;

    QLabel *m_error = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameCounter = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_priceError = nullptr;
    QLineEdit *m_position = nullptr;
    QLabel *m_positionError = nullptr;
    QCheckBox *m_default = nullptr;
    QCheckBox *m_available = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_minimum = nullptr;
    QLabel *m_minimumError = nullptr;
    QLineEdit *m_maximum = nullptr;
    QLabel *m_maximumError = nullptr;
    QCheckBox *m_required = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// True when saved; false when cancelled. Never closed by a tap beside it.
QCoro::Task<bool> showModifierEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<ModifierGroupModel> group,
                                           std::optional<ModifierModel> option, bool optionMode);

} // namespace kelvra
