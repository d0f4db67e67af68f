#pragma once

// The electronic-invoice creation window: the document's FatturaPA data gathered, checked,
// written as XML into the yearly archive, with the schema errors on the "Errori" page.

#include "docprint/creazione_fe.h"
#include "docprint/ditta_fe.h"
#include "docprint/pulsanti_fe.h"
#include "docprint/riempi_fe.h"
#include "docstore/totali_doc.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;

namespace docprint::ui {

/// The document and the folders the window works on; the printing dialog fills it.
struct ContestoCreazioneFE {
    int modo = 0;  ///< 0 interactive, 1 from the printing dialog, 9 conversion
    docstore::Rec_TestFatt2v testata;
    docstore::RigheDoc righe;
    OpzioniPreparaFE opzioni;
    /// The totals' settings of the document's type: the withholding base, and the totals
    /// recomputed when the stamp duty is charged.
    docstore::ParametriTotali totali;
    OpzioniBolloFE bollo;  ///< lines 478, 479, 515 and 545 of the document print parameters
    DittaFE ditta;
    /// Why "Crea XML" may not use ditta (its file did not read); empty when it may.
    QString erroreDitta;
    /// The firm's settings read again, once their window saved them.
    std::function<DittaLettaFE()> leggiDitta;
    SoggettoFE cliente;
    QDate data;
    QString numero;
    QString descrizione;  ///< type name + number + " di " + customer
    mail::DocumentoFE documento;
    QString cartellaSchemi;
    QString cartellaXml;
    QStringList cartelleHelp;
    QString fileErrori;             ///< "ErroriXml.dat"
    QString fileDatiVecchi;         ///< mode 9: the older per-document data file
    QString fileDefault;            ///< "ParDocXml9.dat", for "Salva Dati Fattura FE in Default"
    bool comandiRiservati = false;  ///< ComandiRiservatiOk
    /// What names the file anew from the window's progressive when the document has no
    /// stored name; unset: documento.nfXml stays.
    std::optional<DatiNomeXml> nomeXml;
    /// ProgressivoInvioDoc of SpinEdit_Inv's number; unset: opzioni.progressivoInvio.
    std::function<QString(int numero)> progressivoInvio;
    /// Shows the XML with the official (false) or tabular (true) style sheet.
    std::function<void(const QString& fileXml, bool tabellare)> anteprima;
    /// Shows the XML's folder in the file manager.
    std::function<void(const QString& cartella)> esploraCartella;
    ServiziPulsantiFE pulsanti;
};

/// The program's services: the electronic-document viewer.
void ImpostaServiziCreazione(ContestoCreazioneFE& c);

class PaginaAltriDatiFE;
class PaginaDatiFE;
class PaginaParametriFE;
class PaginaTestoFE;
class PaginaXmlFE;
class PulsantiDocXml;

class TFormDocXml : public QDialog {
    Q_OBJECT
public:
    explicit TFormDocXml(ContestoCreazioneFE contesto, QWidget* parent = nullptr);

    [[nodiscard]] bool creato() const { return m_creato; }
    [[nodiscard]] const DatiCreazioneFE& dati() const { return m_dati; }
    [[nodiscard]] const docstore::Rec_TestFatt2v& testata() const { return m_c.testata; }
    [[nodiscard]] QString fileXml() const { return m_fileXml; }
    /// The closing steps: the data stored into the header (modes 0 and 1), the errors saved.
    void conclusione();
    /// The opening size for a screen whose work area is area: wide enough for the "Dati"
    /// column's blocks, within the area less the frame.
    void adattaAlloSchermo(const QRect& area);

protected:
    /// Every way out ends in the closing steps: a row still being typed goes with them.
    void reject() override;

private:
    friend class PulsantiDocXml;
    void costruisci();
    void mostraDati();
    void leggiDati();
    void costruisciMenu();
    void CreaXml();
    void aggiornaBlocchi();
    /// "Crea XML" and its menu item: invoices not marked incomplete; for a protected document
    /// whose file shows, only from the printing dialog.
    void aggiornaCreaXml();
    /// The title with the document's marks, and the close button's caption that goes with it.
    void aggiornaTitolo();
    /// The window's data went into the document: the mark, for this window and the next.
    void segnaModificato();
    /// The window's data into the header; the mark is set when they changed it.
    void salvaNellaTestata();
    /// The recipient's name, split into surname and name for a natural person.
    void aggiornaDestinatario();
    /// The title without marks: it keys the window's error list.
    [[nodiscard]] QString titoloErrori() const;
    void aggiornaXml(bool segnala);
    void controlla();
    void salvaDefault();
    /// The stamp duty by the threshold ("Calcola Bollo"); a change sets the modified mark.
    void CalcolaBollo();
    /// The sending progressive of SpinEdit_Inv's number, else the one known at opening.
    [[nodiscard]] QString progressivoInvio() const;
    /// The name "Crea XML" gives the file now: the stored one, else made from the window's
    /// "Progressivo file" as last read and its progressive; without the means to make it, the
    /// new name known at opening.
    [[nodiscard]] QString nomeXmlCorrente() const;
    /// The Enasarco placement chosen on "Parametri" and the withholding base of the type.
    [[nodiscard]] OpzioniRitenutaFE opzioniRitenuta() const;
    /// The totals' settings and the natures of the VAT table.
    [[nodiscard]] OpzioniIvaFE opzioniIva() const;

    ContestoCreazioneFE m_c;
    DatiCreazioneFE m_dati;
    bool m_creato = false;
    QString m_fileXml;
    DatiSdIFE m_sdiMostrati;  // the exchange-system fields as the window showed them

    QTabWidget* m_pagine = nullptr;
    PaginaDatiFE* m_paginaDati = nullptr;
    QPlainTextEdit* m_errori = nullptr;
    QPushButton* m_creaXml = nullptr;
    QPushButton* m_bloccata = nullptr;
    QPushButton* m_anteprima = nullptr;
    QPushButton* m_copia = nullptr;
    QPushButton* m_controlla = nullptr;
    QPushButton* m_calcola = nullptr;
    QPushButton* m_chiudi = nullptr;
    QLabel* m_destinatario = nullptr;
    QLabel* m_etichettaXml = nullptr;
    QLineEdit* m_nomeXml = nullptr;
    QLineEdit* m_percorsoXml = nullptr;
    QPushButton* m_apriCartella = nullptr;
    QAction* m_azioneCrea = nullptr;
    QAction* m_azioneAnteprima = nullptr;
    QAction* m_azioneCopia = nullptr;
    QAction* m_azioneControlla = nullptr;
    PaginaXmlFE* m_paginaXml = nullptr;
    PaginaTestoFE* m_paginaTesto = nullptr;
    PaginaParametriFE* m_paginaParametri = nullptr;
    PaginaAltriDatiFE* m_paginaAltri = nullptr;
    PulsantiDocXml* m_pulsanti = nullptr;
};

/// The creation window (modes 0 and 1), modal; true when the XML was created. The header
/// of the context receives the data string. Mode 9 shows nothing: the older data file is
/// converted into the header's data string; true when it was read.
bool ApriCreazioneFE(ContestoCreazioneFE& contesto);

}  // namespace docprint::ui
