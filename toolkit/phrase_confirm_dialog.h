#pragma once

#include <QColor>
#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace toolkit {

struct PhraseConfirmOptions
{
    QString title;
    // Shown under the title; line breaks are kept.
    QString warning;
    QColor warningColor = QColor(0x1F, 0x29, 0x37);
    // The line that asks for the phrase, above the input.
    QString prompt;
    QString phrase;
    QString hint;
    QString confirmText;
    QString cancelText = QStringLiteral("Отмена");
    QColor confirmColor = QColor(0xF4, 0x43, 0x36);
};

// Asks the user to type a phrase before a step that cannot be undone. The confirm button is
// enabled only while the typed text, trimmed and lower-cased, equals the phrase lower-cased.
// A press outside the dialog leaves it open. Object names: "phraseConfirmTitle",
// "phraseConfirmWarning", "phraseConfirmPrompt", "phraseConfirmInput", "phraseConfirmAccept",
// "phraseConfirmCancel".
class PhraseConfirmDialog
{
public:
    // True only when the user typed the phrase and confirmed.
    static QCoro::Task<bool> ask(QWidget *anchor, PhraseConfirmOptions options);

    static bool matches(const QString &typed, const QString &phrase);
};

} // namespace toolkit
