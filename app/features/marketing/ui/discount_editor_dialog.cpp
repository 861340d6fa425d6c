#include "features/marketing/ui/discount_editor_dialog.h"

#include "features/marketing/state/discount_codes_management_provider.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "features/marketing/state/marketing_pickers.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kDiscountEditorWidth = 760;
constexpr int kDiscountTargetPickerWidth = 640;
constexpr int kDiscountTargetPickerHeight = 520;

// Digits and points only; the number itself is judged on "Save".
void marketingDecimalInput(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), edit));
}

void marketingIntegerInput(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
}

QLabel *marketingChipLabel(const QString &text, QWidget *parent)
{
    auto *chip = new QLabel(text, parent);
    chip->setObjectName(u"marketingTargetChip"_s);
    chip->setTextFormat(Qt::PlainText);
    chip->setProperty("filterChip", true);
    chip->setContentsMargins(8, 2, 8, 2);
    return chip;
}

// Replaces the widget's children with chips of `texts`, or the muted `none` when empty.
void marketingFillChips(QWidget *holder, const QStringList &texts, const QString &none)
{
    qDeleteAll(holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    delete holder->layout();
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (texts.isEmpty()) {
        auto *muted = new QLabel(none, holder);
        muted->setObjectName(u"marketingNoneSelected"_s);
        muted->setProperty("muted", true);
        row->addWidget(muted);
    }
    for (const QString &text : texts)
        row->addWidget(marketingChipLabel(text, holder));
    row->addStretch(1);
}

// One chip per choice toggling its value in `value`, a set kept in its order: a value added
// goes last, and values without a chip stay.
QWidget *marketingChipPicker(const MarketingChoices &choices, QStringList *value, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    for (const MarketingChoice &choice : choices) {
        auto *chip = new QCheckBox(choice.label, box);
        chip->setObjectName(u"marketingChoiceChip_"_s + choice.value);
        chip->setChecked(value->contains(choice.value));
        QObject::connect(chip, &QCheckBox::toggled, box, [value, chosen = choice.value](bool on) {
            if (on && !value->contains(chosen))
                value->append(chosen);
            if (!on)
                value->removeAll(chosen);
        });
        row->addWidget(chip);
    }
    row->addStretch(1);
    return box;
}

} // namespace

// ---- the date and time field ---------------------------------------------------------------

MarketingDateTimeField::MarketingDateTimeField(
    ProviderContainer &container, std::optional<QDateTime> value,
    std::function<void(std::optional<QDateTime>)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_value(std::move(value))
    , m_onChange(std::move(onChange))
    , m_edit(new QLineEdit(this))
    , m_clear(new QToolButton(this))
    , m_pick(new QToolButton(this))
{
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit->setReadOnly(true);
    m_edit->setObjectName(u"marketingDateTimeText"_s);
    row->addWidget(m_edit, 1);
    m_clear->setToolTip(u"Clear"_s);
    m_clear->setIcon(lineIcon(LineIcon::close, muted));
    row->addWidget(m_clear);
    m_pick->setToolTip(u"Pick date and time"_s);
    m_pick->setIcon(lineIcon(LineIcon::dateRange, muted));
    row->addWidget(m_pick);
    connect(m_clear, &QToolButton::clicked, this, [this] { m_onChange(std::nullopt); });
    connect(m_pick, &QToolButton::clicked, this, [this] { pick(); });
    setValue(m_value);
}

void MarketingDateTimeField::setValue(std::optional<QDateTime> value)
{
    m_value = std::move(value);
    m_edit->setText(marketingDateInput(m_value));
    m_clear->setVisible(m_value.has_value());
}

void MarketingDateTimeField::pick()
{
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    const QDateTime start = m_value ? m_value->toLocalTime() : now;
    QDialog dialog(this);
    dialog.setObjectName(u"marketingDateTimePicker"_s);
    dialog.setWindowTitle(u"Pick date and time"_s);
    auto *column = new QVBoxLayout(&dialog);
    auto *edit = new QDateTimeEdit(start, &dialog);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"yyyy-MM-dd HH:mm"_s);
    edit->setMinimumDate(QDate(now.date().year() - 2, 1, 1));
    edit->setMaximumDate(QDate(now.date().year() + 10, 1, 1));
    column->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QDateTime picked = edit->dateTime();
    // A picked moment is local wall-clock time, seconds zero.
    m_onChange(QDateTime(picked.date(), QTime(picked.time().hour(), picked.time().minute()),
                         Qt::LocalTime));
}

// ---- the target picker ---------------------------------------------------------------------

DiscountTargetPickerField::DiscountTargetPickerField(
    ProviderContainer &container, QString kind, QList<MarketingSelectionOption> selected,
    std::function<void(QList<MarketingSelectionOption>)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_kind(std::move(kind))
    , m_selected(std::move(selected))
    , m_onChange(std::move(onChange))
    , m_chips(new QWidget(this))
    , m_pick(new QToolButton(this))
{
    setObjectName(u"discountTargetPickerField"_s);
    const QString noun = discountTargetNoun(m_kind);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(marketingTitle(noun), this);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    auto *row = new QHBoxLayout;
    row->addWidget(m_chips, 1);
    m_pick->setObjectName(u"discountTargetPick"_s);
    m_pick->setToolTip(u"Select "_s + noun);
    m_pick->setIcon(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant));
    row->addWidget(m_pick);
    column->addLayout(row);
    auto *help = new QLabel(u"Choose the eligible "_s + noun + u" for this discount."_s, this);
    help->setProperty("muted", true);
    help->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(help);
    connect(m_pick, &QToolButton::clicked, this, [this] {
        auto picking = openPicker();
        Q_UNUSED(picking);
    });
    show(m_selected);
}

QStringList DiscountTargetPickerField::chipTexts() const
{
    QStringList texts;
    for (QLabel *chip : m_chips->findChildren<QLabel *>(u"marketingTargetChip"_s))
        texts << chip->text();
    return texts;
}

void DiscountTargetPickerField::show(const QList<MarketingSelectionOption> &selected)
{
    QStringList texts;
    for (qsizetype i = 0; i < selected.size() && i < 3; ++i)
        texts << selected[i].label;
    if (selected.size() > 3)
        texts << u"+"_s + QString::number(selected.size() - 3);
    marketingFillChips(m_chips, texts, u"None selected"_s);
}

QCoro::Task<> DiscountTargetPickerField::openPicker()
{
    QPointer<DiscountTargetPickerField> self(this);
    QPointer<DiscountTargetPickerDialog> dialog =
        new DiscountTargetPickerDialog(m_container, m_kind, m_selected, window());
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return;
    const QList<MarketingSelectionOption> chosen = dialog->selected();
    dialog->deleteLater();
    if (!self || result != QDialog::Accepted)
        co_return;
    m_selected = chosen;
    show(m_selected);
    m_onChange(chosen);
}

DiscountTargetPickerDialog::DiscountTargetPickerDialog(ProviderContainer &container, QString kind,
                                                       QList<MarketingSelectionOption> selected,
                                                       QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_kind(std::move(kind))
    , m_search(new QLineEdit(this))
    , m_chips(new QWidget(this))
    , m_results(new QListWidget(this))
    , m_message(new QLabel(this))
    , m_use(makeButton(ButtonKind::filled, QString(), this))
{
    // A later option with the same id replaces the earlier one.
    for (const MarketingSelectionOption &option : selected)
        toggle(option, true);
    setObjectName(u"discountTargetPickerDialog"_s);
    const QString noun = discountTargetNoun(m_kind);
    setWindowTitle(u"Select "_s + noun);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(u"Select "_s + noun, this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(heading);
    auto *searchRow = new QHBoxLayout;
    m_search->setObjectName(u"discountTargetSearch"_s);
    m_search->setPlaceholderText(u"Search "_s + noun);
    searchRow->addWidget(m_search, 1);
    auto *go = new QToolButton(this);
    go->setToolTip(u"Search"_s);
    go->setIcon(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant));
    searchRow->addWidget(go);
    column->addLayout(searchRow);
    auto *help = new QLabel(m_kind == u"collection"_s
                                ? u"Search by collection title."_s
                                : u"Search by product title, SKU, barcode, or vendor."_s,
                            this);
    help->setProperty("muted", true);
    column->addWidget(help);
    column->addWidget(m_chips);
    m_results->setObjectName(u"discountTargetResults"_s);
    m_message->setObjectName(u"discountTargetMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextFormat(Qt::PlainText);
    column->addWidget(m_results, 1);
    column->addWidget(m_message, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    buttons->addWidget(cancel);
    m_use->setObjectName(u"discountTargetUse"_s);
    buttons->addWidget(m_use);
    column->addLayout(buttons);
    resize(kDiscountTargetPickerWidth, kDiscountTargetPickerHeight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_use, &QPushButton::clicked, this, &QDialog::accept);
    connect(go, &QToolButton::clicked, this, &DiscountTargetPickerDialog::submitSearch);
    connect(m_search, &QLineEdit::returnPressed, this, &DiscountTargetPickerDialog::submitSearch);
    connect(m_results, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = m_results->row(item);
        const QList<MarketingSelectionOption> shown = mergeMarketingOptions(m_found, m_selected);
        if (row >= 0 && row < shown.size())
            toggle(shown[row], item->checkState() == Qt::Checked);
        // Ticking redraws the chips and the count, not the results.
        marketingFillChips(m_chips, {}, {});
        QStringList labels;
        for (const MarketingSelectionOption &option : m_selected)
            labels << option.label;
        marketingFillChips(m_chips, labels, QString());
        m_use->setText(u"Use "_s + QString::number(m_selected.size()));
    });
    submitSearch();
}

DiscountTargetPickerDialog::~DiscountTargetPickerDialog()
{
    m_tasks.end();
}

void DiscountTargetPickerDialog::toggle(const MarketingSelectionOption &option, bool on)
{
    for (qsizetype i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i].id != option.id)
            continue;
        if (on)
            m_selected[i] = option;
        else
            m_selected.removeAt(i);
        return;
    }
    if (on)
        m_selected.append(option);
}

void DiscountTargetPickerDialog::submitSearch()
{
    m_tasks.start(search(m_search->text(), ++m_generation), u"discount target search"_s);
}

QCoro::Task<> DiscountTargetPickerDialog::search(QString text, int generation)
{
    QPointer<DiscountTargetPickerDialog> self(this);
    m_results->hide();
    m_message->setText(u"Loading…"_s);
    m_message->show();
    std::exception_ptr failure;
    QList<MarketingSelectionOption> found;
    try {
        auto asking = searchMarketingTargets(m_container, text, m_kind);
        found = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer search replaces the one shown.
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        m_message->setText(marketingCleanError(failure));
        co_return;
    }
    m_found = found;
    showResults();
}

void DiscountTargetPickerDialog::showResults()
{
    QStringList labels;
    for (const MarketingSelectionOption &option : m_selected)
        labels << option.label;
    marketingFillChips(m_chips, labels, QString());
    m_use->setText(u"Use "_s + QString::number(m_selected.size()));
    const QList<MarketingSelectionOption> shown = mergeMarketingOptions(m_found, m_selected);
    QSignalBlocker quiet(m_results);
    m_results->clear();
    if (shown.isEmpty()) {
        m_message->setText(u"No "_s + discountTargetNoun(m_kind) + u" found"_s);
        m_message->show();
        m_results->hide();
        return;
    }
    for (const MarketingSelectionOption &option : shown) {
        auto *item = new QListWidgetItem(option.label + u'\n' + option.id, m_results);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool chosen = false;
        for (const MarketingSelectionOption &selected : m_selected)
            chosen = chosen || selected.id == option.id;
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    m_message->hide();
    m_results->show();
}

// ---- the editor ----------------------------------------------------------------------------

DiscountEditorDialog::DiscountEditorDialog(ProviderContainer &container, QString currency,
                                           std::optional<AdminDiscountCode> discount,
                                           QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_currency(std::move(currency))
    , m_form(discount ? DiscountEditorForm(*discount) : DiscountEditorForm())
    , m_content(nullptr)
    , m_sections(nullptr)
    , m_cancel(makeButton(ButtonKind::text, u"Cancel"_s, this))
    , m_save(makeButton(ButtonKind::filled,
                        lineIcon(LineIcon::save, appliedTheme().colors().onPrimary), u"Save"_s,
                        this))
{
    setObjectName(u"discountEditorDialog"_s);
    const QString title = discount ? u"Edit discount"_s : u"New discount"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(u"discountEditorTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_sections = new QVBoxLayout(m_content);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(u"discountEditorCancel"_s);
    m_save->setObjectName(u"discountEditorSave"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"discount editor save"_s); });
    const QWidget *window = parent ? parent->window() : nullptr;
    const int available = window ? window->width() : kDiscountEditorWidth + 64;
    m_content->setFixedWidth(available > kDiscountEditorWidth + 32 ? kDiscountEditorWidth
                                                                   : std::max(320, available - 32));
    scroll->setMinimumWidth(m_content->width() + 24);
    resize(m_content->width() + 48, 640);
    rebuild();
}

DiscountEditorDialog::~DiscountEditorDialog()
{
    m_tasks.end();
}

QLineEdit *DiscountEditorDialog::textField(const QString &name) const
{
    return m_content->findChild<QLineEdit *>(u"discountField_"_s + name);
}

QComboBox *DiscountEditorDialog::choice(const QString &name) const
{
    return m_content->findChild<QComboBox *>(u"discountChoice_"_s + name);
}

MarketingDateTimeField *DiscountEditorDialog::dateField(const QString &name) const
{
    return m_content->findChild<MarketingDateTimeField *>(u"discountDate_"_s + name);
}

QStringList DiscountEditorDialog::problems() const
{
    QStringList found;
    for (MarketingField *field : m_content->findChildren<MarketingField *>())
        if (!field->problem().isEmpty())
            found << field->problem();
    return found;
}

void DiscountEditorDialog::keepTyped()
{
    const std::pair<const char *, QString *> texts[] = {
        {"code", &m_form.code},
        {"title", &m_form.title},
        {"value", &m_form.value},
        {"minimum_amount", &m_form.minimumAmount},
        {"minimum_quantity", &m_form.minimumQuantity},
        {"usage_limit", &m_form.usageLimit},
        {"customer_tags", &m_form.customerTags},
        {"priority", &m_form.priority},
        {"buy_quantity", &m_form.buyQuantity},
        {"get_quantity", &m_form.getQuantity},
        {"get_discount_percent", &m_form.getDiscountPercent},
        {"max_uses_per_order", &m_form.maxUsesPerOrder}};
    for (const auto &[name, text] : texts)
        if (QLineEdit *edit = textField(QString::fromLatin1(name)))
            *text = edit->text();
}

void DiscountEditorDialog::rebuild()
{
    // The typed texts live in the form, so a field hidden and shown again keeps its text.
    keepTyped();
    while (QLayoutItem *item = m_sections->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    // A change of choice redraws the form once the control that reported it has returned.
    const auto redraw = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                keepTyped();
                rebuild();
            },
            Qt::QueuedConnection);
    };
    const auto text = [](const char *name, const QString &label, const QString &value,
                         const QString &help, void (*input)(QLineEdit *) = nullptr,
                         const QString &prefix = {}, const QString &suffix = {}) {
        auto *edit = new QLineEdit(value);
        edit->setObjectName(u"discountField_"_s + QString::fromLatin1(name));
        if (input)
            input(edit);
        QWidget *control = edit;
        if (!prefix.isEmpty() || !suffix.isEmpty()) {
            control = new QWidget;
            auto *row = new QHBoxLayout(control);
            row->setContentsMargins(0, 0, 0, 0);
            if (!prefix.isEmpty()) {
                auto *before = new QLabel(prefix);
                before->setObjectName(u"discountFieldPrefix"_s);
                row->addWidget(before);
            }
            row->addWidget(edit, 1);
            if (!suffix.isEmpty())
                row->addWidget(new QLabel(suffix));
        }
        auto *field = new MarketingField(label, control, help);
        field->setObjectName(u"discountFieldBox_"_s + QString::fromLatin1(name));
        return field;
    };
    const auto dropdown = [redraw](const char *name, const QString &label,
                                   const MarketingChoices &choices, QString *value) {
        QComboBox *box = marketingDropdown(choices, *value, [value, redraw](const QString &chosen) {
            *value = chosen;
            redraw();
        });
        box->setObjectName(u"discountChoice_"_s + QString::fromLatin1(name));
        return new MarketingField(label, box);
    };
    const auto date = [this, redraw](const char *name, const QString &label,
                                     std::optional<QDateTime> *value, const QString &help) {
        auto *field = new MarketingDateTimeField(m_container, *value,
                                                 [value, redraw](std::optional<QDateTime> next) {
                                                     *value = std::move(next);
                                                     redraw();
                                                 });
        field->setObjectName(u"discountDate_"_s + QString::fromLatin1(name));
        return new MarketingField(label, field, help);
    };
    const auto toggle = [redraw](const char *name, const QString &label, const QString &help,
                                 bool *value) {
        auto *box = new QCheckBox(label);
        box->setObjectName(u"discountSwitch_"_s + QString::fromLatin1(name));
        box->setChecked(*value);
        QObject::connect(box, &QCheckBox::toggled, box, [value](bool on) { *value = on; });
        Q_UNUSED(redraw);
        return help.isEmpty() ? static_cast<QWidget *>(box) : new MarketingField({}, box, help);
    };

    QList<QWidget *> details{
        dropdown("trigger", u"Trigger"_s, discountTriggerChoices(), &m_form.trigger)};
    if (m_form.showsCode()) {
        MarketingField *code =
            text("code", u"Code"_s, m_form.code, u"Customers enter this at checkout."_s);
        code->findChild<QLineEdit *>()->setInputMethodHints(Qt::ImhPreferUppercase);
        details << code;
    }
    details << text("title", u"Title"_s, m_form.title, u"Internal name shown in admin lists."_s);
    details << dropdown("type", u"Type"_s, discountTypeChoices(), &m_form.type);
    if (m_form.showsValue()) {
        const bool percent = m_form.type == u"percentage"_s;
        details << text("value", u"Value"_s, m_form.value,
                        percent ? u"Percentage taken off eligible items."_s
                                : u"Fixed amount taken off eligible items."_s,
                        marketingDecimalInput, percent ? QString() : m_currency + u' ',
                        percent ? u"%"_s : QString());
    }
    m_sections->addWidget(new MarketingFormSection(u"Discount details"_s, details));

    m_sections->addWidget(new MarketingFormSection(
        u"Status and active window"_s,
        {dropdown("status", u"Status"_s, discountStatusChoices(), &m_form.status),
         date("starts_at", u"Starts at"_s, &m_form.startsAt,
              u"Leave blank to make it available immediately."_s),
         date("ends_at", u"Ends at"_s, &m_form.endsAt,
              u"Leave blank if this discount does not expire."_s)}));

    QList<QWidget *> scope{text("minimum_amount", u"Minimum amount"_s, m_form.minimumAmount,
                                u"Cart subtotal required before discount applies."_s,
                                marketingDecimalInput, m_currency + u' '),
                           text("minimum_quantity", u"Minimum quantity"_s, m_form.minimumQuantity,
                                u"Total eligible item quantity required."_s,
                                marketingIntegerInput)};
    {
        QComboBox *box = marketingDropdown(discountScopeChoices(), m_form.appliesTo(),
                                           [this, redraw](const QString &chosen) {
                                               m_form.setAppliesTo(chosen);
                                               redraw();
                                           });
        box->setObjectName(u"discountChoice_applies_to"_s);
        scope << new MarketingField(u"Applies to"_s, box);
    }
    if (m_form.appliesTo() != u"all"_s)
        scope << new DiscountTargetPickerField(
            m_container, m_form.appliesTo(), m_form.targets,
            [this](QList<MarketingSelectionOption> chosen) { m_form.targets = std::move(chosen); });
    m_sections->addWidget(new MarketingFormSection(u"Requirements and scope"_s, scope));

    m_sections->addWidget(new MarketingFormSection(
        u"Usage limits"_s,
        {text("usage_limit", u"Usage limit"_s, m_form.usageLimit,
              u"Leave blank for unlimited use."_s, marketingIntegerInput),
         toggle("once_per_customer", u"One use per customer"_s, {}, &m_form.oncePerCustomer)}));

    QList<QWidget *> eligibility{dropdown("eligibility", u"Eligible customers"_s,
                                          discountEligibilityChoices(), &m_form.eligibility)};
    if (m_form.showsTags())
        eligibility << text("customer_tags", u"Customer tags"_s, m_form.customerTags,
                            u"Comma-separated. Any matching tag qualifies."_s);
    m_sections->addWidget(new MarketingFormSection(u"Customer eligibility"_s, eligibility));

    const auto chips = [](const QString &label, const QString &help,
                          const MarketingChoices &choices, QStringList *value) {
        QWidget *picker = marketingChipPicker(choices, value, nullptr);
        return new MarketingField(label, picker, help);
    };
    m_sections->addWidget(new MarketingFormSection(
        u"Stacking and channels"_s,
        {text("priority", u"Priority"_s, m_form.priority,
              u"Higher priority is evaluated first. Raise a code discount above automatic "
              "promotions to give it precedence."_s,
              marketingIntegerInput),
         toggle("exclusive", u"Exclusive"_s, u"When applied, this discount blocks all others."_s,
                &m_form.exclusive),
         chips(u"Combines with"_s,
               u"Choose allowed discount types. Leave all unselected to allow any type."_s,
               discountCombinationChoices(), &m_form.combinesWith),
         chips(u"Sales channels"_s, {}, discountChannelChoices(), &m_form.channels)}));

    if (m_form.showsBuyXGetY()) {
        MarketingField *maxUses = text("max_uses_per_order", u"Max uses per order"_s,
                                       m_form.maxUsesPerOrder, {}, marketingIntegerInput);
        maxUses->findChild<QLineEdit *>()->setPlaceholderText(u"0 = unlimited"_s);
        m_sections->addWidget(new MarketingFormSection(
            u"Buy X Get Y"_s,
            {text("buy_quantity", u"Buy quantity"_s, m_form.buyQuantity, {}, marketingIntegerInput),
             dropdown("buy_target", u"Buy target"_s, discountBuyTargetChoices(), &m_form.buyTarget),
             text("get_quantity", u"Get quantity"_s, m_form.getQuantity, {}, marketingIntegerInput),
             dropdown("get_target", u"Get target"_s, discountGetTargetChoices(), &m_form.getTarget),
             text("get_discount_percent", u"Discount on get items"_s, m_form.getDiscountPercent, {},
                  marketingDecimalInput, {}, u"%"_s),
             maxUses}));
    }
    m_sections->addStretch(1);
}

QCoro::Task<> DiscountEditorDialog::save()
{
    if (m_saving)
        co_return;
    keepTyped();
    for (MarketingField *field : m_content->findChildren<MarketingField *>())
        field->setProblem({});
    const QList<DiscountEditorForm::Problem> problems = m_form.problems();
    for (const DiscountEditorForm::Problem &problem : problems)
        if (auto *box =
                m_content->findChild<MarketingField *>(u"discountFieldBox_"_s + problem.field))
            box->setProblem(problem.message);
    if (!problems.isEmpty())
        co_return;
    if (const auto missing = m_form.missingTargets()) {
        marketingSnack(this, m_container, *missing);
        co_return;
    }
    QPointer<DiscountEditorDialog> self(this);
    m_saving = true;
    ProviderContainer *container = &m_container;
    auto saving = runDialogSave(
        this, {m_save, m_cancel}, [container, payload = m_form.payload(), id = m_form.id()]() {
            return container->notifier(discountCodesManagementProvider)->save(payload, id);
        });
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (!self || !failure)
        co_return;
    marketingPlaceRefusal(m_content, u"discountFieldBox_"_s, failure);
    marketingSnack(this, *container, marketingCleanError(failure));
    m_saving = false;
}

QCoro::Task<> showDiscountEditor(QWidget *parent, ProviderContainer &container, QString currency,
                                 std::optional<AdminDiscountCode> discount)
{
    auto showing = showEditorDialog(
        new DiscountEditorDialog(container, std::move(currency), std::move(discount), parent));
    co_await std::move(showing);
}

} // namespace kelvra

#include "moc_discount_editor_dialog.cpp"
