// Buttons, chips, check boxes and tabs that show a name from the shop's own data ("Fish &
// Chips", "Food & Drink") show it as written: the "&" is no keyboard mnemonic, which the style
// would draw as an underlined letter with the "&" gone.

#include "features/backoffice/ui/hub_tabs.h"
#include "features/orders/ui/fulfill_dialog.h"
#include "features/register/ui/category_chips.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"

#include "data/models/order_model.h"
#include "data/models/product_model.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

// What a surface shows for a name: its text as the widget holds it. The widget is kept alive
// by `owner`.
using ShownText = std::function<QString(const QString &name, std::unique_ptr<QWidget> &owner)>;

// The text a widget draws for `held`: "&&" is one "&", a lone "&" marks the next letter.
QString drawnText(QString held)
{
    QString drawn;
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (held.at(i) == u'&' && i + 1 < held.size())
            ++i;
        drawn += held.at(i);
    }
    return drawn;
}

TEST(TextsShownAsWrittenTest, ANameWithAnAmpersandIsShownAsWritten)
{
    const struct {
        const char *surface;
        QString name;
        ShownText shown;
    } cases[] = {
        {"an order line to fulfil", u"Fish & Chips"_s,
         [](const QString &name, std::unique_ptr<QWidget> &owner) {
             const OrderModel order = OrderModel::fromJson(
                 {{"id", "O1"},
                  {"fulfillment_type", "shipping"},
                  {"line_items",
                   Json::array({{{"id", "L1"}, {"title", name.toStdString()}, {"quantity", 1}}})}});
             auto dialog = std::make_unique<FulfillDialog>(order, std::nullopt, std::nullopt);
             const QString text =
                 dialog->lineBoxes().value(0) ? dialog->lineBoxes()[0]->text() : QString();
             owner = std::move(dialog);
             return text;
         }},
        {"a register category chip", u"Food & Drink"_s,
         [](const QString &name, std::unique_ptr<QWidget> &owner) {
             auto chips = std::make_unique<CategoryChips>();
             chips->setCollections(
                 {CollectionModel::fromJson(Json{{"id", "c1"}, {"title", name.toStdString()}})});
             const QString text = chips->collectionChips().value(1)
                                      ? chips->collectionChips()[1]->text()
                                      : QString();
             owner = std::move(chips);
             return text;
         }},
        {"a hub tab", u"Taxes & Fees"_s,
         [](const QString &name, std::unique_ptr<QWidget> &owner) {
             auto tabs = std::make_unique<HubTabs>();
             tabs->addTab(name, [] { return new QLabel; });
             const QString text = tabs->tabBar()->tabText(0);
             owner = std::move(tabs);
             return text;
         }},
        {"a menu option chip", u"Salt & Pepper"_s,
         [](const QString &name, std::unique_ptr<QWidget> &owner) {
             owner = std::make_unique<QWidget>();
             return menuDialogChip(name, owner.get())->text();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.surface);
        std::unique_ptr<QWidget> owner;
        const QString held = c.shown(c.name, owner);
        EXPECT_TRUE(QKeySequence::mnemonic(held).isEmpty()) << held.toStdString();
        EXPECT_EQ(drawnText(held), c.name);
    }
}

} // namespace
