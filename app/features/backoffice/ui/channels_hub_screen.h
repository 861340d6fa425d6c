#pragma once
// The back-office hub of its area: shows the online store screen.

#include "features/backoffice/ui/single_page_hub.h"

namespace kelvra {

class ChannelsHubScreen : public SinglePageHub {
    Q_OBJECT
public:
    explicit ChannelsHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent = nullptr);
};

} // namespace kelvra
