#include "features/admin_settings/ui/staff_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/admin_settings_record_steps.h"
#include "foundation/config/env_config.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *staffIcon(LineIcon icon, const QColor &color, QWidget *parent, int size = 20)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

// An icon and a short text in an outlined pill.
QWidget *staffChip(LineIcon icon, const QColor &color, const QString &text, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"staffChip"_s);
    chip->setStyleSheet(u"QFrame#staffChip { border: 1px solid %1; border-radius: 10px; }"_s.arg(
        appliedTheme().colors().outline.name()));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(staffIcon(icon, color, chip, 16));
    row->addWidget(styledPlainLabel(text, u"labelSmall"_s, chip));
    return chip;
}

QWidget *staffRoleChip(const QString &role, QWidget *parent)
{
    QWidget *chip = staffChip(LineIcon::badge, appliedTheme().colors().primary,
                              staffRoleShortLabel(role), parent);
    chip->setProperty("role", role);
    return chip;
}

QWidget *staffPinChip(bool set, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    return set ? staffChip(LineIcon::checkCircle, colors.primary, u"Set"_s, parent)
               : staffChip(LineIcon::blocked, colors.outline, u"Not set"_s, parent);
}

QLabel *staffPermissionIcon(bool on, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QLabel *icon = on ? staffIcon(LineIcon::checkCircle, colors.primary, parent, 22)
                      : staffIcon(LineIcon::blocked, colors.outline, parent, 22);
    icon->setProperty("granted", on);
    return icon;
}

} // namespace

QString staffAuthService()
{
    return staffAuthServiceName(EnvConfig::current().authBaseUrl);
}

StaffSettingsPanel::StaffSettingsPanel(const Json &sectionData, const Json &currentStaff,
                                       StaffPanelActions actions, QWidget *parent)
    : QWidget(parent)
    , m_members(staffMembers(sectionData))
    , m_currentId(staffMemberId(currentStaff))
    , m_actions(std::move(actions))
{
    setObjectName(u"staffSettingsPanel"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(staffIcon(LineIcon::badge, colors.primary, card));
    header->addWidget(styledPlainLabel(u"Staff"_s, u"titleSmall"_s, card));
    QWidget *total = staffChip(LineIcon::people, colors.primary,
                               QString::number(staffTotal(sectionData)) + u" total"_s, card);
    total->setObjectName(u"staffTotal"_s);
    header->addWidget(total);
    header->addStretch(1);
    QPushButton *create =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::personAdd, colors.onPrimary),
                   u"New Staff Member"_s, card);
    create->setObjectName(u"staffCreate"_s);
    create->setEnabled(static_cast<bool>(m_actions.create));
    if (m_actions.create)
        connect(create, &QPushButton::clicked, this, m_actions.create);
    header->addWidget(create);
    column->addLayout(header);

    m_search = new QLineEdit(card);
    m_search->setObjectName(u"staffSearch"_s);
    m_search->setPlaceholderText(u"Search staff"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this] { showRows(); });
    column->addWidget(m_search);
    m_rowsHost = new QVBoxLayout;
    column->addLayout(m_rowsHost);
    showRows();
}

void StaffSettingsPanel::showRows()
{
    if (m_rows) {
        m_rows->hide();
        m_rows->deleteLater();
        m_rows = nullptr;
    }
    const ColorScheme &colors = appliedTheme().colors();
    const QList<Json> shown = filterStaff(m_members, m_search->text());
    if (shown.isEmpty()) {
        auto *empty = new QFrame(this);
        empty->setObjectName(u"staffEmpty"_s);
        empty->setStyleSheet(
            u"QFrame#staffEmpty { border: 1px solid %1; border-radius: 12px; background: %2; }"_s
                .arg(colors.outline.name(), colors.surfaceContainerHighest.name()));
        auto *row = new QHBoxLayout(empty);
        row->setContentsMargins(16, 16, 16, 16);
        row->addWidget(staffIcon(LineIcon::badge, colors.onSurfaceVariant, empty));
        row->addWidget(styledPlainLabel(u"No staff members found"_s, u"titleSmall"_s, empty), 1);
        m_rows = empty;
        m_rowsHost->addWidget(empty);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"staffTable"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *table = new QWidget(scroll);
    auto *grid = new QGridLayout(table);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    const QStringList headings{u"Name"_s,      u"Email"_s,          u"Role"_s,    u"POS PIN"_s,
                               u"Discounts"_s, u"Price Override"_s, u"Refunds"_s, u"Actions"_s};
    for (int c = 0; c < headings.size(); ++c)
        grid->addWidget(styledPlainLabel(headings[c], u"labelMedium"_s, table), 0, c);
    int row = 1;
    for (const Json &member : shown) {
        const StaffMemberView shownMember = staffMemberView(member);
        const QString &name = shownMember.name;
        const QString &email = shownMember.email;
        QLabel *nameLabel = plainLabel(name.isEmpty() ? u"-"_s : name, table);
        nameLabel->setObjectName(u"staffName"_s);
        grid->addWidget(nameLabel, row, 0);
        grid->addWidget(plainLabel(email.isEmpty() ? u"-"_s : email, table), row, 1);
        grid->addWidget(staffRoleChip(staffRole(member), table), row, 2);
        grid->addWidget(staffPinChip(shownMember.hasPin, table), row, 3);
        int column = 4;
        for (const bool on : {shownMember.canApplyDiscounts, shownMember.canOverridePrice,
                              shownMember.canProcessRefunds})
            grid->addWidget(staffPermissionIcon(on, table), row, column++);
        auto *buttons = new QHBoxLayout;
        QPushButton *edit = makeButton(ButtonKind::text, lineIcon(LineIcon::edit, colors.primary),
                                       QString(), table);
        edit->setObjectName(u"staffEdit"_s);
        edit->setToolTip(u"Edit"_s);
        edit->setEnabled(static_cast<bool>(m_actions.edit));
        if (m_actions.edit)
            connect(edit, &QPushButton::clicked, this,
                    [edit = m_actions.edit, member] { edit(member); });
        QPushButton *remove =
            makeButton(ButtonKind::text, lineIcon(LineIcon::bin, colors.error), QString(), table);
        remove->setObjectName(u"staffDelete"_s);
        remove->setToolTip(u"Delete"_s);
        // Nobody removes their own entry.
        const bool own = staffMemberId(member) == m_currentId;
        remove->setEnabled(static_cast<bool>(m_actions.remove) && !own);
        if (m_actions.remove && !own)
            connect(remove, &QPushButton::clicked, this,
                    [remove = m_actions.remove, member] { remove(member); });
        buttons->addWidget(edit);
        buttons->addWidget(remove);
        grid->addLayout(buttons, row, 7);
        ++row;
    }
    grid->setColumnStretch(headings.size(), 1);
    scroll->setWidget(table);
    scroll->setMinimumHeight(table->sizeHint().height() + 24);
    m_rows = scroll;
    m_rowsHost->addWidget(scroll);
}

StaffMemberEditorDialog::StaffMemberEditorDialog(const std::optional<Json> &member,
                                                 const QString &authService, QWidget *parent)
    : QDialog(parent)
    , m_draft(StaffDraft::from(member))
    , m_authService(authService)
{
    setObjectName(u"staffEditorDialog"_s);
    const QString title = m_draft.editing ? u"Edit Staff Member"_s : u"New Staff Member"_s;
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(title, u"titleMedium"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(scroll);
    const int windowWidth = parent && parent->window() ? parent->window()->width() : 1000;
    m_content->setFixedWidth(std::clamp(windowWidth - 96, 280, 920));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    scroll->setWidget(m_content);
    scroll->setMinimumWidth(m_content->width() + 20);
    scroll->setMinimumHeight(520);
    column->addWidget(scroll);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_submit = makeButton(ButtonKind::filled,
                          m_draft.editing ? u"Save changes"_s : u"Create staff member"_s, this);
    m_submit->setObjectName(u"staffSubmit"_s);
    buttons->addButton(m_submit, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    buildSections();
}

QCheckBox *StaffMemberEditorDialog::permissionSwitch(const QString &key) const
{
    if (!m_sections)
        return nullptr;
    for (QCheckBox *box : m_sections->findChildren<QCheckBox *>()) {
        if (box->property("permission").toString() == key)
            return box;
    }
    return nullptr;
}

void StaffMemberEditorDialog::buildSections()
{
    if (m_error) {
        m_error->hide();
        m_error->deleteLater();
        m_error = nullptr;
    }
    if (m_sections) {
        m_sections->hide();
        m_sections->deleteLater();
    }
    if (!m_errorText.isEmpty()) {
        m_error = new ErrorBanner(m_errorText, m_content);
        m_column->insertWidget(0, m_error);
    }
    m_sections = new QWidget(m_content);
    auto *cards = new QVBoxLayout(m_sections);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    m_column->addWidget(m_sections);

    const int contentWidth = m_content->width();
    const int width = contentWidth >= 700 ? std::clamp((contentWidth - 48) / 2, 280, 420)
                                          : std::clamp(contentWidth - 32, 248, 420);
    const auto field = [&](QLineEdit *&editor, const QString &label, const QString &text,
                           DialogTextFieldOptions options) -> QWidget * {
        editor = new QLineEdit(text);
        options.width = width;
        return new DialogTextField(editor, label, std::move(options), m_sections);
    };
    const bool allPermissions = staffRoleHasAllPermissions(m_draft.role);

    // Who the member is.
    DialogTextFieldOptions nameOptions;
    nameOptions.onChanged = [this](QString text) { m_draft.name = std::move(text); };
    QWidget *name = field(m_name, u"Name"_s, m_draft.name, nameOptions);
    m_name->setObjectName(u"staffNameField"_s);
    const QString managed = u"Managed by "_s + m_authService +
                            u". Ask this staff member to change it in their account profile."_s;
    DialogTextFieldOptions emailOptions;
    emailOptions.onChanged = [this](QString text) { m_draft.email = std::move(text); };
    if (m_draft.managedIdentity)
        emailOptions.helperText = managed;
    QWidget *email = field(m_email, u"Email address"_s, m_draft.email, emailOptions);
    m_email->setObjectName(u"staffEmailField"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    DialogTextFieldOptions phoneOptions;
    phoneOptions.onChanged = [this](QString text) { m_draft.phone = std::move(text); };
    if (m_draft.managedIdentity)
        phoneOptions.helperText = managed;
    QWidget *phone = field(m_phone, u"Phone"_s, m_draft.phone, phoneOptions);
    m_phone->setObjectName(u"staffPhoneField"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->setEnabled(!m_draft.managedIdentity);
    m_phone->setEnabled(!m_draft.managedIdentity);
    std::optional<QString> about;
    if (!m_draft.editing)
        about = u"The new staff member will sign in with their "_s + m_authService +
                u" account. Ask them to sign up using the same email or phone below \u2014 their "
                u"store will appear on first login."_s;
    cards->addWidget(new DialogSectionCard(contentWidth, u"Staff Information"_s, about,
                                           {name, email, phone}, m_sections));

    // The role, whose defaults replace every permission.
    auto *roleField = new QWidget(m_sections);
    roleField->setFixedWidth(width);
    auto *roleColumn = new QVBoxLayout(roleField);
    roleColumn->setContentsMargins(0, 0, 0, 0);
    roleColumn->addWidget(styledPlainLabel(u"Role"_s, u"labelMedium"_s, roleField));
    m_role = new QComboBox(roleField);
    m_role->setObjectName(u"staffRole"_s);
    for (const StaffRoleInfo &role : staffRoles())
        m_role->addItem(role.longLabel, role.key);
    m_role->setCurrentIndex(std::max(0, m_role->findData(m_draft.role)));
    roleColumn->addWidget(m_role);
    QLabel *roleHelp = styledPlainLabel(
        u"Select the role that best matches this staff member's responsibilities"_s, u"bodySmall"_s,
        roleField);
    roleHelp->setWordWrap(true);
    roleColumn->addWidget(roleHelp);
    connect(m_role, &QComboBox::activated, this, [this](int index) {
        m_draft.chooseRole(m_role->itemData(index).toString());
        QTimer::singleShot(0, this, [this] { buildSections(); });
    });
    cards->addWidget(new DialogSectionCard(contentWidth, u"Role & Permissions"_s,
                                           u"Assign a role to control what this staff member can "
                                           u"access"_s,
                                           {roleField}, m_sections));

    const auto switches = [&](StaffPermissionGroup group) {
        QList<QWidget *> controls;
        for (const StaffPermission &permission : staffPermissions()) {
            if (permission.group != group)
                continue;
            const QString key = permission.key;
            auto *tile = new DialogSwitch(
                permission.label, m_draft.permissionSubtitle(permission),
                m_draft.permissionShownOn(permission),
                [this, key](bool on) {
                    m_draft.setPermission(key, on);
                    // The report switches follow "Can View Reports (all)".
                    if (key == u"can_view_reports"_s)
                        QTimer::singleShot(0, this, [this] { buildSections(); });
                },
                width, m_sections);
            tile->toggle()->setProperty("permission", key);
            tile->toggle()->setEnabled(!m_draft.permissionLocked(permission));
            controls << tile;
        }
        return controls;
    };

    // Access at the till, the PIN and the discount limit.
    DialogTextFieldOptions pinOptions;
    pinOptions.numeric = true;
    pinOptions.helperText =
        m_draft.editing ? u"Enter a new 4 digit PIN, or leave blank to keep current access."_s
                        : u"Staff can use this PIN for quick login at the POS terminal."_s;
    pinOptions.onChanged = [this](QString text) { m_draft.pin = std::move(text); };
    QList<QWidget *> posControls{field(m_pin, u"POS PIN"_s, m_draft.pin, pinOptions)};
    m_pin->setObjectName(u"staffPinField"_s);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(4);
    m_pin->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,4}"_s), m_pin));
    m_removePin = nullptr;
    if (m_draft.editing && m_draft.hadPin) {
        m_removePin = new QCheckBox(u"Remove current POS PIN"_s, m_sections);
        m_removePin->setObjectName(u"staffRemovePin"_s);
        m_removePin->setChecked(m_draft.removePin);
        connect(m_removePin, &QCheckBox::toggled, this, [this](bool on) {
            m_draft.setRemovePin(on);
            if (on)
                m_pin->clear();
        });
        posControls << m_removePin;
    }
    posControls << switches(StaffPermissionGroup::pos);
    DialogTextFieldOptions discountOptions;
    discountOptions.numeric = true;
    discountOptions.suffixText = u"%"_s;
    discountOptions.helperText = allPermissions
                                     ? u"Store owners and admins have all POS permissions"_s
                                     : u"Maximum discount percentage this staff can apply"_s;
    discountOptions.onChanged = [this](QString text) { m_draft.maxDiscount = std::move(text); };
    posControls << field(m_discount, u"Maximum Discount %"_s, m_draft.maxDiscount, discountOptions);
    m_discount->setObjectName(u"staffDiscountField"_s);
    m_discount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), m_discount));
    m_discount->setEnabled(!allPermissions);
    cards->addWidget(new DialogSectionCard(
        contentWidth, u"POS Access"_s, u"Configure Point of Sale access for this staff member"_s,
        posControls, m_sections));
    cards->addWidget(new DialogSectionCard(
        contentWidth, u"Reports Access"_s,
        u"Grant per-category access. Turning on \"Can View Reports (all)\" above overrides these "
        u"and unlocks every report."_s,
        switches(StaffPermissionGroup::reports), m_sections));
    cards->addWidget(new DialogSectionCard(contentWidth, u"Inventory & Catalog"_s, std::nullopt,
                                           switches(StaffPermissionGroup::inventory), m_sections));
}

void StaffMemberEditorDialog::submit()
{
    std::variant<Json, QString> outcome = m_draft.submit();
    if (const QString *refused = std::get_if<QString>(&outcome)) {
        m_errorText = *refused;
        buildSections();
        return;
    }
    m_result = std::get<Json>(std::move(outcome));
    accept();
}

QCoro::Task<> showStaffSignUpDialog(QPointer<QWidget> panel, QString email, QString name,
                                    QString phone)
{
    if (!panel)
        co_return;
    const ColorScheme &colors = appliedTheme().colors();
    const QString service = staffAuthService();
    const QString who = name.trimmed().isEmpty() ? u"This staff member"_s : name.trimmed();
    auto *dialog = new QDialog(panel->window());
    dialog->setObjectName(u"staffSignUpDialog"_s);
    dialog->setWindowTitle(u"Ask them to sign up"_s);
    auto *column = new QVBoxLayout(dialog);
    auto *header = new QHBoxLayout;
    header->addWidget(staffIcon(LineIcon::mailCheck, colors.primary, dialog, 24));
    header->addWidget(styledPlainLabel(u"Ask them to sign up"_s, u"titleMedium"_s, dialog), 1);
    column->addLayout(header);
    const auto paragraph = [&](const QString &text, const QString &style) {
        QLabel *label = styledPlainLabel(text, style, dialog);
        label->setWordWrap(true);
        column->addWidget(label);
    };
    paragraph(who + u" has been added to the store, but they still need to create their "_s +
                  service + u" login before they can sign in."_s,
              u"bodyMedium"_s);
    paragraph(u"Ask them to open the POS app and tap \"Sign up\", using the exact same details you "
              u"just entered:"_s,
              u"bodyMedium"_s);
    const auto detail = [&](LineIcon icon, const QString &text) {
        if (text.trimmed().isEmpty())
            return;
        auto *row = new QHBoxLayout;
        row->addWidget(staffIcon(icon, colors.primary, dialog));
        QLabel *value = styledPlainLabel(text.trimmed(), u"bodyMedium"_s, dialog);
        value->setObjectName(u"staffSignUpDetail"_s);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(value, 1);
        column->addLayout(row);
    };
    detail(LineIcon::envelope, email);
    detail(LineIcon::telephone, phone);
    paragraph(u"The store will appear in their account automatically on first login. If they "
              u"already have a "_s +
                  service +
                  u" account with this email or phone, they can just sign in \u2014 no sign-up "
                  u"needed."_s,
              u"bodySmall"_s);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *done = makeButton(ButtonKind::filled, u"Got it"_s, dialog);
    done->setObjectName(u"staffSignUpDone"_s);
    buttons->addButton(done, QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    const QPointer<QDialog> held(dialog);
    co_await showModal(dialog);
    if (held)
        held->deleteLater();
}

QCoro::Task<> createStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller)
{
    if (!panel)
        co_return;
    auto asking = askAdminSettingsRecord(
        new StaffMemberEditorDialog(std::nullopt, staffAuthService(), panel->window()));
    const std::optional<Json> body = co_await std::move(asking);
    if (!panel || !body)
        co_return;
    const StaffMemberView created = staffMemberView(*body);
    const QString email = created.email;
    const QString name = created.name;
    const QString phone = created.phone;
    auto creating = controller->createStaff(*body, [panel, email, name, phone]() -> QCoro::Task<> {
        return showStaffSignUpDialog(panel, email, name, phone);
    });
    co_await std::move(creating);
}

QCoro::Task<> editStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller,
                              Json member)
{
    const QString staffId = staffMemberId(member);
    if (!panel || staffId.isEmpty())
        co_return;
    auto reading = controller->readStaffForEdit(member);
    const Json fresh = co_await std::move(reading);
    if (!panel)
        co_return;
    auto asking = askAdminSettingsRecord(
        new StaffMemberEditorDialog(fresh, staffAuthService(), panel->window()));
    const std::optional<Json> result = co_await std::move(asking);
    if (!panel || !result)
        co_return;
    auto updating = controller->updateStaff(staffId, *result);
    co_await std::move(updating);
}

QCoro::Task<> deleteStaffMember(QPointer<QWidget> panel, AdminSettingsPanelController *controller,
                                Json member)
{
    const QString staffId = staffMemberId(member);
    if (!panel || staffId.isEmpty())
        co_return;
    const QString name = staffMemberView(member).name.trimmed();
    auto deleting = confirmAdminSettingsRecord(
        panel, u"Delete Staff Member"_s,
        u"Remove "_s + (name.isEmpty() ? u"this staff member"_s : name) + u" from this store?"_s,
        u"Delete"_s, [controller, staffId] { return controller->deleteStaff(staffId); });
    co_await std::move(deleting);
}

} // namespace kelvra

#include "moc_staff_settings_panel.cpp"
