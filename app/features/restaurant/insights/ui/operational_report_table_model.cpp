#include "features/restaurant/insights/ui/operational_report_table_model.h"

#include "features/restaurant/insights/state/restaurant_reports_view.h"

#include <algorithm>

namespace kelvra {

OperationalReportTableModel::OperationalReportTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

void OperationalReportTableModel::setSection(OperationalReportSection section, QString currency)
{
    beginResetModel();
    m_section = std::move(section);
    m_currency = std::move(currency);
    m_page = restaurantReportPageInUse(m_page, m_section.rows.size());
    endResetModel();
}

void OperationalReportTableModel::setPage(int page)
{
    const int inUse = restaurantReportPageInUse(page, m_section.rows.size());
    if (inUse == m_page)
        return;
    beginResetModel();
    m_page = inUse;
    endResetModel();
}

int OperationalReportTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const qsizetype first = qsizetype(m_page) * kRestaurantReportPageRows;
    return int(std::clamp<qsizetype>(m_section.rows.size() - first, 0, kRestaurantReportPageRows));
}

int OperationalReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_section.columns.size());
}

QVariant OperationalReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_section.columns.size())
        return {};
    const OperationalReportColumn &column = m_section.columns[index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.kind == OperationalReportColumn::Kind::text
                                       ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                       : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const qsizetype row = qsizetype(m_page) * kRestaurantReportPageRows + index.row();
    if (row >= m_section.rows.size())
        return {};
    return restaurantReportCellText(column, m_section.rows[row][index.column()], m_currency);
}

QVariant OperationalReportTableModel::headerData(int section, Qt::Orientation orientation,
                                                 int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole &&
        section < m_section.columns.size())
        return m_section.columns[section].label;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole &&
        section < m_section.columns.size())
        return QVariant::fromValue(m_section.columns[section].kind ==
                                           OperationalReportColumn::Kind::text
                                       ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                       : Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kelvra
