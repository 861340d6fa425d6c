#pragma once
// The menu item editor: a modal form over the menu holder in which a manager creates an item
// or edits one — basics, pricing with a live margin, categories (and through them menus),
// photos, kitchen and dietary data, availability switches and an advanced block. It is filled once
// from the item (the holder's copy when it has one) and from the holder's categories and
// menus as they are at opening. Names and descriptions are shown as plain text.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/menu_item_form.h"
#include "features/restaurant/menu/ui/menu_save_dialog.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kelvra {

class MenuItemPhotoSection;
class ProviderContainer;

class MenuItemEditorDialog : public MenuSaveDialog {
    Q_OBJECT
public:
    MenuItemEditorDialog(QWidget *parent, ProviderContainer &container,
                         std::optional<MenuItemModel> item);
    ~MenuItemEditorDialog() override;

    const MenuItemForm &form() const { return m_form; }

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLabel *pricePrefix() const { return m_pricePrefix; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *priceError() const { return m_priceError; }
    QLineEdit *costField() const { return m_cost; }
    QLabel *costError() const { return m_costError; }
    QComboBox *taxBox() const { return m_tax; }
    QLabel *marginLabel() const { return m_margin; }
    // The warning shown instead of the chips when there is no category.
    QLabel *noCategoriesLabel() const { return m_noCategories; }
    QPushButton *categoryChip(const QString &id) const { return m_categoryChips.value(id); }
    QLabel *placementLabel() const { return m_placement; }
    QLineEdit *prepTimeField() const { return m_prepTime; }
    QLabel *prepTimeError() const { return m_prepTimeError; }
    QPushButton *dietaryChip(const QString &value) const { return m_dietaryChips.value(value); }
    QLineEdit *allergensField() const { return m_allergens; }
    QCheckBox *kitchenSwitch() const { return m_kitchen; }
    QCheckBox *trackStockSwitch() const { return m_trackStock; }
    QCheckBox *oversellSwitch() const { return m_oversell; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *availableSwitch() const { return m_available; }
    QPushButton *advancedToggle() const { return m_advancedToggle; }
    QWidget *advancedBox() const { return m_advanced; }
    QLineEdit *shortNameField() const { return m_shortName; }
    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QLineEdit *maxPerOrderField() const { return m_maxPerOrder; }
    QLineEdit *maxPerDayField() const { return m_maxPerDay; }
    QLabel *maxPerOrderError() const { return m_maxPerOrderError; }
    QLabel *maxPerDayError() const { return m_maxPerDayError; }
    QLineEdit *caloriesField() const { return m_calories; }
    QLabel *caloriesError() const { return m_caloriesError; }
    QLineEdit *tagsField() const { return m_tags; }
    MenuItemPhotoSection *photoSection() const { return m_photos; }

protected:
    // The name field has the focus when the dialog opens.
    void showEvent(QShowEvent *event) override;

private:
    bool readyToSave() override;
    QCoro::Task<MenuDialogSaveOutcome> sendForm() override;
    void savingChanged() override;
    void showChecks();
    void showMargin();
    void showPlacement();
    void showSwitches();
    void setAdvancedOpen(bool open);

    MenuItemForm m_form;
    bool m_advancedOpen = false;
    // The checked fields the user has touched (or all, once Save was pressed).
    bool m_nameTouched = false;
    bool m_priceTouched = false;
    bool m_costTouched = false;
    bool m_prepTimeTouched = false;
    bool m_maxPerOrderTouched = false;
    bool m_maxPerDayTouched = false;
    bool m_caloriesTouched = false;

    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLabel *m_pricePrefix = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_priceError = nullptr;
    QLineEdit *m_cost = nullptr;
    QLabel *m_costError = nullptr;
    QComboBox *m_tax = nullptr;
    QLabel *m_margin = nullptr;
    QLabel *m_noCategories = nullptr;
    QHash<QString, QPushButton *> m_categoryChips;
    QLabel *m_placement = nullptr;
    QLineEdit *m_prepTime = nullptr;
    QLabel *m_prepTimeError = nullptr;
    QHash<QString, QPushButton *> m_dietaryChips;
    QLineEdit *m_allergens = nullptr;
    QCheckBox *m_kitchen = nullptr;
    QCheckBox *m_trackStock = nullptr;
    QCheckBox *m_oversell = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_available = nullptr;
    QPushButton *m_advancedToggle = nullptr;
    QWidget *m_advanced = nullptr;
    QLineEdit *m_shortName = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLineEdit *m_maxPerOrder = nullptr;
    QLineEdit *m_maxPerDay = nullptr;
    QLineEdit *m_calories = nullptr;
    QLabel *m_caloriesError = nullptr;
    QLabel *m_maxPerOrderError = nullptr;
    QLabel *m_maxPerDayError = nullptr;
    QLineEdit *m_tags = nullptr;
    MenuItemPhotoSection *m_photos = nullptr;
};

// True when saved; then "Item created" or "Item saved" shows briefly on `parent`'s window.
QCoro::Task<bool> showMenuItemEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuItemModel> item);

} // namespace kelvra
