#pragma once
// The drop-down of the store's collections that section settings and collection card overrides
// store an id from. Collections without an id are not offered; with none left, a notice says
// to create one first.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QComboBox;

namespace kelvra {

class CollectionSetting : public QWidget {
    Q_OBJECT
public:
    // `value` shows selected only when it is one of the listed ids; a choice reports its id.
    CollectionSetting(const QList<Json> &collections, const QString &value,
                      std::function<void(const QString &id)> onChanged, QWidget *parent = nullptr);
    // Null when there is no collection to choose.
    QComboBox *box() const { return m_box; }

private:
    QComboBox *m_box = nullptr;
};

} // namespace kelvra
