#pragma once

#include "platform/file_dialogs.h"

#include <QList>
#include <QObject>
#include <QString>

namespace testing {

// The platform's file dialogs as a test sees them. Every request is recorded. A pick answers
// at once with the path the test set (nothing stands for a cancelled pick); a save waits
// until the test says what the user did, so a test can act while that dialog is open.
class FileDialogsDouble final : public QObject, public platform::FileDialogs
{
    Q_OBJECT

public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, platform::FilePickRequest request) override;
    QCoro::Task<platform::PlatformResult<QString>> saveFile(QWidget *parent,
                                                           platform::SaveFileRequest request) override;

    std::optional<QString> pickAnswer;
    QList<platform::FilePickRequest> pickRequests;

    QList<platform::SaveFileRequest> saveRequests;
    int saveCount() const { return int(saveRequests.size()); }

    // The user picked `path` (the double writes nothing), cancelled, or the write failed.
    void answerSaved(const QString &path);
    void answerCancelled();
    void answerFailed(const QString &reason);

Q_SIGNALS:
    void saveAnswered();

private:
    void answerSave(QString path, QString failure);

    // The answer lives here while the waiting call resumes: a signal's arguments are
    // references that do not outlive its emission.
    QString m_savedPath;
    QString m_saveFailure;
};

} // namespace testing
