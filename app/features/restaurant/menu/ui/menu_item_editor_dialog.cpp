#include "features/restaurant/menu/ui/menu_item_editor_dialog.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/ui/menu_item_photo_section.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QShowEvent>
#include <QtGui/QTextCursor>
#include <QtGui/QValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuItemEditorWidth = 560;

// Refuses an edit the form's typing rule does not allow; the field keeps its previous text.
class MenuItemTypingRule : public QValidator {
public:
    MenuItemTypingRule(std::function<bool(const QString &)> allowed, QObject *parent)
        : QValidator(parent)
        , m_allowed(std::move(allowed))
    {}
    State validate(QString &input, int &) const override
    {
        return m_allowed(input) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString &)> m_allowed;
};

QLabel *menuItemSectionHeading(const QString &title, QWidget *parent)
{
    QLabel *heading = plainLabel(title.toUpper(), parent);
    heading->setProperty("textStyle", u"labelLarge"_s);
    heading->setProperty("muted", true);
    return heading;
}

QLineEdit *menuItemLine(const QString &text, const QString &objectName, QWidget *parent,
                        const QString &hint = QString(), int limit = 0)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    if (limit > 0)
        field->setMaxLength(limit);
    return field;
}

// A label in the primary colour, or the error colour; it follows the theme either way.
void menuItemTone(QLabel *label, bool positive)
{
    setStyleProperty(label, "error", !positive);
    label->setForegroundRole(positive ? QPalette::Highlight : QPalette::WindowText);
}

// Side by side, 12 apart.
QHBoxLayout *menuItemPair(QVBoxLayout *column)
{
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    column->addLayout(pair);
    return pair;
}

QVBoxLayout *menuItemCell(QHBoxLayout *pair)
{
    auto *cell = new QVBoxLayout;
    cell->setSpacing(0);
    pair->addLayout(cell, 1);
    return cell;
}

} // namespace

MenuItemEditorDialog::MenuItemEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuItemModel> item)
    : MenuSaveDialog(parent, container, u"[MenuItemEditor] save"_s)
    , m_form(std::move(item), container.read(menuAdminProvider),
             MenuItemForm::currencyPrefixOf(container.read(sessionContextProvider).selectedStore()))
{
    setObjectName(u"menuItemEditorDialog"_s);
    setModal(true);
    const MenuDialogFrame frame = buildMenuDialogFrame(this, m_form.title(), kMenuItemEditorWidth);
    QVBoxLayout *column = frame.column;
    QWidget *body = frame.body;
    const auto money = [](QLineEdit *field) {
        field->setValidator(new MenuItemTypingRule(&MenuItemForm::moneyTextAllowed, field));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    };
    const auto whole = [](QLineEdit *field) {
        field->setValidator(new MenuItemTypingRule(&MenuItemForm::wholeTextAllowed, field));
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    };

    // Basics
    column->addWidget(menuItemSectionHeading(u"Basics"_s, body));
    m_name = menuItemLine(m_form.name, u"menuItemName"_s, body, u"e.g. Margherita Pizza"_s,
                          MenuItemForm::kNameLimit);
    addMenuDialogField(column, u"Name *"_s, m_name, QString(), &m_nameError);
    m_description = menuDialogTwoLines(m_form.description.left(MenuItemForm::kDescriptionLimit),
                                       u"menuItemDescription"_s, body);
    m_description->setPlaceholderText(u"Short description shown to customers"_s);
    addMenuDialogField(column, u"Description"_s, m_description);

    // Pricing
    column->addWidget(menuItemSectionHeading(u"Pricing"_s, body));
    const auto priced = [&](const QString &caption, const QString &text, const QString &name,
                            const QString &note, QLabel **error) {
        auto *row = new QWidget(body);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        QLabel *prefix = plainLabel(m_form.currencyPrefix(), row);
        prefix->setObjectName(name + u"Prefix"_s);
        prefix->setVisible(!m_form.currencyPrefix().isEmpty());
        QLineEdit *field = menuItemLine(text, name, row);
        money(field);
        line->addWidget(prefix);
        line->addWidget(field, 1);
        addMenuDialogField(column, caption, row, note, error);
        field->setAccessibleName(caption);
        if (!m_pricePrefix)
            m_pricePrefix = prefix;
        return field;
    };
    m_price =
        priced(u"Base price *"_s, m_form.priceText, u"menuItemPrice"_s, QString(), &m_priceError);
    m_cost = priced(u"Cost price"_s, m_form.costText, u"menuItemCost"_s, u"For margin reporting"_s,
                    &m_costError);
    m_tax = new QComboBox(body);
    m_tax->setObjectName(u"menuItemTax"_s);
    for (const MenuItemChoice &choice : MenuItemForm::taxChoices())
        m_tax->addItem(choice.label, choice.value);
    // A category this editor does not list is kept, not changed behind the user's back.
    if (m_tax->findData(m_form.taxCategory) < 0)
        m_tax->addItem(m_form.taxCategory, m_form.taxCategory);
    m_tax->setCurrentIndex(m_tax->findData(m_form.taxCategory));
    addMenuDialogField(column, u"Tax category"_s, m_tax,
                       u"Uses the restaurant standard, alcohol, or exempt tax policy."_s);
    m_margin = plainLabel(QString(), body);
    m_margin->setObjectName(u"menuItemMargin"_s);
    column->addWidget(m_margin);

    // Menu placement
    column->addWidget(menuItemSectionHeading(u"Menu placement"_s, body));
    if (!m_form.hasCategories()) {
        m_noCategories = plainLabel(MenuItemForm::noCategoriesText(), body);
        m_noCategories->setObjectName(u"menuItemNoCategories"_s);
        m_noCategories->setWordWrap(true);
        m_noCategories->setProperty("error", true);
        column->addWidget(m_noCategories);
    } else {
        QLabel *caption = plainLabel(u"Categories (select one or more)"_s, body);
        caption->setProperty("textStyle", u"labelMedium"_s);
        column->addWidget(caption);
        auto *chipBox = new QWidget(body);
        auto *chips = new MenuDialogFlowLayout(chipBox, 6);
        for (const MenuItemChoice &choice : m_form.categoryChips()) {
            QPushButton *chip = menuDialogChip(choice.label, chipBox);
            chip->setObjectName(u"menuItemCategory_"_s + choice.value);
            chip->setChecked(m_form.hasCategory(choice.value));
            connect(chip, &QPushButton::toggled, this, [this, id = choice.value](bool on) {
                m_form.setCategory(id, on);
                showPlacement();
            });
            chips->addWidget(chip);
            m_categoryChips.insert(choice.value, chip);
            m_inputs.append(chip);
        }
        column->addWidget(chipBox);
        m_placement = plainLabel(QString(), body);
        m_placement->setObjectName(u"menuItemPlacement"_s);
        m_placement->setWordWrap(true);
        m_placement->setProperty("textStyle", u"bodySmall"_s);
        column->addWidget(m_placement);
    }

    // Photos
    column->addWidget(menuItemSectionHeading(u"Photos"_s, body));
    MenuItemPhotoSection::Config photos;
    photos.photos = m_form.imageUrls();
    photos.itemId = m_form.itemId();
    photos.initialPrompt = [this] {
        return menuAiInitialPrompt(m_name->text(), m_description->toPlainText());
    };
    m_photos = new MenuItemPhotoSection(container, std::move(photos), body);
    column->addWidget(m_photos);

    // Kitchen & dietary
    column->addWidget(menuItemSectionHeading(u"Kitchen & dietary"_s, body));
    m_prepTime = menuItemLine(m_form.prepTimeText, u"menuItemPrepTime"_s, body, u"e.g. 15"_s);
    whole(m_prepTime);
    addMenuDialogField(column, u"Prep time (minutes)"_s, m_prepTime, QString(), &m_prepTimeError);
    QLabel *dietaryCaption = plainLabel(u"Dietary tags"_s, body);
    dietaryCaption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(dietaryCaption);
    auto *dietaryBox = new QWidget(body);
    auto *dietary = new MenuDialogFlowLayout(dietaryBox, 6);
    for (const MenuItemChoice &choice : MenuItemForm::dietaryChoices()) {
        QPushButton *chip = menuDialogChip(choice.label, dietaryBox);
        chip->setObjectName(u"menuItemDietary_"_s + choice.value);
        chip->setChecked(m_form.hasDietaryTag(choice.value));
        connect(chip, &QPushButton::toggled, this,
                [this, value = choice.value](bool on) { m_form.setDietaryTag(value, on); });
        dietary->addWidget(chip);
        m_dietaryChips.insert(choice.value, chip);
        m_inputs.append(chip);
    }
    column->addWidget(dietaryBox);
    m_allergens =
        menuItemLine(m_form.allergensText, u"menuItemAllergens"_s, body, u"gluten, dairy, nuts"_s);
    addMenuDialogField(column, u"Allergens"_s, m_allergens, u"Comma-separated list"_s);

    // Availability
    column->addWidget(menuItemSectionHeading(u"Availability"_s, body));
    m_kitchen = addMenuDialogSwitch(
        column, u"Requires kitchen preparation"_s,
        u"Turn off for ready-to-sell items such as bottled drinks or pastries."_s,
        u"menuItemKitchen"_s);
    m_trackStock = addMenuDialogSwitch(column, u"Track item stock"_s, m_form.stockSubtitle(),
                                       u"menuItemTrackStock"_s);
    m_oversell = addMenuDialogSwitch(column, u"Allow overselling"_s,
                                     u"Allow online orders to reduce stock below zero."_s,
                                     u"menuItemOversell"_s);
    m_active = addMenuDialogSwitch(
        column, u"Active"_s, u"Inactive items are hidden from all menus."_s, u"menuItemActive"_s);
    m_available = addMenuDialogSwitch(column, u"Available for ordering"_s,
                                      u"Turn off to 86 (temporarily out of stock)."_s,
                                      u"menuItemAvailable"_s);
    m_kitchen->setChecked(m_form.requiresKitchen);
    m_trackStock->setChecked(m_form.trackStock);
    m_oversell->setChecked(m_form.allowOversell);
    m_active->setChecked(m_form.isActive());
    m_available->setChecked(m_form.isAvailable);

    m_advancedToggle = makeButton(ButtonKind::text, QString(), body);
    m_advancedToggle->setObjectName(u"menuItemAdvancedToggle"_s);
    m_advancedToggle->setAutoDefault(false);
    column->addWidget(m_advancedToggle, 0, Qt::AlignLeft);

    // Advanced: hidden at every opening; hidden values are saved all the same.
    m_advanced = new QWidget(body);
    m_advanced->setObjectName(u"menuItemAdvanced"_s);
    auto *advanced = new QVBoxLayout(m_advanced);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(12);
    advanced->addWidget(menuItemSectionHeading(u"Identifiers"_s, m_advanced));
    m_shortName = menuItemLine(m_form.shortName, u"menuItemShortName"_s, m_advanced,
                               u"For POS buttons / receipts"_s, MenuItemForm::kCodeLimit);
    addMenuDialogField(advanced, u"Short name"_s, m_shortName);
    QHBoxLayout *codes = menuItemPair(advanced);
    m_sku =
        menuItemLine(m_form.sku, u"menuItemSku"_s, m_advanced, QString(), MenuItemForm::kCodeLimit);
    m_barcode = menuItemLine(m_form.barcode, u"menuItemBarcode"_s, m_advanced, QString(),
                             MenuItemForm::kCodeLimit);
    addMenuDialogField(menuItemCell(codes), u"SKU"_s, m_sku);
    addMenuDialogField(menuItemCell(codes), u"Barcode"_s, m_barcode);
    advanced->addWidget(menuItemSectionHeading(u"Limits & nutrition"_s, m_advanced));
    QHBoxLayout *limits = menuItemPair(advanced);
    m_maxPerOrder = menuItemLine(m_form.maxPerOrderText, u"menuItemMaxPerOrder"_s, m_advanced,
                                 u"Blank = unlimited"_s);
    m_maxPerDay = menuItemLine(m_form.maxPerDayText, u"menuItemMaxPerDay"_s, m_advanced,
                               u"Blank = unlimited"_s);
    whole(m_maxPerOrder);
    whole(m_maxPerDay);
    addMenuDialogField(menuItemCell(limits), u"Max per order"_s, m_maxPerOrder, QString(),
                       &m_maxPerOrderError);
    addMenuDialogField(menuItemCell(limits), u"Max per day"_s, m_maxPerDay, QString(),
                       &m_maxPerDayError);
    m_calories = menuItemLine(m_form.caloriesText, u"menuItemCalories"_s, m_advanced);
    whole(m_calories);
    addMenuDialogField(advanced, u"Calories"_s, m_calories, QString(), &m_caloriesError);
    advanced->addWidget(menuItemSectionHeading(u"Tags"_s, m_advanced));
    m_tags = menuItemLine(m_form.tagsText, u"menuItemTags"_s, m_advanced, u"spicy, new, popular"_s);
    addMenuDialogField(advanced, u"Tags"_s, m_tags, u"Comma-separated free-form tags"_s);
    column->addWidget(m_advanced);
    column->addStretch(1);

    addSaveActions(frame.actions, m_form.saveLabel(), u"menuItemCancel"_s, u"menuItemSave"_s);

    m_inputs.append(QList<QWidget *>{m_name, m_description, m_price, m_cost, m_tax, m_prepTime,
                                     m_allergens, m_kitchen, m_trackStock, m_oversell, m_active,
                                     m_advancedToggle, m_shortName, m_sku, m_barcode, m_maxPerOrder,
                                     m_maxPerDay, m_calories, m_tags});

    // The working copy follows every edit.
    const auto text = [this](QLineEdit *field, QString MenuItemForm::*member) {
        connect(field, &QLineEdit::textChanged, this,
                [this, member](const QString &value) { m_form.*member = value; });
    };
    text(m_name, &MenuItemForm::name);
    text(m_price, &MenuItemForm::priceText);
    text(m_cost, &MenuItemForm::costText);
    text(m_prepTime, &MenuItemForm::prepTimeText);
    text(m_allergens, &MenuItemForm::allergensText);
    text(m_shortName, &MenuItemForm::shortName);
    text(m_sku, &MenuItemForm::sku);
    text(m_barcode, &MenuItemForm::barcode);
    text(m_maxPerOrder, &MenuItemForm::maxPerOrderText);
    text(m_maxPerDay, &MenuItemForm::maxPerDayText);
    text(m_calories, &MenuItemForm::caloriesText);
    text(m_tags, &MenuItemForm::tagsText);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        QString value = m_description->toPlainText();
        // Typing stops at the limit.
        if (value.size() > MenuItemForm::kDescriptionLimit) {
            value.truncate(MenuItemForm::kDescriptionLimit);
            const QSignalBlocker quiet(m_description);
            m_description->setPlainText(value);
            m_description->moveCursor(QTextCursor::End);
        }
        m_form.description = value;
    });
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_nameTouched = true;
        showChecks();
    });
    connect(m_price, &QLineEdit::textEdited, this, [this] {
        m_priceTouched = true;
        showChecks();
    });
    connect(m_cost, &QLineEdit::textEdited, this, [this] {
        m_costTouched = true;
        showChecks();
    });
    const auto checkedOnEdit = [this](QLineEdit *field, bool *touched) {
        connect(field, &QLineEdit::textEdited, this, [this, touched] {
            *touched = true;
            showChecks();
        });
    };
    checkedOnEdit(m_prepTime, &m_prepTimeTouched);
    checkedOnEdit(m_maxPerOrder, &m_maxPerOrderTouched);
    checkedOnEdit(m_maxPerDay, &m_maxPerDayTouched);
    checkedOnEdit(m_calories, &m_caloriesTouched);
    connect(m_price, &QLineEdit::textChanged, this, &MenuItemEditorDialog::showMargin);
    connect(m_cost, &QLineEdit::textChanged, this, &MenuItemEditorDialog::showMargin);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_description->setFocus(); });
    connect(m_tax, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_form.taxCategory = m_tax->itemData(index).toString(); });
    connect(m_kitchen, &QCheckBox::toggled, this, [this](bool on) { m_form.requiresKitchen = on; });
    connect(m_trackStock, &QCheckBox::toggled, this, [this](bool on) {
        m_form.trackStock = on;
        showSwitches();
    });
    connect(m_oversell, &QCheckBox::toggled, this, [this](bool on) { m_form.allowOversell = on; });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setActive(on);
        showSwitches();
    });
    connect(m_available, &QCheckBox::toggled, this, [this](bool on) { m_form.isAvailable = on; });
    connect(m_advancedToggle, &QPushButton::clicked, this,
            [this] { setAdvancedOpen(!m_advancedOpen); });

    showMargin();
    showPlacement();
    showSwitches();
    setAdvancedOpen(false);
    fitMenuDialog(this, frame);
}

MenuItemEditorDialog::~MenuItemEditorDialog() = default;

void MenuItemEditorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_name->setFocus(Qt::OtherFocusReason);
}

void MenuItemEditorDialog::showChecks()
{
    showMenuDialogError(m_nameError, m_name,
                        m_nameTouched ? MenuItemForm::nameError(m_form.name) : std::nullopt);
    showMenuDialogError(m_priceError, m_price,
                        m_priceTouched ? MenuItemForm::priceError(m_form.priceText) : std::nullopt);
    showMenuDialogError(m_costError, m_cost,
                        m_costTouched ? MenuItemForm::costError(m_form.costText) : std::nullopt);
    const auto whole = [](bool touched, const QString &text) {
        return touched ? MenuItemForm::wholeError(text) : std::nullopt;
    };
    showMenuDialogError(m_prepTimeError, m_prepTime, whole(m_prepTimeTouched, m_form.prepTimeText));
    showMenuDialogError(m_maxPerOrderError, m_maxPerOrder,
                        whole(m_maxPerOrderTouched, m_form.maxPerOrderText));
    showMenuDialogError(m_maxPerDayError, m_maxPerDay,
                        whole(m_maxPerDayTouched, m_form.maxPerDayText));
    showMenuDialogError(m_caloriesError, m_calories, whole(m_caloriesTouched, m_form.caloriesText));
}

void MenuItemEditorDialog::showMargin()
{
    const std::optional<QString> text = m_form.marginText();
    m_margin->setText(text.value_or(QString()));
    m_margin->setVisible(text.has_value());
    if (text)
        menuItemTone(m_margin, m_form.margin().value_or(0) >= 0);
}

void MenuItemEditorDialog::showPlacement()
{
    if (!m_placement)
        return;
    const MenuItemPlacementSummary summary = m_form.placementSummary();
    m_placement->setText(summary.text);
    menuItemTone(m_placement, summary.linked);
}

void MenuItemEditorDialog::showSwitches()
{
    if (m_available->isChecked() != m_form.isAvailable) {
        const QSignalBlocker quiet(m_available);
        m_available->setChecked(m_form.isAvailable);
    }
    m_available->setEnabled(!isSaving() && m_form.isActive());
    // The row goes; the value stays and is saved.
    m_oversell->parentWidget()->setVisible(m_form.trackStock);
}

void MenuItemEditorDialog::setAdvancedOpen(bool open)
{
    m_advancedOpen = open;
    m_advanced->setVisible(open);
    m_advancedToggle->setText(open ? u"Hide advanced"_s : u"Show advanced"_s);
    m_advancedToggle->setIcon(menuDialogExpandIcon(open));
}

bool MenuItemEditorDialog::readyToSave()
{
    m_nameTouched = m_priceTouched = m_costTouched = true;
    m_prepTimeTouched = m_maxPerOrderTouched = m_maxPerDayTouched = m_caloriesTouched = true;
    showChecks();
    // A refused figure in the closed advanced block is shown, not saved past unseen.
    for (QLabel *error : {m_maxPerOrderError, m_maxPerDayError, m_caloriesError}) {
        if (!error->isHidden() && !m_advancedOpen)
            setAdvancedOpen(true);
    }
    // A photo still uploading or being made would be left out of what is saved.
    return m_form.isValid() && !m_photos->controller().isBusy();
}

void MenuItemEditorDialog::savingChanged()
{
    showSwitches();
    m_photos->setSaving(isSaving());
}

QCoro::Task<MenuDialogSaveOutcome> MenuItemEditorDialog::sendForm()
{
    m_form.setImageUrls(m_photos->photos());
    return MenuItemForm::save(m_container, m_openedFor, m_form);
}

QCoro::Task<bool> showMenuItemEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuItemModel> item)
{
    if (item)
        item = MenuItemForm::current(container.read(menuAdminProvider), *item);
    QPointer<QWidget> anchor = parent;
    ProviderContainer *store = &container;
    QPointer<MenuItemEditorDialog> dialog =
        new MenuItemEditorDialog(parent, container, std::move(item));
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

#include "moc_menu_item_editor_dialog.cpp"
