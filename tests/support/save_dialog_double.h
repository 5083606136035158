#pragma once

#include "platform/save_dialog.h"

#include <QList>
#include <QObject>
#include <QString>

namespace testing {

// The platform's save dialog as a test sees it: it records every request and answers it only
// when the test says what the user did, so a test can act while a dialog is open.
class HeldSaveDialog final : public QObject, public platform::SaveDialog
{
    Q_OBJECT

public:
    QCoro::Task<platform::PlatformResult<QString>> saveFile(QWidget *parent,
                                                           platform::SaveFileRequest request) override;

    QList<platform::SaveFileRequest> requests;
    int openCount() const { return int(requests.size()); }

    // The user picked `path` (the double writes nothing), cancelled, or the write failed.
    void answerSaved(const QString &path);
    void answerCancelled();
    void answerFailed(const QString &reason);

Q_SIGNALS:
    void answered();

private:
    void answer(QString path, QString failure);

    // The answer lives here while the waiting call resumes: a signal's arguments are
    // references that do not outlive its emission.
    QString m_path;
    QString m_failure;
};

} // namespace testing
