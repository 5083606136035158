#include "presentation/training_graphics/tg_analytics_toolbar_view.h"

#include "presentation/training_graphics/tg_analytics_icons.h"
#include "presentation/training_graphics/tg_analytics_modal_sheet.h"
#include "presentation/training_graphics/tg_analytics_object_library_panel.h"
#include "presentation/training_graphics/tg_analytics_overlay.h"
#include "presentation/training_graphics/tg_analytics_painter.h"
#include "presentation/training_graphics/tg_analytics_toolbar.h"
#include "toolkit/dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int chipHeight = 30;
constexpr int rowMargin = 6;

const QColor chipInk(0x5B, 0x67, 0x60);
const QColor chipBorder(0xDD, 0xE4, 0xDF);
const QColor selectedFill(0xE1, 0xF4, 0xE7);
const QColor selectedBorder(0x8E, 0xD3, 0xA7);
const QColor selectedInk(0x0A, 0x5C, 0x31);
constexpr quint32 whiteSwatchBorder = 0xFFCAD5CF;

struct RowEntry
{
    const char16_t *key;
    TgAnalyticsIcon icon;
};

// The row in its order; labels, highlights and enabling come from the toolbar model.
const RowEntry chipEntries[] = {
    {u"select", TgAnalyticsIcon::pointer},        {u"freeDraw", TgAnalyticsIcon::squiggle},
    {u"arrow", TgAnalyticsIcon::arrowRight},      {u"circle", TgAnalyticsIcon::circle},
    {u"zone", TgAnalyticsIcon::square},           {u"text", TgAnalyticsIcon::text},
    {u"note", TgAnalyticsIcon::note},             {u"color", TgAnalyticsIcon::circle},
    {u"width", TgAnalyticsIcon::lineStraight},    {u"normal", TgAnalyticsIcon::lineStraight},
    {u"dashed", TgAnalyticsIcon::dots},           {u"wavy", TgAnalyticsIcon::waves},
    {u"zigzag", TgAnalyticsIcon::zigzag},         {u"objects", TgAnalyticsIcon::category},
    {u"smaller", TgAnalyticsIcon::minus},         {u"larger", TgAnalyticsIcon::plus},
    {u"rotateLeft", TgAnalyticsIcon::rotateLeft}, {u"rotateRight", TgAnalyticsIcon::rotateRight},
    {u"undo", TgAnalyticsIcon::undo},             {u"redo", TgAnalyticsIcon::redo},
    {u"delete", TgAnalyticsIcon::trash},          {u"clear", TgAnalyticsIcon::clearLayers},
};

QString objectNameOf(const QString &key)
{
    return u"tgAnalyticsToolbar_"_qs + key;
}

QFont chipFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A tool, line kind, objects or action chip: icon and label in a rounded pill. A highlighted
// chip (shown as checked) is green; a disabled one is dimmed and ignores clicks. Only the
// controller decides the highlight: a click does not toggle it.
class ToolChip : public QAbstractButton
{
public:
    ToolChip(TgAnalyticsIcon icon, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(icon)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(chipHeight);
        setFont(chipFont(font()));
        setCheckable(true);
    }

    void setHighlighted(bool highlighted)
    {
        if (highlighted == isChecked())
            return;
        setChecked(highlighted);
        update();
    }

    QSize sizeHint() const override
    {
        return QSize(10 + 16 + 6 + fontMetrics().horizontalAdvance(text()) + 12, chipHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.38);
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool highlighted = isChecked();
        painter.setPen(QPen(highlighted ? selectedBorder : chipBorder, 1));
        painter.setBrush(highlighted ? selectedFill : QColor(Qt::white));
        painter.drawRoundedRect(pill, 10, 10);
        const QColor ink = highlighted ? selectedInk : chipInk;
        TgAnalyticsIcons::paint(painter, m_icon, QRectF(10, (height() - 16) / 2.0, 16, 16), ink);
        painter.setPen(ink);
        painter.drawText(QRectF(32, 0, width() - 38, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

    void nextCheckState() override {}

private:
    TgAnalyticsIcon m_icon;
};

// The colour and width buttons: a preview of the current style, then a label.
class StyleButton : public QAbstractButton
{
public:
    enum class Preview { swatch, stroke };

    StyleButton(Preview preview, QWidget *parent)
        : QAbstractButton(parent)
        , m_preview(preview)
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(chipHeight);
        setFont(chipFont(font()));
    }

    void setStyleValues(TgColor color, double width)
    {
        if (color == m_color && width == m_width)
            return;
        m_color = color;
        m_width = width;
        update();
    }
    TgColor color() const { return m_color; }

    QSize sizeHint() const override
    {
        return QSize(10 + previewWidth() + 6 + fontMetrics().horizontalAdvance(text()) + 12, chipHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(chipBorder, 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QRectF box(10, (height() - 15) / 2.0, previewWidth(), 15);
        if (m_preview == Preview::swatch) {
            // A white swatch keeps a grey edge so it stays visible.
            const QColor border = QColor::fromRgba(m_color == 0xFFFFFFFF ? whiteSwatchBorder : 0xFFFFFFFF);
            painter.setPen(QPen(border, 2));
            painter.setBrush(QColor::fromRgba(m_color));
            painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        } else {
            painter.save();
            painter.translate(box.topLeft());
            TgStrokePreviewPainter(m_color, m_width).paint(painter, box.size());
            painter.restore();
        }
        painter.setPen(chipInk);
        painter.drawText(QRectF(box.right() + 6, 0, width() - box.right() - 12, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    int previewWidth() const { return m_preview == Preview::swatch ? 15 : 18; }

    Preview m_preview;
    TgColor m_color = 0;
    double m_width = 0;
};

QIcon swatchIcon(quint32 color)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(whiteSwatchBorder), 1));
    painter.setBrush(QColor::fromRgba(color));
    painter.drawEllipse(QRectF(0.5, 0.5, 17, 17));
    painter.end();
    return QIcon(pixmap);
}

QIcon strokeIcon(TgColor color, double width)
{
    QPixmap pixmap(48, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    TgStrokePreviewPainter(color, width).paint(painter, QSizeF(48, 20));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

TgAnalyticsToolbar::TgAnalyticsToolbar(TgAnalyticsOverlayController *controller, QString teamName,
                                       QList<QVariantMap> players, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_teamName(std::move(teamName))
    , m_players(std::move(players))
{
    setObjectName(QStringLiteral("tgAnalyticsToolbar"));
    buildRow();
    if (m_controller)
        connect(m_controller, &TgAnalyticsOverlayController::changed, this, &TgAnalyticsToolbar::refresh);
    refresh();
}

TgAnalyticsToolbar::~TgAnalyticsToolbar() = default;

TgAnalyticsOverlayController *TgAnalyticsToolbar::controller() const
{
    return m_controller;
}

void TgAnalyticsToolbar::setTeam(QString teamName, QList<QVariantMap> players)
{
    m_teamName = std::move(teamName);
    m_players = std::move(players);
}

void TgAnalyticsToolbar::buildRow()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("tgAnalyticsToolbarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #tgAnalyticsToolbarRow { background: transparent; }"));

    m_row = new QWidget(scroll);
    m_row->setObjectName(QStringLiteral("tgAnalyticsToolbarRow"));
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(rowMargin, rowMargin, rowMargin, rowMargin);
    row->setSpacing(6);
    for (const RowEntry &entry : chipEntries) {
        const QString key = QString::fromUtf16(entry.key);
        QAbstractButton *button = nullptr;
        if (key == u"color") {
            button = new StyleButton(StyleButton::Preview::swatch, m_row);
            button->setToolTip(QStringLiteral("Цвет"));
        } else if (key == u"width") {
            button = new StyleButton(StyleButton::Preview::stroke, m_row);
            button->setToolTip(QStringLiteral("Толщина линии"));
        } else {
            button = new ToolChip(entry.icon, m_row);
        }
        button->setObjectName(objectNameOf(key));
        connect(button, &QAbstractButton::clicked, this, [this, key] { activate(key); });
        row->addWidget(button);
        m_items.insert(key, button);
    }
    auto *badge = new QLabel(m_row);
    badge->setObjectName(objectNameOf(u"count"_qs));
    badge->setStyleSheet(QStringLiteral("background: #17201B; color: white; border-radius: 10px;"
                                        " padding: 3px 10px; font-size: 12px; font-weight: 700;"));
    row->addWidget(badge);
    m_items.insert(u"count"_qs, badge);
    row->addStretch(1);
    scroll->setWidget(m_row);

    m_colorMenu = new QMenu(this);
    m_colorMenu->setObjectName(QStringLiteral("tgAnalyticsColorMenu"));
    connect(m_colorMenu, &QMenu::aboutToShow, this, &TgAnalyticsToolbar::fillColorMenu);
    m_widthMenu = new QMenu(this);
    m_widthMenu->setObjectName(QStringLiteral("tgAnalyticsWidthMenu"));
    connect(m_widthMenu, &QMenu::aboutToShow, this, &TgAnalyticsToolbar::fillWidthMenu);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setFixedHeight(chipHeight + 2 * rowMargin + scroll->horizontalScrollBar()->sizeHint().height());
}

void TgAnalyticsToolbar::refresh()
{
    if (!m_controller) {
        for (QWidget *widget : std::as_const(m_items))
            widget->setEnabled(false);
        return;
    }
    QSet<QString> present;
    for (const TgAnalyticsToolbarItem &entry : TgAnalyticsToolbarModel::items(*m_controller)) {
        QWidget *widget = m_items.value(entry.key);
        if (!widget)
            continue;
        present.insert(entry.key);
        widget->setEnabled(entry.enabled);
        widget->setAccessibleName(entry.label);
        if (auto *badge = qobject_cast<QLabel *>(widget)) {
            badge->setText(entry.label);
        } else if (auto *button = static_cast<QAbstractButton *>(widget); button->text() != entry.label) {
            button->setText(entry.label);
            button->updateGeometry();
        }
        if (auto *chip = dynamic_cast<ToolChip *>(widget))
            chip->setHighlighted(entry.highlighted);
        else if (auto *style = dynamic_cast<StyleButton *>(widget))
            style->setStyleValues(m_controller->drawColor(), m_controller->strokeWidth());
    }
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        it.value()->setVisible(present.contains(it.key()));
}

void TgAnalyticsToolbar::activate(const QString &key)
{
    if (!m_controller)
        return;
    if (key == u"color") {
        QWidget *button = m_items.value(key);
        m_colorMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    } else if (key == u"width") {
        QWidget *button = m_items.value(key);
        m_widthMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    } else if (key == u"objects") {
        openObjectLibrary();
    } else if (key == u"clear") {
        confirmClear();
    } else {
        TgAnalyticsToolbarModel::activate(*m_controller, key);
    }
}

void TgAnalyticsToolbar::fillColorMenu()
{
    m_colorMenu->clear();
    for (const auto &[color, name] : TgAnalyticsToolbarTexts::palette()) {
        QAction *action = m_colorMenu->addAction(swatchIcon(color), name);
        action->setObjectName(u"tgAnalyticsColor_"_qs + QString::number(color, 16).toUpper());
        connect(action, &QAction::triggered, this, [this, color] {
            if (m_controller)
                m_controller->setDrawColor(color);
        });
    }
}

void TgAnalyticsToolbar::fillWidthMenu()
{
    m_widthMenu->clear();
    if (!m_controller)
        return;
    const TgColor color = m_controller->drawColor();
    const double current = m_controller->strokeWidth();
    for (const double width : TgAnalyticsToolbarTexts::strokeWidths()) {
        QAction *action = m_widthMenu->addAction(strokeIcon(color, width), TgAnalyticsToolbarTexts::widthLabel(width));
        action->setObjectName(u"tgAnalyticsWidth_"_qs + QString::number(width));
        action->setCheckable(true);
        action->setChecked(TgAnalyticsToolbarTexts::isCurrentWidth(current, width));
        connect(action, &QAction::triggered, this, [this, width] {
            if (m_controller)
                m_controller->setStrokeWidth(width);
        });
    }
}

void TgAnalyticsToolbar::openObjectLibrary()
{
    if (m_librarySheet && !m_librarySheet->isDismissing())
        return;
    auto *panel = new TgAnalyticsObjectLibraryPanel(m_teamName, m_players);
    TgAnalyticsModalSheet *sheet = TgAnalyticsModalSheet::open(this, panel, QStringLiteral("Закрыть библиотеку объектов"),
                                                               &TgAnalyticsObjectLibraryPanel::placement);
    m_librarySheet = sheet;
    const QPointer<TgAnalyticsOverlayController> controller = m_controller;
    connect(panel, &TgAnalyticsObjectLibraryPanel::closeRequested, sheet, &TgAnalyticsModalSheet::dismiss);
    connect(panel, &TgAnalyticsObjectLibraryPanel::picked, sheet, [sheet, controller](const TgAnalyticsObjectSpec &spec) {
        sheet->dismiss();
        if (controller)
            controller->setStampObject(spec);
    });
}

QCoro::Task<> TgAnalyticsToolbar::confirmClear()
{
    QPointer guard(this);
    // Built before the await: temporaries inside an awaited call are not safe with this compiler.
    toolkit::ConfirmOptions options;
    options.title = QString::fromUtf16(TgAnalyticsToolbarTexts::clearTitle);
    options.text = QString::fromUtf16(TgAnalyticsToolbarTexts::clearText);
    options.confirmText = QString::fromUtf16(TgAnalyticsToolbarTexts::clearConfirm);
    options.cancelText = QString::fromUtf16(TgAnalyticsToolbarTexts::clearCancel);
    options.destructive = true;
    const bool confirmed = co_await toolkit::Dialogs::confirm(this, options);
    if (!guard || !confirmed || !m_controller)
        co_return;
    TgAnalyticsToolbarModel::activate(*m_controller, u"clear"_qs, true);
}
