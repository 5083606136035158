#pragma once

#include <QWidget>

#include <functional>

class QLabel;

// The load-failure view: an error mark, a fixed title, the failure's text unchanged and a
// retry button ("emptyStateRetry") that runs `onRetry`.
class ZadEmptyState : public QWidget
{
    Q_OBJECT

public:
    ZadEmptyState(const QString &title, const QString &actionLabel, std::function<void()> onRetry,
                  QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;

private:
    QLabel *m_message = nullptr;
};
