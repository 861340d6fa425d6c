#pragma once
// How a hub makes the feature page it shows in a tab: by the page's screen name and
// arguments, as the route table names screens. Pages not built yet come out as placeholders.

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>

class QWidget;

namespace kelvra {

using EmbeddedPageFactory =
    std::function<QWidget *(const QString &screen, const QVariantMap &arguments)>;

} // namespace kelvra
