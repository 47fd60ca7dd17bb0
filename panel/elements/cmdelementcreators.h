#pragma once

#include <QJsonObject>

#include "panel/elements/cmdfeedbackgate.h"

class PageCreatorTable;
class PageWidget;

// The creators of the command and matrix elements of a page: command
// buttons, relative command buttons, command switches and sliders, matrix
// buttons and the matrix division and page buttons.
namespace CmdElementCreators {

void addTo(PageCreatorTable &table);

void createCmdButton(PageWidget &page, const QJsonObject &element);
void createCmdRelativeButton(PageWidget &page, const QJsonObject &element);
void createCmdStatusButton(PageWidget &page, const QJsonObject &element);
void createCmdProgress(PageWidget &page, const QJsonObject &element);
void createMatrixButton(PageWidget &page, const QJsonObject &element);
void createMatrixDivBtn(PageWidget &page, const QJsonObject &element);
void createMatrixPageBtn(PageWidget &page, const QJsonObject &element);

// The same two elements on a pop-up page: no feedback binding, and no
// stored state of the page consulted. A command button starts unselected;
// a switch starts from the outside-control value under its name.
void createPopupCmdButton(PageWidget &page, const QJsonObject &element);
void createPopupCmdStatusButton(PageWidget &page, const QJsonObject &element);

// The element's "feedback" object as a binding; all zero (unbound) when
// the element has no valid one.
FeedBackBinding readFeedback(const QJsonObject &element);

} // namespace CmdElementCreators
