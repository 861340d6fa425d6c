#include "features/restaurant/menu/ui/menu_editor_dialogs.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtGui/QShowEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuEditorWidth = 480;
constexpr int kCategoryEditorWidth = 420;

QLineEdit *menuEditorLine(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    return field;
}

} // namespace

// ---- menu ----------------------------------------------------------------------------------

MenuEditorDialog::MenuEditorDialog(QWidget *parent, ProviderContainer &container,
                                   std::optional<RestaurantMenuModel> menu)
    : MenuSaveDialog(parent, container, u"[MenuEditor] save"_s)
    , m_form(std::move(menu))
{
    setObjectName(u"menuEditorDialog"_s);
    setModal(true);
    const MenuDialogFrame frame = buildMenuDialogFrame(this, m_form.title(), kMenuEditorWidth);
    QVBoxLayout *column = frame.column;
    QWidget *body = frame.body;

    m_name = menuEditorLine(m_form.name, u"menuEditorName"_s, body);
    addMenuDialogField(column, u"Name"_s, m_name, u"e.g. Breakfast, Lunch, Dinner, Drinks"_s,
                       &m_nameError);
    m_nameError->setObjectName(u"menuEditorNameError"_s);

    m_type = new QComboBox(body);
    m_type->setObjectName(u"menuEditorType"_s);
    for (MenuType type : allMenuTypes())
        m_type->addItem(menuTypeLabel(type), static_cast<int>(type));
    m_type->setCurrentIndex(static_cast<int>(allMenuTypes().indexOf(m_form.type)));
    addMenuDialogField(column, u"Menu type"_s, m_type,
                       u"Groups items by day-part or occasion. Required."_s);

    m_description = menuDialogTwoLines(m_form.description, u"menuEditorDescription"_s, body);
    addMenuDialogField(column, u"Description (optional)"_s, m_description);

    // Published sits directly under Active; the schedule's heading 8 below them.
    auto *switches = new QVBoxLayout;
    switches->setSpacing(0);
    column->addLayout(switches);
    m_active = addMenuDialogSwitch(
        switches, u"Active"_s, u"Inactive menus are hidden from the POS."_s, u"menuEditorActive"_s);
    m_published = addMenuDialogSwitch(switches, u"Published"_s,
                                      u"Only published menus are served to guests / online."_s,
                                      u"menuEditorPublished"_s);
    m_active->setChecked(m_form.isActive);
    m_published->setChecked(m_form.isPublished);
    switches->addSpacing(8);

    m_scheduleToggle = makeButton(ButtonKind::text, u"Availability schedule"_s, body);
    m_scheduleToggle->setObjectName(u"menuEditorScheduleToggle"_s);
    m_scheduleToggle->setCheckable(true);
    m_scheduleToggle->setAutoDefault(false);
    switches->addWidget(m_scheduleToggle, 0, Qt::AlignLeft);
    switches->addWidget(
        menuDialogMutedLine(u"Optional — leave blank for always available."_s, body));

    m_schedule = new QWidget(body);
    m_schedule->setObjectName(u"menuEditorSchedule"_s);
    auto *schedule = new QVBoxLayout(m_schedule);
    schedule->setContentsMargins(0, 0, 0, 0);
    schedule->setSpacing(12);
    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    schedule->addLayout(times);
    auto timeField = [&](const QString &caption, const QString &hint, const QString &text,
                         const QString &objectName) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(4);
        QLabel *title = plainLabel(caption, m_schedule);
        title->setProperty("textStyle", u"labelMedium"_s);
        QLineEdit *field = menuEditorLine(text, objectName, m_schedule);
        field->setPlaceholderText(hint);
        field->setAccessibleName(caption);
        field->setInputMethodHints(Qt::ImhTime | Qt::ImhDate);
        title->setBuddy(field);
        cell->addWidget(title);
        cell->addWidget(field);
        times->addLayout(cell, 1);
        return field;
    };
    m_start = timeField(u"Start (HH:mm)"_s, u"06:00"_s, m_form.startTime, u"menuEditorStart"_s);
    m_end = timeField(u"End (HH:mm)"_s, u"11:00"_s, m_form.endTime, u"menuEditorEnd"_s);
    auto *dayRow = new QWidget(m_schedule);
    auto *days = new MenuDialogFlowLayout(dayRow, 6);
    for (const QString &day : menuEditorWeekDays()) {
        QPushButton *chip = menuDialogChip(menuEditorDayLabel(day), dayRow);
        chip->setObjectName(u"menuEditorDay_"_s + day);
        chip->setChecked(m_form.hasDay(day));
        connect(chip, &QPushButton::toggled, this,
                [this, day](bool on) { m_form.setDay(day, on); });
        days->addWidget(chip);
        m_dayChips.append(chip);
    }
    schedule->addWidget(dayRow);
    column->addWidget(m_schedule);
    column->addStretch(1);

    addSaveActions(frame.actions, m_form.saveLabel(), u"menuEditorCancel"_s, u"menuEditorSave"_s);

    m_inputs = {m_name,      m_type,           m_description, m_active,
                m_published, m_scheduleToggle, m_start,       m_end};
    for (QPushButton *chip : m_dayChips)
        m_inputs.append(chip);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.name = t; });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_type->setFocus(); });
    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        // No choice counts as all day.
        m_form.type = index >= 0 ? allMenuTypes().value(index, MenuType::allDay) : MenuType::allDay;
    });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_form.description = m_description->toPlainText(); });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form.isActive = on; });
    connect(m_published, &QCheckBox::toggled, this, [this](bool on) { m_form.isPublished = on; });
    connect(m_start, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.startTime = t; });
    connect(m_end, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.endTime = t; });
    connect(m_scheduleToggle, &QPushButton::toggled, this, &MenuEditorDialog::setScheduleOpen);

    m_scheduleToggle->setChecked(m_form.scheduleOpen);
    setScheduleOpen(m_form.scheduleOpen);
    fitMenuDialog(this, frame);
}

MenuEditorDialog::~MenuEditorDialog() = default;

void MenuEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
}

void MenuEditorDialog::setScheduleOpen(bool open)
{
    m_form.scheduleOpen = open;
    m_scheduleToggle->setIcon(menuDialogExpandIcon(open));
    m_schedule->setVisible(open);
}

bool MenuEditorDialog::readyToSave()
{
    const std::optional<QString> nameError = MenuEditorForm::nameError(m_form.name);
    showMenuDialogError(m_nameError, m_name, nameError);
    return !nameError;
}

QCoro::Task<MenuDialogSaveOutcome> MenuEditorDialog::sendForm()
{
    return MenuEditorForm::save(m_container, m_openedFor, m_form);
}

// ---- category ------------------------------------------------------------------------------

CategoryEditorDialog::CategoryEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuCategoryModel> category)
    : MenuSaveDialog(parent, container, u"[CategoryEditor] save"_s)
    , m_form(std::move(category), container.read(menuAdminProvider).menus)
{
    setObjectName(u"categoryEditorDialog"_s);
    setModal(true);
    const MenuDialogFrame frame = buildMenuDialogFrame(this, m_form.title(), kCategoryEditorWidth);
    QVBoxLayout *column = frame.column;
    QWidget *body = frame.body;

    switch (m_form.menuField()) {
    case CategoryEditorForm::MenuField::dropDown: {
        m_menuBox = new QComboBox(body);
        m_menuBox->setObjectName(u"categoryEditorMenu"_s);
        int chosen = 0;
        const QList<CategoryMenuChoice> choices = m_form.menuChoices();
        for (qsizetype i = 0; i < choices.size(); ++i) {
            const CategoryMenuChoice &choice = choices.at(i);
            m_menuBox->addItem(choice.label, choice.id ? QVariant(*choice.id) : QVariant());
            if (choice.id == m_form.chosenMenuId)
                chosen = static_cast<int>(i);
        }
        m_menuBox->setCurrentIndex(chosen);
        addMenuDialogField(column, u"Menu"_s, m_menuBox,
                           m_form.showsMoveNote()
                               ? u"Changing the menu moves this category and all its items."_s
                               : QString());
        connect(m_menuBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            const QVariant id = m_menuBox->itemData(index);
            m_form.chosenMenuId =
                id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
        });
        m_inputs.append(m_menuBox);
        break;
    }
    case CategoryEditorForm::MenuField::readOnly:
        m_menuName = menuEditorLine(m_form.ownMenuName(), u"categoryEditorMenuName"_s, body);
        m_menuName->setReadOnly(true);
        addMenuDialogField(column, u"Menu"_s, m_menuName);
        m_inputs.append(m_menuName);
        break;
    case CategoryEditorForm::MenuField::none:
        break;
    }

    m_name = menuEditorLine(m_form.name, u"categoryEditorName"_s, body);
    addMenuDialogField(column, u"Name"_s, m_name, QString(), &m_nameError);
    m_nameError->setObjectName(u"categoryEditorNameError"_s);
    m_description = menuDialogTwoLines(m_form.description, u"categoryEditorDescription"_s, body);
    addMenuDialogField(column, u"Description (optional)"_s, m_description);
    m_position = menuEditorLine(m_form.positionText, u"categoryEditorPosition"_s, body);
    m_position->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    addMenuDialogField(column, u"Position"_s, m_position, u"Lower numbers appear first"_s);
    if (!m_form.isNew()) {
        m_active = addMenuDialogSwitch(column, u"Active"_s, QString(), u"categoryEditorActive"_s);
        m_active->setChecked(m_form.isActive);
        connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_form.isActive = on; });
        m_inputs.append(m_active);
    }
    column->addStretch(1);

    addSaveActions(frame.actions, m_form.saveLabel(), u"categoryEditorCancel"_s,
                   u"categoryEditorSave"_s);
    m_inputs.append(QList<QWidget *>{m_name, m_description, m_position});

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &t) { m_form.name = t; });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_description->setFocus(); });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_form.description = m_description->toPlainText(); });
    connect(m_position, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_form.positionText = t; });

    fitMenuDialog(this, frame);
}

CategoryEditorDialog::~CategoryEditorDialog() = default;

void CategoryEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
}

bool CategoryEditorDialog::readyToSave()
{
    const std::optional<QString> nameError = CategoryEditorForm::nameError(m_form.name);
    showMenuDialogError(m_nameError, m_name, nameError);
    return !nameError;
}

QCoro::Task<MenuDialogSaveOutcome> CategoryEditorDialog::sendForm()
{
    return CategoryEditorForm::save(m_container, m_openedFor, m_form);
}

// ---- opening -------------------------------------------------------------------------------

QCoro::Task<bool> showMenuEditorDialog(QWidget *parent, ProviderContainer &container,
                                       std::optional<RestaurantMenuModel> menu)
{
    if (menu)
        menu = MenuEditorForm::current(container.read(menuAdminProvider), *menu);
    QPointer<QWidget> anchor = parent;
    ProviderContainer *store = &container;
    QPointer<MenuEditorDialog> dialog = new MenuEditorDialog(parent, container, std::move(menu));
    const QString done = dialog->form().doneMessage();
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    const bool saved = code == QDialog::Accepted;
    if (saved && anchor)
        showMenuDialogMessage(anchor, *store, done);
    co_return saved;
}

QCoro::Task<bool> showCategoryEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuCategoryModel> category)
{
    if (category)
        category = CategoryEditorForm::current(container.read(menuAdminProvider), *category);
    QPointer<QWidget> anchor = parent;
    ProviderContainer *store = &container;
    QPointer<CategoryEditorDialog> dialog =
        new CategoryEditorDialog(parent, container, std::move(category));
    const QString done = dialog->form().doneMessage();
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    const bool saved = code == QDialog::Accepted;
    if (saved && anchor)
        showMenuDialogMessage(anchor, *store, done);
    co_return saved;
}

} // namespace kelvra

#include "moc_menu_editor_dialogs.cpp"
