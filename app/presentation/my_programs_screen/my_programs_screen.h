#pragma once

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QListWidget;
class QStackedLayout;
class ZadEmptyState;

// The coach's training programs from the server. The load has a 12 s limit; a failure shows
// its text with "Повторить", a refusal or an empty list "Программы не найдены", and without a
// signed-in user nothing is asked for: the page asks to sign in.
class MyProgramsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MyProgramsScreen(QWidget *parent = nullptr);

    QCoro::Task<> loadPrograms();

private:
    enum class View { Loading, List, Empty, Failure, SignIn };
    void show(View view);
    void fillList();

    QList<QCborMap> m_programs;
    QStackedLayout *m_views = nullptr;
    QListWidget *m_list = nullptr;
    ZadEmptyState *m_failure = nullptr;
    int m_loadSerial = 0;
};
