#pragma once

#include <QString>

#include <optional>

// Checks of the kit's input fields. They give only the verdict; the messages belong to the
// screens that call them.

// An e-mail address: a local part of dot-separated runs (or any quoted text), "@", then a
// bracketed IPv4 address or dot-separated labels ending in two or more ASCII letters. The
// empty text is not an address.
bool isValidEmail(const QString &inputString);

// ASCII digits only; an absent or empty text passes.
bool isNumeric(const std::optional<QString> &inputString);

// ASCII letters only (no blanks, no Cyrillic); an absent or empty text passes.
bool isText(const std::optional<QString> &inputString);
