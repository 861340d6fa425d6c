// The restaurant document preview offscreen: which buttons a caller's actions bring, the
// viewer's own print only without the caller's, the column over the whole window, saving
// under the caller's name in the chosen folder, and bytes that are no document.

#include "features/restaurant/common/ui/document_preview_dialog.h"

#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>
#include <QtPdfWidgets/QPdfView>
#include <QtPrintSupport/QPrintDialog>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray documentPreviewTestPdf(int pages)
{
    // Made once per page count: a PDF carries the second it was written in, so two makings
    // can differ.
    static QMap<int, QByteArray> made;
    if (const auto found = made.constFind(pages); found != made.constEnd())
        return *found;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            // A bar of ink at 1200 dpi, half an inch in, so a drawn page can be told.
            painter.fillRect(QRect(600, 600, 2400, 300), Qt::black);
            painter.drawText(600, 1200, u"Guest check page "_s + QString::number(page + 1));
        }
    }
    made.insert(pages, buffer.data());
    return buffer.data();
}

// Whether the view has drawn a page's text yet (its pages are rendered off the GUI thread).
bool documentPreviewHasInk(QWidget *view)
{
    const QImage image = render(view);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 60)
                return true;
    return false;
}

class DocumentPreviewDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        setSaveFileDialogForTests(saver);
        window.resize(1400, 900);
        window.show();
    }
    void TearDown() override
    {
        dialog.reset();
        drainEvents();
        setSaveFileDialogForTests(nullptr);
        ThemedWidgetTest::TearDown();
    }
    RestaurantDocumentPreviewDialog *open(RestaurantDocumentAction onPrint,
                                          RestaurantDocumentAction onEmail, int pages = 2)
    {
        // Kept: a PDF made a second later carries another creation date.
        shownPdf = documentPreviewTestPdf(pages);
        dialog = std::make_unique<RestaurantDocumentPreviewDialog>(
            &window, shownPdf, u"check_1001.pdf"_s, u"Check #1001"_s, std::move(onPrint),
            std::move(onEmail));
        dialog->show();
        QCoreApplication::processEvents();
        return dialog.get();
    }

    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    QWidget window;
    QByteArray shownPdf;
    std::unique_ptr<RestaurantDocumentPreviewDialog> dialog;
};

TEST_F(DocumentPreviewDialogTest, ACallersActionsReplaceTheViewersPrintAndRunWithTheDialog)
{
    struct Case {
        bool print;
        bool email;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        QList<QWidget *> printedFrom;
        QList<QWidget *> emailedFrom;
        RestaurantDocumentAction print;
        RestaurantDocumentAction email;
        if (c.print)
            print = [&](QWidget *preview) { printedFrom << preview; };
        if (c.email)
            email = [&](QWidget *preview) { emailedFrom << preview; };
        open(print, email);
        SCOPED_TRACE(testing::Message() << "print " << c.print << ", email " << c.email);
        EXPECT_EQ(dialog->titleLabel()->text(), u"Check #1001"_s);
        ASSERT_EQ(dialog->printButton() != nullptr, c.print);
        ASSERT_EQ(dialog->emailButton() != nullptr, c.email);
        EXPECT_EQ(dialog->viewerPrintButton() != nullptr, !c.print);
        EXPECT_TRUE(dialog->saveButton()->isEnabled());
        if (c.print) {
            EXPECT_EQ(dialog->printButton()->toolTip(), u"Print using restaurant settings"_s);
            QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
            EXPECT_EQ(printedFrom, QList<QWidget *>{dialog.get()});
            EXPECT_TRUE(dialog->isVisible()) << "the preview stays open";
        }
        if (c.email) {
            EXPECT_EQ(dialog->emailButton()->toolTip(), u"Email document"_s);
            QTest::mouseClick(dialog->emailButton(), Qt::LeftButton);
            EXPECT_EQ(emailedFrom, QList<QWidget *>{dialog.get()});
        }
        dialog.reset();
    }
}

TEST_F(DocumentPreviewDialogTest, TheDocumentFillsTheWindowInAColumnOfAtMost1000Pixels)
{
    open(nullptr, nullptr, 3);
    EXPECT_TRUE(dialog->documentReady());
    EXPECT_EQ(dialog->document()->pageCount(), 3) << "every page, as the server made them";
    EXPECT_EQ(dialog->geometry(), window.geometry());
    EXPECT_EQ(dialog->view()->width(), RestaurantDocumentPreviewDialog::kMaxDocumentWidth);
    const QPoint middle = dialog->view()->mapTo(dialog.get(), dialog->view()->rect().center());
    EXPECT_NEAR(middle.x(), dialog->width() / 2, 2) << "centred";
    EXPECT_EQ(dialog->view()->zoomMode(), QPdfView::ZoomMode::Custom);
    EXPECT_EQ(dialog->view()->zoomFactor(), 1.0) << "an A5 page that fits keeps its own size";
    EXPECT_TRUE(waitUntil([&] { return documentPreviewHasInk(dialog->view()); }));
    saveSnapshot(dialog.get(), u"restaurant_document_preview"_s);

    window.resize(500, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->geometry(), window.geometry()) << "follows its window";
    EXPECT_NEAR(dialog->view()->width(), 500, 2) << "the whole width, all but a pixel";
    EXPECT_EQ(dialog->view()->zoomMode(), QPdfView::ZoomMode::FitToWidth)
        << "a page wider than the column is fitted to it";
}

TEST_F(DocumentPreviewDialogTest, SavesUnderTheCallersNameInTheChosenFolderAndNothingOnCancel)
{
    open(nullptr, nullptr);
    saver->cancel = true;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->saveButton()->isEnabled(); }));
    EXPECT_TRUE(QDir(saver->folder.path()).isEmpty());

    saver->cancel = false;
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    const QString path = saver->folder.filePath(u"check_1001.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    EXPECT_EQ(saver->suggested.last(), u"check_1001.pdf"_s);
    EXPECT_EQ(saver->extensions.last(), u"pdf"_s);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), shownPdf) << "the bytes as they came";
}

TEST_F(DocumentPreviewDialogTest, ASaveNeverReplacesAFileAndStaysInTheChosenFolder)
{
    saver->into = u"chosen"_s;
    const QDir chosen(saver->folder.filePath(saver->into));
    ASSERT_TRUE(QDir().mkpath(chosen.path()));
    QFile earlier(chosen.filePath(u"check_1001.pdf"_s));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("yesterday's check");
    earlier.close();

    open(nullptr, nullptr);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return chosen.entryList(QDir::Files).size() == 2; }));
    EXPECT_EQ(chosen.entryList(QDir::Files, QDir::Name),
              (QStringList{u"check_1001 (1).pdf"_s, u"check_1001.pdf"_s}));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "yesterday's check") << "the file there is kept";
    QFile saved(chosen.filePath(u"check_1001 (1).pdf"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), documentPreviewTestPdf(2));
    EXPECT_EQ(QDir(saver->folder.path()).entryList(QDir::Files), QStringList())
        << "nothing beside the chosen folder";
    const QList<SnackBar *> said = dialog->findChildren<SnackBar *>();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.last()->text(), u"Document saved as check_1001 (1).pdf"_s);
}

TEST_F(DocumentPreviewDialogTest, TheViewersPrintOpensTheSystemDialogUnderTheDocumentsTitle)
{
    open(nullptr, nullptr);
    QTest::mouseClick(dialog->viewerPrintButton(), Qt::LeftButton);
    QPrintDialog *system = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (system = shownTopLevel<QPrintDialog>()) != nullptr; }));
    EXPECT_EQ(system->windowTitle(), u"Check #1001"_s);
    EXPECT_FALSE(dialog->viewerPrintButton()->isEnabled()) << "one print dialog at a time";
    system->reject();
    ASSERT_TRUE(waitUntil([&] { return dialog->viewerPrintButton()->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DocumentPreviewDialogTest, BytesThatAreNoDocumentShowNothingAndFail)
{
    EXPECT_THROW(await(showRestaurantDocumentPreview(&window, QByteArray("%PDF-1.4 cut off"),
                                                     u"check_1.pdf"_s, u"Check #1"_s)),
                 AppException);
    drainEvents();
    EXPECT_FALSE(shownTopLevel<RestaurantDocumentPreviewDialog>());
}

TEST_F(DocumentPreviewDialogTest, ShowingCompletesWhenThePreviewIsClosed)
{
    bool closed = false;
    // Named, so its captures outlive the task.
    const auto run = [&]() -> QCoro::Task<> {
        auto showing = showRestaurantDocumentPreview(&window, documentPreviewTestPdf(1),
                                                     u"receipt_preview.pdf"_s, u"Sample receipt"_s);
        co_await std::move(showing);
        closed = true;
    };
    auto running = run();
    RestaurantDocumentPreviewDialog *shown = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (shown = shownTopLevel<RestaurantDocumentPreviewDialog>()) != nullptr; }));
    EXPECT_FALSE(closed);
    QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return closed; }));
}

} // namespace
