#include "presentation/workspace_os/workspace_training_plan_codec.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"

#include <QCborArray>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

int base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'-' || c == u'+')
        return 62;
    if (c == u'_' || c == u'/')
        return 63;
    return -1;
}

// Strict base64 of a padded text (its length a multiple of 4): both alphabets, "=" only at
// the end and only as many as the data needs. Nothing for anything else.
std::optional<QByteArray> decodeBase64(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype dataLength = text.size();
    while (dataLength > 0 && text[dataLength - 1] == u'=')
        --dataLength;
    const qsizetype padding = text.size() - dataLength;
    if (padding > 2 || (dataLength % 4) + padding != (padding == 0 ? 0 : 4))
        return std::nullopt;

    QByteArray bytes;
    bytes.reserve(dataLength * 3 / 4);
    quint32 buffer = 0;
    int bits = 0;
    for (qsizetype i = 0; i < dataLength; ++i) {
        const int digit = base64Digit(text[i].unicode());
        if (digit < 0)
            return std::nullopt;
        buffer = (buffer << 6) | quint32(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.append(char((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace

QString WorkspaceTrainingPlanCodec::encode(const QCborMap &plan)
{
    const QByteArray json = OrderedJson::write(plan);
    const QByteArray encoded = json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return prefix.toString() + QString::fromLatin1(encoded) + suffix.toString();
}

std::optional<QCborMap> WorkspaceTrainingPlanCodec::decode(const QString &block)
{
    const QString text = block.trimmed();
    if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() < prefix.size() + suffix.size())
        return std::nullopt;
    QString payload = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    while (payload.size() % 4 != 0)
        payload.append(u'=');

    const auto bytes = decodeBase64(payload);
    if (!bytes)
        return std::nullopt;
    // Strict UTF-8: a malformed sequence is a damaged block, not text to repair.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString decoded = utf8.decode(*bytes);
    if (utf8.hasError())
        return std::nullopt;
    return json::parseObject(decoded.toUtf8());
}

std::optional<QCborMap> WorkspaceTrainingPlanCodec::decodeFirst(const QString &document)
{
    const qsizetype start = document.indexOf(prefix);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = document.indexOf(suffix, start + prefix.size());
    if (end < 0)
        return std::nullopt;
    return decode(document.mid(start, end + suffix.size() - start));
}

bool WorkspaceTrainingPlanCodec::containsPlan(const QString &document)
{
    return decodeFirst(document).has_value();
}

QCborMap WorkspaceTrainingPlanCodec::newPlan(const QString &club, const QString &cycle, const QString &date,
                                             const QCborValue &duration, const QString &location,
                                             const QCborValue &players, const QString &team, const QString &theme,
                                             const QString &trainers)
{
    const QString empty;

    QCborMap exercise;
    exercise.insert(u"index"_s, 1);
    for (const char16_t *key : {u"title", u"duration_min", u"intensity", u"repetitions", u"work_time", u"pause_time",
                                u"organization", u"coach_focus"})
        exercise.insert(QString::fromUtf16(key), empty);
    exercise.insert(u"schemes"_s, QCborArray());

    QCborMap plan;
    plan.insert(u"version"_s, 2);
    plan.insert(u"cycle"_s, cycle);
    plan.insert(u"date"_s, date);
    plan.insert(u"club"_s, club);
    plan.insert(u"trainers"_s, trainers);
    plan.insert(u"team"_s, team);
    plan.insert(u"duration_min"_s, json::presentText(duration));
    plan.insert(u"location"_s, location);
    plan.insert(u"players_count"_s, json::presentText(players));
    plan.insert(u"theme"_s, theme);
    for (const char16_t *key : {u"goal_tech", u"goal_tact", u"goal_fit", u"goal_ment", u"equipment"})
        plan.insert(QString::fromUtf16(key), empty);
    plan.insert(u"signed_role"_s, trainers.trimmed().isEmpty() ? empty : u"Тренер"_s);
    plan.insert(u"signed_by"_s, trainers);
    plan.insert(u"team_logo_url"_s, empty);
    plan.insert(u"team_logo_data"_s, empty);
    plan.insert(u"team_logo_hidden"_s, false);
    plan.insert(u"exercises"_s, QCborArray{exercise});
    return plan;
}
