// Another program on the same preferences database, for the store's test:
//   prefs_writer <database> <key> [text]   stores the text under the key, or removes the key.
#include "platform/sqlite_key_value_store.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    platform::SqliteKeyValueStore store(arguments.at(1));
    const bool written = arguments.size() > 3 ? store.setValue(arguments.at(2), arguments.at(3))
                                              : store.remove(arguments.at(2));
    return written ? 0 : 1;
}
