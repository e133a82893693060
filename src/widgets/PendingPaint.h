#pragma once
// Draws, while a reply is awaited, what changed on the panel's windows since the last
// frame. Only the posted requests to lay out and to repaint are delivered: no timer,
// input, queued call or window-system event is, so no handler of the panel runs in the
// middle of an exchange and the one-exchange-at-a-time rule of the line holds.

namespace tarvix {

void DrawPendingChanges();

}  // namespace tarvix
