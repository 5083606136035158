#pragma once

#include <QStringList>

class QFont;

// Small text helpers shared by the kit controls and the views that draw their own text.
class KitText
{
public:
    // `text` broken into at most `maxLines` lines of `width` in `font`, each trimmed; the last
    // one carries the rest of the text, cut with an ellipsis when it does not fit.
    static QStringList elidedLines(const QString &text, const QFont &font, qreal width, int maxLines);
};
