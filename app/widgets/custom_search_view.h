#pragma once

#include <QWidget>

#include <functional>

class CustomImageView;
class InputDecorator;
class QLineEdit;

// The kit search field: one filled, rounded line with a search glyph at its start. Typing
// changes only its text; Enter runs `onSubmitted` with the text. It has no clear button.
class CustomSearchView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QString hintText;
        std::function<void(const QString &)> onSubmitted;
    };

    explicit CustomSearchView(QWidget *parent = nullptr);
    explicit CustomSearchView(const Options &options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setOnSubmitted(std::function<void(const QString &)> onSubmitted) { m_onSubmitted = std::move(onSubmitted); }

    QLineEdit *lineEdit() const { return m_lineEdit; }
    CustomImageView *searchIcon() const { return m_icon; }
    InputDecorator *decorator() const { return m_decorator; }

Q_SIGNALS:
    void submitted(const QString &text);

private:
    std::function<void(const QString &)> m_onSubmitted;
    InputDecorator *m_decorator = nullptr;
    CustomImageView *m_icon = nullptr;
    QLineEdit *m_lineEdit = nullptr;
};
