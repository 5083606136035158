#pragma once

#include "platform/file_dialogs.h"

#include <QList>

namespace testing {

// The platform's file pickers as a test sees it: every request is recorded, and the answer
// is the path the test set (nothing stands for a cancelled pick).
class ScriptedFileDialogs final : public platform::FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *, platform::FilePickRequest request) override
    {
        requests.append(request);
        co_return answer;
    }

    std::optional<QString> answer;
    QList<platform::FilePickRequest> requests;
};

} // namespace testing
