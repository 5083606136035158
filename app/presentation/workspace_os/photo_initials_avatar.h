#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class CustomImageView;

// A player's picture: the photo from a web address, clipped to a rounded shape over a tinted
// fill, or the initials of the name in that shape when there is no address or the photo cannot
// be loaded. Until the photo arrives only the fill shows. It makes no request without an address.
class PhotoInitialsAvatar : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        qreal size = 40;         // the side of the square, logical pixels
        qreal cornerRadius = 20; // half the size for a circle
        QColor fill;
        QColor textColor;
        QFont font;
    };

    PhotoInitialsAvatar(QString address, const QString &name, Look look, QWidget *parent = nullptr);

    // The first character, upper-cased, of each of the first two words of the name (words are
    // runs of anything but white space); empty when the name has no word.
    static QString initialsOf(const QString &name);

    QString address() const { return m_address; }
    // The initials, or "И" when there are none.
    QString fallbackText() const;
    const Look &look() const { return m_look; }
    // True while the initials stand in for the photo: no address, or the photo failed.
    bool showsInitials() const { return m_address.isEmpty() || m_photoFailed; }
    // The view that loads the photo; null without an address.
    CustomImageView *photo() const { return m_photo; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void photoFailed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_address;
    QString m_initials;
    Look m_look;
    CustomImageView *m_photo = nullptr;
    bool m_photoFailed = false;
};
