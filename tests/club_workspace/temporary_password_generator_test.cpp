#include "core/staff_access/temporary_password_generator.h"
#include "tests/support/test_registry.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TemporaryPasswordGeneratorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsTwelveCharactersFromTheWholeAlphabetAndNothingElse()
    {
        const QString allowed = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#%"_s;
        QCOMPARE(allowed.size(), 61);
        QSet<QChar> seen;
        QSet<QString> passwords;
        for (int i = 0; i < 10000; ++i) {
            const QString password = TemporaryPasswordGenerator::generate();
            QCOMPARE(password.size(), 12);
            for (QChar character : password) {
                if (!allowed.contains(character))
                    QFAIL(qPrintable(u"character outside the alphabet: "_s + character));
                seen.insert(character);
            }
            passwords.insert(password);
        }
        for (QChar excluded : u"IOl01"_s)
            QVERIFY(!seen.contains(excluded));
        QCOMPARE(seen.size(), 61);
        // 61^12 possible passwords: a repeat among ten thousand means the source is not random.
        QCOMPARE(passwords.size(), 10000);
    }
};

VELMORANDA_TEST(TemporaryPasswordGeneratorTest)

#include "temporary_password_generator_test.moc"
