// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class frmColorSelect;
}

namespace veldrin::ui {

class ColorSwatch;

// frmColorSelect, "色の設定": edits the colour of one swatch of the main window. The user takes one of
// 48 fixed colours or mixes one with the red, green and blue bars; OK writes it into the swatch,
// Cancel leaves the swatch as it was. Without a target the colour starts white and OK changes nothing.
class ColorSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColorSelectDialog(ColorSwatch* target, QWidget* parent = nullptr);
    ~ColorSelectDialog() override;

    // The colour being edited, as a Windows colour value.
    int selectedColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeTabStop(ColorSwatch* swatch);
    void ColorToScrollBars();
    void swatchClicked(const ColorSwatch* swatch);
    void scrollBarMoved();
    void cb_Ok_Click();

    std::unique_ptr<Ui::frmColorSelect> m_ui;
    ColorSwatch* m_target;
    QList<ColorSwatch*> m_swatches; // Picture1 ... Picture48, row by row
};

} // namespace veldrin::ui
