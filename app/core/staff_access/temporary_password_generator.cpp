#include "core/staff_access/temporary_password_generator.h"

#include <QRandomGenerator>

QString TemporaryPasswordGenerator::alphabet()
{
    return QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#%");
}

QString TemporaryPasswordGenerator::generate()
{
    const QString characters = alphabet();
    QString password;
    password.reserve(length);
    // bounded() rejects the uneven tail of the range, so every character is equally likely.
    for (int i = 0; i < length; ++i)
        password.append(characters.at(int(QRandomGenerator::system()->bounded(quint32(characters.size())))));
    return password;
}
