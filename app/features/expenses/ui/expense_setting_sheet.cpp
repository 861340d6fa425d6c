#include "features/expenses/ui/expense_setting_sheet.h"

#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

ExpenseSettingSheet::ExpenseSettingSheet(ProviderContainer &container, QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_fields(new EditorFields(this))
{}

ExpenseSettingSheet::FormBody ExpenseSettingSheet::makeFormBody(const QString &title)
{
    FormBody body;
    body.content = new QWidget;
    body.column = new QVBoxLayout(body.content);
    body.column->setContentsMargins(0, 0, 0, 0);
    body.column->setSpacing(8);
    body.title = plainLabel(title, body.content);
    body.title->setProperty("textStyle", u"titleLarge"_s);
    body.column->addWidget(body.title);
    return body;
}

QComboBox *ExpenseSettingSheet::addChoiceField(QVBoxLayout *column, QWidget *content,
                                               const QString &caption, const QString &name,
                                               const QString &key, QWidget *under)
{
    column->addWidget(expenseFieldCaption(caption, content));
    auto *box = new QComboBox(content);
    box->setObjectName(name);
    column->addWidget(box);
    if (under)
        column->addWidget(under);
    addFieldMessage(column, content, name, key);
    return box;
}

QPlainTextEdit *ExpenseSettingSheet::addNoteField(QVBoxLayout *column, QWidget *content,
                                                  const QString &caption, const QString &text,
                                                  const QString &name, const QString &key)
{
    column->addWidget(expenseFieldCaption(caption, content));
    auto *note = new QPlainTextEdit(text, content);
    note->setObjectName(name);
    note->setTabChangesFocus(true);
    note->setFixedHeight(2 * note->fontMetrics().lineSpacing() + 16);
    column->addWidget(note);
    addFieldMessage(column, content, name, key);
    return note;
}

QCheckBox *ExpenseSettingSheet::addActiveField(QVBoxLayout *column, QWidget *content, bool active,
                                               const QString &name, const QString &hint)
{
    auto *box = new QCheckBox(u"Active"_s, content);
    box->setObjectName(name);
    box->setChecked(active);
    column->addWidget(box);
    if (!hint.isEmpty()) {
        QLabel *line = plainLabel(hint, content);
        line->setProperty("muted", true);
        column->addWidget(line);
    }
    return box;
}

ExpenseSettingSheet::TextField
ExpenseSettingSheet::addTextField(QVBoxLayout *column, QWidget *content, const QString &caption,
                                  const QString &text, const QString &name, const QString &key)
{
    column->addWidget(expenseFieldCaption(caption, content));
    auto *edit = new QLineEdit(text, content);
    edit->setObjectName(name);
    column->addWidget(edit);
    QLabel *message = fieldErrorLabel(content);
    message->setObjectName(name + u"Error"_s);
    column->addWidget(message);
    m_fields->addText(key, edit, message);
    return {edit, message};
}

QLabel *ExpenseSettingSheet::addFieldMessage(QVBoxLayout *column, QWidget *content,
                                             const QString &name, const QString &key)
{
    QLabel *message = fieldErrorLabel(content);
    message->setObjectName(name + u"Error"_s);
    column->addWidget(message);
    m_fields->addPlace(key, message);
    return message;
}

bool ExpenseSettingSheet::passes(const QList<FieldMessage> &problems)
{
    m_fields->clearMessages();
    const QStringList unplaced = m_fields->place(problems);
    if (!unplaced.isEmpty())
        showMessage(unplaced.join(u'\n'));
    return problems.isEmpty();
}

QHBoxLayout *ExpenseSettingSheet::makeSaveButtons(QWidget *content, const QString &saveName,
                                                  const QString &taskName)
{
    auto *buttons = new QHBoxLayout;
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_save =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                   u"Save"_s, content);
    m_save->setObjectName(saveName);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_save, &QPushButton::clicked, this,
            [this, taskName] { m_tasks.start(save(), taskName); });
    return buttons;
}

void ExpenseSettingSheet::lock(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    const QColor onPrimary = appliedTheme().colors().onPrimary;
    setExpenseButtonSaving(m_save, saving, saving ? QIcon() : lineIcon(LineIcon::check, onPrimary),
                           onPrimary);
}

QCoro::Task<> ExpenseSettingSheet::runSave(QCoro::Task<ExpenseSettingOutcome> saving)
{
    lock(true);
    QPointer<ExpenseSettingSheet> self(this);
    const ExpenseSettingOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;
    if (outcome.succeeded) {
        done(QDialog::Accepted);
        co_return;
    }
    lock(false);
    m_fields->place(outcome.fieldMessages);
    showMessage(outcome.message);
}

QCoro::Task<> runExpenseSettingSheet(QPointer<ExpenseSettingSheet> sheet)
{
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

void ExpenseSettingSheet::showMessage(const QString &text)
{
    SnackBar::show(this, text, expenseSnackOptions(m_container));
}

QWidget *expenseLoadingBar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    return bar;
}

void selectExpenseChoice(QComboBox *box, const std::optional<QString> &held)
{
    if (!held) {
        box->setCurrentIndex(0);
        return;
    }
    int index = box->findData(*held);
    if (index < 0) {
        box->addItem(*held, *held);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QLabel *expenseFieldCaption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    return label;
}

SnackBarOptions expenseSnackOptions(ProviderContainer &container)
{
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    return options;
}

TapFrame *makeExpenseSettingRow(QWidget *parent, const ExpenseSettingRowLook &look, bool writer,
                                std::function<void()> tap, std::function<void()> edit,
                                std::function<void()> remove)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new TapFrame(std::move(tap), parent);
    row->setObjectName(look.objectName);
    row->setCursor(writer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (look.divider)
        row->setStyleSheet(u"QFrame#%1 { border-bottom: 1px solid %2; }"_s.arg(
            look.objectName, colors.outlineVariant.name()));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 8, 10);
    line->setSpacing(12);
    QLabel *avatar = plainLabel(look.icon ? QString() : look.initial, row);
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    if (look.icon) {
        avatar->setPixmap(
            lineIconPixmap(*look.icon, colors.onPrimaryContainer, 20, row->devicePixelRatioF()));
        avatar->setStyleSheet(u"QLabel { background: %1; border-radius: 18px; }"_s.arg(
            colors.primaryContainer.name()));
    } else {
        avatar->setObjectName(look.initialName);
        avatar->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 18px; }"_s.arg(
            colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    }
    line->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(look.title, row);
    title->setObjectName(look.titleName);
    texts->addWidget(title);
    QLabel *subtitle = plainLabel(look.subtitle, row);
    subtitle->setObjectName(look.subtitleName);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    if (writer) {
        QToolButton *menu = makeListRowMenu({{u"Edit"_s, LineIcon::edit, std::move(edit)},
                                             {u"Delete"_s, LineIcon::bin, std::move(remove)}},
                                            look.menuName, row);
        menu->setAutoRaise(true);
        line->addWidget(menu);
    }
    return row;
}

void setExpenseSettingRows(ListRowColumn *rows, const QList<ExpenseSettingRowLook> &looks,
                           bool writer, const ExpenseSettingRowActions &actions)
{
    rows->setRows(int(looks.size()), [&](QWidget *parent, int i) -> QWidget * {
        return makeExpenseSettingRow(
            parent, looks.at(i), writer, [tap = actions.tap, i] { tap(i); },
            [edit = actions.edit, i] { edit(i); }, [remove = actions.remove, i] { remove(i); });
    });
}

void syncExpenseActiveFilter(QToolButton *filter, bool activeOnly)
{
    const ColorScheme &colors = appliedTheme().colors();
    filter->setToolTip(activeOnly ? u"Show inactive"_s : u"Active only"_s);
    filter->setIcon(
        lineIcon(LineIcon::tune, activeOnly ? colors.primary : colors.onSurfaceVariant));
    filter->setProperty("activeOnly", activeOnly);
}

QCoro::Task<> confirmExpenseDelete(QWidget *screen, ProviderContainer &container, QString title,
                                   QString message,
                                   std::function<QCoro::Task<ExpenseSettingOutcome>()> deleting)
{
    QPointer<QWidget> self(screen);
    auto asking = confirm(screen, title, message, u"Delete"_s, u"Cancel"_s);
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    auto sending = deleting();
    const ExpenseSettingOutcome outcome = co_await std::move(sending);
    if (self)
        SnackBar::show(self, outcome.message, expenseSnackOptions(container));
}

} // namespace kelvra

#include "moc_expense_setting_sheet.cpp"
