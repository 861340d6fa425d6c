#pragma once
// The staff section's views: the list with its search, the member editor, and the flows that
// open them and hand the result to the panel's staff writes (create with the sign-up advice,
// edit after a fresh read, delete after a question). None keeps a document.

#include "features/admin_settings/state/staff_settings_rules.h"
#include "foundation/utils/json.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class AdminSettingsPanelController;
class ErrorBanner;

struct StaffPanelActions {
    std::function<void()> create;
    std::function<void(Json)> edit;
    std::function<void(Json)> remove;
};

// "Staff": the loaded page of members, searchable; a missing action disables its buttons, and
// nobody can delete their own row.
class StaffSettingsPanel : public QWidget {
    Q_OBJECT
public:
    StaffSettingsPanel(const Json &sectionData, const Json &currentStaff, StaffPanelActions actions,
                       QWidget *parent = nullptr);
    QLineEdit *searchField() const { return m_search; }

private:
    void showRows();

    QList<Json> m_members;
    QString m_currentId;
    StaffPanelActions m_actions;
    QLineEdit *m_search = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowsHost = nullptr;
};

// "New Staff Member" or "Edit Staff Member"; `result` is the staff body once the primary button
// passed its checks.
class StaffMemberEditorDialog : public QDialog {
    Q_OBJECT
public:
    StaffMemberEditorDialog(const std::optional<Json> &member, const QString &authService,
                            QWidget *parent = nullptr);
    const std::optional<Json> &result() const { return m_result; }
    const StaffDraft &draft() const { return m_draft; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *pinField() const { return m_pin; }
    QLineEdit *discountField() const { return m_discount; }
    QComboBox *roleBox() const { return m_role; }
    QCheckBox *removePinBox() const { return m_removePin; }
    QPushButton *submitButton() const { return m_submit; }
    // The switch of a permission key.
    QCheckBox *permissionSwitch(const QString &key) const;
    QString errorText() const { return m_errorText; }

private:
    void buildSections();
    void submit();

    StaffDraft m_draft;
    QString m_authService;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_pin = nullptr;
    QLineEdit *m_discount = nullptr;
    QComboBox *m_role = nullptr;
    QCheckBox *m_removePin = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_sections = nullptr;
    ErrorBanner *m_error = nullptr;
    QString m_errorText;
    std::optional<Json> m_result;
};

// The host of the authentication service, as the staff texts name it.
QString staffAuthService();

// The flows of the section, each reporting through the panel's error banner.
QCoro::Task<> createStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller);
QCoro::Task<> editStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller,
                              Json member);
QCoro::Task<> deleteStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller,
                                Json member);
// "Ask them to sign up", over the panel while it is there.
QCoro::Task<> showStaffSignUpDialog(QPointer<QWidget> panel, QString email, QString name,
                                    QString phone);

} // namespace kelvra
