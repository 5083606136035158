#include "core/json/ordered_json.h"
#include "presentation/workspace_os/workspace_training_plan_codec.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QTest>

namespace {

QString block(const QByteArray &payload)
{
    return QStringLiteral("[[VELMORANDA_PLAN_V2:") + QString::fromLatin1(payload) + QStringLiteral("]]");
}

QByteArray url64(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QCborMap samplePlan()
{
    QCborMap scheme;
    scheme.insert(QStringLiteral("id"), QStringLiteral("s1"));
    scheme.insert(QStringLiteral("preview_url"), QStringLiteral("/uploads/схема.png?x=1+2"));
    QCborMap exercise;
    exercise.insert(QStringLiteral("index"), 1);
    exercise.insert(QStringLiteral("title"), QStringLiteral("Рондо 4×2 ⚽ «квадрат»"));
    exercise.insert(QStringLiteral("load"), 3.0);
    exercise.insert(QStringLiteral("schemes"), QCborArray{scheme});
    QCborMap plan;
    plan.insert(QStringLiteral("version"), 2);
    plan.insert(QStringLiteral("theme"), QStringLiteral("Передачи в одно касание 🏃"));
    plan.insert(QStringLiteral("team_logo_hidden"), false);
    plan.insert(QStringLiteral("editor_extra"), QCborValue(nullptr));
    plan.insert(QStringLiteral("exercises"), QCborArray{exercise});
    return plan;
}

} // namespace

class WorkspaceTrainingPlanCodecTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsOrderNumbersAndText()
    {
        const QCborMap plan = samplePlan();
        const QString encoded = WorkspaceTrainingPlanCodec::encode(plan);
        QVERIFY(encoded.startsWith(QStringLiteral("[[VELMORANDA_PLAN_V2:")));
        QVERIFY(encoded.endsWith(QStringLiteral("]]")));
        for (const QChar forbidden : {u'=', u'+', u'/', u' ', u'\n'})
            QVERIFY2(!encoded.contains(forbidden), qPrintable(encoded));

        const auto decoded = WorkspaceTrainingPlanCodec::decode(encoded);
        QVERIFY(decoded.has_value());
        QCOMPARE(*decoded, plan);
        QCOMPARE(OrderedJson::write(*decoded), OrderedJson::write(plan));
        const QCborMap exercise = decoded->value(QStringLiteral("exercises")).toArray().at(0).toMap();
        QVERIFY(exercise.value(QStringLiteral("load")).isDouble());
        QVERIFY(exercise.value(QStringLiteral("index")).isInteger());
    }

    void decodeAcceptsBlanksAroundAndTheStandardAlphabet()
    {
        QCborMap plan;
        plan.insert(QStringLiteral("note"), QStringLiteral("ÿþ>>>???"));
        const QString encoded = WorkspaceTrainingPlanCodec::encode(plan);
        QVERIFY(encoded.contains(u'-') || encoded.contains(u'_'));
        QCOMPARE(WorkspaceTrainingPlanCodec::decode(QStringLiteral("  \n") + encoded + QStringLiteral("\t ")), plan);

        QString standard = encoded.mid(21);
        standard.replace(u'-', u'+').replace(u'_', u'/');
        standard.prepend(QStringLiteral("[[VELMORANDA_PLAN_V2:"));
        QCOMPARE(WorkspaceTrainingPlanCodec::decode(standard), plan);

        // Padding already present is accepted when it is the right amount.
        const QByteArray padded = OrderedJson::write(plan).toBase64(QByteArray::Base64UrlEncoding);
        QCOMPARE(WorkspaceTrainingPlanCodec::decode(block(padded)), plan);
    }

    void decodeRejectsDamagedBlocks_data()
    {
        QTest::addColumn<QString>("text");
        const QByteArray object = url64("{\"a\":1}");
        QTest::newRow("empty payload") << block("");
        QTest::newRow("length 1 mod 4") << block(url64("{\"a\":123}") + "A");
        QTest::newRow("blank inside") << block(object.left(3) + " " + object.mid(3));
        QTest::newRow("bad character") << block(object.left(3) + "*" + object.mid(4));
        QTest::newRow("padding inside") << block(object.left(2) + "=" + object.mid(2));
        QTest::newRow("too much padding") << block(url64("{\"ab\":1}") + "==");
        QTest::newRow("invalid utf-8") << block(url64("{\"a\":\"\xc3\x28\"}"));
        QTest::newRow("overlong utf-8") << block(url64("{\"a\":\"\xc0\xaf\"}"));
        QTest::newRow("json list") << block(url64("[1,2]"));
        QTest::newRow("json text") << block(url64("\"plan\""));
        QTest::newRow("not json") << block(url64("{a:1}"));
        QTest::newRow("no suffix") << QStringLiteral("[[VELMORANDA_PLAN_V2:") + QString::fromLatin1(object);
        QTest::newRow("other prefix") << QStringLiteral("[[VELMORANDA_PLAN_V1:") + QString::fromLatin1(object) + QStringLiteral("]]");
        QTest::newRow("text before") << QStringLiteral("x") + block(object);
    }

    void decodeRejectsDamagedBlocks()
    {
        QFETCH(QString, text);
        QVERIFY(!WorkspaceTrainingPlanCodec::decode(text).has_value());
    }

    void decodeFirstReadsOnlyTheFirstBlock()
    {
        QCborMap first;
        first.insert(QStringLiteral("n"), 1);
        QCborMap second;
        second.insert(QStringLiteral("n"), 2);
        const QString document = QStringLiteral("Заголовок\n") + WorkspaceTrainingPlanCodec::encode(first)
            + QStringLiteral("\nтекст ") + WorkspaceTrainingPlanCodec::encode(second);
        QCOMPARE(WorkspaceTrainingPlanCodec::decodeFirst(document), first);
        QVERIFY(WorkspaceTrainingPlanCodec::containsPlan(document));

        // A broken first block hides a good second one.
        const QString broken = QStringLiteral("[[VELMORANDA_PLAN_V2:@@]] ") + WorkspaceTrainingPlanCodec::encode(second);
        QVERIFY(!WorkspaceTrainingPlanCodec::decodeFirst(broken).has_value());
        QVERIFY(!WorkspaceTrainingPlanCodec::containsPlan(QStringLiteral("просто текст")));
        QVERIFY(!WorkspaceTrainingPlanCodec::containsPlan(QStringLiteral("до [[VELMORANDA_PLAN_V2:eyJhIjoxfQ и дальше")));
        // The closing marker is looked for after the prefix only.
        QVERIFY(!WorkspaceTrainingPlanCodec::containsPlan(QStringLiteral("]] [[VELMORANDA_PLAN_V2:")));
    }

    void newPlanHasTheEditorsKeysInOrder()
    {
        const QCborMap plan = WorkspaceTrainingPlanCodec::newPlan(
            QStringLiteral("ФК Север"), QStringLiteral("Подготовительный"), QStringLiteral("2025-03-01"), QCborValue(90),
            QStringLiteral("Манеж"), QCborValue(QStringLiteral("18")), QStringLiteral("U12"), QStringLiteral("Пас"),
            QStringLiteral("Иванов И."));
        QCOMPARE(QString::fromUtf8(OrderedJson::write(plan)),
                 QStringLiteral("{\"version\":2,\"cycle\":\"Подготовительный\",\"date\":\"2025-03-01\",\"club\":\"ФК Север\","
                                "\"trainers\":\"Иванов И.\",\"team\":\"U12\",\"duration_min\":\"90\",\"location\":\"Манеж\","
                                "\"players_count\":\"18\",\"theme\":\"Пас\",\"goal_tech\":\"\",\"goal_tact\":\"\","
                                "\"goal_fit\":\"\",\"goal_ment\":\"\",\"equipment\":\"\",\"signed_role\":\"Тренер\","
                                "\"signed_by\":\"Иванов И.\",\"team_logo_url\":\"\",\"team_logo_data\":\"\","
                                "\"team_logo_hidden\":false,\"exercises\":[{\"index\":1,\"title\":\"\",\"duration_min\":\"\","
                                "\"intensity\":\"\",\"repetitions\":\"\",\"work_time\":\"\",\"pause_time\":\"\","
                                "\"organization\":\"\",\"coach_focus\":\"\",\"schemes\":[]}]}"));

        const QCborMap unsigned_ = WorkspaceTrainingPlanCodec::newPlan(QString(), QString(), QString(), QCborValue(QString()),
                                                                       QString(), QCborValue(7.5), QString(), QString(),
                                                                       QStringLiteral("   "));
        QCOMPARE(unsigned_.value(QStringLiteral("signed_role")).toString(), QString());
        QCOMPARE(unsigned_.value(QStringLiteral("signed_by")).toString(), QStringLiteral("   "));
        QCOMPARE(unsigned_.value(QStringLiteral("duration_min")).toString(), QString());
        QCOMPARE(unsigned_.value(QStringLiteral("players_count")).toString(), QStringLiteral("7.5"));
        QCOMPARE(WorkspaceTrainingPlanCodec::decode(WorkspaceTrainingPlanCodec::encode(unsigned_)), unsigned_);
    }
};

VELMORANDA_TEST(WorkspaceTrainingPlanCodecTest)
#include "workspace_training_plan_codec_test.moc"
