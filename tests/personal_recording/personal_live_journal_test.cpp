#include "presentation/personal_trainings/personal_live_journal.h"
#include "tests/support/test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QCborMap item(int n)
{
    QCborMap map;
    map.insert(QStringLiteral("n"), n);
    return map;
}

QList<int> numbers(const QList<PersonalLiveJournal::Item> &items)
{
    QList<int> list;
    for (const auto &entry : items)
        list.append(int(entry.content.value(QStringLiteral("n")).toInteger()));
    return list;
}

void appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(bytes);
}

} // namespace

class PersonalLiveJournalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reopenedJournalHoldsWhatWasNotAcknowledged()
    {
        QTemporaryDir folder;
        {
            PersonalLiveJournal journal(folder.path(), 77);
            journal.load();
            for (int n = 1; n <= 4; ++n)
                journal.append(item(n));
            QVERIFY(journal.acknowledge(journal.pending().at(1).sequence));
            QCborMap live;
            live.insert(QStringLiteral("belt_id"), QStringLiteral("E0"));
            QVERIFY(journal.writeDetails(live));
        }
        PersonalLiveJournal reopened(folder.path(), 77);
        reopened.load();
        QCOMPARE(numbers(reopened.pending()), (QList<int>{1, 3, 4}));
        QCOMPARE(reopened.details().value(QStringLiteral("belt_id")).toString(), QStringLiteral("E0"));
        // Sequence numbers go on after the reopening, so a new item is never taken for an old one.
        reopened.append(item(5));
        QVERIFY(reopened.acknowledge(reopened.pending().at(0).sequence));
        PersonalLiveJournal third(folder.path(), 77);
        third.load();
        QCOMPARE(numbers(third.pending()), (QList<int>{3, 4, 5}));
    }

    void tornLastRecordIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("half an item") << QByteArray(R"({"seq":9,"item":{"n":)");
        QTest::newRow("item without its line end") << QByteArray(R"({"seq":9,"item":{"n":9}})");
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff", 3);
    }
    void tornLastRecordIsIgnored()
    {
        QFETCH(QByteArray, tail);
        QTemporaryDir folder;
        {
            PersonalLiveJournal journal(folder.path(), 5);
            journal.append(item(1));
            journal.append(item(2));
            appendBytes(journal.filePath(), tail);
        }
        PersonalLiveJournal reopened(folder.path(), 5);
        reopened.load();
        QCOMPARE(numbers(reopened.pending()), (QList<int>{1, 2}));
        // The next record starts on a line of its own and reads back whole.
        reopened.append(item(3));
        PersonalLiveJournal again(folder.path(), 5);
        again.load();
        QCOMPARE(numbers(again.pending()), (QList<int>{1, 2, 3}));
    }

    void removedJournalLeavesNothing()
    {
        QTemporaryDir folder;
        PersonalLiveJournal journal(folder.path(), 6);
        journal.append(item(1));
        QVERIFY(journal.exists());
        journal.remove();
        QVERIFY(!journal.exists());
        QVERIFY(journal.pending().isEmpty());
    }
};

VELMORANDA_TEST(PersonalLiveJournalTest)
#include "personal_live_journal_test.moc"
