#pragma once
// The discount editor: details, status and window, requirements and scope (with the chosen
// collections or products), usage limits, eligibility, stacking and channels, and the Buy X Get
// Y settings, in sections of two columns from 620 px wide. Checks run on "Save"; the form's body
// goes to the tab's holder, and a failure keeps the dialog open with its message. Also the
// target picker, and the date and time field the gift card editor shares.

#include "features/marketing/state/marketing_admin_forms.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class MarketingField;
class ProviderContainer;

// A read-only field showing the chosen moment, with "Clear" while one is set and "Pick date
// and time". The owner writes its text from the value it reports.
class MarketingDateTimeField : public QWidget {
    Q_OBJECT
public:
    MarketingDateTimeField(ProviderContainer &container, std::optional<QDateTime> value,
                           std::function<void(std::optional<QDateTime>)> onChange,
                           QWidget *parent = nullptr);
    void setValue(std::optional<QDateTime> value);
    QLineEdit *edit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *pickButton() const { return m_pick; }

private:
    void pick();

    ProviderContainer &m_container;
    std::optional<QDateTime> m_value;
    std::function<void(std::optional<QDateTime>)> m_onChange;
    QLineEdit *m_edit;
    QToolButton *m_clear;
    QToolButton *m_pick;
};

// The chosen targets: "None selected", or the first three labels and "+N"; a tap or the search
// button opens the picker.
class DiscountTargetPickerField : public QWidget {
    Q_OBJECT
public:
    DiscountTargetPickerField(ProviderContainer &container, QString kind,
                              QList<MarketingSelectionOption> selected,
                              std::function<void(QList<MarketingSelectionOption>)> onChange,
                              QWidget *parent = nullptr);
    QStringList chipTexts() const;
    QToolButton *pickButton() const { return m_pick; }

private:
    void show(const QList<MarketingSelectionOption> &selected);
    QCoro::Task<> openPicker();

    ProviderContainer &m_container;
    QString m_kind;
    QList<MarketingSelectionOption> m_selected;
    std::function<void(QList<MarketingSelectionOption>)> m_onChange;
    QWidget *m_chips;
    QToolButton *m_pick;
};

// The search of collections or products with the chosen ones first; "Use N" answers them.
class DiscountTargetPickerDialog : public QDialog {
    Q_OBJECT
public:
    DiscountTargetPickerDialog(ProviderContainer &container, QString kind,
                               QList<MarketingSelectionOption> selected, QWidget *parent = nullptr);
    ~DiscountTargetPickerDialog() override;

    QList<MarketingSelectionOption> selected() const { return m_selected; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *results() const { return m_results; }
    QLabel *message() const { return m_message; }
    QPushButton *useButton() const { return m_use; }
    void submitSearch();

private:
    QCoro::Task<> search(QString text, int generation);
    void showResults();
    void toggle(const MarketingSelectionOption &option, bool on);

    ProviderContainer &m_container;
    QString m_kind;
    QList<MarketingSelectionOption> m_selected;
    QList<MarketingSelectionOption> m_found;
    int m_generation = 0;
    QLineEdit *m_search;
    QWidget *m_chips;
    QListWidget *m_results;
    QLabel *m_message;
    QPushButton *m_use;
    TaskScope m_tasks;
};

class DiscountEditorDialog : public QDialog {
    Q_OBJECT
public:
    DiscountEditorDialog(ProviderContainer &container, QString currency,
                         std::optional<AdminDiscountCode> discount, QWidget *parent = nullptr);
    ~DiscountEditorDialog() override;

    const DiscountEditorForm &form() const { return m_form; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The field named as the form names it ("code", "value", "title", ...); null while hidden.
    QLineEdit *textField(const QString &name) const;
    QComboBox *choice(const QString &name) const;
    MarketingDateTimeField *dateField(const QString &name) const;
    // The shown fields' messages under them.
    QStringList problems() const;
    QCoro::Task<> save();

private:
    void rebuild();
    void keepTyped();

    ProviderContainer &m_container;
    QString m_currency;
    DiscountEditorForm m_form;
    bool m_saving = false;
    QWidget *m_content;
    QVBoxLayout *m_sections;
    QPushButton *m_cancel;
    QPushButton *m_save;
    TaskScope m_tasks;
};

// Opens the editor over the tab; saves through the tab's holder. Completes when it closes.
QCoro::Task<> showDiscountEditor(QWidget *parent, ProviderContainer &container, QString currency,
                                 std::optional<AdminDiscountCode> discount);

} // namespace kelvra
