#pragma once
// One row of the top movers list: rank badge over the picture, title, units sold and revenue.
// Tapping it opens the product editor when the product has an identifier.

#include "data/models/dashboard/dashboard_top_product.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace kelvra {

class TopMoverTile : public QFrame {
    Q_OBJECT
public:
    TopMoverTile(int rank, const DashboardTopProduct &product, const QString &currency,
                 QWidget *parent = nullptr);

    int rank() const { return m_rank; }
    const DashboardTopProduct &product() const { return m_product; }
    QString titleText() const;
    QString subtitleText() const;
    QString revenueText() const;
    bool isTappable() const { return !m_product.productId().isEmpty(); }

Q_SIGNALS:
    void tapped(const QString &productId);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideTitle();

    int m_rank;
    DashboardTopProduct m_product;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_revenue;
};

} // namespace kelvra
