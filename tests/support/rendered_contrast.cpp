#include "support/rendered_contrast.h"

#include <algorithm>
#include <cmath>

namespace kelvra::test {

double relativeLuminance(const QColor &color)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor strongestAgainst(const QImage &image, const QRect &area, const QColor &background)
{
    QColor best = background;
    double bestRatio = 1;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const double ratio = contrastRatio(pixel, background);
            if (ratio > bestRatio) {
                bestRatio = ratio;
                best = pixel;
            }
        }
    }
    return best;
}

} // namespace kelvra::test
