#pragma once
// The menu and category editors: modal dialogs over the menu holder. Each is filled once
// from its record (the holder's copy when it has one) and sends through the holder; a failed
// save keeps every input as typed and says why, a save under way locks the dialog. Names and
// descriptions are shown as plain text.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/menu_editor_form.h"
#include "features/restaurant/menu/ui/menu_save_dialog.h"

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

class ProviderContainer;

class MenuEditorDialog : public MenuSaveDialog {
    Q_OBJECT
public:
    MenuEditorDialog(QWidget *parent, ProviderContainer &container,
                     std::optional<RestaurantMenuModel> menu);
    ~MenuEditorDialog() override;

    const MenuEditorForm &form() const { return m_form; }

    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QComboBox *typeBox() const { return m_type; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QCheckBox *activeSwitch() const { return m_active; }
    QCheckBox *publishedSwitch() const { return m_published; }
    QPushButton *scheduleToggle() const { return m_scheduleToggle; }
    QWidget *scheduleBox() const { return m_schedule; }
    QLineEdit *startField() const { return m_start; }
    QLineEdit *endField() const { return m_end; }
    // Monday first.
    QPushButton *dayChip(int index) const { return m_dayChips.value(index); }

protected:
    // The name field has the focus when the dialog opens.
    void showEvent(QShowEvent *event) override;

private:
    bool readyToSave() override;
    QCoro::Task<MenuDialogSaveOutcome> sendForm() override;
    void setScheduleOpen(bool open);

    MenuEditorForm m_form;

    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QComboBox *m_type = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QCheckBox *m_active = nullptr;
    QCheckBox *m_published = nullptr;
    QPushButton *m_scheduleToggle = nullptr;
    QWidget *m_schedule = nullptr;
    QLineEdit *m_start = nullptr;
    QLineEdit *m_end = nullptr;
    QList<QPushButton *> m_dayChips;
};

class CategoryEditorDialog : public MenuSaveDialog {
    Q_OBJECT
public:
    // The menus are the holder's as the dialog opens.
    CategoryEditorDialog(QWidget *parent, ProviderContainer &container,
                         std::optional<MenuCategoryModel> category);
    ~CategoryEditorDialog() override;

    const CategoryEditorForm &form() const { return m_form; }

    // Only one of the two menu fields exists, and neither for a new category with at most
    // one menu.
    QComboBox *menuBox() const { return m_menuBox; }
    QLineEdit *menuNameField() const { return m_menuName; }
    QLineEdit *nameField() const { return m_name; }
    QLabel *nameError() const { return m_nameError; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *positionField() const { return m_position; }
    // Editing only.
    QCheckBox *activeSwitch() const { return m_active; }

protected:
    // The name field has the focus when the dialog opens.
    void showEvent(QShowEvent *event) override;

private:
    bool readyToSave() override;
    QCoro::Task<MenuDialogSaveOutcome> sendForm() override;

    CategoryEditorForm m_form;

    QComboBox *m_menuBox = nullptr;
    QLineEdit *m_menuName = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_position = nullptr;
    QCheckBox *m_active = nullptr;
};

// True when saved; then "Menu created" or "Menu saved" shows briefly on `parent`'s window.
QCoro::Task<bool> showMenuEditorDialog(QWidget *parent, ProviderContainer &container,
                                       std::optional<RestaurantMenuModel> menu);
// True when saved; then "Category created" or "Category saved" shows on `parent`'s window.
QCoro::Task<bool> showCategoryEditorDialog(QWidget *parent, ProviderContainer &container,
                                           std::optional<MenuCategoryModel> category);

} // namespace kelvra
