// The weight dialog off screen: the pad and the keyboard drive it, the add button follows the
// price, and it ends with the line handed over or with nothing.

#include "features/register/ui/weight_entry_dialog.h"

#include "ui_common/decimal_keypad.h"
#include "ui_common/product_image.h"
#include "ui_common/show_modal.h"

#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/shown_texts.h"
#include "support/solid_png.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

#include <vector>

using namespace kelvra;
using namespace kelvra::test;

namespace {

std::unique_ptr<WeightEntryDialog> weightDialogFor(std::vector<WeightEntryLine> &lines)
{
    const auto variant = VariantModel::fromJson(Json{{"id", "v1"},
                                                     {"title", "Loose"},
                                                     {"price", 12.0},
                                                     {"sell_by_weight", true},
                                                     {"weight_unit", "kg"}});
    return std::make_unique<WeightEntryDialog>(
        WeightEntryProductInfo{QStringLiteral("Red apples"), std::nullopt}, variant,
        QStringLiteral("MVR"), nullptr,
        [&lines](const WeightEntryLine &line) { lines.push_back(line); });
}

void typeWeightKey(QWidget *dialog, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(dialog, &press);
}

} // namespace

TEST(WeightEntryDialogTest, PadAndKeysPriceTheLineAndEnterAddsIt)
{
    std::vector<WeightEntryLine> lines;
    auto dialog = weightDialogFor(lines);
    dialog->resize(460, 760);
    auto shown = showModal(dialog.get());
    drainEvents();

    EXPECT_FALSE(dialog->addButton()->isEnabled());
    EXPECT_EQ(dialog->addButton()->text(), "Enter Weight");
    dialog->keypad()->key(QStringLiteral("1"))->click();
    dialog->keypad()->key(QStringLiteral("."))->click();
    typeWeightKey(dialog.get(), Qt::Key_5);
    EXPECT_TRUE(dialog->addButton()->isEnabled());
    EXPECT_EQ(dialog->addButton()->text(), "Add MVR 18.00");
    typeWeightKey(dialog.get(), Qt::Key_T);
    dialog->keypad()->key(QStringLiteral("backspace"))->click();
    typeWeightKey(dialog.get(), Qt::Key_Delete);
    for (int key : {Qt::Key_2, Qt::Key_Period, Qt::Key_2, Qt::Key_5})
        typeWeightKey(dialog.get(), key);

    const QStringList texts = shownTexts(dialog.get());
    for (const char *text :
         {"Enter Weight", "Sold by weight", "MVR 12.00 / kg", "2.250 kg", "Tare: 1.500 kg",
          "Net: 0.750 kg", "MVR 9.00", "Manual Entry", "Clear Tare", "Add MVR 9.00"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    drainEvents(); // lets the layout catch up with the new texts
    EXPECT_FALSE(saveSnapshot(dialog.get(), QStringLiteral("dialog_weight")).isEmpty());

    typeWeightKey(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(await(std::move(shown)), QDialog::Accepted);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].enteredQuantity, 0.75);
}

TEST(WeightEntryDialogTest, EscapeEndsWithoutALine)
{
    std::vector<WeightEntryLine> lines;
    auto dialog = weightDialogFor(lines);
    auto shown = showModal(dialog.get());
    drainEvents();
    typeWeightKey(dialog.get(), Qt::Key_4);
    typeWeightKey(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(await(std::move(shown)), QDialog::Rejected);
    typeWeightKey(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(lines.empty());
}

namespace {

class WeightEntryDialogWindowTest : public ThemedWidgetTest {};

// The widget's outermost opaque pixel on the right, half way down (an outlined key's border,
// a filled button's face), drawn alone and in the dialog: the same unless something cuts the
// widget off there.
bool weightDialogShowsRightEdge(QWidget *dialog, const QImage &shot, QWidget *widget)
{
    const QImage alone = widget->grab().toImage();
    const int y = alone.height() / 2;
    for (int x = alone.width() - 1; x > alone.width() / 2; --x) {
        const QColor own = alone.pixelColor(x, y);
        if (own.alpha() < 255)
            continue;
        const QPoint at = widget->mapTo(dialog, QPoint(x, y));
        return shot.rect().contains(at) && shot.pixelColor(at) == own;
    }
    return false;
}

} // namespace

TEST_F(WeightEntryDialogWindowTest, ItOpensWideEnoughForItsKeypadWithinTheWindow)
{
    useTheme(AppTheme::light());
    for (const QSize size : {QSize(1024, 768), QSize(1280, 720), QSize(420, 760)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QWidget window;
        window.setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const auto variant = VariantModel::fromJson(Json{{"id", "v1"},
                                                         {"title", "Loose"},
                                                         {"price", 12.0},
                                                         {"sell_by_weight", true},
                                                         {"weight_unit", "kg"}});
        auto *dialog = new WeightEntryDialog(
            WeightEntryProductInfo{QStringLiteral("Red apples"), std::nullopt}, variant,
            QStringLiteral("MVR"), nullptr, [](const WeightEntryLine &) {}, &window);
        auto shown = showModal(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        drainEvents();

        EXPECT_TRUE(window.geometry().contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
        auto *scroll = dialog->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const QImage shot = dialog->grab().toImage();
        const QRect viewport(scroll->viewport()->mapTo(dialog, QPoint(0, 0)),
                             scroll->viewport()->size());
        for (const char *name : {"7", "8", "9"}) {
            QPushButton *key = dialog->keypad()->key(QString::fromLatin1(name));
            EXPECT_TRUE(viewport.contains(QRect(key->mapTo(dialog, QPoint(0, 0)), key->size())))
                << name;
            EXPECT_TRUE(weightDialogShowsRightEdge(dialog, shot, key)) << name;
        }
        auto *tare = dialog->findChild<QPushButton *>("weightEntryTare");
        ASSERT_NE(tare, nullptr);
        EXPECT_TRUE(weightDialogShowsRightEdge(dialog, shot, tare));
        EXPECT_GE(tare->height(), tare->sizeHint().height()) << "its text is cut";
        EXPECT_GE(tare->width(), tare->sizeHint().width()) << "its text is cut";
        saveSnapshot(dialog,
                     QStringLiteral("dialog_weight_in_%1x%2").arg(size.width()).arg(size.height()));
        dialog->reject();
        await(std::move(shown));
        delete dialog;
    }
}

TEST_F(WeightEntryDialogWindowTest, ItShowsTheProductPhotoAndThePackageOnlyWithout)
{
    useTheme(AppTheme::light());
    FakeBackend photos;
    photos.on("GET", QStringLiteral("/img/apples.png"),
              FakeResponse::raw(200, solidPng(QSize(96, 96), Qt::darkRed), "image/png"));
    const QString url = photos.baseUrl().toString() + QStringLiteral("/img/apples.png");
    const auto variant = VariantModel::fromJson(Json{{"id", "v1"},
                                                     {"title", "Loose"},
                                                     {"price", 12.0},
                                                     {"sell_by_weight", true},
                                                     {"weight_unit", "kg"}});
    struct PhotoCase {
        const char *name;
        std::optional<QString> imageUrl;
        CachedProductImage::State shown;
    };
    for (const PhotoCase &c :
         {PhotoCase{"with a photo", url, CachedProductImage::State::loaded},
          PhotoCase{"without", std::nullopt, CachedProductImage::State::placeholder}}) {
        SCOPED_TRACE(c.name);
        WeightEntryDialog dialog(WeightEntryProductInfo{QStringLiteral("Red apples"), c.imageUrl},
                                 variant, QStringLiteral("MVR"), nullptr,
                                 [](const WeightEntryLine &) {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *picture = dialog.findChild<CachedProductImage *>("weightEntryPicture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(waitUntil([&] { return picture->state() == c.shown; }));
        if (c.shown == CachedProductImage::State::loaded) {
            EXPECT_FALSE(picture->image().isNull());
        }
        dialog.reject();
    }
}
