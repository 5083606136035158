#include "widgets/sign_in_prompt.h"

#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SignInPrompt::SignInPrompt(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"signInPrompt"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *label = new QLabel(text, this);
    label->setObjectName(u"signInPromptText"_s);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *button = new QPushButton(u"Войти"_s, this);
    button->setObjectName(u"signInPromptButton"_s);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch();
    connect(button, &QPushButton::clicked, this, [this] {
        if (auto *navigator = toolkit::Navigator::of(this))
            navigator->pushNamed(QString::fromLatin1(loginRoute));
    });
}
