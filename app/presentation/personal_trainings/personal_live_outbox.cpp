#include "presentation/personal_trainings/personal_live_outbox.h"

#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QCborArray>
#include <QDateTime>

namespace {

const QString kindKey = QStringLiteral("kind");
const QString pointKind = QStringLiteral("point");
const QString heartRateKind = QStringLiteral("hr");
const QString bodyKey = QStringLiteral("body");

bool isHeartRate(const PersonalLiveJournal::Item &item)
{
    return item.content.value(kindKey).toString() == heartRateKind;
}

HeartRateSample decodeHeartRate(const QCborMap &json)
{
    HeartRateSample sample;
    sample.deviceId = json.value(QStringLiteral("device_id")).toString();
    sample.deviceName = json.value(QStringLiteral("device_name")).toString();
    sample.bpm = int(json.value(QStringLiteral("bpm")).toInteger());
    if (json.value(QStringLiteral("battery_percent")).isInteger())
        sample.batteryPercent = int(json.value(QStringLiteral("battery_percent")).toInteger());
    if (json.value(QStringLiteral("sensor_contact")).isBool())
        sample.sensorContact = json.value(QStringLiteral("sensor_contact")).toBool();
    for (const QCborValue &rr : json.value(QStringLiteral("rr_intervals_ms")).toArray())
        sample.rrIntervalsMs.append(int(rr.toInteger()));
    sample.measuredAt = QDateTime::fromMSecsSinceEpoch(json.value(QStringLiteral("measured_at_ms")).toInteger(), Qt::UTC);
    return sample;
}

} // namespace

PersonalLiveOutbox::PersonalLiveOutbox(QString folder, PersonalLiveOwner owner)
    : m_owner(std::move(owner))
    , m_journal(std::make_unique<PersonalLiveJournal>(std::move(folder), m_owner.liveSessionId))
{
    m_journal->load();
    const auto pending = m_journal->pending();
    m_pendingHeartRate = int(std::count_if(pending.cbegin(), pending.cend(), isHeartRate));
}

PersonalLiveOutbox::~PersonalLiveOutbox() = default;

QCborMap PersonalLiveOutbox::encodePoint(const TrackerLivePointPayload &payload)
{
    QCborMap item;
    item.insert(kindKey, pointKind);
    item.insert(bodyKey, payload.toJson());
    return item;
}

QCborMap PersonalLiveOutbox::encodeHeartRate(const HeartRateSample &sample)
{
    QCborMap body;
    body.insert(QStringLiteral("device_id"), sample.deviceId);
    body.insert(QStringLiteral("device_name"), sample.deviceName);
    body.insert(QStringLiteral("bpm"), sample.bpm);
    body.insert(QStringLiteral("battery_percent"),
                sample.batteryPercent ? QCborValue(*sample.batteryPercent) : QCborValue(nullptr));
    body.insert(QStringLiteral("sensor_contact"),
                sample.sensorContact ? QCborValue(*sample.sensorContact) : QCborValue(nullptr));
    QCborArray rr;
    for (int interval : sample.rrIntervalsMs)
        rr.append(interval);
    body.insert(QStringLiteral("rr_intervals_ms"), rr);
    body.insert(QStringLiteral("measured_at_ms"), sample.measuredAt.toMSecsSinceEpoch());
    QCborMap item;
    item.insert(kindKey, heartRateKind);
    item.insert(bodyKey, body);
    return item;
}

void PersonalLiveOutbox::addPoint(const TrackerLivePointPayload &payload)
{
    m_journal->append(encodePoint(payload));
}

void PersonalLiveOutbox::addHeartRate(const HeartRateSample &sample)
{
    m_journal->append(encodeHeartRate(sample));
    ++m_pendingHeartRate;
}

int PersonalLiveOutbox::pendingCount() const
{
    return int(m_journal->pending().size());
}


QCoro::Task<PersonalLiveOutbox::Report> PersonalLiveOutbox::send(PlayerPersonalTrackerApi &api, int maxItems)
{
    Report report;
    while (report.sent < maxItems && !m_journal->pending().isEmpty()) {
        const PersonalLiveJournal::Item item = m_journal->pending().constFirst();
        const QCborMap body = item.content.value(bodyKey).toMap();
        const std::optional<qint64> club = m_owner.clubId >= 1 ? std::optional(m_owner.clubId) : std::nullopt;
        QString error;
        if (isHeartRate(item)) {
            const auto reply = co_await api.saveHeartRateSample(m_owner.activityType, club, m_owner.liveSessionId,
                                                                m_owner.playerId, decodeHeartRate(body),
                                                                m_owner.teamId, m_owner.userId);
            error = reply.ok() ? QString() : reply.error();
        } else {
            const auto reply = co_await api.saveLivePoint(m_owner.activityType, body, m_owner.userId);
            error = reply.ok() ? QString() : reply.error();
        }
        if (!error.isEmpty()) {
            report.failedKind = isHeartRate(item) ? Kind::heartRate : Kind::point;
            report.error = error;
            co_return report;
        }
        m_journal->acknowledge(item.sequence);
        ++report.sent;
        if (isHeartRate(item)) {
            ++report.heartRateSent;
            --m_pendingHeartRate;
        }
    }
    co_return report;
}

void PersonalLiveOutbox::discard()
{
    m_journal->remove();
    m_pendingHeartRate = 0;
}
