#pragma once

// "Ricerca": the search-and-select dialog over an archive's elements, and its entry routines.

#include "archive/archivio.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

namespace archive::ui {

/// What the dialog remembers from one opening to the next, kept in "OpzRicer.dat".
struct StatoFormRicer {
    /// The field box's index per kind: customers, suppliers, personal, any other.
    std::array<int, 4> campoPerTipo{};
    bool unSolo = false;
    bool selezionaSeUnico = false;
    bool vaiInizio = true;
    bool ottimizza = true;
    bool numeroCampo = false;
    /// Open on the last remembered search.
    bool apriSuPrecedente = false;
    /// The "Blocca" ticks of the nine slots, as StatoRicerca::BloccoRicerca.
    QString blocco;
    bool letto = false;
};

StatoFormRicer& statoFormRicer();

/// "OpzRicer.dat" in the data folder's system folder.
[[nodiscard]] QString FileOpzioniRicer();
/// Reads the file once in a run (missing: the defaults); the "Blocca" ticks go to the engine.
void LeggiOpzioniRicer();
/// Writes what the dialog remembers, with the engine's "Blocca" ticks; false when it could
/// not be saved (the old file stays).
[[nodiscard]] bool ScriviOpzioniRicer();

/// Opens the dialog to choose elements of arc; the chosen ones keep ValidoSel and PElemtr is
/// the first of them. True when the user confirmed a choice.
bool RicercaElemento(RecArchivio* arc, const QString& titolo, bool sceltaSingola, bool rapidaPrima,
                     bool filtroDistinta, bool comandiFoto, bool offriNuovo, bool sceltaMultipla);
/// risultato := testo, then the trimmed field numeroCampo of the element chosen.
void RicercaValoreCampo(int numeroCampo, RecArchivio* arc, const QString& testo, QString& risultato,
                        bool offriNuovo);
/// The common body of RicercaElemento.
bool ApriRicercaArchivio(RecArchivio* arc, const QString& titolo, const QString& valore,
                         int condizione, int numeroCampo, bool mostraBlocca, bool rapidaPrima,
                         bool filtroDistinta, bool comandiFoto, bool offriNuovo,
                         bool sceltaMultipla, bool sceltaSingola);

class TFormRicer : public QDialog {
    Q_OBJECT
public:
    TFormRicer(RecArchivio* arc, QWidget* parent = nullptr);

    /// Shows the engine's state in the controls, and back.
    void mostraStato();
    void leggiControlli();
    void riempiTabella();
    void aggiornaEtichette();
    void ImpostaTestiRicerca(const QString& titolo, bool soloGiacenza, bool offriNuovo);
    void ImpostaComandiGruppi();
    bool RicercaPerGruppi();
    void mostraBlocca(bool mostra);
    bool bloccaSpuntato() const;
    void mostraComandiFoto(bool mostra);
    /// The field box's index for the archive kind.
    int indiceCampo() const;
    void impostaIndiceCampo(int indice);
    /// The group search opens first: in single choice when the archive asks for it in
    /// documents, otherwise when its box is ticked; only with the groups command shown.
    bool mostraGruppiPrima(bool sceltaSingola) const;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void creaSelezione(QVBoxLayout* principale);
    void creaFiltri(QVBoxLayout* principale);
    void creaRisultati(QVBoxLayout* principale);
    void creaConferme(QVBoxLayout* principale);
    void collegaComandi();
    void collegaConferme();
    void cerca(bool tuttoArchivio, bool mostraTutti);
    void conferma();
    void confermaTutti();
    void confermaArchivio();
    void nuovo();
    void modifica();
    void aggiornaRighe();
    void aggiornaCondizione(int riga);
    void mostraFotoRiga();
    void avviaAzione();
    void OttimizzaColonne();
    void segnaRiga(int riga);
    /// The rows the table shows at once.
    int righeVisibili() const;

    RecArchivio* m_arc;
    QTableWidget* m_tabella = nullptr;
    std::array<QComboBox*, 3> m_campo{};
    std::array<QComboBox*, 3> m_condizione{};
    std::array<QComboBox*, 3> m_valore{};
    QGroupBox* m_seleziona = nullptr;
    QGroupBox* m_elementi = nullptr;
    QGroupBox* m_attivi = nullptr;
    std::array<QRadioButton*, 3> m_sceltaAttivi{};
    QGroupBox* m_giacenza = nullptr;
    std::array<QRadioButton*, 2> m_sceltaGiacenza{};
    QCheckBox* m_visualizza = nullptr;
    QCheckBox* m_unSolo = nullptr;
    QCheckBox* m_seUnico = nullptr;
    QCheckBox* m_vaiInizio = nullptr;
    QCheckBox* m_ottimizza = nullptr;
    QCheckBox* m_soloLettere = nullptr;
    QCheckBox* m_duplicati = nullptr;
    QCheckBox* m_visFoto = nullptr;
    QCheckBox* m_visArtCmp = nullptr;
    QCheckBox* m_ricCat = nullptr;
    QCheckBox* m_blocca = nullptr;
    QCheckBox* m_avvia = nullptr;
    QCheckBox* m_numeroCampo = nullptr;
    QComboBox* m_azione = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_tuttiTabella = nullptr;
    QPushButton* m_tuttoArchivio = nullptr;
    QPushButton* m_gruppi = nullptr;
    QPushButton* m_rapida = nullptr;
    QPushButton* m_defConf = nullptr;
    QPushButton* m_prec = nullptr;
    QPushButton* m_succ = nullptr;
    QPushButton* m_nuovo = nullptr;
    QPushButton* m_modifica = nullptr;
    QPushButton* m_righeAnd = nullptr;
    QPushButton* m_cercaTabella = nullptr;
    QLabel* m_trovatiTitolo = nullptr;
    QLabel* m_trovati = nullptr;
    QLabel* m_segnati = nullptr;
    QLabel* m_tempo = nullptr;
    QLabel* m_foto = nullptr;
    bool m_ordineCrescente = true;
};

}  // namespace archive::ui
