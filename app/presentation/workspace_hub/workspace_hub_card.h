#pragma once

#include "presentation/workspace_hub/workspace_hub_texts.h"

#include <QFrame>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The pieces every hub card is made of. A card has two forms, the compact one of the narrow
// layout and the roomy one of the wide layouts, and switches between them in place, so a
// layout change keeps what was typed into it and what it is doing.
namespace workspace_hub_widgets {

class IdentityImage;

// A frame that runs `onTap` on a left click released inside it.
class TapFrame : public QFrame
{
public:
    explicit TapFrame(QWidget *parent = nullptr);
    void setOnTap(std::function<void()> onTap);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

// The top of a card: picture, title with an optional status beside it, subtitle, and an
// optional trailing mark (a chevron, the brand dots).
class CardHead : public TapFrame
{
public:
    CardHead(const QString &imageUrl, bool circularImage, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }
    // Hidden until given a text.
    QLabel *status() const { return m_status; }
    void setTrailing(QWidget *mark);
    void setCompact(bool compact);

private:
    QString m_imageUrl;
    bool m_circularImage;
    IdentityImage *m_image = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_subtitle = nullptr;
};

// The frame of every hub card, with its head on top: white with a thin border and a coloured
// bar on the left in the wide form, a light grey tile in the compact form. Below the head a
// card adds what it needs to `column()`.
class CardFrame : public TapFrame
{
    Q_OBJECT

public:
    CardFrame(bool compact, QColor barColor, const QString &imageUrl = {}, bool circularImage = false,
              QWidget *parent = nullptr);

    CardHead *head() const { return m_head; }
    QVBoxLayout *column() const { return m_column; }
    void setBarColor(QColor color);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_compact = false;
    QColor m_barColor;
    QVBoxLayout *m_column = nullptr;
    CardHead *m_head = nullptr;
};

// The key entry under a card's head: an optional prompt, the key field with its button, and
// the error under them. What a submitted key does, the card decides.
class KeyEntry : public QWidget
{
public:
    struct Names
    {
        QString field;
        QString button;
        QString error;
    };

    KeyEntry(const QString &placeholder, const Names &names, QWidget *parent = nullptr);

    QString key() const;
    void clear();
    void setPrompt(const QString &prompt);
    // Busy: field and button wait for the answer.
    void setBusy(bool busy);
    // An empty text hides the error.
    void showError(const QString &error);
    void setOnSubmit(std::function<void()> onSubmit);

private:
    void submit();

    std::function<void()> m_onSubmit;
    QLabel *m_prompt = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_error = nullptr;
};

// A one-pixel grey line between the parts of a card.
QFrame *thinDivider();

// A plain choice card: picture, title, subtitle and brand dots; a tap runs `onTap`.
CardFrame *choiceCard(const HubCardData &data, bool compact, std::function<void()> onTap);

} // namespace workspace_hub_widgets
