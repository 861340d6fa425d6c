#pragma once
// The Sales tab: the overview tiles against the previous period, sales by day and by hour,
// by payment method and by staff member, the day by payment matrix and the top products.

#include "foundation/state/subscription.h"

#include <QtWidgets/QScrollArea>

#include <vector>

class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class ReportsAsyncWrap;

class SalesReportsTab : public QScrollArea {
    Q_OBJECT
public:
    explicit SalesReportsTab(ProviderContainer &container, QWidget *parent = nullptr);

private:
    template<typename P, typename B> ReportsAsyncWrap *watch(const P &provider, B build);
    QWidget *overviewTiles(const struct ReportsOverview &overview) const;
    QWidget *matrixSection();
    QWidget *topProductsSection();

    // A change of what the reports are for shows progress at once; a refresh or a retry keeps
    // what is shown until the new answer.
    void showReloading(bool topProductsToo, bool othersToo);

    ProviderContainer &m_container;
    std::vector<Subscription> m_watching;
    QList<ReportsAsyncWrap *> m_periodWraps;
    ReportsAsyncWrap *m_topProducts = nullptr;
};

} // namespace kelvra
