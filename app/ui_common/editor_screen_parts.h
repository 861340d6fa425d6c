#pragma once
// The pieces the back office's editors share: the header's save actions ("Cancel", a ring
// while saving, "Save"), the fields' error lines, the scrolling body the form sits in, the
// checks of the typed fields with each message beside its field (a 422's too), and a dialog
// editor's save.

#include "data/api/editor_write.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kelvra {

class AppBar;
class ProgressRing;

struct EditorSaveActions {
    QPushButton *cancel = nullptr;
    // Hidden at first.
    ProgressRing *ring = nullptr;
    QPushButton *save = nullptr;
};

// Appends the actions to the bar, named `prefix` + "Cancel" and `prefix` + "Save".
EditorSaveActions addEditorSaveActions(AppBar *bar, const QString &prefix);

// The message under a form field, in the error colour; hidden until given a text.
QLabel *fieldErrorLabel(QWidget *parent);

// A frameless scroll area whose widget follows its width.
QScrollArea *makeEditorScroll(QWidget *parent, const QString &objectName);

// The fields of one editor: each typed figure read by its rule before a save, a required text
// checked, every message beside its own field, and a refusal's messages (a 422's) placed on the
// fields they name while everything typed stays. An edit of a field takes its message away.
class EditorFields : public QObject {
public:
    // How a figure's text reads: the scaled value, or why not.
    using Reader = std::function<TypedDecimal(const QString &)>;

    explicit EditorFields(QObject *parent = nullptr);

    // A text field; a required one left blank says "Required" on a check.
    void addText(const QString &key, QLineEdit *edit, QLabel *message, bool required = false);
    // A typed figure read by `rule`; a blank one reads as none when `blankAllowed`.
    void addFigure(const QString &key, QLineEdit *edit, QLabel *message,
                   const TypedDecimalRule &rule, bool blankAllowed = false);
    void addFigure(const QString &key, QLineEdit *edit, QLabel *message, Reader read,
                   bool blankAllowed = false);
    // A place for a refusal's message only (a choice, a day, a line of a list), taken away by
    // an edit of `clearedBy` when there is one. Added again under the same key, it replaces
    // the place before.
    void addPlace(const QString &key, QLabel *message, QLineEdit *clearedBy = nullptr);

    // Reads every field and shows why beside each one refused; true when all read.
    bool check();
    // The figure as typed, scaled by its rule; none when blank or refused.
    std::optional<qint64> figure(const QString &key) const;

    // The message beside `key`'s field; an empty one hides it.
    void setMessage(const QString &key, const QString &message);
    QString message(const QString &key) const;
    void clearMessages();
    // Each message on the field it names; the texts of those that name no field of the form.
    QStringList place(const QList<FieldMessage> &messages);

private:
    struct Field {
        QPointer<QLineEdit> edit;
        QPointer<QLabel> message;
        Reader read;
        bool required = false;
        bool blankAllowed = false;
        // Only a refusal's messages stand here: a check leaves it alone.
        bool placeOnly = false;
        QMetaObject::Connection cleared;
    };
    void add(const QString &key, Field field);

    QList<QString> m_order;
    QHash<QString, Field> m_fields;
};

struct DialogSaveResult {
    // Null after a success, or once the dialog is gone (nothing of it may be touched then).
    std::exception_ptr failure;
};

// Opens a dialog editor window-modal and completes with its result once it closes; the dialog
// is deleted then.
QCoro::Task<int> showEditorDialog(QPointer<QDialog> dialog);

// One save of a dialog editor: `controls` off while `write` runs, and its success accepts
// `dialog`. A failure comes back with the controls on again, for the dialog to show.
QCoro::Task<DialogSaveResult> runDialogSave(QPointer<QDialog> dialog,
                                            QList<QPointer<QWidget>> controls,
                                            std::function<QCoro::Task<>()> write);

} // namespace kelvra
