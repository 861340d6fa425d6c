#pragma once
// A service board of the selected restaurant (deliveries, catering): its loads and steps share
// one frame. A load clears the error and marks the board loading; the newest one lands, for the
// restaurant it was sent for, and a failed one keeps what is shown. A step clears the error and
// marks the board saving; it reloads on success and reports true. The board belongs to the
// restaurant it was loaded for: a row without an id, or a row of another restaurant's board, sends
// nothing, and an outcome that arrives once another restaurant is selected (or after a forget)
// lands nowhere and reloads nothing.
//
// `State` holds `restaurantId`, `isLoading`, `isSaving` and `error`; a default `State` is the empty
// board.

#include "data/api/failure_sentence.h"
#include "foundation/state/notifier.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

template<class State, class Api> class RestaurantBoardNotifier : public Notifier<State> {
public:
    using RestaurantId = std::function<std::optional<QString>()>;

    virtual QCoro::Task<> load() = 0;

    void clearError()
    {
        if (auto cleared = withoutError(this->state(), &State::error))
            this->setState(std::move(*cleared));
    }

    // Back to the initial state; nothing under way lands any more.
    void forget()
    {
        m_loads.forget();
        this->setState(State{});
    }

protected:
    using Call = std::function<QCoro::Task<Json>(Api &)>;
    // What a load's answers make of the board.
    using Fill = std::function<void(State &)>;
    // A load's reads, all sent before the first is awaited; the first failure is kept in
    // `failure`.
    using Reads = std::function<QCoro::Task<Fill>(Api &, std::exception_ptr &failure)>;

    RestaurantBoardNotifier(std::shared_ptr<Api> api, RestaurantId restaurantId)
        : Notifier<State>(State{})
        , m_api(std::move(api))
        , m_restaurantId(std::move(restaurantId))
    {}

    QCoro::Task<> loadBoard(Reads reads)
    {
        const LifeToken life = this->lifeToken();
        const LatestLoad::Ticket ticket = m_loads.begin();
        const std::optional<QString> restaurant = m_restaurantId();
        State loading = this->state();
        loading.isLoading = true;
        loading.error.reset();
        this->setState(std::move(loading));
        const auto api = m_api;
        std::exception_ptr failure;
        auto reading = reads(*api, failure);
        const Fill fill = co_await std::move(reading);
        if (!life || !m_loads.isLatest(ticket))
            co_return;
        State done = this->state();
        done.isLoading = false;
        if (m_restaurantId() != restaurant) {
            // The answers are another restaurant's: none of them lands.
            this->setState(std::move(done));
            co_return;
        }
        if (failure) {
            done.error = failureSentence(failure);
        } else {
            fill(done);
            done.restaurantId = restaurant;
        }
        this->setState(std::move(done));
    }

    QCoro::Task<bool> step(QString id, Call call)
    {
        const std::optional<QString> restaurant = m_restaurantId();
        if (id.isEmpty() || this->state().restaurantId != restaurant)
            co_return false;
        const LifeToken life = this->lifeToken();
        const LatestLoad::Ticket ticket = m_loads.action();
        State saving = this->state();
        saving.isSaving = true;
        saving.error.reset();
        this->setState(std::move(saving));
        const auto api = m_api;
        std::exception_ptr failure;
        try {
            auto calling = call(*api);
            co_await std::move(calling);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!life || !m_loads.isRemembered(ticket))
            co_return false;
        State done = this->state();
        done.isSaving = false;
        if (m_restaurantId() != restaurant) {
            // Neither the outcome nor a reload belongs to the restaurant now selected.
            this->setState(std::move(done));
            co_return false;
        }
        if (failure)
            done.error = failureSentence(failure);
        this->setState(std::move(done));
        if (failure)
            co_return false;
        co_await load();
        co_return true;
    }

    std::shared_ptr<Api> m_api;
    RestaurantId m_restaurantId;
    LatestLoad m_loads;
};

} // namespace kelvra
