#include "tests/support/save_dialog_double.h"

#include <qcoro/qcorosignal.h>


namespace testing {

QCoro::Task<platform::PlatformResult<QString>> HeldSaveDialog::saveFile(QWidget *, platform::SaveFileRequest request)
{
    requests.append(std::move(request));
    co_await qCoro(this, &HeldSaveDialog::answered);
    if (!m_failure.isEmpty())
        co_return platform::PlatformResult<QString>::failure(m_failure);
    co_return platform::PlatformResult<QString>::success(m_path);
}

void HeldSaveDialog::answer(QString path, QString failure)
{
    m_path = std::move(path);
    m_failure = std::move(failure);
    Q_EMIT answered();
}

void HeldSaveDialog::answerSaved(const QString &path)
{
    answer(path, QString());
}

void HeldSaveDialog::answerCancelled()
{
    answer(QString(), QString());
}

void HeldSaveDialog::answerFailed(const QString &reason)
{
    answer(QString(), reason);
}

} // namespace testing
