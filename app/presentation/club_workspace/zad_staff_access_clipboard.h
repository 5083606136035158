#pragma once

#include <QString>

class QWidget;

// Copying a Staff Key or a password, and the short notice that confirms it.
namespace staff_clipboard {

// Puts the text on the platform's clipboard; false when the platform has none.
bool copy(const QString &text);
// A notice at the bottom of the window of `context`, shown for 4 seconds.
void announce(QWidget *context, const QString &message);

} // namespace staff_clipboard
