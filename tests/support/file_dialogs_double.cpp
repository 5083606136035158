#include "tests/support/file_dialogs_double.h"

#include <qcoro/qcorosignal.h>

namespace testing {

QCoro::Task<std::optional<QString>> FileDialogsDouble::pickFile(QWidget *, platform::FilePickRequest request)
{
    pickRequests.append(std::move(request));
    co_return pickAnswer;
}

QCoro::Task<platform::PlatformResult<QString>> FileDialogsDouble::saveFile(QWidget *, platform::SaveFileRequest request)
{
    saveRequests.append(std::move(request));
    co_await qCoro(this, &FileDialogsDouble::saveAnswered);
    if (!m_saveFailure.isEmpty())
        co_return platform::PlatformResult<QString>::failure(m_saveFailure);
    co_return platform::PlatformResult<QString>::success(m_savedPath);
}

void FileDialogsDouble::answerSave(QString path, QString failure)
{
    m_savedPath = std::move(path);
    m_saveFailure = std::move(failure);
    Q_EMIT saveAnswered();
}

void FileDialogsDouble::answerSaved(const QString &path)
{
    answerSave(path, QString());
}

void FileDialogsDouble::answerCancelled()
{
    answerSave(QString(), QString());
}

void FileDialogsDouble::answerFailed(const QString &reason)
{
    answerSave(QString(), reason);
}

} // namespace testing
