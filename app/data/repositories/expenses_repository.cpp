#include "data/repositories/expenses_repository.h"

#include "data/api/endpoints/expenses_api.h"
#include "foundation/utils/json.h"

#include <QtCore/QSet>

namespace kelvra {

ExpensesRepository::ExpensesRepository(std::shared_ptr<ExpensesApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QStringList> ExpensesRepository::listVendorNames()
{
    auto api = m_api;
    auto call = api->listVendorNames();
    const Json answer = co_await std::move(call);
    const Json &data = json::member(answer, "data");
    const Json *list = &data;
    if (data.is_object())
        list = &json::member(data, "names");
    else if (!data.is_array())
        list = &json::member(answer, "names");
    QStringList names;
    if (!list->is_array())
        co_return names;
    QSet<QString> seen;
    for (const Json &item : *list) {
        const QString name = json::textOf(item).trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    co_return names;
}

} // namespace kelvra
