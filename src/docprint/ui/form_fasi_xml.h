#pragma once

// The electronic invoice's phases dialog: signature, sending by certified mail, time stamp,
// and the settings of the programs and addresses they use.

#include "docprint/fasi_fe.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTextBrowser;

namespace shell::ui {
class ContrattoFinestra;
}  // namespace shell::ui

namespace mail::ui {
struct ArgomentiEmail;
}

namespace docprint::ui {

/// What the dialog works on and the services it calls; tests pass their own.
struct ContestoFasiFE {
    int modo = 2;
    QString fileParametri;  ///< "arF23Xml.dat" in the shared parameters folder
    mail::DocumentoFE documento;
    QString cartellaAnno;  ///< the yearly archive folder
    /// The invoices' XML folder and the help folders the yearly folder is prepared from at
    /// opening; an empty folder prepares nothing.
    QString cartellaXml;
    QStringList cartelleHelp;
    QString fileIndice;   ///< modes 4 and 5: the conservation index file
    QString fileXml;      ///< the invoice's XML
    QString fileFirmato;  ///< the signed file, when known
    /// The signature phase is active: only then is the signed file the one to send.
    bool FirmaDigitaleFEOk = true;
    QString dataLavoro;  ///< "dd/MM/yyyy"
    bool ccAttivo = false;
    QString cc;
    bool aggiungiCliente = false;
    QString emailCliente;
    bool ccnAttivo = false;
    QString ccn;
    /// The user may change the settings every workstation uses.
    std::function<bool()> dirittoModifica;
    std::function<bool(const mail::ui::ArgomentiEmail&)> apriPosta;
    /// The send type of the certified-mail account (3 SMTP, which confirms the delivery).
    std::function<int()> tipoInvio;
    /// Starts a program with the file as its only argument, without a shell.
    std::function<bool(const QString& programma, const QString& file)> avviaProgramma;
    std::function<bool(const QString& indirizzo)> apriIndirizzo;
    /// Phase 3 is the transmission to the exchange system (TrasmissioneSdIOk).
    bool trasmissioneSdI = true;
    /// Where the chooser of the signed file starts (the XML folder, else the PDF one).
    QString cartellaFirmati;
    /// The open-file chooser; "" when nothing was chosen.
    std::function<QString(const QString& titolo, const QString& cartella, const QString& filtro)>
        scegliFile;
    /// The printing dialog's posting of the current sales invoice; empty: no "Contabilizza".
    std::function<void()> contabilizza;
    /// The printing dialog's PEC sending of the current document, run once the window has
    /// closed when the user sent through the mail manager; empty: the window sends itself.
    std::function<void()> inviaDaStampa;
    /// The archive data of the document ("Visualizza").
    std::function<void()> visualizza;
    /// Shows a folder in the file manager ("Cartella").
    std::function<void(const QString& cartella)> esploraCartella;
    /// The certified-mail account's settings ("Parametri acc.").
    std::function<void()> parametriAccount;
    std::function<void(const QString& argomento)> apriAiuto;
    /// Where the info panel's rich-text files are ("FormF23Xml01.rtf" ...).
    std::function<QString(const QString& nome)> percorsoHelp;
    /// Puts a text on the clipboard ("copia").
    std::function<void(const QString& testo)> copia;
    /// Keeps the exchange system's address in the settings every workstation shares.
    std::function<void(const QString& indirizzo)> salvaIndirizzoSdI;
};

/// The program's services: the mail dialog, QProcess, QDesktopServices, the rights check.
void ImpostaServiziFasi(ContestoFasiFE& c);

class TFormFasiXml : public QDialog {
    Q_OBJECT
public:
    explicit TFormFasiXml(ContestoFasiFE contesto, QWidget* parent = nullptr);

    [[nodiscard]] bool risultato() const { return m_risultato; }
    [[nodiscard]] const ParametriFasiFE& parametri() const { return m_parametri; }
    /// The user chose to send through the printing dialog.
    [[nodiscard]] bool inviaDaStampa() const { return m_inviaDaStampa; }
    /// The certified-mail transmission of the PEC page (also mode 8 without the window).
    void TrasmissionePec();
    /// Settings changed and not saved are asked about before the window closes.
    void reject() override;

private:
    void costruisci();
    void aggiorna();
    void mostraParametri();
    void leggiControlli();
    void abilitaModifiche();
    void salvaModifiche();
    void firma();
    void pulsantePec();
    void contrassegna();
    void marca();
    /// Records phase 3; false when the archive record was not written.
    bool registraInvio();
    void archiviaFirmato();
    void mostraPagina(QWidget* pagina);
    void caricaInfo();
    /// The chooser of a path box: the box keeps its path when nothing is chosen.
    void scegliProgramma(QLineEdit* e, const QString& titolo);

    ContestoFasiFE m_c;
    ParametriFasiFE m_parametri;
    QStringList m_righeSalvate;  ///< the settings as shown or last saved
    bool m_modifica = false;
    /// The settings file was there and did not read: the window shows defaults.
    bool m_parametriNonLetti = false;
    bool m_risultato = false;
    bool m_inviaDaStampa = false;
    int m_fase = 0;
    QString m_infoCaricata;    ///< the rich-text file the info panel shows
    QString m_testoDocumento;  ///< " N.0007/A Anno 2025 di ..." ; empty in modes 4-7

    QStackedWidget* m_pagine = nullptr;
    QWidget* m_paginaFirma = nullptr;
    QWidget* m_paginaPec = nullptr;
    QWidget* m_paginaMarca = nullptr;
    QLineEdit* m_nf2 = nullptr;
    QLineEdit* m_nf3 = nullptr;
    QRadioButton* m_pgm2 = nullptr;
    QRadioButton* m_link2 = nullptr;
    QLineEdit* m_editPgm2 = nullptr;
    QPushButton* m_sceltaPgm2 = nullptr;
    QLineEdit* m_editLink2 = nullptr;
    QRadioButton* m_mail3 = nullptr;
    QRadioButton* m_pgm3 = nullptr;
    QRadioButton* m_link3 = nullptr;
    QLineEdit* m_editPgm3 = nullptr;
    QPushButton* m_sceltaPgm3 = nullptr;
    QLineEdit* m_editLink3 = nullptr;
    QLineEdit* m_mailSdi = nullptr;
    QRadioButton* m_link5 = nullptr;
    QLineEdit* m_editLink5 = nullptr;
    QPushButton* m_firma = nullptr;
    QPushButton* m_pec = nullptr;
    QPushButton* m_marca = nullptr;
    QPushButton* m_contrassegna = nullptr;
    QPushButton* m_archivia = nullptr;
    QPushButton* m_contabilizza = nullptr;
    QWidget* m_gruppoFile = nullptr;
    QTabBar* m_schede = nullptr;
    QTextBrowser* m_info = nullptr;
    QLabel* m_documento = nullptr;
    QLabel* m_etichetta2 = nullptr;
    QLabel* m_etichetta3 = nullptr;
    QPushButton* m_copia2 = nullptr;
    QPushButton* m_copia3 = nullptr;
    QPushButton* m_fase3 = nullptr;
    QPushButton* m_visualizza = nullptr;
    QPushButton* m_cartella = nullptr;
    QPushButton* m_parAcc = nullptr;
    QPushButton* m_help = nullptr;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QPushButton* m_abilita = nullptr;
    QPushButton* m_salva = nullptr;
};

/// The phases dialog in its mode (1..8); true when a transmission was recorded. Mode 8
/// with the internal mail manager composes the mail at once without showing the window.
bool ApriFasiFatturaElettronica(ContestoFasiFE contesto);

}  // namespace docprint::ui
