#include "ui_common/router/screen_module.h"

#include "ui_common/router/screen_registry.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kelvra {

namespace {

struct RegisteredScreenModule {
    const ScreenModule *owner;
    QString area;
    QStringList builtScreens;
    ScreenModule::AddScreens addScreens;
};

// Function-local, so registrations from other files' static initialisers find it made.
std::vector<RegisteredScreenModule> &registeredScreenModules()
{
    static std::vector<RegisteredScreenModule> modules;
    return modules;
}

} // namespace

ScreenModule::ScreenModule(QString area, QStringList builtScreens, AddScreens addScreens)
{
    registeredScreenModules().push_back(
        {this, std::move(area), std::move(builtScreens), std::move(addScreens)});
}

ScreenModule::~ScreenModule()
{
    std::erase_if(registeredScreenModules(),
                  [this](const RegisteredScreenModule &module) { return module.owner == this; });
}

void ScreenModule::addAllScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    // A copy in area order: the static initialisers ran in no order worth keeping.
    std::vector<RegisteredScreenModule> modules = registeredScreenModules();
    std::stable_sort(modules.begin(), modules.end(),
                     [](const RegisteredScreenModule &a, const RegisteredScreenModule &b) {
                         return a.area < b.area;
                     });
    for (const RegisteredScreenModule &module : modules)
        module.addScreens(registry, container);
}

void ScreenModule::addAreaScreens(const QString &area, ScreenRegistry &registry,
                                  ProviderContainer &container)
{
    const std::vector<RegisteredScreenModule> modules = registeredScreenModules();
    for (const RegisteredScreenModule &module : modules) {
        if (module.area == area)
            module.addScreens(registry, container);
    }
}

QSet<QString> ScreenModule::allBuiltScreens()
{
    QSet<QString> screens;
    for (const RegisteredScreenModule &module : registeredScreenModules()) {
        for (const QString &screen : module.builtScreens)
            screens.insert(screen);
    }
    return screens;
}

QStringList ScreenModule::unnamedScreens(const ScreenRegistry &registry)
{
    const QSet<QString> named = allBuiltScreens();
    QStringList unnamed;
    for (const QString &screen : registry.screens()) {
        if (!named.contains(screen))
            unnamed.append(screen);
    }
    return unnamed;
}

} // namespace kelvra
