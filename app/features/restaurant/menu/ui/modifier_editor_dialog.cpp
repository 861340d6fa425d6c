#include "features/restaurant/menu/ui/modifier_editor_dialog.h"

#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kModifierEditorFormWidth = 520;

QLabel *modifierEditorMuted(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setWordWrap(true);
    return label;
}

QLabel *modifierEditorFieldError(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void modifierEditorShowError(QLabel *label, QWidget *field, const std::optional<QString> &message)
{
    if (!label)
        return;
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
    setStyleProperty(field, "error", message.has_value());
}

// A check box with its title and, under it, a muted line.
QCheckBox *modifierEditorCheck(QVBoxLayout *column, const QString &title, const QString &subtitle,
                               const QString &objectName, QWidget *parent)
{
    auto *box = new QCheckBox(withoutMnemonic(title), parent);
    box->setObjectName(objectName);
    column->addWidget(box);
    if (!subtitle.isEmpty()) {
        QLabel *line = modifierEditorMuted(subtitle, parent);
        line->setContentsMargins(28, 0, 0, 0);
        column->addWidget(line);
    }
    return box;
}

} // namespace

ModifierEditorDialog::ModifierEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<ModifierGroupModel> group,
                                           std::optional<ModifierModel> option, bool optionMode)
    : QDialog(parent)
    , m_controller(container)
    , m_form(std::move(group), std::move(option), optionMode)
    , m_restaurant(container.read(selectedRestaurantIdProvider))
{
    setObjectName(u"modifierEditorDialog"_s);
    setWindowTitle(m_form.title());
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 20, 0, 12);
    outer->setSpacing(12);
    QLabel *title = plainLabel(m_form.title(), this);
    title->setObjectName(u"modifierEditorTitle"_s);
    title->setProperty("textStyle", u"headlineSmall"_s);
    title->setContentsMargins(24, 0, 24, 0);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setFixedWidth(kModifierEditorFormWidth + 48);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 0, 24, 8);
    column->setSpacing(6);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_error = plainLabel(QString(), body);
    m_error->setObjectName(u"modifierEditorError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    m_name =
        addField(column, m_form.nameLabel(), u"modifierEditorName"_s, m_form.name(), &m_nameError);
    m_name->setPlaceholderText(m_form.nameHint());
    m_name->setMaxLength(ModifierEditorForm::kNameMaxLength);
    m_nameCounter = modifierEditorMuted(QString(), body);
    m_nameCounter->setObjectName(u"modifierEditorNameCounter"_s);
    m_nameCounter->setAlignment(Qt::AlignRight);
    column->insertWidget(column->indexOf(m_name) + 1, m_nameCounter);
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.setName(text);
        m_nameCounter->setText(QString::number(text.size()) + u"/"_s +
                               QString::number(ModifierEditorForm::kNameMaxLength));
    });
    m_nameCounter->setText(QString::number(m_name->text().size()) + u"/"_s +
                           QString::number(ModifierEditorForm::kNameMaxLength));

    if (m_form.optionMode()) {
        m_price = addField(column, u"Additional price"_s, u"modifierEditorPrice"_s, m_form.price(),
                           &m_priceError, u"Use 0 for no additional charge."_s);
        m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(m_price, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_form.setPrice(text); });
        m_position = addField(column, u"Display position"_s, u"modifierEditorPosition"_s,
                              m_form.position(), &m_positionError);
        m_position->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(m_position, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_form.setPosition(text); });
        column->addSpacing(6);
        m_default =
            modifierEditorCheck(column, u"Selected by default"_s,
                                u"Defaults apply in display order, up to the group maximum."_s,
                                u"modifierEditorDefault"_s, body);
        m_default->setChecked(m_form.isDefault());
        connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_form.setDefault(on); });
        m_available = modifierEditorCheck(column, u"Available to order"_s, QString(),
                                          u"modifierEditorAvailable"_s, body);
        m_available->setChecked(m_form.available());
        connect(m_available, &QCheckBox::toggled, this,
                [this](bool on) { m_form.setAvailable(on); });
        m_inputs = {m_name, m_price, m_position, m_default, m_available};
    } else {
        QLabel *modeLabel = plainLabel(u"Selection mode"_s, body);
        modeLabel->setProperty("textStyle", u"labelMedium"_s);
        column->addWidget(modeLabel);
        m_mode = new QComboBox(body);
        m_mode->setObjectName(u"modifierEditorMode"_s);
        m_mode->addItem(ModifierEditorForm::singleChoiceLabel());
        m_mode->addItem(ModifierEditorForm::multipleChoicesLabel());
        m_mode->setCurrentIndex(m_form.single() ? 0 : 1);
        modeLabel->setBuddy(m_mode);
        column->addWidget(m_mode);
        column->addSpacing(6);
        m_minimum = addField(column, u"Minimum selections"_s, u"modifierEditorMinimum"_s,
                             m_form.minimum(), &m_minimumError);
        m_minimum->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(m_minimum, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_form.setMinimum(text); });
        m_maximum =
            addField(column, u"Maximum selections"_s, u"modifierEditorMaximum"_s, m_form.maximum(),
                     &m_maximumError, u"Leave blank for no limit in multiple-choice mode."_s);
        m_maximum->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(m_maximum, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_form.setMaximum(text); });
        column->addSpacing(6);
        m_required =
            modifierEditorCheck(column, u"Required"_s, u"Staff must select at least one option."_s,
                                u"modifierEditorRequired"_s, body);
        m_required->setChecked(m_form.required());
        connect(m_required, &QCheckBox::toggled, this, [this](bool on) {
            m_form.setRequired(on);
            showForm();
        });
        connect(m_mode, &QComboBox::activated, this, [this](int index) {
            m_form.setSingle(index == 0);
            showForm();
        });
        column->addSpacing(6);
        column->addWidget(modifierEditorMuted(
            u"Save the group, add its options, then assign it to menu items."_s, body));
        m_inputs = {m_name, m_mode, m_minimum, m_maximum, m_required};
    }
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"modifierEditorCancel"_s);
    m_cancel->setAutoDefault(false);
    m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
    m_save->setObjectName(u"modifierEditorSave"_s);
    m_save->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_save);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &ModifierEditorDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ModifierEditorDialog::save);

    // A switch says so at once; Save checks again before sending.
    m_restaurantWatch = container.listen(
        selectedRestaurantIdProvider, [this](const auto *, const std::optional<QString> &now) {
            if (now == m_restaurant || m_saving)
                return;
            m_errorText = ModifierManagementController::editorRestaurantChangedText();
            refresh();
        });

    const int height = std::min(body->sizeHint().height() + 140,
                                parent ? std::max(parent->window()->height() - 40, 320) : 720);
    resize(kModifierEditorFormWidth + 64, height);
    refresh();
}

ModifierEditorDialog::~ModifierEditorDialog()
{
    m_tasks.end();
}

QLineEdit *ModifierEditorDialog::addField(QVBoxLayout *column, const QString &label,
                                          const QString &objectName, const QString &text,
                                          QLabel **error, const QString &note)
{
    QWidget *parent = column->parentWidget();
    QLabel *caption = plainLabel(label, parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    column->addWidget(field);
    *error = modifierEditorFieldError(parent);
    column->addWidget(*error);
    if (!note.isEmpty())
        column->addWidget(modifierEditorMuted(note, parent));
    return field;
}

// Puts the form's texts back into the selection fields after a mode or Required change.
void ModifierEditorDialog::showForm()
{
    if (m_minimum && m_minimum->text() != m_form.minimum())
        m_minimum->setText(m_form.minimum());
    if (m_maximum && m_maximum->text() != m_form.maximum())
        m_maximum->setText(m_form.maximum());
    refresh();
}

void ModifierEditorDialog::refresh()
{
    for (QWidget *input : std::as_const(m_inputs))
        input->setEnabled(!m_saving);
    if (m_maximum)
        m_maximum->setEnabled(!m_saving && !m_form.single());
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    m_save->setText(m_saving ? u"Saving..."_s : u"Save"_s);
}

void ModifierEditorDialog::save()
{
    if (m_saving)
        return;
    const ModifierEditorForm::Checks checks = m_form.check();
    modifierEditorShowError(m_nameError, m_name, checks.name);
    modifierEditorShowError(m_priceError, m_price, checks.price);
    modifierEditorShowError(m_positionError, m_position, checks.position);
    modifierEditorShowError(m_minimumError, m_minimum, checks.minimum);
    modifierEditorShowError(m_maximumError, m_maximum, checks.maximum);
    if (!checks.passed())
        return;
    m_saving = true;
    m_errorText.reset();
    refresh();
    m_tasks.start(runSave(), u"[ModifierEditor] save"_s);
}

QCoro::Task<> ModifierEditorDialog::runSave()
{
    const TaskScope::Token open = m_tasks.token();
    auto saving = m_controller.save(m_form, m_restaurant);
    const ModifierEditorOutcome outcome = co_await std::move(saving);
    if (!open)
        co_return;
    m_saving = false;
    if (outcome.saved) {
        accept();
        co_return;
    }
    m_errorText = outcome.error;
    refresh();
}

void ModifierEditorDialog::reject()
{
    // While a save runs neither Cancel nor Escape closes the dialog.
    if (m_saving)
        return;
    QDialog::reject();
}

QCoro::Task<bool> showModifierEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<ModifierGroupModel> group,
                                           std::optional<ModifierModel> option, bool optionMode)
{
    QPointer<ModifierEditorDialog> dialog = new ModifierEditorDialog(
        parent, container, std::move(group), std::move(option), optionMode);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return code == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_modifier_editor_dialog.cpp"
