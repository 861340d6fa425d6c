#pragma once
// A hub that stands for its area's main screen: the one page, filling the hub.

#include "features/backoffice/ui/embedded_page_factory.h"

#include <QtWidgets/QWidget>

namespace kelvra {

class SinglePageHub : public QWidget {
    Q_OBJECT
public:
    QWidget *page() const { return m_page; }

protected:
    SinglePageHub(const QString &objectName, const QString &screen,
                  const EmbeddedPageFactory &makePage, QWidget *parent);

private:
    QWidget *m_page = nullptr;
};

} // namespace kelvra
