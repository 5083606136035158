#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testing {

// A configuration file of server addresses and keys in a temporary folder, read by Endpoints
// for as long as this object lives; until something is set the file does not exist.
class TemporaryEndpoints
{
public:
    TemporaryEndpoints();
    ~TemporaryEndpoints();

    TemporaryEndpoints(const TemporaryEndpoints &) = delete;
    TemporaryEndpoints &operator=(const TemporaryEndpoints &) = delete;

    QString filePath() const;

    // Writes one setting into the file; the client reads it from the next address on.
    void set(QStringView key, const QString &value);
    // Points the API base and the site at a local server.
    void pointAt(const QString &baseUrl);

private:
    QTemporaryDir m_dir;
};

} // namespace testing
