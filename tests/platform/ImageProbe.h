#pragma once

// Reading back what a drawing left on an image, for the pixel tests.

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>
#include <utility>

#include "TCanvas.h"

namespace probe {

// A distinct colour that no drawing under test uses: whatever still shows it
// was left untouched.
inline constexpr TColor kUntouched = 0x40A040;

inline QImage MakeImage(int width, int height, TColor background = kUntouched) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    return image;
}

inline TColor At(const QImage& image, int x, int y) {
    return FromQColor(QColor::fromRgb(image.pixel(x, y)));
}

// The smallest box, bounds included, that holds every pixel of the colour.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool operator==(const Box&) const = default;
};

inline Box BoundsOf(const QImage& image, TColor colour) {
    Box box{image.width(), image.height(), -1, -1};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (At(image, x, y) != colour) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

inline int CountOf(const QImage& image, TColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += At(image, x, y) == colour;
    }
    return count;
}

// Whether the image is unchanged when every pixel (x, y) is moved to map(x, y).
// Pixels moved off the image must be untouched.
template <typename Map>
bool MapsOntoItself(const QImage& image, Map map) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto [mx, my] = map(x, y);
            const TColor moved = image.valid(mx, my) ? At(image, mx, my) : kUntouched;
            if (At(image, x, y) != moved) return false;
        }
    }
    return true;
}

// Mirrored left to right about x = sum / 2, and top to bottom about y = sum / 2.
inline bool MirrorsX(const QImage& image, int sum) {
    return MapsOntoItself(image, [sum](int x, int y) { return std::pair{sum - x, y}; });
}

inline bool MirrorsY(const QImage& image, int sum) {
    return MapsOntoItself(image, [sum](int x, int y) { return std::pair{x, sum - y}; });
}

// The image as text, one character a pixel, for failure messages:
// '.' untouched, '#' black, 'w' white, 'b' blue, 'r' red, '?' anything else.
inline std::string Picture(const QImage& image) {
    std::string text = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (At(image, x, y)) {
                case kUntouched:
                    text += '.';
                    break;
                case clBlack:
                    text += '#';
                    break;
                case clWhite:
                    text += 'w';
                    break;
                case clBlue:
                    text += 'b';
                    break;
                case clRed:
                    text += 'r';
                    break;
                default:
                    text += '?';
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace probe
