#pragma once
// Whether a window can be shown at all. One implementation per platform, chosen by the
// build.

namespace tarvix::platform {

// A desktop session (or a Qt platform named in QT_QPA_PLATFORM) is there to show the
// panel on.
bool HasDesktop();

}  // namespace tarvix::platform
