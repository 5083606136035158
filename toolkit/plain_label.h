#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace toolkit {

enum class TextWrap { None, Words };

// A label that shows `text` as written, never as markup: a QLabel left on automatic format
// renders a server's value, a name or typed text that looks like HTML as HTML.
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent = nullptr,
                   TextWrap wrap = TextWrap::Words);

} // namespace toolkit
