#pragma once

#include "presentation/settings_screen/controller/settings_controller.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;

namespace toolkit {
class SwitchButton;
}

// The personal settings: notification, security, interface, media and network switches, a
// language choice and placeholder actions. The values live in the route's controller only.
class SettingsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsScreen(QWidget *parent = nullptr);
    ~SettingsScreen() override;

    SettingsController *controller() const { return m_controller; }

private:
    QWidget *buildList();
    QWidget *toggleRow(SettingsController::Toggle toggle, const QString &objectName, const QString &title,
                       const QString &subtitle);
    void refresh();

    QCoro::Task<> showLanguagePicker();
    QCoro::Task<> showChangePasswordStub();
    QCoro::Task<> showClearCacheDialog();
    QCoro::Task<> showDeleteAccountStub();

    std::unique_ptr<SettingsController> m_ownController;
    QPointer<SettingsController> m_controller;
    QHash<SettingsController::Toggle, toolkit::SwitchButton *> m_switches;
    QLabel *m_languageSubtitle = nullptr;
};
