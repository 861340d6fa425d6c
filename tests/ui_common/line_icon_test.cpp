// A line icon is drawn at the sizes it is shown at, when it is shown, and looks as the drawing
// of that size does: a program keeps every icon it ever showed, so each holds only those.

#include "ui_common/line_icon.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QImage lineIconTestImage(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

TEST(LineIconTest, AnIconHoldsOnlyTheSizesItWasShownAtEachDrawnAtThatSize)
{
    // Colours of this test alone, so no other test's icon is shared with it.
    const QColor normal(11, 22, 33);
    const QColor muted(44, 55, 66);
    const QIcon icon = lineIcon(LineIcon::plus, normal, muted);
    ASSERT_FALSE(icon.isNull());

    const struct {
        const char *label;
        QSize size;
        QIcon::Mode mode;
        QColor color;
    } cases[] = {
        {"a listed size", QSize(24, 24), QIcon::Normal, normal},
        {"between the usual sizes", QSize(28, 28), QIcon::Normal, normal},
        {"disabled, in its own colour", QSize(20, 20), QIcon::Disabled, muted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QPixmap shown = icon.pixmap(c.size, c.mode);
        EXPECT_EQ(shown.size(), c.size);
        EXPECT_EQ(lineIconTestImage(shown),
                  lineIconTestImage(lineIconPixmap(LineIcon::plus, c.color, c.size.width())));
    }
    EXPECT_EQ(icon.availableSizes(QIcon::Normal), (QList<QSize>{QSize(24, 24), QSize(28, 28)}));
    EXPECT_EQ(icon.availableSizes(QIcon::Disabled), (QList<QSize>{QSize(20, 20)}));

    // A high-density screen's pixmap is drawn at its own pixels.
    const QPixmap dense = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(dense.size(), QSize(32, 32));
    EXPECT_EQ(dense.devicePixelRatio(), 2.0);
    EXPECT_EQ(lineIconTestImage(dense),
              lineIconTestImage(lineIconPixmap(LineIcon::plus, normal, 32)));

    // Without a disabled colour the style greys the normal drawing, as for any icon.
    const QIcon plain = lineIcon(LineIcon::minus, normal);
    const QPixmap greyed = plain.pixmap(QSize(24, 24), QIcon::Disabled);
    EXPECT_EQ(greyed.size(), QSize(24, 24));
    EXPECT_NE(lineIconTestImage(greyed),
              lineIconTestImage(plain.pixmap(QSize(24, 24), QIcon::Normal)));
}
