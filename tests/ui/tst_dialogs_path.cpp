// SPDX-License-Identifier: MIT

// The dialogs as the user meets them: opened from the main window, their choices reach the page.

#include "cli_runner.h"
#include "window_fixture.h"

#include "ui/color_swatch.h"
#include "ui/folder_select_dialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace veldrin;
using namespace veldrin::testing;

namespace {

// Runs act on the modal dialog that clicking opener opens; false when none of type T opened.
template <class T> bool throughDialog(QPushButton* opener, const std::function<void(T*)>& act) {
    // Set inside the timer's lambda, which runs while the modal dialog is open, and read after the
    // click has returned.
    bool seen = false;
    // The timer must be armed before the click, since the modal dialog is already running by the
    // time the click would return; at zero delay it fires once that dialog processes events.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            seen = true;
            act(dialog);
        }
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    return seen;
}

} // namespace

// One walk through the main window: a folder from the folder dialog and a colour from the colour
// dialog must both show in the page that Run writes.
class TestDialogsPath : public QObject {
    Q_OBJECT
private slots:
    void folderAndColourReachThePage() {
        WindowFixture f;
        const QString samples = e2e::copySamples(f.dir.path());
        // The ini text is converted to Shift JIS before the window loads it.
        f.open(e2e::toSjis(QStringLiteral("[VELDRIN]\r\nFOLDER=") + samples + QStringLiteral("\r\n")));
        const QString trip = samples + QStringLiteral("旅行");

        const bool folderOpened = throughDialog<ui::FolderSelectDialog>(
            f.control<QPushButton>("Command_Search"), [&](ui::FolderSelectDialog* dialog) {
                auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("dirDir"));
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOk"));
                // Items keep their full path under Qt::UserRole; when no item matches trip, the
                // current item is left alone and the folder compare below fails.
                for (QTreeWidgetItemIterator it(list); *it; ++it) {
                    if ((*it)->data(0, Qt::UserRole).toString() == trip)
                        list->setCurrentItem(*it);
                }
                QTest::mouseClick(ok, Qt::LeftButton); // enters the folder
                QTest::mouseClick(ok, Qt::LeftButton); // takes it
            });
        QVERIFY(folderOpened);
        // The chosen folder reaches the box with a slash added at the end.
        QCOMPARE(f.control<QLineEdit>("Text_Folder")->text(), trip + u'/');

        const bool colourOpened =
            throughDialog<QDialog>(f.control<QPushButton>("cb_BackColorSet1"), [](QDialog* d) {
                QTest::mouseClick(d->findChild<ui::ColorSwatch*>(QStringLiteral("Picture23")),
                                  Qt::LeftButton);
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cb_Ok")), Qt::LeftButton);
            });
        QVERIFY(colourOpened);
        // 0xFF0000 in the packed form, red low, is blue 255, and it must show in the page as
        // BGCOLOR=#0000FF.
        QCOMPARE(f.control<ui::ColorSwatch>("Pic_BackColor1")->colorValue(), 0xFF0000);

        f.window->Command_Run_Click();
        // Run writes list.html into the folder from the dialog, and the page is read back from
        // Shift JIS line by line.
        const QStringList page = e2e::sjisLines(trip + QStringLiteral("/list.html"));
        QVERIFY2(!page.isEmpty(), "no list in the chosen folder");
        QVERIFY(page.filter(QStringLiteral("BGCOLOR=#0000FF")).size() == 1);
        QVERIFY(!page.filter(QStringLiteral("山.png")).isEmpty());
        QVERIFY(!page.filter(QStringLiteral("海.jpg")).isEmpty());
        QVERIFY(page.filter(QStringLiteral("夕焼け")).isEmpty()); // the parent's pictures stay out
    }
};

QTEST_MAIN(TestDialogsPath)
#include "tst_dialogs_path.moc"
