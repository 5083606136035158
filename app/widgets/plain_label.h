#pragma once

#include <QString>

class QLabel;
class QWidget;
struct TextStyle;

// A label that shows its text as plain text: names and messages from a server never render as
// markup, which a QLabel left on automatic text format would do.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr, const QString &objectName = {});
// The same in a text style.
QLabel *plainLabel(const QString &text, const TextStyle &style, QWidget *parent, const QString &objectName = {});
