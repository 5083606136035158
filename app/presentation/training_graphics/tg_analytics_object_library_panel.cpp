#include "presentation/training_graphics/tg_analytics_object_library_panel.h"

#include "presentation/training_graphics/tg_analytics_assets.h"
#include "presentation/training_graphics/tg_analytics_icons.h"
#include "presentation/training_graphics/tg_analytics_stamp_picture.h"
#include "widgets/custom_image_view.h"
#include "widgets/kit_text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor ink(0x17, 0x20, 0x1B);
const QColor muted(0x5B, 0x67, 0x60);
const QColor green(0x0D, 0x7B, 0x42);
constexpr quint32 defaultRing = 0xFF00A750;
constexpr quint32 defaultIconColor = 0xFF0D7B42;
constexpr int gridSpacing = 9;
constexpr int chipHeight = 34;
constexpr int avatarDisc = 54;

TgAnalyticsIcon iconForAsset(const QString &asset)
{
    if (asset.contains(u"ball"))
        return TgAnalyticsIcon::football;
    if (asset.contains(u"cone"))
        return TgAnalyticsIcon::cone;
    if (asset.contains(u"goal"))
        return TgAnalyticsIcon::goalNet;
    if (asset.contains(u"dummy"))
        return TgAnalyticsIcon::figure;
    return TgAnalyticsIcon::filledCircle;
}

bool isPlayerToken(const QString &asset)
{
    const std::optional<TgAnalyticsAssets::ParsedAddress> address = TgAnalyticsAssets::parseAddress(asset);
    return address && address->host == u"player-avatar";
}

// A one-line label that cuts its text with an ellipsis to the width it is given.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(QString text, QWidget *parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setAccessibleName(m_full);
        setMinimumWidth(1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel::setText(m_full);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(1, width())));
    }

private:
    QString m_full;
};

// The picture of a record: the board image itself, a player token (photo or number in a
// ringed disc) or the icon of a prop.
class ObjectThumb : public QWidget
{
public:
    ObjectThumb(const TgAnalyticsObjectSpec &spec, QWidget *parent)
        : QWidget(parent)
        , m_spec(spec)
        , m_player(isPlayerToken(spec.asset))
    {
        setObjectName(QStringLiteral("tgAnalyticsObjectThumb"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!m_player)
            return;
        const QString avatar = TgAnalyticsAssets::queryValue(spec.asset, u"avatar"_qs).value_or(QString());
        if (avatar.isEmpty())
            return;
        CustomImageView::Options options;
        options.fit = BoxFit::cover;
        m_photo = new CustomImageView(avatar, options, this);
        m_photo->setObjectName(QStringLiteral("tgAnalyticsObjectPhoto"));
        m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A photo that does not load leaves the number or name showing.
        connect(m_photo, &CustomImageView::loadStateChanged, this, [this](CustomImageView::LoadState state) {
            if (state == CustomImageView::LoadState::failed)
                m_photo->hide();
        });
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (!m_photo)
            return;
        const QRectF disc = discRect();
        const double inner = disc.width() - 6;
        m_photo->setGeometry(QRectF(disc.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner)).toRect());
        CustomImageView::Options options = m_photo->options();
        options.radius = inner / 2;
        options.width = inner;
        options.height = inner;
        m_photo->setOptions(options);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        if (TgAnalyticsAssets::isBundleStamp(m_spec.asset)) {
            TgAnalyticsStampPicture::of(m_spec.asset)
                ->paint(painter, area, QColor::fromRgba(m_spec.color.value_or(defaultIconColor)));
        } else if (m_player) {
            paintPlayer(painter);
        } else {
            const double side = std::min({48.0, area.width(), area.height()});
            TgAnalyticsIcons::paint(painter, iconForAsset(m_spec.asset),
                                    QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                                    QColor::fromRgba(m_spec.color.value_or(defaultIconColor)));
        }
    }

private:
    QRectF discRect() const
    {
        const double side = std::min({double(avatarDisc), double(width()), double(height())});
        return QRectF(QRectF(rect()).center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }

    void paintPlayer(QPainter &painter)
    {
        const QRectF disc = discRect();
        painter.setPen(QPen(QColor::fromRgba(m_spec.color.value_or(defaultRing)), 3));
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
        QString label = TgAnalyticsAssets::queryValue(m_spec.asset, u"number"_qs).value_or(QString());
        if (label.isEmpty())
            label = TgAnalyticsAssets::queryValue(m_spec.asset, u"name"_qs).value_or(QString());
        if (label.isEmpty())
            label = QStringLiteral("P");
        QFont font = this->font();
        font.setBold(true);
        font.setPixelSize(std::max(8, int(disc.height() * 0.3)));
        painter.setFont(font);
        painter.setPen(ink);
        const QString shown = QFontMetricsF(font).elidedText(label, Qt::ElideRight, disc.width() - 8);
        painter.drawText(disc, Qt::AlignCenter, shown);
    }

    TgAnalyticsObjectSpec m_spec;
    bool m_player;
    CustomImageView *m_photo = nullptr;
};

// One record of the grid: a light tile with the picture above its label and subtitle.
class ObjectCard : public QAbstractButton
{
public:
    ObjectCard(const TgAnalyticsObjectSpec &spec, QWidget *parent)
        : QAbstractButton(parent)
        , m_spec(spec)
        , m_thumb(new ObjectThumb(spec, this))
    {
        setObjectName(QStringLiteral("tgAnalyticsObjectCard"));
        setAccessibleName(spec.label);
        setProperty("asset", spec.asset);
        setCursor(Qt::PointingHandCursor);
        m_labelFont = font();
        m_labelFont.setPixelSize(12);
        m_labelFont.setWeight(QFont::Bold);
        m_subtitleFont = font();
        m_subtitleFont.setPixelSize(11);
    }

    const TgAnalyticsObjectSpec &spec() const { return m_spec; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRectF thumb = thumbArea();
        m_thumb->setGeometry(thumb.toRect());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(underMouse() ? QColor(0x8E, 0xD3, 0xA7) : QColor(0xE3, 0xEA, 0xE5), 1));
        painter.setBrush(QColor(0xF6, 0xF9, 0xF7));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

        const double textWidth = width() - 2 * padding;
        double y = thumbArea().bottom() + 6;
        painter.setFont(m_labelFont);
        painter.setPen(ink);
        const QFontMetricsF labelMetrics(m_labelFont);
        for (const QString &line : KitText::elidedLines(m_spec.label, m_labelFont, textWidth, 2)) {
            painter.drawText(QRectF(padding, y, textWidth, labelMetrics.height()), Qt::AlignHCenter | Qt::AlignTop, line);
            y += labelMetrics.lineSpacing();
        }
        if (!m_spec.subtitle.isEmpty()) {
            painter.setFont(m_subtitleFont);
            painter.setPen(muted);
            const QFontMetricsF metrics(m_subtitleFont);
            painter.drawText(QRectF(padding, y, textWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignTop,
                             metrics.elidedText(m_spec.subtitle, Qt::ElideRight, textWidth));
        }
    }

private:
    static constexpr double padding = 8;

    QRectF thumbArea() const
    {
        const double textHeight = 2 * QFontMetricsF(m_labelFont).lineSpacing()
            + (m_spec.subtitle.isEmpty() ? 0 : QFontMetricsF(m_subtitleFont).lineSpacing()) + 6;
        return QRectF(padding, padding, width() - 2 * padding, std::max(0.0, height() - 2 * padding - textHeight));
    }

    TgAnalyticsObjectSpec m_spec;
    ObjectThumb *m_thumb;
    QFont m_labelFont;
    QFont m_subtitleFont;
};

} // namespace

// The cards in rows: three columns from 480 wide, else two, with a fixed aspect per cell.
class TgAnalyticsObjectLibraryPanel::Grid : public QWidget
{
public:
    explicit Grid(TgAnalyticsObjectLibraryPanel *panel)
        : QWidget(nullptr)
        , m_panel(panel)
    {
        setObjectName(QStringLiteral("tgAnalyticsObjectGrid"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setObjects(const QList<TgAnalyticsObjectSpec> &objects)
    {
        qDeleteAll(m_cards);
        m_cards.clear();
        for (const TgAnalyticsObjectSpec &spec : objects) {
            auto *card = new ObjectCard(spec, this);
            connect(card, &QAbstractButton::clicked, m_panel, [panel = m_panel, spec] { Q_EMIT panel->picked(spec); });
            card->show();
            m_cards.append(card);
        }
        updateGeometry();
        layOut();
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const Cells cells = cellsFor(width);
        const qsizetype rows = (m_cards.size() + cells.columns - 1) / cells.columns;
        return rows == 0 ? 0 : int(rows * cells.height + (rows - 1) * gridSpacing);
    }

    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

protected:
    void resizeEvent(QResizeEvent *) override { layOut(); }

private:
    struct Cells
    {
        int columns;
        double width;
        double height;
    };

    static Cells cellsFor(int width)
    {
        const int columns = width >= 480 ? 3 : 2;
        const double ratio = columns == 3 ? 1.08 : 1.25;
        const double cellWidth = std::max(1.0, (width - (columns - 1) * gridSpacing) / double(columns));
        return {columns, cellWidth, cellWidth / ratio};
    }

    void layOut()
    {
        const Cells cells = cellsFor(width());
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            const qsizetype row = i / cells.columns;
            const qsizetype column = i % cells.columns;
            m_cards.at(i)->setGeometry(QRectF(column * (cells.width + gridSpacing), row * (cells.height + gridSpacing),
                                              cells.width, cells.height)
                                           .toRect());
        }
    }

    TgAnalyticsObjectLibraryPanel *m_panel;
    QList<ObjectCard *> m_cards;
};

TgAnalyticsObjectLibraryPanel::TgAnalyticsObjectLibraryPanel(QString teamName, QList<QVariantMap> players,
                                                             QWidget *parent)
    : QFrame(parent)
    , m_objects(TgAnalyticsObjectLibrary::objects(players))
    , m_category(TgAnalyticsObjectLibrary::allCategory)
{
    setObjectName(QStringLiteral("tgAnalyticsObjectLibraryPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#tgAnalyticsObjectLibraryPanel { background: white; border: 1px solid #DDE4DF; border-radius: 20px; }"
        "#tgAnalyticsObjectLibraryTitle { color: #17201B; font-weight: 800; font-size: 16px; }"
        "#tgAnalyticsObjectLibrarySubtitle { color: #5B6760; font-size: 12px; }"
        "#tgAnalyticsObjectSearch { border: 1px solid #DDE4DF; border-radius: 12px; padding: 6px 8px;"
        " font-size: 14px; background: #F6F9F7; }"
        "QPushButton#tgAnalyticsObjectCategory { border: 1px solid #DDE4DF; border-radius: 16px; padding: 0 14px;"
        " background: white; color: #5B6760; font-size: 13px; }"
        "QPushButton#tgAnalyticsObjectCategory:checked { background: #E1F4E7; border-color: #8ED3A7;"
        " color: #0A5C31; font-weight: 700; }"
        "#tgAnalyticsObjectEmpty { color: #5B6760; font-size: 14px; }"
        "QScrollArea { background: transparent; }"
        "#tgAnalyticsObjectGrid, #tgAnalyticsObjectCategoryRow { background: transparent; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout();
    header->setSpacing(12);
    auto *tile = new QLabel(this);
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(TgAnalyticsIcons::icon(TgAnalyticsIcon::category, green, 22).pixmap(22, 22));
    tile->setStyleSheet(QStringLiteral("background: #E1F4E7; border-radius: 12px;"));
    header->addWidget(tile);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Объекты Rovuzedu Davudure"), this);
    title->setObjectName(QStringLiteral("tgAnalyticsObjectLibraryTitle"));
    m_subtitle = new ElidedLabel(TgAnalyticsObjectLibrary::subtitleForTeam(teamName), this);
    m_subtitle->setObjectName(QStringLiteral("tgAnalyticsObjectLibrarySubtitle"));
    titles->addWidget(title);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("tgAnalyticsObjectLibraryClose"));
    close->setToolTip(QStringLiteral("Закрыть"));
    close->setAccessibleName(QStringLiteral("Закрыть"));
    close->setIcon(TgAnalyticsIcons::icon(TgAnalyticsIcon::close, ink, 18));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &TgAnalyticsObjectLibraryPanel::closeRequested);
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("tgAnalyticsObjectSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск игрока или объекта"));
    m_search->addAction(TgAnalyticsIcons::icon(TgAnalyticsIcon::search, muted, 16), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &TgAnalyticsObjectLibraryPanel::refilter);
    layout->addWidget(m_search);

    auto *chipScroll = new QScrollArea(this);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *chipRow = new QWidget(chipScroll);
    chipRow->setObjectName(QStringLiteral("tgAnalyticsObjectCategoryRow"));
    auto *chips = new QHBoxLayout(chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    m_chips = new QButtonGroup(this);
    m_chips->setExclusive(true);
    for (const QString &category : TgAnalyticsObjectLibrary::categories(m_objects)) {
        auto *chip = new QPushButton(category, chipRow);
        chip->setObjectName(QStringLiteral("tgAnalyticsObjectCategory"));
        chip->setCheckable(true);
        chip->setChecked(category == m_category);
        chip->setFixedHeight(chipHeight);
        chip->setCursor(Qt::PointingHandCursor);
        m_chips->addButton(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    connect(m_chips, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *chip) { setSelectedCategory(chip->text()); });
    chipScroll->setWidget(chipRow);
    chipScroll->setFixedHeight(chipHeight + chipScroll->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(chipScroll);

    m_gridScroll = new QScrollArea(this);
    m_gridScroll->setFrameShape(QFrame::NoFrame);
    m_gridScroll->setWidgetResizable(true);
    m_gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new Grid(this);
    m_gridScroll->setWidget(m_grid);
    layout->addWidget(m_gridScroll, 1);

    m_empty = new QLabel(QStringLiteral("Ничего не найдено"), this);
    m_empty->setObjectName(QStringLiteral("tgAnalyticsObjectEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);

    refilter();
}

void TgAnalyticsObjectLibraryPanel::setSelectedCategory(const QString &category)
{
    for (QAbstractButton *chip : m_chips->buttons())
        chip->setChecked(chip->text() == category);
    if (category == m_category)
        return;
    m_category = category;
    refilter();
}

QString TgAnalyticsObjectLibraryPanel::query() const
{
    return m_search->text();
}

QRect TgAnalyticsObjectLibraryPanel::placement(const QSize &window, const QWidget &)
{
    const int width = std::clamp(window.width() - 20, 300, 590);
    const int height = std::clamp(window.height() - 24, 260, 760);
    const int top = std::max(12, (window.height() - height) / 2);
    return QRect(window.width() - 12 - width, top, width, height);
}

void TgAnalyticsObjectLibraryPanel::refilter()
{
    m_visible = TgAnalyticsObjectLibrary::filter(m_objects, m_category, m_search->text());
    m_grid->setObjects(m_visible);
    m_gridScroll->setVisible(!m_visible.isEmpty());
    m_empty->setVisible(m_visible.isEmpty());
}
