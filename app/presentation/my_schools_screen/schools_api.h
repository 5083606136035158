#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The four values a coach gives a school.
struct SchoolDraft
{
    QString name;
    QString sportType;
    QString address;
    QString description;
};

// A pupil as the add-pupil page sends it.
struct StudentDraft
{
    QString firstName;
    QString lastName;
    QString birthDate; // yyyy-MM-dd
    QString parentEmail;
    QString studentEmail;
};

// The requests of a coach's schools, classes and pupils. Each is given 12 s for the whole
// exchange; a failure comes back as the text the page shows for it, and the texts of the
// HTTP layer name a failure that brought no reply.
class SchoolsApi
{
public:
    static constexpr std::chrono::milliseconds timeLimit{12000};

    // The coach's school records in reply order (those without an integer "id" cannot be
    // opened and are left out).
    static QCoro::Task<Result<QList<QCborMap>>> fetchSchools(qint64 trainerId);
    // The class records of a school in reply order.
    static QCoro::Task<Result<QList<QCborMap>>> fetchClasses(qint64 schoolId);
    // Succeeds when "success" is the JSON value true, whatever the status; fails with the
    // reply's "error", "Не удалось добавить школу", or "Сетевая ошибка: " and the HTTP
    // layer's text when no JSON object came back.
    static QCoro::Task<Status> addSchool(SchoolDraft school, qint64 trainerId);
    // Succeeds on status 200 with "success" the JSON value true; fails with the reply's
    // "message", "Ошибка" for a refusal without one, and "Ошибка при обновлении школы" for
    // every other failure.
    static QCoro::Task<Status> updateSchool(QString schoolId, SchoolDraft school);
    // Succeeds on status 200 with "status" "success"; fails with "Ошибка сервера: " and the
    // status, the reply's "message" or "Не удалось добавить ученика", or "Сетевая ошибка: "
    // and the HTTP layer's text.
    static QCoro::Task<Status> addStudent(StudentDraft student, qint64 schoolId, qint64 classId);

    // A record's id: its "id" as text read as an integer.
    static std::optional<qint64> recordId(const QCborMap &record);
};
