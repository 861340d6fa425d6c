#pragma once
// The generic settings form: one field per entry of a settings document ("is_active" first),
// its kind chosen by key, dotted path and value (settings_form_model.h). Fields are made once
// per path and updated in place when the document comes back changed, so a field being typed
// in keeps its text and cursor; every edit hands a complete new document to the callback.
// Also the searchable select field and its dialog, and the order and customer custom-field
// editors with their dialog.

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class SettingsFieldView;

class SettingsForm : public QWidget {
    Q_OBJECT
public:
    using Changed = std::function<void(Json values)>;
    // A field's text refused (with why) or taken again (none), by path.
    using FieldError = std::function<void(const QString &path, const std::optional<QString> &)>;

    SettingsForm(QString prefix, Changed onChanged, FieldError onFieldError,
                 QWidget *parent = nullptr);
    ~SettingsForm() override;

    // The top-level fields that may not be left blank, path to the name their message gives
    // them; read by the fields made afterwards.
    void setRequiredFields(QHash<QString, QString> required) { m_required = std::move(required); }
    // Updates the fields in place; a field is made again only when its kind changes.
    void setValues(const Json &values);
    const Json &values() const { return m_values; }
    // Fields of the form and of the forms nested in it.
    int fieldCount() const;
    // The field of a path, nested ones included; null when there is none.
    QWidget *fieldAt(const QString &path) const;

private:
    struct Entry {
        SettingsFieldKind kind;
        SettingsFieldView *view = nullptr;
        // The value the view was last given: an unchanged entry is left alone.
        Json shown;
    };
    void changeEntry(const QString &key, Json value);
    void apply(const Json &values);

    QString m_prefix;
    Changed m_onChanged;
    FieldError m_onFieldError;
    Json m_values = Json::object();
    QStringList m_order;
    bool m_applying = false;
    std::optional<Json> m_pending;
    QHash<QString, Entry> m_entries; // by key
    QHash<QString, QString> m_required;
    QVBoxLayout *m_column;
};

// An outlined box with the label, the shown text and a drop-down arrow; a click opens the
// dialog and reports the chosen option's value.
class SearchableSelectField : public QWidget {
    Q_OBJECT
public:
    SearchableSelectField(QString label, std::optional<QString> helperText,
                          std::function<void(QString)> onChanged, QWidget *parent = nullptr);
    void setCurrent(const QString &value, const SettingsSelectOptions &options);
    QString shownText() const;
    QPushButton *box() const { return m_box; }
    // Opens the dialog; what tests press.
    void openPicker();

private:
    QCoro::Task<> pick();

    QString m_label;
    QString m_value;
    SettingsSelectOptions m_options;
    std::function<void(QString)> m_onChanged;
    QPushButton *m_box;
    TaskScope m_tasks;
};

// "Select <label>": a search field over the options ("No matches" when none is left), the
// current one marked; a row closes it with that option, "Cancel" without one.
class SearchableSelectDialog : public QDialog {
    Q_OBJECT
public:
    SearchableSelectDialog(const QString &label, const QString &current,
                           SettingsSelectOptions options, QWidget *parent = nullptr);
    std::optional<SettingsSelectOption> chosen() const { return m_chosen; }
    QLineEdit *search() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // The options shown for the present search.
    SettingsSelectOptions shown() const { return m_shown; }

private:
    void refill();

    QString m_current;
    SettingsSelectOptions m_options;
    SettingsSelectOptions m_shown;
    std::optional<SettingsSelectOption> m_chosen;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_none;
};

// "Add Custom Field" / "Add Customer Field": label (fills an empty key), key (a-z, 0-9, "_"),
// type, placeholder, options for a select, the switches; "Add" refuses a key already in
// `existing` ("A field with this key already exists.").
class CustomFieldDialog : public QDialog {
    Q_OBJECT
public:
    CustomFieldDialog(bool forCustomers, QList<Json> existing, QWidget *parent = nullptr);
    std::optional<Json> result() const { return m_result; }
    QLineEdit *labelField() const { return m_label; }
    QLineEdit *keyField() const { return m_key; }
    QPushButton *addButton() const { return m_add; }
    QLabel *keyError() const { return m_keyError; }
    SettingsCustomFieldDraft &draft() { return m_draft; }
    void setType(const QString &type);

private:
    void follow();
    void submit();

    bool m_forCustomers;
    QList<Json> m_existing;
    SettingsCustomFieldDraft m_draft;
    std::optional<Json> m_result;
    QLineEdit *m_label;
    QLineEdit *m_key;
    QWidget *m_optionsBox;
    QLabel *m_keyError;
    QPushButton *m_add;
    SearchableSelectField *m_type;
};

} // namespace kelvra
