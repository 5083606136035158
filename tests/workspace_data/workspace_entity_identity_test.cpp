#include "presentation/workspace_os/workspace_entity_identity.h"
#include "presentation/workspace_os/workspace_sync_signal.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QTest>

using workspace_testing::map;

namespace {

constexpr int noKind = -1;

} // namespace

class WorkspaceEntityIdentityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvesTypeIdAndKey_data()
    {
        QTest::addColumn<qint64>("clubId");
        QTest::addColumn<QString>("fallbackId");
        QTest::addColumn<QCborMap>("payload");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("fallbackType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");

        using K = WorkspaceFinderNodeKind;
        QTest::newRow("markers win over kind and hint")
            << qint64(3) << QStringLiteral("node-1")
            << map({{"_workspace_entity_type", QStringLiteral("Match")}, {"_workspace_entity_id", QStringLiteral("42")},
                    {"event_id", 9}})
            << QStringLiteral("Тренировки") << QString() << int(K::training) << QStringLiteral("match")
            << QStringLiteral("42") << QStringLiteral("velmoranda_entity_3_match_42");
        QTest::newRow("calendar kind with event_id") << qint64(3) << QString() << map({{"event_id", 17}, {"id", 4}})
                                                     << QString() << QString() << int(K::calendar) << QStringLiteral("training")
                                                     << QStringLiteral("17") << QStringLiteral("velmoranda_entity_3_training_17");
        QTest::newRow("hint with матч") << qint64(1) << QString() << map({{"id", 5}}) << QStringLiteral("  Матчи команды ")
                                        << QString() << noKind << QStringLiteral("match") << QStringLiteral("5")
                                        << QStringLiteral("velmoranda_entity_1_match_5");
        QTest::newRow("only the type marker") << qint64(2) << QString()
                                              << map({{"_workspace_entity_type", QStringLiteral("tracker")}, {"session_id", 88}, {"id", 1}})
                                              << QString() << QString() << noKind << QStringLiteral("tracker")
                                              << QStringLiteral("88") << QStringLiteral("velmoranda_entity_2_tracker_88");
        QTest::newRow("payload key tells the type") << qint64(2) << QString() << map({{"plan_id", QStringLiteral(" 12 ")}})
                                                    << QString() << QString() << noKind << QStringLiteral("plan")
                                                    << QStringLiteral("12") << QStringLiteral("velmoranda_entity_2_plan_12");
        QTest::newRow("null text is no id") << qint64(2) << QStringLiteral("row 7") << map({{"match_id", QStringLiteral("NULL")}, {"id", QStringLiteral("null")}})
                                            << QStringLiteral("matches") << QString() << noKind << QStringLiteral("match")
                                            << QStringLiteral("row_7") << QStringLiteral("velmoranda_entity_2_match_row_7");
        QTest::newRow("record type from the fallback id") << qint64(0) << QStringLiteral("Node:A") << QCborMap()
                                                          << QString() << QString() << noKind << QStringLiteral("record")
                                                          << QStringLiteral("node_a") << QStringLiteral("velmoranda_entity_0_record_node_a");
        QTest::newRow("nothing at all hashes the empty text") << qint64(-1) << QString() << QCborMap() << QString()
                                                              << QString() << noKind << QStringLiteral("record")
                                                              << QStringLiteral("h811c9dc5")
                                                              << QStringLiteral("velmoranda_entity_-1_record_h811c9dc5");
        QTest::newRow("fallback type keeps its own id keys") << qint64(4) << QString() << map({{"id", 3}})
                                                             << QString() << QStringLiteral(" Player_Diary ") << noKind
                                                             << QStringLiteral("player_diary") << QStringLiteral("3")
                                                             << QStringLiteral("velmoranda_entity_4_player_diary_3");
        QTest::newRow("cyrillic fallback id") << qint64(5) << QStringLiteral("Матч 7") << QCborMap() << QString()
                                              << QStringLiteral("team_matches") << noKind << QStringLiteral("team_matches")
                                              << QStringLiteral("_7") << QStringLiteral("velmoranda_entity_5_team_matches__7");
        QTest::newRow("blank fallback type is invalid") << qint64(5) << QStringLiteral("x") << QCborMap() << QString()
                                                        << QStringLiteral("   ") << noKind << QString() << QStringLiteral("x")
                                                        << QStringLiteral("velmoranda_entity_5__x");
        QTest::newRow("real id prints with its fraction") << qint64(1) << QString() << map({{"match_id", 42.0}}) << QString()
                                                          << QString() << noKind << QStringLiteral("match")
                                                          << QStringLiteral("42_0") << QStringLiteral("velmoranda_entity_1_match_42_0");
    }

    void resolvesTypeIdAndKey()
    {
        QFETCH(qint64, clubId);
        QFETCH(QString, fallbackId);
        QFETCH(QCborMap, payload);
        QFETCH(QString, hint);
        QFETCH(QString, fallbackType);
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(QString, id);
        QFETCH(QString, key);
        const auto identity = WorkspaceEntityIdentity::resolve(
            clubId, fallbackId, payload, hint, fallbackType,
            kind == noKind ? std::nullopt : std::optional(static_cast<WorkspaceFinderNodeKind>(kind)));
        QCOMPARE(identity.type, type);
        QCOMPARE(identity.id, id);
        QCOMPARE(identity.key, key);
        QCOMPARE(identity.isValid(), !type.isEmpty() && !id.isEmpty());
    }

    void hashFallbackIsStableAndDescribesTheRecord()
    {
        const QCborMap record = map({{"date", QStringLiteral("2025-03-01")}, {"title", QStringLiteral("Контрольная")},
                                     {"team_id", 4}});
        const auto first = WorkspaceEntityIdentity::resolve(3, QString(), record, QStringLiteral("Заметки"));
        const auto again = WorkspaceEntityIdentity::resolve(3, QString(), record, QStringLiteral("  заметки "));
        QCOMPARE(first.key, again.key);
        QCOMPARE(first.type, QStringLiteral("record"));
        // FNV-1a of "заметки|2025-03-01|Контрольная|4" over UTF-16 code units, fixed for every run.
        quint32 hash = 2166136261u;
        for (const QChar unit : QStringLiteral("заметки|2025-03-01|Контрольная|4")) {
            hash ^= unit.unicode();
            hash *= 16777619u;
        }
        QCOMPARE(first.id, QStringLiteral("h") + QString::number(hash, 16));
        const auto other = WorkspaceEntityIdentity::resolve(3, QString(), record, QStringLiteral("Другое"));
        QVERIFY(other.id != first.id);
    }
};

class WorkspaceSyncSignalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void teamIsRecordedBeforeListenersWake()
    {
        QList<qint64> seenTeams;
        QObject context;
        connect(&WorkspaceSyncSignal::trackerRevision(), &toolkit::ObservableNotifier::changed, &context,
                [&seenTeams] { seenTeams.append(WorkspaceSyncSignal::lastTrackerTeamId()); });
        const qint64 before = WorkspaceSyncSignal::trackerRevision().value();
        WorkspaceSyncSignal::trackerChanged({11, 12}, 5);
        WorkspaceSyncSignal::trackerChanged({}, 7);
        QCOMPARE(seenTeams, QList<qint64>({5, 7}));
        QCOMPARE(WorkspaceSyncSignal::trackerRevision().value(), before + 2);
    }

    void aFinderOfOneTeamReactsOnlyToItsTeamOrAnyTeam()
    {
        // The finder's rule: ignore a change when both teams are known and differ.
        auto concerns = [](qint64 changed, qint64 own) { return !(changed >= 1 && own >= 1 && changed != own); };
        int team7Reloads = 0;
        int anyTeamReloads = 0;
        QObject context;
        connect(&WorkspaceSyncSignal::calendarRevision(), &toolkit::ObservableNotifier::changed, &context, [&] {
            if (concerns(WorkspaceSyncSignal::lastCalendarTeamId(), 7))
                ++team7Reloads;
            if (concerns(WorkspaceSyncSignal::lastCalendarTeamId(), 0))
                ++anyTeamReloads;
        });
        WorkspaceSyncSignal::calendarChanged(5);
        WorkspaceSyncSignal::calendarChanged(7);
        WorkspaceSyncSignal::calendarChanged(0);
        WorkspaceSyncSignal::calendarChanged(7);
        QCOMPARE(team7Reloads, 3);
        QCOMPARE(anyTeamReloads, 4);
        QCOMPARE(WorkspaceSyncSignal::lastCalendarTeamId(), 7);
    }

    void listenersRunInTheOrderTheyConnected()
    {
        QStringList order;
        QObject first;
        QObject second;
        connect(&WorkspaceSyncSignal::calendarRevision(), &toolkit::ObservableNotifier::changed, &first,
                [&order] { order.append(QStringLiteral("first")); });
        connect(&WorkspaceSyncSignal::calendarRevision(), &toolkit::ObservableNotifier::changed, &second,
                [&order] { order.append(QStringLiteral("second")); });
        WorkspaceSyncSignal::calendarChanged(1);
        QCOMPARE(order, QStringList({"first", "second"}));
    }
};

VELMORANDA_TEST(WorkspaceEntityIdentityTest)
VELMORANDA_TEST(WorkspaceSyncSignalTest)
#include "workspace_entity_identity_test.moc"
