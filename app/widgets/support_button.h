#pragma once

#include "core/result.h"

#include <QPushButton>

// "Поддержка": opens the site's support page in the user's browser. A failure to open it
// shows nothing; it is only the result of `openSupportPage`.
class SupportButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SupportButton(QWidget *parent = nullptr);

    // The site address followed by "/support".
    static QUrl supportPageUrl();
    // Asks the platform's URL opener to open the support page; fails with
    // "Не удалось открыть " and the address when it cannot.
    Status openSupportPage();

Q_SIGNALS:
    // The outcome of a press, for whoever wants to know.
    void supportPageOpened(bool opened);
};
