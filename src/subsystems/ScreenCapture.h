#pragma once
// Options > "Capture Screen Shot": the screen area under the main window's outer frame
// (caption, border and menu included) saved as "TarvixScreenShot.jpg" in the working
// folder, replaced at every capture. It is a copy of the screen, not a rendering of the
// window: whatever covers the window at that moment shows in its place, and a part of
// the window off the screen stays black.

#include <QImage>

class QWidget;

namespace tarvix {

inline constexpr const char* kScreenShotFileName = "TarvixScreenShot.jpg";
inline constexpr int kScreenShotQuality = 90;

// The screen under the window's outer frame, as large as that frame.
QImage GrabScreenUnder(const QWidget& window);

// Captures and writes the file. A write that fails throws the encoder's error, for the
// standard error box; nothing else happens then.
void CaptureScreenShot(const QWidget& window);

}  // namespace tarvix
