// The navigation building blocks offscreen: the ordered list's cards and what moving and
// removing report, the link list opening the item dialog at its depth, and the link field's
// picked destination filling a blank label but never a typed one.

#include "features/storefront/ui/destination_picker.h"
#include "features/storefront/ui/navigation_links.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QList<Json> navLinksTestItems(const QStringList &labels)
{
    QList<Json> out;
    for (const QString &label : labels)
        out.append(Json{{"label", label.toStdString()}, {"url", "/" + label.toStdString()}});
    return out;
}

QStringList navLinksTestLabels(const QList<Json> &items)
{
    QStringList out;
    for (const Json &item : items)
        out << json::toQString(json::member(item, "label"));
    return out;
}

QString navLinksTestCardText(OrderedItems *list, int index, const char *name)
{
    return list->card(index)->findChild<QLabel *>(QString::fromUtf8(name))->text();
}

// The picker a field opened, once it is on show.
DestinationPicker *navLinksTestOpenPicker(QWidget *owner)
{
    DestinationPicker *picker = nullptr;
    waitUntil([&] {
        picker = owner->findChild<DestinationPicker *>();
        return picker && picker->isVisible();
    });
    return picker;
}

} // namespace

class NavigationLinksTest : public ::testing::Test {
protected:
    NavigationLinksTest() { applyTheme(*qApp, AppTheme::light()); }
};

TEST_F(NavigationLinksTest, OrderedCardsMoveAndRemoveWithTheirEndsInactive)
{
    QList<QList<Json>> reported;
    QList<int> edited;
    OrderedItemsHooks hooks;
    hooks.titleOf = [](const Json &item) { return json::toQString(item.at("label")); };
    hooks.subtitleOf = [](const Json &item) { return json::toQString(item.at("url")); };
    hooks.onEdit = [&](int index) { edited << index; };
    hooks.onChanged = [&](QList<Json> list) { reported << list; };
    OrderedItems list(u"Column links"_s, navLinksTestItems({u"A"_s, u"B"_s, u"C"_s}), hooks);

    EXPECT_TRUE(list.emptyLine()->isHidden());
    EXPECT_FALSE(list.cardButton(0, u"up"_s)->isEnabled());
    EXPECT_TRUE(list.cardButton(0, u"down"_s)->isEnabled());
    EXPECT_TRUE(list.cardButton(1, u"up"_s)->isEnabled());
    EXPECT_FALSE(list.cardButton(2, u"down"_s)->isEnabled());
    EXPECT_EQ(list.cardButton(1, u"up"_s)->toolTip(), u"Move B up"_s);
    EXPECT_EQ(list.cardButton(1, u"down"_s)->toolTip(), u"Move B down"_s);
    EXPECT_EQ(list.cardButton(1, u"remove"_s)->toolTip(), u"Remove B"_s);
    EXPECT_EQ(list.cardButton(1, u"edit"_s)->toolTip(), u"Edit B"_s);
    EXPECT_EQ(navLinksTestCardText(&list, 2, "orderedItemSubtitle"), u"/C"_s);

    list.cardButton(0, u"down"_s)->click();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(navLinksTestLabels(reported[0]), (QStringList{u"B"_s, u"A"_s, u"C"_s}));
    EXPECT_EQ(navLinksTestCardText(&list, 0, "orderedItemTitle"), u"B"_s);
    list.cardButton(2, u"up"_s)->click();
    EXPECT_EQ(navLinksTestLabels(reported[1]), (QStringList{u"B"_s, u"C"_s, u"A"_s}));

    list.cardButton(1, u"edit"_s)->click();
    QTest::mouseClick(list.card(2), Qt::LeftButton);
    EXPECT_EQ(edited, (QList<int>{1, 2}));

    list.setItems(navLinksTestItems({u"Only"_s}));
    EXPECT_FALSE(list.cardButton(0, u"up"_s)->isEnabled());
    EXPECT_FALSE(list.cardButton(0, u"down"_s)->isEnabled());
    list.cardButton(0, u"remove"_s)->click();
    EXPECT_TRUE(reported.last().isEmpty());
    EXPECT_FALSE(list.emptyLine()->isHidden());
    EXPECT_EQ(list.emptyLine()->text(), u"No items yet. Add one to get started."_s);
}

TEST_F(NavigationLinksTest, LinkListOpensTheItemDialogAtItsDepthAndKeepsWhatComesBack)
{
    EXPECT_EQ(menuLinkSubtitle(Json{{"label", "Heading"}}), u"No destination"_s);
    EXPECT_EQ(menuLinkSubtitle(Json{{"label", "Blank"}, {"url", ""}}), QString());
    EXPECT_EQ(
        menuLinkSubtitle(
            Json{{"url", "/sale"}, {"children", Json::array({Json::object(), 1, Json::object()})}}),
        u"/sale · 2 nested links"_s);

    struct Opened {
        std::optional<Json> item;
        int depth = 0;
    };
    QList<Opened> opened;
    std::optional<Json> answer;
    MenuItemOpener opener = [&](QWidget *, std::optional<Json> item,
                                int depth) -> QCoro::Task<std::optional<Json>> {
        opened.append({item, depth});
        co_return answer;
    };
    QList<QList<Json>> reported;
    LinkList links(u"Dropdown links"_s, navLinksTestItems({u"Tea"_s, u"Rice"_s}), 3, opener,
                   [&](QList<Json> list) { reported << list; });

    answer = Json{{"label", "Coffee"}, {"url", "/coffee"}};
    links.list()->addButton()->click();
    drainEvents();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened[0].item);
    EXPECT_EQ(opened[0].depth, 3);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(navLinksTestLabels(reported[0]), (QStringList{u"Tea"_s, u"Rice"_s, u"Coffee"_s}));

    answer = Json{{"label", "Basmati"}, {"url", "/rice"}, {"kept", 1}};
    links.list()->cardButton(1, u"edit"_s)->click();
    drainEvents();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(json::toQString(opened[1].item->at("label")), u"Rice"_s);
    EXPECT_EQ(navLinksTestLabels(links.items()),
              (QStringList{u"Tea"_s, u"Basmati"_s, u"Coffee"_s}));
    EXPECT_EQ(links.items()[1].at("kept"), 1);

    // A cancelled dialog changes nothing and reports nothing.
    answer.reset();
    links.list()->cardButton(0, u"edit"_s)->click();
    drainEvents();
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(links.items().size(), 3);
}

TEST_F(NavigationLinksTest, APickedDestinationFillsABlankLabelButNeverATypedOne)
{
    FakeClock clock;
    int loads = 0;
    MenuDestinationLoader loader = [&](QString, QString, int) -> QCoro::Task<Json> {
        ++loads;
        co_return Json::object();
    };
    QWidget host;
    QLineEdit label(u"  "_s, &host);
    DestinationField field(u"Link"_s, QString(), loader, &label, &clock, &host);
    host.show();

    const auto pickCart = [&] {
        field.selectButton()->click();
        DestinationPicker *picker = navLinksTestOpenPicker(&field);
        ASSERT_TRUE(picker);
        // The full picker starts on the built-in list and loads nothing.
        EXPECT_EQ(picker->rows()->count(), 6);
        QTest::keyClicks(picker->searchBox(), u"car"_s);
        clock.advance(std::chrono::milliseconds(300));
        ASSERT_EQ(picker->rows()->count(), 1);
        picker->pickRow(0);
        waitUntil([&] { return !field.findChild<DestinationPicker *>(); });
    };
    pickCart();
    EXPECT_EQ(field.text(), u"/cart"_s);
    EXPECT_EQ(label.text(), u"Cart"_s);
    EXPECT_EQ(loads, 0);

    label.setText(u"Basket"_s);
    field.edit()->setText(u"/old"_s);
    pickCart();
    EXPECT_EQ(field.text(), u"/cart"_s);
    EXPECT_EQ(label.text(), u"Basket"_s);

    field.edit()->setText(u"cart"_s);
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(),
              u"Choose a destination or enter a valid store path or web address."_s);
    field.edit()->setText(QString());
    EXPECT_TRUE(field.validate());
    EXPECT_TRUE(field.errorText().isEmpty());
    EXPECT_EQ(field.edit()->maxLength(), 1024);
}
