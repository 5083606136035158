#pragma once

#include "presentation/club_workspace/zad_staff_admin_roster.h"

#include <QCborMap>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class ZadStaffAccessPanel;

// The club-wide administration of Staff Keys: every member of staff with the state of his or
// her key, counters, a search and a status filter, and the staff access panel of the selected
// member. From 640 px of its own width the list and the details stand side by side; below it
// one of them shows at a time.
//
// Status replies are ordered by when their request left: the latest load replaces the map
// (an earlier load finishing later changes nothing), and a member asked again after a load
// began keeps that fresher reply.
class ZadStaffAccessAdminPanel : public QWidget
{
    Q_OBJECT

public:
    using ChangedCallback = std::function<QCoro::Task<>()>;

    struct Options
    {
        qint64 clubId = 0;
        QString clubName;
        QList<QCborMap> staff; // any order, possibly with repeats
        QList<QCborMap> clubTeams;
        std::function<void()> onClose;
        ChangedCallback onChanged; // awaited after a member's access changed
    };

    explicit ZadStaffAccessAdminPanel(Options options, QWidget *parent = nullptr);
    ~ZadStaffAccessAdminPanel() override;

    // The embedding panel passes another club: everything loads again.
    void setClub(qint64 clubId, const QString &clubName);
    // A reloaded staff list: loads again when the set of user ids changed, else redraws.
    void setStaff(QList<QCborMap> staff);
    void setClubTeams(QList<QCborMap> clubTeams);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct StatusEntry
    {
        QCborMap reply;
        quint64 requestedAt = 0; // the request clock when the request left
    };
    // One list row and what the search and filter read of it.
    struct Row
    {
        QPushButton *button = nullptr; // its bottom border is the line between rows
        QString status;
        QString searchText;
    };

    QCoro::Task<> loadAll();
    QCoro::Task<> refresh();
    QCoro::Task<> refreshOne(qint64 userId);

    std::optional<QCborMap> replyFor(qint64 userId) const;
    int countStatus(const QString &status) const;
    bool isVisibleRow(const Row &row) const;
    std::optional<staff_admin::Member> selectedStaff() const;
    void select(qint64 userId);

    QWidget *buildHeader();
    QWidget *buildListColumn();
    QWidget *buildFilterChips();
    QWidget *buildDetailsPane();
    QPushButton *buildRow(const staff_admin::Member &member, const QString &status, const QString &role,
                          int teamCount);

    void showLoadingState();
    void rebuild();
    void rebuildRows();
    void applyFilter();
    void refreshDetails();
    void updateCounters();
    void updateLayoutMode();
    void showNarrowPage(QWidget *page);
    void dropAccessPanel();

    Options m_options;
    QList<staff_admin::Member> m_members;

    bool m_loading = true;
    bool m_refreshing = false;
    std::optional<QString> m_loadError;
    qint64 m_actingUserId = 0;
    qint64 m_selectedId = 0;
    bool m_detailsOpen = false;
    staff_admin::StatusFilter m_filter = staff_admin::StatusFilter::All;
    QHash<qint64, StatusEntry> m_statuses;
    quint64 m_requestClock = 0;
    quint64 m_latestLoad = 0;
    bool m_wide = false;

    QStackedLayout *m_pages = nullptr;
    QWidget *m_content = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QLabel *m_loadErrorBox = nullptr;
    QWidget *m_listColumn = nullptr;
    QWidget *m_columnDivider = nullptr;
    QWidget *m_detailsPane = nullptr;
    QHash<QString, QLabel *> m_counters;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    QHash<int, QPushButton *> m_filterChips;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_emptyNote = nullptr;
    QHash<qint64, Row> m_rows;
    QPushButton *m_backButton = nullptr;
    QWidget *m_memberHeader = nullptr;
    QVBoxLayout *m_detailsLayout = nullptr;
    QPointer<ZadStaffAccessPanel> m_accessPanel;
    QString m_accessPanelKey;
    qint64 m_detailsShownFor = -1;
    bool m_detailsStale = true;
};
