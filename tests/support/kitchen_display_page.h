#pragma once
// The kitchen display of a busy service, for the tests and benchmarks of a large board: the
// real page, holder and kitchen client over a loopback backend that answers from a thread of
// its own, so the GUI thread's figures are the page's work alone. The backend lists one
// station, "ks-1", and answers its tickets with kitchenBoardAnswer at the page's size; raising
// `revision` changes the first `changed` tickets at the next poll.

#include "data/local/database/app_database.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "support/session_holder_fixture.h"
#include "support/threaded_fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <atomic>
#include <chrono>
#include <memory>

namespace kelvra {
class KdsScreen;
}

namespace kelvra::test {

// `tickets` tickets of five lines each at station "ks-1", aged 11 s apart from `now` back,
// every fifth with notes. The first `changed` tickets carry `revision` in their status and
// update time, so two revisions differ in exactly those tickets.
Json kitchenBoardAnswer(const QDateTime &now, int tickets, int changed = 0, int revision = 0);

class KitchenDisplayPage : public SessionHolderFixture {
protected:
    KitchenDisplayPage(int tickets, int changed);
    ~KitchenDisplayPage() override;

    // The page in its window, made and laid out but not shown: the first show starts polling.
    KdsScreen *make(int width, int height);
    void show();
    // The poll that read the tickets `reads` times has ended and shows, every card made.
    bool isShown(int reads);
    // Waits for isShown.
    bool shown(int reads, std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Ten seconds pass, one at a time as they would: the next poll starts.
    void nextPoll();
    // A poll at once, as the holder's timer starts one.
    void pollNow();
    int ticketReads() const { return m_ticketReads.load(); }

    const int tickets;
    const int changed;
    std::atomic<int> revision{0};
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database;
    std::unique_ptr<ThreadedFakeBackend> kitchen;
    QWidget window;
    QPointer<KdsScreen> screen;

private:
    std::atomic<int> m_ticketReads{0};
    TaskScope m_polls;
    QString m_sheet;
};

} // namespace kelvra::test
