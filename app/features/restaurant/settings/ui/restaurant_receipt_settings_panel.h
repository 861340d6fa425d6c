#pragma once
// The "Receipts" tab of the restaurant settings: the branding, paper, typography and visible
// details of the restaurant's checks and receipts. Edits stay in the panel until "Save
// receipt settings"; the previews post the edit to the backend and show its sample PDF
// without saving anything.

#include "features/restaurant/settings/state/restaurant_receipt_settings_form.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kelvra {

class RestaurantReceiptSettingsPanel : public QWidget {
    Q_OBJECT
public:
    // Answers true when saved; the body is {"receipt_config": payload}.
    using SaveAction = std::function<QCoro::Task<bool>(Json body)>;
    // The configuration and "check" or "receipt"; answers the PDF.
    using PreviewAction = std::function<QCoro::Task<QByteArray>(Json config, QString kind)>;
    // Shows a preview until closed: the PDF, its file name and title.
    using PreviewViewer =
        std::function<QCoro::Task<>(QWidget *parent, QByteArray pdf, QString file, QString title)>;

    RestaurantReceiptSettingsPanel(RestaurantReceiptConfig config, bool busy, SaveAction save,
                                   PreviewAction preview, QWidget *parent = nullptr);
    ~RestaurantReceiptSettingsPanel() override;

    // A new configuration from the settings; kept aside while there are unsaved edits.
    void setConfig(const RestaurantReceiptConfig &config);
    void setBusy(bool busy);
    void setPreviewViewer(PreviewViewer viewer) { m_viewer = std::move(viewer); }

    bool hasUnsavedChanges() const { return m_unsaved; }
    bool isWorking() const { return m_busy || m_ownBusy; }
    const RestaurantReceiptSettingsForm &form() const { return m_form; }
    const TaskScope &tasks() const { return m_tasks; }

    QWidget *textField(const QString &key) const { return m_texts.value(key); }
    QLabel *counter(const QString &key) const { return m_counters.value(key); }
    QComboBox *choiceBox(const QString &key) const { return m_choices.value(key); }
    QCheckBox *visibilitySwitch(const QString &key) const { return m_switches.value(key); }
    QLabel *unsavedLabel() const { return m_unsavedLabel; }
    QLabel *logoView() const { return m_logo; }
    QPushButton *chooseLogoButton() const { return m_chooseLogo; }
    QPushButton *removeLogoButton() const { return m_removeLogo; }
    QPushButton *previewCheckButton() const { return m_previewCheck; }
    QPushButton *previewReceiptButton() const { return m_previewReceipt; }
    QPushButton *saveButton() const { return m_save; }

    // Replaces a field's text as typing would.
    void setText(const QString &key, const QString &text);
    void save();
    void preview(const QString &kind);
    void chooseLogo();

private:
    QCoro::Task<> runSave();
    QCoro::Task<> runPreview(QString kind);
    QCoro::Task<> runChooseLogo();
    void load(const RestaurantReceiptConfig &config);
    void showForm();
    void showLogo();
    void showEnabled();
    void edited();
    void message(const QString &text);

    SaveAction m_saveAction;
    PreviewAction m_previewAction;
    PreviewViewer m_viewer;
    RestaurantReceiptSettingsForm m_form;
    RestaurantReceiptConfig m_latestConfig;
    bool m_busy = false;
    bool m_ownBusy = false;
    bool m_unsaved = false;
    bool m_showing = false;

    QMap<QString, QWidget *> m_texts;
    QMap<QString, QLabel *> m_counters;
    QMap<QString, QComboBox *> m_choices;
    QMap<QString, QCheckBox *> m_switches;
    QLabel *m_unsavedLabel = nullptr;
    QLabel *m_logo = nullptr;
    QPushButton *m_chooseLogo = nullptr;
    QPushButton *m_removeLogo = nullptr;
    QPushButton *m_previewCheck = nullptr;
    QPushButton *m_previewReceipt = nullptr;
    QPushButton *m_save = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
