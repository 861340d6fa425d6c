#pragma once
// The program's own worker threads run below the GUI thread: on a till with two cores a
// catalogue load must not take the time the window needs to draw and answer a scan.

namespace kelvra {

// Lowers the calling thread's scheduling priority once; later calls on that thread do nothing.
void lowerThisThreadBelowTheInterface();

} // namespace kelvra
