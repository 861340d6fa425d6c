#include "features/products/ui/variant_fields.h"

#include "features/products/state/product_variant_draft.h"
#include "features/products/state/variant_editor_form.h"
#include "ui_common/plain_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

QWidget *labelledVariantField(const QString &label, QWidget *inner, const QString &help,
                              QWidget *parent, QLabel **labelOut)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel *title = plainLabel(label, box);
    title->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(title);
    inner->setParent(box);
    column->addWidget(inner);
    if (!help.isEmpty()) {
        QLabel *line = plainLabel(help, box);
        line->setProperty("muted", true);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    if (labelOut)
        *labelOut = title;
    return box;
}

UnitDropdown::UnitDropdown(const QString &objectName, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
}

void UnitDropdown::setUnits(const QStringList &codes, const QString &selected)
{
    const QStringList &offered = codes.isEmpty() ? VariantDraft::knownUnitCodes() : codes;
    clear();
    addItems(offered);
    setCurrentIndex(std::max<qsizetype>(0, offered.indexOf(selected)));
}

void UnitDropdown::onChosen(std::function<void(const QString &)> chosen)
{
    connect(this, &QComboBox::activated, this,
            [this, chosen = std::move(chosen)](int at) { chosen(itemText(at)); });
}

InventoryPolicyDropdown::InventoryPolicyDropdown(const QString &objectName, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
    addItem(u"Stop at zero"_s, u"deny"_s);
    addItem(u"Allow oversell"_s, u"continue"_s);
}

void InventoryPolicyDropdown::setPolicy(const QString &policy)
{
    setCurrentIndex(policy == u"continue"_s ? 1 : 0);
}

void InventoryPolicyDropdown::onChosen(std::function<void(const QString &)> chosen)
{
    connect(this, &QComboBox::activated, this, [this, chosen = std::move(chosen)](int at) {
        chosen(normalizeInventoryPolicy(itemData(at).toString()));
    });
}

} // namespace kelvra
