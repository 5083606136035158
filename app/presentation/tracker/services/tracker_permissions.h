#pragma once

#include <QString>

// The one-line text of the permissions that tracking needs, for the device diagnostics.
class TrackerPermissions
{
public:
    // "platform=linux · bluetooth=<status>", or "bluetooth=unknown(<reason>)" when the
    // status cannot be read.
    static QString diagnostics();
};
