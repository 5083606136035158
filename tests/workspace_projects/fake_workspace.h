#pragma once

#include "tests/support/scripted_http_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>

// A workspace endpoint that keeps its nodes: bootstrap lists them, create and update store a
// row by its client id, delete removes it. `failWrites` refuses every write.
struct FakeWorkspace
{
    QList<QJsonObject> nodes;
    QStringList writes; // "create_node:<id>", "update_node:<id>", "delete_node:<id>"
    bool failWrites = false;

    void install(testing::ScriptedHttpServer &server)
    {
        server.respondWith(QStringLiteral("/api/workspace/index.php"),
                           [this](const testing::RecordedRequest &request) -> std::optional<testing::ScriptedReply> {
                               if (request.method == "GET")
                                   return bootstrapReply();
                               const QJsonObject body = request.jsonBody();
                               const QString action = body.value(QStringLiteral("action")).toString();
                               const QString id = body.value(QStringLiteral("client_uid")).toString();
                               writes.append(action + u':' + id);
                               if (failWrites)
                                   return testing::ScriptedReply::json(QJsonObject{{"success", false}, {"message", "нет"}});
                               for (qsizetype i = 0; i < nodes.size(); ++i) {
                                   if (nodes[i].value(QStringLiteral("client_uid")).toString() == id)
                                       nodes.removeAt(i--);
                               }
                               if (action != QLatin1String("delete_node"))
                                   nodes.append(body);
                               return testing::ScriptedReply::json(QJsonObject{{"success", true}});
                           });
    }

    // The listing is written again only when the nodes changed, as a real server answers a
    // repeated read from what it holds: benchmarks time the client, not this fixture.
    testing::ScriptedReply bootstrapReply()
    {
        if (!m_bootstrap || m_listedNodes != nodes) {
            QJsonArray rows;
            for (const auto &node : std::as_const(nodes))
                rows.append(node);
            m_bootstrap = testing::ScriptedReply::json(QJsonObject{{"success", true}, {"nodes", rows}});
            m_listedNodes = nodes;
        }
        return *m_bootstrap;
    }

    QStringList ids() const
    {
        QStringList result;
        for (const auto &node : nodes)
            result.append(node.value(QStringLiteral("client_uid")).toString());
        return result;
    }

private:
    std::optional<testing::ScriptedReply> m_bootstrap;
    QList<QJsonObject> m_listedNodes;
};
