#pragma once
// The bill list's rows as the list holder gives them: a further page is a row insertion, so
// the rows shown keep their widgets.

#include "data/models/expense_model.h"
#include "foundation/utils/paged_rows.h"
#include "ui_common/pooled_list_view.h"

namespace kelvra {

class ExpensesListModel final : public PagedRowsModel<ExpenseModel, PagedRows<ExpenseModel>> {
public:
    using PagedRowsModel::PagedRowsModel;

    void setBills(const PagedRows<ExpenseModel> &bills) { setRows(bills); }
    const ExpenseModel &bill(int row) const { return rows().at(row); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ExpenseModel &row = rows().at(index.row());
        if (role == IdRole)
            return row.id();
        if (role == Qt::DisplayRole)
            return row.expenseNumber();
        return {};
    }
};

} // namespace kelvra
