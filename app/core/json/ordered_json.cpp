#include "core/json/ordered_json.h"

#include <QCborArray>
#include <QCborMap>
#include <QLocale>

#include <cmath>

namespace OrderedJson {

namespace {

constexpr int maxDepth = 512;

class Parser
{
public:
    explicit Parser(QByteArrayView text)
        : m_text(text)
    {
    }

    std::optional<QCborValue> document(QString *error)
    {
        skipSpace();
        auto value = parseValue(0);
        skipSpace();
        if (value && m_pos != m_text.size())
            fail(QStringLiteral("unexpected text after the value"));
        if (!m_error.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 at offset %2").arg(m_error).arg(m_pos);
            return std::nullopt;
        }
        return value;
    }

private:
    std::optional<QCborValue> fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return std::nullopt;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text.at(m_pos); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
    }

    bool consume(QByteArrayView literal)
    {
        if (m_text.size() - m_pos >= literal.size() && m_text.sliced(m_pos, literal.size()) == literal) {
            m_pos += literal.size();
            return true;
        }
        return false;
    }

    std::optional<QCborValue> parseValue(int depth)
    {
        if (depth > maxDepth)
            return fail(QStringLiteral("nesting too deep"));
        switch (peek()) {
        case '{':
            return parseObject(depth);
        case '[':
            return parseArray(depth);
        case '"': {
            auto text = parseString();
            return text ? std::optional<QCborValue>(QCborValue(*text)) : std::nullopt;
        }
        case 't':
            return consume("true") ? std::optional<QCborValue>(QCborValue(true)) : fail(QStringLiteral("bad literal"));
        case 'f':
            return consume("false") ? std::optional<QCborValue>(QCborValue(false)) : fail(QStringLiteral("bad literal"));
        case 'n':
            return consume("null") ? std::optional<QCborValue>(QCborValue(nullptr)) : fail(QStringLiteral("bad literal"));
        default:
            return parseNumber();
        }
    }

    std::optional<QCborValue> parseObject(int depth)
    {
        ++m_pos; // {
        QCborMap map;
        skipSpace();
        if (peek() == '}') {
            ++m_pos;
            return QCborValue(map);
        }
        while (true) {
            skipSpace();
            if (peek() != '"')
                return fail(QStringLiteral("expected a key"));
            auto key = parseString();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (peek() != ':')
                return fail(QStringLiteral("expected ':'"));
            ++m_pos;
            skipSpace();
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            map.insert(*key, *value); // a repeated key keeps its first place, last value
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == '}') {
                ++m_pos;
                return QCborValue(map);
            }
            return fail(QStringLiteral("expected ',' or '}'"));
        }
    }

    std::optional<QCborValue> parseArray(int depth)
    {
        ++m_pos; // [
        QCborArray array;
        skipSpace();
        if (peek() == ']') {
            ++m_pos;
            return QCborValue(array);
        }
        while (true) {
            skipSpace();
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            array.append(*value);
            skipSpace();
            if (peek() == ',') {
                ++m_pos;
                continue;
            }
            if (peek() == ']') {
                ++m_pos;
                return QCborValue(array);
            }
            return fail(QStringLiteral("expected ',' or ']'"));
        }
    }

    std::optional<int> hex4()
    {
        if (m_pos + 4 > m_text.size()) {
            fail(QStringLiteral("short \\u escape"));
            return std::nullopt;
        }
        bool ok = false;
        const int code = m_text.sliced(m_pos, 4).toByteArray().toInt(&ok, 16);
        if (!ok) {
            fail(QStringLiteral("bad \\u escape"));
            return std::nullopt;
        }
        m_pos += 4;
        return code;
    }

    std::optional<QString> parseString()
    {
        ++m_pos; // opening quote
        // Most texts hold no escape: they are taken whole, without a copy byte by byte.
        const qsizetype start = m_pos;
        qsizetype end = start;
        while (end < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text.at(end));
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++end;
        }
        if (end < m_text.size() && m_text.at(end) == '"') {
            m_pos = end + 1;
            return QString::fromUtf8(m_text.sliced(start, end - start));
        }
        QByteArray utf8 = m_text.sliced(start, end - start).toByteArray();
        m_pos = end;
        while (true) {
            if (atEnd()) {
                fail(QStringLiteral("unterminated text"));
                return std::nullopt;
            }
            const char c = m_text.at(m_pos++);
            if (c == '"')
                break;
            if (static_cast<unsigned char>(c) < 0x20) {
                fail(QStringLiteral("control character in text"));
                return std::nullopt;
            }
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            const char escape = peek();
            ++m_pos;
            switch (escape) {
            case '"': utf8 += '"'; break;
            case '\\': utf8 += '\\'; break;
            case '/': utf8 += '/'; break;
            case 'b': utf8 += '\b'; break;
            case 'f': utf8 += '\f'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'u': {
                auto unit = hex4();
                if (!unit)
                    return std::nullopt;
                char32_t code = char32_t(*unit);
                if (code >= 0xD800 && code <= 0xDBFF && m_text.size() - m_pos >= 2 && m_text.sliced(m_pos, 2) == QByteArrayView("\\u")) {
                    m_pos += 2;
                    auto low = hex4();
                    if (!low)
                        return std::nullopt;
                    if (*low >= 0xDC00 && *low <= 0xDFFF)
                        code = 0x10000 + ((code - 0xD800) << 10) + char32_t(*low - 0xDC00);
                    else
                        code = 0xFFFD;
                } else if (code >= 0xD800 && code <= 0xDFFF) {
                    code = 0xFFFD;
                }
                utf8 += QString::fromUcs4(&code, 1).toUtf8();
                break;
            }
            default:
                fail(QStringLiteral("bad escape"));
                return std::nullopt;
            }
        }
        return QString::fromUtf8(utf8);
    }

    std::optional<QCborValue> parseNumber()
    {
        const qsizetype start = m_pos;
        if (peek() == '-')
            ++m_pos;
        if (peek() == '0') {
            ++m_pos;
        } else if (peek() >= '1' && peek() <= '9') {
            while (std::isdigit(static_cast<unsigned char>(peek())))
                ++m_pos;
        } else {
            return fail(QStringLiteral("unexpected character"));
        }
        bool real = false;
        if (peek() == '.') {
            real = true;
            ++m_pos;
            if (!std::isdigit(static_cast<unsigned char>(peek())))
                return fail(QStringLiteral("digit expected after '.'"));
            while (std::isdigit(static_cast<unsigned char>(peek())))
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!std::isdigit(static_cast<unsigned char>(peek())))
                return fail(QStringLiteral("digit expected in exponent"));
            while (std::isdigit(static_cast<unsigned char>(peek())))
                ++m_pos;
        }
        const QByteArray token = m_text.sliced(start, m_pos - start).toByteArray();
        bool ok = false;
        if (!real) {
            const qint64 whole = token.toLongLong(&ok);
            if (ok)
                return QCborValue(whole);
        }
        const double number = token.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return fail(QStringLiteral("number out of range"));
        return QCborValue(number);
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

void writeString(QByteArray &out, const QString &text)
{
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t c = ch.unicode();
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
            } else if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                // A character beyond the BMP (an emoji) is one UTF-8 sequence, not two halves.
                out += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else {
                out += QString(ch).toUtf8();
            }
        }
    }
    out += '"';
}

QByteArray realText(double number)
{
    if (!std::isfinite(number))
        return "null";
    QByteArray text = QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}

void writeValue(QByteArray &out, const QCborValue &value, Format format, int indent)
{
    const bool pretty = format == Format::Indented;
    auto newline = [&](int level) {
        if (pretty)
            out += '\n' + QByteArray(level * 2, ' ');
    };
    switch (value.type()) {
    case QCborValue::Integer:
        out += QByteArray::number(value.toInteger());
        return;
    case QCborValue::Double:
        out += realText(value.toDouble());
        return;
    case QCborValue::True:
        out += "true";
        return;
    case QCborValue::False:
        out += "false";
        return;
    case QCborValue::String:
        writeString(out, value.toString());
        return;
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i)
                out += ',';
            newline(indent + 1);
            writeValue(out, array.at(i), format, indent + 1);
        }
        if (!array.isEmpty())
            newline(indent);
        out += ']';
        return;
    }
    case QCborValue::Map: {
        const QCborMap map = value.toMap();
        out += '{';
        bool first = true;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!first)
                out += ',';
            first = false;
            newline(indent + 1);
            writeString(out, it.key().toString());
            out += pretty ? ": " : ":";
            writeValue(out, it.value(), format, indent + 1);
        }
        if (!map.isEmpty())
            newline(indent);
        out += '}';
        return;
    }
    default:
        out += "null";
        return;
    }
}

} // namespace

std::optional<QCborValue> parse(QByteArrayView text, QString *error)
{
    return Parser(text).document(error);
}

QByteArray write(const QCborValue &value, Format format)
{
    QByteArray out;
    writeValue(out, value, format, 0);
    return out;
}

} // namespace OrderedJson
