#pragma once
// The preview faces of a theme's uploaded fonts: each file downloaded in turn (by
// ThemeFontFileLoader), added to the application's fonts and, when the file names another
// family, drawn under the family the theme declared. The holder takes its fonts away again
// when it goes, so nothing of one theme's files outlives the form that showed them.

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace kelvra {

class ProviderContainer;
class ThemeFontFileLoader;

class ThemeFontPreviews {
public:
    explicit ThemeFontPreviews(ProviderContainer &container);
    ~ThemeFontPreviews();

    // Goes through `fonts` in order, one download at a time; `loaded` hears each family once
    // it can be drawn. An entry without a family or address, or whose file does not come or
    // is no font, is skipped.
    QCoro::Task<> load(QList<Json> fonts, std::function<void(QString family)> loaded);
    // Adds downloaded bytes as the declared family; false when they are no font.
    bool install(const QString &family, const QByteArray &bytes);
    bool isLoaded(const QString &family) const { return m_loaded.contains(family); }

private:
    std::unique_ptr<ThemeFontFileLoader> m_loader;
    QList<int> m_fontIds;
    QStringList m_substituted;
    QSet<QString> m_loaded;
    TaskScope m_tasks;
};

} // namespace kelvra
