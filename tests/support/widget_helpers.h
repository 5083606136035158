#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace testing {

// The descendant of `root` with this object name; fails the test when there is none.
template <class T = QWidget>
T *findByName(const QWidget *root, const QString &objectName)
{
    T *found = root ? root->findChild<T *>(objectName) : nullptr;
    if (!found)
        qWarning().noquote() << "no" << T::staticMetaObject.className() << "named" << objectName;
    return found;
}

// Clicks a widget in its centre, as a user would.
void click(QWidget *widget);
// Replaces the text of a line edit by typing it, one key press per character; any text,
// Cyrillic or beyond, is typed as a user would.
void typeInto(QLineEdit *edit, const QString &text);
// Drags `grip`, a widget inside the open bottom sheet, straight down by `dy` pixels (up when
// negative) and lets go.
void dragSheet(QWidget *grip, int dy);
// A shown top-level window of the given size that holds `content`.
QWidget *showInWindow(QWidget *content, QSize size = QSize(1024, 768));
// The title and the message of the notice shown in the window of `context`; empty when no
// notice is on screen.
QString noticeTitle(const QWidget *context);
QString noticeMessage(const QWidget *context);

} // namespace testing
