#pragma once
// The expenses data other areas read: the store's vendor names. Request failures reach the
// caller.

#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ExpensesApi;

class ExpensesRepository {
public:
    explicit ExpensesRepository(std::shared_ptr<ExpensesApi> api);

    // "data"."names" when "data" is an object, else the answer's "names", else "data" itself;
    // each name trimmed, empty ones and repeats dropped, first spelling kept in order. No list
    // found: empty.
    QCoro::Task<QStringList> listVendorNames();

private:
    std::shared_ptr<ExpensesApi> m_api;
};

} // namespace kelvra
