#pragma once
// "Import customers": a CSV file uploaded to the server, which imports it as a background job
// the screen follows every 2 s with its progress and counts. The server's template and a
// job's report of rejected rows are saved through the save dialog. Holders of
// "customers:write" import; anyone here may fetch the template.

#include "features/customers/state/customer_import_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class CustomerImportScreen : public QWidget {
    Q_OBJECT
public:
    explicit CustomerImportScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~CustomerImportScreen() override;

    // "Done" and Back.
    void setCloseHandler(std::function<void()> close) { m_close = std::move(close); }

    CustomerImportController &controller() const { return *m_controller; }
    QToolButton *backButton() const { return m_back; }
    QPushButton *templateButton() const { return m_template; }
    QPushButton *chooseButton() const { return m_choose; }
    QWidget *fileRow() const { return m_fileRow; }
    QLabel *fileNameLabel() const { return m_fileName; }
    QLabel *fileSizeLabel() const { return m_fileSize; }
    QToolButton *removeFileButton() const { return m_removeFile; }
    QPushButton *importButton() const { return m_import; }
    QLabel *permissionLine() const { return m_permission; }
    QFrame *errorBanner() const { return m_banner; }
    QLabel *errorLabel() const { return m_errorText; }
    QFrame *progressPanel() const { return m_progress; }
    QLabel *progressTitle() const { return m_progressTitle; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *rowsLabel() const { return m_rows; }
    QLabel *jobErrorLabel() const { return m_jobError; }
    QPushButton *downloadErrorsButton() const { return m_downloadErrors; }
    QPushButton *doneButton() const { return m_done; }

    // The actions behind the buttons; each task ends with its action.
    QCoro::Task<> pickFile();
    QCoro::Task<> startImport();
    QCoro::Task<> downloadTemplate();
    QCoro::Task<> downloadErrors();

    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QFrame *buildImportPanel(QWidget *parent);
    QFrame *buildProgressPanel(QWidget *parent);
    void refresh();
    void close();
    CustomerImportController::SaveBytes saver();

    ProviderContainer &m_container;
    std::unique_ptr<CustomerImportController> m_controller;
    std::function<void()> m_close;
    Subscription m_permissionWatch;
    TaskScope m_tasks;

    QToolButton *m_back = nullptr;
    QPushButton *m_template = nullptr;
    ProgressRing *m_templateRing = nullptr;
    QPushButton *m_choose = nullptr;
    QWidget *m_fileRow = nullptr;
    QLabel *m_fileName = nullptr;
    QLabel *m_fileSize = nullptr;
    QToolButton *m_removeFile = nullptr;
    QPushButton *m_import = nullptr;
    ProgressRing *m_importRing = nullptr;
    QLabel *m_permission = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_errorText = nullptr;
    QFrame *m_progress = nullptr;
    QLabel *m_progressTitle = nullptr;
    QLabel *m_filename = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_rows = nullptr;
    QLabel *m_created = nullptr;
    QLabel *m_skipped = nullptr;
    QLabel *m_errors = nullptr;
    QLabel *m_jobError = nullptr;
    QWidget *m_actions = nullptr;
    QPushButton *m_downloadErrors = nullptr;
    ProgressRing *m_errorsRing = nullptr;
    QPushButton *m_done = nullptr;
    // Icons, the banner and the bar are drawn in the theme's colours.
    ThemeRedraw m_themeRedraw{this, [this] { refresh(); }};
};

} // namespace kelvra
