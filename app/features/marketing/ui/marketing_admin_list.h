#pragma once
// The tabs' lists: a model over the holder's records and the shared pooled view, which builds
// row widgets for the rows in view only.

#include "ui_common/line_icon.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

class QLabel;
class QStackedWidget;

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

struct MarketingListPages {
    QStackedWidget *body = nullptr;
    QLabel *empty = nullptr;
};

// A list tab's body: page 0 a ring while nothing has loaded, page 1 the empty page with its
// icon and text (`emptyTop` pixels down), then `list`. A pull on the empty page or the list
// calls `refresh`.
MarketingListPages makeMarketingListPages(QWidget *parent, LineIcon emptyIcon, int emptyTop,
                                          const QString &emptyName, const QString &emptyText,
                                          QAbstractScrollArea *list,
                                          const std::function<void()> &refresh);

} // namespace kelvra
