#pragma once

#include "presentation/personal_trainings/personal_live_journal.h"

#include <QCborMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class PlayerPersonalTrackerApi;
struct HeartRateSample;
struct TrackerLivePointPayload;

// Who a personal Live's uploads belong to.
struct PersonalLiveOwner
{
    qint64 liveSessionId = 0;
    qint64 teamId = 0;
    qint64 userId = 0;
    qint64 playerId = 0;
    qint64 clubId = 0; // sent only when at least 1
    QString activityType;
};

// The measurements of one personal Live waiting for the server: accepted GPS points and
// heart-rate samples in the order they were measured. Each item is written to the Live's
// journal first and leaves only once the server took it; a refused item stays first and is
// tried again, so the server gets everything in order and nothing is dropped however long
// it is away.
class PersonalLiveOutbox
{
public:
    enum class Kind { point, heartRate };

    struct Report
    {
        int sent = 0;
        int heartRateSent = 0;
        std::optional<Kind> failedKind; // the item that stopped the run
        QString error;
    };

    // Reopens the journal of `owner.liveSessionId` in `folder`: what it still holds is pending.
    PersonalLiveOutbox(QString folder, PersonalLiveOwner owner);
    ~PersonalLiveOutbox();

    const PersonalLiveOwner &owner() const { return m_owner; }
    void setClubId(qint64 clubId) { m_owner.clubId = clubId; }
    PersonalLiveJournal &journal() { return *m_journal; }

    void addPoint(const TrackerLivePointPayload &payload);
    void addHeartRate(const HeartRateSample &sample);

    int pendingCount() const;
    int pendingHeartRateCount() const { return m_pendingHeartRate; }
    int pendingPointCount() const { return pendingCount() - pendingHeartRateCount(); }

    // Sends up to `maxItems` oldest items one by one; stops at the first refusal. The outbox
    // must outlive the run (the recorder keeps it until the run is over).
    QCoro::Task<Report> send(PlayerPersonalTrackerApi &api, int maxItems);

    // The Live ended with nothing left: the journal goes.
    void discard();

    // The item codec, shared with the tests that damage journals by hand.
    static QCborMap encodePoint(const TrackerLivePointPayload &payload);
    static QCborMap encodeHeartRate(const HeartRateSample &sample);

private:
    PersonalLiveOwner m_owner;
    std::unique_ptr<PersonalLiveJournal> m_journal;
    int m_pendingHeartRate = 0;
};
