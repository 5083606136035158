#include "widgets/support_button.h"

#include "core/network/endpoints.h"
#include "engine/plugin_registry.h"
#include "platform/url_opener.h"
#include "widgets/kit_assets.h"

#include <QDebug>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QUrl>

namespace {

constexpr int iconSide = 20;

// The support-agent glyph (a headset), drawn in white.
QIcon supportAgentIcon()
{
    KitAssets::ensureRegistered();
    QSvgRenderer renderer(QStringLiteral(":/assets/icons/support_agent.svg"));
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(iconSide * scale, iconSide * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

SupportButton::SupportButton(QWidget *parent)
    : QPushButton(QStringLiteral("Поддержка"), parent)
{
    setObjectName(QStringLiteral("supportButton"));
    setCursor(Qt::PointingHandCursor);
    setIcon(supportAgentIcon());
    setIconSize(QSize(iconSide, iconSide));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #1E74C4; color: #FFFFFF; border: none; border-radius: 12px; "
        "padding: 14px 16px 14px 16px; margin: 24px 16px 32px 16px; font-weight: 500; }"
        "QPushButton:pressed { background-color: #1A65AB; }"));

    connect(this, &QPushButton::clicked, this, [this] {
        const Status status = openSupportPage();
        Q_EMIT supportPageOpened(status.ok());
    });
}

QUrl SupportButton::supportPageUrl()
{
    return Endpoints::site(u"support");
}

Status SupportButton::openSupportPage()
{
    const QUrl url = supportPageUrl();
    auto *opener = engine::PluginRegistry::instance().facility<platform::UrlOpener>();
    if (opener && opener->openUrl(url))
        return success();
    const QString message = QStringLiteral("Не удалось открыть ") + url.toString();
    qDebug().noquote() << "[SUPPORT]" << message;
    return Status::failure(message);
}
