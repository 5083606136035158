#pragma once

#include "presentation/innovation/innovation_entry_texts.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

// The detail of one history entry: the title, its lines as plain text and, for a plan, the
// plan's text under a divider.
class InnovationDetailView : public QWidget
{
    Q_OBJECT

public:
    explicit InnovationDetailView(const innovation_texts::Detail &detail, QWidget *parent = nullptr);
};

class InnovationDetailSheet
{
public:
    // Shows the detail in a bottom sheet over `anchor` and completes when it is closed. A plan
    // opens at 60 % of the window's height and is dragged between 40 % and 90 %; the others
    // take their content's height.
    static QCoro::Task<> show(QWidget *anchor, InnovationKind kind, innovation_texts::Detail detail);
};
