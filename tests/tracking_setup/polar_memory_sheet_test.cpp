#include "presentation/tracking_setup/polar_h10_record_store.h"
#include "presentation/tracking_setup/tracker_polar_memory_sheet.h"
#include "presentation/tracking_setup/velmoranda_polar_native.h"

#include "engine/method_channel.h"
#include "engine/plugin_registry.h"
#include "platform/sqlite_key_value_store.h"
#include "tests/support/file_dialogs_double.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A Polar H10 on the memory channel, as the phone's native side would answer for it.
class ScriptedBelt
{
public:
    QVariant ongoing = false;
    QString entryId;
    QVariantList entries;
    QVariantMap fetchReply;
    bool confirmStart = true;
    QString listError;
    QStringList calls;

    void install()
    {
        engine::MethodChannel(VelmorandaPolarNative::channelName)
            .setMethodCallHandler([this](engine::MethodCall call) -> QCoro::Task<engine::MethodResult> {
                const QVariantMap args = call.arguments.toMap();
                calls.append(call.method + QLatin1Char(':') + args.value(QStringLiteral("id")).toString());
                if (call.method == u"scan")
                    co_return engine::MethodResult::success(QVariantList{
                        QVariantMap{{"id", "A1B2C3D4"}, {"name", "Polar H10 A1B2C3D4"}},
                        QVariantMap{{"id", "FF00"}, {"name", "Polar H9"}}});
                if (call.method == u"status")
                    co_return engine::MethodResult::success(QVariantMap{{"ongoing", ongoing}, {"entry_id", entryId}});
                if (call.method == u"start") {
                    if (confirmStart) {
                        ongoing = true;
                        entryId = args.value(QStringLiteral("exercise_id")).toString();
                    }
                    co_return engine::MethodResult::success(QVariantMap{{"ongoing", ongoing}, {"entry_id", entryId}});
                }
                if (call.method == u"stop") {
                    ongoing = false;
                    co_return engine::MethodResult::success(QVariantMap{{"ongoing", false}});
                }
                if (call.method == u"list") {
                    if (!listError.isEmpty())
                        co_return engine::MethodResult::error(QStringLiteral("SDK"), listError);
                    co_return engine::MethodResult::success(entries);
                }
                if (call.method == u"fetch")
                    co_return engine::MethodResult::success(fetchReply);
                co_return engine::MethodResult::notImplemented();
            });
    }
};

QList<QVariantMap> squad()
{
    return {QVariantMap{{"id", 345}, {"name", "Иван"}}, QVariantMap{{"id", 346}, {"name", "Пётр"}}};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class PolarMemorySheetTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
    std::unique_ptr<testing::ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_documents;
    std::shared_ptr<testing::FileDialogsDouble> m_files;
    std::unique_ptr<QWidget> m_window;

    TrackerPolarMemorySheet *open(TrackerPolarMemorySheetInputs inputs)
    {
        auto *sheet = new TrackerPolarMemorySheet(std::move(inputs));
        m_window.reset(testing::showInWindow(sheet, QSize(1100, 800)));
        return sheet;
    }

    TrackerPolarMemorySheetInputs inputs(QList<QVariantMap> players = squad())
    {
        TrackerPolarMemorySheetInputs in;
        in.teamId = 12;
        in.players = std::move(players);
        in.onPrepare = [](QString) -> QCoro::Task<Status> { co_return success(); };
        return in;
    }

    QPushButton *buttonOf(QWidget *sheet, const QString &name) { return testing::findByName<QPushButton>(sheet, name); }

    void clickAndWait(TrackerPolarMemorySheet *sheet, const QString &name)
    {
        testing::click(buttonOf(sheet, name));
        QTRY_VERIFY(!sheet->isBusy());
    }

    QString unassignedBackup(const QByteArray &team = "")
    {
        const QString folder = PolarH10RecordStore::backupFolder();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/A1_ex1_unassigned.json");
        writeFile(path, R"({"polar_id":"A1","exercise_id":"ex1","source":"velmoranda_h10_sdk",)" + team
                            + R"("interval_sec":1,"samples":[90,91,92,93]})");
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        m_clock = std::make_unique<testing::ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(9, 0), Qt::UTC));
        m_documents = std::make_unique<QTemporaryDir>();
        PolarH10RecordStore::setDocumentsRoot(m_documents->path());
        m_files = std::make_shared<testing::FileDialogsDouble>();
        engine::PluginRegistry::instance().publish<platform::FileDialogs>(m_files);
    }

    void cleanup()
    {
        m_window.reset();
        engine::PluginRegistry::instance().messenger().removeHandler(VelmorandaPolarNative::channelName);
        engine::PluginRegistry::instance().publish<platform::FileDialogs>(std::shared_ptr<platform::FileDialogs>());
        PolarH10RecordStore::setDocumentsRoot({});
        m_documents.reset();
        m_clock.reset();
        m_prefs.reset();
    }

    void desktopKeepsBeltControlsOff()
    {
        auto in = inputs();
        in.connectedBelts = {QVariantMap{{"id", "AA:BB"}, {"name", "Polar H10 A1B2C3D4"}, {"player_id", 346}}};
        auto *sheet = open(in);
        QVERIFY(!sheet->memorySupported());
        QCOMPARE(sheet->message(), QStringLiteral("Online-пульс доступен через Bluetooth. Память датчика через SDK открывайте на Android или iOS."));
        for (const char *name : {"memoryScan", "memoryStatus", "memoryStart", "memoryStop", "memoryList"})
            QVERIFY2(!buttonOf(sheet, QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!testing::findByName<QComboBox>(sheet, QStringLiteral("memorySensorField"))->isEnabled());
        QVERIFY(buttonOf(sheet, QStringLiteral("memorySaved"))->isEnabled());
        QVERIFY(buttonOf(sheet, QStringLiteral("memoryOpenBackup"))->isEnabled());
    }

    void startUpPicksTheOnlyBeltAndItsPlayer_data()
    {
        QTest::addColumn<QString>("beltName");
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<QString>("message");
        QTest::newRow("serial") << QStringLiteral("Polar H10 a1b2c3d4") << false << QStringLiteral("A1B2C3D4")
                                << QStringLiteral("Найдите датчик с поддержкой автономной записи.");
        QTest::newRow("no serial") << QStringLiteral("Polar H10") << false << QString()
                                   << QStringLiteral("Найдите датчик с поддержкой автономной записи.");
        QTest::newRow("live running") << QStringLiteral("Polar H10 A1B2C3D4") << true << QStringLiteral("A1B2C3D4")
                                      << QStringLiteral("Сначала завершите LIVE. Запись и выгрузка из памяти выполняются отдельно от активного Bluetooth-потока.");
    }

    void startUpPicksTheOnlyBeltAndItsPlayer()
    {
        QFETCH(QString, beltName);
        QFETCH(bool, live);
        QFETCH(QString, sensor);
        QFETCH(QString, message);
        ScriptedBelt belt;
        belt.install();
        auto in = inputs();
        in.liveActive = live;
        in.connectedBelts = {QVariantMap{{"id", "AA:BB"}, {"name", beltName}, {"player_id", "346"}}};
        auto *sheet = open(in);
        QCOMPARE(sheet->selectedSensorId().value_or(QString()), sensor);
        QCOMPARE(sheet->selectedPlayerId(), sensor.isEmpty() ? std::nullopt : std::optional<qint64>(346));
        QCOMPARE(sheet->message(), message);
    }

    void singlePlayerIsChosenWithoutBelt()
    {
        auto *sheet = open(inputs({QVariantMap{{"id", 7}, {"name", "Один"}}}));
        QCOMPARE(sheet->selectedPlayerId(), std::optional<qint64>(7));
        QVERIFY(!sheet->selectedSensorId());
    }

    void scanStartAndStopDownloadTheStartedRecording()
    {
        ScriptedBelt belt;
        belt.install();
        QStringList prepared;
        auto in = inputs();
        in.onPrepare = [&prepared](QString id) -> QCoro::Task<Status> {
            prepared.append(id);
            co_return success();
        };
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryScan"));
        QCOMPARE(sheet->message(), QStringLiteral("Найдено датчиков: 1. Выберите датчик и игрока."));
        QCOMPARE(sheet->selectedSensorId(), std::optional<QString>(QStringLiteral("A1B2C3D4")));
        auto *players = testing::findByName<QComboBox>(sheet, QStringLiteral("memoryPlayerField"));
        players->setCurrentIndex(0);
        Q_EMIT players->activated(0);

        clickAndWait(sheet, QStringLiteral("memoryStart"));
        const QString exercise = QStringLiteral("st12_345_%1").arg(m_clock->now().toMSecsSinceEpoch());
        QCOMPARE(sheet->message(), QStringLiteral("Запись подтверждена · Иван. Перед LIVE вернитесь в подключение датчиков."));
        QCOMPARE(sheet->recording(), std::optional<bool>(true));
        QVERIFY(!buttonOf(sheet, QStringLiteral("memoryStart"))->isEnabled());
        QVERIFY(PolarH10RecordStore::loadStart(QStringLiteral("A1B2C3D4"), exercise));
        QCOMPARE(prepared, QStringList{QStringLiteral("A1B2C3D4")});

        // Another recording of this team and player lies in memory too: the started one wins.
        PolarH10RecordStore::saveStart(QStringLiteral("older"), 345, QStringLiteral("Иван"), QStringLiteral("A1B2C3D4"),
                                       m_clock->now().addSecs(-3600), 12);
        belt.entries = {QVariantMap{{"entry_id", "older"}, {"path", "/older"}}, QVariantMap{{"entry_id", exercise}, {"path", "/new"}}};
        belt.fetchReply = QVariantMap{{"entry_id", exercise}, {"samples", QVariantList{100, 101}}, {"interval_sec", 1}};
        clickAndWait(sheet, QStringLiteral("memoryStop"));
        QCOMPARE(sheet->message(), QStringLiteral("Скачано 2 измерений. Оригинал на датчике сохранён. Можно выгрузить в аналитику."));
        QVERIFY(sheet->backupPath()->endsWith(QStringLiteral("/A1B2C3D4_") + exercise + QStringLiteral(".json")));
        QVERIFY(!sheet->needsAssignment());
        QCOMPARE(belt.calls.count(QStringLiteral("fetch:A1B2C3D4")), 1);
    }

    void stopReadsTheMemoryOnItsOwn_data()
    {
        QTest::addColumn<QString>("lastEntry");
        QTest::addColumn<qint64>("secondTeam");
        QTest::addColumn<QString>("listError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<bool>("needsAssignment");
        QTest::newRow("last entry among two") << QStringLiteral("e2") << qint64(12) << QString()
                                              << QStringLiteral("Скачано 2 измерений. Оригинал на датчике сохранён. Можно выгрузить в аналитику.")
                                              << true << false;
        QTest::newRow("two without a match") << QString() << qint64(12) << QString()
                                             << QStringLiteral("Найдено 2 записей. Выберите нужную для сохранения.") << false << false;
        QTest::newRow("one candidate") << QString() << qint64(99) << QString()
                                       << QStringLiteral("Скачано 2 измерений. Оригинал на датчике сохранён. Можно выгрузить в аналитику.")
                                       << true << false;
        QTest::newRow("read fails") << QStringLiteral("e2") << qint64(12) << QStringLiteral("нет связи")
                                    << QStringLiteral("Остановка подтверждена. Автоматическое чтение не удалось: нет связи. "
                                                      "Нажмите «Найти записи» для повторной попытки.")
                                    << false << false;
    }

    void stopReadsTheMemoryOnItsOwn()
    {
        QFETCH(QString, lastEntry);
        QFETCH(qint64, secondTeam);
        QFETCH(QString, listError);
        QFETCH(QString, message);
        QFETCH(bool, downloaded);
        QFETCH(bool, needsAssignment);
        ScriptedBelt belt;
        belt.ongoing = true;
        belt.entryId = lastEntry;
        belt.listError = listError;
        belt.entries = {QVariantMap{{"entry_id", "e1"}, {"path", "/1"}}, QVariantMap{{"entry_id", "e2"}, {"path", "/2"}}};
        belt.fetchReply = QVariantMap{{"entry_id", lastEntry.isEmpty() ? "e1" : lastEntry}, {"samples", QVariantList{90, 91}}, {"interval_sec", 1}};
        belt.install();
        const QDateTime started = m_clock->now().addSecs(-600);
        PolarH10RecordStore::saveStart(QStringLiteral("e1"), 7, QStringLiteral("Один"), QStringLiteral("A1B2C3D4"), started, 12);
        PolarH10RecordStore::saveStart(QStringLiteral("e2"), 7, QStringLiteral("Один"), QStringLiteral("A1B2C3D4"), started, secondTeam);
        auto in = inputs({QVariantMap{{"id", 7}, {"name", "Один"}}});
        in.connectedBelts = {QVariantMap{{"id", "AA"}, {"name", "Polar H10 A1B2C3D4"}}};
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryStatus"));
        clickAndWait(sheet, QStringLiteral("memoryStop"));
        QCOMPARE(sheet->message(), message);
        QCOMPARE(sheet->recording(), std::optional<bool>(false));
        QCOMPARE(sheet->backupPath().has_value(), downloaded);
        QCOMPARE(sheet->needsAssignment(), needsAssignment);
        QTRY_COMPARE(sheet->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^memoryEntry_"))).size(),
                     listError.isEmpty() ? 2 : 0);
    }

    void downloadOfAnotherTeamsRecordingNeedsAssignment()
    {
        ScriptedBelt belt;
        belt.entries = {QVariantMap{{"entry_id", "e9"}, {"path", "/9"}}};
        belt.fetchReply = QVariantMap{{"entry_id", "e9"}, {"samples", QVariantList{90, 91, 92}}, {"interval_sec", 1}};
        belt.install();
        PolarH10RecordStore::saveStart(QStringLiteral("e9"), 7, QStringLiteral("Один"), QStringLiteral("A1B2C3D4"),
                                       m_clock->now().addSecs(-600), 99);
        auto in = inputs({QVariantMap{{"id", 7}, {"name", "Один"}}});
        in.connectedBelts = {QVariantMap{{"id", "AA"}, {"name", "Polar H10 A1B2C3D4"}}};
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryList"));
        QCOMPARE(sheet->message(), QStringLiteral("Записей в памяти: 1."));
        QTRY_VERIFY(sheet->findChild<QPushButton *>(QStringLiteral("memoryEntry_e9")));
        clickAndWait(sheet, QStringLiteral("memoryEntry_e9"));
        QCOMPARE(sheet->message(), QStringLiteral("Скачано 3 измерений в резервную копию. Для аналитики укажите игрока и фактическое время начала записи."));
        QVERIFY(sheet->backupPath()->endsWith(QStringLiteral("/A1B2C3D4_e9_unassigned.json")));
        QVERIFY(sheet->needsAssignment());
        QVERIFY(!buttonOf(sheet, QStringLiteral("memoryUpload"))->isEnabled());
    }

    void beltRefusalsEndInTheStatusLine_data()
    {
        QTest::addColumn<QVariant>("ongoing");
        QTest::addColumn<bool>("confirmStart");
        QTest::addColumn<QString>("message");
        QTest::newRow("already recording") << QVariant(true) << true
                                           << QStringLiteral("На датчике уже идёт запись. Сначала выгрузите её.");
        QTest::newRow("status not a truth value") << QVariant(QStringLiteral("yes")) << true
                                                  << QStringLiteral("Нет подтверждённого статуса датчика.");
        QTest::newRow("start not confirmed") << QVariant(false) << false
                                             << QStringLiteral("Датчик не подтвердил ID новой записи. Проверьте статус датчика.");
    }

    void beltRefusalsEndInTheStatusLine()
    {
        QFETCH(QVariant, ongoing);
        QFETCH(bool, confirmStart);
        QFETCH(QString, message);
        ScriptedBelt belt;
        belt.ongoing = ongoing;
        belt.confirmStart = confirmStart;
        belt.install();
        auto in = inputs({QVariantMap{{"id", 7}, {"name", "Один"}}});
        in.connectedBelts = {QVariantMap{{"id", "AA"}, {"name", "Polar H10 A1B2C3D4"}}};
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryStart"));
        QCOMPARE(sheet->message(), message);
        QCOMPARE(m_prefs->store().keys().filter(QStringLiteral("velmoranda_h10_")).size(), 0);
    }

    void openingAPickedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("needsAssignment");
        const QString unreadable = QStringLiteral("Файл не содержит корректных данных кардиодатчика.");
        QTest::newRow("unassigned") << QByteArray(R"({"source":"velmoranda_h10_sdk","interval_sec":1,"samples":[90,91]})")
                                    << QStringLiteral("Открыта резервная копия · 2 измерений. Укажите игрока и фактическое время начала.") << true;
        QTest::newRow("bound") << QByteArray(R"({"source":"velmoranda_h10_sdk","team_id":12,"player_id":5,"started_at_utc":"2026-01-15T08:00:00.000Z","samples":[90]})")
                               << QStringLiteral("Открыта резервная копия · 1 измерений. Можно повторить выгрузку.") << false;
        QTest::newRow("other team") << QByteArray(R"({"source":"velmoranda_h10_sdk","team_id":"13","samples":[90]})")
                                    << QStringLiteral("Запись уже привязана к другой команде.") << false;
        QTest::newRow("not json") << QByteArray("PK\x03\x04 zip") << unreadable << false;
        QTest::newRow("foreign json") << QByteArray(R"({"source":"garmin","samples":[90]})") << unreadable << false;
        QTest::newRow("no samples") << QByteArray(R"({"source":"velmoranda_h10_sdk","samples":[]})") << unreadable << false;
        QTest::newRow("huge") << QByteArray(20 * 1024 * 1024, '[') << unreadable << false;
    }

    void openingAPickedFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(bool, needsAssignment);
        const QString path = m_documents->filePath(QStringLiteral("picked.json"));
        writeFile(path, bytes);
        m_files->pickAnswer = path;
        auto *sheet = open(inputs());
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        QCOMPARE(m_files->pickRequests.size(), 1);
        QCOMPARE(m_files->pickRequests.first().extensions, QStringList{QStringLiteral("json")});
        QCOMPARE(sheet->message(), message);
        QCOMPARE(sheet->needsAssignment(), needsAssignment);
        QCOMPARE(buttonOf(sheet, QStringLiteral("memoryAssign"))->isVisible(), needsAssignment);
        QCOMPARE(testing::findByName<QLabel>(sheet, QStringLiteral("memoryMessage"))->textFormat(), Qt::PlainText);
    }

    void unreadablePickShowsTheSameText()
    {
        m_files->pickAnswer = m_documents->filePath(QStringLiteral("gone.json"));
        auto *sheet = open(inputs());
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        QCOMPARE(sheet->message(), QStringLiteral("Файл не содержит корректных данных кардиодатчика."));
    }

    void cancelledPickChangesNothing()
    {
        auto *sheet = open(inputs());
        const QString before = sheet->message();
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        QCOMPARE(sheet->message(), before);
        QVERIFY(!sheet->backupPath());
    }

    void assignWritesANewBackupAndKeepsTheSource()
    {
        const QString source = unassignedBackup();
        const QByteArray sourceBytes = [&] { QFile f(source); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        m_files->pickAnswer = source;
        auto *sheet = open(inputs());
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        QVERIFY(!buttonOf(sheet, QStringLiteral("memoryAssign"))->isEnabled());
        auto *players = testing::findByName<QComboBox>(sheet, QStringLiteral("memoryPlayerField"));
        players->setCurrentIndex(1);
        Q_EMIT players->activated(1);
        testing::click(buttonOf(sheet, QStringLiteral("memoryAssign")));
        QTRY_VERIFY(m_window->findChild<QPushButton *>(QStringLiteral("datePickerConfirm")));
        testing::click(m_window->findChild<QPushButton *>(QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(m_window->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit")));
        m_window->findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"))->setTime(QTime(8, 30));
        testing::click(m_window->findChild<QPushButton *>(QStringLiteral("timePickerConfirm")));
        QTRY_VERIFY(!sheet->isBusy());
        const QDate today = m_clock->now().toLocalTime().date();
        QCOMPARE(sheet->message(), QStringLiteral("Запись назначена игроку Пётр. Время начала: ") + today.toString(Qt::ISODate)
                                       + QStringLiteral(" 08:30:00.000. Можно выгрузить в аналитику."));
        QVERIFY(sheet->backupPath()->contains(QStringLiteral("_team12_player346_")));
        QVERIFY(!sheet->needsAssignment());
        QFile original(source);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), sourceBytes);
    }

    void cancelledDatePickerLeavesNoMessage()
    {
        m_files->pickAnswer = unassignedBackup();
        auto *sheet = open(inputs({QVariantMap{{"id", 7}, {"name", "Один"}}}));
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        const QString before = sheet->message();
        testing::click(buttonOf(sheet, QStringLiteral("memoryAssign")));
        QTRY_VERIFY(m_window->findChild<QPushButton *>(QStringLiteral("datePickerCancel")));
        testing::click(m_window->findChild<QPushButton *>(QStringLiteral("datePickerCancel")));
        QTRY_VERIFY(!sheet->isBusy());
        QCOMPARE(sheet->message(), before);
        QVERIFY(sheet->needsAssignment());
    }

    void uploadReportsPartialConfirmation_data()
    {
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bar");
        QTest::newRow("partial") << 80
                                 << QStringLiteral("Подтверждено 80/100. Остальные интервалы сохранены для повторной проверки после восстановления сессий.")
                                 << 800;
        QTest::newRow("whole") << 100 << QStringLiteral("Выгрузка подтверждена · 100 измерений. Оригинал сохранён.") << 1000;
    }

    void uploadReportsPartialConfirmation()
    {
        QFETCH(int, confirmed);
        QFETCH(QString, message);
        QFETCH(int, bar);
        const QString path = m_documents->filePath(QStringLiteral("bound.json"));
        QByteArray samples = "[";
        for (int i = 0; i < 100; ++i)
            samples += (i ? "," : "") + QByteArray::number(100 + i % 20);
        writeFile(path, R"({"source":"velmoranda_h10_sdk","team_id":12,"player_id":5,"started_at_utc":"2026-01-15T08:00:00.000Z","samples":)"
                            + samples + "]}");
        m_files->pickAnswer = path;
        QStringList uploaded;
        auto in = inputs();
        in.onUpload = [&uploaded, confirmed](QString backup, TrackerPolarMemorySheetInputs::Progress progress) -> QCoro::Task<Status> {
            uploaded.append(backup);
            progress(0, 100);
            progress(confirmed, 100);
            co_return success();
        };
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        clickAndWait(sheet, QStringLiteral("memoryUpload"));
        QCOMPARE(uploaded, QStringList{path});
        QCOMPARE(sheet->message(), message);
        QCOMPARE(testing::findByName<QProgressBar>(sheet, QStringLiteral("memoryUploadProgress"))->value(), bar);
    }

    void uploadFailureShowsItsText()
    {
        m_files->pickAnswer = unassignedBackup(R"("team_id":12,"player_id":5,"started_at_utc":"2026-01-15T08:00:00.000Z",)");
        auto in = inputs();
        in.onUpload = [](QString, TrackerPolarMemorySheetInputs::Progress) -> QCoro::Task<Status> {
            co_return Status::failure(QStringLiteral("Сервер не подтвердил выгрузку пульса"));
        };
        auto *sheet = open(in);
        clickAndWait(sheet, QStringLiteral("memoryOpenBackup"));
        clickAndWait(sheet, QStringLiteral("memoryUpload"));
        QCOMPARE(sheet->message(), QStringLiteral("Сервер не подтвердил выгрузку пульса"));
    }

    void savedBackupsListThisTeamOnly()
    {
        unassignedBackup();
        writeFile(PolarH10RecordStore::backupFolder() + QStringLiteral("/B_other.json"),
                  R"({"source":"velmoranda_h10_sdk","team_id":99,"samples":[1]})");
        auto *sheet = open(inputs());
        clickAndWait(sheet, QStringLiteral("memorySaved"));
        QCOMPARE(sheet->message(), QStringLiteral("Найдено 1 резервных копий. Выберите нужную."));
        QTRY_COMPARE(sheet->findChildren<QPushButton *>(QStringLiteral("memoryBackupRow")).size(), 1);
        testing::click(sheet->findChildren<QPushButton *>(QStringLiteral("memoryBackupRow")).first());
        QTRY_VERIFY(sheet->backupPath().has_value());
        QVERIFY(sheet->needsAssignment());
    }
};

VELMORANDA_TEST(PolarMemorySheetTest)
#include "polar_memory_sheet_test.moc"
