#pragma once

#include <QString>

// First passwords for staff accounts the club creates: 12 characters, each drawn on its own and
// uniformly from the system's cryptographically secure source. The alphabet leaves out the
// characters a person misreads when copying by hand ("I", "O", "l", "0", "1").
class TemporaryPasswordGenerator
{
public:
    static constexpr int length = 12;
    static QString alphabet();
    static QString generate();
};
