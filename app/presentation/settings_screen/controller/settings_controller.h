#pragma once

#include <QObject>
#include <QStringList>

#include <array>

// The settings page's values, held in memory for as long as the page's route lives: nothing is
// stored or sent, and every opening starts from the defaults.
class SettingsController : public QObject
{
    Q_OBJECT

public:
    enum class Toggle {
        Push,
        Messages,
        TrainingReminders,
        FaceId,
        AutoLock,
        DarkMode,
        Haptics,
        Sounds,
        Autoplay,
        PreloadImages,
        WifiOnlyUploads,
    };
    static constexpr int toggleCount = 11;

    SettingsController();

    static const QStringList &languages();

    bool value(Toggle toggle) const { return m_values[std::size_t(toggle)]; }
    // Inverts the stored value; the switch's own position is not consulted.
    void toggle(Toggle toggle);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);

Q_SIGNALS:
    void changed();

private:
    std::array<bool, toggleCount> m_values;
    QString m_language;
};
