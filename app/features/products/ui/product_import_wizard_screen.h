#pragma once
// "New product import": three steps over the wizard's state: choose a file (uploaded as it is,
// the server reads it), configure how the server applies it, review and start. A started job
// replaces this page with the job's own page.

#include "features/products/state/product_import_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;

class ProductImportWizardScreen : public QWidget {
    Q_OBJECT
public:
    ProductImportWizardScreen(ProviderContainer &container, Router &router,
                              QWidget *parent = nullptr);
    ~ProductImportWizardScreen() override;

    ProductImportWizard &wizard() const { return *m_wizard; }
    QList<QPushButton *> stepTitles() const { return m_stepTitles; }
    QPushButton *primaryButton() const { return m_primary; }
    QPushButton *secondaryButton() const { return m_secondary; }
    QPushButton *chooseButton() const { return m_choose; }
    QLabel *fileNameLabel() const { return m_fileName; }
    QLabel *fileLineLabel() const { return m_fileLine; }
    QLabel *fileErrorLabel() const { return m_fileError; }
    QComboBox *platformBox() const { return m_platforms; }
    QLabel *platformError() const { return m_platformError; }
    QPushButton *modeButton(ProductImportMode mode) const;
    QPushButton *strategyButton(ProductImportUpdateStrategy strategy) const;
    QPushButton *matchChip(const QString &key) const;
    QCheckBox *autoCreateSwitch() const { return m_autoCreate; }
    QLineEdit *locationField() const { return m_location; }
    QWidget *reviewBox() const { return m_review; }

    QCoro::Task<> pickFile();
    QCoro::Task<> pressPrimary();
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildFileStep();
    QWidget *buildConfigureStep();
    void refresh();
    void refreshPlatforms();
    void refreshReview();
    void pressSecondary();

    ProviderContainer &m_container;
    Router &m_router;
    std::unique_ptr<ProductImportWizard> m_wizard;
    TaskScope m_tasks;
    Subscription m_platformWatch;
    Subscription m_controllerWatch;

    QList<QPushButton *> m_stepTitles;
    QStackedWidget *m_steps = nullptr;
    QLabel *m_fileIcon = nullptr;
    QLabel *m_fileHeading = nullptr;
    QLabel *m_fileName = nullptr;
    QLabel *m_fileLine = nullptr;
    QPushButton *m_choose = nullptr;
    QProgressBar *m_uploadBar = nullptr;
    QLabel *m_fileError = nullptr;
    QComboBox *m_platforms = nullptr;
    QProgressBar *m_platformsLoading = nullptr;
    QLabel *m_platformError = nullptr;
    QPushButton *m_dryRun = nullptr;
    QPushButton *m_commit = nullptr;
    QLabel *m_modeNote = nullptr;
    QPushButton *m_update = nullptr;
    QPushButton *m_skip = nullptr;
    QList<QPushButton *> m_matchChips;
    QCheckBox *m_autoCreate = nullptr;
    QLineEdit *m_location = nullptr;
    QWidget *m_review = nullptr;
    QLabel *m_reviewBanner = nullptr;
    QPushButton *m_primary = nullptr;
    QPushButton *m_secondary = nullptr;
    ThemeRedraw m_themeRedraw{this, [this] { refresh(); }};
};

} // namespace kelvra
