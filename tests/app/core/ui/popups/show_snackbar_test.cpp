/*
 * Shows toasts on a KitHost page and follows them from showSnackbar until they are destroyed. A
 * QPointer that turns null is the sign that a toast is gone, which needs the event loop to run, so
 * those checks wait instead of testing once. DialogHost::currentToast tells which toast holds the
 * page's single place.
 */
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/popups/snack_bar_core.h"
#include "support/kit_host.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Filters by visibility because a replaced toast can still be a child of the design while it
// awaits deletion.
QList<SnackBarCore *> shownToasts(KitHost &host)
{
    QList<SnackBarCore *> out;
    for (auto *t : host.design()->findChildren<SnackBarCore *>()) {
        if (t->isVisible())
            out << t;
    }
    return out;
}

TEST(Snackbar, OneAtATime)
{
    KitHost host;
    QPointer<SnackBarCore> first = showSnackbar(host.page(), SnackBarType::success, QStringLiteral("Primeiro"));
    SnackBarCore *second = showSnackbar(host.page(), SnackBarType::error, QStringLiteral("Segundo"));
    // The first goes at once, without its exit (and without its onClose).
    EXPECT_EQ(shownToasts(host), QList<SnackBarCore *>{second});
    QTRY_VERIFY(first.isNull());
    EXPECT_EQ(DialogHost::of(host.page())->currentToast(), second);
}

TEST(Snackbar, UndoRunsOnceThenTheToastLeaves)
{
    KitHost host;
    int undos = 0;
    QPointer<SnackBarCore> toast =
        showSnackbar(host.page(), SnackBarType::alert, QStringLiteral("Tarefa excluída."), [&] { ++undos; });
    EXPECT_EQ(toast->props().type, SnackBarType::alert);
    EXPECT_EQ(snackBarLook(SnackBarType::alert).actionLabel, QStringLiteral("Desfazer"));
    toast->pressAction();
    toast->pressAction();
    // By now the toast is already leaving, so neither the second press nor this close may run the
    // callback again.
    toast->pressClose();
    EXPECT_EQ(undos, 1);
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 5000);
    // Checked again after destruction, to catch a callback run by the exit itself.
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(DialogHost::of(host.page())->currentToast(), nullptr);
}

TEST(Snackbar, ClickOnTheActionLabel)
{
    KitHost host;
    int undos = 0;
    QPointer<SnackBarCore> toast =
        showSnackbar(host.page(), SnackBarType::alert, QStringLiteral("Tarefa excluída."), [&] { ++undos; });
    // Wait until it has slid into place, then click its label.
    QTRY_VERIFY_WITH_TIMEOUT(toast->y() >= 72 - 20 - 1, 5000);
    const QRectF label = toast->actionRect();
    // actionRect is relative to the card but the click is relative to the widget: a label centre
    // of (300, 30) is clicked at (320, 34).
    const QPoint at = (label.center() + QPointF(20, 4)).toPoint(); // card drawn 20 right, 4 down
    click(toast, at);
    EXPECT_EQ(undos, 1);
    EXPECT_TRUE(toast->isLeaving());
}

TEST(Snackbar, OkWithoutActionOnlyLeaves)
{
    KitHost host;
    QPointer<SnackBarCore> toast = showSnackbar(host.page(), SnackBarType::success, QStringLiteral("Salvo."));
    // No callback was passed, so the press has nothing to run and must still dismiss the toast.
    toast->pressAction();
    QTRY_VERIFY_WITH_TIMEOUT(toast.isNull(), 5000);
}

TEST(Snackbar, SizesByWindowWidth)
{
    // Widths 1024 and 1025 sit on either side of a step: the message font goes from 12 to 16 while
    // the card stays 352.
    const struct {
        int width;
        int card;
        int message;
        int action;
    } cases[] = {{800, 320, 12, 12}, {1024, 352, 12, 16}, {1025, 352, 16, 16}, {1920, 400, 16, 16}};
    for (const auto &c : cases) {
        KitHost host(c.width);
        SnackBarCore *toast = showSnackbar(host.page(), SnackBarType::success, QStringLiteral("Salvo."));
        EXPECT_EQ(toast->cardWidth(), c.card) << c.width;
        EXPECT_EQ(toast->messageFont().pixelSize(), c.message) << c.width;
        EXPECT_EQ(toast->actionFont().pixelSize(), c.action) << c.width;
    }
}

} // namespace
