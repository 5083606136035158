#include "localization/app_localization.h"
#include "localization/en_us/en_us_translations.h"
#include "tests/support/test_registry.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<QLocale>)

class AppLocalizationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looksUpByLocaleWithEnglishFallback_data()
    {
        const QString knownKey = enUs().cbegin().key();
        const QString english = enUs().cbegin().value();
        QTest::addColumn<std::optional<QLocale>>("locale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no locale") << std::optional<QLocale>() << knownKey << knownKey;
        QTest::newRow("english") << std::optional<QLocale>(QLocale(QLocale::English, QLocale::UnitedStates))
                                 << knownKey << english;
        QTest::newRow("russian falls back") << std::optional<QLocale>(QLocale(QLocale::Russian, QLocale::Russia))
                                            << knownKey << english;
        QTest::newRow("british by language") << std::optional<QLocale>(QLocale(QLocale::English, QLocale::UnitedKingdom))
                                             << knownKey << english;
        QTest::newRow("unknown key") << std::optional<QLocale>(QLocale(QLocale::Russian, QLocale::Russia))
                                     << QStringLiteral("lbl_no_such_key") << QStringLiteral("lbl_no_such_key");
    }

    void looksUpByLocaleWithEnglishFallback()
    {
        QFETCH(std::optional<QLocale>, locale);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(AppLocalization::lookup(key, locale), expected);
    }

    void onlyTheEnglishTableExists()
    {
        QCOMPARE(AppLocalization::keys().keys(), QStringList{QStringLiteral("en_US")});
    }
};

VELMORANDA_TEST(AppLocalizationTest)

#include "app_localization_test.moc"
