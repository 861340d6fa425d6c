// The live preview's call of AdminSettingsApi: the signed link of a theme's page.

#include "data/api/api_client.h"
#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/json_call.h"
#include "foundation/constants/api_constants.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<Json> AdminSettingsApi::getThemePreviewUrl(QString themeId, QString page,
                                                       AdminSettingsToken elevatedToken)
{
    const QString path = ApiConstants::themePreviewUrl(themeId);
    auto call = getJson(m_client, path, &AdminSettingsApi::body, {{u"page"_s, std::move(page)}},
                        options(elevatedToken));
    co_return co_await std::move(call);
}

} // namespace kelvra
