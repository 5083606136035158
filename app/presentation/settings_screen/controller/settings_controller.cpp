#include "presentation/settings_screen/controller/settings_controller.h"

SettingsController::SettingsController()
    : m_values{true, true, true, false, true, false, true, true, true, true, false}
    , m_language(languages().first())
{
}

const QStringList &SettingsController::languages()
{
    static const QStringList all = {QStringLiteral("Русский"), QStringLiteral("English"), QStringLiteral("Беларуская")};
    return all;
}

void SettingsController::toggle(Toggle toggle)
{
    auto &value = m_values[std::size_t(toggle)];
    value = !value;
    Q_EMIT changed();
}

void SettingsController::setLanguage(const QString &language)
{
    m_language = language;
    Q_EMIT changed();
}
