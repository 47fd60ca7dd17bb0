/*
 * Keeps the source roles of a tree item in plain fields behind the usual data() and setData()
 * interface. Both methods ask ownRole() first: roles it claims go to the fields, and everything
 * else, such as text and icons, goes to QTreeWidgetItem. The group flag decides which id field is
 * used and whether the source fields can be read.
 */
#include "sources/sourcetreeitem.h"

namespace {
template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromUtf8(field, int(qstrnlen(field, N)));
}

// The claimed roles have the offsets 0 to 2 and 10 to 18 from Qt::UserRole. Offset 5 lies inside
// the outer range but in neither block, so it is stored by the base class.
bool ownRole(int column, int role)
{
    return column == 0 && role >= SourceTreeItem::IdRole && role <= SourceTreeItem::FpsRole
           && (role <= SourceTreeItem::SortRole || role >= SourceTreeItem::NameRole);
}
} // namespace

SourceTreeItem::SourceTreeItem(const SQLiteDB::SourceGroupInfo &group)
    : m_group(true), m_groupId(int(group.id))
{
    setText(0, group.name);
}

SourceTreeItem::SourceTreeItem(const DataSSV_Source_DevInfo &source)
    : m_sourceId(fieldText(source.id)),
      m_sort(source.sort),
      m_name(fieldText(source.name)),
      m_ip(fieldText(source.ip)),
      m_mainUrl(fieldText(source.media_url)),
      m_subUrl(fieldText(source.sub_media_url)),
      m_width(source.width),
      m_height(source.height),
      m_subWidth(source.sub_width),
      m_subHeight(source.sub_height),
      m_fps(source.fps)
{
    // The shown text is a separate copy; writing NameRole later does not change it.
    setText(0, m_name);
}

SourceTreeItem::~SourceTreeItem() = default;

QTreeWidgetItem *SourceTreeItem::clone() const
{
    // The copy has no parent and no children, as QTreeWidgetItem's clone
    // is then given its own.
    auto *copy = new SourceTreeItem(*this);
    // Children are cloned through the virtual clone(), so each keeps its own item type.
    for (int i = 0; i < childCount(); ++i)
        copy->addChild(child(i)->clone());
    return copy;
}

QVariant SourceTreeItem::data(int column, int role) const
{
    if (!ownRole(column, role))
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case IdRole: return m_group ? QVariant(m_groupId) : QVariant(m_sourceId);
    case LevelRole: return int(m_group ? GroupLevel : SourceLevel);
    case SortRole: return qlonglong(m_group ? 0 : m_sort);
    default: break;
    }
    // A group answers source roles with an invalid value, even if setData() wrote one.
    if (m_group)
        return QVariant();
    switch (role) {
    case NameRole: return m_name;
    case IpRole: return m_ip;
    case MainUrlRole: return m_mainUrl;
    case SubUrlRole: return m_subUrl;
    case WidthRole: return m_width;
    case HeightRole: return m_height;
    case SubWidthRole: return m_subWidth;
    case SubHeightRole: return m_subHeight;
    case FpsRole: return m_fps;
    default: return QVariant();
    }
}

void SourceTreeItem::setData(int column, int role, const QVariant &value)
{
    if (!ownRole(column, role)) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    switch (role) {
    case IdRole:
        if (m_group)
            m_groupId = value.toInt();
        else
            m_sourceId = value.toString();
        break;
    // This also switches which id field IdRole reads and writes, so set the level before the id
    // when changing both.
    case LevelRole: m_group = value.toInt() == GroupLevel; break;
    case SortRole: m_sort = value.toLongLong(); break;
    case NameRole: m_name = value.toString(); break;
    case IpRole: m_ip = value.toString(); break;
    case MainUrlRole: m_mainUrl = value.toString(); break;
    case SubUrlRole: m_subUrl = value.toString(); break;
    case WidthRole: m_width = value.toInt(); break;
    case HeightRole: m_height = value.toInt(); break;
    case SubWidthRole: m_subWidth = value.toInt(); break;
    case SubHeightRole: m_subHeight = value.toInt(); break;
    case FpsRole: m_fps = value.toInt(); break;
    default: break;
    }
    // The base class does not see writes to the fields, so views must be told here.
    emitDataChanged();
}
