#pragma once

#include <functional>

#include <QString>

// Puts a copy of a folder tree in place of another (the shipped default data
// over the working data folder). The copy is made beside the target first and
// swapped in only when every file arrived, so a copy that fails part way
// leaves the old tree as it was. Symbolic links in the source are left out,
// never followed.
class DefaultDataRestore
{
public:
    // Copies one file; replaceable so that a test can fail a copy part way.
    using FileCopier = std::function<bool(const QString &from, const QString &to)>;
    // Looks at the complete copy before it is swapped in; false keeps the old tree.
    using TreeCheck = std::function<bool(const QString &copiedDir)>;

    // Where the program's pristine data lies: the folder "defaults" beside
    // the executable (only ever read), never the working folder.
    static QString shippedRoot();

    // "<root>/Resources/data".
    static QString dataFolder(const QString &root);

    // The tree of fromDir in place of toDir (created with its missing parent
    // levels). False, toDir untouched, when fromDir is no folder, the two are
    // one folder or one lies inside the other, any level or file cannot be
    // copied, or the check refuses the copy. The copies are writable by their
    // owner even when the shipped files are read-only.
    static bool replaceTree(const QString &fromDir, const QString &toDir, const FileCopier &copier = FileCopier(),
                            const TreeCheck &check = TreeCheck());

    // True when the two paths name one folder or one lies inside the other
    // (links resolved).
    static bool overlapping(const QString &a, const QString &b);

    // The sibling folders used on the way; left over only by a crash.
    static QString stagingFolder(const QString &toDir) { return toDir + QStringLiteral(".restoring"); }
    static QString retiredFolder(const QString &toDir) { return toDir + QStringLiteral(".old"); }

private:
    static bool copyTree(const QString &fromDir, const QString &toDir, const FileCopier &copier);
    // Removes a folder tree, or the link itself when the path is a link.
    static bool removePath(const QString &path);
};
