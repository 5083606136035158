// Feeds arbitrary documents to the training-plan codec that finds plans embedded in workspace
// documents, and checks that a plan it reads is written back into a block that reads the same.

#include "fixed_clock.h"

#include "presentation/workspace_os/workspace_training_plan_codec.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString document = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto plan = WorkspaceTrainingPlanCodec::decodeFirst(document);
    check(!plan || WorkspaceTrainingPlanCodec::containsPlan(document));
    for (const auto &candidate : {WorkspaceTrainingPlanCodec::decode(document), plan}) {
        if (!candidate)
            continue;
        const QString block = WorkspaceTrainingPlanCodec::encode(*candidate);
        check(block.startsWith(WorkspaceTrainingPlanCodec::prefix) && block.endsWith(WorkspaceTrainingPlanCodec::suffix));
        const auto again = WorkspaceTrainingPlanCodec::decode(block);
        check(again.has_value());
        check(*again == *candidate);
        check(WorkspaceTrainingPlanCodec::encode(*again) == block);
    }
    return 0;
}
