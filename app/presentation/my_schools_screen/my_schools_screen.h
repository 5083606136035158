#pragma once

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QVBoxLayout;

// "Мои школы": the sports schools of the signed-in coach. A school is edited from its card,
// and a class or a pupil is added to it; the plus in the header adds a school.
//
// The list shows the newest load's reply only: a reply to an older load that lands later is
// dropped. A failed load keeps the list and says "Ошибка при загрузке школ"; a reload keeps
// the old list on screen until the reply replaces it. Without a stored user nothing is sent
// and the page asks the user to sign in.
class MySchoolsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MySchoolsScreen(QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const QList<QCborMap> &schools() const { return m_schools; }

    // Loads the list again.
    QCoro::Task<> fetchSchools();

Q_SIGNALS:
    // A load's reply was handled (an outdated one is not).
    void schoolsLoaded(bool ok);

private:
    void rebuild();
    QWidget *schoolCard(const QCborMap &school);
    QCoro::Task<> openAddSchool();
    QCoro::Task<> openEditSchool(QCborMap school);
    void openAddClass(qint64 schoolId);
    QCoro::Task<> openAddStudent(qint64 schoolId);

    std::optional<qint64> m_trainerId;
    QList<QCborMap> m_schools;
    bool m_loading = true;
    bool m_choosingClass = false;
    quint64 m_generation = 0; // of the newest load
    QStackedWidget *m_body = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_list = nullptr;
};
