#include "presentation/splash_screen/splash_screen.h"

#include "core/utils/image_constant.h"
#include "core/utils/size_utils.h"
#include "localization/app_localization.h"
#include "presentation/splash_screen/controller/splash_controller.h"
#include "theme/app_decoration.h"
#include "theme/theme_helper.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "widgets/custom_image_view.h"

#include <QLabel>
#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    m_controller = toolkit::DependencyRegistry::instance().find<SplashController>();
    if (!m_controller) {
        m_ownController = std::make_unique<SplashController>();
        m_controller = m_ownController.get();
    }
    connect(m_controller, &SplashController::replaceAllRequested, this, [this](const QString &route) {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->offAllNamed(route);
    });
    connect(m_controller, &SplashController::pushRequested, this, [this](const QString &route) {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->pushNamed(route);
    });

    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, appTheme().bgColor());
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    const int badgeSize = qRound(ResponsiveExtension::adaptSize(100));
    auto *badge = new QWidget(this);
    badge->setObjectName(QStringLiteral("splashBadge"));
    badge->setFixedSize(badgeSize, badgeSize);
    badge->setAttribute(Qt::WA_StyledBackground);
    badge->setStyleSheet(QStringLiteral("#splashBadge { background: %1; border-radius: %2px; }")
                             .arg(AppDecoration::fillPrimary().color.value_or(appTheme().buttonColor()).name())
                             .arg(badgeSize / 2));
    auto *badgeLayout = new QVBoxLayout(badge);
    auto *mark = new CustomImageView(ImageConstant::imgGroup2, badge);
    mark->setObjectName(QStringLiteral("splashMark"));
    badgeLayout->addWidget(mark);
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto *name = new QLabel(AppLocalization::tr(QStringLiteral("msg_playground_booking")), this);
    name->setObjectName(QStringLiteral("splashName"));
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignHCenter);
    theme().textTheme.titleMedium.withColor(appTheme().black900()).applyTo(name);
    layout->addWidget(name);
    layout->addStretch();
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_controller)
        m_controller->start();
}

bool SplashScreen::takeBackRequest()
{
    closeApp();
    return true;
}
