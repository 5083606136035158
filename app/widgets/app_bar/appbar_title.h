#pragma once

#include <QLabel>
#include <QMargins>

// The kit app bar's title: the text in the theme's headline-medium style, in the palette's
// black900, inside `margin`.
class AppbarTitle : public QLabel
{
    Q_OBJECT

public:
    explicit AppbarTitle(const QString &text, const QMargins &margin = QMargins(), QWidget *parent = nullptr);
};
