#include "services/multi_window/customer_display_config.h"

namespace kelvra {

CustomerDisplayConfig CustomerDisplayConfig::copyWith(const Changes &changes) const
{
    CustomerDisplayConfig next = *this;
    next.m_enabled = changes.enabled.value_or(m_enabled);
    next.m_showItemImages = changes.showItemImages.value_or(m_showItemImages);
    next.m_showItemDetails = changes.showItemDetails.value_or(m_showItemDetails);
    next.m_welcomeMessage = changes.welcomeMessage.value_or(m_welcomeMessage);
    next.m_thankYouMessage = changes.thankYouMessage.value_or(m_thankYouMessage);
    next.m_idleTimeoutSeconds = changes.idleTimeoutSeconds.value_or(m_idleTimeoutSeconds);
    next.m_displayIndex = changes.displayIndex.value_or(m_displayIndex);
    next.m_fullScreen = changes.fullScreen.value_or(m_fullScreen);
    return next;
}

Json CustomerDisplayConfig::toJson() const
{
    Json j = Json::object();
    j["enabled"] = m_enabled;
    j["showItemImages"] = m_showItemImages;
    j["showItemDetails"] = m_showItemDetails;
    j["welcomeMessage"] = json::fromQString(m_welcomeMessage);
    j["thankYouMessage"] = json::fromQString(m_thankYouMessage);
    j["idleTimeoutSeconds"] = m_idleTimeoutSeconds;
    j["displayIndex"] = m_displayIndex;
    j["fullScreen"] = m_fullScreen;
    return j;
}

} // namespace kelvra
