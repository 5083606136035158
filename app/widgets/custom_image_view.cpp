#include "widgets/custom_image_view.h"

#include "core/network/http_client.h"
#include "widgets/kit_assets.h"
#include "widgets/kit_layout.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QUrl>

#include <chrono>

namespace {

constexpr std::chrono::seconds networkImageTimeout{30};
constexpr int loadingBoxSide = 30;
constexpr int loadingBarHeight = 4;

// Network images are kept on disk under the application's cache folder, one file per
// address, so they show without a request in later runs.
QString cacheFilePath(const QString &url)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/network_images");
    const QByteArray key = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + u'/' + QString::fromLatin1(key);
}

QImage readCachedImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    if (!image.loadFromData(file.readAll())) {
        // A damaged cache file is dropped and fetched again.
        file.close();
        QFile::remove(path);
        return {};
    }
    return image;
}

void storeCachedImage(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qDebug().noquote() << "[IMAGE] could not keep a network image in the cache:" << path;
}

QCoro::Task<QImage> fetchNetworkImage(QString url)
{
    const QString path = cacheFilePath(url);
    if (QImage cached = readCachedImage(path); !cached.isNull())
        co_return cached;

    // An image may be served from wherever its host sends it (a media store, a CDN).
    const HttpResponse response =
        co_await HttpClient::get(QUrl(url), {}, networkImageTimeout, HttpRequest::Redirects::AnyOrigin);
    if (!response.isHttpSuccess()) {
        qDebug().noquote() << "[IMAGE] network image not loaded:"
                           << QUrl(url).toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                           << (response.hasReply() ? QString::number(response.status) : response.errorText);
        co_return QImage();
    }
    QImage image;
    if (!image.loadFromData(response.body)) {
        qDebug().noquote() << "[IMAGE] network reply is not an image:"
                           << QUrl(url).toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        co_return QImage();
    }
    storeCachedImage(path, response.body);
    co_return image;
}

struct Placement
{
    QRectF image; // where the whole scaled image lies
    QRectF clip;  // the part of it that shows
};

// Where an image of `natural` size goes in `box` under `fit`, centred.
Placement place(const QSizeF &natural, const QSizeF &box, BoxFit fit)
{
    if (natural.isEmpty() || box.isEmpty())
        return {};
    QSizeF source = natural;
    QSizeF destination = box;
    const qreal boxAspect = box.width() / box.height();
    const qreal imageAspect = natural.width() / natural.height();
    switch (fit) {
    case BoxFit::fill:
        break;
    case BoxFit::contain:
        destination = boxAspect > imageAspect ? QSizeF(natural.width() * box.height() / natural.height(), box.height())
                                              : QSizeF(box.width(), natural.height() * box.width() / natural.width());
        break;
    case BoxFit::cover:
        source = boxAspect > imageAspect ? QSizeF(natural.width(), natural.width() * box.height() / box.width())
                                         : QSizeF(natural.height() * box.width() / box.height(), natural.height());
        break;
    case BoxFit::fitWidth:
        if (boxAspect > imageAspect)
            source = QSizeF(natural.width(), natural.width() * box.height() / box.width());
        else
            destination = QSizeF(box.width(), natural.height() * box.width() / natural.width());
        break;
    case BoxFit::fitHeight:
        if (boxAspect > imageAspect)
            destination = QSizeF(natural.width() * box.height() / natural.height(), box.height());
        else
            source = QSizeF(natural.height() * box.width() / box.height(), natural.height());
        break;
    case BoxFit::none:
        source = QSizeF(qMin(natural.width(), box.width()), qMin(natural.height(), box.height()));
        destination = source;
        break;
    case BoxFit::scaleDown:
        destination = natural;
        if (destination.height() > box.height())
            destination = QSizeF(box.height() * imageAspect, box.height());
        if (destination.width() > box.width())
            destination = QSizeF(box.width(), box.width() / imageAspect);
        break;
    }
    const qreal scaleX = destination.width() / source.width();
    const qreal scaleY = destination.height() / source.height();
    Placement placement;
    placement.clip = QRectF(QPointF((box.width() - destination.width()) / 2, (box.height() - destination.height()) / 2),
                            destination);
    const QPointF sourceOrigin((natural.width() - source.width()) / 2, (natural.height() - source.height()) / 2);
    placement.image = QRectF(placement.clip.topLeft() - QPointF(sourceOrigin.x() * scaleX, sourceOrigin.y() * scaleY),
                             QSizeF(natural.width() * scaleX, natural.height() * scaleY));
    return placement;
}

} // namespace

ImageType ImageTypeExtension::imageType(QStringView path)
{
    if (path.startsWith(u"http"))
        return ImageType::network;
    if (path.endsWith(u".svg"))
        return ImageType::svg;
    if (path.startsWith(u"file://"))
        return ImageType::file;
    return ImageType::png;
}

QString CustomImageView::resourcePath(QStringView assetPath)
{
    return QStringLiteral(":/") + assetPath.toString();
}

CustomImageView::CustomImageView(QStringView imagePath, QWidget *parent)
    : CustomImageView(imagePath, Options(), parent)
{
}

CustomImageView::CustomImageView(QStringView imagePath, const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_imagePath(imagePath.toString())
    , m_options(options)
{
    KitAssets::ensureRegistered();
    setObjectName(QStringLiteral("customImageView"));
    applyOptions();
    reload();
}

CustomImageView::~CustomImageView() = default;

void CustomImageView::setImagePath(QStringView imagePath)
{
    if (imagePath == m_imagePath)
        return;
    m_imagePath = imagePath.toString();
    reload();
}

void CustomImageView::setOptions(const Options &options)
{
    m_options = options;
    applyOptions();
    m_cache = QPixmap();
    updateGeometry();
    update();
}

void CustomImageView::applyOptions()
{
    setContentsMargins(m_options.margin);
    const bool fixed = m_options.height && m_options.width;
    setSizePolicy(fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  fixed ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    if (isVisible() && m_options.alignment)
        KitLayout::alignInParent(this, *m_options.alignment);
}

void CustomImageView::reload()
{
    ++m_generation;
    m_image = QImage();
    m_svg.reset();
    m_showsFallback = false;
    m_cache = QPixmap();
    m_type = ImageTypeExtension::imageType(m_imagePath);

    switch (m_type) {
    case ImageType::svg: {
        m_svg = std::make_unique<QSvgRenderer>(resourcePath(m_imagePath));
        setState(m_svg->isValid() ? LoadState::loaded : LoadState::failed);
        break;
    }
    case ImageType::png:
        m_image = QImage(resourcePath(m_imagePath));
        setState(m_image.isNull() ? LoadState::failed : LoadState::loaded);
        break;
    case ImageType::file:
        m_image = QImage(QUrl(m_imagePath).toLocalFile());
        setState(m_image.isNull() ? LoadState::failed : LoadState::loaded);
        break;
    case ImageType::network:
        setState(LoadState::loading);
        loadNetwork(m_imagePath, m_generation);
        break;
    }
    updateGeometry();
    update();
}

QCoro::Task<> CustomImageView::loadNetwork(QString url, quint64 generation)
{
    QPointer guard(this);
    QImage image = co_await fetchNetworkImage(url);
    if (!guard || generation != m_generation)
        co_return; // the view is gone or shows another image by now
    if (image.isNull()) {
        showFallback();
        setState(LoadState::failed);
    } else {
        m_image = std::move(image);
        setState(LoadState::loaded);
    }
    m_cache = QPixmap();
    updateGeometry();
    update();
}

void CustomImageView::showFallback()
{
    m_image = QImage(resourcePath(imageNotFound));
    m_showsFallback = true;
}

void CustomImageView::setState(LoadState state)
{
    const bool loading = state == LoadState::loading;
    if (loading && !m_loadingIndicator) {
        m_loadingIndicator = new QProgressBar(this);
        m_loadingIndicator->setObjectName(QStringLiteral("imageLoadingIndicator"));
        m_loadingIndicator->setRange(0, 0);
        m_loadingIndicator->setTextVisible(false);
        m_loadingIndicator->setFixedSize(loadingBoxSide, loadingBarHeight);
        // Track in grey shade 100, bar in grey shade 200.
        m_loadingIndicator->setStyleSheet(
            QStringLiteral("QProgressBar { background-color: #F5F5F5; border: none; }"
                           "QProgressBar::chunk { background-color: #EEEEEE; }"));
    }
    if (m_loadingIndicator) {
        m_loadingIndicator->setVisible(loading);
        placeLoadingIndicator();
    }
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT loadStateChanged(state);
}

void CustomImageView::placeLoadingIndicator()
{
    if (!m_loadingIndicator)
        return;
    const QRect box = contentsRect();
    m_loadingIndicator->move(box.center().x() - loadingBoxSide / 2 + 1,
                             box.center().y() - loadingBarHeight / 2 + 1);
}

QSizeF CustomImageView::naturalSize() const
{
    if (m_state == LoadState::loading)
        return QSizeF(loadingBoxSide, loadingBoxSide);
    if (m_svg && m_svg->isValid())
        return QSizeF(m_svg->defaultSize());
    if (!m_image.isNull())
        return m_image.deviceIndependentSize();
    return {};
}

QSize CustomImageView::boxSize() const
{
    const QSizeF natural = naturalSize();
    qreal width = m_options.width.value_or(-1);
    qreal height = m_options.height.value_or(-1);
    if (width < 0 && height < 0)
        return natural.toSize();
    if (width < 0)
        width = natural.isEmpty() ? 0 : height * natural.width() / natural.height();
    if (height < 0)
        height = natural.isEmpty() ? 0 : width * natural.height() / natural.width();
    return QSizeF(width, height).toSize();
}

QSize CustomImageView::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return boxSize() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize CustomImageView::minimumSizeHint() const
{
    if (m_options.height && m_options.width)
        return sizeHint();
    return QSize(0, 0);
}

BoxFit CustomImageView::effectiveFit() const
{
    if (m_options.fit)
        return *m_options.fit;
    if (m_showsFallback)
        return BoxFit::cover;
    switch (m_type) {
    case ImageType::svg:
        return BoxFit::contain;
    case ImageType::network:
        return BoxFit::scaleDown; // the image loader's own default
    case ImageType::png:
    case ImageType::file:
        return BoxFit::cover;
    }
    return BoxFit::cover;
}

QPixmap CustomImageView::composed(const QSize &box) const
{
    const qreal ratio = devicePixelRatioF();
    if (!m_cache.isNull() && m_cacheBox == box && qFuzzyCompare(m_cache.devicePixelRatio(), ratio))
        return m_cache;

    QImage canvas(box * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const Placement placement = place(naturalSize(), QSizeF(box), effectiveFit());
        painter.setClipRect(placement.clip);
        if (m_svg && m_svg->isValid())
            m_svg->render(&painter, placement.image);
        else if (!m_image.isNull())
            painter.drawImage(placement.image, m_image);
        if (m_options.color && !m_showsFallback) {
            painter.setClipping(false);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(QRectF(QPointF(0, 0), QSizeF(box)), *m_options.color);
        }
    }
    m_cache = QPixmap::fromImage(canvas);
    m_cacheBox = box;
    return m_cache;
}

void CustomImageView::paintEvent(QPaintEvent *)
{
    if (m_state == LoadState::loading)
        return;
    if (!m_svg && m_image.isNull())
        return; // an unreadable asset or file leaves the box empty
    const QRect box = contentsRect();
    if (box.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_options.radius && *m_options.radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(box), *m_options.radius, *m_options.radius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(box.topLeft(), composed(box.size()));
}

void CustomImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLoadingIndicator();
}

void CustomImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_options.alignment)
        KitLayout::alignInParent(this, *m_options.alignment);
}

void CustomImageView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange)
        placeLoadingIndicator();
}
