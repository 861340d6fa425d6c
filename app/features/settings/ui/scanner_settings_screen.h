#pragma once
// This device's scanner settings: mode, acknowledgement, keystroke gap, shortest code,
// prefix and suffix, with a key-capture area that reads a scan exactly as saved and a manual
// code test. Mode, switches and sliders are saved at once; prefix and suffix by "Save".

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;

namespace kelvra {

class Clock;
class ProviderContainer;
class Router;
class ScannerConfig;
class ScannerConfigNotifier;

// The capture area: focusable, reports its key-downs and its focus changes.
class ScannerCaptureArea : public QFrame {
    Q_OBJECT
public:
    explicit ScannerCaptureArea(QWidget *parent = nullptr);

Q_SIGNALS:
    void focusChanged(bool focused);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

class ScannerSettingsScreen : public QWidget {
    Q_OBJECT
public:
    ScannerSettingsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ScannerSettingsScreen() override;

    QLineEdit *prefixField() const { return m_prefix; }
    QLineEdit *suffixField() const { return m_suffix; }
    QLineEdit *manualField() const { return m_manual; }
    QToolButton *saveButton() const { return m_save; }
    ScannerCaptureArea *captureArea() const { return m_capture; }
    // Empty until a code was captured.
    QString scannedCode() const { return m_scannedCode; }
    QRadioButton *modeButton(int index) const;
    QSlider *delaySlider() const { return m_delay; }
    QSlider *lengthSlider() const { return m_length; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> saveConfig();
    void changeConfig(const ScannerConfig &config);
    // True when the event was taken.
    bool handleTestKeyEvent(QKeyEvent *event);
    void testBarcodeLookup();
    void showConfig(const ScannerConfig &config);
    void showScannedCode();
    void copyToClipboard(const QString &text, bool announce);

    ProviderContainer &m_container;
    Router &m_router;
    Clock &m_clock;
    std::shared_ptr<ScannerConfigNotifier> m_notifier;
    Subscription m_configSubscription;

    QList<QRadioButton *> m_modes;
    QList<QWidget *> m_modeRows;
    QCheckBox *m_sound = nullptr;
    QCheckBox *m_vibration = nullptr;
    QCheckBox *m_autoAdd = nullptr;
    QLabel *m_delayLine = nullptr;
    QSlider *m_delay = nullptr;
    QLabel *m_lengthLine = nullptr;
    QSlider *m_length = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_suffix = nullptr;
    QLineEdit *m_manual = nullptr;
    QToolButton *m_save = nullptr;
    QLabel *m_saving = nullptr;
    ScannerCaptureArea *m_capture = nullptr;
    QLabel *m_captureText = nullptr;
    QFrame *m_scannedBox = nullptr;
    QLabel *m_scannedLabel = nullptr;

    QString m_buffer;
    std::optional<qint64> m_lastKeyMs;
    QString m_scannedCode;
    bool m_prefixOrSuffixEdited = false;
    bool m_showing = false; // filling the controls from the state: not a change
    bool m_savingNow = false;
    TaskScope m_tasks;
};

} // namespace kelvra
