#include "tests/club_workspace/staff_access_panel_fixture.h"

#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "tests/support/test_helpers.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/snack_bar.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>

using namespace Qt::StringLiterals;

namespace staff_panel_testing {

QString endpoint(const QString &name)
{
    return u"/api/staff_access/"_s + name;
}

testing::ScriptedReply json(const QByteArray &body)
{
    return testing::ScriptedReply::raw(body, "application/json; charset=utf-8");
}

QList<QCborMap> clubTeams()
{
    return {testing::map({{u"id"_s, 12}, {u"name"_s, u"U-12"_s}}),
            testing::map({{u"id"_s, 15}, {u"name"_s, u"U-15"_s}}),
            testing::map({{u"id"_s, 17}, {u"name"_s, u"U-17"_s}})};
}

QByteArray activeKeyStatus()
{
    return R"({"success":true,"access":{"club_id":3,"status":"active","role_code":"extra","staff_key":"SK-41-AAA",
        "teams":[{"team_id":12,"team_name":"U-12","profile":"main"},{"team_id":15,"team_name":"U-15","profile":"doctor"}],
        "issued_at":"2024-05-01 10:00:00","expires_at":"2025-05-01"}})";
}

PanelFixture::PanelFixture()
{
    endpoints.pointAt(server.baseUrl());
    PrefUtils::setUserId(7);
    engine::PluginRegistry::instance().publish<platform::Clipboard>(clipboard);
}

PanelFixture::~PanelFixture()
{
    delete host;
    engine::PluginRegistry::instance().publish<platform::Clipboard>(std::shared_ptr<platform::Clipboard>());
}

void PanelFixture::open(bool fullManagement, qint64 staffUserId, QList<QCborMap> teams)
{
    ZadStaffAccessPanel::Options options;
    options.clubId = 3;
    options.staffUserId = staffUserId;
    options.clubTeams = std::move(teams);
    options.initiallyExpanded = true;
    options.fullManagement = fullManagement;
    options.onChanged = [this]() -> QCoro::Task<> {
        ++changedCalls;
        statusRequestsWhenChanged = server.requestCount(endpoint(u"status.php"_s));
        co_return;
    };
    panel = new ZadStaffAccessPanel(std::move(options));
    host = testing::showInWindow(panel, QSize(720, 900));
}

bool PanelFixture::waitLoaded() const
{
    return QTest::qWaitFor([this] { return find(u"staffAccessHeader"_s) != nullptr; }, 5000);
}

bool PanelFixture::isShownTo(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w && w != ancestor; w = w->parentWidget()) {
        if (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    }
    return true;
}

QString PanelFixture::text(const QString &labelName) const
{
    auto *label = find<QLabel>(labelName);
    return label ? label->text() : u"<no %1>"_s.arg(labelName);
}

QString PanelFixture::notice() const
{
    auto *bar = toolkit::SnackBar::current(host);
    return bar ? bar->message() : QString();
}

QDialog *PanelFixture::visibleDialog(const QString &objectName) const
{
    for (auto *dialog : host->findChildren<QDialog *>(objectName)) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

void PanelFixture::toggle(QCheckBox *check) const
{
    QVERIFY2(check, "no check box");
    QVERIFY2(check->isEnabled(), "the check box is disabled");
    QStyleOptionButton option;
    option.initFrom(check);
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, box.center());
}

} // namespace staff_panel_testing
