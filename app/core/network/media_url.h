#pragma once

#include <QString>

// Addresses of server media. The server returns relative paths, sometimes with a doubled
// "uploads/uploads/", backslashes, or the words "null" / "undefined" for nothing.
class MediaUrl
{
public:
    // The path with backslashes turned to slashes and "uploads/uploads/" collapsed; empty
    // for blank, "null" and "undefined".
    static QString clean(const QString &raw);

    // An absolute address: absolute http(s) addresses stay as they are; "/uploads/x",
    // "uploads/x" and "x" all end up under the uploads base. Empty when there is nothing.
    static QString resolve(const QString &raw);
    static QString resolve(const QString &raw, const QString &uploadsBase);
};
