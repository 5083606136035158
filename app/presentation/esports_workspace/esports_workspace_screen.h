#pragma once

#include "widgets/placeholder_page.h"

#include <QList>

#include <optional>

// What the esports workspace is opened with. Absent team or athlete lists mean no restriction.
struct EsportsWorkspaceInputs
{
    qint64 clubId = 0;
    qint64 userId = 0;
    QString clubName;
    std::optional<QString> clubImageUrl;
    std::optional<qint64> staffAccessId;
    std::optional<QString> staffRoleCode;
    std::optional<QList<qint64>> allowedTeamIds;
    std::optional<QList<qint64>> allowedAthleteIds;
    bool athleteMode = false;
};

// The esports workspace, not built yet: a labelled page that keeps its inputs.
class EsportsWorkspaceScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit EsportsWorkspaceScreen(EsportsWorkspaceInputs inputs, QWidget *parent = nullptr);

    const EsportsWorkspaceInputs &inputs() const { return m_inputs; }

private:
    EsportsWorkspaceInputs m_inputs;
};
