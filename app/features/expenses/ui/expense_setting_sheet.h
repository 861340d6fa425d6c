#pragma once
// What the vendor, category and recurring-schedule lists share: the editor sheet's fields each
// with its message under it, Cancel and Save with one save at a time (the sheet cannot be
// closed while it sends; a refusal puts each message beside its field and keeps every input),
// the list's rows with their round avatar, texts and menu, the active-only filter's look, and
// the delete question that sends only once it is answered yes.

#include "features/expenses/state/expense_setting_writes.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class EditorFields;
class ListRowColumn;
class ProviderContainer;
class TapFrame;

class ExpenseSettingSheet : public BottomSheet {
    Q_OBJECT
public:
    bool isSaving() const { return m_saving; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }
    EditorFields *fields() const { return m_fields; }

protected:
    ExpenseSettingSheet(ProviderContainer &container, QWidget *parent);

    // Cancel and Save for the bottom of `content`; Save starts `save()` under `taskName`.
    QHBoxLayout *makeSaveButtons(QWidget *content, const QString &saveName,
                                 const QString &taskName);
    struct FormBody {
        QWidget *content = nullptr;
        QVBoxLayout *column = nullptr;
        QLabel *title = nullptr;
    };
    // The sheet's column under its title, in the "titleLarge" style.
    FormBody makeFormBody(const QString &title);
    struct TextField {
        QLineEdit *edit = nullptr;
        QLabel *message = nullptr;
    };
    // A caption, a line field named `name` holding `text`, and under it the field's message
    // (named `name` + "Error"); `key` is the field as the server names it.
    TextField addTextField(QVBoxLayout *column, QWidget *content, const QString &caption,
                           const QString &text, const QString &name, const QString &key);
    // A caption, a choice named `name`, `under` it when given (a loading bar), then its message.
    QComboBox *addChoiceField(QVBoxLayout *column, QWidget *content, const QString &caption,
                              const QString &name, const QString &key, QWidget *under = nullptr);
    // A caption, a two-line note named `name` holding `text`, then its message.
    QPlainTextEdit *addNoteField(QVBoxLayout *column, QWidget *content, const QString &caption,
                                 const QString &text, const QString &name, const QString &key);
    // The "Active" box named `name`, with a muted hint under it when given.
    QCheckBox *addActiveField(QVBoxLayout *column, QWidget *content, bool active,
                              const QString &name, const QString &hint = {});
    // The message place of a field that is no line (a note, a choice, a day), under it.
    QLabel *addFieldMessage(QVBoxLayout *column, QWidget *content, const QString &name,
                            const QString &key);
    virtual QCoro::Task<> save() = 0;
    // Shows the form's problems beside their fields, the others' messages taken away; true
    // when there are none and the save may go.
    bool passes(const QList<FieldMessage> &problems);
    // Runs one save with the buttons locked: success closes the sheet, a failure reopens
    // the buttons, places a refusal's messages on their fields and says why. Nothing of the
    // sheet may be touched after it.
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
    EditorFields *m_fields = nullptr;
};

// Opens the sheet and deletes it once it closes; a saved entry reads its list again itself.
QCoro::Task<> runExpenseSettingSheet(QPointer<ExpenseSettingSheet> sheet);

// The thin bar that stands in for a list of choices still loading.
QWidget *expenseLoadingBar(QWidget *parent);
// The held id among the choices, or a plain choice for it when they lack it (an inactive
// vendor), so it stays held and sent until another is picked; the first choice for none.
void selectExpenseChoice(QComboBox *box, const std::optional<QString> &held);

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

// What a row does, given its index.
struct ExpenseSettingRowActions {
    std::function<void(int)> tap;
    std::function<void(int)> edit;
    std::function<void(int)> remove;
};

// One list row; a writer gets the pointing cursor and the "Edit" / "Delete" menu.
TapFrame *makeExpenseSettingRow(QWidget *parent, const ExpenseSettingRowLook &look, bool writer,
                                std::function<void()> tap, std::function<void()> edit,
                                std::function<void()> remove);
// Replaces the rows with one per look.
void setExpenseSettingRows(ListRowColumn *rows, const QList<ExpenseSettingRowLook> &looks,
                           bool writer, const ExpenseSettingRowActions &actions);
// The active-only filter: tinted while on, its tip the other choice.
void syncExpenseActiveFilter(QToolButton *filter, bool activeOnly);

// Asks the question, then sends the delete and shows its outcome.
QCoro::Task<> confirmExpenseDelete(QWidget *screen, ProviderContainer &container, QString title,
                                   QString message,
                                   std::function<QCoro::Task<ExpenseSettingOutcome>()> deleting);

} // namespace kelvra
