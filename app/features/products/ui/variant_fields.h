#pragma once
// The fields both variant editors share: a labelled box, a unit code from a list, and the
// inventory policy. The caller keeps the chosen value.

#include <QtWidgets/QComboBox>

#include <functional>

class QLabel;

namespace kelvra {

// `label` over `inner`, with a muted help line below when given one; `labelOut` gets the title.
QWidget *labelledVariantField(const QString &label, QWidget *inner, const QString &help,
                              QWidget *parent, QLabel **labelOut = nullptr);

// Each entry is a unit code; a selected code not in the list shows the list's first.
class UnitDropdown : public QComboBox {
public:
    explicit UnitDropdown(const QString &objectName, QWidget *parent = nullptr);

    // No codes offers every known unit.
    void setUnits(const QStringList &codes, const QString &selected);
    void onChosen(std::function<void(const QString &)> chosen);
};

// "Stop at zero" ("deny") and "Allow oversell" ("continue"); anything but "continue" shows
// as "deny".
class InventoryPolicyDropdown : public QComboBox {
public:
    explicit InventoryPolicyDropdown(const QString &objectName, QWidget *parent = nullptr);

    void setPolicy(const QString &policy);
    // The chosen policy, "deny" or "continue".
    void onChosen(std::function<void(const QString &)> chosen);
};

} // namespace kelvra
