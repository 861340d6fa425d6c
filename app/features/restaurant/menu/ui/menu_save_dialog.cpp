#include "features/restaurant/menu/ui/menu_save_dialog.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>

#include <utility>

namespace kelvra {

MenuSaveDialog::MenuSaveDialog(QWidget *parent, ProviderContainer &container, QString saveOrigin)
    : QDialog(parent)
    , m_container(container)
    , m_openedFor(menuDialogRestaurant(container))
    , m_saveOrigin(std::move(saveOrigin))
{}

MenuSaveDialog::~MenuSaveDialog() = default;

void MenuSaveDialog::addSaveActions(QHBoxLayout *actions, const QString &saveLabel,
                                    const QString &cancelName, const QString &saveName)
{
    m_cancel = menuDialogCancelButton([this] { reject(); }, this);
    m_cancel->setObjectName(cancelName);
    m_save = menuDialogSaveButton(
        saveLabel, [this] { save(); }, this);
    m_save->setObjectName(saveName);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
}

void MenuSaveDialog::save()
{
    if (m_saving)
        return;
    if (!readyToSave())
        return;
    setSaving(true);
    m_tasks.start(runSave(), m_saveOrigin);
}

QCoro::Task<> MenuSaveDialog::runSave()
{
    const TaskScope::Token open = m_tasks.token();
    auto saving = sendForm();
    const MenuDialogSaveOutcome outcome = co_await std::move(saving);
    if (!open)
        co_return;
    if (outcome.saved) {
        m_saving = false;
        accept();
        co_return;
    }
    setSaving(false);
    showMenuDialogMessage(this, m_container, outcome.message);
}

void MenuSaveDialog::setSaving(bool saving)
{
    m_saving = saving;
    for (QWidget *input : m_inputs)
        input->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_save->setSaving(saving);
    savingChanged();
}

void MenuSaveDialog::reject()
{
    // Neither Cancel, Escape nor closing the window leaves a save under way.
    if (m_saving)
        return;
    QDialog::reject();
}

} // namespace kelvra

#include "moc_menu_save_dialog.cpp"
