#include "ui_common/list_screen_parts.h"

#include "ui_common/fitted_text.h"
#include "ui_common/pull_to_refresh.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

void pull(QAbstractScrollArea *area)
{
    auto *watcher = area->findChild<PullToRefreshWatcher *>();
    ASSERT_NE(watcher, nullptr) << area->metaObject()->className();
    Q_EMIT watcher->refreshRequested();
}

} // namespace

TEST(ListBody, ShowsTheRingTheRowsTheEmptyPageOrTheFailureAsTheHolderSays)
{
    int retries = 0;
    int pulls = 0;
    ListBodyLook look;
    look.empty = {.name = u"kitEmpty"_s, .text = u"No vendors yet"_s};
    look.error = ListErrorLook{
        .textName = u"kitError"_s, .retryName = u"kitRetry"_s, .retry = [&] { ++retries; }};
    look.refresh = [&] { ++pulls; };
    auto *rows = new ListRowColumn;
    ListBody body(look, rows);
    QWidget *ring = body.page(PageState::loading);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(body.indexOf(ring), 0) << "the ring is the first page";
    EXPECT_EQ(body.busyBar(), nullptr) << "the ring stands for the built-in bar";

    struct Step {
        const char *name;
        bool hasRows;
        bool loading;
        std::optional<QString> error;
        PageState face;
    };
    const Step steps[] = {
        {"first load", false, true, std::nullopt, PageState::loading},
        {"nothing found", false, false, std::nullopt, PageState::empty},
        {"failed with no rows", false, false, u"You are offline"_s, PageState::error},
        {"retrying", false, true, u"You are offline"_s, PageState::loading},
        {"a page arrived", true, false, std::nullopt, PageState::list},
        {"the next page loads", true, true, std::nullopt, PageState::list},
        {"the next page failed", true, false, u"Timed out"_s, PageState::list},
        {"filtered to nothing", false, false, std::nullopt, PageState::empty},
    };
    for (const Step &step : steps) {
        body.show(step.hasRows, step.loading, step.error);
        EXPECT_EQ(body.state(), step.face) << step.name;
        EXPECT_EQ(body.currentWidget(), body.page(step.face)) << step.name;
    }
    EXPECT_EQ(body.page(PageState::list), rows);
    EXPECT_EQ(body.emptyLabel()->objectName(), u"kitEmpty"_s);
    EXPECT_EQ(body.emptyLabel()->text(), u"No vendors yet"_s);

    body.show(false, false, u"You are offline"_s);
    EXPECT_EQ(body.errorLabel()->objectName(), u"kitError"_s);
    EXPECT_EQ(body.errorLabel()->text(), u"You are offline"_s);
    body.retryButton()->click();
    EXPECT_EQ(retries, 1);

    // A pull reloads from the rows and from the empty page alike.
    pull(rows);
    pull(qobject_cast<QAbstractScrollArea *>(body.page(PageState::empty)));
    EXPECT_EQ(pulls, 2);

    // Without a failure page a failure over no rows says there is nothing, as before.
    ListBodyLook quiet;
    quiet.empty = {.name = u"quietEmpty"_s, .text = u"No categories yet"_s};
    ListBody plain(quiet, new ListRowColumn);
    plain.show(false, false, u"You are offline"_s);
    EXPECT_EQ(plain.currentWidget(), plain.page(PageState::empty));
    EXPECT_EQ(plain.errorLabel(), nullptr);
}

TEST(ListBody, ACentredEmptyPageCarriesItsTitleLineAndAction)
{
    int made = 0;
    ListBodyLook look;
    look.empty = {.name = u"kitEmptyLine"_s,
                  .text = u"Capture your first bill."_s,
                  .icon = LineIcon::longReceipt,
                  .muted = true,
                  .centred = true,
                  .title = u"No expenses yet"_s,
                  .titleName = u"kitEmptyTitle"_s,
                  .actionText = u"New expense"_s,
                  .actionName = u"kitEmptyNew"_s};
    // No list page: the screen's own list holds this body as its placeholder.
    ListBody body(look, nullptr);
    body.show(false, false);
    EXPECT_EQ(body.state(), PageState::empty);
    EXPECT_EQ(body.emptyTitle()->text(), u"No expenses yet"_s);
    EXPECT_EQ(body.emptyTitle()->objectName(), u"kitEmptyTitle"_s);
    EXPECT_TRUE(body.emptyLabel()->property("muted").toBool());
    ASSERT_NE(body.emptyAction(), nullptr);
    EXPECT_EQ(body.emptyAction()->objectName(), u"kitEmptyNew"_s);
    QObject::connect(body.emptyAction(), &QPushButton::clicked, [&] { ++made; });
    body.emptyAction()->click();
    EXPECT_EQ(made, 1);

    // Rows shown elsewhere leave the placeholder as it was.
    body.show(true, false);
    EXPECT_EQ(body.state(), PageState::list);
    EXPECT_EQ(body.currentWidget(), body.page(PageState::empty));
}

TEST(ListChipRow, AChipIsCheckableAndATapReportsEvenTheChipAlreadyChosen)
{
    QStringList chosen;
    ListChipRow row(QMargins(12, 8, 12, 8), 12);
    QPushButton *all = row.addChip(u"All"_s, u"allChip"_s, [&] { chosen << u"all"_s; });
    QPushButton *rnd = row.addChip(u"R&D"_s, u"rndChip"_s, [&] { chosen << u"rnd"_s; });
    row.close();

    EXPECT_TRUE(all->isCheckable());
    EXPECT_TRUE(all->property("filterChip").toBool());
    EXPECT_EQ(rnd->objectName(), u"rndChip"_s);
    EXPECT_EQ(rnd->text(), u"R&&D"_s) << "the label shows its ampersand";
    EXPECT_TRUE(row.strip()->isAncestorOf(rnd));
    EXPECT_EQ(row.height(), row.strip()->sizeHint().height() + 12);

    all->setChecked(true);
    all->click();
    rnd->click();
    EXPECT_EQ(chosen, (QStringList{u"all"_s, u"rnd"_s}));
}

TEST(ListSearch, TheClearShowsWhileTextIsTypedAndEmptiesTheField)
{
    for (const bool beside : {false, true}) {
        for (const QString &opening : {QString(), u"acme"_s}) {
            SCOPED_TRACE(beside ? "clear beside" : "clear inside");
            SCOPED_TRACE(opening.toStdString());
            QWidget screen;
            QStringList typed;
            ListSearchLook look;
            look.name = u"kitSearch"_s;
            look.placeholder = u"Search vendors"_s;
            look.clearName = u"kitSearchClear"_s;
            look.clearBeside = beside;
            look.text = opening;
            const ListSearch search =
                makeListSearch(&screen, look, [&](const QString &text) { typed << text; });
            auto *column = new QVBoxLayout(&screen);
            column->addLayout(search.row);
            screen.show();
            const auto clearShown = [&] {
                return beside ? search.clearButton->isVisible() : search.clearAction->isVisible();
            };

            EXPECT_EQ(search.field->objectName(), u"kitSearch"_s);
            EXPECT_EQ(search.field->placeholderText(), u"Search vendors"_s);
            EXPECT_EQ(search.field->text(), opening);
            EXPECT_TRUE(typed.isEmpty()) << "the opening text is no change";
            EXPECT_EQ(clearShown(), !opening.isEmpty());

            search.field->setText(u"b"_s);
            EXPECT_TRUE(clearShown());
            if (beside)
                search.clearButton->click();
            else
                search.clearAction->trigger();
            EXPECT_TRUE(search.field->text().isEmpty());
            EXPECT_FALSE(clearShown());
            EXPECT_EQ(typed, (QStringList{u"b"_s, QString()}));
        }
    }
}

TEST(ListRowColumn, RowsAreMadeAnewAndEachRowsMenuRunsItsAction)
{
    QStringList ran;
    ListRowColumn column;
    const auto make = [&](const QString &prefix) {
        return [&ran, prefix](QWidget *parent, int row) -> QWidget * {
            auto *widget = new QWidget(parent);
            const QString name = prefix + QString::number(row);
            makeListRowMenu(
                {{u"Edit"_s, LineIcon::edit, [&ran, name] { ran << u"edit "_s + name; }},
                 {u"Delete"_s, LineIcon::bin, [&ran, name] { ran << u"delete "_s + name; }}},
                u"kitRowMenu"_s, widget);
            return widget;
        };
    };
    column.setRows(3, make(u"a"_s));
    ASSERT_EQ(column.rows().size(), 3);
    QPointer<QWidget> first = column.rows().first();
    column.setRows(2, make(u"b"_s));
    ASSERT_EQ(column.rows().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the old rows go";
    EXPECT_EQ(column.rowChild<QToolButton>(2, u"kitRowMenu"_s), nullptr);

    QToolButton *menu = column.rowChild<QToolButton>(1, u"kitRowMenu"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->toolTip(), u"Actions"_s);
    const QList<QAction *> entries = menu->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0)->text(), u"Edit"_s);
    entries.at(1)->trigger();
    column.rowChild<QToolButton>(0, u"kitRowMenu"_s)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(ran, (QStringList{u"delete b1"_s, u"edit b0"_s}));
}

namespace {

class KitTapRow final : public ListTapRow {
public:
    using ListTapRow::ListTapRow;
    std::function<void()> tap;

protected:
    std::function<void()> tapAction() const override { return tap; }
};

} // namespace

TEST(ListTapRow, AReleaseInsideTapsAndKeysTapOnlyWhereTheRowTakesThem)
{
    for (const bool keys : {true, false}) {
        QWidget screen;
        auto *row = new KitTapRow(keys, &screen);
        row->setFocusPolicy(Qt::StrongFocus);
        row->setGeometry(0, 0, 200, 40);
        int taps = 0;
        row->tap = [&] { ++taps; };
        screen.show();
        row->setFocus();

        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 20));
        EXPECT_EQ(taps, 1) << keys;
        QTest::mouseClick(row, Qt::RightButton, {}, QPoint(100, 20));
        EXPECT_EQ(taps, 1) << "the right button is no tap";
        QTest::mousePress(row, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(260, 20));
        EXPECT_EQ(taps, 1) << "let go off the row";

        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(row, key);
        EXPECT_EQ(taps, keys ? 4 : 1) << keys;
        QTest::keyClick(row, Qt::Key_A);
        EXPECT_EQ(taps, keys ? 4 : 1);

        row->tap = nullptr;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 20));
        QTest::keyClick(row, Qt::Key_Return);
        EXPECT_EQ(taps, keys ? 4 : 1) << "no tap, nothing runs";
    }
}

TEST(ListTileHeading, ALongNumberIsCutWhileItsTotalStaysWholeAtItsRight)
{
    QWidget tile;
    auto *row = new QHBoxLayout(&tile);
    const ListTileHeading heading =
        makeListTileHeading(&tile, u"kitNumber"_s, u"kitTotal"_s, u"kitSubtitle"_s);
    row->addLayout(heading.column, 1);
    heading.number->setText(u"QT-2026-000123 for the long standing account of the harbour"_s);
    heading.total->setText(u"MVR 1,250.00"_s);
    heading.subtitle->setText(u"Harbour Supplies"_s);
    tile.resize(260, 60);
    tile.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(tile.findChild<ElidedLabel *>(u"kitNumber"_s), heading.number);
    EXPECT_EQ(tile.findChild<QLabel *>(u"kitTotal"_s), heading.total);
    EXPECT_EQ(tile.findChild<ElidedLabel *>(u"kitSubtitle"_s), heading.subtitle);
    EXPECT_TRUE(heading.number->font().bold());
    EXPECT_TRUE(heading.total->font().bold());
    EXPECT_TRUE(heading.subtitle->property("muted").toBool());
    ASSERT_EQ(heading.number->shownLines().size(), 1);
    EXPECT_NE(heading.number->shownLines().first(), heading.number->text()) << "cut to fit";
    EXPECT_GE(heading.total->width(), heading.total->sizeHint().width()) << "the total is whole";
    EXPECT_LT(heading.number->geometry().right(), heading.total->geometry().left());
    EXPECT_GT(heading.subtitle->geometry().top(), heading.number->geometry().bottom());
}

TEST(FloatingButton, StaysInsideTheScreensBottomRightAsItIsResized)
{
    QWidget screen;
    QPushButton *button = makeFloatingButton(&screen, LineIcon::plus, u"New vendor"_s, u"kitNew"_s);
    EXPECT_EQ(button->objectName(), u"kitNew"_s);
    EXPECT_EQ(button->text(), u"New vendor"_s);
    for (const QSize size : {QSize(400, 300), QSize(900, 700)}) {
        screen.resize(size);
        screen.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(button->geometry().bottomRight() + QPoint(17, 17),
                  QPoint(size.width(), size.height()))
            << size.width();
    }
}
