#include "presentation/workspace_os/workspace_record_text.h"

#include "core/time/iso_date_time.h"
#include "presentation/workspace_os/workspace_entity_data_bridge.h"

using namespace Qt::StringLiterals;

namespace workspace_record_text {

std::optional<QDate> dayOf(const QString &text)
{
    QString normalised = text;
    if (const qsizetype blank = normalised.indexOf(u' '); blank >= 0)
        normalised[blank] = u'T';
    // Zoneless texts as UTC: the written fields stay as they are, with no local-time gap.
    const QDateTime moment = IsoDateTime::parse(normalised, Qt::UTC);
    if (!moment.isValid())
        return std::nullopt;
    return moment.date();
}

QString friendlyDate(const QString &text)
{
    const std::optional<QDate> date = dayOf(text);
    if (!date)
        return text;
    return u"%1.%2.%3"_s.arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->year());
}

QString fileAddress(const QCborMap &record)
{
    for (const QString &key : {u"file_url"_s, u"file"_s, u"url"_s, u"document_url"_s, u"pdf_url"_s}) {
        const QString text = WorkspaceEntityDataBridge::asString(record.value(key));
        if (text.startsWith(u"http://") || text.startsWith(u"https://"))
            return text;
    }
    return {};
}

} // namespace workspace_record_text
