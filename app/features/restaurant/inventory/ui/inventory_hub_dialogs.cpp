#include "features/restaurant/inventory/ui/inventory_hub_dialogs.h"

#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *inventoryErrorLabel(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->hide();
    return label;
}

void inventoryShowError(QLabel *label, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
}

// "Cancel" and the confirming button at the bottom right.
QPushButton *inventoryDialogButtons(QDialog *dialog, QVBoxLayout *column, const QString &label,
                                    const QString &prefix)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(prefix + u"Cancel"_s);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirm = makeButton(ButtonKind::filled, label, dialog);
    confirm->setObjectName(prefix + u"Confirm"_s);
    confirm->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    return confirm;
}

QLineEdit *inventoryField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

InventoryAdjustDialog::InventoryAdjustDialog(const QString &name, const QString &unit,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"inventoryAdjustDialog"_s);
    setWindowTitle(u"Adjust "_s + name);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Adjust "_s + name, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_delta = inventoryField(u"inventoryAdjustDelta"_s, this);
    m_delta->setPlaceholderText(u"+ or -"_s);
    m_delta->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_deltaError = inventoryErrorLabel(u"inventoryAdjustDeltaError"_s, this);
    auto *delta = new QVBoxLayout;
    delta->addWidget(m_delta);
    delta->addWidget(m_deltaError);
    form->addRow(plainLabel(u"Delta ("_s + unit + u")"_s, this), delta);
    m_reason = inventoryField(u"inventoryAdjustReason"_s, this);
    m_reasonError = inventoryErrorLabel(u"inventoryAdjustReasonError"_s, this);
    auto *reason = new QVBoxLayout;
    reason->addWidget(m_reason);
    reason->addWidget(m_reasonError);
    form->addRow(plainLabel(u"Reason"_s, this), reason);
    column->addLayout(form);
    m_confirm = inventoryDialogButtons(this, column, u"Adjust"_s, u"inventoryAdjust"_s);
    connect(m_confirm, &QPushButton::clicked, this, &InventoryAdjustDialog::check);
}

void InventoryAdjustDialog::check()
{
    const std::optional<QString> deltaError =
        inventoryQuantityError(m_delta->text(), std::nullopt, true);
    const std::optional<QString> reasonError = inventoryRequiredError(m_reason->text());
    inventoryShowError(m_deltaError, deltaError);
    inventoryShowError(m_reasonError, reasonError);
    if (!deltaError && !reasonError)
        accept();
}

double InventoryAdjustDialog::delta() const
{
    return inventoryQuantityValue(m_delta->text());
}

std::optional<QString> InventoryAdjustDialog::reason() const
{
    const QString reason = m_reason->text().trimmed();
    return reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
}

InventoryCountDialog::InventoryCountDialog(const QList<InventoryIngredient> &ingredients,
                                           const QList<InventoryStockRow> &stock,
                                           const QString &location, QWidget *parent)
    : QDialog(parent)
    , m_ingredients(ingredients)
    , m_stock(stock)
    , m_location(location)
{
    setObjectName(u"inventoryCountDialog"_s);
    setWindowTitle(u"Stock Count"_s);
    resize(420, 520);
    auto *column = new QVBoxLayout(this);
    m_title = styledPlainLabel(u"Stock Count"_s, u"titleLarge"_s, this);
    column->addWidget(m_title);
    m_steps = new QStackedWidget(this);
    column->addWidget(m_steps, 1);

    auto *counting = new QWidget(m_steps);
    auto *countColumn = new QVBoxLayout(counting);
    countColumn->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(static_cast<int>(ingredients.size()), 2, counting);
    m_table->setObjectName(u"inventoryCountTable"_s);
    m_table->setHorizontalHeaderLabels({u"Ingredient"_s, u"Counted"_s});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int row = 0; row < ingredients.size(); ++row) {
        const InventoryIngredient &ingredient = ingredients.at(row);
        m_ids.append(ingredient.id);
        auto *label = new QTableWidgetItem(inventoryCountLabel(ingredient));
        label->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(row, 0, label);
        auto *count = new QTableWidgetItem(QString());
        count->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        m_table->setItem(row, 1, count);
    }
    countColumn->addWidget(m_table, 1);
    m_error = inventoryErrorLabel(u"inventoryCountError"_s, counting);
    countColumn->addWidget(m_error);
    m_confirm = inventoryDialogButtons(this, countColumn, u"Review Count"_s, u"inventoryCount"_s);
    connect(m_confirm, &QPushButton::clicked, this, &InventoryCountDialog::check);
    m_steps->addWidget(counting);

    auto *reviewing = new QWidget(m_steps);
    auto *reviewColumn = new QVBoxLayout(reviewing);
    reviewColumn->setContentsMargins(0, 0, 0, 0);
    QLabel *note = styledPlainLabel(u"Check each line before applying: the variance is the count "
                                    u"less what the stock shows at "_s +
                                        location + u"."_s,
                                    u"bodySmall"_s, reviewing);
    note->setWordWrap(true);
    note->setProperty("muted", true);
    reviewColumn->addWidget(note);
    m_review = new QTableWidget(0, 4, reviewing);
    m_review->setObjectName(u"inventoryCountReviewTable"_s);
    m_review->setHorizontalHeaderLabels(
        {u"Ingredient"_s, u"Expected"_s, u"Counted"_s, u"Variance"_s});
    m_review->verticalHeader()->hide();
    m_review->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_review->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_review->setSelectionMode(QAbstractItemView::NoSelection);
    reviewColumn->addWidget(m_review, 1);
    auto *reviewButtons = new QHBoxLayout;
    reviewButtons->addStretch(1);
    m_back = makeButton(ButtonKind::text, u"Back"_s, this);
    m_back->setObjectName(u"inventoryCountBack"_s);
    m_apply = makeButton(ButtonKind::filled, u"Apply Count"_s, this);
    m_apply->setObjectName(u"inventoryCountApply"_s);
    reviewButtons->addWidget(m_back);
    reviewButtons->addWidget(m_apply);
    reviewColumn->addLayout(reviewButtons);
    m_steps->addWidget(reviewing);
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_steps->setCurrentIndex(0);
        m_title->setText(u"Stock Count"_s);
        m_confirm->setDefault(true);
    });
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
}

void InventoryCountDialog::check()
{
    QList<std::pair<QString, QString>> fields;
    std::optional<QString> error;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString text = m_table->item(row, 1)->text();
        if (const std::optional<QString> refused = inventoryCountError(text)) {
            error = m_table->item(row, 0)->text() + u": "_s + *refused;
            break;
        }
        fields.append({m_ids.at(row), text});
    }
    inventoryShowError(m_error, error);
    if (error)
        return;
    QList<InventoryCountLine> lines = inventoryCountLines(fields);
    // Nothing counted: nothing to review or apply, the dialog stays.
    if (lines.isEmpty())
        return;
    m_lines = std::move(lines);
    const QList<InventoryCountReviewLine> review =
        inventoryCountReview(m_lines, m_ingredients, m_stock, m_location);
    m_review->setRowCount(static_cast<int>(review.size()));
    for (int row = 0; row < review.size(); ++row) {
        const InventoryCountReviewLine &line = review.at(row);
        const QString cells[] = {line.label, line.expectedText(), line.countedText(),
                                 line.varianceText()};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setFlags(Qt::ItemIsEnabled);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_review->setItem(row, column, item);
        }
    }
    m_title->setText(u"Review Count"_s);
    m_steps->setCurrentIndex(1);
    m_apply->setDefault(true);
}

InventoryEntityDialog::InventoryEntityDialog(InventoryEntityForm form, QWidget *parent)
    : QDialog(parent)
    , m_form(std::move(form))
{
    setObjectName(u"inventoryEntityDialog"_s);
    setWindowTitle(m_form.title());
    resize(420, 560);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(m_form.title(), u"titleLarge"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *fields = new QFormLayout(inner);
    const QList<InventoryEntityFieldRule> &rules = m_form.fields();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const InventoryEntityFieldRule &rule = rules.at(i);
        QLineEdit *edit = inventoryField(u"inventoryEntity_"_s + rule.key, inner);
        edit->setText(m_form.startTexts().value(i));
        if (rule.kind == InventoryEntityFieldRule::Kind::number)
            edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        else if (rule.kind == InventoryEntityFieldRule::Kind::email)
            edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        QLabel *error = inventoryErrorLabel(u"inventoryEntityError_"_s + rule.key, inner);
        auto *cell = new QVBoxLayout;
        cell->addWidget(edit);
        cell->addWidget(error);
        fields->addRow(plainLabel(rule.label, inner), cell);
        m_fields.append(edit);
        m_errors.append(error);
    }
    m_active = new QCheckBox(u"Active"_s, inner);
    m_active->setObjectName(u"inventoryEntityActive"_s);
    m_active->setChecked(m_form.startsActive());
    fields->addRow(m_active);
    scroll->setWidget(inner);
    column->addWidget(scroll, 1);
    m_save = inventoryDialogButtons(this, column, u"Save"_s, u"inventoryEntity"_s);
    connect(m_save, &QPushButton::clicked, this, &InventoryEntityDialog::check);
}

QLineEdit *InventoryEntityDialog::field(const QString &key) const
{
    const QList<InventoryEntityFieldRule> &rules = m_form.fields();
    for (qsizetype i = 0; i < rules.size(); ++i)
        if (rules.at(i).key == key)
            return m_fields.at(i);
    return nullptr;
}

QLabel *InventoryEntityDialog::fieldError(const QString &key) const
{
    const QList<InventoryEntityFieldRule> &rules = m_form.fields();
    for (qsizetype i = 0; i < rules.size(); ++i)
        if (rules.at(i).key == key)
            return m_errors.at(i);
    return nullptr;
}

void InventoryEntityDialog::check()
{
    QStringList texts;
    for (const QLineEdit *edit : m_fields)
        texts.append(edit->text());
    const QList<std::optional<QString>> errors = m_form.errors(texts);
    bool passed = true;
    for (qsizetype i = 0; i < errors.size(); ++i) {
        inventoryShowError(m_errors.at(i), errors.at(i));
        passed = passed && !errors.at(i);
    }
    if (!passed)
        return;
    m_body = m_form.body(texts, m_active->isChecked());
    accept();
}

InventoryWasteDialog::InventoryWasteDialog(const QList<InventoryIngredient> &ingredients,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"inventoryWasteDialog"_s);
    setWindowTitle(u"Log Waste"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Log Waste"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_ingredient = new QComboBox(this);
    m_ingredient->setObjectName(u"inventoryWasteIngredient"_s);
    for (const InventoryIngredient &ingredient : ingredients)
        m_ingredient->addItem(inventoryDisplayName(ingredient.name), ingredient.id);
    form->addRow(plainLabel(u"Ingredient"_s, this), m_ingredient);
    m_quantity = inventoryField(u"inventoryWasteQuantity"_s, this);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantityError = inventoryErrorLabel(u"inventoryWasteQuantityError"_s, this);
    auto *quantity = new QVBoxLayout;
    quantity->addWidget(m_quantity);
    quantity->addWidget(m_quantityError);
    form->addRow(plainLabel(u"Quantity"_s, this), quantity);
    m_reason = new QComboBox(this);
    m_reason->setObjectName(u"inventoryWasteReason"_s);
    for (const auto &[value, label] : inventoryWasteReasons())
        m_reason->addItem(label, value);
    form->addRow(plainLabel(u"Reason"_s, this), m_reason);
    column->addLayout(form);
    m_confirm = inventoryDialogButtons(this, column, u"Log"_s, u"inventoryWaste"_s);
    connect(m_confirm, &QPushButton::clicked, this, &InventoryWasteDialog::check);
}

void InventoryWasteDialog::check()
{
    const std::optional<QString> error = inventoryQuantityError(m_quantity->text(), 0.01);
    inventoryShowError(m_quantityError, error);
    if (!error)
        accept();
}

QString InventoryWasteDialog::ingredientId() const
{
    return m_ingredient->currentData().toString();
}

double InventoryWasteDialog::quantity() const
{
    return inventoryQuantityValue(m_quantity->text());
}

QString InventoryWasteDialog::reason() const
{
    return m_reason->currentData().toString();
}

InventoryReportDialog::InventoryReportDialog(const QString &title,
                                             const QList<InventoryReportLine> &lines,
                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"inventoryReportDialog"_s);
    setWindowTitle(title);
    resize(480, 480);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleLarge"_s, this));
    if (lines.isEmpty()) {
        QLabel *none = styledPlainLabel(u"No records"_s, u"titleMedium"_s, this);
        none->setObjectName(u"inventoryReportNone"_s);
        none->setProperty("muted", true);
        column->addWidget(none, 1, Qt::AlignCenter);
    } else {
        auto *list = new QListWidget(this);
        list->setObjectName(u"inventoryReportList"_s);
        for (const InventoryReportLine &line : lines)
            list->addItem(line.title + u"\n"_s + line.subtitle);
        column->addWidget(list, 1);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, this);
    close->setObjectName(u"inventoryReportClose"_s);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(close);
    column->addLayout(row);
}

} // namespace kelvra

#include "moc_inventory_hub_dialogs.cpp"
