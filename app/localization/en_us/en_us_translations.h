#pragma once

#include <QHash>
#include <QString>

// The English text table of the interface-kit screens: text key to English text.
const QHash<QString, QString> &enUs();
