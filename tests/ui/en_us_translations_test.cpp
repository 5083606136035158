#include "localization/app_localization.h"
#include "localization/en_us/en_us_translations.h"
#include "tests/support/test_registry.h"

#include <QFile>
#include <QTest>

class EnUsTranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsEveryKeyTheScreensLookUp()
    {
        QCOMPARE(enUs().size(), 396);
        QFile file(QStringLiteral(VELMORANDA_TEST_DATA_DIR "/ui/looked_up_keys.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int keys = 0;
        while (!file.atEnd()) {
            const QString key = QString::fromUtf8(file.readLine()).trimmed();
            if (key.isEmpty())
                continue;
            ++keys;
            QVERIFY2(enUs().contains(key), qPrintable(key));
            QVERIFY2(!enUs().value(key).trimmed().isEmpty(), qPrintable(key));
        }
        QCOMPARE(keys, 155);
    }

    void textsAsTheScreensShowThem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("from the key") << QStringLiteral("lbl_book_now") << QStringLiteral("Book now");
        QTest::newRow("final digit after a letter dropped") << QStringLiteral("lbl_football3")
                                                            << QStringLiteral("Football");
        QTest::newRow("validation message") << QStringLiteral("err_msg_please_enter_valid_email")
                                            << QStringLiteral("Please enter valid email");
        QTest::newRow("view all") << QStringLiteral("lbl_view_all") << QStringLiteral("View all");
        QTest::newRow("product name") << QStringLiteral("msg_playground_booking") << QStringLiteral("Rovazedodo");
        QTest::newRow("keeps its final blank") << QStringLiteral("msg_please_enter_the2")
                                               << QStringLiteral("Please enter the 6 digit code sent to ");
        QTest::newRow("keeps its leading blank")
            << QStringLiteral("msg_congratulations")
            << QStringLiteral(" Congratulations, your booking for service has been successful comfortably at your home");
        QTest::newRow("typographic apostrophe") << QStringLiteral("msg_didn_t_get_code")
                                                << QStringLiteral("Didn\u2019t get code? ");
        QTest::newRow("price") << QStringLiteral("lbl_120_00") << QStringLiteral("$120.00");
        QTest::newRow("unlooked-up row") << QStringLiteral("msg_something_went_wrong")
                                         << QStringLiteral("Something went wrong");
    }

    void textsAsTheScreensShowThem()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(enUs().value(key), text);
    }

    void russianLocaleShowsEnglishAndMissingKeysAsThemselves()
    {
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        QCOMPARE(AppLocalization::lookup(QStringLiteral("lbl_book_now"), russian), QStringLiteral("Book now"));
        QCOMPARE(AppLocalization::lookup(QStringLiteral("lbl_bok_now"), russian), QStringLiteral("lbl_bok_now"));
        QCOMPARE(AppLocalization::lookup(QStringLiteral("App Navigation"), russian), QStringLiteral("App Navigation"));
    }

    void sampleRowsJoinTheVerificationText()
    {
        const QString address = enUs().value(QStringLiteral("msg_theresa_webb_example_com"));
        QVERIFY(address.contains(u'@'));
        QCOMPARE(enUs().value(QStringLiteral("msg_please_enter_the2")) + address,
                 QStringLiteral("Please enter the 6 digit code sent to theresa.webb@example.com"));
    }
};

VELMORANDA_TEST(EnUsTranslationsTest)

#include "en_us_translations_test.moc"
