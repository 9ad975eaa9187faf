#pragma once

// The names the program goes by: "vantelo" for its folders
// ($XDG_DATA_HOME/vantelo, no organisation folder) and "Vantelo" where the
// desktop shows it (the tray, the window list).
class ApplicationIdentity
{
public:
    // Sets them on the running application; called once, right after it is made.
    static void apply();
};
