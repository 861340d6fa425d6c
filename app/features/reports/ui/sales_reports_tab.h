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

    ProviderContainer &m_container;
    std::vector<Subscription> m_watching;
};

} // namespace kelvra
