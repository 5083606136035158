#include "core/json/json_value.h"

#include "core/json/ordered_json.h"

#include <QCborArray>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace json {

namespace {

// Shortest decimal digits; a whole real keeps ".0", and very large or very small magnitudes
// take an exponent with an explicit sign and no leading zeros ("1e-7", "1.5e+21").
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
    const QString text = QString::number(real, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = text.indexOf(u'e');
    QStringView exponent = QStringView(text).sliced(e + 1);
    const QChar sign = exponent.startsWith(u'-') ? u'-' : u'+';
    if (exponent.startsWith(u'-') || exponent.startsWith(u'+'))
        exponent = exponent.sliced(1);
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent = exponent.sliced(1);
    return text.left(e) + u'e' + sign + exponent.toString();
}

bool fitsInteger(double real)
{
    return real >= -9223372036854775808.0 && real < 9223372036854775808.0;
}

} // namespace

bool isPresent(const QCborValue &value)
{
    return !value.isUndefined() && !value.isNull() && !value.isInvalid();
}

QCborValue valueAt(const QCborMap &map, QStringView key)
{
    // A raw-data text borrows the key's characters for the look-up instead of allocating.
    return map.value(QString::fromRawData(key.data(), key.size()));
}

QCborValue firstPresent(const QCborMap &map, Keys keys)
{
    for (const QStringView key : keys) {
        const QCborValue value = valueAt(map, key);
        if (isPresent(value))
            return value;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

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
        return QString::fromUtf8(OrderedJson::write(value));
    default:
        return u"null"_s;
    }
}

QString presentText(const QCborValue &value)
{
    return isPresent(value) ? textForm(value) : QString();
}

std::optional<QString> textOf(const QCborValue &value)
{
    if (!isPresent(value))
        return std::nullopt;
    return textForm(value);
}

std::optional<qint64> parseInteger(QStringView text)
{
    text = text.trimmed();
    const qsizetype start = !text.isEmpty() && (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> parseReal(QStringView text)
{
    text = text.trimmed();
    // toDouble also takes "inf", "nan" and hexadecimal-looking texts on some platforms; a
    // decimal real starts with a sign, a digit or a point.
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.front();
    if (!(first.isDigit() || first == u'-' || first == u'+' || first == u'.'))
        return std::nullopt;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<qint64> integer(const QCborValue &value)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isString())
        return parseInteger(value.toString());
    return std::nullopt;
}

std::optional<qint64> wholeByText(const QCborValue &value)
{
    return parseInteger(presentText(value));
}

std::optional<double> real(const QCborValue &value)
{
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!isPresent(value))
        return std::nullopt;
    return parseReal(textForm(value));
}

std::optional<qint64> truncated(double real)
{
    if (!std::isfinite(real))
        return std::nullopt;
    const double whole = std::trunc(real);
    if (!fitsInteger(whole))
        return std::nullopt;
    return qint64(whole);
}

std::optional<qint64> truncatedInteger(const QCborValue &value)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble())
        return truncated(value.toDouble());
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (const auto whole = parseInteger(text))
        return whole;
    if (const auto number = parseReal(text))
        return truncated(*number);
    return std::nullopt;
}

qint64 numberTruncatedOrIntegerText(const QCborValue &value, qint64 fallback)
{
    const std::optional<qint64> number = value.isDouble() ? truncated(value.toDouble()) : integer(value);
    return number.value_or(fallback);
}

double realWithDecimalComma(const QCborValue &value, double fallback)
{
    if (value.isInteger() || value.isDouble())
        return real(value).value_or(fallback);
    QString text = textForm(value);
    text.replace(u',', u'.');
    return parseReal(text).value_or(fallback);
}

QString cleanText(const QCborValue &value)
{
    const QString text = presentText(value).trimmed();
    return text.compare(u"null", Qt::CaseInsensitive) == 0 ? QString() : text;
}

std::optional<bool> truth(const QCborValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isInteger() || value.isDouble()) {
        const double number = value.isInteger() ? double(value.toInteger()) : value.toDouble();
        if (number == 1)
            return true;
        if (number == 0)
            return false;
        return std::nullopt;
    }
    if (value.isString()) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"1" || text == u"true" || text == u"yes")
            return true;
        if (text == u"0" || text == u"false" || text == u"no")
            return false;
    }
    return std::nullopt;
}

QCborValue firstPresentOf(std::initializer_list<QCborValue> values)
{
    for (const QCborValue &value : values) {
        if (isPresent(value))
            return value;
    }
    return QCborValue(QCborSimpleType::Undefined);
}

std::optional<QCborValue> parseStrictUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return OrderedJson::parse(bytes);
}

std::optional<QCborMap> parseStrictUtf8Object(QByteArrayView bytes)
{
    const auto value = parseStrictUtf8(bytes);
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap();
}

std::optional<QCborMap> parseObject(QByteArrayView bytes)
{
    const auto value = OrderedJson::parse(bytes);
    if (!value || !value->isMap())
        return std::nullopt;
    return value->toMap();
}

QList<QCborMap> objectElements(const QCborValue &value)
{
    QList<QCborMap> maps;
    if (!value.isArray())
        return maps;
    const QCborArray array = value.toArray();
    for (const QCborValue &element : array) {
        if (element.isMap())
            maps.append(element.toMap());
    }
    return maps;
}

bool sameContent(const QCborValue &left, const QCborValue &right)
{
    if (left.isInteger() && right.isInteger())
        return left.toInteger() == right.toInteger();
    if ((left.isInteger() || left.isDouble()) && (right.isInteger() || right.isDouble()))
        return left.toDouble() == right.toDouble();
    if (left.isMap() && right.isMap()) {
        const QCborMap leftMap = left.toMap();
        const QCborMap rightMap = right.toMap();
        if (leftMap.size() != rightMap.size())
            return false;
        for (auto it = leftMap.constBegin(); it != leftMap.constEnd(); ++it) {
            const auto match = rightMap.constFind(it.key());
            if (match == rightMap.constEnd() || !sameContent(it.value(), match.value()))
                return false;
        }
        return true;
    }
    if (left.isArray() && right.isArray()) {
        const QCborArray leftArray = left.toArray();
        const QCborArray rightArray = right.toArray();
        if (leftArray.size() != rightArray.size())
            return false;
        for (qsizetype i = 0; i < leftArray.size(); ++i) {
            if (!sameContent(leftArray.at(i), rightArray.at(i)))
                return false;
        }
        return true;
    }
    return left == right;
}

} // namespace json
