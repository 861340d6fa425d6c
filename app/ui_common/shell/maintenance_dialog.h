#pragma once
// Blocks the application while the backend announces maintenance. Only "Exit App" ends it:
// it does not close when maintenance ends, nor by back navigation or a click outside.

#include "data/models/app_config_model.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class MaintenanceDialog : public QDialog {
    Q_OBJECT
public:
    using ExitApplication = std::function<void(int)>;

    explicit MaintenanceDialog(const AppConfigState &state, QWidget *parent = nullptr,
                               ExitApplication exitApplication = {});

    QString messageText() const;
    // Empty without an end time.
    QString completionText() const;
    QPushButton *exitButton() const { return m_exit; }

    void reject() override {}

private:
    ExitApplication m_exitApplication;
    QLabel *m_message = nullptr;
    QLabel *m_completion = nullptr;
    QPushButton *m_exit = nullptr;
};

QCoro::Task<> showMaintenanceDialog(QWidget *parent, const AppConfigState &state);

} // namespace kelvra
