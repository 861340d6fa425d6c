#pragma once
// How this device decodes price- and weight-embedded barcodes: the store's layout with the
// device's overrides over it (each edit applies at once, on this screen and at the till),
// extra prefixes, and a test field that reads a typed code as a scan would.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class BarcodeSettingsNotifier;
class Clock;
class ProviderContainer;
class Router;
struct BarcodeSettingsState;

class BarcodeSettingsScreen : public QWidget {
    Q_OBJECT
public:
    // One minus / value / plus row of the barcode structure.
    enum class Structure { pluStart, pluLength, valueStart, valueLength, decimalPlaces };

    BarcodeSettingsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~BarcodeSettingsScreen() override;

    bool isShowingProgress() const;
    QToolButton *resetButton() const { return m_reset; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *statusText() const { return m_statusText; }
    QLabel *lastSyncedLine() const { return m_lastSynced; }
    QCheckBox *enableSwitch() const { return m_enable; }
    QWidget *decodingPart() const { return m_decoding; }
    QComboBox *typeBox() const { return m_type; }
    QLineEdit *prefixField() const { return m_prefix; }
    QComboBox *weightUnitBox() const { return m_weightUnit; }
    QCheckBox *checkDigitSwitch() const { return m_checkDigit; }
    QToolButton *minusButton(Structure which) const;
    QToolButton *plusButton(Structure which) const;
    QLabel *structureValue(Structure which) const;
    QLabel *structureTotal() const { return m_total; }
    // The chip texts, in list order.
    QStringList prefixChips(bool weight) const;
    QToolButton *removeChipButton(bool weight, const QString &prefix) const;
    QToolButton *addChipButton(bool weight) const { return weight ? m_addWeight : m_addPrice; }
    QLineEdit *testField() const { return m_testField; }
    QToolButton *testButton() const { return m_testRun; }
    QLabel *errorText() const { return m_errorText; }

private:
    struct StructureRow {
        QLabel *api = nullptr;
        QLabel *value = nullptr;
        QToolButton *minus = nullptr;
        QToolButton *plus = nullptr;
    };

    QWidget *buildMainCard(QWidget *parent);
    QWidget *buildStructureCard(QWidget *parent);
    QWidget *buildPrefixesCard(QWidget *parent);
    QWidget *buildTestCard(QWidget *parent);
    QWidget *structureStepper(Structure which, const QString &label, QWidget *parent);
    void showState(const BarcodeSettingsState &state);
    void showChips(bool weight, const QStringList &prefixes);
    void stepStructure(Structure which, int delta);
    // Not awaited: the screen follows the holder's state.
    void run(QCoro::Task<> action, const QString &what);
    std::shared_ptr<BarcodeSettingsNotifier> holder() const;
    QCoro::Task<> addPrefix(bool weight);
    QCoro::Task<> resetToApiSettings();
    QCoro::Task<> testBarcode();

    ProviderContainer &m_container;
    Router &m_router;
    Clock &m_clock;
    Subscription m_stateSubscription;

    QToolButton *m_reset = nullptr;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_lastSynced = nullptr;
    QLabel *m_enableIcon = nullptr;
    QCheckBox *m_enable = nullptr;
    QWidget *m_decoding = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_typeApi = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLabel *m_prefixApi = nullptr;
    QWidget *m_weightUnitRow = nullptr;
    QComboBox *m_weightUnit = nullptr;
    QLabel *m_weightUnitApi = nullptr;
    QCheckBox *m_checkDigit = nullptr;
    QLabel *m_checkDigitApi = nullptr;
    QLabel *m_pictureBoxes[4] = {};
    QLabel *m_total = nullptr;
    StructureRow m_structure[5];
    QHBoxLayout *m_priceChips = nullptr;
    QHBoxLayout *m_weightChips = nullptr;
    QToolButton *m_addPrice = nullptr;
    QToolButton *m_addWeight = nullptr;
    QLineEdit *m_testField = nullptr;
    QToolButton *m_testRun = nullptr;
    QFrame *m_errorCard = nullptr;
    QLabel *m_errorText = nullptr;

    bool m_showing = false; // filling the controls from the state: not an edit
    TaskScope m_tasks;
};

} // namespace kelvra
