#pragma once

class Binder;
class QWidget;

// The desktop services the program reaches through the router's host
// bindings, so that every module finds them and tests can give their own:
// the save-file dialog and the folder chooser over `window`, the web-address
// opener, the file opener and the free-disk-space check.
void bindDesktopServices(Binder &host, QWidget *window);
