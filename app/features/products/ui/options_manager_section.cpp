#include "features/products/ui/options_manager_section.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_form.h"
#include "features/products/state/product_editor_lookup.h"
#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOptionEditorWidth = 420;
constexpr int kGeneratorWidth = 720;
constexpr int kGeneratorHeight = 520;

QLabel *optionsMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setProperty("muted", true);
    return label;
}

// A value as a small pill; with `remove`, a close control that runs it.
QWidget *optionValueChip(const QString &value, QWidget *parent, std::function<void()> remove)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"optionValueChip"_s);
    chip->setStyleSheet(
        u"QFrame#optionValueChip { border: 1px solid %1; border-radius: 10px; }"_s.arg(
            appliedTheme().colors().outline.name()));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, remove ? 2 : 8, 2);
    row->setSpacing(2);
    row->addWidget(plainLabel(value, chip));
    if (remove) {
        auto *close = new QToolButton(chip);
        close->setObjectName(u"optionValueRemove"_s);
        close->setToolTip(u"Remove"_s);
        close->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurfaceVariant));
        close->setFixedSize(18, 18);
        QObject::connect(close, &QToolButton::clicked, chip, std::move(remove));
        row->addWidget(close);
    }
    return chip;
}

QString optionsFailure(std::exception_ptr failure)
{
    return u"Failed: "_s + failureSentence(std::move(failure));
}

// The generator's chosen rows; none when cancelled or closed from outside.
QCoro::Task<QList<GeneratedVariant>> generatedRows(GenerateVariantsDialog *dialog)
{
    QPointer<GenerateVariantsDialog> shown = dialog;
    const int answer = co_await showModal(dialog);
    if (!shown)
        co_return {};
    QList<GeneratedVariant> rows;
    if (answer == QDialog::Accepted)
        rows = shown->result();
    shown->deleteLater();
    co_return rows;
}

} // namespace

// ---- option editor

OptionEditorDialog::OptionEditorDialog(std::optional<ProductOption> option,
                                       QSet<QString> refusedNames, QWidget *parent)
    : QDialog(parent)
    , m_refused(std::move(refusedNames))
    , m_values(option ? option->values() : QStringList())
{
    setObjectName(u"optionEditorDialog"_s);
    setWindowTitle(option ? u"Edit option"_s : u"Add option"_s);
    setFixedWidth(kOptionEditorWidth + 40);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(8);
    QLabel *heading = plainLabel(windowTitle(), this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(heading);
    QLabel *nameLabel = plainLabel(u"Option name *"_s, this);
    nameLabel->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(nameLabel);
    m_name = new QLineEdit(option ? option->name() : QString(), this);
    m_name->setObjectName(u"optionEditorName"_s);
    m_name->setPlaceholderText(u"e.g. Size, Color, Material"_s);
    column->addWidget(m_name);
    m_nameError = plainLabel(QString(), this);
    m_nameError->setObjectName(u"optionEditorNameError"_s);
    m_nameError->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    m_nameError->hide();
    column->addWidget(m_nameError);

    QLabel *valueLabel = plainLabel(u"Add value"_s, this);
    valueLabel->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(valueLabel);
    auto *valueRow = new QHBoxLayout;
    m_value = new QLineEdit(this);
    m_value->setObjectName(u"optionEditorValue"_s);
    m_value->setPlaceholderText(u"Type and press Enter (or comma to add multiple)"_s);
    connect(m_value, &QLineEdit::returnPressed, this, [this] { commitValue(); });
    valueRow->addWidget(m_value, 1);
    auto *plus = new QToolButton(this);
    plus->setObjectName(u"optionEditorAddValue"_s);
    plus->setIcon(lineIcon(LineIcon::plus, appliedTheme().colors().primary));
    connect(plus, &QToolButton::clicked, this, [this] { commitValue(); });
    valueRow->addWidget(plus);
    column->addLayout(valueRow);
    m_chips = new QWidget(this);
    new WrappingItemLayout(m_chips, 6);
    column->addWidget(m_chips);
    m_noValues = optionsMuted(u"Add at least one value before saving."_s, this);
    column->addWidget(m_noValues);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
    m_save->setObjectName(u"optionEditorSave"_s);
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    syncChips();
}

void OptionEditorDialog::commitValue()
{
    if (std::optional<QStringList> next = commitOptionValues(m_values, m_value->text())) {
        m_values = std::move(*next);
        m_value->clear();
        syncChips();
    }
}

void OptionEditorDialog::syncChips()
{
    for (QWidget *chip : m_chips->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        m_chips->layout()->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    for (const QString &value : std::as_const(m_values)) {
        m_chips->layout()->addWidget(optionValueChip(value, m_chips, [this, value] {
            m_values.removeOne(value);
            syncChips();
        }));
    }
    m_chips->setVisible(!m_values.isEmpty());
    m_noValues->setVisible(m_values.isEmpty());
}

void OptionEditorDialog::save()
{
    const std::optional<QString> error = optionNameError(m_name->text(), m_refused);
    m_nameError->setText(error.value_or(QString()));
    m_nameError->setVisible(error.has_value());
    setStyleProperty(m_name, "error", error.has_value());
    if (error)
        return;
    if (!m_value->text().trimmed().isEmpty())
        commitValue();
    if (m_values.isEmpty())
        return;
    m_result = OptionFormResult{m_name->text().trimmed(), m_values};
    accept();
}

// ---- generator

GenerateVariantsDialog::GenerateVariantsDialog(const QList<QStringList> &valueLists,
                                               const QSet<QString> &existingKeys,
                                               qint64 defaultPriceCents, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"generateVariantsDialog"_s);
    setWindowTitle(u"Generate variants"_s);
    m_model = new VariantGeneratorModel(valueLists, existingKeys, defaultPriceCents, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    QLabel *heading = plainLabel(windowTitle(), this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    outer->addWidget(heading);
    auto *content = new QWidget(this);
    content->setFixedSize(kGeneratorWidth, kGeneratorHeight);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_summary = optionsMuted(m_model->summary(), content);
    m_summary->setObjectName(u"generateVariantsSummary"_s);
    column->addWidget(m_summary);
    m_selectAll = new QCheckBox(u"Select all"_s, content);
    m_selectAll->setObjectName(u"generateVariantsSelectAll"_s);
    connect(m_selectAll, &QCheckBox::clicked, this,
            [this] { m_model->selectAllNew(!m_model->allNewSelected()); });
    column->addWidget(m_selectAll);
    m_table = new QTableView(content);
    m_table->setObjectName(u"generateVariantsTable"_s);
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(VariantGeneratorModel::labelColumn,
                                                      QHeaderView::Stretch);
    m_table->horizontalHeader()->resizeSection(VariantGeneratorModel::priceColumn, 140);
    m_table->horizontalHeader()->resizeSection(VariantGeneratorModel::skuColumn, 200);
    // Rows of one height: the view lays out only those in sight.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(36);
    column->addWidget(m_table, 1);
    outer->addWidget(content);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_generate = makeButton(ButtonKind::filled,
                            lineIcon(LineIcon::rocket, appliedTheme().colors().onPrimary),
                            u"Generate"_s, this);
    m_generate->setObjectName(u"generateVariantsGenerate"_s);
    connect(m_generate, &QPushButton::clicked, this, [this] {
        VariantGeneration generation = m_model->generated();
        if (generation.problem) {
            SnackBar::show(this, *generation.problem);
            return;
        }
        m_result = std::move(generation.rows);
        accept();
    });
    buttons->addWidget(m_generate);
    outer->addLayout(buttons);
    connect(m_model, &VariantGeneratorModel::selectionChanged, this, [this] { sync(); });
    sync();
}

void GenerateVariantsDialog::sync()
{
    m_selectAll->setEnabled(m_model->newRowCount() > 0);
    m_selectAll->setChecked(m_model->allNewSelected());
    m_generate->setEnabled(m_model->canGenerate());
}

// ---- option cards

OptionCards::OptionCards(QWidget *parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
}

void OptionCards::show(const QList<std::pair<QString, QStringList>> &options, bool enabled)
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_menus.clear();
    for (int index = 0; index < options.size(); ++index) {
        const auto &[name, values] = options[index];
        auto *card = new QFrame(this);
        card->setObjectName(u"optionCard"_s);
        card->setProperty("card", true);
        auto *row = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        QLabel *title = plainLabel(name, card);
        title->setStyleSheet(u"font-weight: 600;"_s);
        texts->addWidget(title);
        if (values.isEmpty()) {
            texts->addWidget(optionsMuted(u"(no values)"_s, card));
        } else {
            auto *chips = new QWidget(card);
            new WrappingItemLayout(chips, 6);
            for (const QString &value : values)
                chips->layout()->addWidget(optionValueChip(value, chips, {}));
            texts->addWidget(chips);
        }
        row->addLayout(texts, 1);
        QPushButton *more = makeButton(
            ButtonKind::text, lineIcon(LineIcon::moreVertical, appliedTheme().colors().onSurface),
            QString(), card);
        more->setObjectName(u"optionCardMenu"_s);
        more->setEnabled(enabled);
        auto *menu = new QMenu(more);
        connect(menu->addAction(u"Edit"_s), &QAction::triggered, this,
                [this, index] { Q_EMIT editRequested(index); });
        connect(menu->addAction(u"Delete"_s), &QAction::triggered, this,
                [this, index] { Q_EMIT deleteRequested(index); });
        more->setMenu(menu);
        row->addWidget(more, 0, Qt::AlignTop);
        m_column->addWidget(card);
        m_menus << more;
    }
}

// ---- saved product

OptionsManagerSection::OptionsManagerSection(ProviderContainer &container, QString productId,
                                             std::function<void(const QString &)> message,
                                             QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_message(std::move(message))
{
    setObjectName(u"optionsManagerSection"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    QLabel *heading = plainLabel(u"Options"_s, this);
    heading->setProperty("textStyle", u"titleMedium"_s);
    head->addWidget(heading, 1);
    m_generate = makeButton(ButtonKind::text, lineIcon(LineIcon::premium, colors.primary),
                            u"Generate variants"_s, this);
    m_generate->setObjectName(u"optionsGenerate"_s);
    connect(m_generate, &QPushButton::clicked, this,
            [this] { m_tasks.start(openGenerator(), u"generate variants"_s); });
    head->addWidget(m_generate);
    m_add = makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Add option"_s,
                       this);
    m_add->setObjectName(u"optionsAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"add option"_s); });
    head->addWidget(m_add);
    column->addLayout(head);
    column->addWidget(optionsMuted(
        u"Define up to 3 options (e.g. Size, Color). Each option has a list of values. Use "
        u"“Generate variants” to create one variant per combination."_s,
        this));
    m_empty = new QFrame(this);
    m_empty->setObjectName(u"optionsEmpty"_s);
    m_empty->setProperty("card", true);
    auto *empty = new QHBoxLayout(m_empty);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(lineIcon(LineIcon::info, colors.primary).pixmap(24, 24));
    empty->addWidget(icon);
    auto *emptyTexts = new QVBoxLayout;
    QLabel *emptyTitle = plainLabel(u"No options yet"_s, m_empty);
    emptyTitle->setStyleSheet(u"font-weight: 600;"_s);
    emptyTexts->addWidget(emptyTitle);
    emptyTexts->addWidget(optionsMuted(
        u"Add an option like Size or Color to track variants by attribute."_s, m_empty));
    empty->addLayout(emptyTexts, 1);
    column->addWidget(m_empty);
    m_cards = new OptionCards(this);
    connect(m_cards, &OptionCards::editRequested, this,
            [this](int index) { m_tasks.start(openEditor(index), u"edit option"_s); });
    connect(m_cards, &OptionCards::deleteRequested, this,
            [this](int index) { m_tasks.start(confirmDelete(index), u"remove option"_s); });
    column->addWidget(m_cards);

    const auto changed = [this](const auto *, const auto &) { rebuild(); };
    m_watches.push_back(m_container.listen(adminProductProvider, changed));
    m_watches.push_back(m_container.listen(productProvider, changed));
    m_watches.push_back(m_container.listen(productCrudControllerProvider, changed));
    rebuild();
}

OptionsManagerSection::~OptionsManagerSection()
{
    for (Subscription &watch : m_watches)
        watch.close();
    m_tasks.end();
}

std::optional<ProductModel> OptionsManagerSection::findProduct() const
{
    return findManagedProduct(m_container, m_productId);
}

bool OptionsManagerSection::isBusy() const
{
    return m_container.read(productCrudControllerProvider).isLoading();
}

void OptionsManagerSection::rebuild()
{
    const std::optional<ProductModel> product = findProduct();
    const QList<ProductOption> options = product ? product->options() : QList<ProductOption>();
    const bool busy = isBusy();
    const bool everyOptionHasValues =
        std::all_of(options.begin(), options.end(),
                    [](const ProductOption &option) { return !option.values().isEmpty(); });
    m_generate->setVisible(!options.isEmpty() && everyOptionHasValues);
    m_generate->setEnabled(!busy);
    m_add->setEnabled(!busy && options.size() < 3);
    m_empty->setVisible(options.isEmpty());
    QList<std::pair<QString, QStringList>> shown;
    for (const ProductOption &option : options)
        shown.append({option.name(), option.values()});
    m_cards->show(shown, !busy);
}

QCoro::Task<> OptionsManagerSection::write(QList<ProductOptionInput> options, QString success)
{
    QPointer<OptionsManagerSection> self = this;
    const auto message = m_message;
    auto controller = m_container.notifier(productCrudControllerProvider);
    try {
        auto writing = controller->setOptions(m_productId, SetProductOptionsRequest({options}));
        co_await std::move(writing);
    } catch (...) {
        if (self)
            message(optionsFailure(std::current_exception()));
        co_return;
    }
    if (self)
        message(success);
}

QCoro::Task<> OptionsManagerSection::openEditor(std::optional<int> index)
{
    if (m_dialog)
        co_return;
    QPointer<OptionsManagerSection> self = this;
    const std::optional<ProductModel> product = findProduct();
    const QList<ProductOption> options = product ? product->options() : QList<ProductOption>();
    if (index && (*index < 0 || *index >= options.size()))
        co_return;
    auto *dialog =
        new OptionEditorDialog(index ? std::optional<ProductOption>(options[*index]) : std::nullopt,
                               otherOptionNames(options, index), this);
    m_dialog = dialog;
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (!self || !m_dialog)
        co_return;
    const std::optional<OptionFormResult> result = dialog->result();
    dialog->deleteLater();
    if (!result)
        co_return;
    auto writing = write(optionsWithEdit(options, index, result->name, result->values),
                         index ? u"Option updated"_s : u"Option added"_s);
    co_await std::move(writing);
}

QCoro::Task<> OptionsManagerSection::confirmDelete(int index)
{
    QPointer<OptionsManagerSection> self = this;
    const std::optional<ProductModel> product = findProduct();
    if (!product || index < 0 || index >= product->options().size())
        co_return;
    const ProductOption option = product->options()[index];
    auto asking = confirm(this, u"Remove option?"_s,
                          u"Remove option \""_s + option.name() +
                              u"\"? Variant values for this option will be cleared on the next "
                              u"save."_s,
                          u"Remove"_s, u"Cancel"_s, true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    const std::optional<ProductModel> now = findProduct();
    auto writing = write(optionsWithout(now ? now->options() : product->options(), option.id()),
                         u"Option removed"_s);
    co_await std::move(writing);
}

QCoro::Task<> OptionsManagerSection::openGenerator()
{
    if (m_dialog)
        co_return;
    QPointer<OptionsManagerSection> self = this;
    const std::optional<ProductModel> product = findProduct();
    if (!product)
        co_return;
    QList<QStringList> valueLists;
    for (const ProductOption &option : product->options())
        valueLists << option.values();
    const qint64 defaultPrice =
        product->variants().isEmpty() ? 0 : product->variants().first().priceCents();
    auto *dialog = new GenerateVariantsDialog(valueLists, existingCombinationKeys(*product),
                                              defaultPrice, this);
    m_dialog = dialog;
    auto asking = generatedRows(dialog);
    const QList<GeneratedVariant> rows = co_await std::move(asking);
    if (!self || rows.isEmpty())
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const QString productId = m_productId;
    const auto message = m_message;
    int generated = 0;
    int skipped = 0;
    // One at a time: each creation reads the product back before the next.
    for (const GeneratedVariant &row : rows) {
        try {
            auto adding = controller->addVariant(productId, generatedVariantRequest(row));
            co_await std::move(adding);
            ++generated;
        } catch (...) {
            ++skipped;
        }
    }
    if (self)
        message(generationMessage(generated, skipped));
}

// ---- new product

LocalOptionsSection::LocalOptionsSection(QList<ProductOptionInput> &options,
                                         std::function<void()> changed, QWidget *parent)
    : QFrame(parent)
    , m_options(options)
    , m_changed(std::move(changed))
{
    setObjectName(u"localOptionsSection"_s);
    setProperty("card", true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    QLabel *heading = plainLabel(u"Options"_s, this);
    heading->setProperty("textStyle", u"titleMedium"_s);
    head->addWidget(heading, 1);
    m_add = makeButton(ButtonKind::text, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                       u"Add option"_s, this);
    m_add->setObjectName(u"localOptionsAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"add local option"_s); });
    head->addWidget(m_add);
    column->addLayout(head);
    column->addWidget(optionsMuted(
        u"Optional. Up to 3 (e.g. Size, Color). Each option needs at least one value."_s, this));
    m_cards = new OptionCards(this);
    connect(m_cards, &OptionCards::editRequested, this,
            [this](int index) { m_tasks.start(openEditor(index), u"edit local option"_s); });
    connect(m_cards, &OptionCards::deleteRequested, this, [this](int index) {
        if (index < 0 || index >= m_options.size())
            return;
        m_options.removeAt(index);
        renumber();
    });
    column->addWidget(m_cards);
    sync();
}

LocalOptionsSection::~LocalOptionsSection()
{
    m_tasks.end();
}

void LocalOptionsSection::sync()
{
    m_add->setEnabled(m_options.size() < 3);
    QList<std::pair<QString, QStringList>> shown;
    for (const ProductOptionInput &option : std::as_const(m_options))
        shown.append({option.name(), option.values()});
    m_cards->show(shown, true);
}

void LocalOptionsSection::renumber()
{
    m_options = renumberedOptions(m_options);
    sync();
    if (m_changed)
        m_changed();
}

QCoro::Task<> LocalOptionsSection::openEditor(std::optional<int> index)
{
    if (m_dialog || (index && (*index < 0 || *index >= m_options.size())))
        co_return;
    QPointer<LocalOptionsSection> self = this;
    QSet<QString> refused;
    for (int at = 0; at < m_options.size(); ++at) {
        if (!index || *index != at)
            refused.insert(m_options[at].name().toLower());
    }
    std::optional<ProductOption> editing;
    if (index) {
        const ProductOptionInput &input = m_options[*index];
        editing = ProductOption({.id = u"local-"_s + QString::number(*index),
                                 .name = input.name(),
                                 .position = int(input.position()),
                                 .values = input.values()});
    }
    auto *dialog = new OptionEditorDialog(editing, refused, this);
    m_dialog = dialog;
    co_await showModal(dialog);
    if (!self || !m_dialog)
        co_return;
    const std::optional<OptionFormResult> result = dialog->result();
    dialog->deleteLater();
    if (!result)
        co_return;
    const ProductOptionInput made({.name = result->name,
                                   .values = result->values,
                                   .position = index ? *index + 1 : int(m_options.size()) + 1});
    if (index)
        m_options[*index] = made;
    else
        m_options.append(made);
    renumber();
}

DraftGenerateButton::DraftGenerateButton(ProductEditorForm &form,
                                         std::function<void()> draftsChanged, QWidget *parent)
    : QPushButton(parent)
    , m_form(form)
    , m_draftsChanged(std::move(draftsChanged))
{
    setObjectName(u"productEditorGenerate"_s);
    setText(u"Generate"_s);
    setButtonKind(this, ButtonKind::text);
    setIcon(lineIcon(LineIcon::premium, appliedTheme().colors().primary));
    connect(this, &QPushButton::clicked, this,
            [this] { m_tasks.start(generate(), u"generate drafts"_s); });
    sync();
}

DraftGenerateButton::~DraftGenerateButton()
{
    m_tasks.end();
}

void DraftGenerateButton::sync()
{
    setVisible(canGenerateFromOptions(m_form.localOptions));
}

QCoro::Task<> DraftGenerateButton::generate()
{
    if (m_dialog || !canGenerateFromOptions(m_form.localOptions))
        co_return;
    QPointer<DraftGenerateButton> self = this;
    QList<QStringList> valueLists;
    for (const ProductOptionInput &option : std::as_const(m_form.localOptions))
        valueLists << option.values();
    auto *dialog = new GenerateVariantsDialog(valueLists, draftCombinationKeys(m_form.drafts),
                                              draftDefaultPriceCents(m_form.drafts), window());
    m_dialog = dialog;
    auto asking = generatedRows(dialog);
    const QList<GeneratedVariant> rows = co_await std::move(asking);
    if (!self || rows.isEmpty())
        co_return;
    m_form.drafts = draftsWithGenerated(m_form.drafts, rows);
    if (m_draftsChanged)
        m_draftsChanged();
}

} // namespace kelvra

#include "moc_options_manager_section.cpp"
