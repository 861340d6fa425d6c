#include "features/restaurant/floor/state/table_qr_provider.h"

#include "data/api/restaurant/floor_plan_api.h"
#include "data/api/restaurant/floor_plan_api_provider.h"
#include "data/api/restaurant/table_qr_api.h"
#include "data/api/restaurant/table_qr_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/printing/restaurant/table_qr_card.h"
#include "services/printing/system_printing.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

using TableQrSessionKey = std::pair<std::optional<QString>, std::optional<StoreBackend>>;

// Each read is made again when the signed-in user's store or its backend changes.
void tableQrWatchSession(Ref &ref)
{
    ref.watchSelect(sessionContextProvider, [](const AuthState &auth) -> TableQrSessionKey {
        const auto &store = auth.selectedStore();
        return {store ? std::optional<QString>(store->id()) : std::nullopt,
                auth.selectedStoreBackend()};
    });
}

ProviderOptions tableQrOptions(const QString &name)
{
    return ProviderOptions{name, true, QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

} // namespace

const FutureProvider<QList<FloorPlanModel>> tableQrFloorPlansProvider(
    [](Ref &ref) -> QCoro::Task<QList<FloorPlanModel>> {
        tableQrWatchSession(ref);
        const std::shared_ptr<FloorPlanApi> api = ref.watch(floorPlanApiProvider);
        auto reading = api->getFloorPlans();
        co_return co_await std::move(reading);
    },
    tableQrOptions(u"tableQrFloorPlansProvider"_s));

const Family<QString, FutureProvider<QList<TableQrTable>>> tableQrTablesProvider(
    [](Ref &ref, QString floorPlanId) -> QCoro::Task<QList<TableQrTable>> {
        tableQrWatchSession(ref);
        const std::shared_ptr<TableQrApi> api = ref.watch(tableQrApiProvider);
        auto reading = api->tables(std::move(floorPlanId));
        co_return TableQrTable::listFrom(co_await std::move(reading));
    },
    tableQrOptions(u"tableQrTablesProvider"_s));

const Family<QString, FutureProvider<TableQrCode>> tableQrDetailProvider(
    [](Ref &ref, QString tableId) -> QCoro::Task<TableQrCode> {
        tableQrWatchSession(ref);
        const std::shared_ptr<TableQrApi> api = ref.watch(tableQrApiProvider);
        auto reading = api->qr(std::move(tableId));
        co_return TableQrCode::fromJson(co_await std::move(reading));
    },
    tableQrOptions(u"tableQrDetailProvider"_s));

QList<FloorPlanModel> tableQrActivePlans(const QList<FloorPlanModel> &plans)
{
    QList<FloorPlanModel> active;
    for (const FloorPlanModel &plan : plans) {
        if (plan.isActive())
            active.append(plan);
    }
    return active;
}

std::optional<FloorPlanModel> tableQrShownPlan(const QList<FloorPlanModel> &active,
                                               const std::optional<QString> &chosenId)
{
    if (chosenId) {
        for (const FloorPlanModel &plan : active) {
            if (plan.id() == *chosenId)
                return plan;
        }
    }
    for (const FloorPlanModel &plan : active) {
        if (plan.isDefault())
            return plan;
    }
    if (active.isEmpty())
        return std::nullopt;
    return active.first();
}

std::optional<TableQrTable> tableQrShownTable(const QList<TableQrTable> &tables,
                                              const std::optional<QString> &chosenId)
{
    if (chosenId) {
        for (const TableQrTable &table : tables) {
            if (table.id == *chosenId)
                return table;
        }
    }
    if (tables.isEmpty())
        return std::nullopt;
    return tables.first();
}

QString tableQrTableLabel(const TableQrTable &table)
{
    return table.number.isEmpty() ? table.name : table.name + u" ("_s + table.number + u')';
}

bool tableQrMayOpen(const QUrl &url, bool developmentBuild)
{
    if (!isWebAddress(url))
        return false;
    return url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 || developmentBuild;
}

QCoro::Task<TableQrCode> changeTableQr(ProviderContainer &container, QString tableId, bool enabled,
                                       bool rotate)
{
    ProviderContainer *owner = &container;
    const std::shared_ptr<TableQrApi> api = owner->read(tableQrApiProvider);
    auto writing = api->update(tableId, enabled, rotate);
    const TableQrCode answer = TableQrCode::fromJson(co_await std::move(writing));
    owner->invalidate(tableQrDetailProvider(tableId));
    co_return answer;
}

QCoro::Task<> repairTableQr(ProviderContainer &container, QString tableId)
{
    ProviderContainer *owner = &container;
    const std::shared_ptr<TableQrApi> api = owner->read(tableQrApiProvider);
    auto writing = api->update(tableId, true, false);
    const TableQrCode answer = TableQrCode::fromJson(co_await std::move(writing));
    if (answer.url.isEmpty())
        throw FormatException(u"QR URL was not returned after enabling ordering."_s);
    owner->invalidate(tableQrDetailProvider(tableId));
}

QCoro::Task<bool> printTableQrCard(ProviderContainer &container, TableQrCode detail)
{
    const AuthState auth = container.read(sessionContextProvider);
    TableQrCardContent content;
    content.storeName = auth.selectedStore() ? auth.selectedStore()->name() : u"No Store"_s;
    content.tableName = detail.name;
    content.url = detail.url;
    const QByteArray pdf = TableQrCard::render(content);
    const std::shared_ptr<SystemPrinting> printing = container.read(systemPrintingProvider);
    auto printed = printing->printWithDialog(pdf, TableQrCard::jobName(content.tableName),
                                             TableQrCard::pageFormat());
    co_return co_await std::move(printed);
}

} // namespace kelvra
