#pragma once
// The two dialogs of schedule templates: creating or editing one (name, description, repeat
// pattern, active flag and its coverage rows, each row edited in the shift editor), and
// applying one to a range of days with a staff member for every slot, after a question. Both
// keep the restaurant they opened for, refuse to send for another one, and while a request
// runs disable every input and cannot be dismissed. The rules are schedule_template_form's.

#include "features/restaurant/staff/state/schedule_template_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class ProviderContainer;

class ScheduleTemplateDialog : public QDialog {
    Q_OBJECT
public:
    // None: a new template.
    ScheduleTemplateDialog(ProviderContainer &container,
                           std::optional<ScheduleTemplateRecord> scheduleTemplate,
                           QWidget *parent = nullptr);
    ~ScheduleTemplateDialog() override;

    const ScheduleTemplateForm &form() const { return m_form; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QLineEdit *descriptionField() const { return m_description; }
    QComboBox *repeatBox() const { return m_repeat; }
    // Only when editing a template.
    QCheckBox *activeSwitch() const { return m_active; }
    QLabel *errorText() const { return m_error; }
    QWidget *emptyPanel() const { return m_empty; }
    QPushButton *addRowButton() const { return m_addRow; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The rows' labels as shown.
    QStringList rowLabels() const;
    bool saving() const { return m_saving; }
    const TaskScope &tasks() const { return m_tasks; }

    void save();
    void reject() override;

private:
    void renderRows();
    void setSaving(bool saving);
    void showError(const std::optional<QString> &text);
    QCoro::Task<> editRow(int at);
    QCoro::Task<> sending();

    ProviderContainer &m_container;
    ScheduleTemplateForm m_form;
    std::optional<QString> m_openedFor;
    ScheduleTemplateWriteKey m_key;
    TaskScope m_tasks;
    bool m_saving = false;

    QLabel *m_error = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_repeat = nullptr;
    QCheckBox *m_active = nullptr;
    QWidget *m_empty = nullptr;
    CardColumn *m_rows = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

class ApplyScheduleTemplateDialog : public QDialog {
    Q_OBJECT
public:
    ApplyScheduleTemplateDialog(ProviderContainer &container,
                                ScheduleTemplateRecord scheduleTemplate, QWidget *parent = nullptr);
    ~ApplyScheduleTemplateDialog() override;

    const ScheduleTemplateApplyForm &form() const { return m_form; }
    QPushButton *rangeButton() const { return m_range; }
    QLabel *previewText() const { return m_preview; }
    QLabel *errorText() const { return m_error; }
    QPushButton *refreshStaffButton() const { return m_refreshStaff; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The slot pickers of the rows shown, in order.
    QList<QComboBox *> slotBoxes() const { return m_slotBoxes; }
    // The labels of the rows shown.
    QStringList rowLabels() const;
    bool saving() const { return m_saving; }
    const TaskScope &tasks() const { return m_tasks; }

    // What a picked range does.
    void setRange(const QDate &first, const QDate &last);
    void apply();
    void reject() override;

private:
    void render();
    void renderStaff();
    void setSaving(bool saving);
    void showError(const std::optional<QString> &text);
    QCoro::Task<> pickRange();
    QCoro::Task<> applying();

    ProviderContainer &m_container;
    ScheduleTemplateApplyForm m_form;
    std::optional<QString> m_openedFor;
    ScheduleTemplateWriteKey m_key;
    TaskScope m_tasks;
    Subscription m_staffWatch;
    bool m_saving = false;

    QLabel *m_error = nullptr;
    QPushButton *m_range = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_refreshStaff = nullptr;
    QStackedWidget *m_staffPages = nullptr;
    QWidget *m_staffLoading = nullptr;
    QWidget *m_staffFailed = nullptr;
    QLabel *m_staffFailedText = nullptr;
    QPushButton *m_staffRetry = nullptr;
    QWidget *m_staffSlots = nullptr;
    CardColumn *m_slotsColumn = nullptr;
    QList<QComboBox *> m_slotBoxes;
    QStringList m_rowLabels;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

// Shown modally over `parent`: true once saved (or applied), false when closed without.
QCoro::Task<bool>
showScheduleTemplateDialog(QWidget *parent, ProviderContainer &container,
                           std::optional<ScheduleTemplateRecord> scheduleTemplate);
QCoro::Task<bool> showApplyScheduleTemplateDialog(QWidget *parent, ProviderContainer &container,
                                                  ScheduleTemplateRecord scheduleTemplate);

} // namespace kelvra
