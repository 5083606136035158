#include "core/json/ordered_json.h"
#include "core/utils/pref_utils.h"
#include "presentation/workspace_os/workspace_player_data_bridge.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using testing::ScriptedReply;
using workspace_testing::api;
using workspace_testing::column;
using workspace_testing::finish;
using workspace_testing::formPairs;
using workspace_testing::map;
using workspace_testing::multipartParts;
using workspace_testing::partNames;
using workspace_testing::partText;
using workspace_testing::queryPairs;
using Rows = WorkspacePlayerDataBridge::Rows;

namespace {

ScriptedReply ok()
{
    return ScriptedReply::json(QJsonObject{{"success", true}});
}

const QDateTime march7 = QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

} // namespace

class WorkspacePlayerDataBridgeTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private:
    std::unique_ptr<WorkspacePlayerDataBridge> m_bridge;
    QTemporaryDir m_dir;

    WorkspacePickedFile pickedFile()
    {
        QFile file(m_dir.filePath(QStringLiteral("справка.pdf")));
        file.open(QIODevice::WriteOnly);
        file.write("PDF");
        file.close();
        return WorkspacePickedFile{QStringLiteral("Справка.pdf"), file.fileName(), std::nullopt};
    }

private Q_SLOTS:
    void init()
    {
        ServerTestCase::init();
        m_bridge = std::make_unique<WorkspacePlayerDataBridge>();
    }

    void cleanup()
    {
        m_bridge.reset();
        ServerTestCase::cleanup();
    }

    void resolvers_data()
    {
        QTest::addColumn<QCborMap>("player");
        QTest::addColumn<qint64>("playerId");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<qint64>("teamId");
        QTest::newRow("padded id, empty user") << map({{"id", QStringLiteral(" 15 ")}, {"user_id", QString()}})
                                               << qint64(15) << qint64(15) << qint64(3);
        QTest::newRow("zero text passes to id") << map({{"player_id", QStringLiteral("0")}, {"id", 7}, {"userId", 40}})
                                                << qint64(7) << qint64(40) << qint64(3);
        QTest::newRow("letters only") << map({{"id", QStringLiteral("abc")}}) << qint64(0) << qint64(0) << qint64(3);
        QTest::newRow("own team wins") << map({{"member_id", 9}, {"teamID", 5}}) << qint64(9) << qint64(9) << qint64(5);
        QTest::newRow("a real is no whole number") << map({{"player_id", 7.0}, {"id", 8}}) << qint64(8) << qint64(8) << qint64(3);
    }

    void resolvers()
    {
        QFETCH(QCborMap, player);
        QFETCH(qint64, playerId);
        QFETCH(qint64, userId);
        QFETCH(qint64, teamId);
        QCOMPARE(WorkspacePlayerDataBridge::resolvePlayerId(player), playerId);
        QCOMPARE(WorkspacePlayerDataBridge::resolveUserId(player), userId);
        QCOMPARE(WorkspacePlayerDataBridge::resolveTeamId(player, 3), teamId);
        QCOMPARE(WorkspacePlayerDataBridge::resolveTeamId(map({}), std::nullopt), qint64(0));
    }

    void medicalRecordsAreCompletedInTheLegacyShape()
    {
        QVERIFY(finish(m_bridge->loadMedicalRecords(map({{"name", QStringLiteral("x")}})))->isEmpty());
        QCOMPARE(m_server->requests().size(), 0);

        m_server->on(api("/medical/get_medical_records.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/medical_records.json")));
        const auto rows = finish(m_bridge->loadMedicalRecords(map({{"player_id", 5}, {"user_id", 50}})));
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/medical/get_medical_records.php"))),
                 QStringList({"player_id=5", "user_id=50"}));
        QCOMPARE(rows->size(), 4);
        const QCborMap examination = rows->at(1);
        QCOMPARE(examination.value(QStringLiteral("value")).toString(), QStringLiteral("Здоров"));
        QCOMPARE(examination.value(QStringLiteral("comment")).toString(), QStringLiteral("Здоров"));
        QCOMPARE(examination.value(QStringLiteral("date")).toString(), QStringLiteral("2025-02-12"));
        QCOMPARE(examination.value(QStringLiteral("player_id")).toInteger(), 5);
        QCOMPARE(examination.value(QStringLiteral("user_id")).toInteger(), 50);
        QVERIFY(rows->at(0).value(QStringLiteral("value")).isNull());
        QCOMPARE(column(*rows, QStringLiteral("type")), QStringList({"Справка", "осмотр", "Документ", "  "}));
    }

    void medicalReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("rows");
        QTest::newRow("refused") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет доступа"}})
                                 << QStringLiteral("Нет доступа") << 0;
        QTest::newRow("status without success") << ScriptedReply::json(QJsonObject{{"status", "error"}, {"items", QJsonArray{QJsonObject{}}}})
                                                << QString() << 1;
        QTest::newRow("success false but status ok")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"status", "OK"}, {"data", QJsonArray{QJsonObject{}}}}) << QString() << 1;
        QTest::newRow("500 json object") << ScriptedReply::json(QJsonObject{{"records", QJsonArray{}}}, 500)
                                         << QStringLiteral("Не удалось загрузить медкарту") << 0;
        QTest::newRow("500 json list") << ScriptedReply::json(QJsonArray{QJsonObject{{"id", 1}}, 2}, 500) << QString() << 1;
        QTest::newRow("html page") << ScriptedReply::html(502) << QStringLiteral("Не удалось загрузить медкарту") << 0;
        QTest::newRow("empty 200") << ScriptedReply::raw("") << QStringLiteral("Не удалось загрузить медкарту") << 0;
    }

    void medicalReplies()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, error);
        QFETCH(int, rows);
        m_server->on(api("/medical/get_medical_records.php"), reply);
        const auto result = finish(m_bridge->loadMedicalRecords(map({{"id", 5}})));
        QCOMPARE(result.ok(), error.isEmpty());
        QCOMPARE(result.error(), error);
        if (result.ok())
            QCOMPARE(result->size(), rows);
    }

    void uploadFallsBackToTheLegacyEndpoint()
    {
        m_server->on(api("/medical/save_medical_record.php"), ScriptedReply::html(404));
        m_server->on(api("/medical/add_record.php"), ScriptedReply::json(QJsonObject{}));
        const Status status = finish(m_bridge->uploadMedicalAttachment(QStringLiteral("  плановая "), march7, pickedFile(),
                                                                       map({{"id", 5}, {"created_by", 77}}), QStringLiteral(" "),
                                                                       QStringLiteral(" ")));
        QVERIFY2(status.ok(), qPrintable(status.error()));

        const auto current = multipartParts(m_server->lastRequest(api("/medical/save_medical_record.php")));
        QCOMPARE(partNames(current), QStringList({"player_id", "user_id", "created_by", "title", "note", "record_date", "file"}));
        QCOMPARE(partText(current, QStringLiteral("title")), QStringLiteral("Справка.pdf"));
        QCOMPARE(partText(current, QStringLiteral("note")), QStringLiteral("плановая"));
        QCOMPARE(partText(current, QStringLiteral("record_date")), QStringLiteral("2025-03-07"));
        QCOMPARE(current.last().fileName, QStringLiteral("Справка.pdf"));
        QCOMPARE(current.last().data, QByteArray("PDF"));
        const auto legacy = multipartParts(m_server->lastRequest(api("/medical/add_record.php")));
        QCOMPARE(partNames(legacy), QStringList({"user_id", "player_id", "type", "title", "value", "date", "comment", "file"}));
        QCOMPARE(partText(legacy, QStringLiteral("type")), QStringLiteral("Документ"));
        QCOMPARE(legacy.last().data, QByteArray("PDF"));
    }

    void uploadOutcomes_data()
    {
        QTest::addColumn<ScriptedReply>("current");
        QTest::addColumn<ScriptedReply>("legacy");
        QTest::addColumn<int>("legacyRequests");
        QTest::addColumn<QString>("error");
        QTest::newRow("success 1 needs no legacy") << ScriptedReply::json(QJsonObject{{"success", 1}}) << ok() << 0 << QString();
        QTest::newRow("text 1 is not enough here") << ScriptedReply::json(QJsonObject{{"success", "1"}}) << ok() << 1 << QString();
        QTest::newRow("both refuse: first message wins")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"error", "Нет места"}})
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Старый API"}}) << 1 << QStringLiteral("Нет места");
        QTest::newRow("only the legacy says why") << ScriptedReply::html(404)
                                                  << ScriptedReply::json(QJsonObject{{"status", "fail"}, {"message", "Старый API"}})
                                                  << 1 << QStringLiteral("Старый API");
        // A 2xx reply that is not JSON confirms nothing: the upload is not reported as done.
        QTest::newRow("empty bodies") << ScriptedReply::raw("") << ScriptedReply::raw("", "text/html") << 1
                                      << QStringLiteral("Не удалось загрузить файл");
    }

    void uploadOutcomes()
    {
        QFETCH(ScriptedReply, current);
        QFETCH(ScriptedReply, legacy);
        QFETCH(int, legacyRequests);
        QFETCH(QString, error);
        m_server->on(api("/medical/save_medical_record.php"), current);
        m_server->on(api("/medical/add_record.php"), legacy);
        const Status status = finish(m_bridge->uploadMedicalAttachment(QString(), std::nullopt, pickedFile(), map({{"id", 5}}),
                                                                       QStringLiteral("Справка"), QStringLiteral("Справка")));
        QCOMPARE(status.error(), error);
        QCOMPARE(status.ok(), error.isEmpty());
        QCOMPARE(m_server->requestCount(api("/medical/add_record.php")), legacyRequests);
    }

    void uploadInputChecksComeFirst()
    {
        const Status noPlayer = finish(m_bridge->uploadMedicalAttachment(QString(), std::nullopt, pickedFile(),
                                                                         map({{"name", QStringLiteral("x")}}), QString(), QString()));
        QCOMPARE(noPlayer.error(), QStringLiteral("Не удалось определить player_id игрока"));
        const Status noContent = finish(m_bridge->uploadMedicalAttachment(QString(), std::nullopt,
                                                                          WorkspacePickedFile{QStringLiteral("a.pdf"), QStringLiteral(" "), std::nullopt},
                                                                          map({{"id", 5}}), QString(), QString()));
        QCOMPARE(noContent.error(), QStringLiteral("Не удалось получить содержимое выбранного файла"));
        QCOMPARE(m_server->requests().size(), 0);

        m_server->on(api("/medical/save_medical_record.php"), ok());
        const Status fromBytes = finish(m_bridge->uploadMedicalAttachment(QString(), std::nullopt,
                                                                          WorkspacePickedFile{QStringLiteral("b.png"), QString(), QByteArray("PNG")},
                                                                          map({{"id", 5}}), QString(), QString()));
        QVERIFY(fromBytes.ok());
        QCOMPARE(multipartParts(m_server->lastRequest(api("/medical/save_medical_record.php"))).last().data, QByteArray("PNG"));
    }

    void updateMedicalRecord()
    {
        const Status missing = finish(m_bridge->updateMedicalRecord(QString(), march7, map({{"id", 5}}), map({{"title", QStringLiteral("x")}}),
                                                                    QString(), QString(), QString()));
        QCOMPARE(missing.error(), QStringLiteral("Не удалось определить id медицинской записи"));
        QCOMPARE(m_server->requests().size(), 0);

        m_server->on(api("/medical/save_medical_record.php"), ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Только новые"}}));
        m_server->on(api("/medical/update_record.php"), ScriptedReply::json(QJsonObject{{"success", false}}));
        const Status refused = finish(m_bridge->updateMedicalRecord(QStringLiteral(" коммент "), march7, map({{"id", 5}, {"user_id", 50}}),
                                                                    map({{"record_id", 71}, {"player_id", 9}}), QString(),
                                                                    QString(), QStringLiteral(" 120/80 ")));
        QCOMPARE(refused.error(), QStringLiteral("Только новые"));
        const auto current = multipartParts(m_server->lastRequest(api("/medical/save_medical_record.php")));
        QCOMPARE(partNames(current), QStringList({"record_id", "id", "player_id", "user_id", "title", "note", "record_date"}));
        QCOMPARE(partText(current, QStringLiteral("player_id")), QStringLiteral("9"));
        QCOMPARE(partText(current, QStringLiteral("user_id")), QStringLiteral("50"));
        QCOMPARE(partText(current, QStringLiteral("title")), QStringLiteral("Запись"));
        QCOMPARE(partText(current, QStringLiteral("note")), QStringLiteral("120/80\n\nкоммент"));
        const auto legacy = multipartParts(m_server->lastRequest(api("/medical/update_record.php")));
        QCOMPARE(partNames(legacy), QStringList({"id", "type", "title", "value", "date", "comment"}));
        QCOMPARE(partText(legacy, QStringLiteral("type")), QStringLiteral("Запись"));
        QCOMPARE(partText(legacy, QStringLiteral("title")), QString());
        QCOMPARE(partText(legacy, QStringLiteral("date")), QStringLiteral("2025-03-07"));
    }

    void diaryMergesBothSourcesNewestFirst()
    {
        m_server->on(api("/get_player_self_assessments.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/diary_self_assessments.json")));
        m_server->on(api("/workspace/player_diary.php"), ScriptedReply::fromFile(QStringLiteral("workspace_data/diary_entries.json")));
        const Rows rows = finish(m_bridge->loadDiary(3, map({{"id", 5}}), 4));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/get_player_self_assessments.php"))), QStringList({"team_id=4", "player_id=5"}));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/workspace/player_diary.php"))),
                 QStringList({"club_id=3", "team_id=4", "player_id=5", "action=list"}));
        QStringList keys;
        for (const QCborMap &row : rows)
            keys.append(row.value(QStringLiteral("_workspace_diary_source")).toString() + u'#'
                        + row.value(QStringLiteral("id")).toVariant().toString());
        // Same id, date and note in both sources stay twice; the repeated rows of one source once;
        // "updated_at" orders a row after "start_at"; rows without a date come last.
        QCOMPARE(keys, QStringList({"player_diary#12", "self_assessment#1", "player_diary#1", "player_diary#14",
                                    "coach_import#2", "self_assessment#3"}));
    }

    void diarySourcesAreReadTheirOwnWay()
    {
        // A 500 self-assessment reply that says success counts; a diary row in it spares the second request.
        m_server->enqueue(api("/get_player_self_assessments.php"),
                          ScriptedReply::json(QJsonObject{{"success", true},
                                                          {"items", QJsonArray{QJsonObject{{"id", 1}, {"_workspace_diary_source", "player_diary"}}}}},
                                              500));
        QCOMPARE(finish(m_bridge->loadDiary(0, map({{"id", 5}, {"team_id", 4}}))).size(), 1);
        QCOMPARE(m_server->requestCount(api("/workspace/player_diary.php")), 0);

        // "ok" is not a self-assessment success; the diary then is asked without a club.
        m_server->enqueue(api("/get_player_self_assessments.php"), ScriptedReply::json(QJsonObject{{"status", "ok"}, {"items", QJsonArray{QJsonObject{{"id", 1}}}}}));
        m_server->enqueue(api("/workspace/player_diary.php"), ScriptedReply::json(QJsonObject{{"success", "1"}, {"items", QJsonArray{QJsonObject{{"id", 2}}}}}));
        const Rows rows = finish(m_bridge->loadDiary(0, map({{"id", 5}, {"team_id", 4}})));
        QCOMPARE(column(rows, QStringLiteral("id")), QStringList({"2"}));
        QCOMPARE(queryPairs(m_server->lastRequest(api("/workspace/player_diary.php"))),
                 QStringList({"team_id=4", "player_id=5", "action=list"}));

        QVERIFY(finish(m_bridge->loadDiary(3, map({{"id", 5}}))).isEmpty());
        QCOMPARE(m_server->requests().size(), 3);
    }

    void diaryWritesCheckTheirInputInOrder()
    {
        const QCborMap noTeam = map({{"id", 5}});
        QCOMPARE(finish(m_bridge->saveDiaryNote(3, QString(), noTeam)).error(),
                 QStringLiteral("Не удалось определить игрока или команду дневника"));
        QCOMPARE(finish(m_bridge->saveDiaryNote(3, QStringLiteral("x"), noTeam, 4)).error(),
                 QStringLiteral("Не удалось определить пользователя для записи дневника"));
        QCOMPARE(finish(m_bridge->updateDiaryEntry(3, march7, 0, QStringLiteral("x"), noTeam, 4)).error(),
                 QStringLiteral("Не удалось определить запись дневника"));
        QCOMPARE(finish(m_bridge->updateDiaryEntry(3, march7, 11, QStringLiteral("x"), noTeam, 4)).error(),
                 QStringLiteral("Не удалось определить пользователя"));
        PrefUtils::setUserId(12);
        QCOMPARE(finish(m_bridge->saveDiaryNote(3, QStringLiteral("   "), noTeam, 4)).error(), QStringLiteral("Заметка дневника пустая"));
        QCOMPARE(finish(m_bridge->updateDiaryEntry(3, march7, 11, QStringLiteral(" "), noTeam, 4)).error(),
                 QStringLiteral("Заметка дневника пустая"));
        QCOMPARE(m_server->requests().size(), 0);
    }

    void diaryWritesSendTheirForms()
    {
        // 21:30 UTC is already the next day east of UTC+2: the note is dated by the local day.
        testing::ManualClock clock(QDateTime(QDate(2025, 3, 9), QTime(21, 30), Qt::UTC));
        const QString today = clock.now().toLocalTime().date().toString(Qt::ISODate);
        PrefUtils::setUserId(12);
        const QString path = api("/workspace/player_diary.php");
        m_server->on(path, ScriptedReply::json(QJsonObject{{"success", "1"}}));
        QVERIFY(finish(m_bridge->saveDiaryNote(0, QStringLiteral(" Хорошо + быстро "), map({{"id", 5}}), 4)).ok());
        auto request = m_server->lastRequest(path);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
        QCOMPARE(formPairs(request), QStringList({"action=save", "club_id=0", "team_id=4", "player_id=5", "user_id=12",
                                                  "author_user_id=12", "author_role=coach", "entry_type=coach_note",
                                                  "entry_date=" + today, "note=Хорошо + быстро"}));
        QVERIFY(request.body.endsWith("%2B%20%D0%B1%D1%8B%D1%81%D1%82%D1%80%D0%BE"));

        QVERIFY(finish(m_bridge->updateDiaryEntry(3, march7, 11, QStringLiteral("Текст"), map({{"id", 5}}), 4)).ok());
        QCOMPARE(formPairs(m_server->lastRequest(path)), QStringList({"action=update", "club_id=3", "team_id=4", "player_id=5",
                                                                      "user_id=12", "diary_entry_id=11", "entry_date=2025-03-07",
                                                                      "note=Текст"}));

        m_server->on(path, ScriptedReply::json(QJsonObject{{"status", "error"}, {"error", "Запрещено"}}));
        QCOMPARE(finish(m_bridge->saveDiaryNote(0, QStringLiteral("x"), map({{"id", 5}}), 4)).error(), QStringLiteral("Запрещено"));
        m_server->on(path, ScriptedReply::raw(""));
        QCOMPARE(finish(m_bridge->updateDiaryEntry(3, march7, 11, QStringLiteral("x"), map({{"id", 5}}), 4)).error(),
                 QStringLiteral("Не удалось обновить дневник игрока"));
    }

    void eventNote()
    {
        const QString path = api("/save_player_event_note.php");
        m_server->on(path, ScriptedReply::json(QJsonObject{}));
        QVERIFY(finish(m_bridge->savePlayerEventNote(QStringLiteral("  "), map({{"id", 5}}), map({{"training_id", 31}}))).ok());
        QCOMPARE(formPairs(m_server->lastRequest(path)), QStringList({"event_id=31", "player_id=5", "note="}));
        QCOMPARE(finish(m_bridge->savePlayerEventNote(QStringLiteral("x"), map({{"id", 5}}),
                                                      map({{"event_id", QStringLiteral("abc")}, {"training_id", 31}})))
                     .error(),
                 QStringLiteral("У этой записи нет event_id для серверной заметки"));
        QCOMPARE(m_server->requestCount(path), 1);
    }

    void plainWritesAcceptOnlyClearSuccess_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty object") << ScriptedReply::json(QJsonObject{}) << QString();
        QTest::newRow("status Success") << ScriptedReply::json(QJsonObject{{"status", "Success"}}) << QString();
        QTest::newRow("success text 1") << ScriptedReply::json(QJsonObject{{"success", "1"}}) << QStringLiteral("Не удалось обновить матч");
        QTest::newRow("status ok") << ScriptedReply::json(QJsonObject{{"status", "ok"}}) << QStringLiteral("Не удалось обновить матч");
        QTest::newRow("error text") << ScriptedReply::json(QJsonObject{{"success", false}, {"error", "Матч закрыт"}}) << QStringLiteral("Матч закрыт");
        QTest::newRow("500 with success") << ScriptedReply::json(QJsonObject{{"success", true}}, 500) << QStringLiteral("Не удалось обновить матч");
        QTest::newRow("empty body") << ScriptedReply::raw("") << QStringLiteral("Не удалось обновить матч");
        QTest::newRow("html page") << ScriptedReply::html(200) << QStringLiteral("Не удалось обновить матч");
    }

    void plainWritesAcceptOnlyClearSuccess()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, error);
        m_server->on(api("/update_player_match.php"), reply);
        const Status status = finish(m_bridge->updatePlayerMatch({}, map({{"id", 5}, {"team_id", 4}}), map({{"id", 9}})));
        QCOMPARE(status.error(), error);
        QCOMPARE(status.ok(), error.isEmpty());
    }

    void matchAndPlayerFieldForms()
    {
        m_server->on(api("/update_player_match.php"), ok());
        m_server->on(api("/update_player.php"), ok());
        QVERIFY(finish(m_bridge->updatePlayerMatch({{QStringLiteral("our_score"), QStringLiteral("2")}, {QStringLiteral("team_id"), QStringLiteral("8")}},
                                                   map({{"id", 5}}), map({{"match_id", 9}, {"id", 1}}), 4))
                    .ok());
        QCOMPARE(formPairs(m_server->lastRequest(api("/update_player_match.php"))),
                 QStringList({"id=9", "match_id=9", "player_id=5", "team_id=8", "our_score=2"}));
        QCOMPARE(finish(m_bridge->updatePlayerMatch({}, map({{"id", 5}}), map({{"id", 9}}))).error(),
                 QStringLiteral("Не удалось определить игрока, команду или матч"));

        QVERIFY(finish(m_bridge->updatePlayerFields({{QStringLiteral("number"), QStringLiteral("10")}}, map({{"id", 5}}))).ok());
        QCOMPARE(formPairs(m_server->lastRequest(api("/update_player.php"))), QStringList({"id=5", "player_id=5", "number=10"}));
        QVERIFY(finish(m_bridge->updatePlayerFields({{QStringLiteral("id"), QStringLiteral("6")}}, map({{"id", 5}}), 4)).ok());
        QCOMPARE(formPairs(m_server->lastRequest(api("/update_player.php"))), QStringList({"id=6", "player_id=5", "team_id=4"}));
        QCOMPARE(finish(m_bridge->updatePlayerFields({}, map({}))).error(), QStringLiteral("Не удалось определить player_id"));
    }
};

VELMORANDA_TEST(WorkspacePlayerDataBridgeTest)
#include "workspace_player_data_bridge_test.moc"
