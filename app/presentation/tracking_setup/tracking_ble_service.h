#pragma once

#include "core/result.h"
#include "presentation/tracking_setup/tracking_models.h"

#include <QHash>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <map>
#include <memory>

namespace platform {
class BleCentral;
class BleDevice;
class BleSubscription;
struct BleScanResult;
} // namespace platform

// The set-up screens' own small BLE client: it finds every advertising device, guesses its
// kind from the name, connects and disconnects on request, reads the battery level once per
// link and publishes the whole sorted device list (connected first, then strongest signal)
// after every change. It speaks no device protocol. One service per process, shared by every
// set-up screen, so found devices and open links outlive the screen that made them.
class TrackingBleService : public QObject
{
    Q_OBJECT

public:
    static TrackingBleService &instance();

    explicit TrackingBleService(QObject *parent = nullptr);
    ~TrackingBleService() override;

    // Stops a running scan, then starts one without a service filter that runs until
    // stopScan(); fails when the platform cannot scan.
    QCoro::Task<Status> startScan();
    QCoro::Task<> stopScan();
    // Starts a 12 s connection attempt to a found device and returns once it is under way;
    // the outcome arrives through devicesChanged. An id no scan reported is ignored.
    QCoro::Task<> connect(QString deviceId);
    QCoro::Task<> disconnect(QString deviceId);

    QList<TrackingDeviceModel> devices() const;
    // Forgets every device and link (a test starts from an empty radio).
    void reset();

Q_SIGNALS:
    // Every change of any device; a new listener gets nothing until the next change.
    void devicesChanged(const QList<TrackingDeviceModel> &devices);

private:
    struct Link;

    void onAdvertisement(const platform::BleScanResult &result);
    void onLinkState(const QString &deviceId, int epoch, int state);
    QCoro::Task<> attempt(QString deviceId, int epoch, std::shared_ptr<platform::BleDevice> device);
    QCoro::Task<> readBatteryBestEffort(QString deviceId, int epoch, std::shared_ptr<platform::BleDevice> device);
    QCoro::Task<> dropLink(QString deviceId);
    bool isCurrent(const QString &deviceId, int epoch) const;
    void update(const QString &deviceId, const TrackingDeviceModel::Changes &changes);
    void emitDevices();

    std::shared_ptr<platform::BleCentral> central() const;

    std::unique_ptr<platform::BleSubscription> m_scanSubscription;
    std::unique_ptr<platform::BleSubscription> m_scanErrorSubscription;
    std::map<QString, std::unique_ptr<Link>> m_links;
    QHash<QString, TrackingDeviceModel> m_devices;
    int m_nextEpoch = 1;
};
