#pragma once
// The editors of the kitchen stations and printers page, each in the same frame: this
// device's printer of a station, a station of the restaurant, and the menu items routed to a
// station. Each runs its steps itself and stays open with its input and the error when one
// fails; the frame cannot be closed while a step runs.

#include "data/models/restaurant/kitchen_model.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "features/restaurant/settings/state/preparation_setup_controller.h"
#include "features/restaurant/settings/state/preparation_setup_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

// The frame: a title, the content (560 px wide, scrolling), the error, a thin progress bar
// while busy, "Cancel" and the filled save button.
class PreparationSetupDialog : public QDialog {
    Q_OBJECT
public:
    PreparationSetupDialog(const QString &title, const QString &saveLabel, QWidget *parent);

    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *errorLabel() const { return m_error; }
    QProgressBar *progressBar() const { return m_progress; }
    bool isBusy() const { return m_busy; }
    const TaskScope &tasks() const { return m_tasks; }

    // Escape and the close button do nothing while busy.
    void reject() override;

Q_SIGNALS:
    void saveRequested();

protected:
    QVBoxLayout *content() const { return m_content; }
    void setBusy(bool busy);
    void setError(const std::optional<QString> &error);
    // Whether the save button may be pressed apart from the busy flag.
    void setSaveAllowed(bool allowed);
    virtual void busyChanged() {}

    TaskScope m_tasks;

private:
    void updateButtons();

    QVBoxLayout *m_content = nullptr;
    QLabel *m_error = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    bool m_busy = false;
    bool m_saveAllowed = true;
};

// The steps the printer editor runs; each may throw.
struct PreparationPrinterSteps {
    std::function<void()> guard;
    std::function<QCoro::Task<>(PreparationPrinterDestination)> save;
    std::function<QCoro::Task<>(PreparationPrinterDestination)> test;
    std::function<QCoro::Task<QList<PreparationKnownPrinter>>(PreparationPrinterConnection)> known;
};

class PreparationPrinterEditor : public PreparationSetupDialog {
    Q_OBJECT
public:
    PreparationPrinterEditor(KitchenStationModel station,
                             std::optional<PreparationPrinterDestination> destination,
                             PreparationPrinterSteps steps, QWidget *parent);
    ~PreparationPrinterEditor() override;

    QComboBox *connectionBox() const { return m_connection; }
    QPushButton *chooseButton() const { return m_choose; }
    QLineEdit *addressField() const { return m_address; }
    QLabel *addressProblem() const { return m_addressProblem; }
    QLineEdit *portField() const { return m_port; }
    QLabel *portProblem() const { return m_portProblem; }
    QComboBox *widthBox() const { return m_width; }
    QCheckBox *cutSwitch() const { return m_cut; }
    QPushButton *testButton() const { return m_test; }
    QLabel *statusLabel() const { return m_status; }
    // The open choice of a known printer, if any.
    QDialog *choiceDialog() const { return m_choice; }

    // The destination the fields describe now.
    PreparationPrinterDestination destination() const;

protected:
    void busyChanged() override;

private:
    void fillConnections();
    void connectionChosen();
    bool checkForm();
    QCoro::Task<> run(bool test);
    QCoro::Task<> choose();

    KitchenStationModel m_station;
    PreparationPrinterSteps m_steps;
    PreparationPrinterConnection m_connectionValue = PreparationPrinterConnection::network;
    QComboBox *m_connection = nullptr;
    QPushButton *m_choose = nullptr;
    QLabel *m_addressTitle = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_addressProblem = nullptr;
    QWidget *m_portRow = nullptr;
    QLineEdit *m_port = nullptr;
    QLabel *m_portProblem = nullptr;
    QComboBox *m_width = nullptr;
    QCheckBox *m_cut = nullptr;
    QPushButton *m_test = nullptr;
    QLabel *m_status = nullptr;
    QPointer<QDialog> m_choice;
};

class PreparationStationEditor : public PreparationSetupDialog {
    Q_OBJECT
public:
    using SaveStep = std::function<QCoro::Task<>(Json body)>;

    PreparationStationEditor(std::optional<KitchenStationModel> station, SaveStep save,
                             QWidget *parent);
    ~PreparationStationEditor() override;

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameProblem() const { return m_nameProblem; }
    QComboBox *areaBox() const { return m_area; }
    QComboBox *outputBox() const { return m_output; }
    QLabel *outputExplanation() const { return m_explanation; }
    QLineEdit *positionField() const { return m_position; }
    QLabel *positionProblem() const { return m_positionProblem; }
    QCheckBox *activeSwitch() const { return m_active; }
    // The form as the fields hold it.
    PreparationStationForm form() const;

protected:
    void busyChanged() override;

private:
    QCoro::Task<> save();

    PreparationStationForm m_form;
    SaveStep m_saveStep;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameProblem = nullptr;
    QComboBox *m_area = nullptr;
    QComboBox *m_output = nullptr;
    QLabel *m_explanation = nullptr;
    QLineEdit *m_position = nullptr;
    QLabel *m_positionProblem = nullptr;
    QCheckBox *m_active = nullptr;
};

class PreparationRoutingEditor : public PreparationSetupDialog {
    Q_OBJECT
public:
    using LoadStep = std::function<QCoro::Task<QList<PreparationRoutingItem>>()>;
    using SaveStep = std::function<QCoro::Task<>(QStringList ids)>;

    PreparationRoutingEditor(KitchenStationModel station, QList<KitchenStationModel> stations,
                             LoadStep load, SaveStep save, QWidget *parent);
    ~PreparationRoutingEditor() override;

    QLabel *countLabel() const { return m_count; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *retryButton() const { return m_retry; }
    QListWidget *itemList() const { return m_list; }
    const PreparationRoutingSelection &selection() const { return m_selection; }
    bool isLoading() const { return m_loading; }

protected:
    void busyChanged() override;

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void showItems();
    void present();

    KitchenStationModel m_station;
    QList<KitchenStationModel> m_stations;
    LoadStep m_loadStep;
    SaveStep m_saveStep;
    QList<PreparationRoutingItem> m_items;
    PreparationRoutingSelection m_selection;
    bool m_loading = true;
    bool m_hasError = false;
    QLabel *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    QPushButton *m_retry = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace kelvra
