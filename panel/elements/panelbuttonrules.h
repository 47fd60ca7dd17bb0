#pragma once

#include <QString>
#include <QStringList>

// What the navigation, audio and feature buttons of a page decide without a
// widget: page link targets, which addresses and commands may leave the
// page, the audio mode a button stands for and the size of a pop-up page.
class PanelButtonRules
{
public:
    // The file a page button names: a page link or a pop-up of kind 1 gets
    // ".json" appended unless it ends so already (case matters); other kinds
    // and an empty target keep the text as written.
    static QString pageTarget(int funcType, const QString &target);

    // Page files arrive from peers and project packages, so an address only
    // opens when it is a web address (http or https with a host); files,
    // scripts and shares are refused.
    static bool isWebAddress(const QString &address);

    // The program and its arguments of a command as the page author wrote it
    // (blanks separate, double quotes group); no shell sees it. False, the
    // outputs cleared, when no program remains.
    static bool splitCommand(const QString &command, QString *program, QStringList *arguments);

    // The audio mode a mode button stands for: 0, 1 and 2 as given, anything
    // else 0.
    static int audioMode(int value);

    // A pop-up page's design size shown on a page of the given size, against
    // the 1920 x 1080 reference screen (multiplying first).
    static int scaleToPage(int value, int pageSize, int reference);
};
