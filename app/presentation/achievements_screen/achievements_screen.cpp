#include "presentation/achievements_screen/achievements_screen.h"

#include "core/theme/app_typography.h"
#include "widgets/page_title_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *achievementCard(const AchievementsScreen::Achievement &achievement)
{
    auto *card = new QFrame();
    card->setObjectName(u"achievementCard"_s);
    card->setFrameShape(QFrame::StyledPanel);
    card->setStyleSheet(u"QFrame#achievementCard { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }"_s);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *trophy = new QLabel(u"🏆"_s, card);
    row->addWidget(trophy);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(achievement.title, card);
    title->setObjectName(u"achievementTitle"_s);
    AppTypography::itemTitle().applyTo(title);
    auto *description = new QLabel(achievement.description, card);
    description->setObjectName(u"achievementDescription"_s);
    AppTypography::caption().applyTo(description);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    row->addWidget(new QLabel(u"›"_s, card));
    return card;
}

} // namespace

QList<AchievementsScreen::Achievement> AchievementsScreen::achievements()
{
    return {{u"Победа в турнире"_s, u"Кубок Минска, 2024 год"_s}, {u"Лучший игрок месяца"_s, u"Февраль 2025"_s}};
}

AchievementsScreen::AchievementsScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"achievementsScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(u"Достижения"_s, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget();
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const Achievement &achievement : achievements())
        column->addWidget(achievementCard(achievement));
    column->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}
