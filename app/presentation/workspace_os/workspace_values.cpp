#include "presentation/workspace_os/workspace_values.h"

#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/http_response.h"

#include <QCborArray>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace workspace_values {

bool isPresent(const QCborValue &value)
{
    return !value.isUndefined() && !value.isNull() && !value.isInvalid();
}

namespace {

QString realText(double real)
{
    if (std::isnan(real))
        return u"NaN"_s;
    if (std::isinf(real))
        return real > 0 ? u"Infinity"_s : u"-Infinity"_s;
    const double magnitude = std::abs(real);
    if (real == std::trunc(real) && magnitude < 1e21)
        return QString::number(real, 'f', 0) + u".0"_s;
    if (magnitude >= 1e-6 && magnitude < 1e21)
        return QString::number(real, 'f', QLocale::FloatingPointShortest);
    // Exponent form as "1e-7" / "1.5e+21".
    QString text = QString::number(real, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    if (e > 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.startsWith(u'-') ? u'-' : u'+';
        exponent.remove(0, exponent.startsWith(u'-') || exponent.startsWith(u'+') ? 1 : 0);
        while (exponent.size() > 1 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        text = mantissa + u'e' + sign + exponent;
    }
    return text;
}

} // namespace

QString textForm(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::String:
        return value.toString();
    case QCborValue::Integer:
        return QString::number(value.toInteger());
    case QCborValue::Double:
        return realText(value.toDouble());
    case QCborValue::True:
        return u"true"_s;
    case QCborValue::False:
        return u"false"_s;
    case QCborValue::Array:
    case QCborValue::Map:
        return QString::fromUtf8(writeJson(value));
    case QCborValue::ByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return u"null"_s;
    }
}

QString presentText(const QCborValue &value)
{
    return isPresent(value) ? textForm(value) : QString();
}

QCborValue firstPresent(const QCborMap &map, std::initializer_list<QStringView> keys)
{
    for (const QStringView key : keys) {
        const QCborValue value = map.value(key.toString());
        if (isPresent(value))
            return value;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

std::optional<qint64> parseInteger(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    if (text.front() == u'+' || text.front() == u'-')
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<qint64> wholeNumber(const QCborValue &value)
{
    const QString text = isPresent(value) ? textForm(value) : QString();
    return parseInteger(QStringView(text).trimmed());
}

QDateTime parseDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return {};
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (match.hasCaptured(4)) {
        hour = match.captured(4).toInt();
        minute = match.hasCaptured(5) ? match.captured(5).toInt() : 0;
        second = match.hasCaptured(6) ? match.captured(6).toInt() : 0;
        if (match.hasCaptured(7))
            millisecond = match.captured(7).left(3).leftJustified(3, u'0').toInt();
    }
    const QTime time(hour, minute, second, millisecond);
    if (!time.isValid())
        return {};
    if (!match.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);
    int offsetSeconds = 0;
    if (match.hasCaptured(9)) {
        const int hours = match.captured(10).toInt();
        const int minutes = match.hasCaptured(11) ? match.captured(11).toInt() : 0;
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(9) == u"-" ? -1 : 1);
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QDateTime parseServerDateTime(const QString &text)
{
    QString normalised = text;
    const qsizetype blank = normalised.indexOf(u' ');
    if (blank >= 0)
        normalised[blank] = u'T';
    return parseDateTime(normalised);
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

std::optional<QCborValue> parseJsonBytes(const QByteArray &bytes, QString *error)
{
    return OrderedJson::parse(bytes, error);
}

std::optional<QCborValue> parseJson(const QString &text, QString *error)
{
    return OrderedJson::parse(text.toUtf8(), error);
}

std::optional<QCborMap> parseJsonObject(const QString &text)
{
    const auto value = parseJson(text);
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap();
}

QByteArray writeJson(const QCborValue &value)
{
    return OrderedJson::write(value);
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

QString unreadableBodyMessage(const HttpResponse &response)
{
    if (response.body.trimmed().isEmpty())
        return ApiReply::messageFor(ApiReply::Failure::Empty);
    return ApiReply::messageFor(response.looksLikeHtml() ? ApiReply::Failure::Html : ApiReply::Failure::NotJson);
}

QList<QCborMap> objectElements(const QCborValue &value)
{
    QList<QCborMap> result;
    if (!value.isArray())
        return result;
    const QCborArray array = value.toArray();
    for (const QCborValue &element : array) {
        if (element.isMap())
            result.append(element.toMap());
    }
    return result;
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
