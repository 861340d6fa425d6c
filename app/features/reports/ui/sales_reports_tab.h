#pragma once
// The Sales tab: the overview tiles against the previous period, sales by day and by hour,
// by payment method and by staff member, the day by payment matrix and the top products.

#include "features/reports/ui/report_tab_parts.h"

namespace kelvra {

class SalesReportsTab : public ReportTabPage {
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

    QList<ReportsAsyncWrap *> m_periodWraps;
    ReportsAsyncWrap *m_topProducts = nullptr;
};

} // namespace kelvra
