#include "core/json/ordered_json.h"
#include "core/personal_workspace/personal_workspace_os_service.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_data/workspace_test_support.h"

#include <QCborArray>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedReply;
using workspace_testing::finish;
using workspace_testing::formPairs;

namespace {

QString script(const char *name)
{
    return QStringLiteral("/api/personal_workspace_os/") + QString::fromLatin1(name);
}

QJsonObject item(int id, const char *kind, const char *name)
{
    return QJsonObject{{"id", id}, {"kind", kind}, {"name", name}};
}

ScriptedReply items(QJsonArray list)
{
    return ScriptedReply::json(QJsonObject{{"success", true}, {"items", list}});
}

// A small file to upload, in a folder of its own.
class SchemeFile
{
public:
    SchemeFile()
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write("PNG");
    }

    QString path() const { return m_dir.filePath(QStringLiteral("scheme.png")); }

private:
    QTemporaryDir m_dir;
};

} // namespace

class PersonalWorkspaceOsServiceTest : public workspace_testing::ServerTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void listSendsTheFormAndKeepsObjectItems()
    {
        m_server->on(script("list.php"), items({item(1, "folder", "Схемы 1"), 5, item(2, "document", "План")}));
        const auto root = finish(PersonalWorkspaceOsService::list(QStringLiteral("plans"), 9));
        QVERIFY(root.ok());
        QCOMPARE(root->size(), 2);
        QCOMPARE(root->at(1).value(QStringLiteral("name")).toString(), QStringLiteral("План"));
        const auto request = m_server->lastRequest(script("list.php"));
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
        QCOMPARE(formPairs(request), QStringList({"user_id=9", "category=plans"}));

        QVERIFY(finish(PersonalWorkspaceOsService::list(QStringLiteral("plans"), 9, 0)).ok());
        QCOMPARE(formPairs(m_server->lastRequest(script("list.php"))), QStringList({"user_id=9", "category=plans"}));
        QVERIFY(finish(PersonalWorkspaceOsService::list(QStringLiteral("a+b"), 9, 14)).ok());
        QCOMPARE(formPairs(m_server->lastRequest(script("list.php"))),
                 QStringList({"user_id=9", "category=a+b", "parent_id=14"}));
        QVERIFY(m_server->lastRequest(script("list.php")).body.contains("category=a%2Bb"));
    }

    void listWithoutUserAsksNothing()
    {
        const auto result = finish(PersonalWorkspaceOsService::list(QStringLiteral("schemes"), 0));
        QVERIFY(result.ok());
        QVERIFY(result->isEmpty());
        QVERIFY(finish(PersonalWorkspaceOsService::listRecursive(-1))->isEmpty());
        QCOMPARE(m_server->requests().size(), 0);
    }

    void listFailuresAreNotEmptyFolders_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with message") << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет доступа"}})
                                              << QStringLiteral("Нет доступа");
        QTest::newRow("success without items") << ScriptedReply::json(QJsonObject{{"success", true}})
                                               << QStringLiteral("Не удалось загрузить Velmoranda OS");
        QTest::newRow("success 1 is not true") << ScriptedReply::json(QJsonObject{{"success", 1}, {"items", QJsonArray{}}})
                                               << QStringLiteral("Не удалось загрузить Velmoranda OS");
        QTest::newRow("html page") << ScriptedReply::raw("<html><body>502</body></html>", "text/html", 502)
                                   << QStringLiteral("Некорректный ответ сервера");
        QTest::newRow("broken json") << ScriptedReply::raw("{\"success\": tru") << QStringLiteral("Не удалось разобрать ответ сервера");
        QTest::newRow("empty body") << ScriptedReply::raw("") << QStringLiteral("Некорректный ответ сервера");
        QTest::newRow("status 500 whose body says success")
            << ScriptedReply::json(QJsonObject{{"success", true}, {"items", QJsonArray{}}}, 500)
            << QStringLiteral("Не удалось загрузить Velmoranda OS");
        QTest::newRow("no connection")
            << ScriptedReply::drop() << QStringLiteral("Ошибка соединения: Ошибка сети. Проверьте подключение к интернету");
    }

    void listFailuresAreNotEmptyFolders()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(script("list.php"), reply);
        const auto result = finish(PersonalWorkspaceOsService::list(QStringLiteral("schemes"), 3));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), message);
    }

    void formOperationsSendTheirFieldsInOrder()
    {
        for (const char *name : {"create_folder.php", "save_document.php", "rename.php", "delete.php"})
            m_server->on(script(name), ScriptedReply::json(QJsonObject{{"success", true}, {"item", QJsonObject{{"id", 5}}}}));

        auto reply = finish(PersonalWorkspaceOsService::createFolder(QStringLiteral("schemes"), QStringLiteral("Новая папка"),
                                                                     std::nullopt, 0));
        QVERIFY(reply.value(QStringLiteral("success")).isTrue());
        QCOMPARE(formPairs(m_server->lastRequest(script("create_folder.php"))),
                 QStringList({"user_id=0", "category=schemes", "name=Новая папка"}));
        finish(PersonalWorkspaceOsService::createFolder(QStringLiteral("schemes"), QStringLiteral("B"), 4, 2));
        QCOMPARE(formPairs(m_server->lastRequest(script("create_folder.php"))),
                 QStringList({"user_id=2", "category=schemes", "name=B", "parent_id=4"}));

        reply = finish(PersonalWorkspaceOsService::saveDocument(QStringLiteral("plans"), QStringLiteral("{\"a\":1}"),
                                                                QStringLiteral("План & конспект"), 2));
        QCOMPARE(reply.value(QStringLiteral("item")).toMap().value(QStringLiteral("id")).toInteger(), 5);
        QCOMPARE(formPairs(m_server->lastRequest(script("save_document.php"))),
                 QStringList({"user_id=2", "category=plans", "name=План & конспект", "content={\"a\":1}"}));
        finish(PersonalWorkspaceOsService::saveDocument(QStringLiteral("plans"), QString(), QStringLiteral("n"), 2, 31, 6));
        QCOMPARE(formPairs(m_server->lastRequest(script("save_document.php"))),
                 QStringList({"user_id=2", "category=plans", "name=n", "content=", "id=31", "parent_id=6"}));

        finish(PersonalWorkspaceOsService::rename(31, QStringLiteral("Имя"), 2));
        QCOMPARE(formPairs(m_server->lastRequest(script("rename.php"))), QStringList({"user_id=2", "id=31", "name=Имя"}));
        finish(PersonalWorkspaceOsService::deleteItem(31, 0));
        QCOMPARE(formPairs(m_server->lastRequest(script("delete.php"))), QStringList({"user_id=0", "id=31"}));
    }

    void formRepliesAreReadFromTheFirstBrace_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("warning before the json")
            << ScriptedReply::raw("<b>Warning</b>: deprecated in x.php\n{\"success\":true,\"id\":4}", "text/html")
            << QStringLiteral("{\"success\":true,\"id\":4}");
        QTest::newRow("no brace") << ScriptedReply::raw("OK", "text/plain")
                                  << QStringLiteral("{\"success\":false,\"message\":\"Некорректный ответ сервера\"}");
        QTest::newRow("empty") << ScriptedReply::raw("")
                               << QStringLiteral("{\"success\":false,\"message\":\"Некорректный ответ сервера\"}");
        QTest::newRow("not an object after the brace") << ScriptedReply::raw("{oops")
                                                       << QStringLiteral("{\"success\":false,\"message\":\"Не удалось разобрать ответ сервера\"}");
        QTest::newRow("500 whose body says success")
            << ScriptedReply::json(QJsonObject{{"success", true}, {"message", "x"}}, 500)
            << QStringLiteral("{\"message\":\"x\",\"success\":false,\"http_status\":500}");
        QTest::newRow("no connection")
            << ScriptedReply::drop()
            << QStringLiteral("{\"success\":false,\"message\":\"Ошибка соединения: Ошибка сети. Проверьте подключение к интернету\"}");
    }

    void formRepliesAreReadFromTheFirstBrace()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        m_server->on(script("rename.php"), reply);
        const QCborMap result = finish(PersonalWorkspaceOsService::rename(1, QStringLiteral("x"), 1));
        QCOMPARE(QString::fromUtf8(OrderedJson::write(result)), expected);
    }

    void uploadSendsTheFileUnderItsName()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("scheme.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNG");
        file.close();
        m_server->enqueue(script("upload.php"), ScriptedReply::json(QJsonObject{{"success", true}, {"item", QJsonObject{{"id", 8}}}}));
        const QCborMap reply = finish(PersonalWorkspaceOsService::uploadFile(QStringLiteral("schemes"), file.fileName(), 3, 5,
                                                                            QStringLiteral("Схема.png")));
        QVERIFY(reply.value(QStringLiteral("success")).isTrue());
        auto parts = workspace_testing::multipartParts(m_server->lastRequest(script("upload.php")));
        QCOMPARE(workspace_testing::partNames(parts), QStringList({"user_id", "category", "parent_id", "file"}));
        QCOMPARE(parts.last().fileName, QStringLiteral("Схема.png"));
        QCOMPARE(parts.last().data, QByteArray("PNG"));

        m_server->enqueue(script("upload.php"), ScriptedReply::json(QJsonObject{{"success", true}}, 413));
        const QCborMap refused = finish(PersonalWorkspaceOsService::uploadFile(QStringLiteral("schemes"), file.fileName(),
                                                                              std::nullopt, 5));
        QVERIFY(refused.value(QStringLiteral("success")).isFalse());
        QVERIFY(!refused.contains(QStringLiteral("http_status")));
        parts = workspace_testing::multipartParts(m_server->lastRequest(script("upload.php")));
        QCOMPARE(workspace_testing::partNames(parts), QStringList({"user_id", "category", "file"}));
        QCOMPARE(parts.last().fileName, QStringLiteral("scheme.png"));

        const QCborMap missing = finish(PersonalWorkspaceOsService::uploadFile(QStringLiteral("schemes"),
                                                                              dir.filePath(QStringLiteral("none.png")),
                                                                              std::nullopt, 5));
        QCOMPARE(missing.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Ошибка загрузки файла: не удалось прочитать файл"));
        QCOMPARE(m_server->requestCount(script("upload.php")), 2);
    }

    void uploadFailuresAreRepliesWithAMessage_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("html page")
            << ScriptedReply::raw("<html><body>502</body></html>", "text/html", 502)
            << QStringLiteral("{\"success\":false,\"message\":\"Некорректный ответ сервера\"}");
        QTest::newRow("empty body") << ScriptedReply::raw("")
                                    << QStringLiteral("{\"success\":false,\"message\":\"Некорректный ответ сервера\"}");
        QTest::newRow("not an object after the brace")
            << ScriptedReply::raw("{oops") << QStringLiteral("{\"success\":false,\"message\":\"Не удалось разобрать ответ сервера\"}");
        QTest::newRow("no connection")
            << ScriptedReply::drop()
            << QStringLiteral("{\"success\":false,\"message\":\"Ошибка загрузки файла: Ошибка сети. Проверьте подключение к интернету\"}");
    }

    void uploadFailuresAreRepliesWithAMessage()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, expected);
        const SchemeFile file;
        m_server->on(script("upload.php"), reply);
        const QCborMap result =
            finish(PersonalWorkspaceOsService::uploadFile(QStringLiteral("schemes"), file.path(), std::nullopt, 5));
        QCOMPARE(QString::fromUtf8(OrderedJson::write(result)), expected);
    }

    void requestsGiveUpAtTheirTimeLimit_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("limitSeconds");
        QTest::addColumn<QString>("message");
        // A form request's limit covers the whole exchange, so a head alone does not stop it.
        QTest::newRow("form request, whole exchange")
            << false << ScriptedReply::headThenStall() << 25
            << QStringLiteral("Ошибка соединения: Сервер не ответил вовремя. Попробуйте ещё раз");
        QTest::newRow("upload, until the reply head")
            << true << ScriptedReply::stall() << 180
            << QStringLiteral("Ошибка загрузки файла: Сервер не ответил вовремя. Попробуйте ещё раз");
    }

    void requestsGiveUpAtTheirTimeLimit()
    {
        QFETCH(bool, upload);
        QFETCH(ScriptedReply, reply);
        QFETCH(int, limitSeconds);
        QFETCH(QString, message);
        testing::ManualClock clock;
        const SchemeFile file;
        const QString path = script(upload ? "upload.php" : "rename.php");
        m_server->on(path, reply);
        std::optional<QCborMap> result;
        auto task = upload ? PersonalWorkspaceOsService::uploadFile(QStringLiteral("schemes"), file.path(), std::nullopt, 5)
                           : PersonalWorkspaceOsService::rename(1, QStringLiteral("x"), 1);
        QCoro::connect(std::move(task), this, [&result](QCborMap r) { result = std::move(r); });
        QTRY_COMPARE(m_server->requestCount(path), 1);
        testing::settle(*m_server); // a head that was sent has arrived
        clock.advance(std::chrono::seconds(limitSeconds - 1));
        QVERIFY(!result);
        clock.advance(1s);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->value(QStringLiteral("message")).toString(), message);
    }

    void listRecursiveWalksEachFolderOnce()
    {
        const QString list = script("list.php");
        m_server->enqueue(list, items({item(1, "folder", " Тактика "), item(2, "folder", "Стандарты"), item(10, "scheme", "Схема")}));
        m_server->enqueue(list, items({item(2, "folder", "Стандарты"), QJsonObject{{"id", "3"}, {"kind", "folder"}}}));
        m_server->enqueue(list, items({item(1, "folder", "Тактика"), item(11, "scheme", "Угловой")}));
        m_server->enqueue(list, items({}));

        const auto all = finish(PersonalWorkspaceOsService::listRecursive(7));
        QVERIFY2(all.ok(), qPrintable(all.error()));
        QCOMPARE(m_server->requestCount(list), 4);
        QStringList parentIds;
        for (const auto &request : m_server->requests(list))
            parentIds.append(workspace_testing::formPairs(request).filter(QStringLiteral("parent_id=")).join(QString()));
        QCOMPARE(parentIds, QStringList({"", "parent_id=1", "parent_id=2", "parent_id=3"}));

        QStringList seen;
        for (const auto &entry : *all) {
            const QCborValue parent = entry.value(QStringLiteral("_workspace_parent_id"));
            seen.append(QStringLiteral("%1@%2/%3")
                            .arg(entry.value(QStringLiteral("id")).toVariant().toString(),
                                 parent.isNull() ? QStringLiteral("root") : QString::number(parent.toInteger()),
                                 entry.value(QStringLiteral("_workspace_parent_title")).toString()));
        }
        QCOMPARE(seen, QStringList({"1@root/Схемы", "2@root/Схемы", "10@root/Схемы", "2@1/Тактика", "3@1/Тактика",
                                    "1@2/Стандарты", "11@2/Стандарты"}));
    }

    void listRecursiveFailsWhenAListFails()
    {
        const QString list = script("list.php");
        m_server->enqueue(list, items({item(1, "folder", "A")}));
        m_server->enqueue(list, ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Ошибка БД"}}));
        const auto all = finish(PersonalWorkspaceOsService::listRecursive(7));
        QVERIFY(!all.ok());
        QCOMPARE(all.error(), QStringLiteral("Ошибка БД"));
    }

    void decodeDocumentContent_data()
    {
        QTest::addColumn<QCborValue>("content");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("object text") << QCborValue(QStringLiteral(" {\"a\": 1} ")) << true;
        QTest::newRow("list text") << QCborValue(QStringLiteral("[1]")) << false;
        QTest::newRow("empty") << QCborValue(QStringLiteral("  ")) << false;
        QTest::newRow("broken") << QCborValue(QStringLiteral("{a")) << false;
        QTest::newRow("absent") << QCborValue(QCborSimpleType::Undefined) << false;
        QTest::newRow("number") << QCborValue(5) << false;
    }

    void decodeDocumentContent()
    {
        QFETCH(QCborValue, content);
        QFETCH(bool, decoded);
        QCborMap item;
        if (!content.isUndefined())
            item.insert(QStringLiteral("content"), content);
        const auto result = PersonalWorkspaceOsService::decodeDocumentContent(item);
        QCOMPARE(result.has_value(), decoded);
        if (decoded)
            QCOMPARE(result->value(QStringLiteral("a")).toInteger(), 1);
    }
};

VELMORANDA_TEST(PersonalWorkspaceOsServiceTest)
#include "personal_workspace_os_service_test.moc"
