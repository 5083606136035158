#include "tests/club_workspace/staff_access_panel_fixture.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QApplication>
#include <QCborArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace staff_panel_testing;
using testing::click;

namespace {

QList<qint64> ids(const QCborValue &list)
{
    QList<qint64> out;
    for (const QCborValue &value : list.toArray())
        out.append(value.toInteger());
    return out;
}

void choose(QComboBox *picker, const QString &code)
{
    QVERIFY2(picker, "no picker");
    picker->setCurrentIndex(picker->findData(code));
}

} // namespace

// The issue set-up editor and the scope editor of the staff access panel.
class ZadStaffAccessEditorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cancelRestoresTheStoredScope()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"editProfileAction"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_12"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_17"_s));
        choose(f.find<QComboBox>(u"teamRole_15"_s), u"assistant"_s);
        click(f.find(u"scopeCancel"_s));
        QVERIFY(!f.find(u"scopeEditor"_s));

        click(f.find(u"editProfileAction"_s));
        QVERIFY(f.find<QCheckBox>(u"teamCheck_12"_s)->isChecked());
        QVERIFY(f.find<QCheckBox>(u"teamCheck_15"_s)->isChecked());
        QVERIFY(!f.find<QCheckBox>(u"teamCheck_17"_s)->isChecked());
        QCOMPARE(f.find<QComboBox>(u"teamRole_12"_s)->currentData().toString(), u"main"_s);
        QCOMPARE(f.find<QComboBox>(u"teamRole_15"_s)->currentData().toString(), u"doctor"_s);
        QCOMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 0);
    }

    void emptySelectionAsksOnlyWhenTheKeyHasTeams_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("asks");
        QTest::newRow("key with teams") << activeKeyStatus() << true;
        QTest::newRow("key without teams")
            << QByteArray(R"({"success":true,"access":{"status":"active","role_code":"main","teams":[]}})") << false;
    }
    void emptySelectionAsksOnlyWhenTheKeyHasTeams()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, asks);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(status));
        f.server.on(endpoint(u"scope.php"_s), json(R"({"success":true})"));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"editProfileAction"_s));
        if (asks) {
            f.toggle(f.find<QCheckBox>(u"teamCheck_12"_s));
            f.toggle(f.find<QCheckBox>(u"teamCheck_15"_s));
        }
        click(f.find(u"scopeSave"_s));
        if (asks) {
            QTRY_VERIFY(f.visibleDialog(u"dialog"_s));
            QDialog *dialog = f.visibleDialog(u"dialog"_s);
            click(dialog->findChild<QPushButton *>(u"dialogCancel"_s));
            QTRY_VERIFY(!f.visibleDialog(u"dialog"_s));
            QCOMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 0);
            QVERIFY(f.find(u"scopeEditor"_s));
            click(f.find(u"scopeSave"_s));
            QTRY_VERIFY(f.visibleDialog(u"dialog"_s));
            click(f.visibleDialog(u"dialog"_s)->findChild<QPushButton *>(u"dialogConfirm"_s));
        }
        QTRY_COMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 1);
        QVERIFY(ids(testing::orderedBody(f.server.lastRequest(endpoint(u"scope.php"_s))).value(u"team_ids"_s)).isEmpty());
        QTRY_COMPARE(f.changedCalls, 1);
        QVERIFY(!f.find(u"scopeEditor"_s));
    }

    void foreignTeamBlocksTheSave()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"scope.php"_s), json(R"({"success":true})"));
        // The club list no longer holds team 15 of the key.
        f.open(true, 41, {clubTeams()[0], clubTeams()[2]});
        QVERIFY(f.waitLoaded());
        click(f.find(u"editProfileAction"_s));
        click(f.find(u"scopeSave"_s));
        QCOMPARE(f.text(u"staffAccessError"_s), u"В списке есть команда другого клуба. Обновите страницу."_s);
        QCOMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 0);
    }

    void scopeSaveSendsTheStoredRoleAndKeepsRoles()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"scope.php"_s), json(R"({"success":true})"));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"editProfileAction"_s));
        choose(f.find<QComboBox>(u"defaultRolePicker"_s), u"goalkeeper"_s);
        // Unchecked and checked again: team 12 gets back "main", not the new default.
        f.toggle(f.find<QCheckBox>(u"teamCheck_12"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_12"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_17"_s));
        QCOMPARE(f.find<QComboBox>(u"teamRole_12"_s)->currentData().toString(), u"main"_s);
        click(f.find(u"scopeSave"_s));
        QTRY_COMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 1);
        const QCborMap body = testing::orderedBody(f.server.lastRequest(endpoint(u"scope.php"_s)));
        QCOMPARE(body.value(u"profile"_s).toString(), u"extra"_s);
        QCOMPARE(ids(body.value(u"team_ids"_s)), (QList<qint64>{15, 12, 17}));
        const QCborMap roles = body.value(u"team_profiles"_s).toMap();
        QCOMPARE(roles.value(u"12"_s).toString(), u"main"_s);
        QCOMPARE(roles.value(u"15"_s).toString(), u"doctor"_s);
        QCOMPARE(roles.value(u"17"_s).toString(), u"goalkeeper"_s);
    }

    // A change made from the keyboard redraws the editor around the control, not the control
    // itself: the focus stays where the user is, and the change takes effect.
    void keyboardChangesKeepTheFocus_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("teamId");
        QTest::addColumn<QString>("sentRole");
        // Team 15 is "doctor"; the next of the six roles a team picker offers is "manager".
        QTest::newRow("team role picker") << u"teamRole_15"_s << int(Qt::Key_Down) << u"15"_s << u"manager"_s;
        // The default role "extra" steps down to "goalkeeper", which team 17 takes when checked.
        QTest::newRow("default role picker") << u"defaultRolePicker"_s << int(Qt::Key_Down) << u"17"_s
                                             << u"goalkeeper"_s;
        QTest::newRow("team check box") << u"teamCheck_17"_s << int(Qt::Key_Space) << u"17"_s << u"extra"_s;
    }
    void keyboardChangesKeepTheFocus()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, teamId);
        QFETCH(QString, sentRole);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"scope.php"_s), json(R"({"success":true})"));
        f.open();
        QVERIFY(f.waitLoaded());
        f.host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.host));
        click(f.find(u"editProfileAction"_s));
        QWidget *widget = f.find(control);
        QVERIFY(widget);
        widget->setFocus();
        QCOMPARE(QApplication::focusWidget(), widget);

        QTest::keyClick(widget, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), widget);
        QCOMPARE(f.find(control), widget);

        if (!f.find<QCheckBox>(u"teamCheck_"_s + teamId)->isChecked())
            f.toggle(f.find<QCheckBox>(u"teamCheck_"_s + teamId));
        click(f.find(u"scopeSave"_s));
        QTRY_COMPARE(f.server.requestCount(endpoint(u"scope.php"_s)), 1);
        const QCborMap body = testing::orderedBody(f.server.lastRequest(endpoint(u"scope.php"_s)));
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(teamId).toString(), sentRole);
    }

    void scopeSaveFailureKeepsTheEditor()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"scope.php"_s), json(R"({"success":false})"));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"editProfileAction"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_17"_s));
        click(f.find(u"scopeSave"_s));
        QTRY_COMPARE(f.text(u"staffAccessError"_s), u"Не удалось сохранить рабочий профиль."_s);
        QVERIFY(f.find<QCheckBox>(u"teamCheck_17"_s)->isChecked());
        QVERIFY(f.find(u"scopeSave"_s)->isEnabled());
    }

    void issueSendsTeamsInCheckOrder()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(R"({"success":true,"access":null})"));
        f.server.on(endpoint(u"manage.php"_s), json(R"({"success":true,"message":"Ключ выпущен"})"));
        f.open();
        QVERIFY(f.waitLoaded());
        QVERIFY(f.find(u"issueSetupEditor"_s));
        QCOMPARE(f.text(u"staffAccessSubtitle"_s), u"Staff Key ещё не выпущен"_s);
        QVERIFY(!f.find(u"issueKeyButton"_s)->isEnabled());
        choose(f.find<QComboBox>(u"defaultRolePicker"_s), u"press_assistant"_s);
        f.toggle(f.find<QCheckBox>(u"teamCheck_17"_s));
        f.toggle(f.find<QCheckBox>(u"teamCheck_12"_s));
        auto *picker = f.find<QComboBox>(u"teamRole_17"_s);
        QCOMPARE(picker->count(), 1);
        QCOMPARE(picker->itemText(0), u"Пресс-служба"_s);
        click(f.find(u"issueKeyButton"_s));
        QTRY_COMPARE(f.server.requestCount(endpoint(u"manage.php"_s)), 1);
        const QCborMap body = testing::orderedBody(f.server.lastRequest(endpoint(u"manage.php"_s)));
        QCOMPARE(body.value(u"action"_s).toString(), u"issue"_s);
        QCOMPARE(body.value(u"profile"_s).toString(), u"press_assistant"_s);
        QCOMPARE(ids(body.value(u"team_ids"_s)), (QList<qint64>{17, 12}));
        QCOMPARE(body.value(u"team_profiles"_s).toMap().size(), 2);
        QTRY_COMPARE(f.notice(), u"Ключ выпущен"_s);
        QCOMPARE(f.changedCalls, 1);
    }

    void failedIssueHidesTheEditorUntilTheNextLoad()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(R"({"success":true})"));
        f.server.on(endpoint(u"manage.php"_s), json(R"({"success":false,"message":"Лимит ключей"})"));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"toggleAllTeams"_s));
        QCOMPARE(f.find<QPushButton>(u"toggleAllTeams"_s)->text(), u"Снять все"_s);
        click(f.find(u"issueKeyButton"_s));
        QTRY_COMPARE(f.text(u"staffAccessError"_s), u"Лимит ключей"_s);
        QVERIFY(!f.find(u"issueSetupEditor"_s));
    }
};

VELMORANDA_TEST(ZadStaffAccessEditorsTest)

#include "zad_staff_access_editors_test.moc"
