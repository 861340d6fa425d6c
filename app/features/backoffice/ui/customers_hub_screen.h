#pragma once
// The back-office hub of its area: shows the customer administration screen.

#include "features/backoffice/ui/single_page_hub.h"

namespace kelvra {

class CustomersHubScreen : public SinglePageHub {
    Q_OBJECT
public:
    explicit CustomersHubScreen(const EmbeddedPageFactory &makePage, QWidget *parent = nullptr);
};

} // namespace kelvra
