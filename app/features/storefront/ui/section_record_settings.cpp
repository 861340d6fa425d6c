#include "features/storefront/ui/section_record_settings.h"

#include "features/storefront/state/section_form_fields.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/plain_label.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kRecordLabelWidth = 260;

QVBoxLayout *sectionRecordColumn(QWidget *owner)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(4);
    return column;
}

} // namespace

CollectionMultiSetting::CollectionMultiSetting(const QList<Json> &collections, QStringList selected,
                                               std::function<void(const QStringList &)> onChanged,
                                               QWidget *parent)
    : QWidget(parent)
    , m_selected(std::move(selected))
{
    setObjectName(u"collectionMultiSetting"_s);
    auto *column = sectionRecordColumn(this);
    column->addWidget(styledPlainLabel(u"Collections"_s, u"labelLarge"_s, this));
    auto *chips = new QWidget(this);
    auto *flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Json &collection : collections) {
        const QString id = sectionFormRecordId(collection);
        if (id.isEmpty())
            continue;
        const QString label = sectionFormRecordLabel(collection, u"Collection"_s);
        QPushButton *chip = makeButton(
            ButtonKind::outlined,
            QFontMetrics(font()).elidedText(label, Qt::ElideRight, kRecordLabelWidth), chips);
        chip->setObjectName(u"collectionChip"_s);
        chip->setAccessibleName(label);
        chip->setCheckable(true);
        chip->setChecked(m_selected.contains(id));
        connect(chip, &QPushButton::toggled, this, [this, id, onChanged](bool on) {
            m_selected = sectionFormToggledIds(m_selected, id, on);
            if (onChanged)
                onChanged(m_selected);
        });
        flow->addWidget(chip);
        m_chips << chip;
    }
    if (m_chips.isEmpty()) {
        delete chips;
        QLabel *none = styledPlainLabel(u"No collections available."_s, u"bodySmall"_s, this);
        none->setProperty("muted", true);
        column->addWidget(none);
        return;
    }
    column->addWidget(chips);
}

ProductSetting::ProductSetting(const QList<Json> &products, const QString &value,
                               std::function<void(const QString &)> onChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productSetting"_s);
    auto *column = sectionRecordColumn(this);
    column->addWidget(styledPlainLabel(u"Product"_s, u"labelLarge"_s, this));
    m_box = new QComboBox(this);
    m_box->setAccessibleName(u"Product"_s);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(6);
    for (const Json &product : products) {
        const QString id = sectionFormRecordId(product);
        if (id.isEmpty())
            continue;
        const QString label = sectionFormRecordLabel(product, u"Product"_s);
        m_box->addItem(
            QFontMetrics(m_box->font()).elidedText(label, Qt::ElideRight, kRecordLabelWidth), id);
    }
    m_box->setCurrentIndex(m_box->findData(value));
    connect(m_box, &QComboBox::activated, this, [this, onChanged](int index) {
        if (onChanged && index >= 0)
            onChanged(m_box->itemData(index).toString());
    });
    column->addWidget(m_box);
}

} // namespace kelvra

#include "moc_section_record_settings.cpp"
