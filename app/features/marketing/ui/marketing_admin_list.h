#pragma once
// The tabs' lists: a model over the holder's records and the shared pooled view, which builds
// row widgets for the rows in view only.

#include "ui_common/pooled_list_view.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace kelvra {

template<class Record> struct MarketingRow {
    Record record;
    QString id() const { return record.id; }
    bool operator==(const MarketingRow &other) const { return record == other.record; }
};

template<class Record>
class MarketingRowsModel final : public PagedRowsModel<MarketingRow<Record>> {
public:
    using PagedRowsModel<MarketingRow<Record>>::PagedRowsModel;

    void setRecords(const QList<Record> &records)
    {
        QList<MarketingRow<Record>> rows;
        rows.reserve(records.size());
        for (const Record &record : records)
            rows.append({record});
        this->setRows(rows);
    }
    const Record &record(int row) const { return this->rows().at(row).record; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= this->rowCount())
            return {};
        if (role == PagedRowsModel<MarketingRow<Record>>::IdRole)
            return this->rows().at(index.row()).record.id;
        return {};
    }
};

class MarketingListView final : public PooledListView {
    Q_OBJECT
public:
    using MakeTile = std::function<QWidget *(QWidget *parent)>;
    using BindTile = std::function<void(QWidget *tile, int row)>;

    MarketingListView(QAbstractItemModel *model, MakeTile make, BindTile bind,
                      QWidget *parent = nullptr);

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    MakeTile m_make;
    BindTile m_bind;
};

} // namespace kelvra
