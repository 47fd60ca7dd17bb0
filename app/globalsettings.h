#pragma once

#include <QString>

// The stored settings that the objects of the base library read (language,
// font size, VLAN mode, management nodes). The settings object that holds
// them registers its provider when it is linked into the program; the
// provider creates and loads that object on its first use.
class GlobalSettings
{
public:
    virtual ~GlobalSettings();

    virtual int languageIndex() const = 0;
    virtual int systemFontSize() const = 0;
    virtual int vlanMode() const = 0;
    virtual QString managerIp() const = 0;

    using Provider = GlobalSettings *(*)();
    static void setProvider(Provider provider);
    // The program's settings; nullptr when no provider is linked in.
    static GlobalSettings *current();
};
