#pragma once

#include <QString>

namespace platform {

class KeyValueStore;

// Earlier versions kept the preferences as one flat JSON object (key -> value) in
// preferences.json in the user's configuration folder.
QString legacyPreferencesPath();

enum class LegacyImport {
    NoFile,
    Imported,    // every value is in the store; the file is now preferences.json.bak
    Damaged,     // not a JSON object: nothing imported, the file left as it is
    WriteFailed, // the store refused the write: nothing imported, the file left for the next run
};

// Moves the old file's values into `store` in one write, then renames the file so that the
// next start does not import it again. Values read back as the old version read them; a value
// of a kind the store does not keep (null, array, object) is left out and logged.
LegacyImport importLegacyPreferences(KeyValueStore &store, const QString &jsonPath);

} // namespace platform
