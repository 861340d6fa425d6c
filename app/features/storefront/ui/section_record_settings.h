#pragma once
// Section settings that name store records: several collections as chips, or one product from
// a drop-down. Both read the records by "id" and show "title", then "name"; what they store is
// the id's text form.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QComboBox;
class QPushButton;

namespace kelvra {

// "Collections" over a wrapping set of chips; each toggle reports the new list of ids.
class CollectionMultiSetting : public QWidget {
    Q_OBJECT
public:
    CollectionMultiSetting(const QList<Json> &collections, QStringList selected,
                           std::function<void(const QStringList &)> onChanged,
                           QWidget *parent = nullptr);
    QStringList selected() const { return m_selected; }
    // The chip of each offered collection, in their order.
    const QList<QPushButton *> &chips() const { return m_chips; }

private:
    QStringList m_selected;
    QList<QPushButton *> m_chips;
};

// "Product": a drop-down of the products that have an id; nothing is shown selected unless the
// stored value is one of them.
class ProductSetting : public QWidget {
    Q_OBJECT
public:
    ProductSetting(const QList<Json> &products, const QString &value,
                   std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QComboBox *box() const { return m_box; }

private:
    QComboBox *m_box = nullptr;
};

} // namespace kelvra
