#pragma once

#include <QVariant>
#include <QWidget>

// Stands for a screen whose feature has not been built yet: it names the screen, its route
// and the arguments it was opened with, and says plainly that the screen is not ready.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(QString screenName, QString routeName, QVariant arguments, QWidget *parent = nullptr);

    QString screenName() const { return m_screenName; }
    QString routeName() const { return m_routeName; }
    QVariant arguments() const { return m_arguments; }

    // The arguments as they are shown: JSON for maps and lists, the text form otherwise.
    static QString describeArguments(const QVariant &arguments);

private:
    QString m_screenName;
    QString m_routeName;
    QVariant m_arguments;
};
