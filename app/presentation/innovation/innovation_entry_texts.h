#pragma once

#include <QCborMap>
#include <QString>
#include <QStringList>

#include <optional>

// The four histories of the innovation screen, in tab order.
enum class InnovationKind { Ai, Ar, Plan, Heatmap };

// What a row and a detail of each history show. Values appear as the server sent them (dates
// and numbers unformatted), with a stand-in where a value is missing.
namespace innovation_texts {

QString tabTitle(InnovationKind kind);
QString rowTitle(InnovationKind kind, const QCborMap &record);
QString rowSubtitle(InnovationKind kind, const QCborMap &record);

// The id a detail is asked for: the record's "id" as text read as an integer, 0 when it is
// not one.
qint64 entryId(const QCborMap &record);

struct Detail
{
    QString title;
    QStringList lines;
    // The plan's text, shown under a divider; the other histories have none.
    std::optional<QString> body;
};
Detail detail(InnovationKind kind, qint64 id, const QCborMap &item);

} // namespace innovation_texts
