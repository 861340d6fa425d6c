#pragma once
// The store's "Bank Transfers" page: while the monitor is off an introduction that starts the
// set-up; while it is on the monitor's settings (mode, checkout verification, tolerance or
// search window), the paired capture phones and the captured transfers. No frame or title of
// its own: the settings hub and the restaurant settings host it.

#include "data/models/incoming_transfer_model.h"
#include "features/transfers/state/transfer_monitor_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/line_icon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <chrono>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QVariantAnimation;

namespace kelvra {

class Clock;
class IncomingTransfersView;
class ProviderContainer;
class SegmentedButtons;
class SwitchToggle;

// A phone's icon: an iPhone for the platform "ios", a plain phone otherwise.
LineIcon transferDeviceIcon(const TransferIngestDeviceModel &device);

// Puts `value` on the clipboard marked as secret (kept out of clipboard history and managers)
// and takes it off again after 60 s on `clock` unless something else was copied meanwhile.
void copySensitiveText(const QString &value, Clock &clock);

// Chooses the mode, pairs a capture phone and shows its one-time code; accepted by "Done".
class TransferSetupFlow : public QDialog {
    Q_OBJECT
public:
    enum class Step { mode, device, done };
    // Steps change with a cross-fade of this length.
    static constexpr std::chrono::milliseconds kStepFade{200};

    TransferSetupFlow(ProviderContainer &container, TransferMonitorSettings settings,
                      QString ingestUrl, bool devicesOnly, QWidget *parent = nullptr);
    ~TransferSetupFlow() override;

    Step step() const { return m_step; }
    // While the last change of step still fades.
    bool isFading() const;
    QString mode() const { return m_mode; }
    void chooseMode(const QString &mode);
    QLineEdit *limitField() const { return m_limit; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *pairButton() const { return m_pair; }
    QPushButton *finishButton() const { return m_finish; }
    QPushButton *doneButton() const { return m_done; }
    // The pairing's code and address as shown; empty before a pairing.
    QString tokenShown() const;
    QString urlShown() const;
    QList<QPushButton *> copyButtons() const { return m_copyButtons; }
    const TaskScope &tasks() const { return m_tasks; }

private:
    void showStep(Step step);
    QWidget *buildModeStep();
    QWidget *buildDeviceStep();
    QWidget *buildDoneStep();
    void showPairing();
    QCoro::Task<> pairAndContinue();
    QCoro::Task<> finish();

    ProviderContainer &m_container;
    TransferMonitorController m_controller;
    TransferMonitorSettings m_settings;
    QString m_ingestUrl;
    bool m_devicesOnly = false;
    bool m_busy = false;
    Step m_step = Step::mode;
    QString m_mode;
    QString m_token;
    QString m_pairedUrl;
    QStackedWidget *m_steps = nullptr;
    QPointer<QVariantAnimation> m_fade;
    QList<QPushButton *> m_modeCards;
    QWidget *m_limitRow = nullptr;
    QLineEdit *m_limit = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_pair = nullptr;
    QWidget *m_pairing = nullptr;
    QVBoxLayout *m_pairingLayout = nullptr;
    QPushButton *m_finish = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_tokenLabel = nullptr;
    QLabel *m_urlLabel = nullptr;
    QList<QPushButton *> m_copyButtons;
    TaskScope m_tasks;
};

class TransferMonitorScreen : public QWidget {
    Q_OBJECT
public:
    explicit TransferMonitorScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~TransferMonitorScreen() override;

    // What the page shows now: "loading", "error", "intro" or "monitor".
    QString shown() const;
    QPushButton *setUpButton() const { return m_setUp; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *turnOffButton() const { return m_turnOff; }
    // The mode control's segments, "record" first.
    QList<QPushButton *> modeButtons() const { return m_modeButtons; }
    SegmentedButtons *modeControl() const { return m_modes; }
    SwitchToggle *verifySwitch() const { return m_verify; }
    QPushButton *lastRowButton() const { return m_lastRow; }
    QLabel *modeNote() const { return m_modeNote; }
    QList<QWidget *> deviceRows() const { return m_deviceRows; }
    QLabel *devicesState() const { return m_devicesState; }
    QPushButton *addPhoneButton() const { return m_addPhone; }
    IncomingTransfersView *transfersView() const { return m_transfers; }
    TransferSetupFlow *setupFlow() const { return m_flow; }
    const TaskScope &tasks() const { return m_tasks; }

    // The two edit dialogs; test seams that answer like the dialog would.
    QCoro::Task<> editTolerance();
    QCoro::Task<> editWindow();

private:
    void rebuild();
    void rebuildDevices();
    QWidget *buildIntro();
    QWidget *buildMonitor(const TransferMonitorSettings &settings);
    QCoro::Task<> save(TransferMonitorSettings settings);
    QCoro::Task<> disableMonitor(TransferMonitorSettings settings);
    QCoro::Task<> revoke(TransferIngestDeviceModel device);
    QCoro::Task<> startSetup(bool devicesOnly);
    void notice(const QString &text);

    ProviderContainer &m_container;
    TransferMonitorController m_controller;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_page = nullptr;
    QString m_shown;
    QPushButton *m_setUp = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_turnOff = nullptr;
    QList<QPushButton *> m_modeButtons;
    SegmentedButtons *m_modes = nullptr;
    SwitchToggle *m_verify = nullptr;
    QPushButton *m_lastRow = nullptr;
    QLabel *m_modeNote = nullptr;
    QVBoxLayout *m_devicesLayout = nullptr;
    QLabel *m_devicesState = nullptr;
    QPushButton *m_addPhone = nullptr;
    QList<QWidget *> m_deviceRows;
    IncomingTransfersView *m_transfers = nullptr;
    QPointer<TransferSetupFlow> m_flow;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
