#pragma once

#include <QWidget>

// "Достижения": the awards and progress page. Its two cards are fixed in the page, the same
// for every user; it sends nothing and reads nothing stored.
class AchievementsScreen : public QWidget
{
    Q_OBJECT

public:
    struct Achievement
    {
        QString title;
        QString description;
    };

    explicit AchievementsScreen(QWidget *parent = nullptr);

    static QList<Achievement> achievements();
};
