#pragma once

#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace workspace_testing {

// A test class whose every test function gets a fresh preferences file and addresses pointed
// at a fresh scripted server (built in init(), dropped in cleanup()). A class with more to set up calls
// these from its own init() and cleanup().
class ServerTestCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<testing::TemporaryPreferences> m_preferences;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
    std::unique_ptr<testing::ScriptedHttpServer> m_server;

protected Q_SLOTS:
    void init();
    void cleanup();
};

// A path under the scripted server's API base: api("/get_player.php").
QString api(const char *path);
// The values of one key in every row, as text.
QStringList column(const QList<QCborMap> &rows, const QString &key);

// The log capture, records built in place, the ordered body of a request and the keys of a
// map are the shared test helpers.
using testing::keysOf;
using testing::LogCapture;
using testing::map;
using testing::orderedBody;

struct MultipartPart
{
    QString name;
    QString fileName; // null for a text field
    QByteArray data;
};

// The parts of a multipart/form-data request body, in order.
QList<MultipartPart> multipartParts(const testing::RecordedRequest &request);
QStringList partNames(const QList<MultipartPart> &parts);
QString partText(const QList<MultipartPart> &parts, const QString &name);

// "key=value" pairs of the raw query, decoded, in order.
QStringList queryPairs(const testing::RecordedRequest &request);
// The "key=value" pairs of a URL-encoded form body, decoded, in order.
QStringList formPairs(const testing::RecordedRequest &request);

// Runs a coroutine to completion while the event loop turns (its result type need not be
// default-constructible, unlike QCoro::waitFor's).
template <class T>
T finish(QCoro::Task<T> &&task)
{
    return std::move(*testing::finishTask(std::move(task)));
}

} // namespace workspace_testing
