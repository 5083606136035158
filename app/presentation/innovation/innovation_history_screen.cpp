#include "presentation/innovation/innovation_history_screen.h"

#include "core/json/json_value.h"
#include "core/utils/pref_utils.h"
#include "data/innovation_api.h"
#include "presentation/innovation/innovation_detail_sheet.h"
#include "presentation/innovation/innovation_history_list.h"
#include "toolkit/snack_bar.h"
#include "widgets/page_title_bar.h"
#include "widgets/sign_in_prompt.h"

#include <QCborArray>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr InnovationKind tabOrder[] = {InnovationKind::Ai, InnovationKind::Ar, InnovationKind::Plan,
                                       InnovationKind::Heatmap};

QCoro::Task<InnovationApi::Reply> listPage(InnovationKind kind, int page, const QString &userId)
{
    switch (kind) {
    case InnovationKind::Ai:
        return InnovationApi::listAiSessions(page, userId);
    case InnovationKind::Ar:
        return InnovationApi::listArOverlays(page, userId);
    case InnovationKind::Plan:
        return InnovationApi::listTrainingPlans(page, userId);
    case InnovationKind::Heatmap:
        break;
    }
    return InnovationApi::listHeatmapSessions(page, userId);
}

QCoro::Task<InnovationApi::Reply> loadDetail(InnovationKind kind, qint64 id)
{
    switch (kind) {
    case InnovationKind::Ai:
        return InnovationApi::getAiSession(id);
    case InnovationKind::Ar:
        return InnovationApi::getArOverlay(id);
    case InnovationKind::Plan:
        return InnovationApi::getTrainingPlan(id);
    case InnovationKind::Heatmap:
        break;
    }
    return InnovationApi::getHeatmapSession(id);
}

} // namespace

InnovationHistoryScreen::InnovationHistoryScreen(QWidget *parent)
    : QWidget(parent)
    , m_body(new QStackedWidget(this))
    , m_tabs(new QTabWidget(this))
{
    setObjectName(u"innovationHistoryScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageTitleBar(u"Мои инновации"_s, this));
    layout->addWidget(m_body, 1);

    m_tabs->setObjectName(u"innovationTabs"_s);
    m_tabs->setDocumentMode(true);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    for (InnovationKind kind : tabOrder) {
        auto *list = new InnovationHistoryList(kind, m_tabs);
        list->setObjectName(u"innovationTab_"_s + innovation_texts::tabTitle(kind));
        m_tabs->addTab(list, innovation_texts::tabTitle(kind));
        m_tabList << Tab{kind, list};
        connect(list, &InnovationHistoryList::loadMoreRequested, this, [this, kind] { load(kind, false); });
        connect(list, &InnovationHistoryList::refreshRequested, this, [this, kind] { load(kind, true); });
        connect(list, &InnovationHistoryList::entryActivated, this,
                [this, kind](const QCborMap &record) { openDetail(kind, record); });
    }
    m_body->addWidget(m_tabs);

    const std::optional<qint64> userId = PrefUtils::getUserId();
    if (userId && *userId > 0) {
        m_userId = QString::number(*userId);
        init();
    } else {
        auto *prompt = new SignInPrompt(u"Войдите в аккаунт, чтобы увидеть свою историю"_s, m_body);
        m_body->addWidget(prompt);
        m_body->setCurrentWidget(prompt);
    }
}

InnovationHistoryList *InnovationHistoryScreen::list(InnovationKind kind) const
{
    for (const Tab &entry : m_tabList) {
        if (entry.kind == kind)
            return entry.list;
    }
    return nullptr;
}

int InnovationHistoryScreen::nextPage(InnovationKind kind) const
{
    for (const Tab &entry : m_tabList) {
        if (entry.kind == kind)
            return entry.page;
    }
    return 1;
}

InnovationHistoryScreen::Tab &InnovationHistoryScreen::tab(InnovationKind kind)
{
    for (Tab &entry : m_tabList) {
        if (entry.kind == kind)
            return entry;
    }
    return m_tabList.first();
}

QCoro::Task<> InnovationHistoryScreen::init()
{
    QPointer guard(this);
    // The four first pages one after another: the one busy flag lets no two run together.
    for (InnovationKind kind : tabOrder) {
        co_await load(kind, true);
        if (!guard)
            co_return;
    }
}

QCoro::Task<> InnovationHistoryScreen::load(InnovationKind kind, bool reset)
{
    if (m_loading || m_userId.isEmpty())
        co_return;
    m_loading = true;
    QPointer guard(this);
    const int page = reset ? 1 : tab(kind).page;
    const InnovationApi::Reply reply = co_await listPage(kind, page, m_userId);
    if (!guard)
        co_return;
    m_loading = false;

    const QCborValue items = reply ? reply->value(u"items"_s) : QCborValue();
    if (!items.isArray()) {
        qDebug().noquote() << "[INNOVATION]" << "list load failed:" << (reply ? u"no items"_s : reply.error());
        showFailure();
        Q_EMIT loadFinished(kind, false);
        co_return;
    }
    QList<QCborMap> records;
    for (const QCborValue &item : items.toArray()) {
        if (item.isMap())
            records << item.toMap();
    }
    Tab &entry = tab(kind);
    if (reset)
        entry.list->replace(records);
    else
        entry.list->append(records);
    // Only the JSON value true says there is more.
    const bool hasMore = reply->value(u"has_more"_s).isTrue();
    entry.page = hasMore ? page + 1 : page;
    entry.list->setHasMore(hasMore);
    Q_EMIT loadFinished(kind, true);
}

QCoro::Task<> InnovationHistoryScreen::openDetail(InnovationKind kind, QCborMap record)
{
    if (m_detailOpen)
        co_return;
    m_detailOpen = true;
    QPointer guard(this);
    const qint64 id = innovation_texts::entryId(record);
    const InnovationApi::Reply reply = co_await loadDetail(kind, id);
    if (!guard)
        co_return;
    if (!reply) {
        qDebug().noquote() << "[INNOVATION]" << "detail load failed:" << reply.error();
        showFailure();
    } else {
        co_await InnovationDetailSheet::show(this, kind, innovation_texts::detail(kind, id, *reply));
        if (!guard)
            co_return;
    }
    m_detailOpen = false;
}

void InnovationHistoryScreen::showFailure()
{
    toolkit::SnackBar::messageBar(this, QString::fromUtf8(loadFailedText));
}
