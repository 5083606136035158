#pragma once

#include "platform/ble_central.h"

#include <QHash>
#include <QObject>

#include <map>
#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QBluetoothLocalDevice;

namespace platform {

class QtBleDevice;

// The Bluetooth LE central over Qt Bluetooth (BlueZ on Linux). Device identifiers are the
// devices' MAC addresses. The local adapter is opened on first use, not at start-up.
class QtBleCentral final : public QObject, public BleCentral, public std::enable_shared_from_this<QtBleCentral>
{
    Q_OBJECT

public:
    QtBleCentral();
    ~QtBleCentral() override;

    bool isSupported() const override;
    std::optional<BleAdapterState> adapterState() const override;
    QString permissionStatus() const override;
    bool identifiersAreAddresses() const override { return true; }

    QCoro::Task<BleStatus> startScan(std::chrono::milliseconds duration, QStringList serviceUuids,
                                     bool androidUsesFineLocation) override;
    QCoro::Task<BleStatus> stopScan() override;
    bool isScanning() const override;
    QString cachedName(const QString &deviceId) const override;
    QCoro::Task<BleResult<QStringList>> connectedDeviceIds() override;
    QCoro::Task<BleResult<QStringList>> systemDeviceIds() override;
    std::shared_ptr<BleDevice> device(const QString &deviceId) override;

    // The advertisement info last seen for a device (for a controller that knows its type).
    const QBluetoothDeviceInfo *seenDevice(const QString &deviceId) const;

private:
    QBluetoothLocalDevice *localDevice() const;
    void onDeviceSeen(const QBluetoothDeviceInfo &info);

    mutable std::unique_ptr<QBluetoothLocalDevice> m_local;
    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    QStringList m_serviceFilter;
    QHash<QString, QString> m_names;
    QHash<QString, std::shared_ptr<QBluetoothDeviceInfo>> m_seen;
    std::map<QString, std::weak_ptr<QtBleDevice>> m_handles;
};

} // namespace platform
