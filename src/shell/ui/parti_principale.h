#pragma once

// The main window's parts: the background (a vertical gradient in the theme colours with the
// background picture, the product's logo and the exit button "F i n e"), the divider under
// the toolbar and the status bar.

#include <QStatusBar>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace shell::ui {

class SfondoPrincipale : public QWidget {
    Q_OBJECT
public:
    explicit SfondoPrincipale(QWidget* parent);

    QPushButton* pulsanteFine() const { return m_bitBtn1; }
    /// The picture and the logo, shown only while the panel is tall enough for them.
    void adatta();
    /// The picture for the panel's height, loaded again when the height changed.
    void aggiorna();
    /// Anchors the exit button and the logo to the bottom corners, from now on.
    void posizionaPulsanteFine();

signals:
    /// A double click on the picture or a click on the logo.
    void versioneRichiesta();
    void ridimensionato();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void ancora();
    void carica();

    QLabel* m_image1 = nullptr;
    QLabel* m_imageTarvo = nullptr;
    QPushButton* m_bitBtn1 = nullptr;
    bool m_pulsanteFinePosizionato = false;
    bool m_caricato = false;
    int m_altezzaCaricata = -1;
};

/// The divider under the toolbar.
class DivisoreSfumato : public QWidget {
    Q_OBJECT
public:
    explicit DivisoreSfumato(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

/// The status bar's three panels: version, data origin and working data.
class BarraStatoPrincipale : public QStatusBar {
    Q_OBJECT
public:
    explicit BarraStatoPrincipale(QWidget* parent);

    /// The texts shown; the first two panels fit their text and 3 % of the bar.
    void mostra(const std::array<QString, 3>& testi);

private:
    std::array<QLabel*, 3> m_pannelli{};
};

}  // namespace shell::ui
