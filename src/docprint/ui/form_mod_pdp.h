#pragma once

// "Modifica Parametri": the layout editor. Page "Dimensioni" holds the sheet, footer and
// detail settings, the extents of the schema and the commands over a range of positions; ten
// grid pages show the item tables and the drawings, with row commands and cell choosers;
// pages "Immagini", "Codici" and "Preferenze" hold the pictures, the code blocks and the
// other settings. "Conferma" marks the layout saved; the entry routine takes the controls
// back and writes it.

#include "docprint/comandi_editor_layout.h"
#include "docprint/contesto_valori.h"
#include "docprint/layout.h"
#include "docprint/ui/pagine_mod_pdp.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace archive {
struct RecArchivio;
}

namespace shell::ui {
class ContrattoFinestra;
}

namespace docprint::ui {

class LegamiLayout;

class TFormModPdP : public QDialog {
    Q_OBJECT
public:
    /// Edits layout (kept by the caller); c gives the row captions, the archives the field
    /// names of grids 5 and 9.
    TFormModPdP(LayoutPdp& layout, const ContestoValori& c, const archive::RecArchivio* controparte,
                const archive::RecArchivio* articoli, QWidget* parent = nullptr);
    ~TFormModPdP() override;

    /// Every setting, picture, code block and grid from the layout into the controls.
    void RiempiEditorLayout();
    /// The controls back into the layout; false when a number did not read (the rest is
    /// taken all the same). A row or a number box left as it was filled keeps its value.
    bool SalvaControlli();
    /// Shows the controls of the options that are on.
    void AggiornaVisibilitaEditor();
    /// Selects the first item under the point (mm); false when none.
    bool TrovaVoceNelPunto(double x, double y);
    /// Stores the selection and enables the commands by it.
    void AggiornaComandiGriglia(int riga, int colonna, int tipo);

    /// The show-the-maximum-data-size box, and the hint of the title field.
    void impostaDimensioneMax(bool si);
    [[nodiscard]] bool dimensioneMax() const;
    void impostaNomeFile(const QString& nomeBase);
    /// Whether the command that opens the PDF twin shows.
    void impostaGemelloPdf(bool distinto);

    QTabWidget* pagine() const { return m_pagine; }
    QTableWidget* griglia(int tipo) const;
    /// The tab page of a grid (kind 5 is inside its group).
    QWidget* paginaGriglia(int tipo) const;
    /// The inner pages of the code blocks (the last is the SEPA code).
    QTabWidget* pagineCodici() const { return m_controlli.codici; }

    // Commands, also driven by tests.
    void TrasformaClick();
    void CaratteriClick();
    void ImportaClick();
    void IncollaClick();
    void DuplicaClick();
    void CancellaClick();
    bool ScegliClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void costruisciGriglia(int tipo);
    void riempiGriglia(int tipo);
    QString nomeRiga(int tipo, int riga) const;
    void attivaRiga();
    void copiaRiga(bool aggiungi);
    void aggiornaTestiAppunti();
    void inserisciTag();
    void conferma();
    /// Every number typed in the grids and boxes reads; the first that does not is shown with
    /// the program's message and made current, and false is returned.
    bool numeriLeggibili();
    [[nodiscard]] bool rigaInvariata(int tipo, int riga) const;
    /// The grids' rows back into the layout; false when a number did not read.
    bool prendiGriglie();
    /// Takes the grids back, runs the command on the layout and shows the layout again;
    /// nothing changes while a grid holds a number that does not read.
    void sulLayout(const std::function<EsitoComando(LayoutPdp&)>& comando);
    void mostraEstensioni();
    void rigaScelta(QTableWidget* g, int riga);

    LayoutPdp& m_layout;
    const ContestoValori& m_contesto;
    const archive::RecArchivio* m_controparte;
    const archive::RecArchivio* m_articoli;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QTabWidget* m_pagine = nullptr;
    std::array<QTableWidget*, 11> m_griglie{};
    /// The texts each grid row was filled with, to tell an untouched row.
    std::array<std::vector<QStringList>, 11> m_righeRiempite;
    std::unique_ptr<LegamiLayout> m_legami;
    DatiPagineLayout m_dati;
    ControlliPagineLayout m_controlli;
    QCheckBox* m_taglia = nullptr;
    QPushButton* m_copia = nullptr;
    QPushButton* m_aggiungi = nullptr;
    QPushButton* m_attiva = nullptr;
    QPushButton* m_incolla = nullptr;
    QPushButton* m_duplica = nullptr;
    QPushButton* m_cancella = nullptr;
    QPushButton* m_scegli = nullptr;
    QPushButton* m_importa = nullptr;
    QPushButton* m_gemello = nullptr;
    QCheckBox* m_dimensioneMax = nullptr;
    std::array<QWidget*, 11> m_pagineGriglie{};
    QComboBox* m_tag = nullptr;
    QPushButton* m_conferma = nullptr;
    QPushButton* m_annulla = nullptr;
};

/// The layout editor on parameters-folder file nome + "." + estensione: builds the key
/// table, opens the editor (tipo 0 a document layout; 1, 2 other kinds, edited as type 1),
/// selects the item under x, y (mm) when both are above 0, and on "Conferma" writes the
/// layout and, unless tipo is not 0, the type's print settings (with the additional-data
/// names unless mantieniNomi). The show-the-maximum-data-size switch of the editor state is
/// shown and taken back. Its PDF twin's command saves and goes on with the twin. True when
/// saved; false also without the archives.
bool EditLayoutFile(const QString& nome, const QString& estensione, int tipo, bool mantieniNomi,
                    double x, double y);

/// Writes the editor's auxiliary lists to "ComboBox1_Aus.txt" of the data folder.
void SalvaComboAusiliarioEditor();

}  // namespace docprint::ui
