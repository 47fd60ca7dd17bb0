#pragma once

#include <functional>

class ConfigDlg;
class QWidget;

// Makes the configuration dialog's pages that live above the client: the
// inputs, the places and the cameras. The program sets the factory at
// start-up; without one the dialog shows those pages empty.
class ConfigPageFactory
{
public:
    // A page and what the dialog does to it as its tabs change.
    struct Page
    {
        QWidget *widget = nullptr;
        // It became the current page (after the others were left).
        std::function<void()> enter;
        // Another page became the current one.
        std::function<void()> leave;
    };

    virtual ~ConfigPageFactory();

    // Each page is made on `parent` with its signals connected to the
    // dialog's slots.
    virtual Page createInputPage(ConfigDlg *dialog, QWidget *parent) = 0;
    virtual Page createPlacePage(ConfigDlg *dialog, QWidget *parent) = 0;
    virtual Page createCameraPage(ConfigDlg *dialog, QWidget *parent) = 0;

    // The factory is the caller's and outlives every dialog; null unsets it.
    static void setInstance(ConfigPageFactory *factory);
    // The set factory; null while none is set.
    static ConfigPageFactory *instance();
};
