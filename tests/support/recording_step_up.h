#pragma once
// A step-up prompter for controller tests: it keeps every prompt in `prompts` and, while
// `approve` holds, approves with the token "T<n>" (n counting the prompts so far) for five
// minutes past the clock's now; else the user gave up.

#include "data/models/step_up_result.h"
#include "features/auth/state/step_up_write_access_provider.h"
#include "support/fake_clock.h"

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra::test {

inline QCoro::Task<std::optional<StepUpResult>> recordingStepUpAnswer(StepUpPrompt prompt,
                                                                      QList<StepUpPrompt> *prompts,
                                                                      const bool *approve,
                                                                      const FakeClock *clock)
{
    prompts->append(std::move(prompt));
    if (!*approve)
        co_return std::nullopt;
    co_return StepUpResult(QStringLiteral("T") + QString::number(prompts->size()),
                           clock->now().addSecs(300));
}

// `prompts`, `approve` and `clock` outlive the prompter.
inline StepUpPrompter recordingStepUp(QList<StepUpPrompt> &prompts, const bool &approve,
                                      const FakeClock &clock)
{
    return [prompts = &prompts, approve = &approve, clock = &clock](StepUpPrompt prompt) {
        return recordingStepUpAnswer(std::move(prompt), prompts, approve, clock);
    };
}

// The same, approving every time.
inline StepUpPrompter recordingStepUp(QList<StepUpPrompt> &prompts, const FakeClock &clock)
{
    static const bool always = true;
    return recordingStepUp(prompts, always, clock);
}

} // namespace kelvra::test
