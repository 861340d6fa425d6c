#pragma once
// What the vendor, category and recurring-schedule lists share: the editor sheet's Cancel and
// Save with one save at a time (the sheet cannot be closed while it sends, a failure keeps
// every input and says why), a list row with its round avatar, texts and menu, and the delete
// question that sends only once it is answered yes.

#include "features/expenses/state/expense_setting_writes.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class TapFrame;

class ExpenseSettingSheet : public BottomSheet {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

protected:
    ExpenseSettingSheet(ProviderContainer &container, QWidget *parent);

    // Cancel and Save for the bottom of `content`; Save starts `save()` under `taskName`.
    QHBoxLayout *makeSaveButtons(QWidget *content, const QString &saveName,
                                 const QString &taskName);
    virtual QCoro::Task<> save() = 0;
    // Runs one save with the buttons locked: success closes the sheet, a failure reopens
    // the buttons and shows its message. Nothing of the sheet may be touched after it.
    QCoro::Task<> runSave(QCoro::Task<ExpenseSettingOutcome> saving);
    void showMessage(const QString &text);
    bool mayDismiss() const override { return !m_saving; }

    ProviderContainer &m_container;
    TaskScope m_tasks;

private:
    void lock(bool saving);

    bool m_saving = false;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// A field's caption over its input.
QLabel *expenseFieldCaption(const QString &text, QWidget *parent);
SnackBarOptions expenseSnackOptions(ProviderContainer &container);

struct ExpenseSettingRowLook {
    QString objectName;
    // The avatar shows the icon, or else the initial in the container colours.
    std::optional<LineIcon> icon;
    QString initial;
    QString initialName;
    QString title;
    QString titleName;
    QString subtitle;
    QString subtitleName;
    QString menuName;
    bool divider = false;
};

// One list row; a writer gets the pointing cursor and the "Edit" / "Delete" menu.
TapFrame *makeExpenseSettingRow(QWidget *parent, const ExpenseSettingRowLook &look, bool writer,
                                std::function<void()> tap, std::function<void()> edit,
                                std::function<void()> remove);

// Asks the question, then sends the delete and shows its outcome.
QCoro::Task<> confirmExpenseDelete(QWidget *screen, ProviderContainer &container, QString title,
                                   QString message,
                                   std::function<QCoro::Task<ExpenseSettingOutcome>()> deleting);

} // namespace kelvra
