#pragma once

#include "app/commonstackedwidget.h"

// The page stack of a control-panel page's source tab (the source tree and
// the preview list): searches go to the current page, a page index past the
// end is ignored, and without a colour the stack paints nothing visible.
class SourceStackedWidget : public CommonStackedWidget
{
    Q_OBJECT
public:
    explicit SourceStackedWidget(QWidget *parent = nullptr);
    ~SourceStackedWidget() override;
};
