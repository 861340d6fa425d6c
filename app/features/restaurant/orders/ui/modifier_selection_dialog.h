#pragma once
// Picks the modifiers of one menu item before it goes on the order: one section per group with
// its rules (minimum, maximum, included choices), chips for the available options, and "Add to
// Order", which hands back the chosen options priced for the line. The rules themselves live
// in ModifierSelectionForm.

#include "data/models/restaurant/menu_model.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace kelvra {

class ModifierSelectionForm;

class ModifierSelectionDialog : public QDialog {
    Q_OBJECT
public:
    ModifierSelectionDialog(MenuItemModel item, QList<ModifierGroupModel> groups, QString currency,
                            QWidget *parent = nullptr);
    ~ModifierSelectionDialog() override;

    // Set once "Add to Order" passed the checks.
    const std::optional<QList<OrderItemModifier>> &result() const { return m_result; }
    const ModifierSelectionForm &form() const { return *m_form; }

    // The chip of an option in a group; null when it is not offered.
    QAbstractButton *chip(const QString &groupId, const QString &modifierId) const;
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }

private:
    // "Add to Order": closes with the priced list, or shows why not.
    void confirm();
    // Chips, message and "Add to Order" as the form has them.
    void refresh();

    struct Parts;
    std::unique_ptr<ModifierSelectionForm> m_form;
    std::unique_ptr<Parts> m_parts;
    std::optional<QList<OrderItemModifier>> m_result;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
};

// The chosen modifiers, or nothing when cancelled or dismissed.
QCoro::Task<std::optional<QList<OrderItemModifier>>>
showModifierSelectionDialog(QWidget *parent, MenuItemModel item, QList<ModifierGroupModel> groups,
                            QString currency);

} // namespace kelvra
