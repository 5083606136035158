#pragma once

#include <QWidget>

class QLabel;

// The title bar of a pushed page: a back control that closes the page without a result, and
// the title.
class PageTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit PageTitleBar(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title = nullptr;
};
