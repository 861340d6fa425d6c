#pragma once
// The main window's first frame. Work that the first screen starts but does not need for that
// frame (reading a large catalogue, the start-up checks) waits for it, so the frame is not
// drawn on cores it shares with that work. The host holds the gate while it builds and shows
// its window and opens it once the first frame is drawn; unheld, the gate is open, so tests,
// benchmarks and screens opened later never wait. A hold is let go after a while in any case,
// as a window that is never exposed (started minimised) must still load.
// UI thread only.

#include <qcoro/qcorotask.h>

#include <chrono>

namespace kelvra {

inline constexpr std::chrono::milliseconds kFirstFrameLongestHold{2000};

// Closes the gate until firstFrameDrawn() or the longest hold.
void holdUntilFirstFrame();
// Opens the gate; what waits resumes from the event loop, after the frame.
void firstFrameDrawn();
bool isFirstFrameDrawn();

// Completes at once when the gate is open, else once it opens.
QCoro::Task<> afterFirstFrame();

} // namespace kelvra
