#pragma once
// The register's start-up check, run once when the screen opens: load the till session, lock
// the selected stock location to the session's, and bring the catalogue in line with the store
// and location. The store and location last refreshed are kept for the whole process, so
// reopening the register for the same ones reuses the catalogue the device holds.
//
// A change of store or location refreshes the catalogue in stages: page 1 is fetched and merged
// while the offline copy stays whole, so a failed fetch never leaves the till without products.
// The refresh counts from its start, so a screen closed while it runs does not refresh again.
// The cart is never cleared here: a store change runs the clear-all, which empties it.

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

Q_DECLARE_LOGGING_CATEGORY(lcPosRegister) // [POS] the register screen

class ProviderContainer;

class RegisterSessionCheck {
public:
    // Whether the screen that runs the check is still open; asked after every await.
    using Mounted = std::function<bool()>;

    explicit RegisterSessionCheck(ProviderContainer &container);

    // True when the check went to its end, so the caller starts the offline preload and
    // refocuses the search; false when the screen closed or the locations could not be had.
    QCoro::Task<bool> run(Mounted mounted);

    // The store and location of the last catalogue refresh in this process.
    static std::optional<QString> lastRefreshedStoreId();
    static std::optional<QString> lastRefreshedLocationId();
    // Back to the state at program start (tests).
    static void forgetLastRefreshed();

private:
    QCoro::Task<bool> syncSessionLocation(QString sessionLocationId, Mounted mounted);
    QCoro::Task<> alignCatalogue(Mounted mounted);

    ProviderContainer &m_container;
};

} // namespace kelvra
