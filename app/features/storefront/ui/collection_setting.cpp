#include "features/storefront/ui/collection_setting.h"

#include "features/storefront/state/section_form_fields.h"

#include "ui_common/plain_label.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

CollectionSetting::CollectionSetting(const QList<Json> &collections, const QString &value,
                                     std::function<void(const QString &id)> onChanged,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sectionFormCollection"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QList<SectionFormOption> options;
    for (const Json &collection : collections) {
        const QString id = sectionFormRecordId(collection);
        if (!id.isEmpty())
            options.push_back({id, sectionFormRecordLabel(collection, u"Collection"_s)});
    }
    if (options.isEmpty()) {
        column->addWidget(styledPlainLabel(u"Collection"_s, u"bodyMedium"_s, this));
        QLabel *notice = styledPlainLabel(
            u"No collections available. Create a collection before using this source."_s,
            u"bodySmall"_s, this);
        notice->setProperty("muted", true);
        notice->setWordWrap(true);
        column->addWidget(notice);
        return;
    }
    column->addWidget(styledPlainLabel(u"Collection"_s, u"bodySmall"_s, this));
    m_box = new QComboBox(this);
    m_box->setAccessibleName(u"Collection"_s);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(6);
    for (const SectionFormOption &option : options)
        m_box->addItem(QFontMetrics(m_box->font()).elidedText(option.label, Qt::ElideRight, 260),
                       option.value);
    m_box->setCurrentIndex(value.isEmpty() ? -1 : m_box->findData(value));
    connect(m_box, &QComboBox::activated, this,
            [this, onChanged = std::move(onChanged)](int index) {
                if (onChanged)
                    onChanged(m_box->itemData(index).toString());
            });
    column->addWidget(m_box);
}

} // namespace kelvra

#include "moc_collection_setting.cpp"
