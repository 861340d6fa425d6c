#pragma once
// The building blocks of the administration panel's sections: the field card every view sits
// in, the raw-data panel, the action band, the empty and error notes, and the section and
// editor-dialog parts (a titled section card, switch rows, text fields, a collapsible dialog
// card). None keeps a value: each shows what it is given and reports changes by callback.

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "ui_common/line_icon.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QHBoxLayout;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;

namespace kelvra {

// A card around one child view.
class FieldCard : public QFrame {
    Q_OBJECT
public:
    explicit FieldCard(QWidget *child, QWidget *parent = nullptr);
};

// A titled card with a "Copy" button putting the JSON text (sensitive values masked) on the
// clipboard, above the same text in a small monospaced, selectable font.
class DataPanel : public FieldCard {
    Q_OBJECT
public:
    DataPanel(const QString &title, const Json &map, QWidget *parent = nullptr);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// An icon, a title filling the row and a filled button; no action: the button is disabled.
class ActionBand : public FieldCard {
    Q_OBJECT
public:
    ActionBand(LineIcon icon, const QString &title, const QString &buttonLabel,
               std::function<void()> action, QWidget *parent = nullptr);
};

// "No settings returned.", centred.
QWidget *makeEmptyPanel(QWidget *parent = nullptr);
// A page holding only a thin running progress indicator, centred, named `name`.
QWidget *makeLoadingPage(const QString &name, QWidget *parent = nullptr);
// The thin running bar shown under the banner while a write runs, named `name`.
QWidget *makeBusyBar(const QString &name, QWidget *parent = nullptr);

// The message in the theme's error colours with an error icon.
class ErrorBanner : public QFrame {
    Q_OBJECT
public:
    explicit ErrorBanner(const QString &message, QWidget *parent = nullptr);
};

// Widths of the section parts: two normal controls and the gap fill one wide control.
inline constexpr int kSectionControlWidth = 520;
inline constexpr int kSectionWideControlWidth = 1060;

// A card with the icon (primary colour), the title over a muted subtitle, a divider, then the
// controls wrapped 20 apart with 16 between rows.
class PaymentGatewaySection : public FieldCard {
    Q_OBJECT
public:
    PaymentGatewaySection(LineIcon icon, const QString &title, const QString &subtitle,
                          const QList<QWidget *> &controls, QWidget *parent = nullptr);
};

// 520 wide: a switch, the label and a muted description; no callback disables the switch.
class PaymentSwitchRow : public QWidget {
    Q_OBJECT
public:
    PaymentSwitchRow(const QString &label, const QString &description, bool value,
                     std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    QCheckBox *toggle() const { return m_toggle; }

private:
    QCheckBox *m_toggle;
};

struct PaymentTextFieldOptions {
    PaymentTextFieldOptions() {}
    QString helperText;
    QString hintText;
    bool masked = false;
    bool wide = false;
    int maxLines = 1;
};

// 520 wide, 1060 when wide: an outlined field starting with `text`, or with the value's text
// (empty when absent); a masked field hides its characters and keeps one line.
class PaymentTextField : public QWidget {
    Q_OBJECT
public:
    PaymentTextField(const QString &label, const QString &text,
                     std::function<void(QString)> onChanged,
                     PaymentTextFieldOptions options = PaymentTextFieldOptions(),
                     QWidget *parent = nullptr);
    PaymentTextField(const QString &label, const Json &value,
                     std::function<void(QString)> onChanged,
                     PaymentTextFieldOptions options = PaymentTextFieldOptions(),
                     QWidget *parent = nullptr);
    QString text() const;
    bool isMultiLine() const { return m_lines != nullptr; }

private:
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_lines = nullptr;
};

// The given width: an outlined, expandable card that starts expanded, the title (and subtitle)
// in its header, the controls wrapped 16 apart with 14 between rows.
class DialogSectionCard : public QFrame {
    Q_OBJECT
public:
    DialogSectionCard(int width, const QString &title, const std::optional<QString> &subtitle,
                      const QList<QWidget *> &controls, QWidget *parent = nullptr);
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QWidget *m_body;
};

struct DialogTextFieldOptions {
    DialogTextFieldOptions() {}
    QString hintText;
    QString prefixText;
    QString suffixText;
    QString helperText;
    bool numeric = false;
    std::function<void(QString)> onChanged;
    int width = 260;
};

// An outlined field on the given editor with its label, hint, prefix, suffix and helper, and
// the line under it that says why its text is refused.
class DialogTextField : public QWidget {
    Q_OBJECT
public:
    DialogTextField(QLineEdit *editor, const QString &label,
                    DialogTextFieldOptions options = DialogTextFieldOptions(),
                    QWidget *parent = nullptr);
    // None hides the line.
    void setError(const std::optional<QString> &error);

private:
    QLabel *m_error = nullptr;
};

// A record editor dialog's write, run while the dialog stays open: its buttons wait meanwhile;
// once saved the dialog closes, else the server's message for each field shows under that
// field and any other word above the buttons, and everything typed stays for another try.
class DialogWrite : public QObject {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<AdminSettingsWriteOutcome>(Json body)>;

    DialogWrite(QDialog *dialog, QLabel *message);
    ~DialogWrite() override;
    void setSubmit(Submit submit) { m_submit = std::move(submit); }
    bool hasSubmit() const { return static_cast<bool>(m_submit); }
    // The field a body key's refusal is told under.
    void addField(const QString &key, DialogTextField *field) { m_fields.insert(key, field); }
    // Disabled while the write runs; `enabled` tells which may be pressed afterwards.
    void addButton(QPushButton *button, std::function<bool()> enabled = {});
    bool running() const { return m_running; }
    // Sends `body`; the dialog is accepted once it is saved.
    void run(Json body);

private:
    QCoro::Task<> send(Json body);
    void setRunning(bool running);

    QDialog *m_dialog;
    QLabel *m_message;
    Submit m_submit;
    QHash<QString, DialogTextField *> m_fields;
    QList<std::pair<QPushButton *, std::function<bool()>>> m_buttons;
    bool m_running = false;
    TaskScope m_tasks;
};

// A small muted text that wraps: the help, empty and count lines of the section views.
QLabel *adminSettingsMuted(const QString &text, QWidget *parent);

// A record row's Edit and Delete text buttons, named `prefix` + "Edit" and `prefix` + "Delete";
// a missing action disables its button.
QHBoxLayout *adminSettingsRowButtons(QWidget *table, const QString &prefix, const Json &record,
                                     const std::function<void(Json)> &edit,
                                     const std::function<void(Json)> &remove);

// The line above a dialog's buttons that tells a write's failure; hidden until it has one.
QLabel *dialogMessageLabel(QWidget *parent);

// A switch tile of the given width with its label and optional subtitle.
class DialogSwitch : public QWidget {
    Q_OBJECT
public:
    DialogSwitch(const QString &label, const std::optional<QString> &subtitle, bool value,
                 std::function<void(bool)> onChanged, int width, QWidget *parent = nullptr);
    QCheckBox *toggle() const { return m_toggle; }

private:
    QCheckBox *m_toggle;
};

} // namespace kelvra
