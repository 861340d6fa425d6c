#pragma once
// The screens of each feature, registered by the feature's own module file
// (features/<area>/ui/<area>_module.cpp) at static-initialisation time, so that the
// application's window and the list of built screens name no feature:
//
//   const ScreenModule kSessionsScreenModule(
//       u"sessions"_s, {u"OpenSessionScreen"_s, u"CloseSessionScreen"_s},
//       [](ScreenRegistry &registry, ProviderContainer &container) {
//           addSessionScreens(registry, container);
//       });
//
// Modules add their screens in the order of their area names. An area cut into rooms has a
// module per room under the one area name. No two modules add one screen name; if they did,
// the registry would keep the later one's. Every screen a module adds is named in some module's
// list (a hub in the list of the area whose pages build it), which a test holds.

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace kelvra {

class ProviderContainer;
class ScreenRegistry;

class ScreenModule {
public:
    // Puts the module's factories into the registry; the container must outlive every screen
    // made from it.
    using AddScreens = std::function<void(ScreenRegistry &registry, ProviderContainer &container)>;

    // `builtScreens`: the route table's names of the screens this module builds, a hub among
    // them once the module builds one of its tabs (BuiltScreens::ofThisBuild).
    ScreenModule(QString area, QStringList builtScreens, AddScreens addScreens);
    // A module is registered while it lives; made at static-initialisation time, for the
    // program's life.
    ~ScreenModule();
    ScreenModule(const ScreenModule &) = delete;
    ScreenModule &operator=(const ScreenModule &) = delete;

    // The screens of every module registered now.
    static void addAllScreens(ScreenRegistry &registry, ProviderContainer &container);
    // The screens of the modules of `area` registered now.
    static void addAreaScreens(const QString &area, ScreenRegistry &registry,
                               ProviderContainer &container);
    static QSet<QString> allBuiltScreens();
    // The screens `registry` can make that no registered module names, sorted: entries ask the
    // names whether a screen is built, so such a screen would be made by nothing that leads
    // to it.
    static QStringList unnamedScreens(const ScreenRegistry &registry);
};

} // namespace kelvra
