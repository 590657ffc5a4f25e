// SPDX-License-Identifier: MIT

#include "ui/color_select_dialog.h"

#include "ui/color_swatch.h"
#include "ui_color_select_dialog.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <array>

namespace veldrin::ui {
namespace {

// The 48 fixed colours as red, green, blue, row by row from the top left (Picture1 ... Picture48).
constexpr std::array<unsigned, 48> kSwatchRgb = {
    0xFFFFFF, 0xFFC0C0, 0xFFE0C0, 0xFFFFE0, 0xC0FFC0, 0xC0FFFF, 0xC0C0FF, 0xFFC0FF, //
    0xE0E0E0, 0xFF8080, 0xFFC080, 0xFFFF80, 0x80FF80, 0x80FFFF, 0x8080FF, 0xFF80FF, //
    0xC0C0C0, 0xFF0000, 0xFF8000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, //
    0x808080, 0xC00000, 0xC04000, 0xC0C000, 0x00C000, 0x00C0C0, 0x0000C0, 0xC000C0, //
    0x404040, 0x800000, 0x804000, 0x808000, 0x008000, 0x008080, 0x000080, 0x800080, //
    0x000000, 0x400000, 0x804040, 0x404000, 0x004000, 0x004040, 0x000040, 0x400040,
};

// Swatches per grid row. The 48 swatches make 6 rows, which the arrow-key handling relies on.
constexpr int kSwatchColumns = 8;

// Red first as written above, red in the low byte as Windows stores it.
int windowsValue(unsigned rgb) {
    // valueOf packs red + green*256 + blue*65536. For example, 0xFF8000 (red FF, green 80, blue
    // 00) becomes 0x0080FF.
    return ColorSwatch::valueOf(QColor(QRgb(rgb)));
}

} // namespace

// The swatches come from the form by name, Picture1 to Picture48. The preview starts white and
// then takes the target's colour when a target is given.
ColorSelectDialog::ColorSelectDialog(ColorSwatch* target, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmColorSelect>()), m_target(target) {
    m_ui->setupUi(this);
    // The size set up by setupUi is kept, so the fixed layout of the form never stretches.
    setFixedSize(size());
    m_ui->pic_SelectColor->unsetCursor();
    m_ui->pic_SelectColor->setColorValue(0xFFFFFF);

    for (int i = 0; i < static_cast<int>(kSwatchRgb.size()); ++i) {
        auto* swatch = findChild<ColorSwatch*>(QStringLiteral("Picture%1").arg(i + 1));
        swatch->setColorValue(windowsValue(kSwatchRgb[static_cast<size_t>(i)]));
        // Every swatch starts as click-only, so Tab does not stop at all 48; makeTabStop later
        // opens exactly one.
        swatch->setFocusPolicy(Qt::ClickFocus);
        // The dialog sees each swatch's key and focus events first, for arrow-key moves.
        swatch->installEventFilter(this);
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { swatchClicked(swatch); });
        m_swatches << swatch;
    }
    // valueChanged follows the thumb while it is dragged; sliderMoved covers a bar without tracking.
    for (QScrollBar* bar : {m_ui->HScrollR, m_ui->HScrollG, m_ui->HScrollB}) {
        connect(bar, &QScrollBar::valueChanged, this, &ColorSelectDialog::scrollBarMoved);
        connect(bar, &QScrollBar::sliderMoved, this, &ColorSelectDialog::scrollBarMoved);
    }
    connect(m_ui->cb_Ok, &QPushButton::clicked, this, &ColorSelectDialog::cb_Ok_Click);
    // Cancel closes without touching the target; only OK writes back.
    connect(m_ui->cb_Cansel, &QPushButton::clicked, this, &QDialog::reject);

    if (m_target)
        m_ui->pic_SelectColor->setColorValue(m_target->colorValue());
    // The bars and labels now show the starting colour.
    ColorToScrollBars();
    // Tab reaches the swatches once, at the current colour's if it is one of them.
    ColorSwatch* start = m_swatches.front();
    // If no swatch matches the current colour, the first one stays the tab stop.
    for (ColorSwatch* swatch : std::as_const(m_swatches)) {
        if (swatch->colorValue() == selectedColor()) {
            start = swatch;
            break;
        }
    }
    makeTabStop(start);
}

// Exactly one swatch takes Tab and click focus; the rest take clicks only, so the whole grid is a
// single tab stop.
void ColorSelectDialog::makeTabStop(ColorSwatch* swatch) {
    for (ColorSwatch* other : std::as_const(m_swatches))
        other->setFocusPolicy(other == swatch ? Qt::StrongFocus : Qt::ClickFocus);
}

// Only swatches in m_swatches are handled here; every other object goes to the base class
// unchanged.
bool ColorSelectDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* swatch = qobject_cast<ColorSwatch*>(watched);
    const qsizetype index = swatch ? m_swatches.indexOf(swatch) : -1;
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        makeTabStop(swatch); // Tab comes back to the swatch left last
    } else if (event->type() == QEvent::KeyPress) {
        // The arrow keys move through the grid of 8 by 6 and stop at its edges.
        const int row = static_cast<int>(index) / kSwatchColumns;
        const int column = static_cast<int>(index) % kSwatchColumns;
        // With 48 swatches this is 6. For example, index 13 is row 1, column 5: Up gives 5, Down
        // gives 21, and at index 7 Right gives -1.
        const int rows = static_cast<int>(m_swatches.size()) / kSwatchColumns;
        // -1 marks an edge: the key is consumed but focus stays where it is.
        int next = -1;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            next = column > 0 ? static_cast<int>(index) - 1 : -1;
            break;
        case Qt::Key_Right:
            next = column < kSwatchColumns - 1 ? static_cast<int>(index) + 1 : -1;
            break;
        case Qt::Key_Up:
            next = row > 0 ? static_cast<int>(index) - kSwatchColumns : -1;
            break;
        case Qt::Key_Down:
            next = row < rows - 1 ? static_cast<int>(index) + kSwatchColumns : -1;
            break;
        default:
            // Other keys are not consumed, so Space and Enter still reach the swatch and click it.
            return QDialog::eventFilter(watched, event);
        }
        if (next >= 0)
            m_swatches[next]->setFocus(Qt::TabFocusReason);
        // Arrow keys are swallowed even at an edge, so they never move focus out of the grid.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

ColorSelectDialog::~ColorSelectDialog() = default;

// The preview holds the result, packed with red in the low byte.
int ColorSelectDialog::selectedColor() const {
    return m_ui->pic_SelectColor->colorValue();
}

void ColorSelectDialog::ColorToScrollBars() {
    // Read once: every bar that is set recomposes the colour from the bars set so far.
    const QColor colour = ColorSwatch::colorOf(selectedColor());
    m_ui->HScrollB->setValue(colour.blue());
    m_ui->HScrollG->setValue(colour.green());
    m_ui->HScrollR->setValue(colour.red());
    // Setting a bar to the value it already has emits nothing. This call refreshes the preview and
    // the labels even then.
    scrollBarMoved();
}

// While chk_ColorSelect is checked, a click leaves the preview as it is. The bars are still
// re-synced to it.
void ColorSelectDialog::swatchClicked(const ColorSwatch* swatch) {
    if (!m_ui->chk_ColorSelect->isChecked())
        m_ui->pic_SelectColor->setColorValue(swatch->colorValue());
    ColorToScrollBars();
}

void ColorSelectDialog::scrollBarMoved() {
    // sliderPosition rather than value is read, so a bar being dragged without tracking is
    // followed as well. For example, R 255, G 128, B 0 gives 0x0080FF.
    const int red = m_ui->HScrollR->sliderPosition();
    const int green = m_ui->HScrollG->sliderPosition();
    const int blue = m_ui->HScrollB->sliderPosition();
    m_ui->pic_SelectColor->setColorValue(ColorSwatch::valueOf(QColor(red, green, blue)));
    m_ui->lb_R->setNum(red);
    m_ui->lb_G->setNum(green);
    m_ui->lb_B->setNum(blue);
}

void ColorSelectDialog::cb_Ok_Click() {
    // The target changes only on OK, with the colour packed as valueOf packs it.
    if (m_target)
        m_target->setColorValue(selectedColor());
    accept();
}

} // namespace veldrin::ui
