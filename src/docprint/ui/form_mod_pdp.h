#pragma once

// "Modifica Parametri": the layout editor. Page "Dimensioni" holds the sheet and detail
// settings and the extents of the schema; ten grid pages show the item tables and the
// drawings. "Conferma" takes the grids back into the layout and marks it saved; the entry
// routine writes it.

#include "docprint/contesto_valori.h"
#include "docprint/layout.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace archive {
struct RecArchivio;
}

namespace shell::ui {
class ContrattoFinestra;
}

namespace docprint::ui {

class TFormModPdP : public QDialog {
    Q_OBJECT
public:
    /// Edits layout (kept by the caller); c gives the row captions, the archives the field
    /// names of grids 5 and 9.
    TFormModPdP(LayoutPdp& layout, const ContestoValori& c, const archive::RecArchivio* controparte,
                const archive::RecArchivio* articoli, QWidget* parent = nullptr);

    /// Every setting and grid from the layout into the controls.
    void RiempiEditorLayout();
    /// The controls back into the layout; false when a number did not read (the rest is
    /// taken all the same).
    bool SalvaControlli();
    /// Selects the first item under the point (mm); false when none.
    bool TrovaVoceNelPunto(double x, double y);
    /// Stores the selection and enables the commands by it.
    void AggiornaComandiGriglia(int riga, int colonna, int tipo);

    QTabWidget* pagine() const { return m_pagine; }
    QTableWidget* griglia(int tipo) const;

private:
    void costruisciDimensioni();
    void costruisciGriglia(int tipo);
    void riempiGriglia(int tipo);
    QString nomeRiga(int tipo, int riga) const;
    void attivaRiga();
    void copiaRiga(bool aggiungi);
    void aggiornaTestiAppunti();
    void inserisciTag();
    void conferma();

    LayoutPdp& m_layout;
    const ContestoValori& m_contesto;
    const archive::RecArchivio* m_controparte;
    const archive::RecArchivio* m_articoli;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QTabWidget* m_pagine = nullptr;
    std::array<QTableWidget*, 11> m_griglie{};
    QLineEdit* m_titolo = nullptr;
    QSpinBox* m_larghezza = nullptr;
    QSpinBox* m_altezza = nullptr;
    QSpinBox* m_inizioDettaglio = nullptr;
    QSpinBox* m_fineDettaglio = nullptr;
    QLineEdit* m_passoRighe = nullptr;
    QSpinBox* m_spazioIniziale = nullptr;
    QSpinBox* m_spazioSinistro = nullptr;
    QCheckBox* m_doppiaVert = nullptr;
    QCheckBox* m_doppiaOriz = nullptr;
    QCheckBox* m_riduciCaratteri = nullptr;
    QCheckBox* m_rilevaFoglio = nullptr;
    std::array<QLabel*, 3> m_estensioni{};
    QCheckBox* m_taglia = nullptr;
    QPushButton* m_copia = nullptr;
    QPushButton* m_aggiungi = nullptr;
    QPushButton* m_attiva = nullptr;
    QComboBox* m_tag = nullptr;
    QPushButton* m_conferma = nullptr;
    QPushButton* m_annulla = nullptr;
};

/// The layout editor on parameters-folder file nome + "." + estensione: builds the key
/// table, opens the editor (tipo 0 a document layout; 1, 2 other kinds, edited as type 1),
/// selects the item under x, y (mm) when both are above 0, and on "Conferma" writes the
/// layout and, unless tipo is not 0, the type's print settings (with the additional-data
/// names unless mantieniNomi). True when saved; false also without the archives.
bool EditLayoutFile(const QString& nome, const QString& estensione, int tipo, bool mantieniNomi,
                    double x, double y);

/// Writes the editor's auxiliary lists to "ComboBox1_Aus.txt" of the data folder.
void SalvaComboAusiliarioEditor();

}  // namespace docprint::ui
