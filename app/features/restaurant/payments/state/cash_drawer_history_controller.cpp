#include "features/restaurant/payments/state/cash_drawer_history_controller.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "data/repositories/restaurant/cash_drawer_repository.h"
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

// A figure without the blank of a missing currency.
QString cashDrawerHistoryMoney(const QString &currency, qint64 cents)
{
    return cashMoneyCents(currency, cents).trimmed();
}

} // namespace

QString cashDrawerHistoryCurrency(const CashDrawerHistoryEntry &entry)
{
    return entry.currency();
}

CashDrawerHistoryRow cashDrawerHistoryRow(const CashDrawerHistoryEntry &entry)
{
    CashDrawerHistoryRow row;
    row.id = entry.id();
    row.open = entry.isOpen();
    row.title = (row.open ? u"Open"_s : u"Closed"_s) + u" \u2022 "_s + entry.openedBy();
    const QString &currency = entry.currency();
    row.lines << cashDate(entry.openedAt());
    // A missing currency or time zone leaves its part out rather than a stray separator.
    QStringList place;
    if (!currency.isEmpty())
        place << currency;
    if (!entry.timezone().isEmpty())
        place << entry.timezone();
    row.lines << (place.isEmpty() ? u"\u2014"_s : place.join(u" \u2022 "_s));
    QString amounts = u"Expected "_s + cashDrawerHistoryMoney(currency, entry.expectedCents());
    if (entry.actualCents())
        amounts += u" \u2022 Counted "_s + cashDrawerHistoryMoney(currency, *entry.actualCents());
    row.lines << amounts;
    return row;
}

CashDrawerSessionDetails cashDrawerSessionDetails(const CashDrawerHistoryEntry &entry,
                                                  bool canManage)
{
    CashDrawerSessionDetails details;
    details.id = entry.id();
    details.heading = u"Session "_s + details.id;
    details.opened = u"Opened "_s + cashDate(entry.openedAt());
    if (entry.hasClosed())
        details.closed = u"Closed "_s + cashDate(entry.closedAt());
    details.figures = cashReconciliationRows(entry.summary(), entry.currency());
    for (CashReconciliationRow &figure : details.figures)
        figure.amount = figure.amount.trimmed();
    if (entry.notes())
        details.notes = u"Notes: "_s + *entry.notes();
    if (entry.approvedById())
        details.approval = u"Manager approval: "_s + *entry.approvedById();
    details.finalReport = entry.isClosed();
    details.reportLabel = details.finalReport ? u"Z report / print"_s : u"X report / print"_s;
    details.canForceClose = entry.isOpen() && canManage;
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
    CashDrawerHistoryPage read;
    try {
        auto asking = CashDrawerRepository(api).history(first, page, status, last);
        read = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation || !shown())
        co_return;
    m_loading = false;
    if (failure) {
        m_error = cashError(failure);
    } else {
        m_entries = std::move(read.entries);
        m_lastPage = read.lastPage;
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
    for (const CashDrawerHistoryEntry &entry : m_entries)
        out.append(cashDrawerHistoryRow(entry));
    return out;
}

QString CashDrawerHistoryController::pageText() const
{
    return u"Page "_s + QString::number(m_page) + u" of "_s + QString::number(m_lastPage);
}

} // namespace kelvra
