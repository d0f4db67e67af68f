#pragma once

// "Personalizzazione tracciato FILCONAD": edits one ".pfc" layout file, its header, detail
// and totals records field by field and its options.

#include "docstore/filconad.h"
#include "report/ui/griglia_widget.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace shell::ui {
class ContrattoFinestra;
class GruppoRadio;
}  // namespace shell::ui

namespace docstore::ui {

class ColonneFisse;

/// Columns 0-2 (name and positions) stay in view while the grid scrolls sideways.
inline constexpr int ColonneFisseFilconad = 3;

/// The look of a layout grid's cell (grid coordinates, row 0 the headings): white and the
/// alternate colour in turn, the kept columns six steps darker and "Tipo Dato" and "Riempi
/// con" three; "Lunghezza" red, "Default" maroon, "Prefisso" and "Suffisso" navy.
[[nodiscard]] report::ui::StileCella StileCellaFilconad(int col, int row);

class TFormModPfc : public QDialog {
    Q_OBJECT
public:
    /// Loads the layout file (an unreadable one leaves the grids empty).
    explicit TFormModPfc(const QString& percorso, QWidget* parent = nullptr);

    /// Left with "Salva+Chiudi".
    bool salvato() const { return m_salvato; }
    /// The layout as the window holds it now.
    TracciatoFilconad tracciato() const;
    void impostaTracciato(const TracciatoFilconad& t);

    /// Writes the layout to a path; a failure is shown and returns false.
    bool salvaIn(const QString& percorso);
    /// The page's catalogue entry onto the current row ("Riporta sulla riga attiva").
    void riportaCampo();

    /// The file chooser of "Esporta" and "Importa" (title, save mode); tests replace it.
    std::function<QString(const QString& titolo, bool salva)> sceltaFile;

private:
    int griglia() const;  ///< the current record grid 0..2, -1 on "Parametri"
    QTableWidget* tabellaCorrente() const;
    int rigaCorrente() const;  ///< grid row (from 1), 0 for none
    GrigliaFilconad leggiGriglia(int k) const;
    void scriviGriglia(int k, const GrigliaFilconad& g);
    void comando(void (*azione)(GrigliaFilconad&, int));
    /// The positions recomputed; a width that is not a number is reported.
    static void posizioni(GrigliaFilconad& g);
    /// Where an edit of grid k ends: the ditto shortcuts on the cell, then its tidying.
    void lasciaCella(int k, int riga, int colonna);
    void aggiornaPulsanti();
    void aggiornaVisibilita();
    void scegliTipo();
    void scegliArrTrasf();
    void scegliAllineamento();
    void azzera();
    void inizializza();
    void esporta();
    void importa();
    void copiaLarghezze();
    void adattaColonne();

    QString m_percorso;
    /// The layout's file is there and was not read whole: saving over it asks first.
    bool m_nonLetto = false;
    bool m_salvato = false;
    bool m_larghezzeAutomatiche = false;
    CatalogoCampiFilconad m_catalogo;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QLabel* m_label1 = nullptr;
    QTabWidget* m_pagine = nullptr;
    std::array<QTableWidget*, 3> m_griglie{};
    std::array<ColonneFisse*, 3> m_fisse{};
    std::array<QComboBox*, 3> m_campi{};
    std::array<QComboBox*, 3> m_definizioni{};
    std::array<QCheckBox*, 3> m_soloNome{};
    std::array<QCheckBox*, 3> m_usa{};
    std::array<QWidget*, 3> m_pannelli{};
    shell::ui::GruppoRadio* m_radioGroup5Nm = nullptr;
    QCheckBox* m_checkBoxDdtAlfa = nullptr;
    QPushButton* m_eliminaRiga = nullptr;
    QPushButton* m_azzeraRiga = nullptr;
    QPushButton* m_tipoDato = nullptr;
    QPushButton* m_arrTrasf = nullptr;
    QPushButton* m_allinea = nullptr;
    QPushButton* m_inserisciRiga = nullptr;
    QPushButton* m_copia = nullptr;
};

/// Opens the editor on the layout file; true when the user left with "Salva+Chiudi".
bool ApriModificaTracciatoFilconad(const QString& percorso);

}  // namespace docstore::ui
