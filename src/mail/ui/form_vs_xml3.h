#pragma once

// The electronic-document viewer: source, element tree, style sheet, rendered document
// and the attachments embedded in an invoice.

#include "mail/documento_elettronico.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPrintPreviewDialog;
class QPrinter;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextBrowser;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class VistaSorgenteXml;

/// The viewer's unit state.
struct StatoVsXml3 {
    /// The last attachment exported in this run; its folder is offered next time.
    QString UltimoAllegatoEsportato;
    bool CambioFormatoOk = false;
};

StatoVsXml3& statoVsXml3();

class TFormVsXml3 : public QDialog {
    Q_OBJECT
public:
    explicit TFormVsXml3(QWidget* parent = nullptr);

    /// Loads the XML and the style sheet, fills every page and renders the document;
    /// a missing file or a parse error is reported and leaves the pages as far as loaded.
    void caricaETrasforma(const QString& fileXml, const QString& fileXsl,
                          const QString& nomeRisultato, bool salvaRisultato);

    /// The printer's dialogs, which tests replace: "Stampa" prints when the dialog is
    /// accepted, "Anteprima di Stampa" paints the pages the preview asks for.
    std::function<bool(QPrinter& stampante)> dialogoStampa;
    std::function<void(QPrintPreviewDialog& anteprima)> mostraAnteprima;

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    bool caricaXml();
    void caricaSorgente();
    QTreeWidgetItem* elementoAlbero(int nodo) const;
    void riempiFigli(QTreeWidgetItem* item) const;
    /// Reads the sheet onto its page; with verifica, also compiles it and brings the page
    /// forward when it reads.
    bool caricaXsl(bool verifica = true);
    void trasforma(const QString& nomeRisultato, bool salvaRisultato);
    bool rendiPezzo(QString& risultato);
    void mostraPezzo(qint64 prima);
    void riempiAllegati();
    void adattaColonneAllegati();
    void adattaAltezzaAllegati();
    void aggiornaPulsantiAllegati();
    void aggiornaIspettore();
    void visualizzaAllegato();
    void esportaAllegato();
    void stampa();
    void anteprimaStampa();
    /// Every line of the document, whatever piece the page shows.
    void stampaDocumento(QPrinter* stampante);

    QString m_fileXml;
    QString m_fileXsl;
    QByteArray m_xml;
    /// The style sheet as read when the window was filled: the one shown is the one used.
    QByteArray m_xsl;
    // A large file's text and tree are shown as the user opens them.
    bool m_sorgenteCaricato = false;
    AlberoXmlCompatto m_albero;
    bool m_htmlOutput = false;
    // A large invoice is rendered a piece of its lines at a time.
    PezzoFattura m_pezzo;
    std::vector<AllegatoFE> m_allegati;
    /// The current document is a simplified invoice.
    bool m_semplificata = false;

    shell::ui::ContrattoFinestra* m_contratto = nullptr;

    QTabWidget* m_pagine;
    QWidget* m_tabXml;
    QWidget* m_tabDom;
    QWidget* m_tabXslt;
    QWidget* m_tabHtml;
    QWidget* m_tabRtf;
    QWidget* m_tabAlleg;
    VistaSorgenteXml* m_memXml;
    QSpinBox* m_riga;
    QSpinBox* m_colonna;
    QLineEdit* m_testoRiga;
    QLineEdit* m_carattere;
    QLabel* m_codice;
    QTreeWidget* m_dom;
    QLabel* m_panelXml;
    QPlainTextEdit* m_memXslt;
    QLabel* m_panelXsl;
    QTextBrowser* m_browser;
    QPushButton* m_cambio;
    QPushButton* m_stampa;
    QPushButton* m_anteprima;
    QTextEdit* m_memOutput;
    QTableWidget* m_griglia;
    QPushButton* m_visAllegato;
    QPushButton* m_espAllegato;
};

/// Shows the file with the official or the tabular style sheet, swapping them as often as
/// the user asks.
void VisualizzaDocumentoElettronico(const QString& fileXml, bool tabellare,
                                    const QString& nomeRisultato, bool salvaRisultato, bool modale);
void MostraDocumentoElettronico(const QString& fileXml, const QString& fileXsl,
                                const QString& nomeRisultato, bool salvaRisultato, bool modale);

}  // namespace mail::ui
