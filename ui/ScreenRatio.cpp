/*
 * Goes through the screens in turn and words a message for the first whose ratio fails, quoting
 * whichever scale variables are set.
 */
#include "ScreenRatio.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string ScreenRatioProblem() {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        // Infinity would pass the comparison alone, hence the separate finite test.
        if (std::isfinite(ratio) && ratio >= 1.0) continue;
        std::string settings;
        for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
            const char* value = std::getenv(name);
            // An empty variable counts as unset; QT_SCALE_FACTOR=0.5 alone gives '
            // (QT_SCALE_FACTOR="0.5"', closed after the loop.
            if (value != nullptr && *value != '\0')
                settings +=
                    (settings.empty() ? " (" : ", ") + std::string(name) + "=\"" + value + '"';
        }
        if (!settings.empty()) settings += ')';
        char number[32];
        std::snprintf(number, sizeof number, "%g", ratio);
        return "cannot draw the board at a device pixel ratio of " + std::string(number) +
               settings +
               ": it needs a finite ratio of at least 1. Unset QT_SCALE_FACTOR or set it to 1 "
               "or more.";
    }
    return {};
}
