#pragma once
// The restaurant backend's modifier group and option writes. Every result is the answer body
// as an object (an empty object for an empty body); callers do not read it. Request failures
// reach the caller unchanged.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class ModifierApi {
public:
    explicit ModifierApi(std::shared_ptr<ApiClient> client);

    // POST {"name": name, "selection_type": "single", ...fields}: an entry of `fields`
    // replaces a default of the same key.
    QCoro::Task<Json> createGroup(Json fields, QString name);
    // PUT the fields unchanged.
    QCoro::Task<Json> updateGroup(QString groupId, Json fields);
    QCoro::Task<Json> deleteGroup(QString groupId);
    // POST {"name": name, "price_adjustment": 0, ...fields} to the group's options.
    QCoro::Task<Json> addOption(QString groupId, Json fields, QString name);
    QCoro::Task<Json> updateOption(QString groupId, QString optionId, Json fields);
    QCoro::Task<Json> deleteOption(QString groupId, QString optionId);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
