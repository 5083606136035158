#pragma once

#include "presentation/innovation/innovation_entry_texts.h"

#include <QAbstractListModel>
#include <QCborMap>
#include <QList>
#include <QWidget>

class QListView;
class QPushButton;

// The entries of one history, in the order received. Pages are added at the end: the rows
// already there stay as they are.
class InnovationRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { SubtitleRole = Qt::UserRole + 1 };

    explicit InnovationRowsModel(InnovationKind kind, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<QCborMap> &records() const { return m_records; }
    QCborMap record(int row) const { return m_records.value(row); }
    void append(const QList<QCborMap> &records);
    void replace(const QList<QCborMap> &records);

private:
    struct Row
    {
        QString title;
        QString subtitle;
    };

    InnovationKind m_kind;
    QList<QCborMap> m_records;
    QList<Row> m_rows; // the texts, made once per record
};

// One tab of the innovation history: a list of cards, a "Загрузить ещё" button while the
// server has more, and a refresh by the button in the corner or by scrolling up past the top.
class InnovationHistoryList : public QWidget
{
    Q_OBJECT

public:
    explicit InnovationHistoryList(InnovationKind kind, QWidget *parent = nullptr);

    InnovationKind kind() const { return m_kind; }
    QListView *view() const { return m_view; }
    InnovationRowsModel *rows() const { return m_model; }

    void append(const QList<QCborMap> &records) { m_model->append(records); }
    void replace(const QList<QCborMap> &records) { m_model->replace(records); }
    void setHasMore(bool hasMore);
    bool hasMore() const { return m_hasMore; }

Q_SIGNALS:
    void loadMoreRequested();
    void refreshRequested();
    void entryActivated(const QCborMap &record);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InnovationKind m_kind;
    InnovationRowsModel *m_model = nullptr;
    QListView *m_view = nullptr;
    QPushButton *m_loadMore = nullptr;
    bool m_hasMore = true;
};
