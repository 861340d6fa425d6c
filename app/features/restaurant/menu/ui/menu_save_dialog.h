#pragma once
// The save frame the menu, category and item editors share.

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/menu/state/menu_editor_form.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QPushButton;

namespace kelvra {

class ProviderContainer;

// The save frame of the menu, category and item editors: Save checks the form and sends it
// once; a save under way locks the inputs and both buttons and nothing closes the dialog
// meanwhile; a failed save unlocks them and says why, a good one closes the dialog.
class MenuSaveDialog : public QDialog {
    Q_OBJECT
public:
    ~MenuSaveDialog() override;

    bool isSaving() const { return m_saving; }
    QPushButton *cancelButton() const { return m_cancel; }
    MenuDialogSaveButton *saveButton() const { return m_save; }

    void save();
    void reject() override;

protected:
    // `saveOrigin` names the save task in the log.
    MenuSaveDialog(QWidget *parent, ProviderContainer &container, QString saveOrigin);

    // Shows the form's checks; false leaves the dialog as it is.
    virtual bool readyToSave() = 0;
    // Sends the form as it is now.
    virtual QCoro::Task<MenuDialogSaveOutcome> sendForm() = 0;
    // Inputs whose state follows more than the lock catch up here.
    virtual void savingChanged() {}
    // Cancel, then Save, added to the action row under these object names.
    void addSaveActions(QHBoxLayout *actions, const QString &saveLabel, const QString &cancelName,
                        const QString &saveName);

    ProviderContainer &m_container;
    std::optional<QString> m_openedFor;
    // Disabled while saving.
    QList<QWidget *> m_inputs;

private:
    QCoro::Task<> runSave();
    void setSaving(bool saving);

    TaskScope m_tasks;
    QString m_saveOrigin;
    bool m_saving = false;
    QPushButton *m_cancel = nullptr;
    MenuDialogSaveButton *m_save = nullptr;
};

} // namespace kelvra
