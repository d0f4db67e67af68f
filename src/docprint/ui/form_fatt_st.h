#pragma once

// "Stampa documento": the dialog that prints, posts, mails, exports or sends one document or
// a range of documents of one type, year and series.

#include "docprint/dialogo_stampa.h"
#include "docprint/parametri_documento.h"
#include "docprint/ui/form_fatt_st_documento.h"
#include "docstore/documento.h"
#include "docstore/scadenzari.h"

#include <QDialog>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace shell::ui {
class ContrattoFinestra;
}

namespace docprint::ui {

class PaginaAnticipo;
class PaginaModulo;
class PaginaPrimaNota;

/// The jobs behind the dialog's commands, each over the dialog's options and range. An
/// empty member disables its command.
struct LavoriStampa {
    using Lavoro =
        std::function<void(const OpzioniStampaDocumenti& opzioni, const IntervalloStampa& r)>;
    Lavoro stampa;         ///< "Stampa", the print-also passes included
    Lavoro contabilizza;   ///< both "Contabilizza"
    Lavoro magazzino;      ///< "Magazzino": the stock alone
    Lavoro pdf;            ///< "-> PDF"
    Lavoro pdfInCartella;  ///< "PDF ->"
    Lavoro pdfScambio;     ///< the PDFs into the exchange folder, caller's action 4
    Lavoro email;          ///< "Email"
    Lavoro pec;            ///< "Invio pec" / "Portale", mode 4 and action 3
    Lavoro esporta;        ///< "Esporta"
    Lavoro creaXml;        ///< "Crea XML"
    Lavoro filconad;       ///< "Crea Filconad" / "Filconad"
    Lavoro emailFilconad;  ///< "Invio mail" of the FILCONAD group
    Lavoro pdfAnche;       ///< "Crea anche il PDF" alone, after a FILCONAD file
    /// The layout file of module k for the document at position n (automatic rules); empty
    /// member: the module's own name, "Vuoto.Pdp" when it has none.
    std::function<QString(const OpzioniStampaDocumenti& o, int modulo, bool pdf, int n)> nomeModulo;
    /// Shows the document at position n through a layout file; false when it could not.
    std::function<bool(const OpzioniStampaDocumenti& o, const QString& file, int n)> anteprima;
};

/// The program's jobs; filled by the lead's wiring as the jobs land.
LavoriStampa& lavoriStampa();

/// What the dialog opens on and the services it reads; tests pass their own.
struct ContestoStampa {
    int tipo = 1;
    int posizione = 0;  ///< 0 or less: the last document of the default series
    int modo = 1;       ///< 0..9; 8 becomes 1 with the numbers list
    QString numeri;
    int anno = 0;
    int serie = 0;
    QStringList nomiSerie;  ///< one entry per series; one or none hides the choice
    int serieDefault = 0;
    ParametriDocumento parametri;
    QString dataLavoro;      ///< dd/MM/yyyy
    bool pecAttiva = false;  ///< the PEC sending of electronic invoices
    bool portale = false;    ///< marked as loaded on the portal instead
    bool comandiRiservati = false;
    /// The documents' files are archived: the archived-files folder of the archives is there.
    bool archiviazioneFile = true;
    bool pesoArticoli = true;  ///< the articles archive has the weight field
    /// The FILCONAD commands also when printing delivery notes and customer orders.
    bool filconadSuDdt = false;
    bool filconadSuOrdini = false;
    /// The articles archive's element name with its article, for the grouping box.
    QString elementiArticoli = QStringLiteral("gli Articoli");
    QStringList accountMail{QStringLiteral("mail"), QStringLiteral("pec")};
    QStringList conti;  ///< account combo entries "01  Cassa"
    LavoriStampa lavori;

    // Kept from one opening to the next.
    bool raggruppaSempre = false;
    bool nonPeso = false;
    int formatoEsporta = 0;
    bool anticipoAbilitato = false;
    int indiceScadenzario = 0;
    QString registrazioniCondivise;
    /// Stores the shared posting text ("Salva in default"); false when it could not be
    /// saved, the message shown.
    std::function<bool(const QString& testo)> salvaRegistrazioniCondivise;

    std::function<QString(int tipo, const docstore::Rec_TestFatt2v* testata)> nomeTipo;
    std::function<int(int tipo, int anno, int serie)> ultimoDocumento;
    std::function<std::optional<docstore::Rec_TestFatt2v>(int tipo, int anno, int serie,
                                                          int posizione)>
        leggiTestata;
    std::function<QString(const docstore::Rec_TestFatt2v& t)> nomeCliente;
    std::function<QString(const docstore::Rec_TestFatt2v& t)> numeroFattura;
    std::function<QString(const docstore::Rec_TestFatt2v& t)> etichettaDocumento;
    /// The store's series becomes serie and the type's print settings of that series are
    /// read (its own file: the type's name + the series letter).
    std::function<ParametriDocumento(int serie)> caricaParametri;
    /// Writes the print settings into the file of the series.
    std::function<void(int serie, const ParametriDocumento& p)> salvaParametri;
    /// Several workstations share the settings: "Default" reads them again before it saves,
    /// so that what another station saved meanwhile stays.
    bool multiutente = false;
    /// The module slots still empty take the layouts of the print-modules folder; true when
    /// one was filled.
    std::function<bool(ParametriDocumento& p)> cercaModelli;
    std::function<std::vector<docstore::CodS>()> registri;
    std::function<void(const QString& codice, const QString& descrizione)> visualizzaScadenzario;
    std::function<bool(QString& codice)> scegliCodiceScadenze;
    std::function<QString(const QString& conto, const QString& codice)> descrizioneCodice;
    std::function<bool(const QString& conto, QString& codice)> scegliCodice;
    std::function<QString(const QString& file)> titoloLayout;
    std::function<QString(int modulo, const QString& attuale, bool elenco)> sfogliaModulo;
    /// The layout editor on a file, on the item under x, y (mm) when both are above 0.
    std::function<void(const QString& file, double x, double y)> modificaLayout;
    std::function<void(const docstore::Rec_TestFatt2v& t)> apriCliente;
    /// "Apri": the folder of the mode's files (for mode 0 of the export format's).
    std::function<void(int modo, int formato)> apriCartella;
};

/// The program's services over the document store, the settings and the archives.
void ImpostaServiziStampa(ContestoStampa& c);

class TFormFattSt : public QDialog {
    Q_OBJECT
public:
    explicit TFormFattSt(ContestoStampa contesto, QWidget* parent = nullptr);
    ~TFormFattSt() override;

    /// Runs the caller's action (AzioneStampa); true when the dialog must be shown.
    bool EseguiAzione(int azione);
    /// A page of its own (exports, FILCONAD); visibile, when given, decides whether its tab
    /// shows, again at every change of the document page.
    void aggiungiPagina(QWidget* pagina, const QString& titolo,
                        std::function<bool()> visibile = {});
    /// Makes the page the current one.
    void mostraPagina(QWidget* pagina);
    /// Asked before the dialog closes (a page's edits never saved); false keeps it open.
    void aggiungiControlloChiusura(std::function<bool()> controllo)
    {
        m_controlliChiusura.push_back(std::move(controllo));
    }
    void reject() override;
    /// The export format chosen while the choice shows; -1 when it is hidden.
    [[nodiscard]] int formatoEsportaVisibile() const;
    /// A FILCONAD command shows.
    [[nodiscard]] bool filconadVisibile() const;
    /// The FILCONAD page's own create command shows: the dialog's "Filconad" does not.
    [[nodiscard]] bool fil3Visibile() const { return !m_fil2 || m_fil2->isHidden(); }
    /// The controls' state the jobs read.
    [[nodiscard]] OpzioniStampaDocumenti LeggiOpzioniStampa() const;
    [[nodiscard]] const ContestoStampa& contesto() const { return m_c; }
    /// The values kept for the next opening, as the controls leave them.
    void registraValori(ContestoStampa& c) const;
    [[nodiscard]] bool ControllaContiPN();

    void BitBtn1_StClick();
    void BitBtn6_ScarDocClick();
    void Button_SoloMagClick();
    void BitBtn8_AntClick();
    void Button4Click();
    /// "Crea Filconad", "Filconad": the preview of the document with the grouping box off,
    /// then esporta over what it drew, then the PDF-too step.
    void FilconadConAnteprima(const std::function<void(const OpzioniStampaDocumenti&)>& esporta);
    /// The FILCONAD commands of the dialog named by the page's file word W ("Crea " + W,
    /// W) with the page's hints.
    void impostaTestiFilconad(const QString& parola, const QString& suggerimento,
                              const QString& suggerimentoEmail);

signals:
    /// At every refresh of the document page's visibility.
    void visibilitaFil3(bool visibile);

private:
    void costruisci();
    void collegaDocumento();
    void PreparaFinestraStampa();
    void ImpostaFinestraPerModo();
    void CambiaBollettario(bool ricarica);
    /// The type's print settings read again for the series shown; the module page goes back
    /// to the type's modules and default module.
    void CaricaParametriStampaTipo();
    void AggiornaDocumentoSelezionato();
    /// What the type's print settings decide beside the values ImpostaOpzioniAggiornamento
    /// and the module page take: the price and total boxes and the automatic-module rules.
    void applicaParametriTipo();
    /// The copies, and the update boxes by what the document (mask) or no document (255) has
    /// had done; the module page keeps what the user chose since the settings were loaded.
    void ImpostaOpzioniAggiornamento(int maschera);
    void AggiornaVisibilitaDocumento();
    void AggiornaPulsantiContabilizza();
    void aggiornaAnticipo();
    void esegui(const LavoriStampa::Lavoro& lavoro, bool controllaConti, bool chiudi);
    void collega(QPushButton* b, const LavoriStampa::Lavoro& lavoro, bool controllaConti,
                 bool chiudi);
    [[nodiscard]] int serieScelta() const;
    [[nodiscard]] int formatoScelto() const;
    [[nodiscard]] QString nomeModulo(int modulo, bool pdf, int n) const;
    /// The preview of the document of the range; false when it was not drawn.
    bool anteprima(const OpzioniStampaDocumenti& o);
    /// "Default" of page "Modulo" saves its modules; its first showing after an opening or a
    /// change of series fills the empty module slots and saves them.
    void salvaModuli(bool primaVista);

    ContestoStampa m_c;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    bool m_elenco = false;
    bool m_inCorso = false;  ///< a print or posting run is going
    bool m_guardiaAggiorna = false;
    bool m_guardiaSerie = false;
    bool m_registriCaricati = false;
    bool m_moduliDaRicaricare = true;
    std::vector<std::pair<QWidget*, std::function<bool()>>> m_pagineAggiunte;
    std::vector<std::function<bool()>> m_controlliChiusura;
    int m_ultimoDocumento = 0;
    std::optional<docstore::Rec_TestFatt2v> m_testata;

    QTabWidget* m_pagine = nullptr;
    QWidget* m_documento = nullptr;
    PaginaModulo* m_modulo = nullptr;
    PaginaPrimaNota* m_primaNota = nullptr;
    PaginaAnticipo* m_anticipo = nullptr;

    // Bottom bar.
    QPushButton* m_stampa = nullptr;
    QPushButton* m_anteprima = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_apriPdf = nullptr;
    QPushButton* m_email = nullptr;
    QPushButton* m_cliente = nullptr;
    QPushButton* m_esporta = nullptr;
    QPushButton* m_apri = nullptr;
    QPushButton* m_fil2 = nullptr;
    QPushButton* m_elct = nullptr;
    QPushButton* m_contabilizzaB = nullptr;
    QPushButton* m_pec = nullptr;
    QPushButton* m_aiuto = nullptr;
    QPushButton* m_chiudi = nullptr;

    // Page "Documento".
    ControlliDocumento m_d;
    std::vector<QRadioButton*> m_serie;
};

class PaginaEsporta;
class PaginaFilconad;

/// The dialog's export and FILCONAD pages, made before it so that its FILCONAD commands
/// reach the page; the dialog owns them once they are inserted.
struct PagineStampa {
    PaginaEsporta* esporta = nullptr;
    PaginaFilconad* filconad = nullptr;
};
[[nodiscard]] PagineStampa PreparaPagineStampa(ContestoStampa& c);
/// The pages as tabs of f, each shown only where its commands are.
void InserisciPagineStampa(TFormFattSt& f, const PagineStampa& p);

/// The program's preview: document n read from its archive, drawn through file and shown.
bool AnteprimaDocumento(const OpzioniStampaDocumenti& o, const QString& file, int n);

/// The dialog over the store's document type and position in a mode (0..9) with the
/// caller's action (1..6); numbers is the list of mode 8. Mode 4 runs the PEC job without
/// showing the dialog.
void ApriStampaDocumento(int tipo, int posizione, int modo, const QString& numeri, int azione);

}  // namespace docprint::ui
