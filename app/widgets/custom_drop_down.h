#pragma once

#include "data/models/selectionPopupModel/selection_popup_model.h"

#include <QList>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

// The kit drop-down: a filled, rounded field that shows `hintText` until the user picks
// one of `items`, then the picked title. Picking runs `onChanged` with that item. It takes
// the keyboard focus when first shown.
class CustomDropDown : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        QMargins margin;
        QWidget *icon = nullptr; // the opening arrow, drawn at the field's end
        QString hintText;
        QList<SelectionPopupModel> items;
        std::function<void(const SelectionPopupModel &)> onChanged;
    };

    explicit CustomDropDown(const Options &options, QWidget *parent = nullptr);

    const QList<SelectionPopupModel> &items() const { return m_items; }
    // The picked item, or nothing while the hint shows.
    std::optional<SelectionPopupModel> currentItem() const;
    void setOnChanged(std::function<void(const SelectionPopupModel &)> onChanged) { m_onChanged = std::move(onChanged); }

    QComboBox *comboBox() const { return m_comboBox; }
    QWidget *icon() const { return m_icon; }

Q_SIGNALS:
    void changed(const SelectionPopupModel &item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showHintStyle(bool shown);

    QList<SelectionPopupModel> m_items;
    std::function<void(const SelectionPopupModel &)> m_onChanged;
    QComboBox *m_comboBox = nullptr;
    QWidget *m_icon = nullptr;
    bool m_focusAsked = false;
};
