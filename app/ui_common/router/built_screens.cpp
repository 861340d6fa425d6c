#include "ui_common/router/built_screens.h"

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "ui_common/router/screen_module.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

BuiltScreens::BuiltScreens(QSet<QString> screens)
    : m_screens(std::move(screens))
{}

BuiltScreens BuiltScreens::ofThisBuild()
{
    return BuiltScreens(ScreenModule::allBuiltScreens());
}

BuiltScreens BuiltScreens::everything()
{
    return BuiltScreens();
}

bool BuiltScreens::contains(const QString &screen) const
{
    return !m_screens || m_screens->contains(screen);
}

bool BuiltScreens::offers(const Router &router, const QString &location) const
{
    std::vector<RouterPage> pages = router.resolve(location);
    while (!pages.empty() && pages.back().isShell()) {
        std::vector<RouterPage> inner = std::move(pages.back().pages);
        pages = std::move(inner);
    }
    return !pages.empty() && !pages.back().state.error && contains(pages.back().screen);
}

const Provider<BuiltScreens> builtScreensProvider([](Ref &) { return BuiltScreens::ofThisBuild(); },
                                                  ProviderOptions{u"builtScreensProvider"_s});

} // namespace kelvra
