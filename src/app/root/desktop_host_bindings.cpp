/*
 * Registers the desktop implementations with the binder under their interface types, so that
 * callers depend on the interfaces alone.
 */
#include "app/root/desktop_host_bindings.h"

#include "app/core/data/services/disk_space/free_disk_space_service_impl.h"
#include "app/core/ui/folder_chooser/folder_chooser_impl.h"
#include "app/core/ui/save_file_dialog/save_file_dialog_impl.h"
#include "app/utils/desktop_file_opener.h"
#include "app/utils/desktop_url_opener.h"
#include "platform/di/binder.h"

void bindDesktopServices(Binder &host, QWidget *window)
{
    // Only the two dialogs are given the window; the services below are built without one.
    host.instance<SaveFileDialog>(std::make_shared<SaveFileDialogImpl>(window));
    host.instance<FolderChooser>(std::make_shared<FolderChooserImpl>(window));
    host.instance<UrlOpener>(std::make_shared<DesktopUrlOpener>());
    host.instance<FileOpener>(std::make_shared<DesktopFileOpener>());
    host.instance<FreeDiskSpaceService>(std::make_shared<FreeDiskSpaceServiceImpl>());
}
