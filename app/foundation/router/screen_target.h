#pragma once
// What a route builds: the key of a screen and its arguments. The widget side maps the key
// to the screen's factory, so the route table itself needs no widget.

#include <QtCore/QString>
#include <QtCore/QVariantMap>

namespace kelvra {

struct ScreenTarget {
    QString screen;        // e.g. "OrdersScreen"
    QVariantMap arguments; // an absent argument is not in the map
    QString key;           // a different key makes a fresh screen for the same location
};

} // namespace kelvra
