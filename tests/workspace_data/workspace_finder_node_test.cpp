#include "presentation/workspace_os/workspace_finder_node.h"
#include "tests/support/test_registry.h"

#include <QTest>

class WorkspaceFinderNodeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isFolderByKindOrByTheBooleanMarker_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QCborValue>("marker");
        QTest::addColumn<bool>("hasPayload");
        QTest::addColumn<bool>("folder");

        const int team = int(WorkspaceFinderNodeKind::team);
        const QCborValue absent(QCborSimpleType::Undefined);
        QTest::newRow("folder kind without payload") << int(WorkspaceFinderNodeKind::folder) << absent << false << true;
        QTest::newRow("team with boolean marker") << team << QCborValue(true) << true << true;
        QTest::newRow("team with text marker") << team << QCborValue(QStringLiteral("true")) << true << false;
        QTest::newRow("team with number marker") << team << QCborValue(1) << true << false;
        QTest::newRow("team with false marker") << team << QCborValue(false) << true << false;
        QTest::newRow("team without payload") << team << absent << false << false;
        QTest::newRow("match with empty payload") << int(WorkspaceFinderNodeKind::match) << absent << true << false;
    }

    void isFolderByKindOrByTheBooleanMarker()
    {
        QFETCH(int, kind);
        QFETCH(QCborValue, marker);
        QFETCH(bool, hasPayload);
        QFETCH(bool, folder);
        WorkspaceFinderNode::Fields fields;
        if (hasPayload) {
            QCborMap payload;
            if (!marker.isUndefined())
                payload.insert(QStringLiteral("_workspace_entity_folder"), marker);
            fields.payload = payload;
        }
        const WorkspaceFinderNode node(QStringLiteral("n"), QStringLiteral("N"), QString(),
                                       static_cast<WorkspaceFinderNodeKind>(kind), fields);
        QCOMPARE(node.isFolder(), folder);
    }

    void copyWithReplacesOnlyWhatIsGiven()
    {
        QCborMap payload;
        payload.insert(QStringLiteral("a"), 1);
        WorkspaceFinderNode::Fields fields;
        fields.moduleKey = QStringLiteral("plans");
        fields.payload = payload;
        fields.parentId = QStringLiteral("home");
        fields.isFavorite = true;
        fields.isShortcut = true;
        fields.createdAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC);
        fields.updatedAt = QDateTime(QDate(2025, 2, 2), QTime(3, 4), Qt::UTC);
        const WorkspaceFinderNode node(QStringLiteral("id"), QStringLiteral("T"), QStringLiteral("S"),
                                       WorkspaceFinderNodeKind::plan, fields);

        QCOMPARE(node.copyWith(), node);
        // None given for parent, payload and time keeps the old values: copyWith cannot clear them.
        QCOMPARE(node.copyWith(WorkspaceFinderNode::Changes{}), node);

        QCborMap otherPayload;
        otherPayload.insert(QStringLiteral("b"), 2.0);
        WorkspaceFinderNode::Changes changes;
        changes.isSystem = true;
        changes.parentId = QStringLiteral("folder-9");
        changes.payload = otherPayload;
        changes.title = QStringLiteral("Новое");
        changes.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const WorkspaceFinderNode changed = node.copyWith(changes);
        QCOMPARE(changed.id(), node.id());
        QCOMPARE(changed.subtitle(), node.subtitle());
        QCOMPARE(changed.kind(), node.kind());
        QCOMPARE(changed.moduleKey(), node.moduleKey());
        QCOMPARE(changed.isFavorite(), true);
        QCOMPARE(changed.isShortcut(), true);
        QCOMPARE(changed.createdAt(), node.createdAt());
        QCOMPARE(changed.isSystem(), true);
        QCOMPARE(changed.parentId(), std::optional<QString>(QStringLiteral("folder-9")));
        QCOMPARE(changed.payload(), std::optional<QCborMap>(otherPayload));
        QCOMPARE(changed.title(), QStringLiteral("Новое"));
        QCOMPARE(changed.updatedAt(), changes.updatedAt);
        QVERIFY(changed != node);
    }

    void defaultsOfTheConstructor()
    {
        const WorkspaceFinderNode node(QStringLiteral("id"), QStringLiteral("T"), QString(), WorkspaceFinderNodeKind::note);
        QVERIFY(!node.moduleKey() && !node.payload() && !node.parentId());
        QVERIFY(!node.isSystem() && !node.isFavorite() && !node.isShortcut());
        QVERIFY(!node.createdAt().isValid() && !node.updatedAt().isValid());
    }

    void kindNamesAreTheWireForm()
    {
        const QStringList names{"folder", "team", "player", "trainer", "match", "training", "plan", "tracker", "testing",
                                "calendar", "document", "video", "report", "chat", "medical", "parent", "shortcut", "note"};
        QCOMPARE(workspaceFinderNodeKinds().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(workspaceFinderNodeKindName(workspaceFinderNodeKinds().at(i)), names.at(i));
            QCOMPARE(workspaceFinderNodeKindFromName(names.at(i)), std::optional(workspaceFinderNodeKinds().at(i)));
        }
        QVERIFY(!workspaceFinderNodeKindFromName(u"Team"));
        QString printed;
        QDebug(&printed).nospace() << WorkspaceFinderNodeKind::medical;
        QCOMPARE(printed, QStringLiteral("WorkspaceFinderNodeKind.medical"));
    }
};

VELMORANDA_TEST(WorkspaceFinderNodeTest)
#include "workspace_finder_node_test.moc"
