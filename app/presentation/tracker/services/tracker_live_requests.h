#pragma once

#include "core/network/http_client.h"
#include "core/result.h"

#include <QCborMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

// The requests of the Live clients to the tracker server: the path is appended to the base
// (trailing slashes of the base dropped), a GET's parameters replace any query the base
// carried, a POST's JSON body keeps its key order, and every reply goes through
// ZorevizIruApi::decodeLiveReply, so a status from 400 fails as well.
class TrackerLiveRequests
{
public:
    // `emptyBodyText` is the failure text for a blank body.
    TrackerLiveRequests(QString baseUrl, QString emptyBodyText);

    const QString &baseUrl() const { return m_baseUrl; }

    QCoro::Task<Result<QCborMap>> get(QString path, QueryItems query, std::chrono::milliseconds timeout,
                                      HttpHeaders headers = {}) const;
    QCoro::Task<Result<QCborMap>> post(QString path, QCborMap body, std::chrono::milliseconds timeout) const;

private:
    QString m_baseUrl;
    QString m_emptyBodyText;
};
