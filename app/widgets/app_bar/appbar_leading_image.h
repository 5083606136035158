#pragma once

#include <QAbstractButton>
#include <QMargins>

class CustomImageView;

// The kit app bar's leading image: a 24 a × 24 a kit image view tinted black900 inside
// `margin`. Tapping it closes the top route of the navigator that shows it.
class AppbarLeadingImage : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AppbarLeadingImage(QStringView imagePath, const QMargins &margin = QMargins(),
                                QWidget *parent = nullptr);

    CustomImageView *image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    CustomImageView *m_image = nullptr;
    bool m_hovered = false;
};
