#pragma once

#include "presentation/club_workspace/zad_staff_access_panel.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"

#include <QCborMap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QDialog;

namespace staff_panel_testing {

// "/api/staff_access/<endpoint>"
QString endpoint(const QString &name);
// A scripted reply with this JSON body.
testing::ScriptedReply json(const QByteArray &body);
// The club's teams 12 "U-12", 15 "U-15" and 17 "U-17".
QList<QCborMap> clubTeams();
// An active key of club 3 whose teams are 12 as "main" and 15 as "doctor".
QByteArray activeKeyStatus();

// The panel for club 3 and staff member 41, in a shown host window, over fresh preferences in
// which user 7 is signed in, talking to a scripted server; the clipboard is a recording double.
struct PanelFixture
{
    PanelFixture();
    ~PanelFixture();

    void open(bool fullManagement = true, qint64 staffUserId = 41, QList<QCborMap> teams = clubTeams());
    // Waits until the panel shows more than its loading indicator.
    bool waitLoaded() const;

    // The widget of that name that the user can see; the panel keeps hidden parts. A widget
    // just put into a shown layout counts too: Qt shows it at the next turn of the event loop.
    template <class T = QWidget>
    T *find(const QString &name) const
    {
        if (!host)
            return nullptr;
        for (T *widget : host->findChildren<T *>(name)) {
            if (isShownTo(widget, host))
                return widget;
        }
        return nullptr;
    }
    static bool isShownTo(const QWidget *widget, const QWidget *ancestor);
    QString text(const QString &labelName) const;
    QString notice() const;
    QDialog *visibleDialog(const QString &objectName) const;
    // Clicks a check box on its box, where a click toggles it.
    void toggle(QCheckBox *check) const;

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    std::shared_ptr<testing::RecordingClipboard> clipboard = std::make_shared<testing::RecordingClipboard>();
    QPointer<QWidget> host;
    ZadStaffAccessPanel *panel = nullptr;
    int changedCalls = 0;
    int statusRequestsWhenChanged = -1; // status requests seen when the embedder was told
};

} // namespace staff_panel_testing
