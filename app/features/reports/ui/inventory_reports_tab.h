#pragma once
// The Inventory tab: one page of stock reports for the store's current stock, each section
// loading, failing, retrying and exporting on its own: the valuation with its warnings, expiring
// batches, a switch that widens three sections to inactive products, low stock, out of stock,
// stock by collection and by tag, dead stock, and last the ledger of one variant over the
// period.

#include "features/reports/ui/report_tab_parts.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace kelvra {

class ReportsAsyncWrap;

// The ledger of one typed variant (and optionally one location) over the period; nothing is
// asked while no variant is set.
class StockMovementsSection : public QWidget {
    Q_OBJECT
public:
    explicit StockMovementsSection(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *variantField() const { return m_variant; }
    QLineEdit *locationField() const { return m_location; }
    QPushButton *csvButton() const { return m_csv; }
    ReportsAsyncWrap *wrap() const { return m_wrap; }

private:
    void showVariant();

    ProviderContainer &m_container;
    QLineEdit *m_variant = nullptr;
    QLineEdit *m_location = nullptr;
    QPushButton *m_csv = nullptr;
    QWidget *m_hint = nullptr;
    ReportsAsyncWrap *m_wrap = nullptr;
    std::vector<Subscription> m_watching;
};

class InventoryReportsTab : public ReportTabPage {
    Q_OBJECT
public:
    explicit InventoryReportsTab(ProviderContainer &container, QWidget *parent = nullptr);

    // The section titled `title`'s frame.
    ReportsAsyncWrap *wrapOf(const QString &title) const;
    StockMovementsSection *stockMovements() const { return m_movements; }

private:
    ReportsAsyncWrap *addSection(const QString &title, const QString &report,
                                 std::function<void()> retry, QList<QWidget *> controls = {});
    void showChoices();

    QList<std::pair<QString, ReportsAsyncWrap *>> m_wraps;
    QComboBox *m_horizon = nullptr;
    QComboBox *m_deadDays = nullptr;
    QLineEdit *m_threshold = nullptr;
    QCheckBox *m_inactive = nullptr;
    StockMovementsSection *m_movements = nullptr;
};

} // namespace kelvra
