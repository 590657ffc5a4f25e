// SPDX-License-Identifier: MIT

#include "ui/color_select_dialog.h"
#include "ui/color_swatch.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using veldrin::ui::ColorSelectDialog;
using veldrin::ui::ColorSwatch;

namespace {

// Packs a colour with red in the low byte, green in the next and blue in the third, the form that
// selectedColor and colorValue are compared in: rgb(12, 34, 56) = 12 + 34 * 256 + 56 * 65536 =
// 3678732, and rgb(255, 255, 255) = 0xFFFFFF.
int rgb(int r, int g, int b) {
    return r + g * 256 + b * 65536;
}

// Looks a control up by its object name among the dialog's descendants and gets nullptr when no
// child of type T has that name, so the names passed in must match the dialog's object names
// exactly.
template <class T> T* child(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Reads back both ways the dialog shows a colour: first the three scroll bar values, then the
// three label texts, for example "12,34,56 12,34,56" when bars and labels agree; the last arg call
// fills %4, %5 and %6 at once.
QString bars(QWidget* d) {
    return QStringLiteral("%1,%2,%3 %4,%5,%6")
        .arg(child<QScrollBar>(d, "HScrollR")->value())
        .arg(child<QScrollBar>(d, "HScrollG")->value())
        .arg(child<QScrollBar>(d, "HScrollB")->value())
        .arg(child<QLabel>(d, "lb_R")->text(), child<QLabel>(d, "lb_G")->text(),
             child<QLabel>(d, "lb_B")->text());
}

} // namespace

// Each test builds its own dialog around its own ColorSwatch target, so no state carries from one
// test to the next.
class TestColorSelect : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a packed colour and the string that bars must return for it right after
    // opening.
    void opening_data() {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12,34,56") << rgb(12, 34, 56) << "12,34,56 12,34,56";
        QTest::newRow("black") << 0 << "0,0,0 0,0,0";
        QTest::newRow("blue only") << rgb(0, 0, 200) << "0,0,200 0,0,200";
    }
    // Before any input the dialog must report the target's colour unchanged and show its three
    // components on both the bars and the labels.
    void opening() {
        QFETCH(int, colour);
        ColorSwatch target;
        target.setColorValue(colour);
        ColorSelectDialog dialog(&target);
        QCOMPARE(dialog.selectedColor(), colour);
        QFETCH(QString, shown);
        QCOMPARE(bars(&dialog), shown);
    }

    // Tab enters the grid at the swatch of the current colour; the arrows move and stop at the
    // edges; Space or Enter takes the colour of the swatch in focus.
    void swatchesByKeyboard_data() {
        // Keys are spelled one letter each: L, R, U and D for the arrows, a space for Space, and
        // any other character, here "\n", for Return.
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("taken");
        // The start at Picture1 for a colour with no swatch, then R to Picture2 and D to
        // Picture10, puts eight swatches in a row; Space takes Picture10's colour.
        QTest::newRow("right, down") << rgb(0x12, 0x34, 0x56) << "RD "
                                     << "Picture10" << rgb(0xFF, 0x80, 0x80);
        // Two lefts and two ups from Picture1 leave the focus there, and Enter takes its white.
        QTest::newRow("edges stop") << rgb(0x12, 0x34, 0x56) << "LLUU\n"
                                    << "Picture1" << rgb(0xFF, 0xFF, 0xFF);
        QTest::newRow("at the colour") << rgb(0xFF, 0x80, 0x00) << ""
                                       << "Picture19" << rgb(0xFF, 0x80, 0x00);
        // The starting colour is the bottom-right swatch, Picture48, so D and R have nowhere to
        // go.
        QTest::newRow("bottom right") << rgb(0x40, 0x00, 0x40) << "DR\n"
                                      << "Picture48" << rgb(0x40, 0x00, 0x40);
        // Arrows alone move the focus two places right but leave the selected colour as it was.
        QTest::newRow("no key takes") << rgb(0x12, 0x34, 0x56) << "RR"
                                      << "Picture3" << rgb(0x12, 0x34, 0x56);
    }
    void swatchesByKeyboard() {
        QFETCH(int, colour);
        QFETCH(QString, keys);
        ColorSwatch target;
        target.setColorValue(colour);
        ColorSelectDialog dialog(&target);
        // The dialog is shown and must be the active window, or the key clicks would not move the
        // keyboard focus.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // From the scroll bars the tab chain wraps around to the swatches first.
        child<QScrollBar>(&dialog, "HScrollB")->setFocus();
        // At most ten tabs, so a tab chain that never reaches a swatch ends the loop and the check
        // below fails instead of looping forever.
        for (int tabs = 0; tabs < 10 && !qobject_cast<ColorSwatch*>(dialog.focusWidget()); ++tabs)
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        QVERIFY(qobject_cast<ColorSwatch*>(dialog.focusWidget()));
        for (const QChar key : keys) {
            const Qt::Key code = key == u'L'   ? Qt::Key_Left
                                 : key == u'R' ? Qt::Key_Right
                                 : key == u'U' ? Qt::Key_Up
                                 : key == u'D' ? Qt::Key_Down
                                 : key == u' ' ? Qt::Key_Space
                                               : Qt::Key_Return;
            QTest::keyClick(dialog.focusWidget(), code);
        }
        // QTEST compares against the current row's column of that name.
        QTEST(dialog.focusWidget()->objectName(), "focused");
        QTEST(dialog.selectedColor(), "taken");
        QVERIFY(dialog.isVisible()); // Enter took the swatch, not the dialog's OK
    }

    // Without a target the dialog starts at white, 0xFFFFFF, and OK still accepts.
    void noTargetStartsWhite() {
        ColorSelectDialog dialog(nullptr);
        QCOMPARE(dialog.selectedColor(), 0xFFFFFF);
        QCOMPARE(bars(&dialog), QStringLiteral("255,255,255 255,255,255"));
        QTest::mouseClick(child<QPushButton>(&dialog, "cb_Ok"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // With chk_ColorSelect checked, clicking a swatch must leave the colour at the target's
    // 12,34,56.
    void swatchClick_data() {
        QTest::addColumn<bool>("creating");
        QTest::addColumn<int>("expected");
        QTest::newRow("takes the swatch") << false << rgb(0xFF, 0x80, 0x00);
        QTest::newRow("色の作成 keeps the colour") << true << rgb(12, 34, 56);
    }
    void swatchClick() {
        QFETCH(bool, creating);
        QFETCH(int, expected);
        ColorSwatch target;
        target.setColorValue(rgb(12, 34, 56));
        ColorSelectDialog dialog(&target);
        child<QCheckBox>(&dialog, "chk_ColorSelect")->setChecked(creating);
        // Picture19 is orange, FF8000 written red first.
        QTest::mouseClick(child<ColorSwatch>(&dialog, "Picture19"), Qt::LeftButton);
        QCOMPARE(dialog.selectedColor(), expected);
        // Unpacks the packed colour: orange rgb(0xFF, 0x80, 0x00) gives r = 255, g = 128, b = 0
        // and the string "255,128,0 255,128,0".
        const int r = expected & 0xFF, g = (expected >> 8) & 0xFF, b = expected >> 16;
        QCOMPARE(bars(&dialog), QStringLiteral("%1,%2,%3 %1,%2,%3").arg(r).arg(g).arg(b));
    }

    // Holding the slider down makes the position change a drag, so the checks show that the colour
    // and label follow the bar before the slider is released.
    void dragUpdatesLive() {
        ColorSwatch target;
        target.setColorValue(rgb(12, 34, 56));
        ColorSelectDialog dialog(&target);
        auto* bar = child<QScrollBar>(&dialog, "HScrollG");
        bar->setSliderDown(true);
        bar->setSliderPosition(200);
        QCOMPARE(dialog.selectedColor(), rgb(12, 200, 56));
        QCOMPARE(child<QLabel>(&dialog, "lb_G")->text(), QStringLiteral("200"));
        bar->setSliderDown(false);
    }

    // OK must write the changed blue of 99 into the target; Cancel must leave the target at its
    // old 12,34,56 even though the dialog's colour was changed.
    void closing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("OK writes back") << "cb_Ok" << rgb(12, 34, 99);
        QTest::newRow("Cancel after changes") << "cb_Cansel" << rgb(12, 34, 56);
    }
    void closing() {
        QFETCH(QString, button);
        QFETCH(int, expected);
        ColorSwatch target;
        target.setColorValue(rgb(12, 34, 56));
        ColorSelectDialog dialog(&target);
        // Changes only the dialog's pending colour; the target is read after the button closes the
        // dialog.
        child<QScrollBar>(&dialog, "HScrollB")->setValue(99);
        QTest::mouseClick(child<QPushButton>(&dialog, button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(target.colorValue(), expected);
    }

    // Through the modal entry point: the target is found by name without regard to case.
    void targetByName_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("expected");
        QTest::newRow("other case") << "pic_backcolor1" << rgb(0xFF, 0, 0);
        QTest::newRow("unknown name") << "pic_BackColor9" << rgb(1, 2, 3);
    }
    void targetByName() {
        QFETCH(QString, target);
        QFETCH(int, expected);
        QWidget caller;
        // The swatch is a child of caller, which owns it and deletes it at the end of the test.
        auto* swatch = new ColorSwatch(&caller);
        swatch->setObjectName(QStringLiteral("Pic_BackColor1"));
        swatch->setColorValue(rgb(1, 2, 3));
        bool seen = false;
        // The zero-delay timer fires once the modal dialog's event loop runs; it picks Picture18,
        // then clicks OK so that showColorSelect can return. QVERIFY inside the lambda only leaves
        // the lambda, hence the seen flag.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ColorSelectDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QTest::mouseClick(dialog->findChild<ColorSwatch*>(QStringLiteral("Picture18")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cb_Ok")), Qt::LeftButton);
        });
        veldrin::ui::showColorSelect(&caller, target);
        // Both rows need the dialog to open, including the one with the unknown name.
        QVERIFY(seen);
        QCOMPARE(swatch->colorValue(), expected);
    }
};

QTEST_MAIN(TestColorSelect)
#include "tst_color_select.moc"
