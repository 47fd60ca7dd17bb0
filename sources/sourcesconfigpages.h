#pragma once

#include "client/configpagefactory.h"

// The configuration dialog's input, place and camera pages, as the client's
// ConfigPageFactory.
class SourcesConfigPages : public ConfigPageFactory
{
public:
    Page createInputPage(ConfigDlg *dialog, QWidget *parent) override;
    Page createPlacePage(ConfigDlg *dialog, QWidget *parent) override;
    Page createCameraPage(ConfigDlg *dialog, QWidget *parent) override;

    // Makes one of these the program's factory (the program's start-up and
    // tests of the dialog call it).
    static void install();
};
