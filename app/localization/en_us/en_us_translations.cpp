#include "localization/en_us/en_us_translations.h"

const QHash<QString, QString> &enUs()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("lbl_welcome_back"), QStringLiteral("Welcome Back!")},
    };
    return table;
}
