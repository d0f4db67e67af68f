#pragma once

// Conversion between the cores' 0x00BBGGRR colours and Qt colours, and the theme gradient.

#include <QColor>
#include <QWidget>

namespace base::ui {

/// A Windows RGB value (0x00BBGGRR) as a QColor; a system colour (high byte 0xFF) is taken
/// from the application's palette.
QColor coloreQt(quint32 colore);

/// A QColor as a Windows RGB value (0x00BBGGRR).
quint32 coloreWindows(const QColor& colore);

/// A surface painted with the theme gradient, from the start colour (ColoreChiaro) to the
/// end colour (ColoreScuro) of the settings; children are drawn over it.
class SfondoGradiente : public QWidget {
public:
    explicit SfondoGradiente(QWidget* parent = nullptr, Qt::Orientation verso = Qt::Vertical);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Orientation m_verso;
};

}  // namespace base::ui
