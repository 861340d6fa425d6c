#pragma once
// The child processes of the crash trials: this test binary started again on one child test,
// told by its environment what to do, and the application's parts the child runs on.

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>

class QProcess;

namespace kelvra {
class ProviderContainer;
}

namespace kelvra::test {

// The application's parts in a child: the database file at `databasePath`, every backend at
// the `retail` origin, the in-memory secure store, a network that is up, no inventory
// refresh, and the signed-in register "11" / "u7:st3" of syncTestSession().
void overrideCrashChildApp(ProviderContainer &container, const QString &databasePath,
                           const QString &retail);

// Written by a child once it is set up: the parent's kill times count from here, so a slow
// start on a busy machine does not use up the time meant for the work.
void announceCrashChildReady();

// Replays the child's queue until no sale is left in it, once the start-up's sync has ended.
void replayCrashChildQueue(ProviderContainer &container);

// Starts this test binary on the single test `testName` (offscreen, with `environment`) and
// waits until the child has announced it is ready or has ended.
void startCrashChild(QProcess &child, QProcessEnvironment environment, const QString &testName);

} // namespace kelvra::test
