// Feeds arbitrary Heart Rate Measurement values (as a belt notifies them) to the belt
// service's parser and checks what must hold for every value whatever its bytes.

#include "fixed_clock.h"

#include "presentation/tracker/services/polar_heart_rate_ble_service.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using fuzzing::check;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::installFixedClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray value(reinterpret_cast<const char *>(data), qsizetype(size));
    HeartRateBleDevice belt;
    belt.id = QStringLiteral("F0:00:00:00:00:01");
    belt.name = QStringLiteral("Polar H10 0000001");
    const auto sample = HeartRateBleService::parseHeartRateMeasurement(value, belt, 80);

    const bool wide = size >= 1 && (data[0] & 0x01);
    const std::size_t valueEnd = wide ? 3 : 2;
    check(sample.has_value() == (size >= valueEnd));
    if (!sample)
        return 0;
    check(sample->deviceId == belt.id && sample->deviceName == belt.name);
    check(sample->bpm >= 0 && sample->bpm <= 260);
    check(sample->sensorContact.has_value() == bool(data[0] & 0x04));
    check(sample->batteryPercent == 80);
    // RR intervals only when flagged, one per whole byte pair after the value and the energy field.
    const std::size_t rrStart = valueEnd + ((data[0] & 0x08) ? 2 : 0);
    const std::size_t expectedRr = (data[0] & 0x10) && size > rrStart ? (size - rrStart) / 2 : 0;
    check(std::size_t(sample->rrIntervalsMs.size()) == expectedRr);
    for (const int rr : sample->rrIntervalsMs)
        check(rr >= 0 && rr <= 64'000);
    return 0;
}
