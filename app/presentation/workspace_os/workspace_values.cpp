#include "presentation/workspace_os/workspace_values.h"

#include "core/time/iso_date_time.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace workspace_values {

QDateTime parseServerDateTime(const QString &text)
{
    QString normalised = text;
    const qsizetype blank = normalised.indexOf(u' ');
    if (blank >= 0)
        normalised[blank] = u'T';
    return IsoDateTime::parse(normalised, Qt::LocalTime);
}

QString dateText(const QDate &date)
{
    return u"%1-%2-%3"_s
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

quint32 fnv1a32(QStringView text)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QString jsonTypeName(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Array:
        return u"List"_s;
    case QCborValue::Map:
        return u"Map"_s;
    case QCborValue::String:
        return u"String"_s;
    case QCborValue::Integer:
        return u"int"_s;
    case QCborValue::Double:
        return u"double"_s;
    case QCborValue::True:
    case QCborValue::False:
        return u"bool"_s;
    default:
        return u"Null"_s;
    }
}

std::optional<MultipartField> filePart(const QString &path, const QString &fileName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return MultipartField{u"file"_s, file.readAll(), fileName, {}};
}

MultipartField textPart(const QString &name, const QString &value)
{
    return MultipartField{name, value.toUtf8(), {}, {}};
}

} // namespace workspace_values
