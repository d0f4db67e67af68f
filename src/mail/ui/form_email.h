#pragma once

// The e-mail dialog "Posta Elettronica": composes a mail or a certified mail, sends it
// through the account's transport, and edits the three accounts.

#include "mail/account_email.h"
#include "mail/dati_email.h"
#include "mail/invio_email.h"
#include "mail/ui/trasporto_email.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;
class QWidget;

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace shell::ui {
class ContrattoFinestra;
}

namespace mail::ui {

class PaginaAccountEmail;
class PannelloTastiRapidi;

/// What a caller hands to the dialog.
struct ArgomentiEmail {
    QString a;
    QString cc;
    QString ccn;
    QString oggetto;
    QString testo;
    QString allegati;  // "|"-separated paths
    QString fileDati;  // the saved-mail file of this use; may be empty
    bool mostraSalta = false;
    bool paginaAccount = false;
    int account = 0;
    /// The addressee's archive and element; both given: "Modelli" fills the body from a
    /// letter model.
    archive::RecArchivio* archivio = nullptr;
    archive::ELEM* elemento = nullptr;
};

class TFormEmail : public QDialog {
    Q_OBJECT
public:
    TFormEmail(const ArgomentiEmail& argomenti, QWidget* parent = nullptr);
    ~TFormEmail() override;

    bool inviata() const { return m_inviata; }
    /// The closing steps: check-box settings kept, rapid keys written back when changed.
    void conclusione();

    // Commands, also driven by tests.
    bool InviaEmail();
    void BitBtn1_InviaClick();
    void Button3_SaltaClick();
    void Button_Rapid1Click(int indice);
    void Button_SavParClick();
    void Button_DefaultClick();
    void Button_StoricoClick();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void creaPaginaMail(QWidget* pagina);
    void creaCorpoEAllegati(QWidget* pagina, QVBoxLayout* v);
    void collegaPaginaMail(QPushButton* tabA, QPushButton* incA, QPushButton* tabCc,
                           QPushButton* tabCcn, QPushButton* tabSost, QPushButton* tabAgg);
    void creaPaginaParametri(QWidget* pagina);
    void creaBarra();
    void apri();
    void mostraArgomenti();
    void impostaPec();
    void caricaAccount();
    /// The Cc and Ccn rows are on: by their ticks on ordinary mail, by the document
    /// parameters on certified mail.
    bool ccAttivo() const;
    bool ccnAttivo() const;

    void aggiornaAllegati();
    void aggiornaDestinatari();
    void paginaMostrata(int indice);
    void oggettoEAllegatoDalCorpo();
    void nomeAllegato(bool alterna);
    void applicaDatiEmail(const DatiEmail& d, bool copie);
    /// Cc and Ccn as a saved mail gives them; a copy given opens its row on ordinary mail.
    void impostaCopie(const QString& cc, const QString& ccn);
    bool leggiDatiEmail(const QString& file);
    DatiEmail datiDialogo() const;
    void leggiModello();
    void salvaModello();
    void aggiungiAllegati();
    void incollaFrase();
    MessaggioEmail messaggio() const;
    QStringList righeAllegati() const;

    ArgomentiEmail m_arg;
    int m_account = 0;
    bool m_inviata = false;
    QString m_testoTastiRapidi;
    /// The rapid-keys text of the saved mail last read in this dialog (the caller's, a model
    /// "Leggi" read, a rapid key's): "Salva" writes it, so a model keeps the keys it holds.
    QString m_tastiMailLetta;
    int m_codiceAltezza = 0;
    bool m_ccPec = false;
    bool m_ccnPec = false;

    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QTabWidget* m_pagine = nullptr;
    QWidget* m_paginaMail = nullptr;
    PaginaAccountEmail* m_paginaAccount = nullptr;
    QWidget* m_paginaParametri = nullptr;

    QLineEdit* m_a = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_ccn = nullptr;
    QLineEdit* m_oggetto = nullptr;
    QTextEdit* m_corpo = nullptr;
    QPlainTextEdit* m_allegati = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QCheckBox* m_mostraCc = nullptr;
    QCheckBox* m_mostraCcn = nullptr;
    QWidget* m_rigaCc = nullptr;
    QWidget* m_rigaCcn = nullptr;
    QGroupBox* m_gruppoAllegati = nullptr;
    QPushButton* m_anteprima = nullptr;
    QPushButton* m_insNf = nullptr;
    QPushButton* m_svuota = nullptr;
    QPushButton* m_copia = nullptr;
    QPushButton* m_copiaA = nullptr;
    QPushButton* m_copiaOgg = nullptr;
    QPushButton* m_copiaCorpo = nullptr;
    PannelloTastiRapidi* m_gruppoRapidi = nullptr;

    QCheckBox* m_insNfOk = nullptr;
    QSpinBox* m_annoStorico = nullptr;
    QPushButton* m_storico = nullptr;
    QPushButton* m_cartellaAllegati = nullptr;
    QCheckBox* m_secondaPec = nullptr;
    QCheckBox* m_archSt = nullptr;

    QPushButton* m_invia = nullptr;
    QPushButton* m_salta = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_incolla = nullptr;
    QPushButton* m_modelli = nullptr;
    QPushButton* m_frasi = nullptr;
    QPushButton* m_salva = nullptr;
    QPushButton* m_leggi = nullptr;
    QPushButton* m_chiudi = nullptr;
};

/// The dialog, modal; true when the mail counts as sent. attachments are "|"-separated.
bool ApriPostaElettronica(const ArgomentiEmail& argomenti);
/// The dialog on account 0 with that recipient and body only.
bool InviaTestoEmail(const QString& a, const QString& testo);
/// The dialog on the account page of the account.
bool ApriDatiAccountEmail(int account);

}  // namespace mail::ui
