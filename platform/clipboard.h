#pragma once

#include <QString>

namespace platform {

// The system clipboard's text: the staff panels copy keys and passwords with it.
class Clipboard
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.clipboard"); }

    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    virtual QString text() const = 0;
};

} // namespace platform
