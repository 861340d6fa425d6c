#pragma once
// The back-office hub of its area: shows the order list (without an order) screen.

#include "features/backoffice/ui/single_page_hub.h"

namespace kelvra {

class OrdersHubScreen : public SinglePageHub {
    Q_OBJECT
public:
    explicit OrdersHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent = nullptr);
};

} // namespace kelvra
