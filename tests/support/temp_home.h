#pragma once

#include <QtCore/QString>

namespace kelvra::test {

// Registers a listener that gives every test its own empty HOME with a Documents folder,
// and points the XDG folders into it.
void installTempHomePerTest();

// The current test's HOME.
QString tempHome();
QString tempDocuments();

} // namespace kelvra::test
