// SPDX-License-Identifier: MIT

#include "ui/all_controls.h"

#include "ui/color_swatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace veldrin::ui {

// Gives an object's control type from its Qt class. Objects with no name, and Qt's internal ones
// named "qt_...", get an empty string, and so do unclassified ones. The order of the tests
// matters. ColorSwatch and QLabel both derive from QFrame, so they are tested before the Frame
// case. A swatch named "Frame_x" therefore counts as PictureBox, not Frame.
QString controlTypeName(const QObject* object) {
    const QString name = object->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return {};
    // Menus and actions count only when named "menu_..."; any other menu or action is left out.
    if (qobject_cast<const QMenu*>(object) || qobject_cast<const QAction*>(object))
        return name.startsWith(QLatin1String("menu_")) ? QStringLiteral("Menu") : QString();
    if (qobject_cast<const QPushButton*>(object))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QLineEdit*>(object))
        return QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox*>(object))
        return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(object))
        return QStringLiteral("OptionButton");
    if (qobject_cast<const QComboBox*>(object))
        return QStringLiteral("ComboBox");
    if (qobject_cast<const ColorSwatch*>(object))
        return QStringLiteral("PictureBox");
    if (qobject_cast<const QLabel*>(object))
        return QStringLiteral("Label");
    // A QGroupBox is always a Frame. A plain QFrame counts only when its name starts with
    // "Frame_".
    if (qobject_cast<const QGroupBox*>(object) ||
        (qobject_cast<const QFrame*>(object) && name.startsWith(QLatin1String("Frame_"))))
        return QStringLiteral("Frame");
    return {};
}

// "AllControl" matches every object that has a type; any other name must match controlTypeName
// exactly. findChildren searches recursively, so controls nested in group boxes and frames are
// included.
void SetAllControlsEnabled(QWidget* window, const QString& typeName, bool enabled) {
    const bool all = typeName == QLatin1String("AllControl");
    for (QObject* object : window->findChildren<QObject*>()) {
        const QString type = controlTypeName(object);
        if (type.isEmpty() || (!all && type != typeName))
            continue;
        // A QMenu is also a QWidget, so it is tested first. Its menuAction is toggled, so the
        // menu's entry in its parent greys out as well, not just the popup.
        if (auto* menu = qobject_cast<QMenu*>(object))
            menu->menuAction()->setEnabled(enabled);
        else if (auto* action = qobject_cast<QAction*>(object))
            action->setEnabled(enabled);
        else if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setEnabled(enabled);
    }
}

} // namespace veldrin::ui
