#include "core/utils/validation_functions.h"
#include "tests/support/test_registry.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<QString>)

class ValidationFunctionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksEmailAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("plain") << QStringLiteral("coach@example.com") << true;
        QTest::newRow("dotted local part and subdomain") << QStringLiteral("first.last@mail.example.org") << true;
        QTest::newRow("bracketed IPv4 host") << QStringLiteral("user@[192.168.0.1]") << true;
        QTest::newRow("quoted local part with @") << QStringLiteral("\"a@b\"@example.com") << true;
        QTest::newRow("Cyrillic local part") << QStringLiteral("тренер@example.com") << true;
        QTest::newRow("one-letter last label") << QStringLiteral("user@example.c") << false;
        QTest::newRow("two at signs") << QStringLiteral("a@b@example.com") << false;
        QTest::newRow("leading dot") << QStringLiteral(".user@example.com") << false;
        QTest::newRow("double dot") << QStringLiteral("us..er@example.com") << false;
        QTest::newRow("blank in local part") << QStringLiteral("us er@example.com") << false;
        QTest::newRow("no-break space in local part") << QStringLiteral("us\u00A0er@example.com") << false;
        QTest::newRow("underscore in host") << QStringLiteral("user@exa_mple.com") << false;
        QTest::newRow("Cyrillic host") << QStringLiteral("user@пример.рф") << false;
        QTest::newRow("no host label") << QStringLiteral("user@com") << false;
        QTest::newRow("trailing line feed") << QStringLiteral("user@example.com\n") << false;
        QTest::newRow("line feed inside quotes") << QStringLiteral("\"a\nb\"@example.com") << false;
        QTest::newRow("carriage return inside quotes") << QStringLiteral("\"a\rb\"@example.com") << false;
        QTest::newRow("case is kept") << QStringLiteral("User@Example.COM") << true;
    }

    void checksEmailAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidEmail(text), valid);
    }

    void checksNumbers_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("absent") << std::optional<QString>() << true;
        QTest::newRow("empty") << std::optional<QString>(QString()) << true;
        QTest::newRow("digits") << std::optional<QString>(QStringLiteral("2024")) << true;
        QTest::newRow("leading zeros") << std::optional<QString>(QStringLiteral("007")) << true;
        QTest::newRow("digits then letter") << std::optional<QString>(QStringLiteral("12a")) << false;
        QTest::newRow("sign") << std::optional<QString>(QStringLiteral("-1")) << false;
        QTest::newRow("decimal point") << std::optional<QString>(QStringLiteral("1.5")) << false;
        QTest::newRow("blank inside") << std::optional<QString>(QStringLiteral("1 2")) << false;
        QTest::newRow("Arabic-Indic digits") << std::optional<QString>(QStringLiteral("\u0661\u0662")) << false;
        QTest::newRow("trailing line feed") << std::optional<QString>(QStringLiteral("12\n")) << false;
    }

    void checksNumbers()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, valid);
        QCOMPARE(isNumeric(text), valid);
    }

    void checksLatinWords_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("absent") << std::optional<QString>() << true;
        QTest::newRow("empty") << std::optional<QString>(QString()) << true;
        QTest::newRow("one word") << std::optional<QString>(QStringLiteral("Football")) << true;
        QTest::newRow("two words") << std::optional<QString>(QStringLiteral("Foot ball")) << false;
        QTest::newRow("Cyrillic word") << std::optional<QString>(QStringLiteral("Футбол")) << false;
        QTest::newRow("digit") << std::optional<QString>(QStringLiteral("team1")) << false;
        QTest::newRow("accented letter") << std::optional<QString>(QStringLiteral("café")) << false;
    }

    void checksLatinWords()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, valid);
        QCOMPARE(isText(text), valid);
    }
};

VELMORANDA_TEST(ValidationFunctionsTest)

#include "validation_functions_test.moc"
