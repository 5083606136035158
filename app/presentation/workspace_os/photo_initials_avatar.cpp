#include "presentation/workspace_os/photo_initials_avatar.h"

#include "widgets/custom_image_view.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

PhotoInitialsAvatar::PhotoInitialsAvatar(QString address, const QString &name, Look look, QWidget *parent)
    : QWidget(parent)
    , m_address(std::move(address))
    , m_initials(initialsOf(name))
    , m_look(std::move(look))
{
    setObjectName(u"playerAvatar"_s);
    const int side = int(std::ceil(m_look.size));
    setFixedSize(side, side);
    if (m_address.isEmpty())
        return;

    CustomImageView::Options options;
    options.width = m_look.size;
    options.height = m_look.size;
    options.fit = BoxFit::cover;
    options.radius = m_look.cornerRadius;
    m_photo = new CustomImageView(m_address, options, this);
    m_photo->setObjectName(u"playerAvatarPhoto"_s);
    m_photo->setGeometry(0, 0, side, side);
    // Only the fill shows while the photo loads; the view appears once it has the photo.
    m_photo->setVisible(m_photo->loadState() == CustomImageView::LoadState::loaded);
    connect(m_photo, &CustomImageView::loadStateChanged, this, [this](CustomImageView::LoadState state) {
        m_photo->setVisible(state == CustomImageView::LoadState::loaded);
        if (state == CustomImageView::LoadState::failed && !m_photoFailed) {
            m_photoFailed = true;
            update();
            Q_EMIT photoFailed();
        }
    });
}

QString PhotoInitialsAvatar::initialsOf(const QString &name)
{
    static const QRegularExpression whiteSpace(u"\\s+"_s);
    const QStringList words = name.split(whiteSpace, Qt::SkipEmptyParts);
    QString initials;
    for (const QString &word : words.mid(0, 2))
        initials += word.at(0).toUpper();
    return initials;
}

QString PhotoInitialsAvatar::fallbackText() const
{
    return m_initials.isEmpty() ? u"И"_s : m_initials;
}

QSize PhotoInitialsAvatar::sizeHint() const
{
    return size();
}

void PhotoInitialsAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_look.size, m_look.size);
    QPainterPath shape;
    shape.addRoundedRect(box, m_look.cornerRadius, m_look.cornerRadius);
    painter.fillPath(shape, m_look.fill);
    if (!showsInitials())
        return;
    painter.setClipPath(shape);
    painter.setPen(m_look.textColor);
    painter.setFont(m_look.font);
    painter.drawText(box, Qt::AlignCenter, fallbackText());
}
