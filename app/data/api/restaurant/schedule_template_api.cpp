#include "data/api/restaurant/schedule_template_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

ScheduleTemplateApi::ScheduleTemplateApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> ScheduleTemplateApi::list()
{
    const auto client = m_client;
    auto call = getJson(client, u"/api/v1/schedule-templates"_s, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ScheduleTemplateApi::create(Json body, QString idempotencyKey)
{
    const auto client = m_client;
    auto call = postJson(client, u"/api/v1/schedule-templates"_s, std::move(body),
                         answerOrEmptyObject, idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ScheduleTemplateApi::update(QString templateId, Json body)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::scheduleTemplate(templateId);
    auto call = putJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> ScheduleTemplateApi::duplicate(QString templateId, QString name,
                                                 QString idempotencyKey)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::scheduleTemplateDuplicate(templateId);
    Json body = Json::object();
    body["name"] = name.toStdString();
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

QCoro::Task<Json> ScheduleTemplateApi::apply(QString templateId, QString startDate, QString endDate,
                                             Json staffAssignments, QString idempotencyKey)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::scheduleTemplateApply(templateId);
    Json body = Json::object();
    body["start_date"] = startDate.toStdString();
    body["end_date"] = endDate.toStdString();
    body["staff_assignments"] = std::move(staffAssignments);
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject,
                         idempotentWriteOptions(idempotencyKey));
    co_return co_await std::move(call);
}

} // namespace kelvra
