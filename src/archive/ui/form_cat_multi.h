#pragma once

// "Elenco ricercato": the selected elements of an archive as pages of photo cards; a click
// picks one, "Stampa" prints them all as a catalogue.

#include "archive/parametri_catalogo.h"
#include "archive/ui/form_cat_schede.h"
#include "platform/result.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace archive::ui {

class TFormCatMulti : public QDialog {
    Q_OBJECT
public:
    /// arc's list is walked from its current element; stampa shows "Stampa".
    TFormCatMulti(RecArchivio& arc, bool stampa, QWidget* parent = nullptr);

    /// Reads a parameters file into the controls; nothing for a blank path, a missing or
    /// empty file, "Dati numerici errati" for a bad number. False, after saying so, for a
    /// file that is there and cannot be opened.
    bool LeggiParametriCatalogo(const QString& percorso);
    /// Writes the controls to the parameters file through a safe save.
    [[nodiscard]] platform::Result SalvaParametriCatalogo(const QString& percorso) const;
    [[nodiscard]] ParametriCatalogo parametri() const;
    void impostaParametri(const ParametriCatalogo& p);

    /// Draws the page from the first card on a new bitmap and refills the clickable table.
    void DisegnaPaginaCatalogo();
    /// The print dialog, then every card on the printer; "Durante la stampa" on failure.
    void StampaCatalogo();

    [[nodiscard]] bool risultato() const { return m_risultato; }
    [[nodiscard]] int totale() const { return m_totale; }
    [[nodiscard]] int primaScheda() const { return m_primaScheda; }
    [[nodiscard]] const LayoutCatalogo& layoutPagina() const { return m_pagina; }
    /// Cards of the page shown that a click can pick.
    [[nodiscard]] int schedeCliccabili() const { return int(m_cliccabili.size()); }
    /// The top left of card k (from 1) of the page shown, in the page bitmap.
    [[nodiscard]] QPoint posizioneScheda(int k) const { return m_pagina.posizione(k); }
    /// Cards printed by the last print.
    [[nodiscard]] int schedeStampate() const { return m_stampate; }

    // Dialogs the tests replace: the print dialog (false: cancelled) and the named
    // configurations chooser (the chosen file, empty: cancelled).
    std::function<bool(QPrinter& stampante)> dialogoStampa;
    std::function<QString()> sceltaConfigurazione;
    /// The page bitmap of the given size; a null image is a page there is no memory for.
    std::function<QImage(QSize)> creaPagina;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    struct Cliccabile {
        QPoint posizione;
        ELEM* elemento = nullptr;
    };

    QWidget* creaVisualizza();
    QWidget* creaParametri();
    QWidget* creaPannello();
    void impostaDidascalie();
    void disponiPannello();
    void mostraVisualizza();
    void aggiornaPulsantiPagina();
    void clic(QPoint punto);
    void paginaSuccessiva();
    void paginaPrecedente();
    void leggiConfigurazione();
    /// The next card from e on (e included), nil at the end of the list.
    ELEM* prossimaScheda(ELEM* e) const;
    [[nodiscard]] QImage fotoScheda(const ELEM* e, bool seconda) const;

    RecArchivio& m_arc;
    int m_totale = 0;
    int m_primaScheda = 0;
    bool m_risultato = false;
    int m_stampate = 0;
    /// The last drawing failed: the activation its error box gives back does not draw again.
    bool m_disegnoFallito = false;
    LayoutCatalogo m_pagina;
    std::vector<Cliccabile> m_cliccabili;
    QPrinter m_stampante{QPrinter::HighResolution};

    QStackedWidget* m_PageControl1 = nullptr;
    QWidget* m_TabSheetVis = nullptr;
    QWidget* m_TabSheetPar = nullptr;
    QScrollArea* m_ScrollBox1 = nullptr;
    QLabel* m_Image1 = nullptr;
    QWidget* m_Panel1 = nullptr;
    QPushButton* m_JvXPButton1 = nullptr;
    QPushButton* m_BitBtn1 = nullptr;
    QPushButton* m_BitBtn2 = nullptr;
    QPushButton* m_SpeedButton1 = nullptr;
    QPushButton* m_SpeedButton2 = nullptr;
    QLabel* m_Label1 = nullptr;

    QSpinBox* m_SpinEditColVis = nullptr;
    QSpinBox* m_SpinEditCarVis = nullptr;
    QSpinBox* m_SpinEditRigVis = nullptr;
    std::array<QCheckBox*, 8> m_CheckBoxVis{};
    QCheckBox* m_CheckBoxFoto2Vis = nullptr;
    QSpinBox* m_SpinEditColSt = nullptr;
    QSpinBox* m_SpinEditCarSt = nullptr;
    std::array<QCheckBox*, 8> m_CheckBoxSt{};
    QCheckBox* m_CheckBoxFoto2St = nullptr;
    QPushButton* m_JvXPButton3 = nullptr;
    QPushButton* m_Button_Carica = nullptr;
};

/// The parameters file of arc's cards: NOME_ARCH7 + "-CatMult" + ".dat" in the user's
/// system folder.
[[nodiscard]] QString NomeFileParametriCatalogo(const RecArchivio& arc);

/// Shows the cards of the selected elements from arc's current element on. True when the
/// user clicked a card: it is then the only selected element (and the only one in the
/// grid) and arc's current element. False without a window when arc is nil, has no current
/// element or its archives cannot be loaded. The parameters file is read before and written
/// after.
bool ApriCatalogo(RecArchivio* arc, bool stampa);

}  // namespace archive::ui
