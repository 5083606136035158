#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

// A whole file carried in a data address (RFC 2397) without base64: how the local exports
// travel to the export viewer, which reads the media type and the "filename" parameter back.
struct TrackerReportDataUri
{
    QString mediaType; // lower case, "text/plain" when the address names none
    QList<QPair<QString, QString>> parameters; // in the order written
    QByteArray bytes;

    // The value of a parameter (names compared without case), empty when absent.
    QString parameter(const QString &name) const;

    // "data:" + media type + ";name=value"… + "," + the bytes percent-encoded: every byte
    // outside the characters a URI query may hold becomes %XX (upper-case digits).
    QUrl toUrl() const;
    // Nothing when `url` is no data address or its content cannot be decoded.
    static std::optional<TrackerReportDataUri> fromUrl(const QUrl &url);
};
