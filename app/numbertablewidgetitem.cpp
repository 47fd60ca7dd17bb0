/*
 * Compares two cells by number, so that "9" sorts before "10", which text order would reverse.
 */
#include "app/numbertablewidgetitem.h"

NumberTableWidgetItem::NumberTableWidgetItem(const QString &text, int type) : QTableWidgetItem(text, type) {}

NumberTableWidgetItem::~NumberTableWidgetItem() = default;

bool NumberTableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    return text().toInt() < other.text().toInt();
}
