#include "toolkit/phrase_confirm_dialog.h"

#include "toolkit/content_dialog.h"
#include "toolkit/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// A line of the dialog; a line the caller left empty takes no room.
QLabel *line(const QString &text, const QString &objectName, QWidget *parent)
{
    QLabel *label = plainLabel(text, objectName, parent);
    label->setVisible(!text.isEmpty());
    return label;
}

QWidget *makeContent(const PhraseConfirmOptions &options)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("phraseConfirm"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto *title = line(options.title, QStringLiteral("phraseConfirmTitle"), content);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::Black);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto *warning = line(options.warning, QStringLiteral("phraseConfirmWarning"), content);
    warning->setStyleSheet(QStringLiteral("color: %1;").arg(options.warningColor.name()));
    layout->addWidget(warning);
    layout->addSpacing(6);
    auto *prompt = line(options.prompt, QStringLiteral("phraseConfirmPrompt"), content);
    QFont promptFont = prompt->font();
    promptFont.setWeight(QFont::DemiBold);
    prompt->setFont(promptFont);
    layout->addWidget(prompt);

    auto *input = new QLineEdit(content);
    input->setObjectName(QStringLiteral("phraseConfirmInput"));
    input->setPlaceholderText(options.hint);
    layout->addWidget(input);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(options.cancelText, content);
    cancel->setObjectName(QStringLiteral("phraseConfirmCancel"));
    cancel->setFlat(true);
    auto *accept = new QPushButton(options.confirmText, content);
    accept->setObjectName(QStringLiteral("phraseConfirmAccept"));
    accept->setEnabled(false);
    accept->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 6px 14px; }"
                                         "QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }")
                              .arg(options.confirmColor.name()));
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    layout->addLayout(buttons);

    QObject::connect(input, &QLineEdit::textChanged, accept,
                     [accept, phrase = options.phrase](const QString &typed) {
                         accept->setEnabled(PhraseConfirmDialog::matches(typed, phrase));
                     });
    QObject::connect(cancel, &QPushButton::clicked, content, [content] { ModalLayer::finishFrom(content, false); });
    QObject::connect(accept, &QPushButton::clicked, content, [content, accept] {
        if (accept->isEnabled())
            ModalLayer::finishFrom(content, true);
    });
    // The input takes the focus once the dialog is on screen.
    QTimer::singleShot(0, input, [input] { input->setFocus(Qt::PopupFocusReason); });
    return content;
}

} // namespace

bool PhraseConfirmDialog::matches(const QString &typed, const QString &phrase)
{
    return typed.trimmed().toLower() == phrase.toLower();
}

QCoro::Task<bool> PhraseConfirmDialog::ask(QWidget *anchor, PhraseConfirmOptions options)
{
    ContentDialogOptions dialog;
    dialog.objectName = QStringLiteral("phraseConfirmDialog");
    dialog.barrierDismissible = false;
    const QVariant answer = co_await ContentDialog::show(anchor, makeContent(options), dialog);
    co_return answer.toBool();
}

} // namespace toolkit
