#pragma once
// Where this build put the program and where the demo's start script is. They name the
// build's and the clone's folders, so they are compiled in host_paths.cpp alone: every other
// test batch is the same in any clone, and another clone's compiler cache serves it.

#include <QtCore/QString>

namespace kelvra::test {

QString posBinaryPath();
QString demoHomeScriptPath();

} // namespace kelvra::test
