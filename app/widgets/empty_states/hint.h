#pragma once

#include <QFrame>

class QLabel;

// A muted note in a light rounded box as wide as its parent, for the analytics panels'
// explanations. The text is shown as written, never as markup.
class Hint : public QFrame
{
    Q_OBJECT

public:
    explicit Hint(const QString &text, QWidget *parent = nullptr);

    QString text() const;

private:
    QLabel *m_text = nullptr;
};
