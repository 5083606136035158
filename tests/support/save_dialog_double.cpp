#include "tests/support/save_dialog_double.h"

#include <qcoro/qcorosignal.h>

#include <tuple>

namespace testing {

QCoro::Task<platform::PlatformResult<QString>> HeldSaveDialog::saveFile(QWidget *, platform::SaveFileRequest request)
{
    requests.append(std::move(request));
    const auto [path, failure] = co_await qCoro(this, &HeldSaveDialog::answered);
    if (!failure.isEmpty())
        co_return platform::PlatformResult<QString>::failure(failure);
    co_return platform::PlatformResult<QString>::success(path);
}

void HeldSaveDialog::answerSaved(const QString &path)
{
    Q_EMIT answered(path, QString());
}

void HeldSaveDialog::answerCancelled()
{
    Q_EMIT answered(QString(), QString());
}

void HeldSaveDialog::answerFailed(const QString &reason)
{
    Q_EMIT answered(QString(), reason);
}

} // namespace testing
