#include "widgets/custom_drop_down.h"

#include "core/utils/size_utils.h"
#include "theme/app_decoration.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QStyle>

namespace {

QString rgb(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

CustomDropDown::CustomDropDown(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_items(options.items)
    , m_onChanged(options.onChanged)
    , m_icon(options.icon)
{
    setObjectName(QStringLiteral("customDropDown"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const PrimaryColors colors = appTheme();
    const QColor fill = colors.textfieldFillColor();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(options.margin);

    m_comboBox = new QComboBox(this);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_comboBox);

    // The field's own style, with the entries' style over it where the entry sets a property.
    TextStyle fieldStyle;
    fieldStyle.fontFamily = QStringLiteral("Outfit");
    fieldStyle.fontSize = ResponsiveExtension::adaptSize(16);
    fieldStyle.fontWeight = 400;
    fieldStyle.color = colors.black900();
    const TextStyle entryStyle = theme().textTheme.bodyLarge.withColor(colors.black900());
    fieldStyle.merge(entryStyle).applyTo(m_comboBox);

    // The hint shows in its own colour until an item is picked; the style sheet follows a
    // property, since a styled combo box draws its placeholder in the text colour.
    const QColor hint = CustomTextStyles::bodyLargeGray600().color.value_or(colors.gray600());
    const int iconRoom = m_icon ? m_icon->sizeHint().width() : 0;
    m_comboBox->setStyleSheet(
        QStringLiteral("QComboBox { background-color: %1; border: %2px solid %1; border-radius: %3px; "
                       "padding: %4px %5px %6px %7px; color: %8; }"
                       "QComboBox[hintShown=\"true\"] { color: %9; }"
                       "QComboBox::drop-down { width: 0px; border: none; }"
                       "QComboBox::down-arrow { image: none; width: 0px; height: 0px; }")
            .arg(rgb(fill))
            .arg(ResponsiveExtension::h(1), 0, 'f', 2)
            .arg(BorderRadiusStyle::roundedBorder16(), 0, 'f', 2)
            .arg(qRound(ResponsiveExtension::v(16)))
            .arg(iconRoom)
            .arg(qRound(ResponsiveExtension::v(16)))
            .arg(qRound(ResponsiveExtension::h(16)))
            .arg(rgb(colors.black900()), rgb(hint)));

    auto *model = new QStandardItemModel(m_comboBox);
    for (const SelectionPopupModel &item : std::as_const(m_items)) {
        auto *entry = new QStandardItem(item.title);
        entry->setEditable(false);
        entry->setFont(entryStyle.font(m_comboBox->font()));
        entry->setForeground(entryStyle.color.value_or(colors.black900()));
        entry->setToolTip(item.title);
        model->appendRow(entry);
    }
    m_comboBox->setModel(model);
    m_comboBox->view()->setTextElideMode(Qt::ElideRight);
    m_comboBox->setPlaceholderText(options.hintText);
    m_comboBox->setCurrentIndex(-1);
    showHintStyle(true);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, [this](int index) { showHintStyle(index < 0); });

    if (m_icon) {
        auto *overlay = new QHBoxLayout(m_comboBox);
        overlay->setContentsMargins(0, 0, 0, 0);
        overlay->addStretch(1);
        m_icon->setParent(m_comboBox);
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay->addWidget(m_icon, 0, Qt::AlignVCenter);
    }

    connect(m_comboBox, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_items.size())
            return;
        const SelectionPopupModel &item = m_items.at(index);
        if (m_onChanged)
            m_onChanged(item);
        Q_EMIT changed(item);
    });
}

void CustomDropDown::showHintStyle(bool shown)
{
    if (m_comboBox->property("hintShown").toBool() == shown && m_comboBox->property("hintShown").isValid())
        return;
    m_comboBox->setProperty("hintShown", shown);
    m_comboBox->style()->unpolish(m_comboBox);
    m_comboBox->style()->polish(m_comboBox);
    m_comboBox->update();
}

std::optional<SelectionPopupModel> CustomDropDown::currentItem() const
{
    const int index = m_comboBox->currentIndex();
    if (index < 0 || index >= m_items.size())
        return std::nullopt;
    return m_items.at(index);
}

void CustomDropDown::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusAsked) {
        m_focusAsked = true;
        m_comboBox->setFocus(Qt::OtherFocusReason);
    }
}
