#pragma once

#include "core/result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

// The client of the heart-rate memory channel "velmoranda/polar_h10_memory_v1": the native
// side talks to a Polar H10 belt through the vendor's SDK and exists only on phones, so on the
// desktop every call fails with the channel's own "no implementation" error. Arguments are
// string-to-string maps; a null reply becomes an empty map or list. Channel failures reach
// the caller unchanged as the failure text.
class VelmorandaPolarNative
{
public:
    static const QString channelName;

    static QCoro::Task<Result<QList<QVariantMap>>> scan();
    static QCoro::Task<Result<QVariantMap>> status(QString polarId);
    static QCoro::Task<Result<QVariantMap>> start(QString polarId, QString exerciseId);
    static QCoro::Task<Result<QVariantMap>> stop(QString polarId);
    static QCoro::Task<Result<QList<QVariantMap>>> list(QString polarId);
    static QCoro::Task<Result<QVariantMap>> fetch(QString polarId, QString path);

private:
    static QCoro::Task<Result<QVariantMap>> callForMap(QString method, QVariantMap arguments);
    static QCoro::Task<Result<QList<QVariantMap>>> callForList(QString method, QVariantMap arguments);
};
