#pragma once
// The drawer session's activity: a model over the shown movements and a view whose delegate
// paints one card per row (direction arrow, kind, reason with who and when, amount), so a
// filter change or a reload swaps rows in the model instead of making a widget tree per row.

#include "data/models/restaurant/cash_drawer_model.h"
#include "ui_common/pooled_list_view.h"

#include <QtWidgets/QListView>

namespace kelvra {

class CashDrawerActivityModel final : public PagedRowsModel<CashDrawerMovement> {
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 2, AmountRole, InwardRole };

    explicit CashDrawerActivityModel(QObject *parent = nullptr);

    // A new currency shows every row again.
    void setMovements(const QList<CashDrawerMovement> &movements, const QString &currency);
    const CashDrawerMovement &movementAt(int row) const { return rows().at(row); }

    // Qt::DisplayRole: the kind ("Paid out"); SubtitleRole: the reason, then who and when;
    // AmountRole: the amount in the session's currency; InwardRole: money into the drawer.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_currency;
};

// Every row shown at once, as tall as its rows: the page around it scrolls.
class CashDrawerActivityView final : public QListView {
    Q_OBJECT
public:
    explicit CashDrawerActivityView(CashDrawerActivityModel *model, QWidget *parent = nullptr);

    CashDrawerActivityModel *activityModel() const { return m_model; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitRows();

    CashDrawerActivityModel *m_model;
};

} // namespace kelvra
