#pragma once

#include <QWidget>

// A page that only says why the requested screen could not be opened.
class RouteErrorPage : public QWidget
{
    Q_OBJECT

public:
    RouteErrorPage(const QString &title, const QString &message, QWidget *parent = nullptr);
};
