#include "features/customers/ui/customer_editor_screen.h"

#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/state/customer_crud_provider.h"
#include "features/customers/ui/customer_addresses_section.h"
#include "features/customers/ui/customer_editor_section_card.h"
#include "features/customers/ui/customer_insurance_policies_panel.h"
#include "features/customers/ui/customer_tags_field.h"
#include "foundation/errors/exceptions.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/step_up_approval.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_class.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCustomerEditorMaxWidth = 1200;
constexpr int kCustomerEditorSidebarWidth = 320;

// A field with its label above it.
QWidget *customerEditorLabelled(const QString &label, QWidget *input, QWidget *parent,
                                QLabel *below = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *title = plainLabel(label, box);
    title->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(title);
    input->setParent(box);
    column->addWidget(input);
    if (below) {
        below->setParent(box);
        column->addWidget(below);
    }
    return box;
}

void customerEditorShowError(QLabel *label, QWidget *input, const std::optional<QString> &error)
{
    label->setText(error.value_or(QString()));
    label->setVisible(error.has_value());
    if (input)
        setStyleProperty(input, "error", error.has_value());
}

// A text box of `minLines` to `maxLines` lines.
QPlainTextEdit *customerEditorTextBox(int minLines, int maxLines, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setTabChangesFocus(true);
    const int line = box->fontMetrics().lineSpacing();
    const int frame = 2 * (box->frameWidth() + int(box->document()->documentMargin())) + 8;
    box->setMinimumHeight(minLines * line + frame);
    box->setMaximumHeight(maxLines * line + frame);
    return box;
}

QCheckBox *customerEditorSwitch(const QString &text, const QString &line, bool on,
                                QVBoxLayout *into, QWidget *parent)
{
    auto *box = new QCheckBox(withoutMnemonic(text), parent);
    box->setChecked(on);
    into->addWidget(box);
    into->addWidget(customerEditorHint(line, parent));
    return box;
}

} // namespace

CustomerEditorScreen::CustomerEditorScreen(ProviderContainer &container, Router &router,
                                           std::optional<QString> customerId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_form(std::move(customerId))
{
    setObjectName(u"customerEditorScreen"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back =
        bar->addButton(AppBarButton{.objectName = u"customerEditorBack"_s, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { leave(); });
    m_title = bar->addTitle(m_form.isNew() ? u"New customer"_s : u"Edit customer"_s,
                            AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s});
    const EditorSaveActions actions = addEditorSaveActions(bar, u"customerEditor"_s);
    m_headerCancel = actions.cancel;
    m_headerRing = actions.ring;
    m_headerSave = actions.save;
    connect(m_headerCancel, &QPushButton::clicked, this, [this] { leave(); });
    connect(m_headerSave, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"customer editor save"_s); });
    m_root->addWidget(bar);

    m_loadError = plainLabel(QString(), this);
    m_loadError->setObjectName(u"customerEditorLoadError"_s);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    m_loadError->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    m_root->addWidget(m_loadError, 1);
    m_loadingView = centredPage(new ProgressRing(32, 3.0, QColor()));
    m_loadingView->setParent(this);
    m_root->addWidget(m_loadingView, 1);

    m_scroll = makeEditorScroll(this, u"customerEditorScroll"_s);
    m_root->addWidget(m_scroll, 1);

    m_stickyBar = new QWidget(this);
    m_stickyBar->setObjectName(u"customerEditorStickySaveBar"_s);
    auto *sticky = new QHBoxLayout(m_stickyBar);
    sticky->setContentsMargins(16, 8, 16, 12);
    sticky->setSpacing(12);
    m_barCancel = makeButton(ButtonKind::outlined, u"Cancel"_s, m_stickyBar);
    connect(m_barCancel, &QPushButton::clicked, this, [this] { leave(); });
    m_barRing = new ProgressRing(18, 2.0, QColor(), m_stickyBar);
    m_barRing->hide();
    m_barSave = makeButton(ButtonKind::filled,
                           m_form.isNew() ? u"Create customer"_s : u"Save changes"_s, m_stickyBar);
    connect(m_barSave, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"customer editor save"_s); });
    sticky->addWidget(m_barCancel, 1);
    sticky->addWidget(m_barRing);
    sticky->addWidget(m_barSave, 2);
    m_root->addWidget(m_stickyBar);

    m_busyWatch = m_container.listen(
        customerCrudControllerProvider,
        [this](const CustomerCrudState *, const CustomerCrudState &) { syncBusy(); });

    if (m_form.isNew()) {
        buildForm();
        m_ready = true;
        m_tasks.start(loadDefinitions(), u"customer editor fields"_s);
    } else {
        m_tasks.start(hydrate(), u"customer editor load"_s);
    }
    showBody();
    syncBusy();
    arrange();
}

CustomerEditorScreen::~CustomerEditorScreen()
{
    m_busyWatch.close();
    m_tasks.end();
}

bool CustomerEditorScreen::isBusy() const
{
    return m_container.read(customerCrudControllerProvider).isBusy();
}

CustomerEditorRights CustomerEditorScreen::rights() const
{
    return {m_container.read(canWriteCustomerPowerFieldsProvider),
            m_container.read(canSetCustomerCreditLimitProvider)};
}

void CustomerEditorScreen::leave()
{
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(u"/backoffice/customers"_s);
}

void CustomerEditorScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> CustomerEditorScreen::hydrate()
{
    QPointer<CustomerEditorScreen> self = this;
    m_loading = true;
    m_loadError->clear();
    showBody();
    std::optional<CustomerModel> customer;
    QString failure;
    try {
        auto loading = CustomerEditorForm::loadCustomer(m_container, *m_form.customerId());
        customer = co_await std::move(loading);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    if (!self)
        co_return;
    if (!customer) {
        m_loading = false;
        m_loadError->setText(failure);
        showBody();
        syncBusy();
        co_return;
    }
    m_form.start(*customer);
    auto defining = CustomerEditorForm::loadDefinitions(m_container);
    QList<OrderCustomFieldModel> definitions = co_await std::move(defining);
    if (!self)
        co_return;
    m_form.setDefinitions(std::move(definitions));
    buildForm();
    m_ready = true;
    m_loading = false;
    showBody();
    syncBusy();
    arrange();
}

QCoro::Task<> CustomerEditorScreen::loadDefinitions()
{
    QPointer<CustomerEditorScreen> self = this;
    auto defining = CustomerEditorForm::loadDefinitions(m_container);
    QList<OrderCustomFieldModel> definitions = co_await std::move(defining);
    if (!self)
        co_return;
    m_form.setDefinitions(std::move(definitions));
    buildCustomFields();
}

void CustomerEditorScreen::showBody()
{
    const bool failed = !m_loadError->text().isEmpty();
    m_loadError->setVisible(failed);
    m_loadingView->setVisible(!failed && m_loading);
    m_scroll->setVisible(!failed && !m_loading && m_scroll->widget());
}

void CustomerEditorScreen::syncBusy()
{
    const bool busy = isBusy() || m_saving;
    const bool canSave = m_ready && !busy;
    m_headerSave->setEnabled(canSave);
    m_barSave->setEnabled(canSave);
    m_headerCancel->setEnabled(!isBusy());
    m_barCancel->setEnabled(!isBusy());
    // The ring stands in for the save icon while a write runs.
    m_headerSave->setIcon(busy ? QIcon()
                               : lineIcon(LineIcon::save, appliedTheme().colors().onPrimary));
    m_headerRing->setVisible(busy && !m_compact);
    m_barRing->setVisible(busy && m_compact);
}

void CustomerEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void CustomerEditorScreen::arrange()
{
    m_compact = width() < kTabletMinWidth;
    m_headerCancel->setVisible(!m_compact);
    m_headerSave->setVisible(!m_compact);
    m_stickyBar->setVisible(m_compact);
    syncBusy();
    if (!m_columns)
        return;
    m_wide = width() >= kDesktopMinWidth;
    m_columns->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_columns->setStretchFactor(m_main, m_wide ? 2 : 0);
    if (m_wide) {
        m_sidebar->setFixedWidth(kCustomerEditorSidebarWidth);
    } else {
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CustomerEditorScreen::buildForm()
{
    auto *content = new QWidget;
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *inner = new QWidget(content);
    inner->setMaximumWidth(kCustomerEditorMaxWidth);
    centring->addStretch(0);
    centring->addWidget(inner, 1);
    centring->addStretch(0);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, inner);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(16);

    m_main = new QWidget(inner);
    m_mainColumn = new QVBoxLayout(m_main);
    m_mainColumn->setContentsMargins(0, 0, 0, 0);
    m_mainColumn->setSpacing(16);
    m_sidebar = new QWidget(inner);
    auto *side = new QVBoxLayout(m_sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(16);
    m_columns->addWidget(m_main, 2, Qt::AlignTop);
    m_columns->addWidget(m_sidebar, 0, Qt::AlignTop);

    // Profile.
    auto *profile = new CustomerEditorSectionCard(u"Profile"_s, m_main);
    auto *names = new QHBoxLayout;
    names->setSpacing(12);
    m_firstName = new QLineEdit(m_form.firstName);
    m_firstName->setObjectName(u"customerFirstName"_s);
    m_lastName = new QLineEdit(m_form.lastName);
    m_lastName->setObjectName(u"customerLastName"_s);
    names->addWidget(customerEditorLabelled(u"First name"_s, m_firstName, profile), 1);
    names->addWidget(customerEditorLabelled(u"Last name"_s, m_lastName, profile), 1);
    profile->body()->addLayout(names);
    m_email = new QLineEdit(m_form.email);
    m_email->setObjectName(u"customerEmail"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_emailError = fieldErrorLabel(profile);
    m_emailError->setObjectName(u"customerEmailError"_s);
    profile->body()->addWidget(customerEditorLabelled(u"Email"_s, m_email, profile, m_emailError));
    m_phone = new QLineEdit(m_form.phone);
    m_phone->setObjectName(u"customerPhone"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    profile->body()->addWidget(customerEditorLabelled(u"Phone"_s, m_phone, profile));
    m_marketing = customerEditorSwitch(u"Accepts marketing"_s,
                                       u"Receive promotional emails and SMS campaigns."_s,
                                       m_form.acceptsMarketing, profile->body(), profile);
    m_marketing->setObjectName(u"customerAcceptsMarketing"_s);
    m_mainColumn->addWidget(profile);

    // Notes.
    auto *notes = new CustomerEditorSectionCard(u"Notes"_s, m_main);
    m_note = customerEditorTextBox(3, 6, nullptr);
    m_note->setObjectName(u"customerNote"_s);
    m_note->setPlainText(m_form.note);
    notes->body()->addWidget(customerEditorLabelled(u"Internal note"_s, m_note, notes));
    m_mainColumn->addWidget(notes);

    m_customCard = new CustomerEditorSectionCard(u"Additional customer information"_s, m_main);
    m_customCard->setObjectName(u"customerCustomFieldsCard"_s);
    m_mainColumn->addWidget(m_customCard);
    buildCustomFields();

    if (m_form.isNew()) {
        auto *address = new CustomerEditorSectionCard(u"Default address"_s, m_main);
        m_street = customerEditorTextBox(2, 4, nullptr);
        m_street->setObjectName(u"customerStreetAddress"_s);
        m_street->setPlaceholderText(u"Optional. Add more later from the detail page."_s);
        m_street->setPlainText(m_form.streetAddress);
        address->body()->addWidget(customerEditorLabelled(u"Street address"_s, m_street, address));
        m_mainColumn->addWidget(address);
        connect(m_street, &QPlainTextEdit::textChanged, this,
                [this] { m_form.streetAddress = m_street->toPlainText(); });
    } else {
        m_addresses = new CustomerAddressesSection(m_container, *m_form.customerId(), m_main);
        if (m_form.customer())
            m_addresses->setCustomer(*m_form.customer());
        m_addresses->setOnChanged([this](const CustomerModel &customer) {
            m_form.setCustomer(customer);
            m_addresses->setCustomer(customer);
        });
        m_mainColumn->addWidget(m_addresses);
        m_mainColumn->addWidget(new CustomerInsurancePoliciesPanel(
            m_container, *m_form.customerId(), m_container.read(canManageCustomersProvider),
            m_main));
    }
    m_mainColumn->addStretch(1);

    // Sidebar.
    auto *tags = new CustomerEditorSectionCard(u"Tags"_s, m_sidebar);
    m_tags = new CustomerTagsField(m_form, tags);
    tags->body()->addWidget(m_tags);
    side->addWidget(tags);

    auto *tax = new CustomerEditorSectionCard(u"Tax"_s, m_sidebar);
    m_taxExempt = customerEditorSwitch(u"Tax exempt"_s,
                                       u"No tax will be charged on this customer\u2019s orders."_s,
                                       m_form.taxExempt, tax->body(), tax);
    m_taxExempt->setObjectName(u"customerTaxExempt"_s);
    side->addWidget(tax);

    auto *credit = new CustomerEditorSectionCard(u"Credit limit"_s, m_sidebar);
    m_creditLimit = new QLineEdit;
    m_creditLimit->setObjectName(u"customerCreditLimit"_s);
    m_creditLimit->setPlaceholderText(u"Leave blank to keep current limit"_s);
    m_creditLimit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_creditLimit->addAction(lineIcon(LineIcon::wallet, appliedTheme().colors().onSurfaceVariant),
                             QLineEdit::LeadingPosition);
    credit->body()->addWidget(customerEditorLabelled(u"New limit"_s, m_creditLimit, credit));
    side->addWidget(credit);

    if (const std::optional<QString> hint = CustomerEditorForm::approvalHint(rights())) {
        m_approvalCard = new CustomerEditorSectionCard(u"Manager approval"_s, m_sidebar);
        m_approvalHint = customerEditorHint(*hint, m_approvalCard);
        m_approvalHint->setObjectName(u"customerApprovalHint"_s);
        m_approvalCard->body()->addWidget(m_approvalHint);
        side->addWidget(m_approvalCard);
    }
    side->addStretch(1);

    connect(m_firstName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.firstName = text; });
    connect(m_lastName, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.lastName = text; });
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.email = text;
        customerEditorShowError(m_emailError, m_email, std::nullopt);
    });
    connect(m_phone, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.phone = text; });
    connect(m_marketing, &QCheckBox::toggled, this,
            [this](bool on) { m_form.acceptsMarketing = on; });
    connect(m_note, &QPlainTextEdit::textChanged, this,
            [this] { m_form.note = m_note->toPlainText(); });
    connect(m_taxExempt, &QCheckBox::toggled, this, [this](bool on) { m_form.taxExempt = on; });
    connect(m_creditLimit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.creditLimitText = text; });

    m_scroll->setWidget(content);
}

void CustomerEditorScreen::buildCustomFields()
{
    if (!m_customCard)
        return;
    QVBoxLayout *body = m_customCard->body();
    while (QLayoutItem *item = body->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_customInputs.clear();
    m_customErrors.clear();
    for (const OrderCustomFieldModel &definition : m_form.definitions()) {
        const QString key = definition.key();
        const QString label = definition.label() + (definition.required() ? u" *"_s : QString());
        const QString text = m_form.customText(key);
        QLabel *error = fieldErrorLabel(m_customCard);
        QWidget *input = nullptr;
        if (definition.type() == CustomFieldType::select) {
            auto *choice = new QComboBox;
            choice->addItem(definition.placeholder().value_or(QString()), QString());
            for (const QString &option : definition.options())
                choice->addItem(option, option);
            choice->setCurrentIndex(std::max(0, int(definition.options().indexOf(text)) + 1));
            connect(choice, &QComboBox::currentIndexChanged, this, [this, choice, key, error] {
                m_form.setCustomText(key, choice->currentData().toString());
                customerEditorShowError(error, choice, std::nullopt);
            });
            input = choice;
        } else if (definition.type() == CustomFieldType::textarea) {
            QPlainTextEdit *box = customerEditorTextBox(2, 4, nullptr);
            box->setPlainText(text);
            box->setPlaceholderText(definition.placeholder().value_or(QString()));
            connect(box, &QPlainTextEdit::textChanged, this, [this, box, key, error] {
                m_form.setCustomText(key, box->toPlainText());
                customerEditorShowError(error, box, std::nullopt);
            });
            input = box;
        } else {
            auto *line = new QLineEdit(text);
            line->setPlaceholderText(definition.placeholder().value_or(QString()));
            if (definition.type() == CustomFieldType::email)
                line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
            else if (definition.type() == CustomFieldType::number)
                line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            connect(line, &QLineEdit::textChanged, this,
                    [this, line, key, error](const QString &typed) {
                        m_form.setCustomText(key, typed);
                        customerEditorShowError(error, line, std::nullopt);
                    });
            input = line;
        }
        input->setObjectName(u"customerField_"_s + key);
        body->addWidget(customerEditorLabelled(label, input, m_customCard, error));
        m_customInputs.insert(key, input);
        m_customErrors.insert(key, error);
    }
    m_customCard->setVisible(!m_form.definitions().isEmpty());
}

bool CustomerEditorScreen::validateFields()
{
    const std::optional<QString> emailError = CustomerEditorForm::emailError(m_form.email);
    customerEditorShowError(m_emailError, m_email, emailError);
    bool valid = !emailError;
    for (const OrderCustomFieldModel &definition : m_form.definitions()) {
        const std::optional<QString> error = m_form.customFieldError(definition);
        if (QLabel *label = m_customErrors.value(definition.key()))
            customerEditorShowError(label, m_customInputs.value(definition.key()), error);
        valid = valid && !error;
    }
    return valid;
}

QCoro::Task<> CustomerEditorScreen::save()
{
    if (!m_ready || m_saving || isBusy())
        co_return;
    QPointer<CustomerEditorScreen> self = this;
    if (!validateFields())
        co_return;
    if (const std::optional<QString> refusal = m_form.saveRefusal()) {
        snack(*refusal);
        co_return;
    }
    const CustomerEditorRights allowed = rights();
    const QStringList missing = m_form.missingPermissions(allowed);
    m_saving = true;
    syncBusy();
    // Only for this one request: never kept beyond it.
    std::optional<QString> elevatedToken;
    if (!missing.isEmpty()) {
        std::optional<StepUpResult> approval = co_await showStepUpDialog(
            this, missing, CustomerEditorForm::approvalMessage(), m_container,
            CustomerEditorForm::approvalTitle(), m_form.approvalReason());
        if (!self)
            co_return;
        if (!approval) {
            m_saving = false;
            syncBusy();
            co_return;
        }
        elevatedToken = approval->token();
    }

    auto controller = m_container.notifier(customerCrudControllerProvider);
    std::optional<CustomerModel> saved;
    QString failure;
    std::exception_ptr creationFailure;
    try {
        if (m_form.isNew()) {
            auto creating =
                controller->createCustomer(m_form.newCustomer(allowed, std::move(elevatedToken)));
            saved = co_await std::move(creating);
        } else {
            auto updating = controller->updateCustomer(
                *m_form.customerId(), m_form.updateWrite(allowed, std::move(elevatedToken)));
            saved = co_await std::move(updating);
        }
    } catch (...) {
        failure = CustomerEditorForm::saveFailureText(std::current_exception());
        if (m_form.isNew())
            creationFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (creationFailure)
        m_form.creationFailed(creationFailure);
    m_saving = false;
    syncBusy();
    if (!saved) {
        snack(failure);
        co_return;
    }
    snack((m_form.isNew() ? u"Created "_s : u"Saved "_s) + saved->displayName());
    leave();
}

} // namespace kelvra

#include "moc_customer_editor_screen.cpp"
