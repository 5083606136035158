#pragma once

#include <QWidget>

// The top bar of the account's secondary pages: a back button ("appBarBack") that asks the
// page's navigator to go back, and the page's title ("appBarTitle").
class BackAppBar : public QWidget
{
    Q_OBJECT

public:
    explicit BackAppBar(const QString &title, QWidget *parent = nullptr);
};
