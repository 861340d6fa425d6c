// The table card as a person and a scanner read it: one A6 page, the store and table names,
// "Scan to order", a QR code that decodes to the table's link, also for a long link with
// characters beyond ASCII; a link that makes no code is refused before any page exists.

#include "services/printing/restaurant/table_qr_card.h"

#include "support/pdf_reading.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

TEST(TableQrCard, IsOneA6PageWhoseCodeReadsAsTheTablesLink)
{
    const QString links[] = {
        u"https://order.kelvra.test/bistro/tbl-1?v=1"_s,
        u"https://order.kelvra.test/bistro/terrasse-été/"_s + QString(u'x').repeated(180),
    };
    for (const QString &url : links) {
        const QByteArray pdf = TableQrCard::render({u"Reef Bistro"_s, u"T1"_s, url});
        ASSERT_EQ(test::pdfPageCount(pdf), 1);
        const QSizeF page = test::pdfPageSize(pdf);
        EXPECT_NEAR(page.width() * 25.4 / 72, 105.0, 0.05);
        EXPECT_NEAR(page.height() * 25.4 / 72, 148.0, 0.05);
        EXPECT_EQ(test::pdfPageQrText(pdf), url);
        const QString text = test::pdfPageText(pdf);
        for (const QString &shown : {u"Reef Bistro"_s, u"T1"_s, u"Scan to order"_s})
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    }
    EXPECT_EQ(TableQrCard::jobName(u"T1"_s), u"Table_QR_T1"_s);
    EXPECT_EQ(TableQrCard::pageFormat().margin, 0.0);
}

TEST(TableQrCard, RefusesALinkThatMakesNoCode)
{
    EXPECT_THROW(TableQrCard::render({u"Reef"_s, u"T1"_s, QString()}), std::invalid_argument);
    EXPECT_THROW(TableQrCard::render({u"Reef"_s, u"T1"_s, QString(u'x').repeated(4000)}),
                 std::invalid_argument);
}

} // namespace kelvra
