#include "features/restaurant/staff/ui/staff_dialogs.h"

#include "features/restaurant/staff/state/staff_management_model.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/secret_field.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *staffDialogCaption(const QString &text, QWidget *parent)
{
    QLabel *caption = styledPlainLabel(text, u"labelMedium"_s, parent);
    return caption;
}

QLabel *staffFieldErrorLabel(const QString &name, QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->hide();
    return label;
}

void staffShowFieldError(QLabel *label, const std::optional<QString> &message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

// Four digits at most, hidden, nothing to undo.
QLineEdit *staffPinField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(4);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    protectSecretField(field);
    return field;
}

QLabel *staffDialogTitle(const QString &text, QWidget *parent)
{
    QLabel *title = styledPlainLabel(text, u"headlineSmall"_s, parent);
    title->setObjectName(u"staffDialogTitle"_s);
    return title;
}

} // namespace

// ---- shared -------------------------------------------------------------------------------

StaffDialogBase::StaffDialogBase(QWidget *parent, ProviderContainer &container)
    : QDialog(parent)
    , m_container(container)
    , m_restaurantId(container.read(selectedRestaurantIdProvider))
{
    m_errorWatch = m_container.listen(
        staffProvider, [this](const StaffState *, const StaffState &) { showError(); });
}

StaffDialogBase::~StaffDialogBase()
{
    m_tasks.end();
}

void StaffDialogBase::addFooter(QVBoxLayout *layout, const QString &confirmLabel)
{
    m_error = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_error->setObjectName(u"staffDialogError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"staffDialogCancel"_s);
    m_cancel->setAutoDefault(false);
    m_confirm = makeButton(ButtonKind::filled, confirmLabel, this);
    m_confirm->setObjectName(u"staffDialogConfirm"_s);
    m_confirm->setAutoDefault(false);
    m_ring = new ProgressRing(16, 2.0, appliedTheme().colors().onPrimary, this);
    m_ring->setObjectName(u"staffDialogProgress"_s);
    m_ring->hide();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ring);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &StaffDialogBase::reject);
    showError();
}

bool StaffDialogBase::sameRestaurant()
{
    if (m_container.read(selectedRestaurantIdProvider) == m_restaurantId)
        return true;
    m_localError = restaurantChangedMessage();
    showError();
    return false;
}

void StaffDialogBase::setBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        m_localError.reset();
    m_cancel->setEnabled(!busy);
    m_confirm->setEnabled(!busy);
    m_ring->setVisible(busy);
    busyChanged(busy);
    showError();
}

void StaffDialogBase::showError()
{
    if (!m_error)
        return;
    const std::optional<QString> error =
        m_localError ? m_localError : m_container.read(staffProvider).error;
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void StaffDialogBase::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

// ---- add and edit -------------------------------------------------------------------------

StaffEditorDialog::StaffEditorDialog(QWidget *parent, ProviderContainer &container,
                                     std::optional<RestaurantStaffModel> member,
                                     bool signedInAsOwner, std::optional<QString> currency,
                                     SaveAction save)
    : StaffDialogBase(parent, container)
    , m_form(std::move(member), signedInAsOwner)
    , m_save(std::move(save))
{
    setObjectName(u"staffEditorDialog"_s);
    const QString title = m_form.adding() ? u"Add Staff"_s : u"Edit Staff"_s;
    setWindowTitle(title);
    const QWidget *window = parent ? parent->window() : nullptr;
    const bool narrow = window && window->width() < 480;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(narrow ? 16 : 40, 24, narrow ? 16 : 40, 24);
    outer->setSpacing(12);
    outer->addWidget(staffDialogTitle(title, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    QLabel *intro = styledPlainLabel(
        u"Choose a role and POS PIN for this restaurant. Employees use their own KelVra account "
        "for personal sign-in; you never need their password."_s,
        u"bodyMedium"_s, content);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto addError = [&](const QString &field, QVBoxLayout *into) {
        QLabel *label = staffFieldErrorLabel(field + u"Error"_s, content);
        m_fieldErrors.insert(field, label);
        into->addWidget(label);
    };
    auto textField = [&](const QString &name, const QString &caption, const QString &value,
                         QVBoxLayout *into) {
        into->addWidget(staffDialogCaption(caption, content));
        auto *field = new QLineEdit(value, content);
        field->setObjectName(name);
        into->addWidget(field);
        return field;
    };

    auto *names = new QHBoxLayout;
    names->setSpacing(12);
    auto *firstColumn = new QVBoxLayout;
    auto *lastColumn = new QVBoxLayout;
    m_firstName = textField(u"staffFirstName"_s, u"First Name *"_s, m_form.firstName, firstColumn);
    addError(u"firstName"_s, firstColumn);
    m_lastName = textField(u"staffLastName"_s, u"Last Name *"_s, m_form.lastName, lastColumn);
    addError(u"lastName"_s, lastColumn);
    names->addLayout(firstColumn, 1);
    names->addLayout(lastColumn, 1);
    column->addLayout(names);

    column->addWidget(staffDialogCaption(u"Role *"_s, content));
    m_role = new QComboBox(content);
    m_role->setObjectName(u"staffRole"_s);
    for (const RestaurantStaffRole role : m_form.roleChoices())
        m_role->addItem(label(role), wireText(role));
    // A role the picker does not offer (an edited chef) shows no choice and is kept.
    m_role->setCurrentIndex(int(m_form.roleChoices().indexOf(m_form.role())));
    column->addWidget(m_role);

    m_emailCaption = staffDialogCaption(m_form.emailLabel(), content);
    column->addWidget(m_emailCaption);
    m_email = new QLineEdit(m_form.email, content);
    m_email->setObjectName(u"staffEmail"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setReadOnly(m_form.emailReadOnly());
    column->addWidget(m_email);
    addError(u"email"_s, column);

    m_phone = textField(u"staffPhone"_s, u"Phone"_s, m_form.phone, column);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    column->addWidget(staffDialogCaption(u"Hourly Rate"_s, content));
    auto *rateRow = new QHBoxLayout;
    rateRow->setSpacing(0);
    QLabel *prefix = styledPlainLabel(currency.value_or(QString()) + u' ', u"bodyLarge"_s, content);
    prefix->setObjectName(u"staffRatePrefix"_s);
    rateRow->addWidget(prefix);
    m_rate = new QLineEdit(m_form.hourlyRate, content);
    m_rate->setObjectName(u"staffHourlyRate"_s);
    m_rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    rateRow->addWidget(m_rate, 1);
    column->addLayout(rateRow);
    addError(u"hourlyRate"_s, column);
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString kept = StaffEditorForm::filteredRate(text);
        if (kept != text)
            m_rate->setText(kept);
    });

    m_active = new QCheckBox(u"Active"_s, content);
    m_active->setObjectName(u"staffActive"_s);
    m_active->setChecked(m_form.isActive);
    column->addWidget(m_active);
    QLabel *activeLine = styledPlainLabel(u"Inactive staff cannot sign in to this restaurant"_s,
                                          u"bodySmall"_s, content);
    activeLine->setProperty("muted", true);
    column->addWidget(activeLine);

    m_account = new QCheckBox(u"Allow account sign-in"_s, content);
    m_account->setObjectName(u"staffAccountAccess"_s);
    m_account->setChecked(m_form.accountAccess);
    column->addWidget(m_account);
    QLabel *accountLine = styledPlainLabel(m_form.accountAccessLine(), u"bodySmall"_s, content);
    accountLine->setProperty("muted", true);
    accountLine->setWordWrap(true);
    column->addWidget(accountLine);
    connect(m_account, &QCheckBox::toggled, this, [this](bool on) {
        m_emailCaption->setText(on ? u"Email *"_s : u"Email (optional)"_s);
    });

    if (m_form.adding()) {
        column->addWidget(staffDialogCaption(u"POS PIN (optional)"_s, content));
        m_pin = staffPinField(u"staffPin"_s, content);
        column->addWidget(m_pin);
        QLabel *help = styledPlainLabel(u"4 digits; unique in this restaurant. Can be set later."_s,
                                        u"bodySmall"_s, content);
        help->setProperty("muted", true);
        column->addWidget(help);
        addError(u"pin"_s, column);
        column->addWidget(staffDialogCaption(u"Confirm POS PIN"_s, content));
        m_pinConfirmation = staffPinField(u"staffPinConfirmation"_s, content);
        column->addWidget(m_pinConfirmation);
        addError(u"pinConfirmation"_s, column);
    }
    column->addStretch(1);
    // Scrolled, never squeezed: the form keeps its fields' heights and its wrapped lines' at
    // the form's width.
    const int formWidth = narrow && window ? window->width() - 48 : 400;
    for (QLabel *line : content->findChildren<QLabel *>())
        if (line->wordWrap())
            line->setMinimumHeight(line->heightForWidth(formWidth));
    column->setSizeConstraint(QLayout::SetMinimumSize);

    addFooter(outer, m_form.adding() ? u"Add"_s : u"Save"_s);
    connect(confirmButton(), &QPushButton::clicked, this, &StaffEditorDialog::save);
    resize(narrow && window ? window->width()
                            : 480 + scroll->verticalScrollBar()->sizeHint().width(),
           window ? std::min(720, window->height() - 32) : 720);
}

StaffEditorDialog::~StaffEditorDialog()
{
    if (m_pin)
        emptySecretField(m_pin);
    if (m_pinConfirmation)
        emptySecretField(m_pinConfirmation);
}

QString StaffEditorDialog::fieldError(const QString &field) const
{
    QLabel *label = m_fieldErrors.value(field);
    return label && !label->isHidden() ? label->text() : QString();
}

void StaffEditorDialog::readFields()
{
    m_form.firstName = m_firstName->text();
    m_form.lastName = m_lastName->text();
    m_form.email = m_email->text();
    m_form.phone = m_phone->text();
    m_form.hourlyRate = m_rate->text();
    m_form.isActive = m_active->isChecked();
    m_form.accountAccess = m_account->isChecked();
    if (m_role->currentIndex() >= 0)
        m_form.setRole(m_form.roleChoices().at(m_role->currentIndex()));
    if (m_pin) {
        m_form.pin = m_pin->text();
        m_form.pinConfirmation = m_pinConfirmation->text();
    }
}

void StaffEditorDialog::showFieldErrors(const StaffEditorErrors &errors)
{
    const std::pair<const char *, const std::optional<QString> *> shown[] = {
        {"firstName", &errors.firstName},
        {"lastName", &errors.lastName},
        {"email", &errors.email},
        {"hourlyRate", &errors.hourlyRate},
        {"pin", &errors.pin},
        {"pinConfirmation", &errors.pinConfirmation},
    };
    for (const auto &[field, message] : shown)
        if (QLabel *label = m_fieldErrors.value(QString::fromLatin1(field)))
            staffShowFieldError(label, *message);
}

void StaffEditorDialog::save()
{
    if (busy())
        return;
    readFields();
    showFieldErrors(m_form.validate());
    const std::optional<CreateStaffRequest> request = m_form.request();
    m_form.pin.clear();
    m_form.pinConfirmation.clear();
    if (!request || !sameRestaurant())
        return;
    tasks().start(runSave(*request), u"[Staff] save"_s);
}

QCoro::Task<> StaffEditorDialog::runSave(CreateStaffRequest request)
{
    const TaskScope::Token open = tasks().token();
    setBusy(true);
    bool saved = false;
    try {
        auto saving = m_save(std::move(request));
        saved = co_await std::move(saving);
    } catch (...) {
        saved = false;
    }
    if (!open)
        co_return;
    setBusy(false);
    if (saved && sameRestaurant())
        accept();
}

void StaffEditorDialog::busyChanged(bool busy)
{
    for (QWidget *input : std::initializer_list<QWidget *>{m_firstName, m_lastName, m_role, m_email,
                                                           m_phone, m_rate, m_active, m_account})
        input->setEnabled(!busy);
    if (m_pin) {
        m_pin->setEnabled(!busy);
        m_pinConfirmation->setEnabled(!busy);
    }
}

// ---- PIN ----------------------------------------------------------------------------------

StaffPinDialog::StaffPinDialog(QWidget *parent, ProviderContainer &container,
                               const RestaurantStaffModel &member, PinAction setPin)
    : StaffDialogBase(parent, container)
    , m_setPin(std::move(setPin))
{
    setObjectName(u"staffPinDialog"_s);
    const QString title = member.hasPosPin() ? u"Change PIN"_s : u"Set PIN"_s;
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(8);
    outer->addWidget(staffDialogTitle(title, this));
    auto *content = new QWidget(this);
    content->setFixedWidth(300);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *text = plainLabel(u"Set a 4-digit PIN for "_s + member.fullName(), content);
    text->setObjectName(u"staffPinText"_s);
    text->setWordWrap(true);
    column->addWidget(text);

    column->addWidget(staffDialogCaption(u"PIN"_s, content));
    auto *pinRow = new QHBoxLayout;
    m_pin = staffPinField(u"staffPin"_s, content);
    pinRow->addWidget(m_pin, 1);
    m_show = new QToolButton(content);
    m_show->setObjectName(u"staffPinShow"_s);
    m_show->setAutoRaise(true);
    pinRow->addWidget(m_show);
    column->addLayout(pinRow);
    m_counter = styledPlainLabel(u"0/4"_s, u"bodySmall"_s, content);
    m_counter->setObjectName(u"staffPinCounter"_s);
    m_counter->setProperty("muted", true);
    m_counter->setAlignment(Qt::AlignRight);
    column->addWidget(m_counter);
    m_pinError = staffFieldErrorLabel(u"pinError"_s, content);
    column->addWidget(m_pinError);

    column->addWidget(staffDialogCaption(u"Confirm PIN"_s, content));
    m_confirmation = staffPinField(u"staffPinConfirmation"_s, content);
    column->addWidget(m_confirmation);
    m_confirmationError = staffFieldErrorLabel(u"pinConfirmationError"_s, content);
    column->addWidget(m_confirmationError);
    outer->addWidget(content);
    addFooter(outer, u"Save"_s);

    const auto showHidden = [this] {
        const ColorScheme &colors = appliedTheme().colors();
        m_show->setIcon(lineIcon(m_hidden ? LineIcon::eye : LineIcon::eyeOff, colors.onSurface));
        m_show->setToolTip(m_hidden ? u"Show PIN"_s : u"Hide PIN"_s);
        const QLineEdit::EchoMode mode = m_hidden ? QLineEdit::Password : QLineEdit::Normal;
        m_pin->setEchoMode(mode);
        m_confirmation->setEchoMode(mode);
    };
    showHidden();
    connect(m_show, &QToolButton::clicked, this, [this, showHidden] {
        m_hidden = !m_hidden;
        showHidden();
    });
    connect(m_pin, &QLineEdit::textChanged, this, [this](const QString &pin) {
        m_counter->setText(QString::number(pin.size()) + u"/4"_s);
    });
    connect(confirmButton(), &QPushButton::clicked, this, &StaffPinDialog::save);
}

StaffPinDialog::~StaffPinDialog()
{
    emptySecretField(m_pin);
    emptySecretField(m_confirmation);
}

void StaffPinDialog::save()
{
    if (busy())
        return;
    const StaffPinErrors errors = checkStaffPin(m_pin->text(), m_confirmation->text(), false);
    staffShowFieldError(m_pinError, errors.pin);
    staffShowFieldError(m_confirmationError, errors.confirmation);
    if (errors.any() || !sameRestaurant())
        return;
    tasks().start(runSave(m_pin->text()), u"[Staff] PIN"_s);
}

QCoro::Task<> StaffPinDialog::runSave(QString pin)
{
    const TaskScope::Token open = tasks().token();
    setBusy(true);
    bool saved = false;
    try {
        auto saving = m_setPin(std::move(pin));
        saved = co_await std::move(saving);
    } catch (...) {
        saved = false;
    }
    if (!open)
        co_return;
    setBusy(false);
    if (saved && sameRestaurant())
        accept();
}

void StaffPinDialog::busyChanged(bool busy)
{
    m_pin->setEnabled(!busy);
    m_confirmation->setEnabled(!busy);
    m_show->setEnabled(!busy);
}

// ---- invitation ---------------------------------------------------------------------------

StaffInvitationDialog::StaffInvitationDialog(QWidget *parent, ProviderContainer &container,
                                             const RestaurantStaffModel &member, bool revoke)
    : StaffDialogBase(parent, container)
    , m_staffId(member.id())
    , m_revoke(revoke)
{
    setObjectName(u"staffInvitationDialog"_s);
    const QString title = revoke ? u"Revoke invitation?"_s : u"Send invitation?"_s;
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(12);
    outer->addWidget(staffDialogTitle(title, this));
    m_text = plainLabel(staffInvitationText(member, revoke), this);
    m_text->setObjectName(u"staffInvitationText"_s);
    m_text->setWordWrap(true);
    outer->addWidget(m_text);
    if (!revoke) {
        QLabel *note = styledPlainLabel(
            u"The link expires in 7 days. Resending replaces any previous link. Email provider "
            "acceptance does not guarantee inbox delivery."_s,
            u"bodySmall"_s, this);
        note->setProperty("muted", true);
        note->setWordWrap(true);
        outer->addWidget(note);
    }
    addFooter(outer, revoke ? u"Revoke invitation"_s : u"Send invitation"_s);
    connect(confirmButton(), &QPushButton::clicked, this, &StaffInvitationDialog::confirm);
    setMinimumWidth(400);
}

StaffInvitationDialog::~StaffInvitationDialog() = default;

void StaffInvitationDialog::confirm()
{
    if (busy() || !sameRestaurant())
        return;
    tasks().start(runConfirm(), u"[Staff] invitation"_s);
}

QCoro::Task<> StaffInvitationDialog::runConfirm()
{
    const TaskScope::Token open = tasks().token();
    setBusy(true);
    const std::shared_ptr<StaffNotifier> holder = container().notifier(staffProvider);
    auto managing = holder->manageInvitation(m_staffId, m_revoke);
    const bool done = co_await std::move(managing);
    if (!open)
        co_return;
    setBusy(false);
    if (done && sameRestaurant())
        accept();
}

void StaffInvitationDialog::busyChanged(bool)
{}

// ---- openers ------------------------------------------------------------------------------

namespace {

QCoro::Task<bool> staffDialogResult(QDialog *opened)
{
    QPointer<QDialog> dialog = opened;
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace

QCoro::Task<bool> showStaffEditorDialog(QWidget *parent, ProviderContainer &container,
                                        std::optional<RestaurantStaffModel> member,
                                        bool signedInAsOwner, std::optional<QString> currency,
                                        StaffEditorDialog::SaveAction save)
{
    return staffDialogResult(new StaffEditorDialog(parent, container, std::move(member),
                                                   signedInAsOwner, std::move(currency),
                                                   std::move(save)));
}

QCoro::Task<bool> showStaffPinDialog(QWidget *parent, ProviderContainer &container,
                                     RestaurantStaffModel member, StaffPinDialog::PinAction setPin)
{
    return staffDialogResult(new StaffPinDialog(parent, container, member, std::move(setPin)));
}

QCoro::Task<bool> showStaffInvitationDialog(QWidget *parent, ProviderContainer &container,
                                            RestaurantStaffModel member, bool revoke)
{
    return staffDialogResult(new StaffInvitationDialog(parent, container, member, revoke));
}

} // namespace kelvra

#include "moc_staff_dialogs.cpp"
