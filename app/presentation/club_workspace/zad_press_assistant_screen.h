#pragma once

#include "widgets/placeholder_page.h"

// The press-service workspace of a staff member, not built yet: a labelled page that keeps
// what it was created with (ids may be 0, names empty).
class ZadPressAssistantScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    ZadPressAssistantScreen(qint64 userId, qint64 clubId, qint64 teamId, QString clubName, QString teamName,
                            QString sport, QWidget *parent = nullptr);

    qint64 userId() const { return m_userId; }
    qint64 clubId() const { return m_clubId; }
    qint64 teamId() const { return m_teamId; }
    QString clubName() const { return m_clubName; }
    QString teamName() const { return m_teamName; }
    QString sport() const { return m_sport; }

private:
    qint64 m_userId;
    qint64 m_clubId;
    qint64 m_teamId;
    QString m_clubName;
    QString m_teamName;
    QString m_sport;
};
