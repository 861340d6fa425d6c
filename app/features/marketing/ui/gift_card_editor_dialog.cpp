#include "features/marketing/ui/gift_card_editor_dialog.h"

#include "features/marketing/state/gift_cards_management_provider.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "features/marketing/state/marketing_pickers.h"
#include "features/marketing/ui/discount_editor_dialog.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kGiftCardPickerWidth = 560;
constexpr int kGiftCardPickerHeight = 500;

MarketingChoices giftCardCurrencyChoices()
{
    MarketingChoices choices;
    for (const QString &code : giftCardCurrencies())
        choices.append({code, code});
    return choices;
}

} // namespace

// ---- the customer field --------------------------------------------------------------------

GiftCardCustomerPickerField::GiftCardCustomerPickerField(
    ProviderContainer &container, std::optional<MarketingSelectionOption> selected,
    std::function<void(std::optional<MarketingSelectionOption>)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_selected(std::move(selected))
    , m_onChange(std::move(onChange))
    , m_shown(new QLabel(this))
    , m_clear(new QToolButton(this))
    , m_select(new QToolButton(this))
{
    setObjectName(u"giftCardCustomerField"_s);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_shown->setObjectName(u"giftCardCustomerShown"_s);
    m_shown->setTextFormat(Qt::PlainText);
    m_shown->setCursor(Qt::PointingHandCursor);
    m_shown->installEventFilter(this);
    row->addWidget(m_shown, 1);
    m_clear->setObjectName(u"giftCardCustomerClear"_s);
    m_clear->setToolTip(u"Clear customer"_s);
    m_clear->setIcon(lineIcon(LineIcon::close, muted));
    row->addWidget(m_clear);
    m_select->setObjectName(u"giftCardCustomerSelect"_s);
    m_select->setToolTip(u"Select customer"_s);
    m_select->setIcon(lineIcon(LineIcon::person, muted));
    row->addWidget(m_select);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_selected.reset();
        show();
        m_onChange(std::nullopt);
    });
    connect(m_select, &QToolButton::clicked, this,
            [this] { m_tasks.start(openPicker(), u"gift card customer picker"_s); });
    show();
}

void GiftCardCustomerPickerField::show()
{
    m_shown->setText(m_selected ? m_selected->label : u"No customer assigned"_s);
    setStyleProperty(m_shown, "muted", !m_selected.has_value());
    m_clear->setVisible(m_selected.has_value());
}

QCoro::Task<> GiftCardCustomerPickerField::openPicker()
{
    QPointer<GiftCardCustomerPickerField> self(this);
    QPointer<GiftCardCustomerPickerDialog> dialog =
        new GiftCardCustomerPickerDialog(m_container, m_selected, window());
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return;
    const std::optional<MarketingSelectionOption> chosen = dialog->result();
    dialog->deleteLater();
    if (!self || result != QDialog::Accepted || !chosen)
        co_return;
    // "Unassign" answers an option without id: no customer.
    m_selected = chosen->id.isEmpty() ? std::nullopt : chosen;
    show();
    m_onChange(m_selected);
}

// ---- the customer picker -------------------------------------------------------------------

GiftCardCustomerPickerDialog::GiftCardCustomerPickerDialog(
    ProviderContainer &container, std::optional<MarketingSelectionOption> selected, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_selected(std::move(selected))
    , m_search(new QLineEdit(this))
    , m_results(new QListWidget(this))
    , m_message(new QLabel(this))
    , m_unassign(makeButton(ButtonKind::text, u"Unassign"_s, this))
    , m_use(makeButton(ButtonKind::filled, u"Use customer"_s, this))
{
    setObjectName(u"giftCardCustomerPicker"_s);
    setWindowTitle(u"Select customer"_s);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(u"Select customer"_s, this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(heading);
    auto *row = new QHBoxLayout;
    m_search->setObjectName(u"giftCardCustomerSearch"_s);
    m_search->setPlaceholderText(u"Search customers"_s);
    row->addWidget(m_search, 1);
    auto *go = new QToolButton(this);
    go->setToolTip(u"Search"_s);
    go->setIcon(lineIcon(LineIcon::search, appliedTheme().colors().onSurfaceVariant));
    row->addWidget(go);
    column->addLayout(row);
    auto *help = new QLabel(u"Search by name, email, or phone."_s, this);
    help->setProperty("muted", true);
    column->addWidget(help);
    m_results->setObjectName(u"giftCardCustomerResults"_s);
    m_message->setObjectName(u"giftCardCustomerMessage"_s);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    column->addWidget(m_results, 1);
    column->addWidget(m_message, 1);
    auto *buttons = new QHBoxLayout;
    auto *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_unassign->setObjectName(u"giftCardCustomerUnassign"_s);
    m_use->setObjectName(u"giftCardCustomerUse"_s);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_unassign);
    buttons->addWidget(m_use);
    column->addLayout(buttons);
    resize(kGiftCardPickerWidth, kGiftCardPickerHeight);
    m_use->setEnabled(m_selected.has_value());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_unassign, &QPushButton::clicked, this, [this] {
        m_result = MarketingSelectionOption{};
        accept();
    });
    connect(m_use, &QPushButton::clicked, this, [this] {
        m_result = m_selected;
        accept();
    });
    connect(go, &QToolButton::clicked, this, &GiftCardCustomerPickerDialog::submitSearch);
    connect(m_search, &QLineEdit::returnPressed, this, &GiftCardCustomerPickerDialog::submitSearch);
    connect(m_results, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_shownOptions.size())
            return;
        m_selected = m_shownOptions[row];
        m_use->setEnabled(true);
    });
    submitSearch();
}

GiftCardCustomerPickerDialog::~GiftCardCustomerPickerDialog()
{
    m_tasks.end();
}

void GiftCardCustomerPickerDialog::submitSearch()
{
    m_tasks.start(search(m_search->text(), ++m_generation), u"gift card customer search"_s);
}

QCoro::Task<> GiftCardCustomerPickerDialog::search(QString text, int generation)
{
    QPointer<GiftCardCustomerPickerDialog> self(this);
    m_results->hide();
    m_message->setText(u"Loading…"_s);
    m_message->show();
    std::exception_ptr failure;
    QList<MarketingSelectionOption> found;
    try {
        auto asking = searchMarketingCustomers(m_container, text);
        found = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        m_message->setText(marketingCleanError(failure));
        co_return;
    }
    QList<MarketingSelectionOption> chosen;
    if (m_selected)
        chosen.append(*m_selected);
    m_shownOptions = mergeMarketingOptions(found, chosen);
    showResults();
}

void GiftCardCustomerPickerDialog::showResults()
{
    QSignalBlocker quiet(m_results);
    m_results->clear();
    if (m_shownOptions.isEmpty()) {
        m_message->setText(u"No customers found"_s);
        m_message->show();
        m_results->hide();
        return;
    }
    for (const MarketingSelectionOption &option : m_shownOptions) {
        auto *item = new QListWidgetItem(option.label + u'\n' + option.subtitle.value_or(option.id),
                                         m_results);
        if (m_selected && m_selected->id == option.id)
            m_results->setCurrentItem(item);
    }
    m_message->hide();
    m_results->show();
}

// ---- the editor ----------------------------------------------------------------------------

GiftCardEditorDialog::GiftCardEditorDialog(ProviderContainer &container, QString currency,
                                           std::optional<AdminGiftCard> card, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_form(card ? GiftCardEditorForm(*card) : GiftCardEditorForm(currency))
    , m_code(new QLineEdit(m_form.code))
    , m_initial(new QLineEdit(m_form.initialValue))
    , m_prefix(new QLabel(m_form.currency))
    , m_initialBox(nullptr)
    , m_currency(nullptr)
    , m_customer(nullptr)
    , m_expiry(nullptr)
    , m_note(new QPlainTextEdit(m_form.note))
    , m_cancel(makeButton(ButtonKind::text, u"Cancel"_s, this))
    , m_save(makeButton(ButtonKind::filled,
                        lineIcon(LineIcon::save, appliedTheme().colors().onPrimary), u"Save"_s,
                        this))
{
    setObjectName(u"giftCardEditorDialog"_s);
    const bool isNew = m_form.isNew();
    const QString title = isNew ? u"New gift card"_s : u"Edit gift card"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(u"giftCardEditorTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(heading);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *sections = new QVBoxLayout(content);

    m_code->setObjectName(u"giftCardEditorCode"_s);
    m_code->setPlaceholderText(u"Auto-generated if empty"_s);
    m_code->setInputMethodHints(Qt::ImhPreferUppercase);
    m_code->setEnabled(isNew);
    auto *initialRow = new QWidget;
    auto *initialLine = new QHBoxLayout(initialRow);
    initialLine->setContentsMargins(0, 0, 0, 0);
    m_prefix->setObjectName(u"giftCardEditorPrefix"_s);
    initialLine->addWidget(m_prefix);
    m_initial->setObjectName(u"giftCardEditorInitialValue"_s);
    m_initial->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), m_initial));
    m_initial->setEnabled(isNew);
    initialLine->addWidget(m_initial, 1);
    m_initialBox = new MarketingField(u"Initial value"_s, initialRow);
    m_initialBox->setObjectName(u"giftCardFieldBox_initial_value"_s);
    std::function<void(const QString &)> currencyChange;
    if (isNew)
        currencyChange = [this](const QString &code) {
            m_form.currency = code;
            m_prefix->setText(code);
        };
    m_currency = marketingDropdown(giftCardCurrencyChoices(), m_form.currency, currencyChange);
    m_currency->setObjectName(u"giftCardEditorCurrency"_s);
    // Named by their keys, so that a refusal's messages stand under them.
    const auto keyed = [](MarketingField *field, const QString &key) {
        field->setObjectName(u"giftCardFieldBox_"_s + key);
        return field;
    };
    QList<QWidget *> details{keyed(new MarketingField(u"Gift card code"_s, m_code), u"code"_s),
                             m_initialBox,
                             keyed(new MarketingField(u"Currency"_s, m_currency), u"currency"_s)};
    if (!isNew) {
        m_status = marketingDropdown({{u"active"_s, u"Active"_s}, {u"disabled"_s, u"Disabled"_s}},
                                     m_form.status,
                                     [this](const QString &status) { m_form.status = status; });
        m_status->setObjectName(u"giftCardEditorStatus"_s);
        details << keyed(new MarketingField(u"Status"_s, m_status), u"status"_s);
    }
    sections->addWidget(new MarketingFormSection(u"Gift card details"_s, details));

    m_customer = new GiftCardCustomerPickerField(
        m_container, m_form.customer(), [this](std::optional<MarketingSelectionOption> customer) {
            m_form.setCustomer(std::move(customer));
        });
    m_expiry = new MarketingDateTimeField(m_container, m_form.expiresAt,
                                          [this](std::optional<QDateTime> expiry) {
                                              m_form.expiresAt = expiry;
                                              m_expiry->setValue(expiry);
                                          });
    m_expiry->setObjectName(u"giftCardEditorExpiry"_s);
    m_note->setObjectName(u"giftCardEditorNote"_s);
    m_note->setMaximumHeight(m_note->fontMetrics().lineSpacing() * 3 + 16);
    sections->addWidget(new MarketingFormSection(
        u"Recipient and notes"_s,
        {keyed(new MarketingField(u"Customer"_s, m_customer,
                                  u"Search and assign ownership, or leave unassigned."_s),
               u"customer_id"_s),
         keyed(new MarketingField(u"Expiration date"_s, m_expiry,
                                  u"Leave blank for no expiration."_s),
               u"expires_at"_s),
         keyed(new MarketingField(u"Internal note"_s, m_note, u"Visible to staff only."_s),
               u"note"_s)}));
    sections->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setObjectName(u"giftCardEditorCancel"_s);
    m_save->setObjectName(u"giftCardEditorSave"_s);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    resize(640, 620);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"gift card editor save"_s); });
}

GiftCardEditorDialog::~GiftCardEditorDialog()
{
    m_tasks.end();
}

QString GiftCardEditorDialog::initialValueProblem() const
{
    return m_initialBox->problem();
}

QCoro::Task<> GiftCardEditorDialog::save()
{
    if (m_saving)
        co_return;
    m_form.code = m_code->text();
    m_form.initialValue = m_initial->text();
    m_form.note = m_note->toPlainText();
    const std::optional<QString> problem = m_form.initialValueProblem();
    m_initialBox->setProblem(problem.value_or(QString()));
    if (problem)
        co_return;
    QPointer<GiftCardEditorDialog> self(this);
    m_saving = true;
    ProviderContainer *container = &m_container;
    // One key for every try of this opening: a card saved again is issued once.
    auto saving = runDialogSave(
        this, {m_save, m_cancel},
        [container, payload = m_form.payload(), id = m_form.id(),
         key = m_form.isNew() ? m_form.idempotencyKey() : QString()]() {
            return container->notifier(giftCardsManagementProvider)->save(payload, id, key);
        });
    const std::exception_ptr failure = (co_await std::move(saving)).failure;
    if (!self || !failure)
        co_return;
    marketingPlaceRefusal(this, u"giftCardFieldBox_"_s, failure);
    marketingSnack(this, *container, marketingCleanError(failure));
    m_saving = false;
}

QCoro::Task<> showGiftCardEditor(QWidget *parent, ProviderContainer &container, QString currency,
                                 std::optional<AdminGiftCard> card)
{
    auto showing = showEditorDialog(
        new GiftCardEditorDialog(container, std::move(currency), std::move(card), parent));
    co_await std::move(showing);
}

} // namespace kelvra

#include "moc_gift_card_editor_dialog.cpp"
