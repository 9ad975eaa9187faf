#pragma once

#include "app/utils/folder_chooser.h"

#include <QPointer>
#include <QWidget>

// The toolkit's folder chooser, opened window-modal without blocking the
// event loop.
class FolderChooserImpl : public FolderChooser {
public:
    explicit FolderChooserImpl(QWidget *parent = nullptr) : m_parent(parent) {}

    QCoro::Task<std::optional<QString>> chooseFolder(QString title, QString acceptLabel,
                                                     QString startFolder) override;

private:
    QPointer<QWidget> m_parent;
};
