#pragma once

#include <QtCore/QString>

namespace kelvra::test {

// Registers a listener that gives every test its own empty HOME with a Documents folder,
// and points the XDG folders into it.
void installTempHomePerTest();

// Removes the homes in `folder` left by test programs that have ended without removing them
// (killed mid-test); those of living programs are kept.
void removeTempHomesOfEndedPrograms(const QString &folder);

// The current test's HOME.
QString tempHome();
QString tempDocuments();

} // namespace kelvra::test
