#pragma once

// Whether the Wayland compositor the program runs on draws the frames of its
// windows (it offers the xdg-decoration protocol, as KDE Plasma and the wlroots
// desktops do; GNOME and Weston do not). Asked once, over a connection of its
// own to the display Qt uses. When the compositor cannot be asked, the answer
// is true: the frames are then left to Qt.
bool CompositorDrawsFrames();
