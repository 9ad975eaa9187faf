#pragma once

// The names the program goes by: "vantelo" for its folders
// ($XDG_DATA_HOME/vantelo, no organisation folder) and for its menu entry
// (vantelo.desktop), "Vantelo" where the desktop shows it (the tray, the
// window list), and the icon of its windows.
class ApplicationIdentity
{
public:
    // Sets them on the running application; called once, right after it is made.
    static void apply();
};
