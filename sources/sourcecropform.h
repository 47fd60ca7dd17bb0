#pragma once

#include <QCoreApplication>

class SourceCropController;

namespace Ui {
class SourceCropPanel;
}

// What the crop dialog and the crop pop-up share on their one form: the
// margin fields (0 to 999, starting at "0") and the apply and restore
// buttons with their refusals.
class SourceCropForm
{
    Q_DECLARE_TR_FUNCTIONS(SourceCropForm)
public:
    static void setUp(Ui::SourceCropPanel *ui);
    // Sends the crop of the four fields (an empty field counts as 0), or
    // shows why it is not sent.
    static void submit(Ui::SourceCropPanel *ui, SourceCropController *controller);
};
