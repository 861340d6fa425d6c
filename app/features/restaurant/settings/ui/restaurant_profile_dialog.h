#pragma once
// Edits the restaurant's profile: name, contact, currency, time zone and address. Currency
// and time zone are chosen from the platform configuration's lists, never typed. The dialog
// talks to no backend: it is given a loader for the configuration and a save action, and
// shows what they answer.

#include "features/restaurant/settings/state/restaurant_profile_form.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

// Picks one option from a list, with a search over value and label.
class RestaurantProfileOptionPicker : public QDialog {
    Q_OBJECT
public:
    RestaurantProfileOptionPicker(QWidget *parent, const QString &title,
                                  QList<RestaurantProfileOption> options);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *list() const { return m_list; }
    QLabel *noMatchLabel() const { return m_noMatch; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The shown options' values, in list order.
    QStringList shownValues() const;
    std::optional<QString> chosen() const { return m_chosen; }

private:
    void filter(const QString &search);

    QList<RestaurantProfileOption> m_options;
    std::optional<QString> m_chosen;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_noMatch = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The chosen option's value; none when cancelled or the parent went away.
QCoro::Task<std::optional<QString>>
showRestaurantProfileOptionPicker(QWidget *parent, QString title,
                                  QList<RestaurantProfileOption> options);

class RestaurantProfileDialog : public QDialog {
    Q_OBJECT
public:
    // Answers the platform configuration.
    using OptionsLoader = std::function<QCoro::Task<Json>()>;
    // Completes when saved; throws with the sentence to show otherwise.
    using SaveAction = std::function<QCoro::Task<>(Json body)>;
    // Stands in for the picker in tests; the default opens RestaurantProfileOptionPicker.
    using Picker = std::function<QCoro::Task<std::optional<QString>>(
        QWidget *parent, QString title, QList<RestaurantProfileOption> options)>;

    RestaurantProfileDialog(QWidget *parent, const RestaurantProfileRecord &profile,
                            OptionsLoader optionsLoader, SaveAction save);
    ~RestaurantProfileDialog() override;

    void setPicker(Picker picker) { m_picker = std::move(picker); }

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    QString currency() const { return m_currency; }
    QString timezone() const { return m_timezone; }
    const RestaurantProfileOptions &options() const { return m_options; }
    // The entries as shown.
    RestaurantProfileForm form() const;

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *addressLine1Field() const { return m_line1; }
    QLineEdit *cityField() const { return m_city; }
    QLineEdit *stateField() const { return m_state; }
    QLineEdit *postalCodeField() const { return m_postalCode; }
    QLineEdit *currencySelector() const { return m_currencySelector; }
    QLineEdit *timezoneSelector() const { return m_timezoneSelector; }
    QLabel *nameError() const { return m_nameError; }
    QLabel *emailError() const { return m_emailError; }
    QLabel *currencyError() const { return m_currencyError; }
    QLabel *timezoneError() const { return m_timezoneError; }
    QLabel *errorLabel() const { return m_error; }
    QProgressBar *loadingBar() const { return m_loadingBar; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    void loadOptions();
    void selectCurrency();
    void selectTimezone();
    void save();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Section {
        QWidget *box = nullptr;
        QList<QWidget *> cells;
        int columns = 0;
    };

    QCoro::Task<> runLoad();
    QCoro::Task<> runSelect(bool currency);
    QCoro::Task<> runSave(Json body);
    QWidget *section(QVBoxLayout *column, const QString &title);
    // A labelled cell of the newest section, with the error line under its field.
    QWidget *cell(const QString &label, QWidget *field, QLabel **error);
    QLineEdit *textField(const QString &label, const QString &objectName, const QString &text,
                         QLabel **error = nullptr);
    QLineEdit *selector(const QString &label, const QString &objectName, QLabel **error);
    void layOutSection(Section &section);
    void refresh();

    OptionsLoader m_loadOptions;
    SaveAction m_saveAction;
    Picker m_picker;
    TaskScope m_tasks;
    QString m_currency;
    QString m_timezone;
    RestaurantProfileOptions m_options;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_errorText;
    QList<Section> m_sections;
    QList<QLineEdit *> m_textFields;

    QLabel *m_error = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_line1 = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_state = nullptr;
    QLineEdit *m_postalCode = nullptr;
    QLineEdit *m_currencySelector = nullptr;
    QLineEdit *m_timezoneSelector = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_currencyError = nullptr;
    QLabel *m_timezoneError = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

// True when a save succeeded; false when cancelled.
QCoro::Task<bool> showRestaurantProfileDialog(QWidget *parent, RestaurantProfileRecord profile,
                                              RestaurantProfileDialog::OptionsLoader optionsLoader,
                                              RestaurantProfileDialog::SaveAction save);

} // namespace kelvra
