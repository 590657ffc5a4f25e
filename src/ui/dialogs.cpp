// SPDX-License-Identifier: MIT

#include "ui/dialogs.h"

#include "startup/startup.h"
#include "ui/color_select_dialog.h"
#include "ui/color_swatch.h"
#include "ui/folder_select_dialog.h"
#include "ui/message_box.h"
#include "ui/version_box.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QUrl>

namespace veldrin::ui {
namespace {

// The control of caller named name, the case of the letters aside; nullptr when there is none.
template <class T> T* findControl(QWidget* caller, const QString& name) {
    if (!caller)
        return nullptr;
    for (T* widget : caller->findChildren<T*>()) {
        if (widget->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return widget;
    }
    return nullptr;
}

void centreOnScreen(QWidget* dialog) {
    dialog->adjustSize();
    if (const QScreen* screen = dialog->screen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
}

} // namespace

void showFolderSelect(QWidget* caller, const QString& target) {
    QLineEdit* box = target.compare(u"Text_Folder", Qt::CaseInsensitive) == 0
                         ? findControl<QLineEdit>(caller, target)
                         : nullptr;
    FolderSelectDialog dialog(box, caller);
    centreOnScreen(&dialog);
    dialog.exec();
}

void showColorSelect(QWidget* caller, const QString& target) {
    ColorSelectDialog dialog(findControl<ColorSwatch>(caller, target), caller);
    centreOnScreen(&dialog);
    dialog.exec();
}

void showVersionBox(QWidget* parent) {
    QApplication::beep();
    showMessageBox(parent, {versionText(readHostFacts()),
                            AppTitle() + QCoreApplication::translate("Dialogs", "　バージョン情報"),
                            MessageButtons::Ok, MessageIcon::Information});
}

void openHomePage(QWidget* parent) {
    QUrl page(QStringLiteral(VELDRIN_HOME_PAGE));
    if (page.isEmpty()) {
        // The README installed with the program is its home page, found from the program's own
        // folder wherever the installation sits. A build tree has none there: say where it is.
        const QString readme =
            QDir::cleanPath(executableFolder() + QStringLiteral(VELDRIN_BIN_TO_DOC_DIR "/README.md"));
        if (!QFileInfo(readme).isFile()) {
            showMessageBox(parent, {QCoreApplication::translate(
                                        "Dialogs", "ホームページ（README.md）が見つかりませんでした。\r\n"
                                                   "探した場所: %1\r\n"
                                                   "インストールすると %2 に置かれます。")
                                        .arg(readme, QStringLiteral(VELDRIN_INSTALLED_README)),
                                    AppTitle(), MessageButtons::Ok, MessageIcon::Information});
            return;
        }
        page = QUrl::fromLocalFile(readme);
    }
    // Without a browser or file viewer nothing would happen at all; say where the page is instead.
    if (!QDesktopServices::openUrl(page))
        showMessageBox(parent,
                       {QCoreApplication::translate("Dialogs", "ホームページを開けませんでした。\r\n%1")
                            .arg(page.toDisplayString(QUrl::PreferLocalFile)),
                        AppTitle(), MessageButtons::Ok, MessageIcon::Warning});
}

} // namespace veldrin::ui
