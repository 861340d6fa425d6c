#pragma once
// The back-office hub of its area: shows the tabbed reports screen.

#include "features/backoffice/ui/single_page_hub.h"

namespace kelvra {

class ReportsHubScreen : public SinglePageHub {
    Q_OBJECT
public:
    explicit ReportsHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent = nullptr);
};

} // namespace kelvra
