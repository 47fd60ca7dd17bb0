#pragma once

#include <QVector>

#include "panel/commands/cmdmessagenode.h"

class QJsonObject;

// The command lists of a page element's object, read the same way for the
// page and its pop-ups. Each reader appends the valid entries of its two keys
// to the two lists (a missing or non-array key leaves its list as it was).
// An entry lacking "ip", "data", "protocol", "port" or "ms" in their JSON
// types is skipped silently; one whose data, URL or port cannot be sent as
// written is skipped with a warning that names the element.

// "on_cmd_data_list" and "off_cmd_data_list", data converted by "data_type".
void readCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &onList, QVector<CmdMessageNode> &offList);
// "select_cmd_data_list" and "unselect_cmd_data_list", converted the same way.
void readSelectCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &selectList,
                        QVector<CmdMessageNode> &unselectList);
// The on and off lists of matrix buttons: data kept as text with its data type,
// converted once the button has filled in its placeholders.
void readMatrixCmdLists(const QJsonObject &element, QVector<CmdMessageNode> &onList,
                        QVector<CmdMessageNode> &offList);
