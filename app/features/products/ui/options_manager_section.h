#pragma once
// A product's options (up to three, each with its values) in its editor: a saved product's,
// each change written at once as the whole option list, and a new product's, kept in the
// editor's form until the create. The generator lists every combination of the values as a
// table (a model under a view, so a thousand rows cost no widgets), locks the ones that
// already have a variant, and adds one variant per row kept, one after another.

#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "features/products/state/variant_generator_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

struct OptionFormResult {
    QString name;
    QStringList values;
};

class OptionEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `refusedNames`: the other options' names in lower case.
    OptionEditorDialog(std::optional<ProductOption> option, QSet<QString> refusedNames,
                       QWidget *parent = nullptr);

    const std::optional<OptionFormResult> &result() const { return m_result; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QLineEdit *valueField() const { return m_value; }
    QPushButton *saveButton() const { return m_save; }
    const QStringList &values() const { return m_values; }
    QWidget *chipArea() const { return m_chips; }

    void commitValue();
    void save();

private:
    void syncChips();

    QSet<QString> m_refused;
    QStringList m_values;
    std::optional<OptionFormResult> m_result;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_value = nullptr;
    QWidget *m_chips = nullptr;
    QLabel *m_noValues = nullptr;
    QPushButton *m_save = nullptr;
};

class GenerateVariantsDialog : public QDialog {
    Q_OBJECT
public:
    GenerateVariantsDialog(const QList<QStringList> &valueLists, const QSet<QString> &existingKeys,
                           qint64 defaultPriceCents, QWidget *parent = nullptr);

    VariantGeneratorModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    QLabel *summaryLine() const { return m_summary; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QPushButton *generateButton() const { return m_generate; }
    const QList<GeneratedVariant> &result() const { return m_result; }

private:
    void sync();

    VariantGeneratorModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_summary = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QPushButton *m_generate = nullptr;
    QList<GeneratedVariant> m_result;
};

// The cards of a list of options: name, value chips or "(no values)", Edit and Delete.
class OptionCards : public QWidget {
    Q_OBJECT
public:
    explicit OptionCards(QWidget *parent = nullptr);
    void show(const QList<std::pair<QString, QStringList>> &options, bool enabled);
    // The menus in option order.
    const QList<QPushButton *> &menus() const { return m_menus; }

Q_SIGNALS:
    void editRequested(int index);
    void deleteRequested(int index);

private:
    QVBoxLayout *m_column = nullptr;
    QList<QPushButton *> m_menus;
};

class OptionsManagerSection : public QFrame {
    Q_OBJECT
public:
    OptionsManagerSection(ProviderContainer &container, QString productId,
                          std::function<void(const QString &)> message, QWidget *parent = nullptr);
    ~OptionsManagerSection() override;

    QPushButton *generateButton() const { return m_generate; }
    QPushButton *addButton() const { return m_add; }
    QWidget *emptyCard() const { return m_empty; }
    OptionCards *cards() const { return m_cards; }
    TaskScope &tasks() { return m_tasks; }
    // The dialog while it is open.
    QDialog *openDialog() const { return m_dialog; }

    QCoro::Task<> openEditor(std::optional<int> index);
    QCoro::Task<> confirmDelete(int index);
    QCoro::Task<> openGenerator();

private:
    void rebuild();
    std::optional<ProductModel> findProduct() const;
    bool isBusy() const;
    QCoro::Task<> write(QList<ProductOptionInput> options, QString success);

    ProviderContainer &m_container;
    QString m_productId;
    std::function<void(const QString &)> m_message;
    QPushButton *m_generate = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_empty = nullptr;
    OptionCards *m_cards = nullptr;
    QPointer<QDialog> m_dialog;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

// A new product's options, in the editor form's list; `changed` rebuilds the editor.
class LocalOptionsSection : public QFrame {
    Q_OBJECT
public:
    LocalOptionsSection(QList<ProductOptionInput> &options, std::function<void()> changed,
                        QWidget *parent = nullptr);
    ~LocalOptionsSection() override;

    QPushButton *addButton() const { return m_add; }
    OptionCards *cards() const { return m_cards; }
    TaskScope &tasks() { return m_tasks; }
    QDialog *openDialog() const { return m_dialog; }

    QCoro::Task<> openEditor(std::optional<int> index);
    void sync();

private:
    void renumber();

    QList<ProductOptionInput> &m_options;
    std::function<void()> m_changed;
    QPushButton *m_add = nullptr;
    OptionCards *m_cards = nullptr;
    QPointer<QDialog> m_dialog;
    TaskScope m_tasks;
};

class ProductEditorForm;

// A new product's "Generate": shown while every local option has a value; it opens the
// generator over the form's options and turns the rows kept into drafts.
class DraftGenerateButton : public QPushButton {
    Q_OBJECT
public:
    // `draftsChanged` rebuilds the editor's rows.
    DraftGenerateButton(ProductEditorForm &form, std::function<void()> draftsChanged,
                        QWidget *parent = nullptr);
    ~DraftGenerateButton() override;

    void sync();
    QCoro::Task<> generate();
    QDialog *openDialog() const { return m_dialog; }
    TaskScope &tasks() { return m_tasks; }

private:
    ProductEditorForm &m_form;
    std::function<void()> m_draftsChanged;
    QPointer<QDialog> m_dialog;
    TaskScope m_tasks;
};

} // namespace kelvra
