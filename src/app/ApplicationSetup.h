#pragma once
// What the application object needs before the main form exists.

namespace tarvix {

// Names the application without a display name (the caption is the panel's own text
// and nothing more), and keeps the point as the C library's decimal separator, which
// the application object would otherwise take from the desktop's regional settings.
void SetUpApplication();

}  // namespace tarvix
