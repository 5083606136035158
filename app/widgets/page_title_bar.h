#pragma once

#include <QWidget>

class QLabel;

// The title bar of a pushed page: a back control ("pageBack") that asks the navigator to go
// back (the page may take the request, else it closes without a result), and the title
// ("pageTitle").
class PageTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageTitleBar(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title = nullptr;
};
