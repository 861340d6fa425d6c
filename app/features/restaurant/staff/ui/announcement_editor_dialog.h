#pragma once
// The form in which a staff member writes a new announcement for the restaurant's team, over
// the announcement form's rules: it posts through the staff operations holder to the
// restaurant selected when it opened, and closes once the board has reloaded. While posting
// every input is disabled and nothing dismisses it.

#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class AnnouncementEditorForm;
class ProviderContainer;

class AnnouncementEditorDialog : public QDialog {
    Q_OBJECT
public:
    AnnouncementEditorDialog(QWidget *parent, ProviderContainer &container);
    ~AnnouncementEditorDialog() override;

    QLabel *errorLabel() const { return m_error; }
    QLineEdit *titleField() const { return m_title; }
    QLabel *titleProblem() const { return m_titleProblem; }
    QComboBox *kindPicker() const { return m_kind; }
    QPlainTextEdit *messageField() const { return m_message; }
    QLabel *messageProblem() const { return m_messageProblem; }
    QCheckBox *pinnedBox() const { return m_pinned; }
    QCheckBox *acknowledgmentBox() const { return m_acknowledgment; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *postButton() const { return m_post; }
    const AnnouncementEditorForm &form() const { return *m_form; }
    // Posted where it opened while another restaurant was selected meanwhile.
    bool postedElsewhere() const { return m_postedElsewhere; }

    void reject() override;

private:
    void post();
    QCoro::Task<> runPost(std::shared_ptr<AnnouncementEditorForm> form);
    void setPosting(bool posting);
    void showProblems();
    void fitMessageHeight();

    std::shared_ptr<AnnouncementEditorForm> m_form;
    TaskScope m_tasks;
    bool m_postedElsewhere = false;
    QLabel *m_error = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_titleProblem = nullptr;
    QComboBox *m_kind = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QLabel *m_messageProblem = nullptr;
    QCheckBox *m_pinned = nullptr;
    QCheckBox *m_acknowledgment = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_post = nullptr;
};

// True once posted (the holder has reloaded by then). An announcement posted where the form
// opened after another restaurant was selected is said so on `parent`.
QCoro::Task<bool> showAnnouncementEditorDialog(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
