#pragma once
// This device's customer display: the feature switch, the monitor and window mode, opening and
// closing the display window, the messages, the idle time and a try-out of the display modes.
// Every change applies at once to the in-memory settings; nothing waits for a save.

#include "foundation/utils/async/task_scope.h"
#include "services/multi_window/customer_display_bounds.h"
#include "services/multi_window/customer_display_config.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace kelvra {

class MultiWindowService;
class ProviderContainer;
class Router;

// What the display would show: no live content.
class CustomerDisplayPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomerDisplayPreviewDialog(QWidget *parent);
};

class CustomerDisplaySettingsScreen : public QWidget {
    Q_OBJECT
public:
    // Awaited after this screen opened the window, before the confirmation.
    using DisplayOpened = std::function<QCoro::Task<>()>;

    CustomerDisplaySettingsScreen(ProviderContainer &container, Router &router,
                                  bool fromOrder = false, DisplayOpened onDisplayOpened = {},
                                  QWidget *parent = nullptr);
    ~CustomerDisplaySettingsScreen() override;

    const CustomerDisplayConfig &config() const { return m_config; }
    bool isDisplayOpen() const { return m_open; }
    bool isOpening() const { return m_opening; }

    QToolButton *backButton() const { return m_back; }
    QToolButton *previewButton() const { return m_preview; }
    QCheckBox *enabledSwitch() const { return m_enabled; }
    QFrame *windowCard() const { return m_windowCard; }
    QLabel *windowLine() const { return m_windowLine; }
    QPushButton *openButton() const { return m_openButton; }
    QPushButton *closeButton() const { return m_closeButton; }
    QComboBox *monitorBox() const { return m_monitor; }
    QLabel *monitorProblem() const { return m_monitorProblem; }
    QPushButton *refreshButton() const { return m_refresh; }
    QCheckBox *fullScreenSwitch() const { return m_fullScreen; }
    QLabel *fullScreenLine() const { return m_fullScreenLine; }
    QCheckBox *imagesSwitch() const { return m_images; }
    QCheckBox *detailsSwitch() const { return m_details; }
    QLineEdit *welcomeField() const { return m_welcome; }
    QLineEdit *thankYouField() const { return m_thankYou; }
    QSlider *idleSlider() const { return m_idle; }
    QLabel *idleLine() const { return m_idleLine; }
    QFrame *testCard() const { return m_testCard; }
    // "Idle", "Cart", "Payment", "Success".
    QPushButton *testButton(const QString &label) const;

    void triggerOpen();
    void triggerClose();
    void triggerPreview();

private:
    void updateConfig(const CustomerDisplayConfig::Changes &changes);
    void listMonitors();
    void refreshView();
    QCoro::Task<> openDisplay();
    QCoro::Task<> closeDisplay();
    void testMode(const QString &label);
    void sendMessages();
    void showSnackBar(const QString &text);

    ProviderContainer &m_container;
    Router &m_router;
    bool m_fromOrder;
    DisplayOpened m_onDisplayOpened;
    std::shared_ptr<MultiWindowService> m_service;
    CustomerDisplayConfig m_config;
    bool m_open = false;
    bool m_opening = false;
    std::optional<QList<DisplayMonitor>> m_monitors; // none while listing failed
    QString m_monitorError;

    QToolButton *m_back = nullptr;
    QToolButton *m_preview = nullptr;
    QCheckBox *m_enabled = nullptr;
    QFrame *m_windowCard = nullptr;
    QLabel *m_windowLine = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QComboBox *m_monitor = nullptr;
    QLabel *m_monitorProblem = nullptr;
    QPushButton *m_refresh = nullptr;
    QCheckBox *m_fullScreen = nullptr;
    QLabel *m_fullScreenLine = nullptr;
    QCheckBox *m_images = nullptr;
    QCheckBox *m_details = nullptr;
    QLineEdit *m_welcome = nullptr;
    QLineEdit *m_thankYou = nullptr;
    QSlider *m_idle = nullptr;
    QLabel *m_idleLine = nullptr;
    QFrame *m_testCard = nullptr;
    QList<QPushButton *> m_tests;
    bool m_showing = false; // filling the controls: not a change
    TaskScope m_tasks;
};

} // namespace kelvra
