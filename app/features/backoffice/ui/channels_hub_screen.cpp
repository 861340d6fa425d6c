#include "features/backoffice/ui/channels_hub_screen.h"

namespace kelvra {

ChannelsHubScreen::ChannelsHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent)
    : SinglePageHub(QStringLiteral("channelsHubScreen"), QStringLiteral("OnlineStoreScreen"),
                    makePage, parent)
{}

} // namespace kelvra

#include "moc_channels_hub_screen.cpp"
