#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// A training plan carried inside a document text as one marker block:
// "[[VELMORANDA_PLAN_V2:" + base64url (no "=") of the plan's UTF-8 JSON + "]]". The plan is
// any JSON object; its keys keep their order and its numbers their kind (3.0 stays a real).
class WorkspaceTrainingPlanCodec
{
public:
    static constexpr QStringView prefix = u"[[VELMORANDA_PLAN_V2:";
    static constexpr QStringView suffix = u"]]";

    static QString encode(const QCborMap &plan);
    // The plan of one block (blanks around it allowed), or none for anything else.
    static std::optional<QCborMap> decode(const QString &block);
    // The plan of the first block in a document text, or none.
    static std::optional<QCborMap> decodeFirst(const QString &document);
    static bool containsPlan(const QString &document);

    // The empty plan a new plan document starts from. `duration` and `players` are stored as
    // their printed forms (callers pass numbers, texts or the empty text).
    static QCborMap newPlan(const QString &club, const QString &cycle, const QString &date, const QCborValue &duration,
                            const QString &location, const QCborValue &players, const QString &team,
                            const QString &theme, const QString &trainers);
};
