#pragma once

class QIcon;
class QPixmap;

// The program's icon, MAINICON: 32 x 32 pixels in 16 colours, kept as an XPM
// text in the program's resources. It is the picture in the About box and, with
// the same design drawn at the other window icon sizes, the application's and
// the main window's icon.
QPixmap MainIconPixmap();
// Built once; each picture is read from the resources only when a size of it
// is first asked for.
QIcon MainIcon();
