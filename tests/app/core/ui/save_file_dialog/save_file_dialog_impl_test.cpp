/*
 * Opens the save dialog with Qt's translations installed and checks that its buttons and file name
 * label read in Portuguese, then dismisses it.
 */
#include "app/core/ui/save_file_dialog/save_file_dialog_impl.h"
#include "app/root/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(SaveFileDialogImpl, SpeaksPortuguese)
{
    ASSERT_TRUE(QtTranslations::install(*QCoreApplication::instance()));
    QWidget window;
    window.show();
    SaveFileDialogImpl dialogs(&window);
    // The task is never awaited here, so the test reaches the dialog by searching the window's
    // children.
    QCoro::Task<std::optional<QString>> asking =
        dialogs.getSavePath(QStringLiteral("Exportar"), QStringLiteral("historico"), QStringLiteral("csv"));
    QFileDialog *dialog = nullptr;
    // Each poll searches again, and the null check comes before isVisible because the dialog may
    // not exist yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window.findChild<QFileDialog *>()) && dialog->isVisible(); }, 5000));

    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    // Drops mnemonic marks, so "&Salvar" compares equal to "Salvar".
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    EXPECT_EQ(plain(buttons->button(QDialogButtonBox::Save)
                        ? buttons->button(QDialogButtonBox::Save)->text()
                        : buttons->buttons().value(0)->text()),
              QStringLiteral("Salvar"));
    EXPECT_EQ(plain(buttons->button(QDialogButtonBox::Cancel)->text()), QStringLiteral("Cancelar"));
    QStringList labels;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        labels << plain(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Nome do arquivo:"))) << labels.join(QLatin1Char('|')).toStdString();

    dialog->reject();
    // Lets pending events run after the rejection, before the dialog's owner and window go out of
    // scope.
    QTest::qWait(10);
}
