#pragma once
// One section of the operational report as a table model that serves one 25-row page: the
// section is shared, not copied, and a page change only moves the window over its rows.

#include "data/models/restaurant/operational_report.h"

#include <QtCore/QAbstractTableModel>

namespace kelvra {

class OperationalReportTableModel final : public QAbstractTableModel {
public:
    explicit OperationalReportTableModel(QObject *parent = nullptr);

    void setSection(OperationalReportSection section, QString currency);
    // The page is held within the rows there are.
    void setPage(int page);
    int page() const { return m_page; }
    qsizetype totalRows() const { return m_section.rows.size(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    OperationalReportSection m_section;
    QString m_currency;
    int m_page = 0;
};

} // namespace kelvra
