#include "presentation/achievements_screen/achievements_screen.h"
#include "tests/account_schools/account_fixture.h"
#include "tests/support/test_registry.h"

#include <QLabel>
#include <QTest>

using account_testing::PageFixture;

class AchievementsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheSameTwoCardsToEveryone_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::newRow("signed in") << qint64(7);
        QTest::newRow("no user") << qint64(0);
    }

    void showsTheSameTwoCardsToEveryone()
    {
        QFETCH(qint64, userId);
        PageFixture fixture(userId);
        fixture.push(new AchievementsScreen());
        QStringList titles;
        QStringList descriptions;
        for (const QLabel *label : fixture.window->findChildren<QLabel *>(QStringLiteral("achievementTitle")))
            titles << label->text();
        for (const QLabel *label : fixture.window->findChildren<QLabel *>(QStringLiteral("achievementDescription")))
            descriptions << label->text();
        QCOMPARE(titles, QStringList({"Победа в турнире", "Лучший игрок месяца"}));
        QCOMPARE(descriptions, QStringList({"Кубок Минска, 2024 год", "Февраль 2025"}));
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("pageTitle"))->text(), QStringLiteral("Достижения"));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.server.requests().size(), 0);
    }
};

VELMORANDA_TEST(AchievementsScreenTest)

#include "achievements_screen_test.moc"
