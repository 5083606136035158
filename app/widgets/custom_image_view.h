#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QProgressBar;
class QSvgRenderer;

// Where an image path points: an SVG asset, another asset, a web address or a local file.
enum class ImageType { svg, png, network, file };

class ImageTypeExtension
{
public:
    // "http…" is network (also when it ends in ".svg"), then "….svg" is svg, then
    // "file://…" is file; anything else is an asset of the application (png).
    static ImageType imageType(QStringView path);
};

// How an image fills its box.
enum class BoxFit {
    fill,      // stretched to the box
    contain,   // all of it visible, aspect kept
    cover,     // the box filled, aspect kept, overflow cut
    fitWidth,  // the width filled
    fitHeight, // the height filled
    none,      // natural size, centred and cut
    scaleDown, // as contain, but never larger than natural
};

// The kit image view: shows an asset, an SVG asset, a network image (kept in a cache on
// disk) or a local file, all named by one path. A network image that cannot be loaded is
// replaced by the kit's "image not found" picture; an asset or file that cannot be read
// leaves the box empty.
class CustomImageView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<qreal> height;
        std::optional<qreal> width;
        std::optional<QColor> color;           // tint: every visible pixel painted in it
        std::optional<BoxFit> fit;             // default: contain for SVG, cover otherwise
        std::optional<Qt::Alignment> alignment; // where the view sits in its layout cell
        QMargins margin;
        std::optional<qreal> radius;           // rounded clipping of the image
    };

    enum class LoadState { loading, loaded, failed };
    Q_ENUM(LoadState)

    static constexpr QStringView imageNotFound = u"assets/images/image_not_found.png";

    explicit CustomImageView(QStringView imagePath, QWidget *parent = nullptr);
    CustomImageView(QStringView imagePath, const Options &options, QWidget *parent = nullptr);
    ~CustomImageView() override;

    QString imagePath() const { return m_imagePath; }
    void setImagePath(QStringView imagePath);
    const Options &options() const { return m_options; }
    void setOptions(const Options &options);

    ImageType imageType() const { return m_type; }
    LoadState loadState() const { return m_state; }
    // True while the "image not found" picture stands in for a network image.
    bool showsFallback() const { return m_showsFallback; }

    // The resource path of an asset path ("assets/images/x.svg" -> ":/assets/images/x.svg").
    static QString resourcePath(QStringView assetPath);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void loadStateChanged(CustomImageView::LoadState state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyOptions();
    void reload();
    QCoro::Task<> loadNetwork(QString url, quint64 generation);
    void showFallback();
    void setState(LoadState state);
    QSizeF naturalSize() const;
    QSize boxSize() const;
    BoxFit effectiveFit() const;
    QPixmap composed(const QSize &box) const;
    void placeLoadingIndicator();

    QString m_imagePath;
    Options m_options;
    ImageType m_type = ImageType::png;
    LoadState m_state = LoadState::loaded;
    bool m_showsFallback = false;
    QImage m_image;
    std::unique_ptr<QSvgRenderer> m_svg;
    QProgressBar *m_loadingIndicator = nullptr;
    quint64 m_generation = 0;
    mutable QPixmap m_cache;
    mutable QSize m_cacheBox;
};
