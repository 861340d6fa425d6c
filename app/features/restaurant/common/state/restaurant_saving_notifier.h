#pragma once
// A restaurant holder whose `State` has `isSaving` and `error`: a write clears the error and
// marks the holder saving while it runs. Its outcome lands only while the holder lives and no
// load or forget of `loads` came after it; a failure keeps its sentence in `error`.

#include "data/api/failure_sentence.h"
#include "foundation/state/notifier.h"
#include "foundation/utils/async/latest_load.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace kelvra {

template<class State> class RestaurantSavingNotifier : public Notifier<State> {
protected:
    using Notifier<State>::Notifier;

    // The call's answer (a monostate for a call without one), or nothing when it failed or
    // its outcome landed nowhere.
    template<class T, class Answer = std::conditional_t<std::is_void_v<T>, std::monostate, T>>
    QCoro::Task<std::optional<Answer>> saveStep(LatestLoad &loads,
                                                std::function<QCoro::Task<T>()> call)
    {
        const LifeToken life = this->lifeToken();
        const LatestLoad::Ticket ticket = loads.action();
        State saving = this->state();
        saving.isSaving = true;
        saving.error.reset();
        this->setState(std::move(saving));
        std::optional<Answer> answer;
        std::exception_ptr failure;
        try {
            auto calling = call();
            if constexpr (std::is_void_v<T>) {
                co_await std::move(calling);
                answer.emplace();
            } else {
                answer = co_await std::move(calling);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!life || !loads.isRemembered(ticket))
            co_return std::nullopt;
        State done = this->state();
        done.isSaving = false;
        if (failure)
            done.error = failureSentence(failure);
        this->setState(std::move(done));
        if (failure)
            co_return std::nullopt;
        co_return answer;
    }
};

} // namespace kelvra
