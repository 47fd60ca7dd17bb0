/*
 * Reads a controller's JSON command into plain strings and finds the page entry it names.
 */
#include "panel/page/externalcommand.h"

#include <QJsonValue>

namespace {

QString textOf(const QJsonObject &obj, const char *key, bool *present = nullptr)
{
    const QJsonValue value = obj.value(QLatin1String(key));
    if (present)
        *present = value.isString();
    return value.isString() ? value.toString() : QString();
}

} // namespace

ExternalCommand ExternalCommand::read(const QJsonObject &obj)
{
    ExternalCommand c;
    c.cmd = textOf(obj, "cmd");
    c.name = textOf(obj, "name");
    c.page = pageFileNameOf(textOf(obj, "page"));
    c.text = textOf(obj, "text", &c.hasText);
    c.url = textOf(obj, "url");
    c.title = textOf(obj, "title", &c.hasTitle);
    return c;
}

QString ExternalCommand::pageFileNameOf(const QString &page)
{
    // An empty name stays empty instead of turning into ".json"; "main" becomes "main.json".
    if (page.isEmpty() || page.endsWith(QLatin1String(".json")))
        return page;
    return page + QLatin1String(".json");
}

int ExternalCommand::findElement(const QVector<PageElementInfo> &elements) const
{
    for (int i = 0; i < elements.size(); ++i) {
        // The first entry of that name decides: if its widget is null the result is -1, even when
        // a later entry shares the name.
        if (elements.at(i).name == name)
            return elements.at(i).widget ? i : -1;
    }
    return -1;
}
