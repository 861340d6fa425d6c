#include "features/restaurant/payments/state/cash_drawer_history_controller.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "session/entries/cash_drawer_api_provider.h"
#include "session/session_context.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// What the history follows of the session: the selected store and its backend kind.
struct CashDrawerHistoryScope {
    std::optional<QString> storeId;
    std::optional<StoreBackend> backend;
    bool operator==(const CashDrawerHistoryScope &) const = default;
};

CashDrawerHistoryScope cashDrawerHistoryScopeOf(const AuthState &auth)
{
    CashDrawerHistoryScope scope;
    if (const auto &store = auth.selectedStore())
        scope.storeId = store->id();
    scope.backend = auth.selectedStoreBackend();
    return scope;
}

bool cashDrawerHistoryIsOpen(const Json &entry)
{
    const Json &status = json::member(entry, "status");
    return status.is_string() && status.get<std::string>() == "open";
}

// A text member, none when absent, null or not text.
std::optional<QString> cashDrawerHistoryText(const Json &entry, std::string_view key)
{
    const Json &value = json::member(entry, key);
    if (value.is_string())
        return json::toQString(value);
    return std::nullopt;
}

// A member shown as text: text as it is, a number in its JSON form, none for null or absent.
std::optional<QString> cashDrawerHistoryShown(const Json &entry, std::string_view key)
{
    const Json &value = json::member(entry, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return json::toQString(value);
    return QString::fromStdString(value.dump());
}

// cashMoney without the blank of a missing currency.
QString cashDrawerHistoryMoney(const QString &currency, const Json &value)
{
    return cashMoney(currency, value).trimmed();
}

} // namespace

QString cashDrawerHistoryCurrency(const Json &entry)
{
    return cashDrawerHistoryText(entry, "currency").value_or(QString());
}

CashDrawerHistoryRow cashDrawerHistoryRow(const Json &entry)
{
    CashDrawerHistoryRow row;
    row.id = cashDrawerHistoryShown(entry, "id").value_or(QString());
    row.open = cashDrawerHistoryIsOpen(entry);
    QString name = u"Staff"_s;
    const Json &staff = json::member(entry, "opened_by_staff");
    if (std::optional<QString> given = cashDrawerHistoryText(staff, "name");
        given && !given->isEmpty())
        name = *given;
    row.title = (row.open ? u"Open"_s : u"Closed"_s) + u" \u2022 "_s + name;
    const QString currency = cashDrawerHistoryCurrency(entry);
    row.lines << cashDate(json::member(entry, "opened_at_local"));
    // A missing currency or time zone leaves its part out rather than a stray separator.
    QStringList place;
    if (!currency.isEmpty())
        place << currency;
    if (std::optional<QString> zone = cashDrawerHistoryText(entry, "timezone");
        zone && !zone->isEmpty())
        place << *zone;
    row.lines << (place.isEmpty() ? u"\u2014"_s : place.join(u" \u2022 "_s));
    QString amounts =
        u"Expected "_s + cashDrawerHistoryMoney(currency, json::member(entry, "expected_amount"));
    const Json &actual = json::member(entry, "actual_amount");
    if (!actual.is_null())
        amounts += u" \u2022 Counted "_s + cashDrawerHistoryMoney(currency, actual);
    row.lines << amounts;
    return row;
}

CashDrawerSessionDetails cashDrawerSessionDetails(const Json &entry, bool canManage)
{
    CashDrawerSessionDetails details;
    details.id = cashDrawerHistoryShown(entry, "id").value_or(QString());
    details.heading = u"Session "_s + details.id;
    details.opened = u"Opened "_s + cashDate(json::member(entry, "opened_at_local"));
    if (!json::member(entry, "closed_at").is_null())
        details.closed = u"Closed "_s + cashDate(json::member(entry, "closed_at_local"));
    const Json &summary = json::member(entry, "summary");
    details.figures = cashReconciliationRows(summary.is_object() ? Json(summary) : Json::object(),
                                             cashDrawerHistoryCurrency(entry));
    for (CashReconciliationRow &figure : details.figures)
        figure.amount = figure.amount.trimmed();
    if (std::optional<QString> notes = cashDrawerHistoryShown(entry, "notes"))
        details.notes = u"Notes: "_s + *notes;
    if (std::optional<QString> approver = cashDrawerHistoryShown(entry, "approved_by_id"))
        details.approval = u"Manager approval: "_s + *approver;
    const Json &status = json::member(entry, "status");
    details.finalReport = status.is_string() && status.get<std::string>() == "closed";
    details.reportLabel = details.finalReport ? u"Z report / print"_s : u"X report / print"_s;
    details.canForceClose = cashDrawerHistoryIsOpen(entry) && canManage;
    return details;
}

CashDrawerHistoryController::CashDrawerHistoryController(ProviderContainer &container, Ui ui)
    : m_container(container)
    , m_ui(std::move(ui))
{
    m_restaurantWatch = m_container.listenSelect(
        sessionContextProvider, cashDrawerHistoryScopeOf,
        [this](const CashDrawerHistoryScope *previous, const CashDrawerHistoryScope &next) {
            if (!previous || *previous != next)
                restaurantChanged();
        });
}

CashDrawerHistoryController::~CashDrawerHistoryController()
{
    m_scope.end();
}

void CashDrawerHistoryController::notify()
{
    if (m_ui.changed)
        m_ui.changed();
}

bool CashDrawerHistoryController::shown() const
{
    return !m_ui.shown || m_ui.shown();
}

void CashDrawerHistoryController::restaurantChanged()
{
    // At once, so an answer of the old restaurant still on its way is dropped.
    ++m_generation;
    const TaskScope::Token alive = m_scope.token();
    // After the next frame: page 1 of the new restaurant, filters kept.
    QTimer::singleShot(0, [this, alive] {
        if (!alive || !shown())
            return;
        m_page = 1;
        m_lastPage = 1;
        m_entries.clear();
        m_error.reset();
        startLoad();
    });
}

QCoro::Task<> CashDrawerHistoryController::load()
{
    if (!shown())
        co_return;
    const TaskScope::Token alive = m_scope.token();
    const std::uint64_t generation = ++m_generation;
    const std::shared_ptr<CashDrawerApi> api = m_container.read(cashDrawerApiProvider);
    m_loading = true;
    m_error.reset();
    notify();
    const int page = m_page;
    const std::optional<QString> status = m_status;
    std::optional<QDate> first;
    std::optional<QDate> last;
    if (m_range) {
        first = m_range->first;
        last = m_range->last;
    }
    std::exception_ptr failure;
    QList<Json> entries;
    int lastPage = 1;
    try {
        auto asking = api->history(first, page, status, last);
        const Json answer = co_await std::move(asking);
        const Json &data = json::member(answer, "data");
        const Json &list = json::member(data, "data");
        const Json &served = json::member(json::member(data, "meta"), "last_page");
        if (!data.is_object() || !list.is_array() || !served.is_number())
            throw FormatException(invalidAnswerMessage());
        const double number = served.get<double>();
        if (!std::isfinite(number))
            throw FormatException(invalidAnswerMessage());
        // A page count of 0 (nothing found) still shows as one page.
        lastPage = std::max(1, static_cast<int>(std::clamp(number, 0.0, 1.0e9)));
        for (const Json &entry : list)
            if (entry.is_object())
                entries.append(entry);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation || !shown())
        co_return;
    m_loading = false;
    if (failure) {
        m_error = cashError(failure);
    } else {
        m_entries = std::move(entries);
        m_lastPage = lastPage;
    }
    notify();
}

void CashDrawerHistoryController::startLoad()
{
    m_scope.start(load(), u"[Restaurant] cash drawer history"_s);
}

void CashDrawerHistoryController::reload()
{
    startLoad();
}

void CashDrawerHistoryController::setStatus(std::optional<QString> status)
{
    m_status = std::move(status);
    m_page = 1;
    startLoad();
}

QCoro::Task<> CashDrawerHistoryController::setRange(CashDrawerHistoryRange range)
{
    m_range = range;
    m_page = 1;
    auto loading = load();
    co_await std::move(loading);
}

void CashDrawerHistoryController::clearRange()
{
    m_range.reset();
    m_page = 1;
    startLoad();
}

void CashDrawerHistoryController::previousPage()
{
    if (m_page <= 1)
        return;
    --m_page;
    startLoad();
}

void CashDrawerHistoryController::nextPage()
{
    if (m_page >= m_lastPage)
        return;
    ++m_page;
    startLoad();
}

QList<CashDrawerHistoryRow> CashDrawerHistoryController::rows() const
{
    QList<CashDrawerHistoryRow> out;
    out.reserve(m_entries.size());
    for (const Json &entry : m_entries)
        out.append(cashDrawerHistoryRow(entry));
    return out;
}

QString CashDrawerHistoryController::pageText() const
{
    return u"Page "_s + QString::number(m_page) + u" of "_s + QString::number(m_lastPage);
}

} // namespace kelvra
