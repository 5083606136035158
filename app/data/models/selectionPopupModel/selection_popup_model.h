#pragma once

#include <QString>

// One entry of a kit drop-down: its id and the title shown in the list.
struct SelectionPopupModel
{
    int id = 0;
    QString title;

    friend bool operator==(const SelectionPopupModel &, const SelectionPopupModel &) = default;
};
