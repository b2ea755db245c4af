// The mouse wheel belongs to the main window: wheel events over its scroll bars, sliders and spin
// fields go to the window's own wheelEvent instead, and the child's value stays as it was.
#pragma once

class QWidget;

namespace vcl {

// Routes the wheel of every slider and spin field inside `window` (also those created later) to
// `window`'s wheelEvent, with the same deltas and the position in window coordinates. The
// scroll bars of list and text views keep scrolling their view. Lives as long as `window`.
void RouteWheelToWindow(QWidget* window);

}  // namespace vcl
