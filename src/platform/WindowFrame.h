#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// The room a top-level window has on its screen: the screen's area for
// windows, and the frame the window system draws around a window's client area.
namespace WindowFrame {

// A usual title bar and border, for a window no frame is known of yet.
inline constexpr QMargins Estimate{8, 32, 8, 8};

// The screen's area for windows, without its task bars and docks (the
// primary screen's when none is given; 1024 x 768 without any screen).
QRect AvailableArea(const QScreen *screen);

// The frame around the window: its own once the window system has framed it.
// A window manager frames a window only once it is shown, so before that the
// frame of another framed window of the program stands in, as the window
// manager frames its windows alike; without one, the estimate.
QMargins Margins(const QWidget *w);

} // namespace WindowFrame
