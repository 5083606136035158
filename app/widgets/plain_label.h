#pragma once

#include <QString>

class QLabel;
class QWidget;
struct TextStyle;

// The application's form of toolkit::plainLabel (names and messages from a server never render as
// markup): unwrapped, optionally in a text style.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr, const QString &objectName = {});
// The same in a text style.
QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName = {});
