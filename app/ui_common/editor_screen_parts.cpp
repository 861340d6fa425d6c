#include "ui_common/editor_screen_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

EditorSaveActions addEditorSaveActions(AppBar *bar, const QString &prefix)
{
    EditorSaveActions actions;
    actions.cancel = makeButton(ButtonKind::text, u"Cancel"_s, bar);
    actions.cancel->setObjectName(prefix + u"Cancel"_s);
    bar->addWidget(actions.cancel);
    bar->addSpacing(8);
    actions.ring = new ProgressRing(18, 2.0, QColor(), bar);
    actions.ring->hide();
    bar->addWidget(actions.ring);
    actions.save =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::save, appliedTheme().colors().onPrimary),
                   u"Save"_s, bar);
    actions.save->setObjectName(prefix + u"Save"_s);
    bar->addWidget(actions.save);
    return actions;
}

QLabel *fieldErrorLabel(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setWordWrap(true);
    const QColor error = appliedTheme().colors().error;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, error);
    label->setPalette(palette);
    label->setStyleSheet(u"color: %1;"_s.arg(error.name()));
    label->hide();
    return label;
}

QScrollArea *makeEditorScroll(QWidget *parent, const QString &objectName)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

EditorFields::EditorFields(QObject *parent)
    : QObject(parent)
{}

void EditorFields::add(const QString &key, Field field)
{
    if (const auto before = m_fields.constFind(key); before != m_fields.constEnd())
        disconnect(before->cleared);
    else
        m_order.append(key);
    if (field.edit) {
        // A change made for the user (a refill) counts as an edit too.
        field.cleared = connect(field.edit, &QLineEdit::textChanged, this,
                                [this, key] { setMessage(key, {}); });
    }
    m_fields.insert(key, std::move(field));
}

void EditorFields::addText(const QString &key, QLineEdit *edit, QLabel *message, bool required)
{
    add(key, Field{edit, message, {}, required, false, false, {}});
}

void EditorFields::addFigure(const QString &key, QLineEdit *edit, QLabel *message,
                             const TypedDecimalRule &rule, bool blankAllowed)
{
    addFigure(
        key, edit, message, [rule](const QString &text) { return readTypedDecimal(text, rule); },
        blankAllowed);
}

void EditorFields::addFigure(const QString &key, QLineEdit *edit, QLabel *message, Reader read,
                             bool blankAllowed)
{
    add(key, Field{edit, message, std::move(read), false, blankAllowed, false, {}});
}

void EditorFields::addPlace(const QString &key, QLabel *message, QLineEdit *clearedBy)
{
    add(key, Field{clearedBy, message, {}, false, true, true, {}});
}

bool EditorFields::check()
{
    bool read = true;
    for (const QString &key : m_order) {
        const Field &field = m_fields[key];
        if (!field.edit || field.placeOnly)
            continue;
        const QString text = field.edit->text();
        QString problem;
        if (text.trimmed().isEmpty() && field.required)
            problem = u"Required"_s;
        else if (field.read && !(text.trimmed().isEmpty() && field.blankAllowed))
            problem = field.read(text).problem;
        setMessage(key, problem);
        read = read && problem.isEmpty();
    }
    return read;
}

std::optional<qint64> EditorFields::figure(const QString &key) const
{
    const auto found = m_fields.constFind(key);
    if (found == m_fields.constEnd() || !found->edit || !found->read || found->placeOnly ||
        found->edit->text().trimmed().isEmpty())
        return std::nullopt;
    return found->read(found->edit->text()).scaled;
}

void EditorFields::setMessage(const QString &key, const QString &message)
{
    const auto found = m_fields.constFind(key);
    if (found == m_fields.constEnd() || !found->message)
        return;
    found->message->setText(message);
    found->message->setVisible(!message.isEmpty());
}

QString EditorFields::message(const QString &key) const
{
    const auto found = m_fields.constFind(key);
    if (found == m_fields.constEnd() || !found->message || found->message->isHidden())
        return QString();
    return found->message->text();
}

void EditorFields::clearMessages()
{
    for (const QString &key : m_order)
        setMessage(key, {});
}

QStringList EditorFields::place(const QList<FieldMessage> &messages)
{
    QStringList unplaced;
    for (const FieldMessage &entry : messages) {
        const auto found = m_fields.constFind(entry.field);
        if (found == m_fields.constEnd() || !found->message) {
            unplaced << entry.message;
            continue;
        }
        setMessage(entry.field, entry.message);
    }
    return unplaced;
}

QCoro::Task<int> showEditorDialog(QPointer<QDialog> dialog)
{
    const int result = co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

QCoro::Task<DialogSaveResult> runDialogSave(QPointer<QDialog> dialog,
                                            QList<QPointer<QWidget>> controls,
                                            std::function<QCoro::Task<>()> write)
{
    for (const QPointer<QWidget> &control : controls) {
        if (control)
            control->setEnabled(false);
    }
    std::exception_ptr failure;
    try {
        auto writing = write();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!dialog)
        co_return DialogSaveResult{};
    if (!failure) {
        dialog->accept();
        co_return DialogSaveResult{};
    }
    for (const QPointer<QWidget> &control : controls) {
        if (control)
            control->setEnabled(true);
    }
    co_return DialogSaveResult{failure};
}

} // namespace kelvra
