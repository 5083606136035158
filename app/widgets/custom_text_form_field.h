#pragma once

#include "core/theme/text_style.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class InputDecorator;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the Enter key does in a kit field.
enum class TextInputAction { next, done, go, search, send, newline, none };
// The kind of text a kit field expects; a hint to input methods.
enum class TextInputType { text, multiline, number, phone, datetime, emailAddress, url, visiblePassword, name };

// Size limits of the control at a field's end.
struct BoxConstraints
{
    qreal minWidth = 0;
    qreal maxWidth = std::numeric_limits<qreal>::infinity();
    qreal minHeight = 0;
    qreal maxHeight = std::numeric_limits<qreal>::infinity();
};

// The kit text field: a filled, rounded input with a hint, an optional control at its end
// and a check that runs when its form is validated, showing the check's message under it.
// One line unless `maxLines` asks for more.
class CustomTextFormField : public QWidget
{
    Q_OBJECT

public:
    // Gives the error text for a text, or nothing when the text is acceptable.
    using Validator = std::function<std::optional<QString>(const QString &text)>;

    struct Options
    {
        std::optional<QString> hintText;
        std::optional<qreal> width;                 // default: the width the parent allows
        bool obscureText = false;
        TextInputAction textInputAction = TextInputAction::next;
        TextInputType textInputType = TextInputType::text;
        std::optional<int> maxLines;                // 1 when absent
        std::optional<TextStyle> hintStyle;         // default: bodyLargeGray600
        QWidget *suffix = nullptr;
        std::optional<BoxConstraints> suffixConstraints;
        std::optional<QMargins> contentPadding;     // default: 16 h at the sides, 18 v above and below
        Validator validator;
    };

    explicit CustomTextFormField(QWidget *parent = nullptr);
    explicit CustomTextFormField(const Options &options, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    // Runs the validator and shows its message (or clears it); true when the text passes.
    bool validate();
    // Validates every kit text field inside `form`; true when all of them pass.
    static bool validateAll(QWidget *form);
    // The message shown now, if any.
    std::optional<QString> errorText() const;

    // The editor: a line edit for one line, a plain-text edit for more.
    QLineEdit *lineEdit() const { return m_lineEdit; }
    QPlainTextEdit *plainTextEdit() const { return m_plainTextEdit; }
    QWidget *editor() const;
    InputDecorator *decorator() const { return m_decorator; }
    QLabel *errorLabel() const { return m_errorLabel; }
    const Options &options() const { return m_options; }

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    void buildEditor(const TextStyle &textStyle);
    void runInputAction();

    Options m_options;
    InputDecorator *m_decorator = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    QLabel *m_errorLabel = nullptr;
};
