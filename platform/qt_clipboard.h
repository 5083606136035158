#pragma once

#include "platform/clipboard.h"

namespace platform {

// The clipboard of the application's display, over QClipboard.
class QtClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    QString text() const override;
};

} // namespace platform
