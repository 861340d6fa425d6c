#pragma once
// This device's receipt printer (address or queue, roll width, auto-print) and invoice
// printer (a system printer or ask each time, copies). Edits stay on the screen until Save or
// a check; the checks save first, then connect, print a test ticket or kick the drawer.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "services/printing/printer_queues.h"
#include "services/printing/system_printing.h"
#include "services/printing/thermal_printer_config.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;
class ThermalPrinterNotifier;
struct ThermalPrinterState;

class PrinterSettingsScreen : public QWidget {
    Q_OBJECT
public:
    PrinterSettingsScreen(ProviderContainer &container, Router &router, bool embedded,
                          bool restaurantMode, QWidget *parent = nullptr);
    ~PrinterSettingsScreen() override;

    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_loading || m_saving || m_testing; }
    bool invoiceMode() const { return m_invoiceMode; }
    void setInvoiceMode(bool on);
    PrinterConnectionType connectionType() const { return m_type; }
    void setConnectionType(PrinterConnectionType type);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *portField() const { return m_port; }
    QComboBox *typeBox() const { return m_typeBox; }
    QComboBox *paperBox() const { return m_paperBox; }
    QCheckBox *autoPrintSwitch() const { return m_autoPrint; }
    QToolButton *saveButton() const { return m_save; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *printTestButton() const { return m_printTest; }
    QPushButton *drawerButton() const { return m_drawer; }
    QPushButton *browseButton() const { return m_browse; }
    QAction *removeAction() const { return m_removeAction; }
    QComboBox *invoicePrinterBox() const { return m_invoicePrinter; }
    QComboBox *copiesBox() const { return m_copies; }
    QLabel *statusLine() const { return m_statusLine; }

    void triggerSave();
    void triggerTestConnection();
    void triggerPrintTest();
    void triggerCashDrawer();
    void triggerBrowse();
    void triggerRemove();

private:
    enum class Check { connect, printTest, drawer };

    QCoro::Task<> restoreSettings();
    QCoro::Task<> loadSavedConfig();
    QCoro::Task<> refreshInvoicePrinters();
    QCoro::Task<bool> saveConfig(bool notify = true);
    QCoro::Task<> saveSelectedConfig();
    QCoro::Task<> runCheck(Check check);
    QCoro::Task<> browsePrinters();
    QCoro::Task<> resetPrinter();
    QCoro::Task<> resetInvoicePrinter();

    bool connectionSupported() const { return m_type != PrinterConnectionType::bluetooth; }
    bool validateForm();
    void showTypeControls();
    void showStatus(const ThermalPrinterState &state);
    void showInvoicePrinters();
    void updateEnabled();
    void message(const QString &text, const QString &tone = QString());
    static QString formatTime(const QDateTime &time);

    ProviderContainer &m_container;
    Router &m_router;
    const bool m_embedded;
    const bool m_restaurantMode;
    std::shared_ptr<ThermalPrinterNotifier> m_printer;
    Subscription m_printerSubscription;

    // Form state.
    PrinterConnectionType m_type = PrinterConnectionType::network;
    bool m_openDrawerOnPrint = false;
    bool m_autoCutValue = true;
    bool m_invoiceMode = false;
    std::optional<QString> m_invoicePrinterName;
    int m_invoiceCopies = 1;
    QList<SystemPrinterInfo> m_systemPrinters;
    bool m_listLoading = false;
    bool m_loading = true;
    bool m_saving = false;
    bool m_testing = false;
    bool m_showing = false;

    // App bar and frame.
    QToolButton *m_save = nullptr;
    QLabel *m_savingIndicator = nullptr;
    QToolButton *m_more = nullptr;
    QAction *m_removeAction = nullptr;
    QPushButton *m_savePrinter = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_segments = nullptr;
    QPushButton *m_receiptSegment = nullptr;
    QPushButton *m_invoiceSegment = nullptr;
    QWidget *m_receiptSection = nullptr;
    QWidget *m_invoiceSection = nullptr;

    // Status card.
    QLabel *m_statusName = nullptr;
    QLabel *m_statusDetail = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusLine = nullptr;
    QLabel *m_lastPrint = nullptr;

    // Receipt printer.
    QComboBox *m_typeBox = nullptr;
    QLabel *m_typeHelp = nullptr;
    QLabel *m_unsupported = nullptr;
    QPushButton *m_selectPaired = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_address = nullptr;
    QLabel *m_addressError = nullptr;
    QPushButton *m_browse = nullptr;
    QWidget *m_advanced = nullptr;
    QToolButton *m_advancedToggle = nullptr;
    QWidget *m_portBox = nullptr;
    QLineEdit *m_port = nullptr;
    QLabel *m_portError = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_paperBox = nullptr;
    QCheckBox *m_autoPrint = nullptr;
    QCheckBox *m_autoCut = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_printTest = nullptr;
    QPushButton *m_drawer = nullptr;

    // Invoice printer.
    QComboBox *m_invoicePrinter = nullptr;
    QToolButton *m_refresh = nullptr;
    QLabel *m_noPrinters = nullptr;
    QComboBox *m_copies = nullptr;

    TaskScope m_tasks;
};

} // namespace kelvra
