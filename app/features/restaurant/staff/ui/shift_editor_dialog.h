#pragma once
// The one form for who works, in which role, on which day and from when to when: a rostered
// shift (saved through the shift calls), an open shift posted for cover (saved through the
// open shift calls) or one coverage row of a schedule template (nothing sent; the row comes
// back to the template dialog).

#include "features/restaurant/staff/state/shift_editor_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvra {

class ProviderContainer;

enum class ShiftEditorMode { RosterShift, OpenShift, TemplateRow };

struct ShiftEditorRequest {
    ShiftEditorMode mode = ShiftEditorMode::RosterShift;
    // The server's object being edited (a shift, an open shift or a coverage row); none for new.
    std::optional<ShiftRecord> edited;
    // Roster mode only.
    std::optional<QDate> initialDate;
    QString initialStaffId;
    // Template-row mode only: the template repeats every day.
    bool dailyTemplate = false;
};

struct ShiftEditorResult {
    // Roster and open-shift modes: yes after a successful save.
    bool saved = false;
    // Template-row mode: the row made.
    std::optional<Json> row;
};

// Shown modally over `parent`; resolves when the dialog closes (a cancel gives neither).
QCoro::Task<ShiftEditorResult> showShiftEditorDialog(QWidget *parent, ProviderContainer &container,
                                                     ShiftEditorRequest request);

// The dialog behind showShiftEditorDialog; public for tests, which drive its fields and read
// what it shows.
class ShiftEditorDialog : public QDialog {
    Q_OBJECT
public:
    ShiftEditorDialog(QWidget *parent, ProviderContainer &container, ShiftEditorRequest request);
    ~ShiftEditorDialog() override;

    static QString restaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Close this form and try again.");
    }
    static QString savedElsewhereMessage()
    {
        return QStringLiteral(
            "Restaurant changed. Check the original restaurant roster for the saved shift.");
    }

    const ShiftEditorForm &form() const { return m_form; }
    const ShiftEditorResult &result() const { return m_result; }
    bool saving() const { return m_saving; }

    // What the pickers and fields do.
    void setDay(const QDate &day);
    void setStartTime(const QTime &time);
    void setEndTime(const QTime &time);
    void setNextDay(bool on);

    QLabel *titleLabel() const { return m_title; }
    QLabel *errorLabel() const { return m_error; }
    QComboBox *staffPicker() const { return m_staff; }
    QComboBox *rolePicker() const { return m_role; }
    QComboBox *weekdayPicker() const { return m_weekday; }
    QPushButton *dayButton() const { return m_dayButton; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *endButton() const { return m_endButton; }
    QCheckBox *nextDaySwitch() const { return m_nextDay; }
    QLabel *summaryLabel() const { return m_summary; }
    QLineEdit *breakField() const { return m_break; }
    QLineEdit *slotsField() const { return m_slots; }
    QCheckBox *urgentSwitch() const { return m_urgent; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The message under a field ("staff", "role", "break", "slots"); empty when none.
    QString fieldError(const QString &field) const;

    void reject() override;
    void save();

private:
    void renderStaff();
    void renderRoles();
    void renderTimes();
    void setSaving(bool saving);
    void showFieldError(QLabel *label, const std::optional<QString> &error);
    QCoro::Task<> runSave();
    QCoro::Task<> pickDay();
    QCoro::Task<> pickTime(bool start);

    ProviderContainer &m_container;
    ShiftEditorForm m_form;
    std::optional<QString> m_restaurantId;
    QString m_idempotencyKey;
    ShiftEditorResult m_result;
    bool m_saving = false;
    TaskScope m_tasks;
    Subscription m_staffWatch;

    QLabel *m_title = nullptr;
    QLabel *m_error = nullptr;
    QToolButton *m_refreshStaff = nullptr;
    QProgressBar *m_staffLoading = nullptr;
    QWidget *m_staffFailure = nullptr;
    QLabel *m_staffFailureText = nullptr;
    QComboBox *m_staff = nullptr;
    QLabel *m_staffError = nullptr;
    QComboBox *m_role = nullptr;
    QLabel *m_roleError = nullptr;
    QComboBox *m_weekday = nullptr;
    QPushButton *m_dayButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QCheckBox *m_nextDay = nullptr;
    QLabel *m_summary = nullptr;
    QLineEdit *m_break = nullptr;
    QLabel *m_breakError = nullptr;
    QLineEdit *m_slots = nullptr;
    QLabel *m_slotsError = nullptr;
    QCheckBox *m_urgent = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace kelvra
