#pragma once

#include "presentation/innovation/innovation_entry_texts.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class InnovationHistoryList;
class QStackedWidget;
class QTabWidget;

// "Мои инновации": the signed-in user's AI, AR, plan and heat-map histories, one tab each.
// Each tab grows page by page ("Загрузить ещё") and can be refreshed; a tap on an entry loads
// its detail into a bottom sheet.
//
// One list load runs at a time across the four tabs; a request for another while one runs is
// ignored. A refresh keeps the entries on screen until its reply replaces them, and a failed
// load keeps them and says "Не удалось загрузить историю". Without a stored user the page
// sends nothing and asks the user to sign in.
class InnovationHistoryScreen : public QWidget
{
    Q_OBJECT

public:
    explicit InnovationHistoryScreen(QWidget *parent = nullptr);

    static constexpr const char *loadFailedText = "Не удалось загрузить историю";

    bool isLoading() const { return m_loading; }
    // True while a detail is being loaded or shown: a second tap waits for it.
    bool isShowingDetail() const { return m_detailOpen; }
    InnovationHistoryList *list(InnovationKind kind) const;
    // The next page each tab asks for.
    int nextPage(InnovationKind kind) const;

Q_SIGNALS:
    // A list load ended, with its outcome.
    void loadFinished(InnovationKind kind, bool ok);

private:
    struct Tab
    {
        InnovationKind kind;
        InnovationHistoryList *list = nullptr;
        int page = 1;
    };

    QCoro::Task<> init();
    QCoro::Task<> load(InnovationKind kind, bool reset);
    QCoro::Task<> openDetail(InnovationKind kind, QCborMap record);
    Tab &tab(InnovationKind kind);
    void showFailure();

    QStackedWidget *m_body = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<Tab> m_tabList;
    QString m_userId;
    bool m_loading = false;
    bool m_detailOpen = false;
};
